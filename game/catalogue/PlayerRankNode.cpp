/*
 * Shows the player's standing on the badge and drives everything about it that depends on time or
 * clicks. Creation builds the badge and then its menu window, and entering the scene gives that
 * window a parent. From then on refresh copies the profile into the labels and bars each frame,
 * while widgetEvent turns button tags into opening, closing or buying. A purchase only records a
 * start time and a type or sprite; refresh later finds these fields and carries out the delayed
 * save and the pulse. The labels and bars are used without null checks, so refresh relies on init
 * having succeeded.
 */
#include "game/catalogue/PlayerRankNode.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "game/catalogue/RankUpgradeNode.h"
#include "game/catalogue/RankUpgrades.h"
#include "game/gui/ColorHelpers.h"
#include "game/gui/Easing.h"
#include "game/gui/GuiButton.h"
#include "game/gui/GuiMenu.h"
#include "game/gui/GuiWidget.h"
#include "game/gui/GuiWindow.h"
#include "game/gui/InterfaceColors.h"
#include "game/gui/MenuClock.h"
#include "game/gui/NodeHelpers.h"
#include "game/gui/PanelParts.h"
#include "game/gui/ProgressBar.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerProfile.h"

namespace game {

using engine::Point;

namespace {

constexpr float W = PlayerRankNode::badgeWidth;
constexpr float H = PlayerRankNode::badgeHeight;
constexpr float frameCorner = 8.0f;
constexpr int menuButtonSide = 30;
// Where the texts right of the menu button begin.
constexpr float textLeft = 66.0f;
const engine::RgbColor green{0, 255, 0};

}  // namespace

PlayerRankNode::PlayerRankNode(RankBadgeHost host) : host_(std::move(host)) {}

// Gives back just the two references taken with retain. Both checks are needed, as a badge whose
// init failed early has no window, and one without a purchase has no pulse.
PlayerRankNode::~PlayerRankNode() {
    if (pulse_ != nullptr) {
        pulse_->release();
    }
    if (menuWindow_ != nullptr) {
        menuWindow_->release();
    }
}

PlayerRankNode* PlayerRankNode::create(RankBadgeHost host) {
    auto* badge = new PlayerRankNode(std::move(host));
    if (!badge->init()) {
        // Drops the only reference, so the destructor runs on a partly built badge.
        badge->release();
        return nullptr;
    }
    return engine::autoreleased(badge);
}

bool PlayerRankNode::init() {
    if (!Node::init()) {
        return false;
    }
    // The menu is not attempted when the badge itself could not be built.
    return buildBadge() && buildUpgradeMenu();
}

void PlayerRankNode::onEnter() {
    Node::onEnter();
    // This cannot be done in init, where the badge has no parent yet to fall back on.
    placeMenuWindow();
}

// Null for a type without a row, which buyUpgrade takes as nothing to buy.
RankUpgradeNode* PlayerRankNode::row(int type) const {
    const auto found = rowsByType_.find(type);
    return found != rowsByType_.end() ? found->second : nullptr;
}

bool PlayerRankNode::buildBadge() {
    // A rectangle with its bottom-left corner cut off.
    std::vector<Point> outline = {{20, 0}, {0, 20}, {0, H}, {W, H}, {W, 0}};
    // The two decor lines cut diagonally across the upper corners, 28 units along each side.
    GuiWindow* window = createPanelFrame(outline, {{{0, 72}, {28, H}, 0}, {{272, H}, {W, 72}, 0}}, frameCorner);
    if (window == nullptr) {
        return false;
    }
    addChild(window);
    setContentSize(engine::Size(W, H));

    // The symbol on the right; the menu button, "rank" and the rank on the
    // top line; the experience numbers over the bar.
    rankSymbol_ =
        createGlowSymbol("rank_symbol_2.png", Point(1.0f, 0.0f), Point(W - 10.0f, 15.0f), this, noZOrder, 0.9f);
    menu_ = GuiMenu::create(this);
    if (menu_ == nullptr) {
        return false;
    }
    addChild(menu_);
    menuButton_ = createIconButton(menuButtonTag, menuButtonSide, menuButtonSide, "rank_star_40.png");
    if (menuButton_ == nullptr) {
        return false;
    }
    menuButton_->setAnchorPoint(Point(0.0f, 1.0f));
    // From 26 a side of 30 reaches 56, which leaves 10 before textLeft.
    menuButton_->setPosition(Point(26.0f, H - 10.0f));
    if (engine::Node* star = menuButton_->getImage()) {
        star->setRotation(-90.0f);
    }
    menuButton_->tooltip = "use rank points";
    menu_->addWidget(menuButton_);
    engine::LabelBMFont* caption =
        createLabel("futurism_24p.fnt", "rank", Point(0.0f, 1.0f), Point(textLeft, H - 6.0f), this, noZOrder, 1.0f);
    caption->setColor(green);
    // Placed after the measured width of the caption, so a change of font or wording moves the
    // number along. The text is a placeholder until refresh.
    rankLabel_ = createLabel("futurism_24p.fnt", "1.", Point(0.0f, 1.0f),
                             Point(textLeft + caption->getContentSize().width + 8.0f, H - 6.0f), this, noZOrder, 1.0f);

    experienceBar_ = ProgressBar::create(1);
    if (experienceBar_ == nullptr) {
        return false;
    }
    experienceBar_->setAnchorPoint(Point(0.0f, 0.0f));
    experienceBar_->setPosition(Point(23.0f, 15.0f));
    // The bar's own label is hidden because experienceLabel_ gives the numbers as progress and
    // cap.
    if (engine::LabelBMFont* percent = experienceBar_->getValueLabel()) {
        percent->setVisible(false);
    }
    // The value is set anew each frame, so the bar follows the profile directly.
    experienceBar_->eased = false;
    addChild(experienceBar_);
    engine::LabelBMFont* xp =
        createLabel("futurism_19p.fnt", "xp:", Point(0.0f, 0.0f), Point(textLeft, 40.0f), this, noZOrder, 1.0f);
    xp->setColor(InterfaceColors::amber);
    experienceLabel_ = createLabel("futurism_19p.fnt", "", Point(0.0f, 0.0f),
                                   Point(textLeft + xp->getContentSize().width + 6.0f, 40.0f), this, noZOrder, 1.0f);
    return true;
}

// Without a profile the texts keep their last state, but the bars, the pending work and the pulse
// still move on.
void PlayerRankNode::refresh(float dt) {
    const float now = menuClock;
    const PlayerProfile* profile = GameState::instance().profile;
    if (profile != nullptr) {
        experienceBar_->setValue(experienceShare(*profile));
        // The casts cut off fractions: 149.9 of 200 reads "149/200".
        engine::setLabelStringFormatted(experienceLabel_, 32, "%d/%d", static_cast<int>(profile->xpProgress),
                                        static_cast<int>(profile->xpCap));
        engine::setLabelStringFormatted(rankLabel_, 16, "%d", profile->playerRank);
        engine::setLabelStringFormatted(rankPointsLabel_, 16, "%d", profile->rankPoints);
        rankPointsLabel_->setColor(profile->rankPoints >= 1 ? engine::RgbColor{0, 255, 0}
                                                            : engine::RgbColor{255, 0, 0});
    }
    experienceBar_->update(dt);
    // Rows get their target value in RankUpgradeNode::refresh; this call is what moves their bars
    // toward it.
    for (RankUpgradeNode* upgrade : rows_) {
        upgrade->getLevelBar()->update(dt);
    }
    runPendingEffect(now);
    updatePulse(now);
}

// A negative time means nothing is waiting. The work starts on the first frame more than
// purchaseEffectSeconds after the purchase.
void PlayerRankNode::runPendingEffect(float now) {
    if (pendingEffectTime_ < 0.0f || now - pendingEffectTime_ <= purchaseEffectSeconds) {
        return;
    }
    if (pendingEffectType_ == 0 && host_.refreshFleetSlots) {
        host_.refreshFleetSlots();
    }
    // Cleared so that the next frame does not repeat the refresh and the save.
    pendingEffectType_ = -1;
    pendingEffectTime_ = -1.0f;
    if (PlayerProfile* profile = GameState::instance().profile) {
        profile->save();
    }
}

void PlayerRankNode::updatePulse(float now) {
    if (pulse_ == nullptr || pulseStart_ < 0.0f) {
        return;
    }
    // Capped at 1. After 0.375 s t is 0.5 and half the opacity is left; from 0.75 s on t stays 1
    // and the opacity 0. The faded sprite remains in its parent until startPulse replaces it or
    // the badge lets go of it and the view is torn down.
    const float t = std::min(now - pulseStart_, pulseSeconds) / pulseSeconds;
    pulse_->setScale(smootherstep(t) * 5.0f + 1.0f);
    pulse_->setOpacity(opacityFromFraction(1.0f - t));
}

void PlayerRankNode::widgetEvent(int widgetTag, int eventCode, engine::Node*) {
    if (eventCode != GuiEventReleased) {
        return;
    }
    switch (widgetTag) {
        case menuButtonTag:
            toggleUpgradeMenu();
            break;
        case menuCloseTag:
            hideUpgradeMenu();
            break;
        // The tags from here on are those of the rows in RankUpgrades.cpp, and the argument is the
        // upgrade type of the row with that tag. Both places must change together: a tag missing
        // here falls to the default and its button does nothing.
        case 245:
            buyUpgrade(0);
            break;
        case 247:
            buyUpgrade(1);
            break;
        case 249:
            buyUpgrade(7);
            break;
        case 252:
            buyUpgrade(8);
            break;
        case 253:
            buyUpgrade(6);
            break;
        default:
            break;
    }
}

// The tutorial check blocks closing as well as opening by this button. The menu's close button
// calls hideUpgradeMenu directly and is not held back by it.
void PlayerRankNode::toggleUpgradeMenu() {
    if (host_.tutorialShown && host_.tutorialShown()) {
        showMessage("close tutorial panel first!", 3.0f);
        return;
    }
    if (host_.hideHelpArrow) {
        host_.hideHelpArrow();
    }
    engine::logMessage("OPEN LVL UP MENU");
    if (isUpgradeMenuShown()) {
        hideUpgradeMenu();
    } else {
        showUpgradeMenu();
    }
}

// The text goes to the log in any case, so without a host's message line it can still be found
// there.
void PlayerRankNode::showMessage(const char* text, float seconds) const {
    if (host_.showInfoMessage) {
        host_.showInfoMessage(text, seconds, -1);
    }
    engine::logMessage("RANK MENU: %s", text);
}

}  // namespace game
