/*
 * Marks the object as a planet and ignores resource drains by default.
 */
#include "game/battle/BattlePlanet.h"

#include "game/shell/UnitType.h"

namespace game {

BattlePlanet::BattlePlanet() { unitType = UNIT_PLANET; }

void BattlePlanet::drainResource(float, GameObject*) {}

}  // namespace game
