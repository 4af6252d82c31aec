#pragma once
// What the player, or the player's fortifications, send at queens on the
// galaxy map: nukes, defence bullets, drones and EMP strikes. The kind is the
// object's type (GalaxyWeaponKind, codes 0 to 3 of GalaxyObjectType). Drones
// are owned by the galaxy (its weapon list) and listed in their system's
// drone list; the other kinds live only in the map's object list.
//
// This record holds the stored state of a weapon; its flight, effects and
// drawing join it with the turn rules. Main thread only.

#include <cstdint>

#include "game/galaxy/GalaxyObject.h"

namespace game {

enum GalaxyWeaponKind : int32_t {
    GalaxyWeaponNuke = GalaxyObjectNuke,
    GalaxyWeaponDefenceBullet = GalaxyObjectDefenceBullet,
    GalaxyWeaponDrone = GalaxyObjectDrone,
    GalaxyWeaponEmpStrike = GalaxyObjectEmpStrike,
};

class GalaxyWeapon : public GalaxyObject {
public:
    explicit GalaxyWeapon(GalaxyWeaponKind kind) { type = kind; }

    // A drone has come within 10 map units of its parking slot.
    bool dockedApproach = false;
    // "attack_lvl": a drone's damage per bullet.
    float attackLevel = -1.0f;
    // "defense_lvl": a drone fires only while it is above 0.
    float defenseLevel = -1.0f;
    // "lvl": the player's drone level at launch.
    int32_t level = -1;
    // "parent_sys_id": a drone's system.
    int32_t parentSystemId = -1;
    // "turns_left": a drone's remaining lifetime.
    int32_t turnsLeft = -1;
    // A defence bullet's damage.
    float damage = 0.0f;
    // A star system for nukes, drones and EMP strikes, a queen for bullets.
    GalaxyObject* target = nullptr;
    int32_t targetId = -1;
};

}  // namespace game
