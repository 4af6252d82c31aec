#pragma once
// The player's ships in battle, built from their designs: the mothership
// (the flagship; its loss is the defeat) and the destroyers of the fleet
// slots. Both follow the same construction: the unit set-up from the
// design's hull, the modules from the design's parts, health from the armour
// groups, then shields, turret links and group links. Every update after the
// ship's own: health from the armour groups, pursuit and escort orders, the
// engine sound; the mothership also runs the pulses on its power lines and
// a destroyer orbits what it guards.
//
// The design stays the profile's: the ship only points to it. Main thread only.

#include <cstdint>

#include "game/battle/SpaceShip.h"

namespace game {

class ShipDesign;

class PlayerShip : public SpaceShip {
public:
    void update(float dt) override;

protected:
    // `type` 0 mothership, 5 destroyer; `speed` and `turnRate` of the body.
    PlayerShip(ShipDesign* shipDesign, int32_t type, float speed, float turnRate);
};

class MotherShip : public PlayerShip {
public:
    static constexpr float speed = 500.0f;
    static constexpr float turnRate = 25.0f;

    // Becomes the battle's flagship (getMotherShip) when a battle layer runs.
    explicit MotherShip(ShipDesign* shipDesign);
    void update(float dt) override;

    // Set by the HUD's retreat countdown: a defeat with it set is a retreat.
    bool retreating = false;

protected:
    // The flagship's loss is the defeat.
    void onKilled() override;
};

class FrigateShip : public PlayerShip {
public:
    // The body's top speed and turn rate between these, by the design's
    // top speed rating / 100.
    static constexpr float minSpeed = 500.0f;
    static constexpr float maxSpeed = 1400.0f;
    static constexpr float minTurnRate = 10.0f;
    static constexpr float maxTurnRate = 40.0f;

    explicit FrigateShip(ShipDesign* shipDesign);
    void update(float dt) override;
};

}  // namespace game
