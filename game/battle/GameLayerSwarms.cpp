// The battle's once-a-second bookkeeping of the enemy: the queens' guards
// and the swarms (grouped by the units through battleServices().groupSwarms),
// and the rally points of objects enemy ships escort.
#include <map>
#include <vector>

#include "game/battle/BattleGlobals.h"
#include "game/battle/BattleServices.h"
#include "game/battle/GameLayer.h"
#include "game/battle/ObjectPool.h"
#include "game/battle/SpaceShip.h"
#include "game/battle/SteeringMath.h"

namespace game {

using engine::Point;

namespace {

constexpr float onceASecond = 1.0f;
constexpr float rallyDistance = 10000.0f;

}  // namespace

void GameLayer::manageQueenSwarms() {
    if (battleClock - lastQueenPass < onceASecond) {
        return;
    }
    if (pool != nullptr && battleServices().groupSwarms) {
        swarms = battleServices().groupSwarms(objects, pool->enemyShips);
    }
    lastQueenPass = battleClock;
}

void GameLayer::updateGuardPoints() {
    if (battleClock - lastGuardPass < onceASecond) {
        return;
    }
    if (pool != nullptr) {
        // By object id, so the order of the pass does not hang on addresses.
        std::map<int32_t, std::pair<GameObject*, PositionMean>> escorted;
        for (AIObject* unit : pool->enemyShips) {
            const auto* ship = dynamic_cast<const SpaceShip*>(unit);
            if (ship == nullptr || isObjectGone(ship) || isObjectGone(ship->escortTarget)) {
                continue;
            }
            auto& [object, escorts] = escorted[ship->escortTarget->objectId];
            object = ship->escortTarget;
            escorts.add(ship->getPosition());
        }
        for (auto& [id, entry] : escorted) {
            GameObject* object = entry.first;
            const Point centre = entry.second.mean();
            const Point at = object->getPosition();
            object->rallyPoint = at + normalizedVector(centre - at) * rallyDistance;
        }
    }
    lastGuardPass = battleClock;
}

}  // namespace game
