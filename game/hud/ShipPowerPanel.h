#pragma once
// The power panel at the lower right of the battle HUD: the flagship's power
// core as two slowly turning rings with its charge in percent, and the two
// ways to spend a full charge, the shield button (tag 72: every shield of the
// flagship refilled) and the weapons button (tag 73: every turret's recharge
// completed). The buttons report to the HUD, which orders the flagship
// (MotherShip::executeCoreCommand); the flagship then tells the panel through
// the HUD that a charge was spent (coreCommandSpent: a dot runs along the
// power line to that button for 2 s, the reminder hides) and that the core
// is full again (announceCoreReady: "core ready" on the notification line).
// A full charge left unused for more than 30 s of battle makes the reminder
// arrow appear when the flagship could use it (a shield below its maximum,
// or a large turret fired in the last 4 s); the same check asks the weapon
// panel for its hint while the flagship is fighting. Main thread only.

#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"
#include "game/hud/HintArrow.h"

namespace engine {
class DrawNode;
class LabelBMFont;
class Sprite;
}  // namespace engine

namespace game {

class GameHUDLayer;
class GuiButton;
class GuiWindow;

class ShipPowerPanel : public engine::Node {
public:
    static constexpr int shieldTag = 72;
    static constexpr int weaponsTag = 73;
    static constexpr float reminderDelay = 30.0f;
    static constexpr float flowSeconds = 2.0f;

    static ShipPowerPanel* create(GameHUDLayer* hud);
    bool initWithHud(GameHUDLayer* hud);
    // Every HUD tick.
    void update();

    void announceCoreReady();
    // The flagship spent its charge on `kind` (1 shield, 2 weapons).
    void coreCommandSpent(int kind);
    void showCoreChargeReminder();
    void hideCoreChargeReminder();

    // The flow dot's opacity (0..1) at the fraction s of its way: in over the
    // first tenth, out over the last.
    static float flowAlpha(float s);

    float flowStartTime = -1.0f;
    int flowPath = -1;
    float coreReadyTime = -1.0f;
    float lastReminderCheck = -1.0f;
    float width = 170.0f;
    float height = 300.0f;
    engine::Point corePosition;
    std::vector<engine::Point> shieldPath;
    std::vector<engine::Point> weaponPath;

    GuiWindow* frameWindow = nullptr;
    engine::DrawNode* powerLineNode = nullptr;
    engine::Sprite* coreOuter = nullptr;
    engine::Sprite* coreInner = nullptr;
    engine::LabelBMFont* chargeLabel = nullptr;
    engine::Sprite* flowDot = nullptr;
    engine::Sprite* powerSymbol = nullptr;
    GuiButton* shieldButton = nullptr;
    GuiButton* weaponButton = nullptr;
    HintArrow reminder;

private:
    void buildFrame();
    void buildButtons();
    void buildCore();
    void buildPowerLines();
    void runReminderCheck();
    void runFlowDot();

    GameHUDLayer* hud_ = nullptr;
};

}  // namespace game
