/*
 * Places an invisible marker in the battle and tells whether a unit has come within its reach.
 */
#include "game/units/EscapePoint.h"

#include "engine/render/Sprite.h"
#include "game/shell/UnitType.h"
#include "game/units/WarpGate.h"

namespace game {

EscapePoint::EscapePoint(engine::Point position) {
    unitType = UNIT_ESCAPE_WARP_GATE;
    sprite = createMarkerSprite("empty_sprite.png", 0);
    setPositionAndAngle(position, 0.0f);
}

EscapePoint::~EscapePoint() = default;

bool EscapePoint::captures(const GameObject& unit) const {
    // With the default reach, a unit of radius 50 is captured from a centre distance of 2050
    // inwards.
    return getPosition().distanceTo(unit.getPosition()) - unit.radius <= reach;
}

}  // namespace game
