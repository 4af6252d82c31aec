// The pool hands out dead objects of the right sort again before it makes new ones.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/battle/AIObject.h"
#include "game/battle/EnemyStrain.h"
#include "game/battle/MotionBody.h"
#include "game/battle/ObjectPool.h"
#include "game/shell/UnitType.h"
#include "support/LogCapture.h"

namespace {

using engine::Point;
using game::ObjectPool;

// A bullet whose kind and side are fixed when it is made. The side lives in unitType, which the
// constructor sets from the flag.
struct TestBullet : game::GameObject {
    explicit TestBullet(int32_t bulletKindOfIt, bool friendly) : kind(bulletKindOfIt) {
        unitType = friendly ? game::UNIT_FRIENDLY_BULLET : game::UNIT_ENEMY_BULLET;
    }
    int32_t bulletKind() const override { return kind; }
    // The damage starts at zero and changes only here, so a test can tell from it that the pool
    // rearmed the bullet. The cast drops the fraction: 12.7 becomes 12.
    void rearmBullet(const game::BulletOrder& order) override { damage = static_cast<int32_t>(order.damage); }
    int32_t kind;
    int32_t damage = 0;
};

// Objects with bodies of their own, freed at the end.
class ObjectPoolTest : public ::testing::Test {
protected:
    // The fixture keeps ownership and hands out a plain pointer, so the pool and the tests must
    // not delete it. The body is linked in both directions: it is built with the object, and the
    // object gets a pointer to it.
    template <typename T, typename... Args>
    T* make(Args&&... args) {
        auto* object = new T(std::forward<Args>(args)...);
        objects_.emplace_back(object);
        bodies_.push_back(std::make_unique<game::MotionBody>(object));
        object->motionBody = bodies_.back().get();
        return object;
    }
    game::AIObject* unit(int32_t type, game::EnemyStrain* strain = nullptr) {
        auto* object = make<game::AIObject>();
        object->unitType = type;
        object->strain = strain;
        return object;
    }

    ObjectPool pool;

private:
    // Declared before bodies_ and so destroyed after them: a body never outlives the object it was
    // built with.
    std::vector<std::unique_ptr<game::GameObject>> objects_;
    std::vector<std::unique_ptr<game::MotionBody>> bodies_;
};

TEST_F(ObjectPoolTest, MissilesReviveInCreationOrderAndFlyTheirDirection) {
    pool.makeMissile = [this](Point) { return unit(game::UNIT_MISSILE_FRIENDLY); };
    game::AIObject* first = pool.acquireMissile(nullptr, Point(), Point(1.0f, 0.0f), Point());
    game::AIObject* second = pool.acquireMissile(nullptr, Point(), Point(1.0f, 0.0f), Point());
    // The first missile is still alive, so the second request has to make a new one.
    ASSERT_NE(first, second);
    first->isDead = second->isDead = true;
    EXPECT_EQ(pool.acquireMissile(nullptr, Point(), Point(0.0f, 1.0f), Point()), first);
    EXPECT_EQ(pool.missiles.size(), 2u);

    // The heading is compared unwrapped, with a full turn added: +x is 90 + 360 = 450 and +y is 0
    // + 360 = 360. Only the direction counts, so (0, 3) gives the same speed of 500 and force of
    // 20000 as a unit vector would. A zero direction gets the heading of +x but neither speed nor
    // force.
    struct Case {
        Point direction;
        float heading;
        Point velocity;
        Point force;
    };
    for (const Case& c : {Case{Point(0.0f, 0.0f), 450.0f, Point(), Point()},
                          Case{Point(1.0f, 0.0f), 450.0f, Point(500.0f, 0.0f), Point(20000.0f, 0.0f)},
                          Case{Point(0.0f, 3.0f), 360.0f, Point(0.0f, 500.0f), Point(0.0f, 20000.0f)}}) {
        // The first missile was revived above and stays alive, so this one is the only candidate
        // in each pass.
        second->isDead = true;
        game::GameObject target;
        game::AIObject* missile = pool.acquireMissile(&target, Point(10.0f, 20.0f), c.direction, Point(5.0f, 5.0f));
        ASSERT_EQ(missile, second);
        EXPECT_FALSE(missile->isDead);
        EXPECT_FALSE(missile->motionBody->isSkipped);
        EXPECT_EQ(missile->target, &target);
        EXPECT_NEAR(missile->motionBody->heading, c.heading, 1e-3f);
        EXPECT_EQ(missile->motionBody->velocity, c.velocity);
        EXPECT_EQ(missile->motionBody->force, c.force);
        EXPECT_EQ(missile->getPosition(), Point(10.0f, 20.0f));
        // The target lives only for this pass of the loop, while the missile stays in the pool;
        // the pointer must not outlast it.
        missile->target = nullptr;
    }
}

TEST_F(ObjectPoolTest, SwarmShipsAreRevivedOnlyForTheirStrain) {
    game::EnemyStrain light;
    light.strainId = 1;
    game::EnemyStrain heavy;
    heavy.strainId = 2;
    pool.makeEnemyShip = [this](game::EnemyStrain* strain, Point) {
        return unit(game::UNIT_ENEMY_RECON_SHIP, strain);
    };
    game::AIObject* a = pool.acquireEnemyShip(&light, Point(1.0f, 1.0f));
    a->isDead = true;
    game::AIObject* b = pool.acquireEnemyShip(&heavy, Point(2.0f, 2.0f));
    // A dead ship was at hand, but of the other strain, so the pool grew to two.
    EXPECT_NE(a, b);
    EXPECT_EQ(pool.enemyShips.size(), 2u);
    EXPECT_EQ(pool.acquireEnemyShip(&light, Point(3.0f, 3.0f)), a);
    EXPECT_EQ(a->getPosition(), Point(3.0f, 3.0f));
    // Revivals count like new ships: the light strain had one made and one revived. The pool's own
    // count of three includes the heavy ship.
    EXPECT_EQ(light.unitsSpawned, 2);
    EXPECT_EQ(pool.acquiredEnemyShips, 3);
    // Without a strain: one of the battle's strains; none known, none made.
    EXPECT_EQ(pool.acquireEnemyShip(nullptr, Point()), nullptr);
    pool.strains = {&heavy};
    EXPECT_EQ(pool.acquireEnemyShip(nullptr, Point())->strain, &heavy);
    // The one counted ship is b. The acquisition without a strain picked the heavy strain but did
    // not add to its count.
    EXPECT_EQ(heavy.unitsSpawned, 1);
}

TEST_F(ObjectPoolTest, ARevivedSwarmShipStartsWithoutItsFormerLifesChasersAndRequests) {
    game::EnemyStrain light;
    pool.makeEnemyShip = [this](game::EnemyStrain* strain, Point) {
        return unit(game::UNIT_ENEMY_RECON_SHIP, strain);
    };
    game::AIObject* ship = pool.acquireEnemyShip(&light, Point());
    // Leftovers of three kinds, set before the ship dies. Anything not cleared on revival would be
    // carried into the new life, where a stale request could still be served.
    ship->incomingMissiles = 3;
    ship->queueRequest({game::ObjectRequestKind::Kill});
    ship->hitQueue.push_back(ship);
    ship->isDead = true;
    ASSERT_EQ(pool.acquireEnemyShip(&light, Point(5.0f, 5.0f)), ship);
    EXPECT_EQ(ship->incomingMissiles, 0);
    EXPECT_TRUE(ship->requests.empty());
    EXPECT_TRUE(ship->hitQueue.empty());
}

TEST_F(ObjectPoolTest, BulletsByKindAndSide) {
    pool.makeBullet = [this](const game::BulletOrder& order) {
        // An order without a shooter counts as friendly; only the queen makes enemy bullets here.
        const bool friendly = order.shooter == nullptr || order.shooter->unitType != game::UNIT_ENEMY_QUEEN;
        return make<TestBullet>(order.kind, friendly);
    };
    game::AIObject* queen = unit(game::UNIT_ENEMY_QUEEN);
    game::AIObject* destroyer = unit(game::UNIT_FRIGATE_SHIP);
    game::BulletOrder order;
    order.shooter = destroyer;
    order.kind = 0;
    game::GameObject* small = pool.acquireBullet(order);
    small->isDead = true;
    order.kind = 1;
    // The dead bullet is of kind 0 and must not be handed out for kind 1, so a second one is made.
    EXPECT_NE(pool.acquireBullet(order), small);
    EXPECT_EQ(pool.friendlyBullets.size(), 2u);
    order.kind = 0;
    order.damage = 12.7f;
    order.velocity = Point(0.0f, 100.0f);
    EXPECT_EQ(pool.acquireBullet(order), small);
    // The same object came back with the new order's damage, so revival went through rearmBullet.
    EXPECT_EQ(static_cast<TestBullet*>(small)->damage, 12);

    // Has to exist before the request below in order to catch the line it logs.
    testing_support::LogCapture log;
    order.shooter = queen;
    order.kind = 2;
    // Kind 2 for the queen is logged but not refused: she still gets a bullet, kept in a list
    // apart from the friendly ones.
    ASSERT_NE(pool.acquireBullet(order), nullptr);
    EXPECT_EQ(pool.enemyBullets.size(), 1u);
    EXPECT_TRUE(log.contains("ENEMY REQUESTED HUGE BULLET FROM POOL!"));
}

}  // namespace
