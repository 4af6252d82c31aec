#include "game/units/FrigateShip.h"

#include <algorithm>

#include "game/battle/ShipDesign.h"
#include "game/shell/UnitType.h"

namespace game {

namespace {

float ratingOf(const ShipDesign* design) {
    return design != nullptr ? std::clamp(static_cast<float>(design->topSpeed) / 100.0f, 0.0f, 1.0f) : 0.0f;
}

}  // namespace

FrigateShip::FrigateShip(ShipDesign* shipDesign)
    : PlayerShip(shipDesign, UNIT_FRIGATE_SHIP, minSpeed + (maxSpeed - minSpeed) * ratingOf(shipDesign),
                 minTurnRate + (maxTurnRate - minTurnRate) * ratingOf(shipDesign)) {}

void FrigateShip::update(float dt) {
    PlayerShip::update(dt);
    if (!isObjectGone(this)) {
        orbitGuardTarget();
    }
}

}  // namespace game
