// Swarm ships in a headless battle: made and revived through the pool, the
// light ship's shots and the heavy ship's gun, ramming, the kill statistics,
// the supply run to a queen, the swarm walks over the ships' links, and the
// battle's once-a-second queen and guard passes.
#include <gtest/gtest.h>

#include <pthread.h>

#include <memory>
#include <set>
#include <vector>

#include "ModuleTestSupport.h"
#include "engine/base/Log.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/BattleQueen.h"
#include "game/battle/EnemyStrain.h"
#include "game/battle/EngineTrail.h"
#include "game/battle/GameLayer.h"
#include "game/battle/MotionBody.h"
#include "game/battle/ObjectPool.h"
#include "game/battle/ShieldEmitter.h"
#include "game/battle/ShipDesignPart.h"
#include "game/shell/UnitType.h"
#include "game/units/Bullet.h"
#include "game/units/EnemyShip.h"
#include "game/units/QueenShipSpawner.h"
#include "game/units/ShipModules.h"
#include "game/units/TurretBasic.h"
#include "support/BattleTestSupport.h"
#include "support/DesignFixture.h"
#include "support/FixtureUnits.h"
#include "support/LogCapture.h"

namespace {

using engine::Point;
using game::EnemyShip;
using module_test::TestShip;

// Gives each caller its own strain, built on the fixture's 40-unit round body, with the values the
// tests below compare against. The caller keeps ownership, and the pool is handed a plain pointer
// to it.
std::unique_ptr<game::EnemyStrain> strainOf(int32_t enemyClass) {
    auto strain = battle_fixture::fixtureStrain(40.0f);
    strain->enemyClass = enemyClass;
    strain->outline = battle_fixture::roundOutline(40.0f, 8).outline;
    // The sprite's middle is (90, 90), so this engine sits at (0, -40) from the ship's centre,
    // which is the trail mount checked further down.
    strain->enginePositions = {Point(90.0f, 50.0f)};
    strain->fireRate = 0.5f;
    // The fraction is deliberate input for the heavy ship's gun, which takes whole damage and ends
    // up with 12.
    strain->bulletDamage = 12.7f;
    strain->supplyAmount = 20.0f;
    return strain;
}

// Stands in for a real queen at the end of a supply run: it only records each delivery, so a test
// can check both the amount and that it came exactly once.
class SupplyQueen : public game::BattleQueen {
public:
    SupplyQueen() : BattleQueen(nullptr) {}
    void supply(float amount, game::GameObject* supplier) override {
        amounts.push_back(amount);
        suppliers.push_back(supplier);
    }
    std::vector<float> amounts;
    std::vector<game::GameObject*> suppliers;
};

// Each ship links the next both ways, as the contacts of a line of ships do.
void linkChain(const std::vector<EnemyShip*>& ships) {
    // Comparing i + 1 with the size keeps an empty list out of the loop. Size minus 1 would wrap
    // round to a huge unsigned number.
    for (std::size_t i = 0; i + 1 < ships.size(); ++i) {
        EnemyShip* a = ships[i];
        EnemyShip* b = ships[i + 1];
        // The count is the index of the next free slot and moves on after the write. Ships inside
        // the chain thus end up with two links and the two end ships with one.
        a->contacts[static_cast<std::size_t>(a->contactCount++)] = {b, b->objectId};
        b->contacts[static_cast<std::size_t>(b->contactCount++)] = {a, a->objectId};
    }
}

class EnemyShipTest : public battle_test::BattleTest {
protected:
    // Takes a ship through the pool, so it may be a new object or a revived dead one. The result
    // is null if the pool returns nothing or an object that is not an EnemyShip.
    EnemyShip* ship(game::EnemyStrain& strain, Point at) {
        return dynamic_cast<EnemyShip*>(game::objectPool->acquireEnemyShip(&strain, at));
    }
    // Places the ships along the x axis from the origin, so the list's order is also their order
    // in space.
    std::vector<EnemyShip*> line(game::EnemyStrain& strain, int count, float spacing) {
        std::vector<EnemyShip*> ships;
        // Making a ship writes to the log, which would flood the output for a line of thousands.
        // The former state is put back afterwards, so a caller that had already muted the log
        // keeps it muted.
        const bool muted = engine::isLogMuted();
        engine::setLogMuted(true);
        for (int i = 0; i < count; ++i) {
            ships.push_back(ship(strain, Point(static_cast<float>(i) * spacing, 0.0f)));
        }
        engine::setLogMuted(muted);
        return ships;
    }
    // Runs the ship's tick with the battle clock advanced by dt.
    void step(EnemyShip& ship, float dt) {
        // Both clocks move before the update, so the ship sees the time at the end of the step.
        // Only this ship is updated directly; a target stays where the test put it.
        game::battleClock += dt;
        ship.aliveTime += dt;
        ship.update(dt);
    }
    // The object is always a SupplyQueen, although the return type is the base class. The supply
    // test relies on this when it casts the pointer back without a check.
    game::BattleQueen* queenAt(Point at) {
        auto* queen = new SupplyQueen();
        battle_fixture::setUpUnit(*queen, battle_fixture::roundOutline(300.0f, 16), *layer_, at, 0.0f);
        return queen;
    }
};

TEST_F(EnemyShipTest, PoolMakesShipsFromTheStrainAndRevivesThemForIt) {
    auto light = strainOf(EnemyShip::classLight);
    // The capture has to exist before the ship is made, because the speed message checked below is
    // written during that call.
    testing_support::LogCapture log;
    EnemyShip* first = ship(*light, Point(100.0f, 200.0f));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->unitType, game::UNIT_ENEMY_RECON_SHIP);
    EXPECT_EQ(first->strainId, light->strainId);
    EXPECT_EQ(first->aiMode, game::AIObject::modeSwarmShip);
    EXPECT_FLOAT_EQ(first->maxHealth, light->health);
    EXPECT_EQ(first->getPosition(), Point(100.0f, 200.0f));
    EXPECT_EQ(first->motionBody->movementMode, game::MotionBody::modeSwarmShip);
    EXPECT_EQ(light->unitsSpawned, 1);
    EXPECT_TRUE(log.contains("ENEMY SHIP MAX_V set to:"));

    // Leaves traces of a former life: any non-null pointer will do here, so the ship points at
    // itself. Revival must clear it and refill the health, or the next ship would start with old
    // state.
    first->supplyQueen = first;
    first->health = 1.0f;
    first->kill();
    EnemyShip* again = ship(*light, Point(-50.0f, 0.0f));
    // The same address shows that the dead ship was reused for its strain and no second object was
    // made.
    EXPECT_EQ(again, first);
    EXPECT_FALSE(again->isDead);
    EXPECT_FLOAT_EQ(again->health, again->maxHealth);
    EXPECT_EQ(again->supplyQueen, nullptr);
    EXPECT_EQ(again->getPosition(), Point(-50.0f, 0.0f));
}

TEST_F(EnemyShipTest, TopSpeedStaysWithinTwoPerCentOfTheStrain) {
    // The bounds are 980 to 1020 for a speed of 1000 and 343 to 357 for 350. At 0 both bounds
    // close on 0, leaving only the rounding slack of 0.001.
    for (float speed : {0.0f, 1000.0f, 350.0f}) {
        auto strain = strainOf(EnemyShip::classLight);
        strain->maxSpeed = speed;
        // The top speed may differ from ship to ship, so twenty are sampled for each strain speed.
        for (int i = 0; i < 20; ++i) {
            const float top = ship(*strain, Point())->motionBody->rampTo;
            EXPECT_GE(top, 0.98f * speed - 1e-3f) << speed;
            EXPECT_LE(top, 1.02f * speed + 1e-3f) << speed;
        }
    }
}

TEST_F(EnemyShipTest, LightShipFiresSmallShotsOnlyInRangeAndAtItsRate) {
    auto light = strainOf(EnemyShip::classLight);
    auto* target = new TestShip(*layer_, game::UNIT_FRIGATE_SHIP, Point(0.0f, 5000.0f), 0.0f, 100.0f, 500.0f);
    EnemyShip* shooter = ship(*light, Point());
    shooter->target = target;
    // The target's surface is 4900 away, beyond the attack range of 2200.
    for (int i = 0; i < 40; ++i) {
        step(*shooter, 0.05f);
    }
    EXPECT_TRUE(game::objectPool->enemyBullets.empty());
    // Out of range the ship still pursues: its single waypoint is the target's own position.
    ASSERT_EQ(shooter->waypoints.size(), 1u);
    EXPECT_EQ(shooter->waypoints.front(), target->getPosition());

    // The target's surface is now 1500 - 100 = 1400 away, inside the attack range of 2200.
    target->setPositionAndAngle(Point(0.0f, 1500.0f), 0.0f);
    // Two seconds in range at a fire interval of 0.5 s: four shots.
    for (int i = 0; i < 40; ++i) {
        step(*shooter, 0.05f);
    }
    ASSERT_EQ(game::objectPool->enemyBullets.size(), 4u);
    for (game::GameObject* fired : game::objectPool->enemyBullets) {
        auto* bullet = dynamic_cast<game::Bullet*>(fired);
        ASSERT_NE(bullet, nullptr);
        // The light ship's shot carries 5, not the strain's bullet damage of 12.7, which is used
        // for the heavy ship's gun.
        EXPECT_EQ(bullet->damage, 5);
        EXPECT_EQ(bullet->kind, 0);
        EXPECT_EQ(bullet->shooter, shooter);
        EXPECT_FLOAT_EQ(bullet->lifetime, 5.0f);
        // The target lies straight up the y axis, so nearly the whole velocity has to be in y.
        EXPECT_GT(bullet->getVelocity().y, 2999.0f);
    }
}

TEST_F(EnemyShipTest, HeavyShipFightsWithTheStrainsGunAndNeverFiresItself) {
    design_fixture::DesignProfile player;
    // The modules must be registered while the ship is made, since its gun is built from a
    // registered part. They can be cleared once the ship exists.
    game::registerShipModules();
    auto heavy = strainOf(EnemyShip::classHeavy);
    game::StrainPart gun;
    gun.partId = design_fixture::partLargeTurret;
    gun.x = 90.0f;
    gun.y = 90.0f;
    heavy->turretPlacements = {gun};
    // Has to follow the assignment of the placements, as the design parts are built from them.
    heavy->buildDesignParts();
    auto* target = new TestShip(*layer_, game::UNIT_FRIGATE_SHIP, Point(0.0f, 800.0f));
    EnemyShip* brute = ship(*heavy, Point());
    game::clearShipModules();
    ASSERT_NE(brute, nullptr);
    ASSERT_EQ(brute->parts.size(), 1u);
    auto* turret = dynamic_cast<game::TurretBasic*>(brute->parts.front());
    ASSERT_NE(turret, nullptr);
    // 12.7 is cut to 12, not rounded to 13. The range and reload time below also come from the
    // strain and replace the gun part's own values.
    EXPECT_EQ(turret->damage, 12);
    EXPECT_FLOAT_EQ(turret->range, heavy->attackRange);
    EXPECT_FLOAT_EQ(turret->reloadTime, heavy->fireRate);
    EXPECT_TRUE(turret->enemyOwned);

    brute->target = target;
    // The same 2 s in which the light ship fires four shots, with a target 800 away. The list must
    // stay empty, because a heavy ship leaves the shooting to its gun.
    for (int i = 0; i < 40; ++i) {
        step(*brute, 0.05f);
    }
    EXPECT_TRUE(game::objectPool->enemyBullets.empty());
}

// The strain gives its gun and engine in sprite coordinates (the hull's
// box from (0, 0) to (80, 80) plus the texture's margin of 50); the ship
// stands at the sprite's middle, (90, 90), and mounts both about it.
TEST_F(EnemyShipTest, HeavyShipMountsItsGunAndTrailWhereTheStrainPlacesThem) {
    design_fixture::DesignProfile player;
    game::registerShipModules();
    auto heavy = strainOf(EnemyShip::classHeavy);
    game::StrainPart gun;
    gun.partId = design_fixture::partLargeTurret;
    gun.x = 120.0f;
    gun.y = 70.0f;
    heavy->turretPlacements = {gun};
    heavy->buildDesignParts();
    // A place away from the origin keeps the two results apart: the gun's mount is (120 - 90, 70 -
    // 90) = (30, -20), and at heading 0 its world position is (500 + 30, 300 - 20) = (530, 280).
    EnemyShip* brute = ship(*heavy, Point(500.0f, 300.0f));
    game::clearShipModules();
    ASSERT_NE(brute, nullptr);
    ASSERT_EQ(brute->parts.size(), 1u);
    const game::ShipPart& turret = *brute->parts.front();
    EXPECT_NEAR(turret.mountPoint.x, 30.0f, 1e-3f);
    EXPECT_NEAR(turret.mountPoint.y, -20.0f, 1e-3f);
    EXPECT_NEAR(turret.getWorldPosition().x, 530.0f, 1e-2f);
    EXPECT_NEAR(turret.getWorldPosition().y, 280.0f, 1e-2f);
    // The strain's own records stay in sprite coordinates for the next ship.
    EXPECT_EQ(heavy->designParts.front()->position, Point(120.0f, 70.0f));

    // The trail is checked only after a few updates, unlike the gun, which is checked as soon as
    // the ship is made.
    for (int i = 0; i < 3; ++i) {
        step(*brute, 0.05f);
    }
    ASSERT_EQ(brute->trails.size(), 1u);
    EXPECT_NEAR(brute->trails.front()->mount.x, 0.0f, 1e-3f);
    EXPECT_NEAR(brute->trails.front()->mount.y, -40.0f, 1e-3f);
}

TEST_F(EnemyShipTest, RammingDestroysTheShipAgainstPlayerShipsAndUpShields) {
    struct Case {
        const char* partner;
        bool shipDies;
        float partnerHealthAfter;
    };
    // A health of -1 marks the partners whose health is not compared; only the frigate's is, and
    // it must be left with 80.
    const Case cases[] = {
        {"frigate", true, 80.0f},
        {"asteroid", false, -1.0f},
        {"shield up", true, -1.0f},
        {"shield down", false, -1.0f},
    };
    auto light = strainOf(EnemyShip::classLight);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.partner);
        EnemyShip* rammer = ship(*light, Point());
        game::GameObject* partner = nullptr;
        TestShip* frigate = nullptr;
        // Held as a string so that the comparisons below look at the text and not at the addresses
        // of two literals.
        const std::string name = c.partner;
        if (name == "frigate") {
            partner = frigate = new TestShip(*layer_, game::UNIT_FRIGATE_SHIP, Point(0.0f, 300.0f));
        } else if (name == "asteroid") {
            partner = new TestShip(*layer_, game::UNIT_ASTEROID, Point(0.0f, 300.0f));
        } else {
            auto* bubble = new game::ShieldEmitter();
            // A shield counts as up by its strength: 10 destroys the ship, while at 0 the ship
            // survives the contact.
            bubble->strength = bubble->maxStrength = name == "shield up" ? 10.0f : 0.0f;
            layer_->addObject(bubble);
            partner = bubble;
        }
        // The collision handler is called directly, so the outcome does not depend on the two
        // bodies really meeting in the physics.
        rammer->onBulletCollision(partner);
        EXPECT_EQ(rammer->isDead, c.shipDies);
        if (frigate != nullptr) {
            EXPECT_FLOAT_EQ(frigate->health, c.partnerHealthAfter);
        }
    }
}

TEST_F(EnemyShipTest, KillCountsOnceForTheStrainTheBattleAndANearCapturePoint) {
    auto light = strainOf(EnemyShip::classLight);
    // The last number of each point is the id shown in the log, and the one before it is the kill
    // count, starting at 0.
    layer_->capturePoints = {{Point(0.0f, 0.0f), 100.0f, 0, 7}, {Point(20000.0f, 0.0f), 100.0f, 0, 8}};
    game::QueenShipSpawner bay(light.get(), nullptr, 0.0f, 0.0f);
    EnemyShip* near = ship(*light, Point(300.0f, 0.0f));
    EnemyShip* far = ship(*light, Point(600.0f, 0.0f));
    // The battle has the bays link the ships they release.
    ASSERT_TRUE(game::QueenShipSpawner::onShipReleased);
    game::QueenShipSpawner::onShipReleased(*near, bay);
    EXPECT_EQ(near->spawner, &bay);
    // Set by hand to 2 so that one decrement can be told from two. Only the near ship is linked to
    // the bay, so the far ship's death must not lower the count.
    bay.aliveCount = 2;
    near->aliveTime = 3.0f;
    far->aliveTime = 4.0f;
    // The ship leaves the group of the leader it belongs to.
    auto* leader = new TestShip(*layer_, game::UNIT_FRIGATE_SHIP, Point(0.0f, 5000.0f));
    auto* other = new TestShip(*layer_, game::UNIT_FRIGATE_SHIP, Point(0.0f, 6000.0f));
    auto* third = new TestShip(*layer_, game::UNIT_FRIGATE_SHIP, Point(0.0f, 7000.0f));
    // The link is made from both sides, and the ship's death has to remove both. The two remaining
    // members must keep their order.
    leader->groupMembers = {near, other, third};
    near->groupLeaders = {leader};

    testing_support::LogCapture log;
    near->kill();
    // Killing a dead ship must change nothing. If it counted, the strain would show 3 deaths, the
    // capture point 2 kills and the bay 0 ships alive.
    near->kill();
    far->kill();
    EXPECT_EQ(layer_->capturePoints[0].killCount, 1);
    EXPECT_EQ(layer_->capturePoints[1].killCount, 0);
    EXPECT_TRUE(log.contains("KILL COUNT FOR THIS CAPTURE POINT: 1  POINT_ID: 7"));
    EXPECT_EQ(light->deaths, 2);
    // The ages at death are added up: 3 + 4 = 7.
    EXPECT_FLOAT_EQ(light->totalLifeTime, 7.0f);
    EXPECT_EQ(layer_->destroyedEnemyShips, 2);
    EXPECT_FLOAT_EQ(layer_->destroyedEnemyValue, 2.0f);
    EXPECT_EQ(bay.aliveCount, 1);
    EXPECT_EQ(near->spawner, nullptr);
    EXPECT_TRUE(near->groupLeaders.empty());
    EXPECT_EQ(leader->groupMembers, (std::vector<game::GameObject*>{other, third}));
}

TEST_F(EnemyShipTest, SupplyShipHoldsNearItsSourceUntilAQueenNeedsShipsThenDeliversToHer) {
    auto supply = strainOf(EnemyShip::classSupply);
    auto* source = new TestShip(*layer_, game::UNIT_QUEEN_REACTOR, Point(0.0f, 0.0f), 0.0f, 100.0f);
    auto* queen = static_cast<SupplyQueen*>(queenAt(Point(0.0f, 20000.0f)));
    // A ratio of 1 is a full reserve, so this queen does not need supplies yet.
    queen->reserveRatio = 1.0f;
    game::QueenShipSpawner bay(supply.get(), nullptr, 0.0f, 0.0f);
    bay.aliveCount = 1;
    EnemyShip* carrier = ship(*supply, Point(3000.0f, 0.0f));
    carrier->supplyDestination = source;
    carrier->spawner = &bay;

    // No queen short of ships: it keeps station at the source's radius + 1500.
    for (Point at : {Point(3000.0f, 0.0f), Point(1600.0f, 0.0f), Point(0.0f, -1600.0f)}) {
        carrier->setPositionAndAngle(at, 0.0f);
        step(*carrier, 0.1f);
        ASSERT_EQ(carrier->waypoints.size(), 1u);
        EXPECT_NEAR(carrier->waypoints.front().distanceTo(source->getPosition()), 1600.0f, 1e-2f);
        EXPECT_EQ(carrier->supplyQueen, nullptr);
    }
    // It steers its routes clear of the queens it is not delivering to.
    ASSERT_EQ(carrier->pathObstacles.size(), 1u);
    EXPECT_EQ(carrier->pathObstacles.front().object, queen);

    // Any ratio below 1 makes her short of ships, and a single update is enough for the carrier to
    // choose her.
    queen->reserveRatio = 0.5f;
    step(*carrier, 0.1f);
    EXPECT_EQ(carrier->supplyQueen, queen);
    // The chosen queen has to leave the obstacles, or the route would steer around its own
    // destination.
    EXPECT_TRUE(carrier->pathObstacles.empty());
    ASSERT_EQ(carrier->waypoints.size(), 1u);
    EXPECT_EQ(carrier->waypoints.front(), queen->getPosition());

    // 100 from her centre is well inside her body of radius 300, so the next update delivers the
    // cargo.
    carrier->setPositionAndAngle(queen->getPosition() + Point(100.0f, 0.0f), 0.0f);
    step(*carrier, 0.1f);
    EXPECT_TRUE(carrier->isDead);
    EXPECT_EQ(queen->amounts, (std::vector<float>{20.0f}));
    // Being absorbed still takes the ship off its bay's count of living ships, although it does
    // not count as a death for the strain.
    EXPECT_EQ(bay.aliveCount, 0);
    EXPECT_EQ(supply->deaths, 0) << "an absorbed ship is not a kill";
}

TEST_F(EnemyShipTest, SwarmWalksCollectThroughDeadShipsButMarkOnlyLiveOnes) {
    auto light = strainOf(EnemyShip::classLight);
    std::vector<EnemyShip*> chain = line(*light, 5, 100.0f);
    linkChain(chain);
    // Cuts the line of five in the middle. The collecting walk must pass through the dead ship to
    // reach 3 and 4 but leave it out of the result.
    chain[2]->kill();

    std::vector<EnemyShip*> collected;
    EnemyShip::collectSwarm(chain[0], collected);
    EXPECT_EQ(collected, (std::vector<EnemyShip*>{chain[0], chain[1], chain[3], chain[4]}));
    // Marks stay set: a second walk finds nothing until they are cleared.
    std::vector<EnemyShip*> again;
    EnemyShip::collectSwarm(chain[4], again);
    EXPECT_TRUE(again.empty());
    EnemyShip::clearSwarmVisits(game::objectPool->enemyShips);
    EnemyShip::collectSwarm(chain[4], again);
    EXPECT_EQ(again.size(), 4u);

    // Marking stops at the dead ship, so 11 reaches ships 0 and 1 and 44 reaches 4 and 3. It goes
    // by the links alone: the visit marks left by the last collecting walk do not hold it back.
    EXPECT_EQ(EnemyShip::markSwarmGroup(chain[0], 11), 11);
    EXPECT_EQ(EnemyShip::markSwarmGroup(chain[4], 44), 44);
    EXPECT_EQ(chain[1]->swarmGroupId, 11);
    EXPECT_EQ(chain[3]->swarmGroupId, 44);
    EXPECT_EQ(chain[2]->swarmGroupId, -1);
}

// Runs on a thread with a small stack: a walk that recursed once per link
// would overflow it on a long chain.
void* collectOnSmallStack(void* chainStart) {
    auto* ships = static_cast<std::vector<EnemyShip*>*>(chainStart);
    std::vector<EnemyShip*> out;
    // Collects from the front and marks from the back, so both walks have to cover the full length
    // of the chain.
    EnemyShip::collectSwarm(ships->front(), out);
    EnemyShip::markSwarmGroup(ships->back(), 5);
    // Hands the result back through the argument. It must come after the last use of the original
    // list, whose back ship starts the marking.
    ships->swap(out);
    return nullptr;
}

TEST_F(EnemyShipTest, ALongChainIsWalkedWithoutDeepRecursion) {
    auto light = strainOf(EnemyShip::classLight);
    std::vector<EnemyShip*> chain = line(*light, 5000, 10.0f);
    linkChain(chain);
    // The thread replaces the contents of this copy with what it collected, so the original chain
    // stays available for the comparison.
    std::vector<EnemyShip*> walked = chain;
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    // 256 KiB over 5000 links leaves about 52 bytes per link, too little for one nested call each.
    // The size must be set before the thread is created.
    pthread_attr_setstacksize(&attributes, 256 * 1024);
    pthread_t thread;
    ASSERT_EQ(pthread_create(&thread, &attributes, collectOnSmallStack, &walked), 0);
    // Waiting here makes the thread's results complete before they are read, and keeps the list
    // and the ships in place while it runs.
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
    EXPECT_EQ(walked, chain);
    for (EnemyShip* each : chain) {
        // Stops at the first wrong ship, so a failure does not print up to 5000 messages.
        ASSERT_EQ(each->swarmGroupId, 5);
    }
}

TEST_F(EnemyShipTest, QueenPassNumbersSwarmsByStrainAndListsEachQueensShips) {
    auto red = strainOf(EnemyShip::classLight);
    auto blue = strainOf(EnemyShip::classLight);
    auto supply = strainOf(EnemyShip::classSupply);
    game::BattleQueen* queen = queenAt(Point(0.0f, -20000.0f));
    // Two strains interleaved along one line, every ship within reach of
    // the next of either strain.
    std::vector<EnemyShip*> reds;
    std::vector<EnemyShip*> blues;
    // Reds stand at x = 0, 200, 400 and 600, and blues at 100, 300, 500 and 700, so closeness
    // alone would join them all into one swarm.
    for (int i = 0; i < 4; ++i) {
        reds.push_back(ship(*red, Point(200.0f * static_cast<float>(i), 0.0f)));
        blues.push_back(ship(*blue, Point(200.0f * static_cast<float>(i) + 100.0f, 0.0f)));
    }
    EnemyShip* carrier = ship(*supply, Point(0.0f, 3000.0f));
    // Only the reds and the carrier belong to the queen. The blues have no home set here and must
    // not appear in her lists.
    for (EnemyShip* each : reds) {
        each->home = queen;
    }
    carrier->home = queen;
    // Each ship's links must be filled in from the positions before the pass, which groups ships
    // by following them.
    for (game::AIObject* unit : game::objectPool->enemyShips) {
        unit->updateContacts();
    }
    // A link left from before a revival points across strains.
    reds[0]->contacts[static_cast<std::size_t>(reds[0]->contactCount++)] = {blues[0], blues[0]->objectId};
    game::battleClock = 1.5f;
    layer_->manageQueenSwarms();

    for (EnemyShip* each : reds) {
        // A swarm is numbered by the object id of one of its ships, here the first red. The
        // planted link must not carry that number over to the blues.
        EXPECT_EQ(each->swarmGroupId, reds[0]->objectId);
        ASSERT_NE(each->swarmMembers, nullptr);
        EXPECT_EQ(*each->swarmMembers, reds);
        EXPECT_EQ(each->swarmMembers, reds[0]->swarmMembers) << "one list for the swarm";
    }
    for (EnemyShip* each : blues) {
        EXPECT_EQ(each->swarmGroupId, blues[0]->objectId);
    }
    EXPECT_EQ(carrier->swarmGroupId, carrier->objectId);
    // One swarm each for the reds, the blues and the lone carrier.
    EXPECT_EQ(layer_->swarms.size(), 3u);

    // Four reds and the carrier. The centre below averages the reds only: (0 + 200 + 400 + 600) /
    // 4 = 300.
    EXPECT_EQ(queen->guardShips.size(), 5u);
    ASSERT_EQ(queen->strainCentres.size(), 1u) << "supply ships do not count toward a centre";
    EXPECT_EQ(queen->strainCentres.at(red->strainId), Point(300.0f, 0.0f));
    // Within the second nothing changes; a dead ship leaves her list after it.
    reds[3]->kill();
    layer_->manageQueenSwarms();
    EXPECT_EQ(queen->guardShips.size(), 5u);
    // 1.1 s after the last pass, so the lists are rebuilt. Three reds and the carrier remain, and
    // the centre moves to (0 + 200 + 400) / 3 = 200.
    game::battleClock = 2.6f;
    layer_->manageQueenSwarms();
    EXPECT_EQ(queen->guardShips.size(), 4u);
    EXPECT_EQ(queen->strainCentres.at(red->strainId), Point(200.0f, 0.0f));
}

TEST_F(EnemyShipTest, GuardPassPutsTheRallyPointTowardTheEscorts) {
    auto light = strainOf(EnemyShip::classLight);
    auto* guarded = new TestShip(*layer_, game::UNIT_FRIGATE_SHIP, Point(1000.0f, 1000.0f));
    auto* alone = new TestShip(*layer_, game::UNIT_FRIGATE_SHIP, Point(-500.0f, 0.0f));
    for (Point at : {Point(1000.0f, 1100.0f), Point(1000.0f, 1300.0f)}) {
        ship(*light, at)->escortTarget = guarded;
    }
    // An escort exactly on its ship gives no direction, so the rally point must fall back to the
    // ship's own position instead of dividing by a length of 0.
    EnemyShip* onTop = ship(*light, alone->getPosition());
    onTop->escortTarget = alone;
    // If this dead escort were counted, it would pull the average far to the right and turn the
    // rally point away from the y direction.
    EnemyShip* dead = ship(*light, Point(5000.0f, 1000.0f));
    dead->escortTarget = guarded;
    dead->kill();
    game::battleClock = 1.0f;
    layer_->updateGuardPoints();
    // The living escorts average (1000, 1200), straight up the y axis from the guarded ship. The
    // rally point lies 10000 from her that way: 1000 + 10000 = 11000.
    EXPECT_EQ(guarded->rallyPoint, Point(1000.0f, 11000.0f));
    EXPECT_EQ(alone->rallyPoint, alone->getPosition());
}

}  // namespace
