#pragma once
// UNIT_TYPE is the integer kind of every battle object. Ship-part records,
// ship designs, the designer and the battle all use these codes, and the names
// (GameState::unitTypeNames) are the keys of the unit shapes in def_shapes.shp.
// Codes 23 to 26 and 31 have no entry in that name table; the battle's rules
// still name them: 24 is the warp gate, 31 a ship on the player's side that
// the player does not command, and 23, 25 and 26 player-side kinds that no
// unit class makes but the side and target lists include.

#include <cstdint>

namespace game {

enum UNIT_TYPE : int32_t {
    UNIT_MOTHER_SHIP = 0,
    UNIT_RESOURCE_COLLECTOR_SHIP = 1,
    UNIT_FIGHTER_SHIP = 2,
    UNIT_RECON_SHIP = 3,
    UNIT_BOMBER_SHIP = 4,
    UNIT_FRIGATE_SHIP = 5,
    UNIT_ASTEROID = 6,
    UNIT_RESOURCE_SMALL = 7,
    UNIT_RESOURCE_MEDIUM = 8,
    UNIT_RESOURCE_LARGE = 9,
    UNIT_ENEMY_RECON_SHIP = 10,
    UNIT_FRIENDLY_BULLET = 11,
    UNIT_ENEMY_BULLET = 12,
    UNIT_PLANET = 13,
    UNIT_SHIP_PART_TURRET_BASIC = 14,
    UNIT_SHIP_PART_TURRET_MISSILE = 15,
    UNIT_SHIP_PART_TURRET_EMP = 16,
    UNIT_SHIP_PART_ENGINE = 17,
    UNIT_SHIP_PART_REACTOR = 18,
    UNIT_MISSILE_FRIENDLY = 19,
    UNIT_ENEMY_NEST = 20,
    UNIT_SHIP_PART_TURRET_LASER = 21,
    UNIT_ENEMY_QUEEN = 22,
    UNIT_PLAYER_SIDE_23 = 23,
    UNIT_WARP_GATE = 24,
    UNIT_PLAYER_SIDE_25 = 25,
    UNIT_PLAYER_SIDE_26 = 26,
    UNIT_SHIP_PART_RADAR = 27,
    UNIT_SHIP_PART_DAMAGE_ABSORBER = 28,
    UNIT_SHIP_PART_SHIELD_GENERATOR = 29,
    UNIT_SHIP_PART_SHIELD_EMITTER = 30,
    UNIT_ALLIED_SHIP = 31,
    UNIT_QUEEN_REACTOR = 32,
    UNIT_CAPTURE_POINT = 33,
    UNIT_ESCAPE_SHIP = 34,
    UNIT_ESCAPE_WARP_GATE = 35,
    UNIT_PROTECTION_POINT = 36,
    UNITS_SIZE = 37,
};

}  // namespace game
