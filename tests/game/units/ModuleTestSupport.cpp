/*
 * Builds ships and catalogue entries for module tests without a design or catalogue. TestShip sets
 * its type and health, then leaves body, place and layer to the battle fixture; the spec functions
 * fill in just what their callers vary.
 */
#include "ModuleTestSupport.h"

#include "game/battle/GameLayer.h"
#include "game/catalogue/PartSize.h"
#include "game/shell/UnitType.h"
#include "support/FixtureUnits.h"

namespace module_test {

TestShip::TestShip(game::GameLayer& layer, int32_t type, engine::Point at, float heading, float hullRadius,
                   float shipHealth)
    : layer_(&layer) {
    unitType = type;
    health = maxHealth = shipHealth;
    battle_fixture::setUpUnit(*this, battle_fixture::roundOutline(hullRadius, 16), layer, at, heading);
}

// Kept out of the mount template so that the header gets by with a forward declaration of
// GameLayer.
void TestShip::addToLayer(game::GameObject* object) { layer_->addObject(object); }

game::PartSpec gunSpec(float damage, float speed, float reload, float range, float fov, bool large) {
    game::PartSpec spec;
    spec.unit_type = game::UNIT_SHIP_PART_TURRET_BASIC;
    spec.part_num = 7;
    spec.part_size = large ? game::PART_SIZE_THREE_BY_THREE : game::PART_SIZE_ONE_SQUARE;
    spec.projectile_damage = damage;
    spec.projectile_speed = speed;
    spec.fire_rate = reload;
    spec.range = range;
    spec.fov = fov;
    return spec;
}

game::PartSpec moduleSpec(int32_t unitType, int32_t sizeCode) {
    game::PartSpec spec;
    spec.unit_type = unitType;
    spec.part_size = sizeCode;
    return spec;
}

}  // namespace module_test
