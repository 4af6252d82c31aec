#pragma once
// The rank badge: the galaxy map's small panel at the top right showing the
// player's rank, the experience gathered toward the next rank as a bar with
// "experience/cap", and the button that opens the rank-upgrade menu. The
// badge owns that menu (a window on the galaxy map with a RankUpgradeNode per
// upgrade and the rank points left): it opens and closes it, buys upgrades
// for its rows' buttons (buyRankUpgrade), and after a purchase runs a short
// pulse of the bought symbol; a fleet-slot purchase refreshes the fleet
// manager's slot buttons and saves the profile 2 s later.
//
// The galaxy map creates one badge, calls refresh every frame, refreshes the
// rows when first shown and closes the menu when it opens other panels
// (RankBadgeHost carries what the badge needs of it). Rank, experience and
// rank points are the profile's (GameState). All timing reads the menu
// scene's clock. Sounds: 8 and 9 for the menu's slide, 14 for a purchase.
// Main thread only, inside the GL context.

#include <map>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"
#include "game/catalogue/RankBadgeHost.h"
#include "game/gui/PanelSlide.h"

namespace engine {
class LabelBMFont;
class Sprite;
}  // namespace engine

namespace game {

class GuiButton;
class GuiMenu;
class GuiWindow;
class ProgressBar;
class RankUpgradeNode;

class PlayerRankNode : public engine::Node {
public:
    static constexpr int menuButtonTag = 240;
    static constexpr int menuCloseTag = 241;
    static constexpr float badgeWidth = 300.0f;
    static constexpr float badgeHeight = 100.0f;
    static constexpr float menuWidth = 570.0f;
    static constexpr float menuHeight = 590.0f;
    // From a fleet-slot purchase to the slot refresh and the save.
    static constexpr float purchaseEffectSeconds = 2.0f;
    static constexpr float pulseSeconds = 0.75f;

    // Autoreleased; null when a frame, button or row cannot be built.
    static PlayerRankNode* create(RankBadgeHost host = {});
    ~PlayerRankNode() override;
    bool init() override;
    // Without a host to place it, the menu window joins the badge's parent.
    void onEnter() override;

    // The frame's step: experience, rank, rank points, the rows' bars, the
    // delayed purchase work and the pulse.
    void refresh(float dt);
    void widgetEvent(int widgetTag, int eventCode, engine::Node* sender) override;

    // The upgrade menu (PlayerRankMenu.cpp). Opening and closing do nothing
    // when the menu already is so; the menu stays closed once the game has
    // ended.
    void showUpgradeMenu();
    void hideUpgradeMenu();
    void buyUpgrade(int type);
    // Shows the experience and every row at once, without easing.
    void refreshUpgradeRows();

    bool isUpgradeMenuShown() const { return menuSlide_.isShown(); }
    const PanelSlide& getMenuSlide() const { return menuSlide_; }
    engine::Node* getMenuWindow() const { return menuWindow_; }
    GuiMenu* getBadgeMenu() const { return menu_; }
    GuiMenu* getUpgradeMenu() const { return upgradeMenu_; }
    GuiButton* getMenuButton() const { return menuButton_; }
    ProgressBar* getExperienceBar() const { return experienceBar_; }
    engine::LabelBMFont* getExperienceLabel() const { return experienceLabel_; }
    engine::LabelBMFont* getRankLabel() const { return rankLabel_; }
    engine::LabelBMFont* getRankPointsLabel() const { return rankPointsLabel_; }
    engine::Sprite* getPulse() const { return pulse_; }
    const std::vector<RankUpgradeNode*>& getRows() const { return rows_; }
    RankUpgradeNode* row(int type) const;
    float getPendingEffectTime() const { return pendingEffectTime_; }

private:
    explicit PlayerRankNode(RankBadgeHost host);

    bool buildBadge();
    bool buildUpgradeMenu();
    bool buildMenuFrame();
    bool buildRankPointsBox();
    void placeMenuWindow();
    void toggleUpgradeMenu();
    void startPulse(GuiButton* bought);
    void runPendingEffect(float now);
    void updatePulse(float now);
    void showMessage(const char* text, float seconds) const;

    RankBadgeHost host_;
    ProgressBar* experienceBar_ = nullptr;
    GuiMenu* menu_ = nullptr;
    GuiButton* menuButton_ = nullptr;
    engine::Sprite* rankSymbol_ = nullptr;
    engine::LabelBMFont* rankLabel_ = nullptr;
    engine::LabelBMFont* experienceLabel_ = nullptr;
    // Menu-clock seconds; -1 none.
    float pulseStart_ = -1.0f;
    engine::Sprite* pulse_ = nullptr;  // retained
    float pendingEffectTime_ = -1.0f;
    int pendingEffectType_ = -1;
    PanelSlide menuSlide_;
    // The upgrade menu: a node holding its frame and widgets, retained.
    engine::Node* menuWindow_ = nullptr;
    GuiMenu* upgradeMenu_ = nullptr;
    engine::LabelBMFont* rankPointsLabel_ = nullptr;
    std::vector<RankUpgradeNode*> rows_;
    std::map<int, RankUpgradeNode*> rowsByType_;
};

}  // namespace game
