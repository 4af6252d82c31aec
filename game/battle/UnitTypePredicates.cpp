/*
 * Answers membership questions about unit type codes by searching fixed lists, with no state of
 * its own.
 */
#include "game/battle/UnitTypePredicates.h"

#include <algorithm>
#include <initializer_list>

#include "game/shell/UnitType.h"

namespace game {

namespace {

bool listed(int32_t unitType, std::initializer_list<int32_t> codes) {
    return std::find(codes.begin(), codes.end(), unitType) != codes.end();
}

}  // namespace

// Includes the enemy recon ship and queen but not UNIT_ALLIED_SHIP, so this is no superset of
// isPlayerShipType.
bool isShipType(int32_t unitType) {
    return listed(unitType, {UNIT_MOTHER_SHIP, UNIT_FIGHTER_SHIP, UNIT_RECON_SHIP, UNIT_BOMBER_SHIP, UNIT_FRIGATE_SHIP,
                             UNIT_ENEMY_RECON_SHIP, UNIT_ENEMY_QUEEN, UNIT_ESCAPE_SHIP, UNIT_PROTECTION_POINT});
}

bool isPlayerSideType(int32_t unitType) {
    return listed(unitType, {UNIT_MOTHER_SHIP, UNIT_FIGHTER_SHIP, UNIT_RECON_SHIP, UNIT_BOMBER_SHIP, UNIT_FRIGATE_SHIP,
                             UNIT_PLAYER_SIDE_23, UNIT_PLAYER_SIDE_25, UNIT_PLAYER_SIDE_26, UNIT_ALLIED_SHIP,
                             UNIT_ESCAPE_SHIP, UNIT_ESCAPE_WARP_GATE, UNIT_PROTECTION_POINT});
}

// A subset of isPlayerSideType; recon and bomber ships are left out, though both lists above have
// them.
bool isPlayerShipType(int32_t unitType) {
    return listed(unitType, {UNIT_MOTHER_SHIP, UNIT_FIGHTER_SHIP, UNIT_FRIGATE_SHIP, UNIT_ALLIED_SHIP, UNIT_ESCAPE_SHIP,
                             UNIT_PROTECTION_POINT});
}

// Covers both sides' bullets; neither is in isPlayerSideType.
bool isBulletType(int32_t unitType) {
    return unitType == UNIT_FRIENDLY_BULLET || unitType == UNIT_ENEMY_BULLET;
}

}  // namespace game
