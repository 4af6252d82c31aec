#pragma once
// The player's ships in battle, built from their designs: the base of the
// mothership and the destroyers. Construction follows one order: the unit
// set-up from the design's hull, the modules from the design's parts, health
// from the design, the weapon range, no orders, then shields, turret links
// and armour-group links. Every update after the ship's own: health from the
// armour groups (a ship whose groups are empty dies), pursuit and escort
// orders, the engine sound.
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

}  // namespace game
