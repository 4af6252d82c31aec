/*
 * Shows the player's first mission on the galaxy map, either as an offer to accept or decline or
 * as a running mission with its progress and a cancel button. Taps on the buttons arrive in
 * widgetEvent, which changes the mission in the player's profile, has the owner redraw the mission
 * path and slides the panel away. Both sets of buttons exist from the start, and
 * showAcceptedControls decides which one can be seen and used. The owner may be null, in which
 * case the profile comes from the game state and the calls to the map window are skipped.
 */
#include "game/galaxy_map/GalaxyEventNotificationPanel.h"

#include <vector>

#include "engine/base/Log.h"
#include "engine/render/LabelBMFont.h"
#include "engine/scene/ActionTransforms.h"
#include "game/galaxy_map/GalaxyViewWindow.h"
#include "game/galaxy_map/WarpContPanel.h"
#include "game/galaxy_panels/MissionRules.h"
#include "game/galaxy_panels/NavigationPanel.h"
#include "game/gui/GuiButton.h"
#include "game/gui/GuiMenu.h"
#include "game/gui/GuiWindow.h"
#include "game/gui/InterfaceColors.h"
#include "game/gui/MenuClock.h"
#include "game/gui/MoveToNonLinear.h"
#include "game/gui/NodeHelpers.h"
#include "game/gui/PanelParts.h"
#include "game/shell/GalaxyMission.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerProfile.h"

namespace game {

using engine::Point;

namespace {

constexpr float slideSeconds = 0.5f;
// Half of the slide time, so the arrow has turned over before the panel comes to rest.
constexpr float flipSeconds = 0.25f;
const engine::RgbColor green{0, 255, 0};
const engine::RgbColor yellow{255, 255, 0};

// The anchor is the lower right corner, so buttons given the same x line up along their right
// edges whatever their width. Returns null if the button cannot be made, and the caller has to
// check for it.
GuiButton* textButton(int tag, const char* text) {
    GuiButton* button = GuiButton::create(tag, GuiButton::KindStandard, InterfaceColors::cyan, 80, 30,
                                          InterfaceColors::panelFill);
    if (button != nullptr) {
        button->setLabel(text, "futurism_19p.fnt", 1.0f);
        button->setAnchorPoint(Point(1.0f, 0.0f));
    }
    return button;
}

// Visibility and the disabled state change together because decline and cancel share one place:
// the hidden one must not take the tap meant for the other.
void setShown(GuiButton* button, bool shown) {
    if (button != nullptr) {
        button->setVisible(shown);
        button->setDisabled(!shown);
    }
}

}  // namespace

// If init fails the half-built panel is deleted here and the caller gets null. A finished panel is
// autoreleased, so the caller has to add it to a parent or retain it to keep it.
GalaxyEventNotificationPanel* GalaxyEventNotificationPanel::create() {
    auto* panel = new GalaxyEventNotificationPanel();
    if (!panel->init()) {
        delete panel;
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

bool GalaxyEventNotificationPanel::init() {
    if (!Node::init()) {
        return false;
    }
    const float w = frameWidth;
    const float h = frameHeight;
    // Six corners, starting at the bottom left and running up and around; the two lower corners
    // are cut off by 40 units.
    std::vector<Point> outline = {{40.0f, 0.0f}, {0.0f, 40.0f}, {0.0f, h}, {w, h}, {w, 40.0f}, {w - 40.0f, 0.0f}};
    // Has to stand before the create call, since it concerns the next window to be made.
    setNextWindowDecorLines({});
    GuiWindow* frame = GuiWindow::create(outline.data(), static_cast<int>(outline.size()), 10.0f, InterfaceColors::cyan,
                                         engine::RgbColor{0, 68, 117}, "");
    if (frame == nullptr) {
        return false;
    }
    frame->setTag(GuiWindowFrameTag);
    frame->setAnchorPoint(Point(0.0f, 0.0f));
    frame->setPosition(Point());
    addChild(frame);
    setContentSize(engine::Size(w, h));

    GuiMenu* menu = GuiMenu::create(this);
    if (menu == nullptr) {
        return false;
    }
    addChildWithZ(menu, 2);
    // The panel can do without its arrow, so a failure here is tolerated and later uses check for
    // null. The three text buttons below are required, and init fails without them.
    arrow_ = createIconButton(arrowTag, 30, 30, "ms_build_arrow.png");
    if (arrow_ != nullptr) {
        arrow_->setAnchorPoint(Point(0.5f, 1.0f));
        arrow_->setPosition(Point(w / 2.0f, -10.0f));
        if (engine::Node* image = arrow_->getImage(); image != nullptr) {
            // The upright scale is remembered once, because the flips animate the image's own
            // scale and a value read in the middle of one would be wrong.
            arrowScaleY_ = image->getScaleY();
        }
        menu->addWidget(arrow_);
    }
    // The labels leave a gap of 50 units around the middle for the arrow, which is 30 wide. The
    // arrow hangs from -10 down to -40, so its centre lies at -25, level with both texts.
    kind_ = createLabel("futurism_24p.fnt", "mission", Point(1.0f, 0.5f), Point(w / 2.0f - 25.0f, -25.0f), this, 1, 1.0f);
    progress_ = createLabel("futurism_24p.fnt", "1/2", Point(0.0f, 0.5f), Point(w / 2.0f + 25.0f, -25.0f), this, 1, 1.0f);
    accept_ = textButton(acceptTag, "accept");
    decline_ = textButton(declineTag, "decline");
    cancel_ = textButton(cancelTag, "cancel");
    if (accept_ == nullptr || decline_ == nullptr || cancel_ == nullptr) {
        return false;
    }
    accept_->setPosition(Point(460.0f, 80.0f));
    decline_->setPosition(Point(460.0f, 40.0f));
    decline_->tooltip = "decline mission";
    // The same place as decline; only one of the two is shown at a time.
    cancel_->setPosition(Point(460.0f, 40.0f));
    for (GuiButton* button : {accept_, decline_, cancel_}) {
        menu->addWidget(button);
    }

    const engine::RgbColor cyan = InterfaceColors::cyan;
    createLabel("futurism_24p.fnt", "MISSION", Point(0.0f, 0.5f), Point(17.0f, h - 20.0f), this, 1, 1.0f)->setColor(cyan);
    // This text and the numbers below are placeholders until showMission fills in the real
    // mission.
    description_ = createLabel("futurism_19p.fnt", "please help us by defending our system for 5 turns!",
                               Point(0.0f, 1.0f), Point(20.0f, h - 45.0f), this, 1, 1.0f);
    createLabel("futurism_19p.fnt", "REWARD", Point(0.0f, 0.5f), Point(20.0f, 140.0f), this, 1, 1.0f)->setColor(cyan);
    struct Reward {
        const char* symbol;
        float scale;
        const char* placeholder;
        // Address of the panel's member that receives the label, so the loop can fill three
        // different members.
        engine::LabelBMFont** label;
    };
    const Reward rewards[] = {{"resource_symbol_64.png", 0.5f, "200", &metal_},
                              {"nuke_symbol_64.png", 0.5f, "1", &fuel_},
                              {"rank_star_40.png", 0.8f, "12", &experience_}};
    // The symbols end up at x = 35, 135 and 235, each with its number 24 units to the right.
    float x = 35.0f;
    for (const Reward& reward : rewards) {
        createGlowSymbol(reward.symbol, Point(0.5f, 0.5f), Point(x, 105.0f), this, 1, reward.scale);
        *reward.label = createLabel("whiteGlowSmall.fnt", reward.placeholder, Point(0.0f, 0.5f), Point(x + 24.0f, 105.0f),
                                    this, 1, 1.0f);
        (*reward.label)->setColor(green);
        x += 100.0f;
    }
    createLabel("futurism_19p.fnt", "DURATION", Point(0.0f, 0.5f), Point(20.0f, 60.0f), this, 1, 1.0f)->setColor(cyan);
    duration_ = createLabel("futurism_24p.fnt", "-", Point(0.0f, 0.5f), Point(120.0f, 60.0f), this, 1, 1.0f);
    duration_->setColor(green);
    createLabel("futurism_19p.fnt", "TYPE", Point(0.0f, 0.5f), Point(20.0f, 30.0f), this, 1, 1.0f)->setColor(cyan);
    type_ = createLabel("futurism_24p.fnt", "-", Point(0.0f, 0.5f), Point(120.0f, 30.0f), this, 1, 1.0f);

    // Has to come after the labels are made, because showAcceptedControls uses kind_ and progress_
    // without a null check.
    showAcceptedControls(false);
    return true;
}

// The owner's player comes first and the game state's profile is the fallback. The result can
// still be null, so callers check it.
PlayerProfile* GalaxyEventNotificationPanel::profile() const {
    if (owner != nullptr && owner->player() != nullptr) {
        return owner->player();
    }
    return GameState::instance().profile;
}

// Exactly one set is active: cancel, arrow, kind and progress for an accepted mission, accept and
// decline for an offer.
void GalaxyEventNotificationPanel::showAcceptedControls(bool accepted) {
    setShown(cancel_, accepted);
    setShown(arrow_, accepted);
    setShown(accept_, !accepted);
    setShown(decline_, !accepted);
    kind_->setVisible(accepted);
    progress_->setVisible(accepted);
}

// Only fills in the texts; switching between offer and accepted mission is left to
// showAcceptedControls.
void GalaxyEventNotificationPanel::showMission(const GalaxyMission& mission) {
    description_->setLabelText(mission.description);
    // Follows the new text, since the fit depends on what the label holds.
    fitLabelToWidth(description_, frameWidth - 40.0f);
    setLabelStringFormatted(metal_, 32, "%d", mission.rewardMetal);
    setLabelStringFormatted(fuel_, 32, "%d", mission.rewardFuel);
    setLabelStringFormatted(experience_, 32, "%d", mission.rewardXp);
    setLabelStringFormatted(duration_, 32, "%d", mission.duration);
    // A mission type without a name leaves the previous text standing.
    if (const auto kind = missionKindName(mission.missionType)) {
        type_->setLabelText(*kind);
    }
}

void GalaxyEventNotificationPanel::acceptMission() {
    PlayerProfile* player = profile();
    // A missing profile or a refused acceptance ends here, with the panel still open and its offer
    // unchanged.
    if (player == nullptr || !acceptFirstMission(*player, menuClock)) {
        return;
    }
    if (cancel_ != nullptr) {
        // The tooltip is built from the accepted mission's own experience reward. front() needs a
        // mission in the list, which is why this waits until the acceptance has succeeded.
        cancel_->tooltip = missionCancelTooltip(player->missions.front().rewardXp);
    }
    if (owner != nullptr) {
        owner->refreshMissionPath();
    }
    showAcceptedControls(true);
    collapse();
}

// Declining passes false and cancelling passes true. When endMission reports that it did nothing,
// the controls and the path stay as they are.
void GalaxyEventNotificationPanel::clearMission(bool penalty) {
    PlayerProfile* player = profile();
    if (player == nullptr || !endMission(*player, penalty)) {
        return;
    }
    showAcceptedControls(false);
    if (owner != nullptr) {
        owner->refreshMissionPath();
    }
}

void GalaxyEventNotificationPanel::refreshMissionProgress() {
    const PlayerProfile* player = profile();
    if (player == nullptr || player->missions.empty()) {
        return;
    }
    const GalaxyMission& mission = player->missions.front();
    if (const auto kind = missionKindName(mission.missionType)) {
        kind_->setLabelText(*kind);
        kind_->setColor(engine::RgbColor{255, 255, 255});
    }
    // Uses the player's current turn count, so the text is only as recent as the last call of this
    // method.
    progress_->setLabelText(missionProgressText(player->turnCount, mission.startTurn, mission.duration));
    progress_->setColor(yellow);
}

void GalaxyEventNotificationPanel::collapse() {
    // Stops a slide still under way; otherwise two moves would pull the panel to different places.
    cancelActions();
    startAction(MoveToNonLinear::create(slideSeconds, collapsedPosition));
    // -1 stands for closed; expand stores the menu clock here instead.
    openTime = -1.0f;
    open = false;
    if (arrow_ != nullptr && arrow_->getImage() != nullptr) {
        arrow_->getImage()->startAction(engine::ScaleTo::createXY(flipSeconds, arrow_->getImage()->getScaleX(),
                                                                   arrowScaleY_));
    }
    // Collapsing also ends the event for the map window: its flag and those of the navigation and
    // warp panels are cleared, and the fleet label is hidden. expand does not set any of them
    // again.
    if (owner != nullptr) {
        owner->eventFlag = false;
        if (owner->navigationPanel != nullptr) {
            owner->navigationPanel->eventFlag = false;
        }
        if (owner->warpPanel != nullptr) {
            owner->warpPanel->eventFlag = false;
        }
        if (owner->fleetDestroyedLabel != nullptr) {
            owner->fleetDestroyedLabel->setVisible(false);
        }
    }
}

void GalaxyEventNotificationPanel::expand() {
    open = true;
    openTime = menuClock;
    cancelActions();
    startAction(MoveToNonLinear::create(slideSeconds, shownPosition));
    if (arrow_ != nullptr && arrow_->getImage() != nullptr) {
        // A negative y scale mirrors the arrow top to bottom, while x keeps its current scale.
        // collapse brings the positive value back.
        arrow_->getImage()->startAction(engine::ScaleTo::createXY(flipSeconds, arrow_->getImage()->getScaleX(),
                                                                   -arrowScaleY_));
    }
}

void GalaxyEventNotificationPanel::update(float) {}

void GalaxyEventNotificationPanel::widgetEvent(int widgetTag, int eventCode, engine::Node*) {
    // Any other event code is ignored, whichever button sent it.
    if (eventCode != 1003) {
        return;
    }
    switch (widgetTag) {
        case arrowTag:
            // The flag changes when a slide begins, not when it ends, so a second tap during the
            // slide turns the panel around.
            if (open) {
                collapse();
            } else {
                expand();
            }
            break;
        case acceptTag:
            acceptMission();
            break;
        case declineTag:
            engine::logMessage("DECLINE MISSION");
            // Without a penalty, unlike cancel below. The panel is collapsed afterwards whether or
            // not there was a mission to end.
            clearMission(false);
            collapse();
            break;
        case cancelTag:
            clearMission(true);
            collapse();
            if (owner != nullptr) {
                owner->showInfoMessage("mission cancelled", 2.0f, MainMenuWindow::infoSoundAutomatic);
            }
            break;
        default:
            break;
    }
}

}  // namespace game
