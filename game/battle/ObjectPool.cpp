#include "game/battle/ObjectPool.h"

#include "engine/base/Log.h"
#include "game/battle/GameObject.h"

namespace game {

void ObjectPool::add(GameObject* object) {
    if (object == nullptr) {
        return;
    }
    switch (object->unitType) {
        case UNIT_MISSILE_FRIENDLY:
            if (AIObject* missile = object->asAIObject()) {
                missiles.push_back(missile);
                engine::logMessage("MISSILE_ADDED_TO_POOL: %d", object->objectId);
            }
            break;
        case UNIT_ENEMY_RECON_SHIP:
            if (AIObject* ship = object->asAIObject()) {
                enemyShips.push_back(ship);
            }
            break;
        case UNIT_FRIENDLY_BULLET: friendlyBullets.push_back(object); break;
        case UNIT_ENEMY_BULLET: enemyBullets.push_back(object); break;
        default: break;
    }
}

}  // namespace game
