#pragma once
// The battle's registers of the objects made in large numbers: every missile,
// every bullet by side and every swarm ship, in creation order. Objects enter
// when they are made (add) and never leave; the battle layer owns them, the
// pool only lists them. Steering spreads missiles by the missile list and
// swarm ships find their contacts in the enemy list.
//
// The acquire operations hand out a dead object of the right sort again
// (revived: alive, visible, its body back in the physics, placed, its clock
// at 0) and make a new one only when none is free: the first dead missile; the
// first dead swarm ship of the same strain; the first dead bullet of the same
// kind on the shooter's side. New objects come from the makers the unit kinds
// register; without a maker nothing new is made (null, logged). Main thread
// only; the physics pass reads the missile list while the main thread waits.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Types.h"

namespace game {

class AIObject;
class EnemyStrain;
class GameObject;

// What a bullet is fired with.
// Bullet kinds: the small bolt of the one-square guns, the normal shell, and
// the big orb of the heavy guns and queens, whose hit grows into a blast.
inline constexpr int32_t bulletKindSmall = 0;
inline constexpr int32_t bulletKindNormal = 1;
inline constexpr int32_t bulletKindBig = 2;

struct BulletOrder {
    GameObject* shooter = nullptr;
    float damage = 0.0f;
    engine::RgbColor color{255, 255, 255};
    int32_t kind = bulletKindSmall;
    engine::Point velocity;
    engine::Point aimPoint;
    engine::Point position;
};

class ObjectPool {
public:
    using MissileMaker = std::function<AIObject*(engine::Point position)>;
    using EnemyShipMaker = std::function<AIObject*(EnemyStrain* strain, engine::Point position)>;
    using BulletMaker = std::function<GameObject*(const BulletOrder& order)>;

    // Files the object by its UNIT_TYPE: missiles (19), swarm ships (10),
    // friendly (11) and enemy (12) bullets; other types are not pooled.
    void add(GameObject* object);

    // A missile at `position` along `direction` (normalised; none for a zero
    // direction) toward `moveTarget`, chasing `target` when given.
    AIObject* acquireMissile(GameObject* target, engine::Point position, engine::Point direction,
                             engine::Point moveTarget);
    // A swarm ship of the strain (a random one of `strains` when none is
    // given) at `position`.
    AIObject* acquireEnemyShip(EnemyStrain* strain, engine::Point position);
    // A bullet on the shooter's side: enemy bullets for swarm ships and
    // queens, friendly ones otherwise.
    GameObject* acquireBullet(const BulletOrder& order);

    std::vector<AIObject*> missiles;
    std::vector<GameObject*> friendlyBullets;
    std::vector<GameObject*> enemyBullets;
    std::vector<AIObject*> enemyShips;

    // Registered by the unit kinds.
    MissileMaker makeMissile;
    EnemyShipMaker makeEnemyShip;
    BulletMaker makeBullet;
    // The battle's swarm strains, for requests without a strain.
    std::vector<EnemyStrain*> strains;
    // Swarm ships handed out in this battle.
    int32_t acquiredEnemyShips = 0;
};

// The object alive again: dead flag cleared, sprite shown, body back in the
// physics, placed at `position` with `angle`, its clock at 0.
void reviveObject(GameObject& object, engine::Point position, float angle);

}  // namespace game
