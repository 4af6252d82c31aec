/*
 * Common base of ship modules: it copies the shield values from the catalogue entry, places the
 * module on its moving ship and ties a turret's working state to its armour.
 */
#include "game/units/ShipPart.h"

#include <cmath>

#include "game/battle/ShipDesignPart.h"
#include "game/battle/SpaceShip.h"
#include "game/catalogue/PartSpec.h"
#include "game/shell/UnitType.h"

namespace game {

using engine::Point;

ShipPart::ShipPart(SpaceShip* owner, const PartSpec* entry, int32_t partUnitType, Point mount, float rotation)
    : ship(owner), spec(entry), mountPoint(mount) {
    unitType = partUnitType;
    // The cast drops the fraction: 45.7 becomes 45.
    rotationDegrees = static_cast<int32_t>(rotation);
    if (entry != nullptr) {
        shieldStrength = entry->shield_max_value;
        rechargeRate = entry->shield_recharge_rate;
    }
}

bool ShipPart::isTurret() const {
    return unitType == UNIT_SHIP_PART_TURRET_BASIC || unitType == UNIT_SHIP_PART_TURRET_MISSILE ||
           unitType == UNIT_SHIP_PART_TURRET_LASER;
}

void ShipPart::update(float dt) {
    GameObject::update(dt);
    if (isTurret() && linkedArmour != nullptr && linkedArmour->designPart != nullptr) {
        // Written both ways on each update, so a turret works again as soon as its armour group
        // has health above 0.
        setDisabled(linkedArmour->designPart->groupHealthLive <= 0.0f);
    }
}

Point ShipPart::getWorldPosition() const {
    if (ship == nullptr) {
        return Point();
    }
    const Point centre = ship->getPosition();
    // For a ship that is gone, the mount offset is left out.
    if (isObjectGone(ship)) {
        return centre;
    }
    // Degrees clockwise from +y: local (0, 1) points along (sin r, cos r).
    const float r = ship->getAngle() * 3.14159265f / 180.0f;
    const float c = std::cos(r);
    const float s = std::sin(r);
    // At a heading of 90 degrees, c is 0 and s is 1, so a mount at (0, 10) lands 10 to the right
    // of the centre.
    return Point(centre.x + mountPoint.x * c + mountPoint.y * s, centre.y - mountPoint.x * s + mountPoint.y * c);
}

}  // namespace game
