/*
 * Rebuilds the grouping of the enemy's recon ships from nothing on each call. The guard lists and
 * strain centres of the live queens come first, then the swarms, which are found by spreading a
 * group id from ship to ship. Both steps write their results into the queens and ships themselves;
 * the returned lists hold plain pointers and own nothing.
 */
#include "game/units/EnemySwarms.h"

#include <map>
#include <memory>
#include <vector>

#include "game/battle/BattleGlobals.h"
#include "game/battle/BattleQueen.h"
#include "game/battle/SteeringMath.h"
#include "game/shell/UnitType.h"
#include "game/units/EnemyShip.h"

namespace game {

namespace {

bool isLiveSwarmShip(const AIObject* unit) {
    return !isObjectGone(unit) && unit->unitType == UNIT_ENEMY_RECON_SHIP;
}

void gatherQueenShips(const std::vector<GameObject*>& objects, const std::vector<AIObject*>& ships) {
    std::vector<BattleQueen*> queens;
    for (GameObject* object : objects) {
        if (object->unitType == UNIT_ENEMY_QUEEN && !isObjectGone(object)) {
            if (auto* queen = dynamic_cast<BattleQueen*>(object)) {
                // Emptied before the second loop refills it, so ships that died or changed home
                // since the last call drop out.
                queen->guardShips.clear();
                queens.push_back(queen);
            }
        }
    }
    for (AIObject* ship : ships) {
        // The home's type is read only once the home is known not to be gone.
        if (!isLiveSwarmShip(ship) || isObjectGone(ship->home) || ship->home->unitType != UNIT_ENEMY_QUEEN) {
            continue;
        }
        // The queen is reached through the ship, not through `queens`, so `objects` must hold her
        // too, or her old guards would not have been cleared.
        if (auto* queen = dynamic_cast<BattleQueen*>(ship->home)) {
            queen->guardShips.push_back(ship);
        }
    }
    for (BattleQueen* queen : queens) {
        std::map<int32_t, PositionMean> sums;
        for (AIObject* unit : queen->guardShips) {
            const auto* ship = dynamic_cast<const EnemyShip*>(unit);
            if (ship == nullptr || isObjectGone(ship) || !ship->joinsStrainCentre()) {
                continue;
            }
            // Positions are averaged per strain: two ships at x 100 and 300 give a centre at x
            // 200.
            sums[ship->strainId].add(ship->getPosition());
        }
        // A strain with no ship left to count gets no entry, rather than an old centre.
        queen->strainCentres.clear();
        for (const auto& [strainId, sum] : sums) {
            queen->strainCentres[strainId] = sum.mean();
        }
    }
}

std::vector<std::vector<AIObject*>> numberSwarms(const std::vector<AIObject*>& ships) {
    std::vector<EnemyShip*> live;
    for (AIObject* unit : ships) {
        auto* ship = dynamic_cast<EnemyShip*>(unit);
        if (ship != nullptr && isLiveSwarmShip(ship)) {
            // All marks must be off before the next loop starts, since an unmarked ship there
            // opens a new swarm.
            ship->swarmMarked = false;
            live.push_back(ship);
        }
    }
    // Every swarm takes the object id of its first ship in list order.
    std::map<int32_t, std::size_t> swarmOfId;
    std::vector<std::vector<AIObject*>> swarms;
    for (EnemyShip* ship : live) {
        if (!ship->swarmMarked) {
            // The size taken here is the index of the list added on the next line. With ships 7, 9
            // and 12 where 7 and 12 are linked, 7 opens swarm 0, 9 opens swarm 1, and 12 is
            // already marked.
            swarmOfId[EnemyShip::markSwarmGroup(ship, ship->objectId)] = swarms.size();
            swarms.emplace_back();
        }
    }
    for (EnemyShip* ship : live) {
        // Looked up with find, since operator[] would put a ship with an unknown id into swarm 0.
        auto found = swarmOfId.find(ship->swarmGroupId);
        if (found != swarmOfId.end()) {
            swarms[found->second].push_back(ship);
        }
    }
    for (const std::vector<AIObject*>& swarm : swarms) {
        auto members = std::make_shared<std::vector<EnemyShip*>>();
        members->reserve(swarm.size());
        for (AIObject* unit : swarm) {
            members->push_back(static_cast<EnemyShip*>(unit));
        }
        const std::shared_ptr<const std::vector<EnemyShip*>> shared = std::move(members);
        for (EnemyShip* member : *shared) {
            member->swarmMembers = shared;
        }
    }
    return swarms;
}

}  // namespace

std::vector<std::vector<AIObject*>> groupSwarms(const std::vector<GameObject*>& objects,
                                                const std::vector<AIObject*>& ships) {
    gatherQueenShips(objects, ships);
    return numberSwarms(ships);
}

}  // namespace game
