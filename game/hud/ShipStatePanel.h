#pragma once
// The ship state panel at the lower left of the battle HUD: a small picture
// of the flagship (hull outline, shield arcs, armour groups and turrets, each
// coloured from red at no health over yellow to green at full), its hull and
// shield bars with their counts, and the switches of the tactical display
// ("sectors" shows every player weapon's firing sector, "ranges" the queens'
// attack and spawn rings). The flagship asks the HUD for it on its first
// tick; the HUD places it, slides it with the other panels and calls
// updateState every tick. The switches report to the HUD, so their events
// come back through the battle tick (the weapon panel acts on "sectors", the
// HUD on "ranges"); the panel itself acts on no event.
//
// The picture's geometry (MiniShipView) is computed once at creation: the
// flagship's shape does not change during a battle. A hull without extent
// gets no picture (logged). Main thread only.

#include <optional>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"
#include "game/hud/MiniShipView.h"

namespace engine {
class DrawNode;
class LabelBMFont;
}  // namespace engine

namespace game {

class GameHUDLayer;
class GuiSwitch;
class GuiWindow;
class ProgressBar;
class ShipPart;
class SpaceShip;

class ShipStatePanel : public engine::Layer {
public:
    static constexpr int stopTag = 80;
    static constexpr int shieldTag = 83;
    static constexpr int sectorsTag = 114;
    static constexpr int rangesTag = 115;
    static constexpr float hoverReach = 20.0f;

    // Null when the battle has no flagship or the frame cannot be made.
    static ShipStatePanel* create(GameHUDLayer* hud);
    bool initWithHud(GameHUDLayer* hud);
    // Every HUD tick, once the battle has taken its first running step.
    void updateState(float dt);

    // The turret whose mini position is nearest the point (panel
    // coordinates) within the hover reach; -1 for none.
    int hoveredTurret(engine::Point panelPoint) const;

    // The view's centre: (125, height - 240 + 120).
    engine::Point miniViewCentre;
    float width = 370.0f;
    float height = 370.0f;
    std::optional<MiniShipView> miniView;
    // The flagship's turrets and their places in the view; the shield
    // emitters' arcs and the armour groups' centres in the order of the
    // flagship's lists.
    std::vector<ShipPart*> turrets;
    std::vector<engine::Point> turretPositions;
    std::vector<std::vector<std::vector<engine::Point>>> shieldArcs;
    std::vector<engine::Point> groupPositions;

    GuiWindow* frameWindow = nullptr;
    GuiSwitch* stopSwitch = nullptr;
    GuiSwitch* shieldSwitch = nullptr;
    GuiSwitch* repairSwitch = nullptr;
    GuiSwitch* sectorsSwitch = nullptr;
    GuiSwitch* rangesSwitch = nullptr;
    ProgressBar* hullBar = nullptr;
    ProgressBar* shieldBar = nullptr;
    engine::LabelBMFont* hullLabel = nullptr;
    engine::LabelBMFont* shieldLabel = nullptr;
    engine::DrawNode* miniViewNode = nullptr;
    engine::DrawNode* turretNode = nullptr;
    engine::DrawNode* spareNode = nullptr;

private:
    void buildFrame();
    void buildSwitches();
    void buildBars();
    void buildMiniView(SpaceShip& flagship);
    void drawMiniView(SpaceShip& flagship);

    GameHUDLayer* hud_ = nullptr;
};

}  // namespace game
