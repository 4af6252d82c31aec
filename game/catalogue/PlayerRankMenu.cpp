// PlayerRankNode: the rank-upgrade menu, its rows and the purchase.

#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/DesignSize.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "game/catalogue/PlayerRankNode.h"
#include "game/catalogue/RankUpgradeNode.h"
#include "game/catalogue/RankUpgrades.h"
#include "game/gui/GuiButton.h"
#include "game/gui/GuiMenu.h"
#include "game/gui/GuiWindow.h"
#include "game/gui/InterfaceColors.h"
#include "game/gui/InterfaceSound.h"
#include "game/gui/MenuClock.h"
#include "game/gui/NodeHelpers.h"
#include "game/gui/PanelParts.h"
#include "game/gui/ProgressBar.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerProfile.h"

namespace game {

using engine::LabelBMFont;
using engine::Point;

namespace {

// The menu window's size. The rows, captions and points box below are placed in its coordinates,
// with the origin at the bottom left.
constexpr float W = PlayerRankNode::menuWidth;
constexpr float H = PlayerRankNode::menuHeight;
constexpr float notchLength = 100.0f;
constexpr float frameCorner = 10.0f;
// Upper edge of the first row. Rows are 70 high and step down by 90, which leaves gaps of 20: the
// five tops lie at 470, 380, 290, 200 and 110, and the last row ends 40 above the window's lower
// edge.
constexpr float rowTop = 470.0f;
constexpr float rowStep = 90.0f;
constexpr float pointsBoxWidth = 80.0f;
constexpr float pointsBoxHeight = 30.0f;
const char* const captionFont = "futurism_16p.fnt";

}  // namespace

// Stops at the first part that cannot be built; init then fails and create drops the badge. The
// finished window still has no parent, which placeMenuWindow gives it later.
bool PlayerRankNode::buildUpgradeMenu() {
    menuWindow_ = engine::Node::create();
    if (menuWindow_ == nullptr) {
        return false;
    }
    // With no parent to hold the window, the badge keeps its own reference. It is taken before the
    // steps that can fail, so the destructor's release balances it on every way out.
    menuWindow_->retain();
    menuWindow_->setAnchorPoint(Point(0.5f, 0.5f));
    if (!buildMenuFrame()) {
        return false;
    }
    // The badge is passed in because its widgetEvent handles the close button and the rows'
    // buttons, told apart by tag.
    upgradeMenu_ = GuiMenu::create(this);
    if (upgradeMenu_ == nullptr) {
        return false;
    }
    menuWindow_->addChild(upgradeMenu_);
    GuiButton* close = createCloseButton(menuCloseTag);
    if (close == nullptr) {
        return false;
    }
    close->setAnchorPoint(Point(1.0f, 1.0f));
    close->setPosition(Point(W - 20.0f, H - 20.0f));
    upgradeMenu_->addWidget(close);

    const auto w = static_cast<float>(engine::designWidth);
    const auto h = static_cast<float>(engine::designHeight);
    // The shown place, then the hidden one. 295 is half of menuHeight, so with the centred anchor
    // the hidden window's lower edge lies 30 above the top of the design area.
    menuSlide_.setPositions(Point(w * 0.5f, h * 0.5f + 30.0f), Point(w * 0.5f, h + 30.0f + 295.0f));
    menuWindow_->setPosition(menuSlide_.hiddenPosition());

    if (!buildRankPointsBox()) {
        return false;
    }
    // The captions head the rows' columns. A row is 450 wide and centred at 285, so it starts at
    // 60, and its value at 330 comes out at 390, below "next".
    for (const char* caption : {"cost", "next"}) {
        const float x = caption[0] == 'c' ? 470.0f : 390.0f;
        createLabel(captionFont, caption, Point(0.5f, 0.5f), Point(x, rowTop), menuWindow_, noZOrder, 1.0f)
            ->setColor(InterfaceColors::cyan);
    }
    float top = rowTop;
    for (const RankUpgradeMenuRow& entry : rankUpgradeMenuRows()) {
        RankUpgradeNode* upgrade = RankUpgradeNode::create();
        if (upgrade == nullptr) {
            return false;
        }
        upgrade->setAnchorPoint(Point(0.5f, 1.0f));
        upgrade->setPosition(Point(W / 2.0f, top));
        // The row must join the window before setup, which converts the row's position through
        // world space to place its button in upgradeMenu_.
        menuWindow_->addChild(upgrade);
        if (!upgrade->setup(entry.type, upgradeMenu_)) {
            return false;
        }
        // Both containers hold plain pointers to children of the window: rows_ for walking through
        // them in menu order, the map for row(type).
        rowsByType_[entry.type] = upgrade;
        rows_.push_back(upgrade);
        top -= rowStep;
    }
    createLabel("futurism_24p.fnt", "rank upgrades", Point(0.5f, 1.0f), Point(W / 2.0f, H - 10.0f), menuWindow_,
                noZOrder, 1.0f)
        ->setColor(InterfaceColors::amber);
    menuWindow_->enableOffscreenHiding();
    applyHudScale(menuWindow_);
    return true;
}

bool PlayerRankNode::buildMenuFrame() {
    const std::vector<WindowDecorLine> decor = {
        {{W, 28}, {W - 28, 0}, 0}, {{28, 0}, {0, 28}, 0}, {{W - 28, H}, {W, H - 28}, 0}, {{0, H - 28}, {28, H}, 0}};
    GuiWindow* frame = createPanelFrame(notchedPanelOutline(W, H, notchLength), decor, frameCorner);
    if (frame == nullptr) {
        return false;
    }
    menuWindow_->addChild(frame);
    // The centred anchor is a fraction of this size. Without it the slide positions would place
    // the window's corner instead of its middle.
    menuWindow_->setContentSize(engine::Size(W, H));
    return true;
}

// The box with the rank points left, its caption and star.
bool PlayerRankNode::buildRankPointsBox() {
    GuiWindow* box = createValueBox(pointsBoxWidth, pointsBoxHeight);
    if (box == nullptr) {
        return false;
    }
    box->setPosition(Point(W / 2.0f, 510.0f));
    menuWindow_->addChild(box);
    const float m = windowFrameMargin;
    createLabel(captionFont, "rank points", Point(0.5f, 0.0f),
                Point(m + pointsBoxWidth / 2.0f, m + pointsBoxHeight + 3.0f), box, noZOrder, 1.0f)
        ->setColor(InterfaceColors::cyan);
    rankPointsLabel_ = createLabel("futurism_24p.fnt", "-", Point(0.5f, 0.5f),
                                   Point(m + pointsBoxWidth * 0.7f, m + pointsBoxHeight / 2.0f), box, noZOrder, 1.0f);
    // This colour and the "-" last until refresh first finds a profile; from then on the label is
    // green or red.
    rankPointsLabel_->setColor(InterfaceColors::amber);
    createGlowSymbol("rank_star_40.png", Point(0.0f, 0.5f), Point(m + 12.0f, m + pointsBoxHeight / 2.0f), box, noZOrder,
                     0.7f);
    return true;
}

// Runs on every onEnter, but a window that already has a parent is left alone, so it is added and
// registered once. It becomes a sibling of the badge or a child of the host's view, not a child of
// the badge, as its slide positions are design coordinates.
void PlayerRankNode::placeMenuWindow() {
    if (menuWindow_ == nullptr || menuWindow_->getParent() != nullptr) {
        return;
    }
    if (host_.addToView) {
        host_.addToView(menuWindow_);
    } else if (getParent() != nullptr) {
        getParent()->addChild(menuWindow_);
    } else {
        return;
    }
    if (host_.registerPanel) {
        host_.registerPanel(menuWindow_);
    }
}

void PlayerRankNode::showUpgradeMenu() {
    if (isUpgradeMenuShown()) {
        return;
    }
    // Checked before other panels are touched, so a refused opening leaves them as they are.
    if (host_.gameEnded && host_.gameEnded()) {
        showMessage("game has ended", 3.0f);
        return;
    }
    if (host_.closeShipCollection) {
        host_.closeShipCollection();
    }
    if (host_.hideStarSystemPanel) {
        host_.hideStarSystemPanel();
    }
    menuSlide_.show(menuWindow_);
}

void PlayerRankNode::hideUpgradeMenu() {
    menuSlide_.hide(menuWindow_);
}

// Buys one level and redraws the row whatever the outcome. Only a lack of points gives a message;
// a type with no level left just has its row refreshed.
void PlayerRankNode::buyUpgrade(int type) {
    PlayerProfile* profile = GameState::instance().profile;
    RankUpgradeNode* upgrade = row(type);
    if (profile == nullptr || upgrade == nullptr) {
        return;
    }
    const RankPurchase outcome = buyRankUpgrade(*profile, type);
    if (outcome == RankPurchase::NotEnoughPoints) {
        showMessage("not enough rank points for this upgrade", 2.0f);
    }
    // Starts the delay that runPendingEffect watches. Another slot bought in the meantime restarts
    // it: purchases at 10.0 and 11.0 lead to one refresh and save, after 13.0.
    if (outcome == RankPurchase::Bought && type == 0) {
        pendingEffectTime_ = menuClock;
        pendingEffectType_ = 0;
    }
    upgrade->refresh();
    if (outcome == RankPurchase::Bought) {
        startPulse(upgrade->getButton());
        playInterfaceSound(SoundId::ObjectiveAcquire);
    }
}

// The bought symbol, copied onto the galaxy map over its button, grows and
// fades (refresh animates it). The last pulse goes first.
void PlayerRankNode::startPulse(GuiButton* bought) {
    // Taking the node out of its parent drops the parent's reference, release drops the badge's.
    // This happens even if no new pulse can be made afterwards.
    if (pulse_ != nullptr) {
        pulse_->removeFromParentWithCleanup(true);
        pulse_->release();
        pulse_ = nullptr;
    }
    // The cast gives null for a button without an image or with one that is no sprite; the
    // purchase then stands without a pulse.
    auto* icon = dynamic_cast<engine::Sprite*>(bought != nullptr ? bought->getImage() : nullptr);
    engine::Node* view = menuWindow_->getParent();
    if (icon == nullptr || icon->getTexture() == nullptr || view == nullptr) {
        return;
    }
    engine::Sprite* pulse = engine::Sprite::createFromTexture(icon->getTexture());
    if (pulse == nullptr) {
        return;
    }
    pulse->setTextureRect(icon->getTextureRectangle());
    pulse->setAnchorPoint(icon->getAnchorPoint());
    pulse->setScale(icon->getScale());
    const engine::Size size = bought->getContentSize();
    // The button and the pulse have different parents, so the centre is kept in world space and
    // converted once the pulse has its parent.
    const Point centre = bought->toWorldSpace(Point(size.width / 2.0f, size.height / 2.0f));
    pulse->useGlowProgram();
    if (host_.addToView) {
        host_.addToView(pulse);
    } else {
        view->addChild(pulse);
    }
    if (engine::Node* parent = pulse->getParent()) {
        pulse->setPosition(parent->toNodeSpace(centre));
    }
    // The badge's own reference keeps pulse_ valid even if the view drops its children first.
    pulse->retain();
    pulse_ = pulse;
    pulseStart_ = menuClock;
}

void PlayerRankNode::refreshUpgradeRows() {
    if (const PlayerProfile* profile = GameState::instance().profile) {
        experienceBar_->setValue(experienceShare(*profile));
    }
    // Easing is off only while refresh sets the value, so the bar jumps to its level, and on again
    // so that a later purchase glides.
    for (RankUpgradeNode* upgrade : rows_) {
        ProgressBar* bar = upgrade->getLevelBar();
        bar->eased = false;
        upgrade->refresh();
        bar->eased = true;
    }
}

}  // namespace game
