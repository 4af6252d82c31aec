#pragma once
// The player's flagship. Besides what every player ship does it carries:
// - the power core: it charges over "POWER_CORE_RECHARGE_DURATION" seconds
//   and, once full, the power panel spends it on the engines, the shields or
//   the weapons (executeCoreCommand); for 2 s after a command it does not
//   charge;
// - the warp core, full after 20 s; kept and charged, but the retreat
//   controls do not ask for it (a retreat can start at any time);
// - repair mode: damaged friendly ships within reach are repaired at
//   repairRate health points a second, paid in metal so that a full repair
//   costs the fleet slot's build cost; without the metal it switches off;
// - a two-stage death: the first kill starts a flash and a one-second fade,
//   the kill after it parks the ship and declares the defeat.
// Each tenth of its hull lost is logged once, as the hull falls below it
// ("MOTHERSHIP HULL BELOW 90%", ...). Its loss is the defeat; while the HUD's retreat countdown runs it is
// retreating (a defeat then is a retreat). It becomes the battle's flagship
// (getMotherShip) when made in a running battle and runs the pulses on its
// modules' power lines. Main thread only.

#include <cstdint>
#include <vector>

#include "game/units/PlayerShip.h"

namespace engine {
class Sprite;
}

namespace game {

class MotherShip : public PlayerShip {
public:
    // Health points a second that repair mode gives each ship it repairs.
    static constexpr float repairRate = 50.0f;
    static constexpr float repairReach = 3000.0f;
    static constexpr float repairListInterval = 2.0f;
    // The core does not charge for this long after a command.
    static constexpr float coreCommandPause = 2.0f;
    static constexpr float warpCoreChargeRate = 0.05f;
    // The HUD's repair switch exists from this battle time on.
    static constexpr float hudSwitchTime = 5.0f;

    // Core commands.
    static constexpr int commandEngines = 0;
    static constexpr int commandShield = 1;
    static constexpr int commandWeapons = 2;

    explicit MotherShip(ShipDesign* shipDesign);
    ~MotherShip() override;

    void update(float dt) override;
    void lateUpdate(float value) override;
    void firstTick() override;
    // The first call starts the death delay; a call a second later completes it.
    void kill() override;
    void onMoveOrder() override;
    void drawHudPass2(engine::DrawNode* first, engine::DrawNode* second) override;

    bool isRetreating() const override { return retreating; }
    void restartOutlineRing() override;

    // Spends a full core: 0 engines, 1 shield, 2 weapons. False, and nothing
    // spent, without a full charge or (shield) without shield bubbles.
    bool executeCoreCommand(int kind);
    void setRepairMode(bool on);
    // The flash and the big explosion of the death; once.
    void startDeathExplosion();
    // The flagship's own shield pool (the bubbles are separate).
    virtual void damageShield(float amount);

    bool retreating = false;

    float coreCharge = 0.0f;
    float coreChargeRate = 0.0f;
    float lastCoreCommandTime = -1.0f;
    float engineCommandTime = -1.0f;
    float warpCoreCharge = 0.0f;
    bool repairMode = false;
    float repairModeChangeTime = 0.0f;
    float repairRange = repairReach;
    std::vector<AIObject*> repairTargets;
    float repairListTime = 0.0f;
    float deathFlashTime = -1.0f;
    bool deathFlashParked = false;
    // The shield pool: current, maximum, recharge a second, battle time it emptied.
    float shieldCurrent = 0.0f;
    float shieldMaximum = 0.0f;
    float shieldRecharge = 0.0f;
    float shieldEmptyTime = -1.0f;
    // The outline ring's animation counter; fleet positioning starts it at 0
    // with the ring transparent.
    int32_t outlineRingCounter = 0;
    // The lowest hull mark logged so far (100: none yet).
    int32_t hullMarkLogged = 100;

    engine::Sprite* deathFlash() const { return deathFlash_; }
    engine::Sprite* outlineRing() const { return outlineRing_; }

protected:
    void onKilled() override;
    void onDeathDelayStart() override;
    std::string hoverTitle() const override { return "MOTHERSHIP"; }

private:
    void chargeCore(float dt);
    void updateDeathFlash();
    void logHullMark();
    void repairStep(float dt);
    void rebuildRepairList();
    // Repair mode off: the targets stop being repaired.
    void switchRepairMode(bool on);

    engine::Sprite* deathFlash_ = nullptr;
    engine::Sprite* outlineRing_ = nullptr;
};

}  // namespace game
