/*
 * Lays out the end-turn panel and keeps its labels in step with the map window's flow state and
 * the player's profile, both reached through owner. init() builds the nodes once, and the other
 * methods only change their text, colour, picture or position. Button and switch events come from
 * the menu into widgetEvent(), which ends the turn, slides the warp box away or flips the owner's
 * warp-range clocks. owner is set after create(), so the methods that need it return early while
 * it is null. Times are compared on menuClock, except the warp-range ones, which use the owner's
 * windowClock.
 */
#include "game/galaxy_map/WarpContPanel.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/DesignSize.h"
#include "engine/render/GLProgram.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "engine/scene/ActionColors.h"
#include "engine/scene/ActionComposites.h"
#include "game/galaxy/GalaxyData.h"
#include "game/galaxy/StarSystemData.h"
#include "game/galaxy_map/GalaxyViewWindow.h"
#include "game/galaxy_panels/EndTurnRules.h"
#include "game/galaxy_panels/PanelDecor.h"
#include "game/gui/ColorHelpers.h"
#include "game/gui/EffectProgram.h"
#include "game/gui/GuiButton.h"
#include "game/gui/GuiMenu.h"
#include "game/gui/GuiSwitch.h"
#include "game/gui/GuiWindow.h"
#include "game/gui/InterfaceColors.h"
#include "game/gui/InterfaceSound.h"
#include "game/gui/LabelCounter.h"
#include "game/gui/MenuClock.h"
#include "game/gui/MoveToNonLinear.h"
#include "game/gui/NodeHelpers.h"
#include "game/gui/PanelParts.h"
#include "game/shell/AudioManager.h"
#include "game/shell/PlayerProfile.h"

namespace game {

using engine::logMessage;
using engine::Point;

namespace {

constexpr float cutCorner = 28.0f;
// The slot endTurn() asks the profile about to learn whether the mothership is still being built.
constexpr int mothershipSlot = 1000;
// Green marks a chosen target or a cost the fuel covers, yellow the absence of a target, red a
// cost above the fuel.
const engine::RgbColor green{0, 255, 0};
const engine::RgbColor yellow{255, 255, 0};
const engine::RgbColor red{255, 0, 0};

// Converted to float before any halving, so the middle of the screen keeps its fraction.
float designScreenWidth() { return static_cast<float>(engine::designWidth); }
float designScreenHeight() { return static_cast<float>(engine::designHeight); }

}  // namespace

WarpContPanel* WarpContPanel::create() {
    auto* panel = new WarpContPanel();
    if (!panel->init()) {
        // A plain delete fits here because the panel has not been handed to the autorelease pool
        // yet; after autorelease() it must not be deleted directly.
        delete panel;
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

// Fails only when the base node, the frame, the menu or the end-turn button cannot be made. The
// cost counter, the name box, the range switch, the warp-target box and the cancel button may each
// come back null and the panel still stands, so later code has to check them before use.
bool WarpContPanel::init() {
    if (!Node::init()) {
        return false;
    }
    const float w = panelWidth;
    const float h = panelHeight;
    const float c = cutCorner;
    GuiWindow* frame = createCutCornerFrame(w, h, c);
    if (frame == nullptr) {
        return false;
    }
    addChild(frame);
    setContentSize(engine::Size(w, h));

    menu_ = GuiMenu::create(this);
    if (menu_ == nullptr) {
        return false;
    }
    addChildWithZ(menu_, 2);

    // The turn against the cap, over the button.
    engine::LabelBMFont* caption =
        createLabel("futurism_24p.fnt", "turn", Point(0.0f, 0.5f), Point(18.0f, h - 30.0f), this, 1, 1.0f);
    caption->setColor(InterfaceColors::cyan);
    // Anchored by its right edge at x 102, while the cap is anchored by its left edge at x 117.
    // With the slash at 110 between them, more digits grow outwards on both sides and never into
    // the slash. The texts "1" and "50" stand until refreshTurnLabels() runs.
    turnNumberLabel = createLabel("futurism_24p.fnt", "1", Point(1.0f, 0.5f), Point(w - 48.0f, h - 30.0f), this, 1, 1.0f);
    createLabel("futurism_19p.fnt", "/", Point(0.5f, 0.5f), Point(w - 40.0f, h - 31.0f), this, 1, 1.0f)
        ->setColor(InterfaceColors::cyan);
    turnCapLabel = createLabel("futurism_19p.fnt", "50", Point(0.0f, 0.5f), Point(w - 33.0f, h - 31.0f), this, 1, 1.0f);

    // The end-turn button in its warp frame.
    const Point buttonAt(w / 2.0f, h - 100.0f);
    endTurnButton = createIconButton(endTurnTag, 50, 50, "turn_end_button.png");
    if (endTurnButton == nullptr) {
        return false;
    }
    endTurnButton->setAnchorPoint(Point(0.5f, 0.5f));
    endTurnButton->setPosition(buttonAt);
    endTurnButton->tooltip = "end turn / warp to selected system";
    menu_->addWidget(endTurnButton);
    addWarpFrame(this, buttonAt);
    createLabel("futurism_16p.fnt", "end turn", Point(0.5f, 0.5f), buttonAt - Point(0.0f, 55.0f), this, 1, 1.0f)
        ->setColor(InterfaceColors::cyan);

    // The warp's fuel cost, kept hidden.
    costCounter = LabelCounter::create();
    if (costCounter != nullptr) {
        costCounter->displayFormat = LabelCounter::formatWholeNumber;
        // The counter and costLabel share the point (75, 110), with the fuel icon 30 to the left,
        // so showing both at once would lay one text over the other.
        costCounter->setPosition(Point(w / 2.0f, h - 180.0f));
        costCounter->setVisible(false);
        addChildWithZ(costCounter, 1);
    }
    fuelIcon = createSprite("nuke_symbol_64.png", Point(0.5f, 0.5f), Point(w / 2.0f - 30.0f, h - 180.0f), this, 1,
                            0.45f);
    fuelIcon->setVisible(false);
    costLabel = createLabel("futurism_24p.fnt", "-", Point(0.0f, 0.5f), Point(w / 2.0f, h - 180.0f), this, 1, 1.0f);
    costLabel->setVisible(false);

    // The warp target's name in its box, the caption a few pixels clear of
    // the box's top edge.
    const float boxY = h - 239.0f;
    targetCaption = createLabel("futurism_16p.fnt", "warp target", Point(0.5f, 0.5f), Point(w / 2.0f, h - 213.0f),
                                this, 1, 1.0f);
    targetCaption->setColor(InterfaceColors::cyan);
    // The box goes in at z 0 and the name at z 1 on the same centre, which keeps the text in
    // front. Without a box the name is still shown.
    if (GuiWindow* box = createValueBox(100.0f, 25.0f); box != nullptr) {
        box->setPosition(Point(w / 2.0f, boxY));
        addChildWithZ(box, 0);
        targetNameBox = box;
    }
    targetNameLabel = createLabel("futurism_24p.fnt", "xc_512", Point(0.5f, 0.5f), Point(w / 2.0f, boxY), this,
                                  1, 1.0f);

    // The warp range switch, under the frame.
    warpRangeSwitch = GuiSwitch::create(warpRangeTag, GuiSwitch::StyleSlide, InterfaceColors::cyan, "warp range");
    if (warpRangeSwitch != nullptr) {
        // Centred under the frame, its caption clear of the screen's edge.
        warpRangeSwitch->setAnchorPoint(Point(0.5f, 1.0f));
        // Anchored by its top edge at 12 below the panel's bottom, so the switch lies outside the
        // content size set above.
        warpRangeSwitch->setPosition(Point(w / 2.0f, -12.0f));
        menu_->addWidget(warpRangeSwitch);
        warpRangeSwitch->setOnInstant(true);
    }

    // The turn-progress group beside the panel, transparent until a turn plays.
    const Point progressAt(w + 90.0f, h - 45.0f);
    // progressAt is (240, 245), 90 past the panel's right edge. The caption stands up from y 251,
    // the turn label hangs down from 245 and the time from 213, with the plate centred behind them
    // at 237.
    progressBackground = createSprite("turn_counter_black_bg.png", Point(0.5f, 0.5f), progressAt - Point(0.0f, 8.0f),
                                      this, 0, 1.1f);
    progressCaption = createLabel("futurism_19p.fnt", "turn", Point(0.5f, 0.0f), progressAt + Point(0.0f, 6.0f), this,
                                  1, 1.0f);
    progressCaption->setColor(engine::RgbColor{255, 217, 64});
    progressTurnLabel = createLabel("whiteGlowSmall.fnt", "1", Point(0.5f, 1.0f), progressAt, this, 1, 1.0f);
    smoothLabelFont(progressTurnLabel);
    progressTimeLabel = createLabel("futurism_19p.fnt", "02:34", Point(0.5f, 1.0f), progressAt - Point(0.0f, 32.0f),
                                    this, 1, 1.0f);
    // Hidden through opacity and not through setVisible(), so a fade alone is enough to bring the
    // group up.
    progressBackground->setOpacity(0);
    for (engine::LabelBMFont* label : {progressCaption, progressTurnLabel, progressTimeLabel}) {
        label->setOpacity(0);
    }

    // The warp-target box with its cancel button, parked off screen.
    // Both places are in the panel's own space: hidden lies far above the screen.
    boxShownPosition = Point(designScreenWidth() / 2.0f, designScreenHeight() - 150.0f);
    boxHiddenPosition = Point(designScreenWidth() / 2.0f, designScreenHeight() + 100.0f);
    targetBox = engine::Node::create();
    if (targetBox != nullptr) {
        targetBox->setPosition(boxHiddenPosition);
        addChildWithZ(targetBox, 3);
        if (GuiWindow* box = createValueBox(120.0f, 30.0f); box != nullptr) {
            targetBox->addChild(box);
        }
        // The caption ends at x 10 and the number begins at x 16, so a longer number grows to the
        // right and leaves the gap of 6 as it is.
        createLabel("futurism_16p.fnt", "warp in:", Point(1.0f, 0.5f), Point(10.0f, 0.0f), targetBox, 1, 1.0f);
        createLabel("whiteGlowSmall.fnt", "1", Point(0.0f, 0.5f), Point(16.0f, 0.0f), targetBox, 1, 0.7f);
    }
    cancelButton = createIconButton(cancelTag, 30, 30, "x.png");
    if (cancelButton != nullptr) {
        cancelButton->setAnchorPoint(Point(0.5f, 0.5f));
        // 70 to the right of the box's centre, which puts it past the half width of 60. The button
        // belongs to the menu and not to targetBox, so its place is given in full here.
        cancelButton->setPosition(boxHiddenPosition + Point(70.0f, 0.0f));
        cancelButton->tooltip = "cancel warp";
        if (engine::Node* image = cancelButton->getImage(); image != nullptr) {
            // Multiplies the scale the button already gave its picture; setting 0.8 outright would
            // lose that fitting.
            image->setScale(image->getScale() * 0.8f);
        }
        menu_->addWidget(cancelButton);
    }
    return true;
}

void WarpContPanel::widgetEvent(int widgetTag, int eventCode, engine::Node*) {
    if (widgetTag == endTurnTag && eventCode == 1003) {
        endTurn();
    } else if (widgetTag == cancelTag && eventCode == 1003) {
        cancelWarp();
    } else if (widgetTag == warpRangeTag && eventCode == 1001 && owner != nullptr) {
        // The owner's clocks decide the direction, not the switch's own state, and one of the two
        // is set to -1 whenever the other is stamped. From idle at windowClock 40 the show start
        // becomes 40; an event at 45 sets it to -1 and the hide start to 45.
        if (owner->warpRangeShowStart > 0.0f) {
            owner->warpRangeShowStart = -1.0f;
            owner->warpRangeHideStart = owner->windowClock;
        } else {
            owner->warpRangeHideStart = -1.0f;
            owner->warpRangeShowStart = owner->windowClock;
        }
    }
}

// Gathers the state of the turn into EndTurnFacts and lets warpPanelEndTurnRefusal() decide. A
// refusal shows its message and returns before anything changes: no turn, blink, sound or new time
// stamp.
void WarpContPanel::endTurn() {
    if (owner == nullptr || owner->player() == nullptr) {
        return;
    }
    const PlayerProfile& profile = *owner->player();
    EndTurnFacts facts;
    facts.motherShipName = profile.currentShipName;
    // Without a galaxy no drone counts as flying, so this fact cannot hold up the turn.
    facts.droneInFlight = owner->galaxy() != nullptr && droneStillFlying(*owner->galaxy());
    facts.turnFinished = owner->flow.turnFinished;
    facts.battlePromptShown = owner->flow.battlePromptShown;
    facts.motherShipUnderConstruction = profile.isSlotUnderConstruction(mothershipSlot);
    // A target counts as chosen here by its start time, whereas update() goes by the
    // flow.warpTarget pointer; code that changes one should mind the other.
    facts.warpTargetChosen = owner->flow.turnToTargetStart > 0.0f;
    if (const auto refusal = warpPanelEndTurnRefusal(facts)) {
        owner->showInfoMessage(refusal->message, refusal->seconds, MainMenuWindow::infoSoundAutomatic);
        return;
    }
    logMessage("TURN END !");
    owner->endTurn();
    blinkTurnNumber();
    playInterfaceSound(SoundId::PowerupSwitch);
    lastEndTurnTime = menuClock;
}

void WarpContPanel::update() {
    if (owner == nullptr) {
        return;
    }
    if (targetNameLabel != nullptr) {
        if (const StarSystemData* target = owner->flow.warpTarget; target != nullptr) {
            targetNameLabel->setLabelText(target->name);
            targetNameLabel->setColor(green);
            targetNameLabel->setOpacity(255);
        } else {
            targetNameLabel->setLabelText("none");
            targetNameLabel->setColor(yellow);
            targetNameLabel->setOpacity(150);
        }
        // Must follow the text change, since the fit depends on the new name's width; 96 keeps it
        // within the 100 wide box.
        fitLabelToWidth(targetNameLabel, 96.0f);
    }
    // For a turn started at 20.0 the labels are refreshed on every call from 20.5 on, until the
    // owner puts turnStartTime back to zero or below.
    if (owner->flow.turnStartTime > 0.0f && menuClock - owner->flow.turnStartTime >= 0.5f) {
        refreshTurnLabels();
    }
}

void WarpContPanel::refreshTurnLabels() {
    const PlayerProfile* profile = owner != nullptr ? owner->player() : nullptr;
    if (profile == nullptr || turnNumberLabel == nullptr || turnCapLabel == nullptr) {
        return;
    }
    setLabelStringFormatted(turnNumberLabel, 32, "%d", profile->turnCount);
    setLabelStringFormatted(turnCapLabel, 32, "%d", profile->turnCap);
    // Saturation and lightness are fixed, so the count against the cap alters nothing but the hue.
    turnNumberLabel->setColor(colorFromHsl(turnNumberHue(profile->turnCount, profile->turnCap), 100, 50));
}

// Prices the warp from the player's present galaxy position and writes the result to the counter
// and the label alike. Without a profile the earlier cost, colour and notEnoughFuel stay.
void WarpContPanel::setWarpTarget(Point mapPoint) {
    const PlayerProfile* profile = owner != nullptr ? owner->player() : nullptr;
    if (profile == nullptr) {
        return;
    }
    const float cost = warpFuelCost(profile->galaxyPosition, mapPoint);
    logMessage("NEW WARP COST: %f", cost);
    // Strictly above: a cost of 12.5 with 12.5 fuel is still affordable and stays green.
    notEnoughFuel = cost > profile->fuelAmount;
    const engine::RgbColor colour = notEnoughFuel ? red : green;
    if (costCounter != nullptr) {
        costCounter->setTargetValue(cost);
        if (costCounter->valueLabel != nullptr) {
            costCounter->valueLabel->setColor(colour);
        }
    }
    if (costLabel != nullptr) {
        setLabelStringFormatted(costLabel, 32, "%.1f", cost);
        costLabel->setColor(colour);
    }
}

// Replaces the label's text alone; its colour, the counter and notEnoughFuel keep what the last
// setWarpTarget() gave them.
void WarpContPanel::setCostText(const char* text) {
    if (costLabel != nullptr) {
        costLabel->setLabelText(text);
    }
}

void WarpContPanel::showMothershipWarpIcon(const std::string& picture) {
    if (endTurnButton == nullptr) {
        return;
    }
    engine::Sprite* icon = engine::Sprite::createFromFile(picture);
    if (icon == nullptr) {
        logMessage("NO MOTHERSHIP WARP ICON: THE END TURN BUTTON KEEPS ITS PICTURE");
        return;
    }
    // The build hands over a reference, released once the icon has been given the program. If the
    // build fails, the icon is used with the shader it already has.
    if (engine::GLProgram* program = buildEffectProgram("warp_symbo_shader.fsh"); program != nullptr) {
        icon->setShaderProgram(program);
        program->release();
    }
    endTurnButton->setImageNode(icon);
}

void WarpContPanel::blinkTurnNumber() {
    if (turnNumberLabel != nullptr) {
        // Stops a blink still running, so that two fades never work on the same opacity; the new
        // one takes 1 s in all.
        turnNumberLabel->cancelActions();
        turnNumberLabel->startAction(
            engine::Sequence::createWithTwo(engine::FadeOut::create(0.5f), engine::FadeIn::create(0.5f)));
    }
}

void WarpContPanel::cancelWarp() {
    if (targetBox == nullptr) {
        return;
    }
    // Ends any slide in progress first, or both moves would set the box's position.
    targetBox->cancelActions();
    targetBox->startAction(MoveToNonLinear::create(0.5f, Point(designScreenWidth() / 2.0f, designScreenHeight() + 10.0f)));
}

// Takes the furthest right edge among the group's nodes, whatever their opacity, so the answer
// holds while the group is transparent too. Starting from panelWidth, it is never less than 150.
float WarpContPanel::progressGroupRight() const {
    float right = panelWidth;
    // The element type is spelled out because the list mixes sprite and label pointers, from which
    // no common type would be deduced.
    for (engine::Node* node : std::initializer_list<engine::Node*>{progressBackground, progressCaption,
                                                                   progressTurnLabel, progressTimeLabel}) {
        if (node == nullptr) {
            continue;
        }
        const float width = node->getContentSize().width * node->getScaleX();
        // The part of the width right of the anchor is added to the position. A plate 100 wide at
        // scale 1.1, centred at x 240, would reach 240 + 0.5 * 110 = 295.
        right = std::max(right, node->getPositionX() + (1.0f - node->getAnchorPoint().x) * width);
    }
    return right;
}

}  // namespace game
