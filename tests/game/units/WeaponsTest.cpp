// Gun turrets and their bullets: lead aiming, firing within the aim, the
// reload, queen damage by reserve, flash and recoil, commanded shots, hits on
// ships, queens and planets, the big bullet's blast, fading and freezing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "ModuleTestSupport.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/BattleQueen.h"
#include "game/battle/BattleWorkers.h"
#include "game/battle/GameLayer.h"
#include "game/battle/MotionBody.h"
#include "game/battle/ObjectPool.h"
#include "game/battle/SteeringMath.h"
#include "game/catalogue/PartBalance.h"
#include "game/shell/UnitType.h"
#include "game/units/Bullet.h"
#include "game/units/TurretBasic.h"
#include "support/BattleTestSupport.h"
#include "support/FixtureUnits.h"

namespace {

using engine::Point;
using module_test::TestShip;

// Guns and bullets are set up by hand here, so a test can pick one damage, reload or bullet kind
// at a time. Ships, turrets and bullets live in the battle layer; only the part specs belong to
// the fixture.
class WeaponsTest : public battle_test::BattleTest {
protected:
    void TearDown() override {
        // The flag is a global that the tests raise by hand, and one of them ends with it still
        // raised. Clearing it here keeps a decided battle from outliving its test.
        game::battleDecided = false;
        battle_test::BattleTest::TearDown();
    }
    // Mounts a turret at the owner's centre with range 5000 and bullet speed 2000. It goes both
    // into the owner's parts and into the layer. With `heavy` set the gun holds its fire until
    // commandFire().
    game::TurretBasic* gun(game::SpaceShip* on, float damage, float reload = 0.5f, bool heavy = false) {
        // The turret is handed a raw pointer to its spec, and a test may make several guns.
        // Holding each spec by unique_ptr keeps its address fixed when the vector grows.
        specs.push_back(std::make_unique<game::PartSpec>(module_test::gunSpec(damage, 2000.0f, reload, 5000.0f,
                                                                              360.0f, true)));
        // Set before the turret is built, so that its constructor already sees the final spec.
        specs.back()->player_controlled = heavy;
        auto* turret = new game::TurretBasic(on, specs.back().get(), Point(), 0.0f);
        on->parts.push_back(turret);
        layer_->addObject(turret);
        return turret;
    }
    // Picks the bullets out of the layer's object list by type, in list order. The result is a
    // snapshot of pointers it does not own; call it again after more shots.
    std::vector<game::Bullet*> bullets() const {
        std::vector<game::Bullet*> found;
        for (game::GameObject* object : layer_->objects) {
            if (auto* bullet = dynamic_cast<game::Bullet*>(object)) {
                found.push_back(bullet);
            }
        }
        return found;
    }
    // Takes a bullet from the pool, as a turret's shot would be, so a spent bullet may come back
    // as the same object. Kind 0 is small, 1 normal and 2 big. The shooter's side decides whether
    // it is a friendly or an enemy bullet.
    game::Bullet* bullet(game::GameObject* shooter, int32_t kind, float damage, Point at = Point(),
                         Point velocity = Point(0.0f, 1000.0f)) {
        game::BulletOrder order;
        order.shooter = shooter;
        order.kind = kind;
        order.damage = damage;
        order.position = at;
        order.velocity = velocity;
        // Installed on each call, so the helper does not depend on an earlier step having
        // registered a maker.
        game::objectPool->makeBullet = game::makeBattleBullet;
        return dynamic_cast<game::Bullet*>(game::objectPool->acquireBullet(order));
    }

    // Destroyed with the fixture object, which is after TearDown(), so the specs outlast the
    // layer's own clearing up.
    std::vector<std::unique_ptr<game::PartSpec>> specs;
};

TEST_F(WeaponsTest, LeadsItsTargetAndFiresOnlyWithinItsAim) {
    auto* ship = new TestShip(*layer_, game::UNIT_FIGHTER_SHIP, Point());
    game::TurretBasic* turret = gun(ship, 20.0f);
    // A target 1000 to the right moving at (100, 0): the head starts 90 degrees off.
    auto* target = new TestShip(*layer_, game::UNIT_ENEMY_RECON_SHIP, Point(1000.0f, 0.0f));
    target->motionBody->setVelocity(100.0f, 0.0f);
    run();
    // Puts the last targeting well in the past, since the check for i == 0 expects a lead point
    // after the very first tick.
    turret->lastTargetingTime = -10.0f;
    int shotTicks = 0;
    float firstShotClock = -1.0f;
    for (int i = 0; i < 240; ++i) {
        const int before = turret->shotsFired;
        // Read before the tick, so the lead is compared with where the target stood when the tick
        // began. In one tick of 1/120 s it moves 100 / 120 = 0.83, which the tolerance of 1
        // covers.
        const Point aimed = target->getPosition();
        tick();
        // Bullet speed 2000 over 1000: half a second of lead, 50 ahead (more as it draws away).
        EXPECT_NEAR(turret->leadPoint.x - aimed.x, 100.0f * aimed.x / 2000.0f, 1.0f);
        // The formula above follows the moving target; this pins the plain number while it is
        // still at 1000. After 240 ticks, two seconds, it is near 1200 and the lead near 60.
        if (i == 0) {
            EXPECT_NEAR(turret->leadPoint.x - aimed.x, 50.0f, 1.0f);
        }
        if (turret->shotsFired > before) {
            ++shotTicks;
            // Measured from the muzzle, where the bullet starts, and after the tick that fired.
            // That is why the limit is a little wider than the 5 degrees left over when 85 of the
            // 90 have been turned.
            const Point toLead = turret->leadPoint - turret->muzzlePoint();
            EXPECT_LT(game::angleBetweenDegrees(turret->headDirection(), toLead), 5.5f);
            if (firstShotClock < 0.0f) {
                firstShotClock = game::battleClock;
            }
        }
    }
    // 85 degrees of turning at 100 a second before the first shot, then one
    // each half second at most.
    EXPECT_GT(firstShotClock, 0.8f);
    // The cast rounds down and the 1 stands for the first shot itself. With a first shot at 0.9
    // and the clock at 2.0, 1.1 / 0.5 gives 2, so at most 3 shots.
    EXPECT_LE(shotTicks, static_cast<int>((game::battleClock - firstShotClock) / 0.5f) + 1);
    EXPECT_GE(shotTicks, 2);
    ASSERT_FALSE(bullets().empty());
    const game::Bullet* shot = bullets().front();
    EXPECT_EQ(shot->kind, 1);
    EXPECT_EQ(shot->unitType, game::UNIT_FRIENDLY_BULLET);
    // A bullet lives just long enough to cover the gun's range: 5000 / 2000 = 2.5 s.
    EXPECT_NEAR(shot->lifetime, 2.5f, 1e-3f);
}

TEST_F(WeaponsTest, QueenGunsHitSofterTheFullerTheReserve) {
    auto* queen = new game::BattleQueen(nullptr);
    battle_fixture::setUpUnit(*queen, battle_fixture::roundOutline(300.0f, 16), *layer_, Point(), 0.0f);
    game::TurretBasic* turret = gun(queen, 40.0f);
    // A full reserve takes half the damage off, and the loss grows evenly: 40 * (1 - 0.5 / 2) =
    // 30. One turret serves all the rows, so shotDamage() has to read the reserve afresh at each
    // call.
    const struct {
        float reserve;
        float damage;
    } table[] = {{0.5f, 30.0f}, {1.0f, 20.0f}, {0.0f, 40.0f}};
    for (const auto& row : table) {
        queen->reserveRatio = row.reserve;
        EXPECT_FLOAT_EQ(turret->shotDamage(), row.damage) << row.reserve;
    }
    // A queen's gun fires big bullets, at her fixed barrel point.
    turret->fireShot(Point(0.0f, 2000.0f), Point(), Point(0.0f, 100.0f));
    ASSERT_EQ(bullets().size(), 1u);
    EXPECT_EQ(bullets().front()->kind, 2);
    EXPECT_EQ(bullets().front()->unitType, game::UNIT_ENEMY_BULLET);
    EXPECT_EQ(turret->barrelAttach, Point(100.0f, 145.0f));
    // The queen's barrel point is kept on the turret alone. Writing it into the spec would move
    // the barrel of any other gun built from the same spec.
    EXPECT_EQ(specs.back()->barrelAttachPoint, Point());
}

TEST_F(WeaponsTest, FlashAndRecoilFollowTheDamage) {
    auto* ship = new TestShip(*layer_, game::UNIT_FIGHTER_SHIP, Point());
    run();
    const struct {
        float damage;
        float duration;
        float flash;
        float recoil;
    } table[] = {{120.0f, 0.35f, 2.75f, 40.0f}, {20.0f, 0.175f, 1.0f, 5.0f}};
    for (const auto& row : table) {
        game::TurretBasic* turret = gun(ship, row.damage);
        EXPECT_FLOAT_EQ(turret->flashDuration(), row.duration);
        // Stamping the shot time starts flash and recoil without a real shot, so no target, aim or
        // bullet is needed.
        turret->lastShotTime = game::battleClock;
        float flash = 0.0f;
        float recoil = 0.0f;
        float lastFlash = 0.0f;
        // 60 ticks are half a second, longer than the longest flash of 0.35 s, so the last sample
        // must be back at zero. The peaks are sampled once per tick and can miss the true top
        // slightly, hence the tolerances below.
        for (int i = 0; i < 60; ++i) {
            tick();
            flash = std::max(flash, turret->flashScale);
            recoil = std::max(recoil, turret->recoil);
            lastFlash = turret->flashScale;
        }
        EXPECT_NEAR(flash, row.flash, 0.02f);
        EXPECT_NEAR(recoil, row.recoil, 0.3f);
        EXPECT_FLOAT_EQ(lastFlash, 0.0f);
    }
}

TEST_F(WeaponsTest, HeavyGunsFireOncePerCommand) {
    auto* ship = new TestShip(*layer_, game::UNIT_FIGHTER_SHIP, Point());
    game::TurretBasic* turret = gun(ship, 150.0f, 0.1f, true);
    auto* target = new TestShip(*layer_, game::UNIT_ENEMY_RECON_SHIP, Point(0.0f, 1500.0f));
    run();
    // Half a second with an enemy straight ahead and a reload of 0.1 s: a gun that fires by itself
    // would have shot by now.
    ticks(60);
    EXPECT_EQ(turret->shotsFired, 0);
    turret->commandFire(target);
    // A second is ten reloads long, so a single shot here shows that the command, not the reload,
    // sets the limit.
    ticks(120);
    EXPECT_EQ(turret->shotsFired, 1);
    EXPECT_EQ(turret->charges, 0);
    EXPECT_TRUE(turret->commandReady);
    ASSERT_EQ(bullets().size(), 1u);
    EXPECT_EQ(bullets().front()->kind, 2);
    // Without a charge no command starts; a target out of range ends the command, charge kept.
    turret->commandFire(target);
    EXPECT_TRUE(turret->commandReady);
    turret->charges = 1;
    // 9000 is well past the range of 5000.
    target->setPositionAndAngle(Point(0.0f, 9000.0f), 0.0f);
    turret->commandFire(target);
    ticks(30);
    EXPECT_TRUE(turret->commandReady);
    EXPECT_EQ(turret->shotsFired, 1);
    EXPECT_EQ(turret->charges, 1);
}

// The collisions are called directly with no tick in between, so each result comes from
// onBulletCollision() alone and the bullets' positions do not matter.
TEST_F(WeaponsTest, HitsOnShipsQueensAndStrainStatistics) {
    auto strain = battle_fixture::fixtureStrain(10.0f);
    auto* player = new TestShip(*layer_, game::UNIT_FIGHTER_SHIP, Point(), 0.0f, 100.0f, 100.0f);
    auto* enemy = new TestShip(*layer_, game::UNIT_ENEMY_RECON_SHIP, Point(0.0f, 500.0f), 0.0f, 100.0f, 100.0f);
    enemy->strain = strain.get();
    auto* queen = new game::BattleQueen(nullptr);
    battle_fixture::setUpUnit(*queen, battle_fixture::roundOutline(300.0f, 16), *layer_, Point(0.0f, 3000.0f), 0.0f);
    queen->health = queen->maxHealth = 500.0f;
    run();
    // A small bullet passes through a queen untouched; a normal one hurts her.
    game::Bullet* small = bullet(player, 0, 25.0f);
    small->onBulletCollision(queen);
    EXPECT_FLOAT_EQ(queen->health, 500.0f);
    // A negative impactTime marks a bullet that has not struck yet; a hit sets it to zero or more.
    EXPECT_LT(small->impactTime, 0.0f);
    game::Bullet* normal = bullet(player, 1, 25.0f);
    normal->onBulletCollision(queen);
    EXPECT_FLOAT_EQ(queen->health, 475.0f);
    EXPECT_GE(normal->impactTime, 0.0f);
    // A struck bullet strikes once.
    normal->onBulletCollision(enemy);
    // The normal bullet was used up on the queen, so the enemy keeps its full health.
    EXPECT_FLOAT_EQ(enemy->health, 100.0f);
    // An enemy's bullet hurts the player and counts for the shooter's strain.
    game::Bullet* hostile = bullet(enemy, 1, 30.0f);
    EXPECT_EQ(hostile->unitType, game::UNIT_ENEMY_BULLET);
    hostile->onBulletCollision(player);
    EXPECT_FLOAT_EQ(player->health, 70.0f);
    EXPECT_EQ(strain->damageInflicted, 30);
    EXPECT_EQ(player->hitAttacker, enemy);
    // Nothing is hit once the battle is decided.
    game::battleDecided = true;
    // A bullet can still be had from the pool after the decision; it is the collision that is
    // refused, and the strain's count stays at 30 instead of reaching 60.
    game::Bullet* late = bullet(enemy, 1, 30.0f);
    late->onBulletCollision(player);
    EXPECT_LT(late->impactTime, 0.0f);
    EXPECT_EQ(strain->damageInflicted, 30);
}

TEST_F(WeaponsTest, BigBulletsBlastEachShipOnce) {
    game::PartBalance& balance = game::partBalance();
    // The balance is a global, so a copy is kept and put back on the last line. Keep to EXPECT in
    // this test: a failing ASSERT would return before that line and leave the changed values to
    // later tests.
    const game::PartBalance saved = balance;
    balance.LARGE_ARTILLERY_MIN_DAMAGE = 100.0f;
    balance.LARGE_ARTILLERY_MAX_DAMAGE = 300.0f;
    auto* player = new TestShip(*layer_, game::UNIT_FIGHTER_SHIP, Point());
    // The radius grows evenly from 1000 at the least damage to 2000 at the most: 200 lies halfway
    // and gives 1500. It is not held at the lower end: 0 damage gives 1000 - 500 = 500.
    const struct {
        float damage;
        float radius;
    } table[] = {{100.0f, 1000.0f}, {300.0f, 2000.0f}, {200.0f, 1500.0f}, {0.0f, 500.0f}};
    for (const auto& row : table) {
        EXPECT_FLOAT_EQ(bullet(player, 2, row.damage)->killRadius, row.radius) << row.damage;
    }
    EXPECT_FLOAT_EQ(bullet(player, 1, 300.0f)->killRadius, 0.0f);
    std::vector<TestShip*> swarm;
    // Seen from the bullet at y = 500 the ships are 100, 900 and 1200 away. The queen, 700 to the
    // side, is well within the radius, so only her being a queen spares her.
    for (float y : {600.0f, 1400.0f, 1700.0f}) {
        swarm.push_back(new TestShip(*layer_, game::UNIT_ENEMY_RECON_SHIP, Point(0.0f, y), 0.0f, 50.0f, 500.0f));
    }
    auto* queen = new game::BattleQueen(nullptr);
    battle_fixture::setUpUnit(*queen, battle_fixture::roundOutline(300.0f, 16), *layer_, Point(700.0f, 500.0f), 0.0f);
    queen->health = queen->maxHealth = 500.0f;
    run();
    game::Bullet* big = bullet(player, 2, 100.0f, Point(0.0f, 500.0f), Point(0.0f, 1000.0f));
    big->onBulletCollision(swarm[0]);
    // Only the direct hit shows at once; the blast does its damage in the ticks that follow.
    EXPECT_FLOAT_EQ(swarm[0]->health, 400.0f);
    ticks(40);
    // The direct hit and one blast on the first, one blast on the second; the
    // third stays beyond 1000; the queen takes no blast.
    EXPECT_FLOAT_EQ(swarm[0]->health, 300.0f);
    EXPECT_FLOAT_EQ(swarm[1]->health, 400.0f);
    EXPECT_FLOAT_EQ(swarm[2]->health, 500.0f);
    EXPECT_FLOAT_EQ(queen->health, 500.0f);
    EXPECT_TRUE(big->isDead);
    balance = saved;
}

TEST_F(WeaponsTest, BulletsFadeAtTheEndAndFreezeWhenDecided) {
    auto* player = new TestShip(*layer_, game::UNIT_FIGHTER_SHIP, Point());
    run();
    game::Bullet* shot = bullet(player, 1, 10.0f, Point(0.0f, 200.0f), Point(0.0f, 1000.0f));
    shot->lifetime = 5.0f;
    shot->aliveTime = 4.95f;
    // 0.05 s are left and the bullet is half faded, which fits a fade over the last 0.1 s.
    EXPECT_NEAR(shot->flightOpacity(), 0.5f, 1e-3f);
    shot->aliveTime = 1.0f;
    EXPECT_FLOAT_EQ(shot->flightOpacity(), 1.0f);
    ticks(12);
    EXPECT_FALSE(shot->trailPoints.empty());
    EXPECT_LE(shot->trailPoints.size(), 20u);
    // The bullet moves itself in the physics pass, unless the battle is decided.
    game::waitForPhysics();
    // Read only after the wait, because a physics pass still running could move the bullet between
    // this reading and the step made by hand.
    const Point before = shot->motionBody->position;
    shot->physicsStep(0.1f);
    EXPECT_NEAR(shot->motionBody->position.y - before.y, 100.0f, 1e-3f);
    game::battleDecided = true;
    tick();
    game::waitForPhysics();
    // Taken after the tick and the wait, so the comparison covers nothing but the step made by
    // hand.
    const Point frozen = shot->motionBody->position;
    shot->physicsStep(0.1f);
    EXPECT_EQ(shot->motionBody->position, frozen);
    // Dead of age, then fired again by the pool as the same object.
    game::battleDecided = false;
    // Twice the lifetime of 5 s, so the next tick ends the bullet without a hit.
    shot->aliveTime = 10.0f;
    tick();
    EXPECT_TRUE(shot->isDead);
    game::BulletOrder order;
    order.shooter = player;
    order.kind = 1;
    order.damage = 44.0f;
    order.velocity = Point(1000.0f, 0.0f);
    // The pool hands out the dead bullet again instead of making one. Pointers kept from its first
    // flight now point at the new shot, so damage and impact time must both be set afresh.
    EXPECT_EQ(game::objectPool->acquireBullet(order), shot);
    EXPECT_EQ(shot->damage, 44);
    EXPECT_LT(shot->impactTime, 0.0f);
}

}  // namespace
