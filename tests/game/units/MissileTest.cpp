// Missile launchers and their missiles: salvos spread over the candidates,
// the rest-speed and reload conditions, the commanded salvo and its charge;
// the missile's target choice (cone, reach, queens, the least-chased of the
// nearest eleven), hits, the proximity fuse, its life and its revival, and
// missiles on shield bubbles.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <set>
#include <vector>

#include "ModuleTestSupport.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/BattleQueen.h"
#include "game/battle/CollisionQuadGrid.h"
#include "game/battle/GameLayer.h"
#include "game/battle/MotionBody.h"
#include "game/battle/ObjectPool.h"
#include "game/battle/ShieldEmitter.h"
#include "game/battle/ShipDesignPart.h"
#include "game/battle/ShipModuleFactory.h"
#include "game/battle/SteeringMath.h"
#include "game/catalogue/PartSize.h"
#include "game/shell/EnemyBalance.h"
#include "game/shell/GameSettings.h"
#include "game/shell/UnitType.h"
#include "game/units/Missile.h"
#include "game/units/ShipModules.h"
#include "game/units/TurretMissile.h"
#include "support/BattleTestSupport.h"
#include "support/FixtureUnits.h"

namespace {

using engine::Point;
using module_test::TestShip;

// SetUp writes this into the shared enemy balance, so the speed limits expected below can be
// computed: a missile's wanted speed stays between 0.875 x 1500 = 1312.5 and 1.375 x 1500 =
// 2062.5.
constexpr float lightSpeed = 1500.0f;
// Enough health that whole salvos of 40-damage missiles leave a target standing. Tests that
// measure damage pass a small health of their own.
constexpr float sturdy = 1.0e6f;

// Puts every test in a battle with a known missile speed and a distant queen, and builds enemies,
// launchers and pooled missiles on the current layer_. A test that starts another battle must call
// keepUndecided() again, because the queen belongs to the layer she was set up on.
class MissileTest : public battle_test::BattleTest {
protected:
    void SetUp() override {
        // The base goes first: it provides the layer_ that keepUndecided() puts the queen on.
        battle_test::BattleTest::SetUp();
        // The balance is shared by the whole process, so the old value is kept for TearDown;
        // otherwise later tests would run with this speed.
        savedSpeed_ = game::enemyBalance().ENEMY_VELOCITY_MAX_LIGHT;
        game::enemyBalance().ENEMY_VELOCITY_MAX_LIGHT = lightSpeed;
        keepUndecided();
    }
    // A queen far behind everything keeps the battle undecided.
    void keepUndecided() {
        auto* queen = new game::BattleQueen(nullptr);
        // 40000 is farther than a missile can fly: 15 seconds at no more than 2062.5 is about
        // 30900. She therefore never becomes a target by accident.
        battle_fixture::setUpUnit(*queen, battle_fixture::roundOutline(300.0f, 16), *layer_, Point(0.0f, -40000.0f),
                                  0.0f);
    }
    void TearDown() override {
        game::enemyBalance().ENEMY_VELOCITY_MAX_LIGHT = savedSpeed_;
        game::battleDecided = false;
        battle_test::BattleTest::TearDown();
    }
    // The outline has a radius of 100, so a ship centred 150 away has its near edge at 50. The
    // cases that test a missile's reach count on this.
    TestShip* enemy(Point at, float health = sturdy, int32_t type = game::UNIT_ENEMY_RECON_SHIP) {
        return new TestShip(*layer_, type, at, 0.0f, 100.0f, health);
    }
    // A launcher on `on` (facing +y).
    game::TurretMissile* launcher(game::SpaceShip* on, int32_t salvo, float reload, bool heavy = false,
                                  float damage = 40.0f) {
        auto spec = std::make_unique<game::PartSpec>(
            module_test::moduleSpec(game::UNIT_SHIP_PART_TURRET_MISSILE, game::PART_SIZE_TWO_BY_TWO));
        spec->barrel_count = salvo;
        spec->fire_rate = reload;
        spec->projectile_damage = damage;
        spec->player_controlled = heavy;
        spec->fov = 90.0f;
        // The launcher gets a plain pointer to the entry, so the fixture keeps the entry for the
        // whole test. Holding unique_ptrs keeps that address fixed when the vector grows for a
        // second launcher.
        specs_.push_back(std::move(spec));
        auto* made = new game::TurretMissile(on, specs_.back().get(), Point(), 0.0f);
        // The launcher is entered both in the ship's parts and in the layer.
        on->parts.push_back(made);
        layer_->addObject(made);
        return made;
    }
    // A missile from the pool at `at` flying along `direction` at 500.
    game::Missile* missile(Point at, Point direction, game::SpaceShip* from = nullptr, int32_t damage = 100) {
        game::registerMissileMaker();
        // The pool may hand back a dead missile instead of a new one, so arm() below sets damage
        // and launcher on every call. The last argument is an aim point 100000 ahead; with a unit
        // direction it lies far beyond any flight.
        auto* made = dynamic_cast<game::Missile*>(
            game::objectPool->acquireMissile(nullptr, at, direction, at + direction * 100000.0f));
        made->arm(damage, from);
        return made;
    }
    // The targets of the pool's missiles, in launch order.
    std::vector<game::GameObject*> missileTargets() const {
        std::vector<game::GameObject*> found;
        for (game::AIObject* made : game::objectPool->missiles) {
            found.push_back(made->target);
        }
        return found;
    }

    std::vector<std::unique_ptr<game::PartSpec>> specs_;

private:
    float savedSpeed_ = 0.0f;
};

TEST_F(MissileTest, SalvosCycleOverTheCandidatesNearestFirst) {
    // The numbers in expected are indices into targets, 0 being the nearest. Missile i goes to
    // index i modulo the number of targets: three targets and a salvo of five give 0, 1, 2, 0, 1.
    const struct {
        int targets;
        int salvo;
        std::vector<int> expected;
    } table[] = {{2, 4, {0, 1, 0, 1}}, {1, 4, {0, 0, 0, 0}}, {3, 5, {0, 1, 2, 0, 1}}};
    for (const auto& row : table) {
        // Each row needs its own battle: the pool must hold this row's missiles alone for the size
        // check, and the wait below counts on a clock that starts again.
        startBattle();
        keepUndecided();
        auto* ship = new TestShip(*layer_, game::UNIT_FIGHTER_SHIP, Point());
        // Listed far to near: the salvo still starts at the nearest.
        std::vector<TestShip*> targets(static_cast<std::size_t>(row.targets));
        for (int i = row.targets - 1; i >= 0; --i) {
            // Index 0 stands at (0, 2000), 1 at (300, 3000) and 2 at (600, 4000), so a higher
            // index is always farther from the ship at the origin.
            targets[static_cast<std::size_t>(i)] =
                enemy(Point(300.0f * static_cast<float>(i), 2000.0f + 1000.0f * static_cast<float>(i)));
        }
        game::TurretMissile* turret = launcher(ship, row.salvo, 5.0f);
        run();
        // The clock bound, twice the reload, turns a launcher that never fires into a failed check
        // instead of an endless loop.
        while (turret->missilesLaunched == 0 && game::battleClock < 10.0f) {
            tick();
        }
        ASSERT_EQ(turret->missilesLaunched, row.salvo) << row.targets;
        // Read straight after the launch, before a missile has flown far enough to lose its target
        // and choose again.
        const std::vector<game::GameObject*> aimed = missileTargets();
        ASSERT_EQ(aimed.size(), row.expected.size());
        for (std::size_t i = 0; i < aimed.size(); ++i) {
            EXPECT_EQ(aimed[i], targets[static_cast<std::size_t>(row.expected[i])]) << row.targets << " missile " << i;
        }
        // Every missile leaves within 5 degrees of the head, with its damage and launcher.
        for (game::AIObject* made : game::objectPool->missiles) {
            auto* flying = dynamic_cast<game::Missile*>(made);
            ASSERT_NE(flying, nullptr);
            EXPECT_EQ(flying->damage, 40);
            EXPECT_EQ(flying->launcher, ship);
            // The extra 0.01 allows for rounding in the angle of a missile that leaves at the full
            // 5 degrees.
            EXPECT_LE(game::angleBetweenDegrees(flying->launchDirection, turret->headDirection), 5.01f);
        }
        // The first salvo waited for the reload from the battle's start;
        // the next one waits a full reload again.
        EXPECT_GT(game::battleClock, 5.0f);
        const float launched = turret->lastLaunchTime;
        while (turret->missilesLaunched == row.salvo && game::battleClock < launched + 10.0f) {
            tick();
        }
        EXPECT_EQ(turret->missilesLaunched, 2 * row.salvo);
        // The launch is only noticed on a tick, so the gap may differ from the reload by a little.
        EXPECT_NEAR(turret->lastLaunchTime - launched, 5.0f, 0.02f);
    }
}

TEST_F(MissileTest, AutomaticSalvosOnlyFromAShipNearlyAtRest) {
    const struct {
        float speed;
        // The limit is strict: 9.9 still counts as resting, exactly 10 does not.
        bool fires;
    } table[] = {{0.0f, true}, {9.9f, true}, {10.0f, false}, {300.0f, false}};
    std::vector<game::TurretMissile*> turrets;
    for (std::size_t i = 0; i < std::size(table); ++i) {
        const float x = 3000.0f * static_cast<float>(i);
        auto* ship = new TestShip(*layer_, game::UNIT_FIGHTER_SHIP, Point(x, 0.0f));
        // The rows that must not fire depend on the ship keeping this speed: if anything slowed
        // the 10.0 ship during the run, it would start to launch.
        ship->motionBody->setVelocity(table[i].speed, 0.0f);
        enemy(Point(x, 4000.0f));
        turrets.push_back(launcher(ship, 2, 0.5f));
    }
    run();
    // Several reloads of 0.5 seconds, so a launcher that is still silent is held back by the speed
    // and not by its reload.
    ticks(360);
    for (std::size_t i = 0; i < std::size(table); ++i) {
        // Only whether a launcher fired is compared. The four ships share one layer, so which
        // enemy it chose does not matter here.
        EXPECT_EQ(turrets[i]->missilesLaunched > 0, table[i].fires) << "speed " << table[i].speed;
    }
}

TEST_F(MissileTest, HeavyLauncherFiresOneSalvoPerCommandAndSpendsItsCharge) {
    auto* ship = new TestShip(*layer_, game::UNIT_FIGHTER_SHIP, Point());
    // Moving fast: a command ignores the rest speed and the reload.
    ship->motionBody->setVelocity(300.0f, 0.0f);
    // This ship is about 4031 away and the other 4000, so the nearest-first order of automatic
    // salvos would start with b. Finding a first shows that the clicked ship leads.
    TestShip* a = enemy(Point(4000.0f, 500.0f));
    TestShip* b = enemy(Point(0.0f, 4000.0f));
    // One swarm: the command takes both, the clicked ship first.
    a->contacts[0].object = b;
    a->contactCount = 1;
    // The reload of 30 seconds is far longer than the test runs, so the salvo below can only come
    // from the command.
    game::TurretMissile* turret = launcher(ship, 3, 30.0f, true);
    run();
    ticks(240);
    EXPECT_EQ(turret->missilesLaunched, 0) << "a heavy launcher waits for a command";

    turret->commandFire(a);
    ASSERT_EQ(turret->assignedTargets, (std::vector<game::GameObject*>{a, b}));
    // commandReady is false while a command is being carried out and turns true again when it
    // ends, with or without a salvo.
    EXPECT_FALSE(turret->commandReady);
    // The head turns toward the first target, 80 degrees off, before the salvo.
    tick();
    EXPECT_EQ(turret->missilesLaunched, 0);
    ticks(120);
    ASSERT_EQ(turret->missilesLaunched, 3);
    // Commanded salvos cycle as automatic ones do: three missiles over two targets go a, b, a.
    EXPECT_EQ(missileTargets(), (std::vector<game::GameObject*>{a, b, a}));
    EXPECT_LT(game::angleBetweenDegrees(turret->headDirection, a->getPosition() - turret->getWorldPosition()), 10.0f);
    EXPECT_TRUE(turret->commandReady);
    // The launcher began with one charge. The salvo spends it and starts the regeneration time
    // checked next.
    EXPECT_EQ(turret->charges, 0);
    EXPECT_GT(turret->chargeRegenSince, 0.0f);
    EXPECT_FLOAT_EQ(turret->lastShotTime, turret->lastLaunchTime);

    // Without a charge no command starts.
    turret->commandFire(b);
    EXPECT_TRUE(turret->commandReady);
    ticks(60);
    EXPECT_EQ(turret->missilesLaunched, 3);

    // Assigned targets that died end the command without a salvo; the charge stays.
    turret->charges = 1;
    turret->commandFire(a);
    EXPECT_FALSE(turret->commandReady);
    // Both must die: the command on a assigned b as well, and a survivor could still receive the
    // salvo.
    a->kill();
    b->kill();
    ticks(60);
    EXPECT_TRUE(turret->commandReady);
    EXPECT_EQ(turret->charges, 1);
    EXPECT_EQ(turret->missilesLaunched, 3);
}

TEST_F(MissileTest, MissilesSpreadOverTheLeastChasedOfTheNearestEleven) {
    run();
    // Two targets ahead at 100 and 200, no missiles on either: the first
    // missile takes the nearer, the second the farther.
    TestShip* nearer = enemy(Point(0.0f, 100.0f));
    TestShip* farther = enemy(Point(0.0f, 200.0f));
    game::Missile* first = missile(Point(), Point(0.0f, 1.0f));
    game::Missile* second = missile(Point(), Point(0.0f, 1.0f));
    // pickTarget() is called by hand with no tick in between, so nothing moves and the choice
    // depends only on positions and counts. Choosing raises the target's incomingMissiles, which
    // is why the second missile finds the nearer ship at 1 and prefers the farther one at 0.
    first->pickTarget();
    EXPECT_EQ(first->target, nearer);
    EXPECT_EQ(nearer->incomingMissiles, 1);
    second->pickTarget();
    EXPECT_EQ(second->target, farther);
    EXPECT_EQ(farther->incomingMissiles, 1);
    // Removed so that the two ships do not take places among the nearest eleven of the next part.
    nearer->kill();
    farther->kill();

    // Twelve in a row, the eleven nearest chased once each, the twelfth free:
    // the twelfth is out of the choice, so the nearest wins the tie.
    std::vector<TestShip*> row;
    for (int i = 1; i <= 12; ++i) {
        row.push_back(enemy(Point(0.0f, 1000.0f * static_cast<float>(i))));
        row.back()->incomingMissiles = i <= 11 ? 1 : 0;
    }
    game::Missile* third = missile(Point(), Point(0.0f, 1.0f));
    // A new missile then reaches 15 x 2000 = 30000, well past the twelfth ship at 12000. That ship
    // is left out by the limit of eleven, not by distance.
    third->motionBody->speedLimit = 2000.0f;
    third->pickTarget();
    EXPECT_EQ(third->target, row.front());
    // The list keeps every ship within cone and reach; the cut to eleven is made only when
    // choosing from it. Were the twelfth considered, its count of 0 would beat the others' 1.
    EXPECT_EQ(third->nearbyTargets.size(), 12u);
    EXPECT_EQ(row.front()->incomingMissiles, 2);
    EXPECT_FALSE(third->hasExploded());
}

TEST_F(MissileTest, TargetsOutsideTheConeOrReachOrBarredQueensLeaveNothingToChase) {
    run();
    // At age 14.9 and a top speed of 1000 a missile can fly 100 more.
    game::Missile* old = missile(Point(), Point(0.0f, 1.0f));
    old->age = 14.9f;
    old->motionBody->speedLimit = 1000.0f;
    // Reach is remaining life times top speed: (15 - 14.9) x 1000 = 100. The tolerance covers the
    // rounding of 14.9 as a float, which the factor of 1000 enlarges.
    EXPECT_NEAR(old->reach(), 100.0f, 0.01f);

    auto* player = new TestShip(*layer_, game::UNIT_FIGHTER_SHIP, Point(0.0f, -3000.0f));
    auto* queen = new game::BattleQueen(nullptr);
    battle_fixture::setUpUnit(*queen, battle_fixture::roundOutline(200.0f, 16), *layer_, Point(20000.0f, 20500.0f),
                              0.0f);
    // The queen stands 500 straight ahead of this point. The ship cases start at (-20000, 20000)
    // instead, 40000 from her and beyond the longest reach used here, 15 x 1000 = 15000, so she
    // cannot spoil them.
    const Point queenBase(20000.0f, 20000.0f);
    struct Case {
        const char* what;
        Point target;  // relative to the missile; (0, 0): none but the queen
        float age;
        bool fromPlayer;
        bool queenOrder;
        bool chases;
    };
    const Case cases[] = {
        {"ahead, edge 50 within a reach of 100", Point(0.0f, 150.0f), 14.9f, true, false, true},
        {"ahead, edge 150 beyond a reach of 100", Point(0.0f, 250.0f), 14.9f, true, false, false},
        {"60 degrees off the flight", Point(1732.0f, 1000.0f), 0.0f, true, false, false},
        {"40 degrees off the flight", Point(1286.0f, 1532.0f), 0.0f, true, false, true},
        {"a queen, the player's ship without a queen order", Point(), 0.0f, true, false, false},
        {"a queen, the player's ship ordered onto her", Point(), 0.0f, true, true, true},
        {"a queen, no launching ship", Point(), 0.0f, false, false, true},
    };
    for (const Case& c : cases) {
        const Point from = c.target == Point() ? queenBase : Point(-20000.0f, 20000.0f);
        TestShip* mark = c.target == Point() ? nullptr : enemy(from + c.target);
        // The queen order is the launching ship's escortTarget. It is set again for every case, so
        // an order does not carry over into the next one.
        player->escortTarget = c.queenOrder ? queen : nullptr;
        game::Missile* flying = missile(from, Point(0.0f, 1.0f), c.fromPlayer ? player : nullptr);
        flying->motionBody->speedLimit = 1000.0f;
        flying->age = c.age;
        flying->pickTarget();
        EXPECT_EQ(flying->target != nullptr, c.chases) << c.what;
        // Finding no target ends the missile inside pickTarget() itself, without waiting for a
        // tick.
        EXPECT_EQ(flying->hasExploded(), !c.chases) << c.what;
        if (c.chases) {
            // The cast is needed because TestShip* and BattleQueen* have no common type for the
            // conditional; through GameObject* both fit.
            EXPECT_EQ(flying->target, mark != nullptr ? static_cast<game::GameObject*>(mark) : queen) << c.what;
        } else {
            // Self-destructed: no path, body stopped.
            EXPECT_TRUE(flying->waypoints.empty()) << c.what;
            EXPECT_EQ(flying->getVelocity(), Point()) << c.what;
        }
        // Ship and missile are removed after each case, or the next missile from the same spot
        // could choose the old ship.
        if (mark != nullptr) {
            mark->kill();
        }
        flying->kill();
    }
}

TEST_F(MissileTest, HitsDamageWhatTheyStrikeOnceAndRetargetWhenTheTargetDies) {
    auto* player = new TestShip(*layer_, game::UNIT_FIGHTER_SHIP, Point(0.0f, -3000.0f));
    TestShip* first = enemy(Point(0.0f, 3000.0f), 500.0f);
    TestShip* second = enemy(Point(0.0f, 5000.0f), 500.0f);
    TestShip* struck = enemy(Point(3000.0f, 0.0f), 500.0f);
    run();
    game::Missile* flying = missile(Point(), Point(0.0f, 1.0f), player, 120);
    // Set directly, without pickTarget(), so the first ship's incomingMissiles is not raised. The
    // second ship's count of 1 below comes from the missile's own new choice.
    flying->target = first;
    tick();
    EXPECT_EQ(flying->waypoints, (std::vector<Point>{first->getPosition()}));
    // The target dies: the next update chooses again.
    first->kill();
    tick();
    EXPECT_EQ(flying->target, second);
    EXPECT_EQ(second->incomingMissiles, 1);
    // Whatever it strikes takes the damage and the hit record; the count
    // of missiles on it never drops below 0.
    flying->onBulletCollision(struck);
    EXPECT_FLOAT_EQ(struck->health, 380.0f);
    EXPECT_TRUE(struck->hitFlag);
    EXPECT_EQ(struck->hitAttacker, player);
    EXPECT_EQ(struck->incomingMissiles, 0);
    EXPECT_TRUE(flying->hasExploded());
    EXPECT_TRUE(flying->waypoints.empty());
    // Exploded, it hurts nothing more.
    flying->onBulletCollision(second);
    EXPECT_FLOAT_EQ(second->health, 500.0f);
    EXPECT_FLOAT_EQ(struck->health, 380.0f);
}

TEST_F(MissileTest, ProximityFuseStrikesTheTargetAndTheMissileFadesBeforeDying) {
    TestShip* aimed = enemy(Point(0.0f, 3000.0f), 500.0f);
    run();
    game::Missile* flying = missile(Point(0.0f, 2950.0f), Point(0.0f, 1.0f), nullptr, 70);
    flying->target = aimed;
    // What the steering queues when the missile comes within 100 of its goal.
    flying->queueRequest({game::ObjectRequestKind::Explode, 0, flying->getPosition()});
    flying->queueRequest({game::ObjectRequestKind::Kill});
    tick();
    EXPECT_FLOAT_EQ(aimed->health, 430.0f);
    EXPECT_TRUE(flying->hasExploded());
    EXPECT_FALSE(flying->isDead) << "it fades out first";
    ticks(30);
    EXPECT_NEAR(flying->fade, 0.5f, 0.02f);
    // After these it is 150 ticks past the explosion and still there; ten more and it is dead. At
    // 120 ticks a second that is 1.25 and 1.33 seconds, either side of the 1.3 seconds measured in
    // the next test.
    ticks(120);
    EXPECT_FALSE(flying->isDead);
    ticks(10);
    EXPECT_TRUE(flying->isDead);
    // Checked again after the fade: the explosion hurts once, not on every tick until the missile
    // dies.
    EXPECT_FLOAT_EQ(aimed->health, 430.0f);
}

TEST_F(MissileTest, LifeFadeSpeedAndRevival) {
    run();
    game::Missile* flying = missile(Point(), Point(0.0f, 1.0f), nullptr, 55);
    // T is the life left, 15 minus the age, so a missile that has not been updated yet shows the
    // full 15.0.
    EXPECT_EQ(flying->infoText(), "MISSILE\nT: 15.0\nDMG: 55");
    const int32_t id = flying->objectId;
    ticks(60);
    EXPECT_NEAR(flying->fade, 0.5f, 0.01f);
    EXPECT_FLOAT_EQ(flying->motionBody->turnRate, 90.0f);
    EXPECT_EQ(flying->trails.size(), 1u);
    // The top speed wobbles around 1.125 x the base speed, within a quarter of it.
    std::set<int> limits;
    for (int i = 0; i < 240; ++i) {
        tick();
        // rampTo is the speed the body is working toward, not its present speed, so the limits
        // hold even while the missile is still accelerating.
        const float wanted = flying->motionBody->rampTo;
        EXPECT_GE(wanted, lightSpeed * 0.875f);
        EXPECT_LE(wanted, lightSpeed * 1.375f);
        limits.insert(static_cast<int>(wanted));
    }
    EXPECT_GT(limits.size(), 10u);
    EXPECT_FLOAT_EQ(flying->fade, 1.0f);

    // At the end of its life it stops, without an explosion of its own.
    flying->age = 14.95f;
    ticks(10);
    EXPECT_TRUE(flying->hasExploded());
    EXPECT_EQ(flying->getVelocity(), Point());
    const float stopped = flying->explodeTime;
    while (!flying->isDead && game::battleClock < stopped + 3.0f) {
        tick();
    }
    EXPECT_TRUE(flying->isDead);
    EXPECT_NEAR(game::battleClock - stopped, 1.3f, 0.02f);

    // The next launch revives it, new again.
    game::Missile* again = missile(Point(500.0f, 0.0f), Point(1.0f, 0.0f), nullptr, 80);
    // The same id proves that the pool reused the dead object. Age, explosion state and damage
    // must therefore be reset by the launch, as the next checks show.
    EXPECT_EQ(again->objectId, id);
    EXPECT_FALSE(again->isDead);
    EXPECT_FALSE(again->hasExploded());
    EXPECT_FLOAT_EQ(again->age, 0.0f);
    EXPECT_EQ(again->infoText(), "MISSILE\nT: 15.0\nDMG: 80");
    ticks(3);
    EXPECT_GT(again->getPosition().x, 500.0f);
}

TEST_F(MissileTest, TheSpeedWobbleRepeatsFromBattleToBattle) {
    std::vector<float> first;
    for (int battle = 0; battle < 2; ++battle) {
        startBattle();
        keepUndecided();
        run();
        game::Missile* flying = missile(Point(), Point(0.0f, 1.0f));
        // Both battles launch the same two missiles in the same order, so the runs can be compared
        // step by step. The second one also shows that missiles do not share one wobble.
        game::Missile* other = missile(Point(1000.0f, 0.0f), Point(0.0f, 1.0f));
        std::vector<float> limits;
        bool apart = false;
        for (int i = 0; i < 120; ++i) {
            tick();
            limits.push_back(flying->motionBody->rampTo);
            apart = apart || other->motionBody->rampTo != flying->motionBody->rampTo;
        }
        EXPECT_TRUE(apart) << "each missile wobbles on its own";
        if (battle == 0) {
            first = limits;
        } else {
            // The floats are compared exactly: anything random in the wobble has to start again
            // with the battle, or the lists differ.
            EXPECT_EQ(limits, first);
        }
    }
}

TEST_F(MissileTest, MissilesOnShieldBubbles) {
    auto* owner = enemy(Point(0.0f, 3000.0f), 1000.0f);
    auto* queen = new game::BattleQueen(nullptr);
    battle_fixture::setUpUnit(*queen, battle_fixture::roundOutline(300.0f, 16), *layer_, Point(0.0f, 9000.0f), 0.0f);
    queen->health = queen->maxHealth = 1000.0f;
    queen->reserveRatio = 0.25f;
    auto* player = new TestShip(*layer_, game::UNIT_FIGHTER_SHIP, Point());
    // Builds a bubble of strength 100 for a ship and adds it to the layer. playerSide decides
    // whether the player's missiles cost it strength.
    auto bubble = [&](game::SpaceShip& ship, bool playerSide) {
        auto* emitter = new game::ShieldEmitter();
        emitter->ship = &ship;
        emitter->playerSide = playerSide;
        emitter->strength = emitter->maxStrength = 100.0f;
        layer_->addObject(emitter);
        return emitter;
    };
    game::ShieldEmitter* enemyShield = bubble(*owner, false);
    game::ShieldEmitter* queenShield = bubble(*queen, false);
    game::ShieldEmitter* playerShield = bubble(*player, true);
    run();
    game::Missile* flying = missile(Point(), Point(0.0f, 1.0f), player, 40);
    // An enemy bubble loses the damage; a queen's passes (1 - reserve) of it
    // and keeps its strength; the player's own ignores it.
    enemyShield->onBulletCollision(flying);
    EXPECT_FLOAT_EQ(enemyShield->strength, 60.0f);
    queenShield->onBulletCollision(flying);
    // The reserve of 0.25 lets 0.75 x 40 = 30 through, so the queen falls from 1000 to 970.
    EXPECT_FLOAT_EQ(queen->health, 970.0f);
    EXPECT_FLOAT_EQ(queenShield->strength, 100.0f);
    playerShield->onBulletCollision(flying);
    EXPECT_FLOAT_EQ(playerShield->strength, 100.0f);
    // The missile explodes on the bubble; exploded, it costs nothing more.
    flying->onBulletCollision(enemyShield);
    EXPECT_TRUE(flying->hasExploded());
    // Striking the emitter does not pass the damage on to the ship that carries it.
    EXPECT_FLOAT_EQ(owner->health, 1000.0f);
    enemyShield->onBulletCollision(flying);
    queenShield->onBulletCollision(flying);
    EXPECT_FLOAT_EQ(enemyShield->strength, 60.0f);
    EXPECT_FLOAT_EQ(queen->health, 970.0f);
    // Two more missiles break the enemy bubble.
    enemyShield->onBulletCollision(missile(Point(), Point(0.0f, 1.0f), player, 40));
    enemyShield->onBulletCollision(missile(Point(), Point(0.0f, 1.0f), player, 40));
    EXPECT_TRUE(enemyShield->isBroken());
}

TEST_F(MissileTest, ASalvoFliesToItsTargetOnTheBattleGridAndHitsIt) {
    // The battle's own collision grid, steering and body integration.
    endBattle();
    layer_ = battle_->startLayer(std::make_unique<game::CollisionQuadGrid>());
    ASSERT_NE(layer_, nullptr);
    hud_ = battle_test::RecordingHud::create(&log_);
    hud_->retain();
    layer_->hud = hud_;
    keepUndecided();
    auto* ship = new TestShip(*layer_, game::UNIT_FIGHTER_SHIP, Point());
    TestShip* aimed = enemy(Point(500.0f, 5000.0f), 100.0f);
    game::TurretMissile* turret = launcher(ship, 2, 100.0f, false, 30.0f);
    // Puts the last launch a full reload of 100 seconds in the past, so the first salvo may go at
    // once. The next is due only 100 seconds later, so exactly two missiles fly in this test.
    turret->lastLaunchTime = -100.0f;
    run();
    while (turret->missilesLaunched == 0 && game::battleClock < 2.0f) {
        tick();
    }
    ASSERT_EQ(turret->missilesLaunched, 2);
    const float launched = game::battleClock;
    while (aimed->health > 40.0f && game::battleClock < launched + 10.0f) {
        tick();
    }
    // Two hits of 30 take 100 to 40. A missed missile would leave 70, and a double hit would go
    // below 40.
    EXPECT_FLOAT_EQ(aimed->health, 40.0f);
    EXPECT_FLOAT_EQ(ship->health, ship->maxHealth) << "its own missiles never hit the launching ship";
    // Longer than the 1.3 seconds an exploded missile takes to fade and die.
    ticks(200);
    for (game::AIObject* made : game::objectPool->missiles) {
        EXPECT_TRUE(made->isDead);
    }
    // The launch had raised the count for both missiles; each must take itself off again when it
    // is done.
    EXPECT_EQ(aimed->incomingMissiles, 0);
}

TEST_F(MissileTest, TheModuleFactoryBuildsLaunchersFromTheirEntries) {
    // The registration is global, so it is undone at the end of the test.
    game::registerShipModules();
    auto* ship = new TestShip(*layer_, game::UNIT_FIGHTER_SHIP, Point());
    game::PartSpec spec = module_test::moduleSpec(game::UNIT_SHIP_PART_TURRET_MISSILE, game::PART_SIZE_TWO_BY_TWO);
    spec.barrel_count = 3;
    spec.range = 2500.0f;
    spec.projectile_damage = 66.7f;
    spec.fire_rate = 4.0f;
    game::ShipDesignPart record;
    record.unitType = game::UNIT_SHIP_PART_TURRET_MISSILE;
    // A reference into the shared settings: writing to it changes the mode for everything that
    // reads it, so the old value is put back after the loop.
    bool& mode = game::GameSettings::instance().modeFlag;
    const bool savedMode = mode;
    for (const bool modeOne : {false, true}) {
        mode = modeOne;
        // The part is owned here and not entered in the ship's parts, so it is deleted at the end
        // of each pass.
        std::unique_ptr<game::ShipPart> made(game::makeShipModule(*ship, &spec, record));
        auto* turret = dynamic_cast<game::TurretMissile*>(made.get());
        ASSERT_NE(turret, nullptr);
        // With the mode flag on, the salvo is 8 whatever the entry's barrel_count says; with it
        // off, the entry's 3 is used.
        EXPECT_EQ(turret->salvoSize, modeOne ? 8 : 3);
        // The range is not taken over as it stands: the entry's 2500 comes out six times as large.
        EXPECT_FLOAT_EQ(turret->range, 15000.0f);
        // The fraction is cut off, not rounded: 66.7 becomes 66, where rounding would give 67.
        EXPECT_EQ(turret->damage, 66);
        EXPECT_FLOAT_EQ(turret->reloadTime, 4.0f);
        EXPECT_EQ(turret->targetKinds, (std::vector<int32_t>{game::UNIT_ENEMY_RECON_SHIP, game::UNIT_ENEMY_QUEEN}));
    }
    mode = savedMode;
    game::clearShipModules();
}

}  // namespace
