#pragma once
// The heavy-weapon strip at the top centre of the battle HUD: one cell per
// heavy weapon of the flagship (its number, its kind, its charge as a ring
// and a percentage). Holding number key n takes control of the weapon in
// cell n when it is charged and whole; an aiming line then runs from the
// flagship to the pointer, green within the weapon's range and arc, red
// beyond, and a turning triangle marks what the shot would take (the whole
// swarm of a hovered enemy ship, a hovered queen, or the point). Releasing
// the key fires at what lies under the pointer (ShipPart::fireAtSelectedTarget)
// unless the point is out of reach ("out of range", the charge kept). Further
// number keys are ignored while a weapon is held.
//
// The weapons charge themselves: each cell is the weapon's ChargeDisplay, so
// the weapon sets its ring and percentage while a charge comes back. A left
// release cancels each weapon's first queued command. The sectors switch of
// the ship state panel (tag 114) toggles showFiringSectors here. The hint
// arrow ("use your heavy weapons") is asked for by the power panel's
// reminder and hidden by the first shot. Main thread only.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"
#include "game/battle/ChargeDisplay.h"
#include "game/hud/HintArrow.h"

namespace engine {
class DrawNode;
class LabelBMFont;
class Sprite;
}  // namespace engine

namespace game {

class CircleProgressBar;
class EnemyShip;
class GameHUDLayer;
class GuiMenu;
class ShipPart;

// One cell of the strip; the weapon points to it while the battle lasts.
class WeaponPanelEntry : public ChargeDisplay {
public:
    void showCharge(float ratio, const std::string& label) override;

    ShipPart* weapon = nullptr;
    engine::LabelBMFont* chargeLabel = nullptr;
    engine::LabelBMFont* nameLabel = nullptr;
    // 1 while the weapon holds a completed charge.
    float charge = 1.0f;
    CircleProgressBar* ring = nullptr;
};

class WeaponSystemPanel : public engine::Node {
public:
    static constexpr int sectorsTag = 114;
    static constexpr float cellWidth = 100.0f;

    ~WeaponSystemPanel() override;
    static WeaponSystemPanel* create(GameHUDLayer* hud);
    bool initWithHud(GameHUDLayer* hud);
    void deferredWidgetEvent(engine::Node* sender, int tag, int code) override;

    // Every HUD tick.
    void update();
    // Key codes 49 ('1') to 56 ('8').
    void onNumberKeyDown(int key);
    // The held key went up.
    void onNumberKeyUp();
    // The left button went up: each weapon's first queued command is cancelled.
    void cancelQueuedShots();
    // Into the overlay's nodes, in screen points, every time it draws.
    void drawAimingOverlay(engine::DrawNode* lineNode, engine::DrawNode* fillNode);
    void showHint();
    void hideHint();

    bool isAiming() const { return aimingCell != nullptr; }
    int heldKey = -1;
    float aimStartTime = -1.0f;
    float lastReleaseTime = 0.0f;
    float overlayReleaseTime = -1.0f;
    bool outOfRange = false;
    float width = 300.0f;
    float height = 80.0f;
    // battleClock of the last shot fired from the panel (0 at the start).
    float lastHeavyWeaponFireTime = 0.0f;
    std::vector<ShipPart*> heavyWeapons;
    std::map<int32_t, WeaponPanelEntry*> cellsByWeapon;
    std::vector<std::unique_ptr<WeaponPanelEntry>> cells;
    WeaponPanelEntry* aimingCell = nullptr;
    WeaponPanelEntry* lastAimedCell = nullptr;
    engine::Point aimPoint;
    engine::Sprite* controlledSymbol = nullptr;
    // The swarm the last overlay drawing found under the pointer.
    std::vector<EnemyShip*> aimedSwarm;
    HintArrow hint;

private:
    void build();
    void fireControlledWeapon();
    engine::Point pointerWorld() const;

    GameHUDLayer* hud_ = nullptr;
    GuiMenu* menu_ = nullptr;
};

}  // namespace game
