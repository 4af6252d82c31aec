/*
 * Sorts the battle's objects into a player-side ship list, an enemy ship list and a neighbour
 * list, and hands out references to them. Each getter runs refresh first, which walks the objects
 * again only when the lists are stale or the object count differs from the last build. The
 * references point at the members, so the next rebuild changes what a caller still holds.
 */
#include "game/battle/ObjectRosters.h"

#include "game/battle/GameObject.h"
#include "game/battle/UnitTypePredicates.h"
#include "game/shell/UnitType.h"

namespace game {

bool isNeverNeighbourType(int unitType) {
    switch (unitType) {
        case UNIT_FRIENDLY_BULLET:
        case UNIT_ENEMY_BULLET:
        case UNIT_SHIP_PART_TURRET_BASIC:
        case UNIT_SHIP_PART_TURRET_MISSILE:
        case UNIT_SHIP_PART_ENGINE:
        case UNIT_SHIP_PART_REACTOR:
        case UNIT_SHIP_PART_TURRET_LASER:
        case UNIT_QUEEN_REACTOR:
        case UNIT_MISSILE_FRIENDLY: return true;
        default: return false;
    }
}

void ObjectRosters::refresh(const std::vector<GameObject*>& objects) {
    // The size test catches a list that grew or shrank within a tick; a swap or type change that
    // keeps the count shows up only after invalidate().
    if (!stale_ && builtFor_ == objects.size()) {
        return;
    }
    playerSideShips_.clear();
    enemyShips_.clear();
    neighboursButSwarm_.clear();
    neighboursButSwarmOrder_.clear();
    for (std::size_t i = 0; i < objects.size(); ++i) {
        GameObject* object = objects[i];
        const int32_t type = object->unitType;
        if (isShipType(type)) {
            (isPlayerSideType(type) ? playerSideShips_ : enemyShips_).push_back(object);
        }
        if (type != UNIT_ENEMY_RECON_SHIP && !isNeverNeighbourType(type)) {
            neighboursButSwarm_.push_back(object);
            // Pushed in step with the list above, so entry k of both means the same object: a
            // recon ship, a bullet and a queen give one neighbour with order 2.
            neighboursButSwarmOrder_.push_back(static_cast<uint32_t>(i));
        }
    }
    stale_ = false;
    builtFor_ = objects.size();
}

const std::vector<GameObject*>& ObjectRosters::playerSideShips(const std::vector<GameObject*>& objects) {
    refresh(objects);
    return playerSideShips_;
}

const std::vector<GameObject*>& ObjectRosters::enemyShips(const std::vector<GameObject*>& objects) {
    refresh(objects);
    return enemyShips_;
}

const std::vector<GameObject*>& ObjectRosters::neighboursButSwarm(const std::vector<GameObject*>& objects) {
    refresh(objects);
    return neighboursButSwarm_;
}

const std::vector<uint32_t>& ObjectRosters::neighboursButSwarmOrder(const std::vector<GameObject*>& objects) {
    refresh(objects);
    return neighboursButSwarmOrder_;
}

}  // namespace game
