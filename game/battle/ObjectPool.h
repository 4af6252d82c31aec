#pragma once
// The battle's registers of the objects made in large numbers: every missile,
// every bullet by side and every swarm ship, in creation order. Objects enter
// when they are made (add) and never leave; the battle layer owns them, the
// pool only lists them. Steering spreads missiles by the missile list and
// swarm ships find their contacts in the enemy list. Reviving dead entries
// for new requests builds on these lists. Main thread only; the physics pass
// reads the missile list while the main thread waits.

#include <vector>

namespace game {

class AIObject;
class GameObject;

class ObjectPool {
public:
    // Files the object by its UNIT_TYPE: missiles (19), swarm ships (10),
    // friendly (11) and enemy (12) bullets; other types are not pooled.
    void add(GameObject* object);

    std::vector<AIObject*> missiles;
    std::vector<GameObject*> friendlyBullets;
    std::vector<GameObject*> enemyBullets;
    std::vector<AIObject*> enemyShips;
};

}  // namespace game
