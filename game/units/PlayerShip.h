#pragma once
// The player's ships in battle, built from their designs: the base of the
// mothership and the destroyers. Construction follows one order: the unit
// set-up from the design's hull, the modules from the design's parts, health
// from the design, the weapon range, the speed from the design's top speed,
// no orders, then shields, turret links and armour-group links. Every update
// after the ship's own: health from the armour groups (a ship whose groups
// are empty dies), pursuit and escort orders, the engine sound.
//
// What both kinds share beyond that: the speed rule, the one-second death
// delay during which the ship fades (kill starts it, and kill again after it
// completes the death), the avoidance of planets and queens set up at the
// first tick, the facing order, repairs that go into the armour groups, and
// the lines of the HUD's hover panel.
//
// The design stays the profile's: the ship only points to it. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "game/battle/SpaceShip.h"

namespace game {

class BattleHud;
class ShipDesign;

// One line of the hover panel; hidden lines are not shown.
struct HoverLine {
    std::string text;
    engine::RgbColor color{255, 255, 255};
    bool shown = false;
};

// What the hover panel shows of a player ship: its title, hull and shield
// ratios, and the hovered module's name and state.
struct ShipHoverInfo {
    std::string title;
    HoverLine hull;
    HoverLine shield;
    HoverLine partName;
    HoverLine partState;
};

class PlayerShip : public SpaceShip {
public:
    // The design's "top_speed" is a percentage of the full range.
    static constexpr float slowestSpeed = 500.0f;
    static constexpr float fastestSpeed = 1400.0f;
    static constexpr float weakestThrust = 10.0f;
    static constexpr float strongestThrust = 40.0f;
    static constexpr float deathDelaySeconds = 1.0f;
    // The hovered module's lines show from this highlight value on.
    static constexpr float hoverHighlightShown = 0.55f;

    // The top speed and turn thrust of a design's "top_speed" (0 to 100;
    // values outside count as the nearer end).
    static float maxVelocityFor(int32_t topSpeed);
    static float thrustFor(int32_t topSpeed);

    void update(float dt) override;
    // Bounding size, then the planets (not the star) and queens to steer around.
    void firstTick() override;
    // The facing point from the HUD's drag direction.
    void onFacingOrder() override;
    // Repairs fill the armour groups, the most damaged first; health follows.
    void repair(float amount) override;
    // The hover lines, one per line.
    std::string infoText() const override;
    ShipHoverInfo hoverInfo() const;

    // The death delay has started (battleClock), -1 before.
    bool isDying() const { return deathDelayStart >= 0.0f; }

    float maxVelocity = slowestSpeed;
    float thrust = weakestThrust;
    float deathDelayStart = -1.0f;
    // The last facing order came without a direction.
    bool facingCleared = false;

protected:
    // `type` 0 mothership, 5 destroyer.
    PlayerShip(ShipDesign* shipDesign, int32_t type);

    // The hover panel's title.
    virtual std::string hoverTitle() const = 0;
    // The first kill starts the delay (onDeathDelayStart) and returns true;
    // kills within the delay return true; then false: the death goes on.
    bool holdDeath();
    // The first kill: the explosion of the kind.
    virtual void onDeathDelayStart() = 0;
    // The fade of the death delay on the hull and the module sprites; at its
    // end the ship is killed. True when the ship died.
    bool fadeWhileDying();
    // The battle's HUD, when there is one.
    static BattleHud* battleHud();
    // The HUD's Ctrl key is down.
    static bool isCtrlHeld();
    // Both facing points to zero.
    void resetFacing();
    // Every follower lets go of the ship and the group is empty.
    void leaveGroup();
    // The threat scan now, whenever it last ran.
    void chooseAttackTargetNow();
    // The mouse position in the battle, moved out of obstacles.
    engine::Point freeMousePosition();
};

}  // namespace game
