/*
 * Gives a new shield bubble its unit type, nothing more.
 */
#include "game/units/ShieldEmitter.h"

#include "game/shell/UnitType.h"

namespace game {

ShieldEmitter::ShieldEmitter() { unitType = UNIT_SHIP_PART_SHIELD_EMITTER; }

}  // namespace game
