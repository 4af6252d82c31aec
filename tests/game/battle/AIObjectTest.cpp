// AIObject: health, the steering behaviours, target choice and the scans, on
// the battle tests' headless layer (a recording world integrates plainly).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/base/Random.h"
#include "game/battle/AIObject.h"
#include "game/battle/AttackPosition.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/BattleWorkers.h"
#include "game/battle/EnemyStrain.h"
#include "game/battle/GameLayer.h"
#include "game/battle/MotionBody.h"
#include "game/battle/ObjectPool.h"
#include "game/battle/PhysicsMoment.h"
#include "game/battle/SteeringMath.h"
#include "support/BattleTestSupport.h"

using battle_test::BattleTest;
using engine::Point;
using game::AIObject;
using game::ObjectRequestKind;

namespace {

// A unit whose strain values the test sets; it records its hooks.
class TestUnit : public AIObject {
public:
    // Counts calls, so a test can tell one explosion from several.
    void explode() override { ++explosions; }
    void showHitFlash(bool shown) override { flashShown = shown; }
    const void* strainIdentity() const override { return strainKey; }
    float swarmAvoidanceDistance() const override { return avoidance; }
    float strainAttackRange() const override { return attackRange; }
    // Appends to what the caller already collected and clears nothing; think() of a supply ship
    // picks from the reactors a queen hands out here.
    void collectReactors(std::vector<game::GameObject*>& out) const override {
        out.insert(out.end(), reactors.begin(), reactors.end());
    }

    // Compared by address only. swarmShip() fills it in, so two units are of one strain exactly
    // when they hold the same pointer.
    const void* strainKey = nullptr;
    // The reach of the separation force: a contact at gap 100 has closeness 1 - 100 / 600.
    float avoidance = 600.0f;
    // Three quarters of this is the margin for player ships in the neighbour scan: 2000 x 0.75 =
    // 1500.
    float attackRange = 2000.0f;
    std::vector<game::GameObject*> reactors;
    int explosions = 0;
    bool flashShown = false;
};

// Builds units straight into the headless battle and calls their steering, scans and think
// directly, so that each result can be worked out by hand. Forces are read from the motion body
// and deferred effects from the request queue.
class AIObjectTest : public BattleTest {
protected:
    // Registers a unit in three places: the world gives it a motion body, the layer takes it as an
    // object and the global pool lists it. The body comes first because its position is set
    // through what addBody returns. Health starts at its maximum of 100, and the test never
    // deletes the unit itself.
    TestUnit* unit(int32_t type, int32_t mode, Point at, float radius = 50.0f) {
        auto* u = new TestUnit();
        u->unitType = type;
        u->aiMode = mode;
        u->radius = radius;
        u->maxHealth = u->health = 100.0f;
        world_->addBody(u)->position = at;
        layer_->addObject(u);
        game::objectPool->add(u);
        return u;
    }
    // Goes through unit() and then joins the layer's list of player ships as well. The order of
    // these calls matters: it sets the deployment number, which starts at 0 and decides who gives
    // way to whom.
    TestUnit* playerShip(Point at, float radius = 100.0f) {
        TestUnit* ship = unit(game::UNIT_FRIGATE_SHIP, AIObject::modePlayerShip, at, radius);
        layer_->addPlayerShip(ship);
        return ship;
    }
    // An age of 10 s puts the ship past its launch phase, so steering goes by waypoints. Without
    // an explicit strain all of them share strain A and can therefore become each other's
    // contacts.
    TestUnit* swarmShip(Point at, const void* strain = nullptr) {
        TestUnit* ship = unit(game::UNIT_ENEMY_RECON_SHIP, AIObject::modeSwarmShip, at);
        ship->strainKey = strain != nullptr ? strain : &strainA_;
        ship->aliveTime = 10.0f;
        return ship;
    }
    // A running battle whose workers run inline.
    void run() {
        // Set before the first tick so that results of the workers are there when the tick returns
        // and the tests need no waiting. The state is forced to running only after the two ticks.
        game::setSynchronousWorkers(true);
        tick();
        tick();
        game::BattleState = game::battleStateRunning;
    }
    // The layer's snapshot with a start time other than 0. A start time of 0 means the battle has
    // not begun, and player ships would then be pinned to their home position instead of steering.
    game::PhysicsMoment started() const {
        game::PhysicsMoment moment = layer_->physicsMoment();
        moment.battleStartTime = 1.0f;
        return moment;
    }
    // Only looks at the queue. Requests stay in it until serveRequests() or a tick carries them
    // out.
    static bool queued(const AIObject& object, ObjectRequestKind kind) {
        return std::any_of(object.requests.begin(), object.requests.end(),
                           [kind](const game::ObjectRequest& r) { return r.kind == kind; });
    }

    // The values are never read; the two members only lend two distinct addresses as strain
    // identities.
    int strainA_ = 0;
    int strainB_ = 0;
};

}  // namespace

TEST_F(AIObjectTest, DamageKillsAtZeroAndIsIgnoredOnceTheBattleIsDecided) {
    TestUnit* ship = playerShip(Point());
    TestUnit* attacker = playerShip(Point(500.0f, 0.0f));
    game::battleClock = 7.0f;
    // A NaN must be turned away before the subtraction: it would make health NaN, and every later
    // comparison with zero would be false, so the ship could never die.
    ship->takeDamage(std::nanf(""), attacker);
    EXPECT_EQ(ship->health, 100.0f);
    ship->takeDamage(40.0f, attacker);
    EXPECT_EQ(ship->health, 60.0f);
    EXPECT_EQ(ship->lastAttacker, attacker);
    EXPECT_EQ(ship->lastDamageTime, 7.0f);
    // Once the battle is decided a hit changes nothing, so health stays at 60 until the flag is
    // cleared again.
    game::battleDecided = true;
    ship->takeDamage(10.0f, attacker);
    EXPECT_EQ(ship->health, 60.0f);
    game::battleDecided = false;
    // Exactly the remaining health: 60 - 60 = 0 already kills, it need not go below zero.
    ship->takeDamage(60.0f, attacker);
    EXPECT_TRUE(ship->isDead);
    EXPECT_EQ(ship->health, 0.0f);
    ship->takeDamage(10.0f, attacker);
    EXPECT_EQ(ship->health, 0.0f) << "the dead take no damage";
    ship->restoreHealth();
    EXPECT_EQ(ship->health, 100.0f);
}

TEST_F(AIObjectTest, RepairEndsAtTheMaximumAndFlashesForHalfASecond) {
    TestUnit* ship = playerShip(Point());
    run();
    ship->health = 90.0f;
    ship->repair(5.0f);
    EXPECT_EQ(ship->health, 90.0f) << "no repair running";
    // The call above had neither flag set and healed nothing. Reaching the maximum clears both,
    // which ends the repair.
    ship->repairing = ship->repairRequested = true;
    ship->repair(-5.0f);
    EXPECT_EQ(ship->health, 90.0f);
    // 90 + 25 would be 115; the result is held at maxHealth. The same call stamps hitFlashStart
    // with the battle clock, and the following ticks switch the flash on and later off.
    ship->repair(25.0f);
    EXPECT_EQ(ship->health, 100.0f);
    EXPECT_FALSE(ship->repairing);
    EXPECT_FALSE(ship->repairRequested);
    EXPECT_EQ(ship->hitFlashStart, game::battleClock);
    tick();
    EXPECT_TRUE(ship->hitFlashActive);
    EXPECT_TRUE(ship->flashShown);
    ticks(61);
    EXPECT_FALSE(ship->hitFlashActive);
    EXPECT_FALSE(ship->flashShown);
    // -1 stands for no flash running, as 0 could be a real battle time.
    EXPECT_EQ(ship->hitFlashStart, -1.0f);
}

TEST_F(AIObjectTest, SwarmShipWithoutReachableTargetDestroysItself) {
    TestUnit* lonely = swarmShip(Point(0.0f, 0.0f));
    lonely->home = lonely;
    lonely->waypoints.assign(1, Point(5000.0f, 0.0f));
    run();
    tick();  // the physics pass asks for a think; this update thinks and finds nothing
    tick();
    EXPECT_TRUE(lonely->isDead);

    startBattle();
    TestUnit* hunter = swarmShip(Point(0.0f, 0.0f));
    hunter->home = hunter;
    hunter->waypoints.assign(1, Point(5000.0f, 0.0f));
    // The same set-up as for the lonely ship apart from this player ship. It is what think()
    // finds, so the hunter gets a target and lives.
    TestUnit* prey = playerShip(Point(8000.0f, 0.0f));
    run();
    ticks(3);
    EXPECT_FALSE(hunter->isDead);
    EXPECT_EQ(hunter->target, prey);
}

TEST_F(AIObjectTest, SwarmShipFollowsItsLaunchDirectionThenSeeksOnACurve) {
    TestUnit* ship = swarmShip(Point(0.0f, 0.0f));
    // The ship is its own target, so it has one without a second unit in the scene. The expected
    // forces depend on the launch direction and the waypoint alone.
    ship->target = ship;
    ship->launchDirection = Point(0.0f, 1.0f);
    ship->waypoints.assign(1, Point(10000.0f, 0.0f));
    // At 1 s of age the launch direction alone gives the force and the waypoint to the right is
    // ignored; at 3 s the waypoint has taken over.
    ship->aliveTime = 1.0f;
    ship->steerEnemyShip(started());
    EXPECT_EQ(ship->motionBody->force, Point(0.0f, 3000.0f));
    ship->motionBody->force = Point();
    ship->aliveTime = 3.0f;
    ship->steerEnemyShip(started());
    // Seek 2500 toward the waypoint plus half of it turned 90 degrees.
    EXPECT_NEAR(ship->motionBody->force.x, 2500.0f, 1e-2f);
    EXPECT_NEAR(ship->motionBody->force.y, 1250.0f, 1e-2f);
}

TEST_F(AIObjectTest, SwarmShipKeepsApartFromContactsAndNeighboursAndFliesWithItsContacts) {
    TestUnit* ship = swarmShip(Point(0.0f, 0.0f));
    ship->target = ship;
    ship->waypoints.assign(1, Point(10000.0f, 0.0f));
    game::PhysicsMoment moment = started();
    moment.battleClock = 5.0f;
    ship->steerEnemyShip(moment);
    // The force without contacts or neighbours. The later expectations are this plus the separate
    // contributions, so they don't depend on how the seek part is made up.
    const Point seek = ship->motionBody->force;

    // A contact 200 above (gap 100 of an avoidance of 600), seen 0.25 s ago
    // (half weight), flying along +x; a dead contact counts for nothing.
    TestUnit* contact = swarmShip(Point(0.0f, 200.0f));
    contact->motionBody->setVelocity(40.0f, 0.0f);
    TestUnit* gone = swarmShip(Point(0.0f, -60.0f));
    gone->motionBody->setVelocity(0.0f, -500.0f);
    // Were it counted, this unit would show clearly: its gap is 60 - 50 - 50 = -40, an overlap,
    // and its velocity points straight down.
    gone->isDead = true;
    ship->contacts[0].object = contact;
    // 5.0 - 4.75 = 0.25 s since the first sighting gives weight 0.5, so a new contact gains
    // influence gradually and reaches full weight after half a second.
    ship->contacts[0].firstSeen = 4.75f;
    ship->contacts[1].object = gone;
    ship->contactCount = 2;
    // A neighbour 200 to the left with margin 400 (gap 100, weight 0.75); one
    // touching with margin 0 (0 / 0) and one outside its margin push nothing.
    TestUnit* left = swarmShip(Point(-200.0f, 0.0f));
    // The distance of 100 equals the two radii, so the gap is 0. With a margin of 0 the weight
    // would be 0 / 0, and a NaN let through here would spoil the whole force.
    TestUnit* touching = swarmShip(Point(0.0f, -100.0f));
    TestUnit* outside = swarmShip(Point(0.0f, 1000.0f));
    ship->neighbours[0] = {left, 400.0f};
    ship->neighbours[1] = {touching, 0.0f};
    ship->neighbours[2] = {outside, 100.0f};
    // The arrays have a fixed size and steering reads only as many entries as the count says, so a
    // test that fills them by hand has to set the count too.
    ship->neighbourCount = 3;

    ship->motionBody->force = Point();
    ship->steerEnemyShip(moment);
    EXPECT_EQ(ship->contacts[0].weight, 0.5f);
    EXPECT_EQ(ship->contacts[1].weight, 1.0f) << "the ramp ends at 1";
    // 1 - 100 / 600 = 0.833, cubed 0.579, times weight 0.5 and strength 12000 gives about 3472. It
    // acts downward, as the contact is above. The 3000 along +x is the alignment with the
    // contact's flight, and the left neighbour adds 0.75 x 12000 = 9000 to the right.
    const float closeness = 1.0f - 100.0f / 600.0f;
    const float separation = closeness * closeness * closeness * 0.5f * 12000.0f;
    const Point expected = seek + Point(3000.0f, -separation) + Point(0.75f * 12000.0f, 0.0f);
    EXPECT_NEAR(ship->motionBody->force.x, expected.x, 0.05f);
    EXPECT_NEAR(ship->motionBody->force.y, expected.y, 0.05f);

    // With only dead contacts, neither separation nor alignment is added.
    ship->contacts[0].object = gone;
    // contactCount stays 2 and both slots now hold the dead unit, so the loop over contacts runs
    // but adds up nothing. The result must be the plain seek force and not an average over zero
    // contacts.
    ship->neighbourCount = 0;
    ship->motionBody->force = Point();
    ship->steerEnemyShip(moment);
    EXPECT_NEAR(ship->motionBody->force.x, seek.x, 1e-3f);
    EXPECT_NEAR(ship->motionBody->force.y, seek.y, 1e-3f);
}

TEST_F(AIObjectTest, MissilesSpreadApartOnlyFarFromTheirGoal) {
    auto missileAt = [this](Point at) {
        TestUnit* missile = unit(game::UNIT_MISSILE_FRIENDLY, AIObject::modeMissile, at, 10.0f);
        // Old enough to have left the launch phase, in which a missile flies along launchDirection
        // only.
        missile->aliveTime = 2.0f;
        missile->thrustFactor = 1.0f;
        return missile;
    };
    TestUnit* missile = missileAt(Point(0.0f, 0.0f));
    TestUnit* beside = missileAt(Point(0.0f, 250.0f));
    missileAt(Point(0.0f, -1300.0f));  // out of range
    // Taken after the three missiles exist, because steering finds the others through the list in
    // this snapshot.
    game::PhysicsMoment moment = started();
    moment.battleClock = 0.0f;  // the spreading strength is 2450 here
    ASSERT_NE(moment.missiles, nullptr);

    missile->waypoints.assign(1, Point(5000.0f, 0.0f));
    missile->steerMissile(moment);
    EXPECT_NEAR(missile->motionBody->force.x, 4000.0f, 1e-2f);
    // Distance counts from centre to centre here, without the radii: 1 - 250 / 1250 = 0.8, times
    // 2450 is 1960, pointing down and away from the missile above.
    EXPECT_NEAR(missile->motionBody->force.y, -(1.0f - 250.0f / 1250.0f) * 2450.0f, 1e-2f);

    // Within 1500 of the goal they close in without spreading.
    missile->motionBody->force = Point();
    missile->waypoints.assign(1, Point(1400.0f, 0.0f));
    missile->steerMissile(moment);
    EXPECT_NEAR(missile->motionBody->force.x, 4000.0f, 1e-2f);
    EXPECT_EQ(missile->motionBody->force.y, 0.0f);
    // 1400 is near enough to stop spreading but not to arrive, so neither an explosion nor a kill
    // is asked for.
    EXPECT_TRUE(missile->requests.empty());
    (void)beside;
}

TEST_F(AIObjectTest, PlayerShipFollowsItsPathByLookingAheadAlongIt) {
    TestUnit* ship = playerShip(Point(0.0f, 0.0f), 100.0f);
    ship->waypoints.assign(1, Point(5000.0f, 5000.0f));
    // Up first, then right: the look-ahead point toward the goal lies nearest
    // to the first leg, so the ship flies up, not straight at the goal.
    ship->pathPoints = {Point(0.0f, 0.0f), Point(0.0f, 5000.0f), Point(5000.0f, 5000.0f)};
    ship->pathReady = true;
    ship->steerPlayerShip(started());
    EXPECT_NEAR(ship->motionBody->force.x, 0.0f, 1e-3f);
    // Along a path the push has the fixed length 200. The direct course further down multiplies
    // the distance by 200 instead, giving 1,000,000 on each axis for 5000.
    EXPECT_NEAR(ship->motionBody->force.y, 200.0f, 1e-3f);

    // A path not yet delivered: straight at the waypoint, harder when farther.
    ship->pathReady = false;
    ship->motionBody->force = Point();
    ship->steerPlayerShip(started());
    EXPECT_EQ(ship->motionBody->force, Point(5000.0f * 200.0f, 5000.0f * 200.0f));

}

// The pass never writes the route: a waypoint reached is a request, which
// its later sub-steps already count and the main thread carries out unless
// a new order came in between.
TEST_F(AIObjectTest, WaypointsReachedInThePassAreDroppedByTheMainThread) {
    TestUnit* ship = playerShip(Point(0.0f, 0.0f), 100.0f);
    // The first point lies 60 away, inside the arrival distance of this ship, and the second far
    // outside it.
    const std::vector<Point> route = {Point(60.0f, 0.0f), Point(5000.0f, 0.0f)};
    ship->waypoints = route;
    ship->steerPlayerShip(started());
    EXPECT_EQ(ship->waypoints, route) << "untouched by the pass";
    EXPECT_EQ(ship->motionBody->force, Point(5000.0f * 200.0f, 0.0f)) << "already steers for the second";
    ship->motionBody->force = Point();
    ship->steerPlayerShip(started());
    EXPECT_EQ(ship->requests.size(), 1u) << "one drop for one waypoint, however many sub-steps";
    ship->serveRequests();
    EXPECT_EQ(ship->waypoints, std::vector<Point>{Point(5000.0f, 0.0f)});

    // An order given between the pass and the serve stays as given.
    ship->waypoints = route;
    ship->steerPlayerShip(started());
    // The new first point at 70 is within arrival distance too, but the queued drop was meant for
    // the point at 60. Serving it blindly would remove a waypoint the ship has not been told to
    // skip.
    ship->waypoints = {Point(70.0f, 0.0f), Point(-900.0f, 0.0f)};
    ship->serveRequests();
    EXPECT_EQ(ship->waypoints.size(), 2u);
    ship->waypoints.assign(1, Point(10.0f, 0.0f));
    ship->steerPlayerShip(started());
    // The waypoint at 10 was the last one, so the queue holds the end of that route. The new goal
    // arrives before it is served and must not be wiped out with the old one.
    ship->setMoveTarget(Point(-4000.0f, 0.0f), false);
    ship->serveRequests();
    EXPECT_EQ(ship->waypoints, std::vector<Point>{Point(-4000.0f, 0.0f)}) << "arrived at the old goal only";
}

TEST_F(AIObjectTest, MissileFollowsItsLaunchThenExplodesAndDiesAtItsGoal) {
    TestUnit* missile = unit(game::UNIT_MISSILE_FRIENDLY, AIObject::modeMissile, Point(0.0f, 0.0f), 10.0f);
    // Has length 5 and is normalised: (0.6, 0.8) times a launch force of 2000 gives (1200, 1600).
    missile->launchDirection = Point(3.0f, 4.0f);
    missile->waypoints.assign(1, Point(1000.0f, 0.0f));
    missile->aliveTime = 0.5f;
    missile->steerMissile(started());
    EXPECT_NEAR(missile->motionBody->force.x, 1200.0f, 1e-2f);
    EXPECT_NEAR(missile->motionBody->force.y, 1600.0f, 1e-2f);

    missile->motionBody->force = Point();
    missile->aliveTime = 2.0f;
    // A disabled missile gets no force at all, even though it has a waypoint and is past its
    // launch; -1 below is the value for not disabled.
    missile->disabledTime = 1.0f;
    missile->steerMissile(started());
    EXPECT_EQ(missile->motionBody->force, Point()) << "disabled";
    missile->disabledTime = -1.0f;
    // Now 50 short of the goal, which counts as arrived. The pass only queues the explosion and
    // the death, in that order, and the ticks in run() carry them out on the main thread.
    missile->motionBody->position = Point(950.0f, 0.0f);
    missile->steerMissile(started());
    missile->steerMissile(started());
    ASSERT_EQ(missile->requests.size(), 2u) << "once each, however many sub-steps";
    EXPECT_EQ(missile->requests[0].kind, ObjectRequestKind::Explode);
    EXPECT_EQ(missile->requests[1].kind, ObjectRequestKind::Kill);
    run();
    EXPECT_EQ(missile->explosions, 1);
    EXPECT_TRUE(missile->isDead);
}

TEST_F(AIObjectTest, PlayerShipStopsAtItsWaypointByOrderAndStaysPinnedBeforeTheStart) {
    struct Case {
        int32_t orderState;
        float distance;
        bool arrived;
    };
    TestUnit* ship = playerShip(Point(0.0f, 0.0f), 100.0f);
    // The order state decides how close the ship must come. With a radius of 100, state 1 arrives
    // at 74 but not at 80, and state 5 arrives at 24 but not at 30.
    for (const Case& c : {Case{1, 74.0f, true}, Case{1, 80.0f, false}, Case{0, 70.0f, true}, Case{5, 24.0f, true},
                          Case{5, 30.0f, false}}) {
        ship->orderState = c.orderState;
        ship->waypoints.assign(1, Point(c.distance, 0.0f));
        ship->pathPoints.assign(1, Point(c.distance, 0.0f));
        ship->steerPlayerShip(started());
        EXPECT_EQ(queued(*ship, ObjectRequestKind::EndRoute), c.arrived) << c.orderState << " " << c.distance;
        // Also empties the queue, so that the next case does not find an EndRoute left over from
        // this one.
        ship->serveRequests();
        EXPECT_EQ(ship->waypoints.empty(), c.arrived) << c.orderState << " " << c.distance;
        EXPECT_EQ(ship->pathPoints.empty(), c.arrived) << c.orderState << " " << c.distance;
    }

    game::PhysicsMoment before = started();
    // 0 means not started: each call puts the ship back on homePosition, leaves its heading alone
    // and ignores the waypoint.
    before.battleStartTime = 0.0f;
    ship->homePosition = Point(-300.0f, 40.0f);
    ship->motionBody->heading = 33.0f;
    ship->waypoints.assign(1, Point(5000.0f, 0.0f));
    ship->steerPlayerShip(before);
    ship->steerPlayerShip(before);
    EXPECT_EQ(ship->motionBody->position, Point(-300.0f, 40.0f));
    EXPECT_EQ(ship->motionBody->heading, 33.0f);
    EXPECT_EQ(ship->requests.size(), 1u) << "the trails move once per tick at most";
    EXPECT_TRUE(queued(*ship, ObjectRequestKind::MoveTrails));
    // A second after a hold stamp, orders count again.
    before.battleStartTime = 1.0f;
    before.gameTime = 10.0f;
    // 10 - 9.5 = 0.5 s since the hold, so the ship still gets no force. With 8.9 below it is 1.1 s
    // and the waypoint pulls again.
    before.holdStamp = 9.5f;
    ship->motionBody->force = Point();
    ship->steerPlayerShip(before);
    EXPECT_EQ(ship->motionBody->force, Point());
    before.holdStamp = 8.9f;
    ship->steerPlayerShip(before);
    EXPECT_GT(ship->motionBody->force.x, 0.0f);
}

TEST_F(AIObjectTest, LaterPlayerShipsMakeWayForEarlierOnesOfNoLessHealth) {
    // Both ships have the full 100 health, so only the order of deployment tells them apart.
    TestUnit* first = playerShip(Point(0.0f, 0.0f), 100.0f);
    TestUnit* second = playerShip(Point(150.0f, 0.0f), 100.0f);
    first->steerPlayerShip(started());
    second->steerPlayerShip(started());
    EXPECT_EQ(first->motionBody->force, Point()) << "the first deployed holds its course";
    // (200 - 150) / 100 of a full push, away from the first.
    EXPECT_NEAR(second->motionBody->force.x, 0.5f * 200.0f, 1e-3f);
    EXPECT_EQ(second->deploymentNumber, 1);
}

TEST_F(AIObjectTest, ContactsAreTheFourNearestOfTheStrainAndKeepTheirFirstSighting) {
    TestUnit* self = swarmShip(Point(0.0f, 0.0f));
    TestUnit* earlier = swarmShip(Point(300.0f, 0.0f));
    TestUnit* later = swarmShip(Point(0.0f, 300.0f));  // the same whole gap
    // With a gap of 100 this is the nearest unit of all, so only its strain can keep it out of the
    // contacts.
    TestUnit* other = swarmShip(Point(-200.0f, 0.0f), &strainB_);
    std::vector<TestUnit*> ring;
    for (int i = 0; i < 5; ++i) {
        // From the distances less both radii, the whole gaps of the ring are 191, 202, 214, 226
        // and 239. Together with the 200 of the later ship the four nearest are 191, 200, 202 and
        // 214, and the last two of the ring drop out.
        ring.push_back(swarmShip(Point(150.0f + 20.0f * static_cast<float>(i), -250.0f)));
    }
    game::battleClock = 3.0f;
    self->updateContacts();
    ASSERT_EQ(self->contactCount, 4);
    for (int i = 0; i < 4; ++i) {
        const AIObject* contact = self->contacts[static_cast<std::size_t>(i)].object;
        EXPECT_NE(contact, earlier);
        EXPECT_NE(contact, other) << "another strain";
        EXPECT_EQ(self->contacts[static_cast<std::size_t>(i)].firstSeen, 3.0f);
    }
    EXPECT_EQ(self->contacts[0].object, ring[0]);

    // Away from the ring, only the two at one gap are in reach: the later wins.
    for (TestUnit* r : ring) {
        r->motionBody->position = Point(9000.0f, 9000.0f);
    }
    game::battleClock = 4.0f;
    self->updateContacts();
    ASSERT_EQ(self->contactCount, 1);
    EXPECT_EQ(self->contacts[0].object, later);
    EXPECT_EQ(self->contacts[0].firstSeen, 3.0f) << "a contact that stays keeps its first sighting";
    EXPECT_EQ(self->contactUpdateTime, 4.0f);
    later->motionBody->position = Point(9000.0f, 0.0f);
    // With the later ship gone, the earlier one no longer loses its place at gap 200. It was in
    // reach the whole time but was never a contact, so its sighting starts at 4.0.
    self->updateContacts();
    ASSERT_EQ(self->contactCount, 1);
    EXPECT_EQ(self->contacts[0].object, earlier);
    EXPECT_EQ(self->contacts[0].firstSeen, 4.0f) << "a new contact is first seen now";
}

TEST_F(AIObjectTest, NeighbourScanFollowsItsSkipRulesAndStopsAtThirtyOne) {
    TestUnit* self = swarmShip(Point(0.0f, 0.0f));
    // Only types marked here are considered, which leaves the asteroid out. The friendly bullet is
    // skipped although it is marked.
    self->avoidTypes[game::UNIT_FRIGATE_SHIP] = 1;
    self->avoidTypes[game::UNIT_FRIENDLY_BULLET] = 1;
    TestUnit* bullet = unit(game::UNIT_FRIENDLY_BULLET, -1, Point(10.0f, 0.0f));
    TestUnit* unavoided = unit(game::UNIT_ASTEROID, -1, Point(20.0f, 0.0f));
    // A player ship counts within the strain's attack range x 0.75 (1500).
    TestUnit* near = playerShip(Point(1550.0f, 0.0f));
    TestUnit* far = playerShip(Point(1800.0f, 0.0f));
    EXPECT_EQ(self->scanNeighbours(), 1);
    EXPECT_EQ(self->neighbours[0].object, near);
    EXPECT_EQ(self->neighbours[0].margin, 1500.0f);
    (void)bullet;
    (void)unavoided;
    (void)far;

    // More ships in reach than the neighbour array has places. The scan has to stop at the limit
    // instead of writing past the end.
    for (int i = 0; i < 40; ++i) {
        playerShip(Point(100.0f + static_cast<float>(i), 0.0f));
    }
    EXPECT_EQ(self->scanNeighbours(), AIObject::maxNeighbours);
}

TEST_F(AIObjectTest, ThinkTakesTheNearestPlayerShipUnlessAPlanetOrAnAttackerComesFirst) {
    TestUnit* self = swarmShip(Point(0.0f, 0.0f));
    self->home = self;
    TestUnit* far = playerShip(Point(9000.0f, 0.0f));
    TestUnit* near = playerShip(Point(0.0f, 6000.0f));
    EXPECT_EQ(self->think(), near);

    // A planet closer than the target draws the unit away.
    TestUnit* planet = unit(game::UNIT_PLANET, -1, Point(-3000.0f, 0.0f), 1000.0f);
    self->targetPlanet = planet;
    EXPECT_EQ(self->think(), planet);

    // Whoever hurt it in the last 5 s is the target.
    self->target = nullptr;
    self->targetPlanet = nullptr;
    game::battleClock = 20.0f;
    self->takeDamage(1.0f, far);
    // 24 - 20 = 4 s since the hit, so the attacker is preferred although the other ship is nearer.
    // At 26 the hit is 6 s old and distance decides again.
    game::battleClock = 24.0f;
    EXPECT_EQ(self->think(), far);
    game::battleClock = 26.0f;
    self->target = nullptr;
    EXPECT_EQ(self->think(), near);

    // Every enemy goes for the flagship when the battle says so.
    layer_->allEnemiesOnMothership = true;
    // The farther ship is made the flagship, so choosing it cannot be explained by distance, and
    // the hit is too old to count.
    layer_->motherShip = far;
    self->target = nullptr;
    EXPECT_EQ(self->think(), far);
}

TEST_F(AIObjectTest, SupplyShipChoosesAQueenReactor) {
    TestUnit* supply = swarmShip(Point(0.0f, 0.0f));
    supply->enemyType = AIObject::enemyTypeSupply;
    supply->home = supply;
    EXPECT_EQ(supply->think(), nullptr) << "no queen, no reactor";
    TestUnit* queen = unit(game::UNIT_ENEMY_QUEEN, AIObject::modeQueen, Point(5000.0f, 0.0f), 800.0f);
    TestUnit* reactorA = unit(game::UNIT_QUEEN_REACTOR, -1, Point(5000.0f, 100.0f));
    TestUnit* reactorB = unit(game::UNIT_QUEEN_REACTOR, -1, Point(5000.0f, -100.0f));
    queen->reactors = {reactorA, reactorB};
    // think() finds queens through this list, so the queen has to be entered by hand in addition
    // to being created.
    game::liveQueens.push_back(queen);
    engine::gameSrand(7);
    // A second generator with the same seed foretells the draw. This holds only while think()
    // takes its choice from the first number after gameSrand(); another draw before it would shift
    // the result.
    const int pick = engine::RandomGenerator(7).next() % 2;
    game::GameObject* chosen = supply->think();
    EXPECT_EQ(chosen, pick == 0 ? reactorA : reactorB);
    EXPECT_EQ(supply->supplyDestination, chosen);
    EXPECT_EQ(supply->target, chosen);
    // Its steering keeps to the destination and asks for no think.
    supply->waypoints.assign(1, chosen->getPosition());
    supply->steerEnemyShip(started());
    EXPECT_TRUE(supply->requests.empty());
    // A supply ship is pushed with 1000 where the other swarm ships seek with 2500.
    EXPECT_NEAR(game::vectorLength(supply->motionBody->force), 1000.0f, 1e-2f);
}

TEST_F(AIObjectTest, NearItsTargetPlanetAnEnemyStopsAvoidingPlanetsAndLeaves) {
    TestUnit* self = swarmShip(Point(0.0f, 0.0f));
    TestUnit* planet = unit(game::UNIT_PLANET, -1, Point(9000.0f, 0.0f), 3000.0f);
    self->targetPlanet = planet;
    self->avoidTypes[game::UNIT_PLANET] = 1;
    game::battleClock = 1.0f;
    self->checkTargetPlanet();
    EXPECT_EQ(self->avoidTypes[game::UNIT_PLANET], 1);
    // Now 5500 from the planet's centre, 2500 from its surface. This is near enough to end the
    // avoidance, which would otherwise push the ship away from its own target.
    self->motionBody->position = Point(3500.0f, 0.0f);
    // Only 0.2 s after the check at 1.0, so the new position is not looked at yet; 1.6 is the
    // first time that is late enough.
    game::battleClock = 1.2f;
    self->checkTargetPlanet();
    EXPECT_EQ(self->avoidTypes[game::UNIT_PLANET], 1) << "at most every half second";
    game::battleClock = 1.6f;
    self->checkTargetPlanet();
    EXPECT_EQ(self->avoidTypes[game::UNIT_PLANET], 0);
    EXPECT_FALSE(self->isDead);
    // 3050 from the centre is 50 above the surface, and the limit is twice the ship's own radius,
    // 2 x 50 = 100.
    self->motionBody->position = Point(5950.0f, 0.0f);
    game::battleClock = 2.2f;
    self->checkTargetPlanet();
    EXPECT_TRUE(self->isDead) << "within twice its radius of the surface";
}

TEST(AttackPositionTest, CandidatesFanOutAndTheSearchEndsAfterOneTurn) {
    // Free at once: straight along the direction.
    auto none = [](Point) { return false; };
    // The direction has length 2, yet the point lies exactly 500 away: only its direction counts.
    const auto first = game::firstFreeAttackPoint(Point(100.0f, 0.0f), Point(0.0f, 2.0f), 500.0f, none);
    ASSERT_TRUE(first.has_value());
    EXPECT_NEAR(first->x, 100.0f, 1e-3f);
    EXPECT_NEAR(first->y, 500.0f, 1e-3f);

    // The candidates visited: 0, -5, +5, -10, +10, ... degrees from the direction.
    std::vector<float> angles;
    // Reports every point as taken, which makes the search go through the whole fan. The direction
    // used points to 90 degrees, so subtracting that leaves the offset of each candidate.
    auto record = [&angles](Point p) {
        angles.push_back(game::wrapDegrees(game::vectorAngleDegrees(p) - 90.0f));
        return true;
    };
    EXPECT_FALSE(game::firstFreeAttackPoint(Point(), Point(0.0f, 1.0f), 1000.0f, record).has_value());
    ASSERT_EQ(angles.size(), static_cast<std::size_t>(game::attackCandidateLimit));
    const float expected[] = {0.0f, -5.0f, 5.0f, -10.0f, 10.0f};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_NEAR(angles[i], expected[i], 1e-2f) << i;
    }
    // The third candidate is the first free one.
    int calls = 0;
    // Taken for the first two calls and free at the third, which is the candidate at +5 degrees:
    // 90 + 5 = 95.
    const auto third =
        game::firstFreeAttackPoint(Point(), Point(0.0f, 1.0f), 1000.0f, [&calls](Point) { return ++calls < 3; });
    ASSERT_TRUE(third.has_value());
    EXPECT_NEAR(game::vectorAngleDegrees(*third), 95.0f, 1e-2f);
}

TEST_F(AIObjectTest, StrainValuesComeFromTheStrainAndItsUnitsAddTheirTravel) {
    game::EnemyStrain kind;
    kind.swarmGroupAvoidanceDistance = 450.0f;
    kind.attackRange = 1800.0f;
    kind.strainScore = 33.0f;
    // A plain AIObject, because TestUnit overrides the strain accessors and would answer with its
    // own fields instead of asking the strain.
    auto* ship = new AIObject();
    ship->unitType = game::UNIT_ENEMY_RECON_SHIP;
    ship->strain = &kind;
    world_->addBody(ship)->position = Point(0.0f, 0.0f);
    layer_->addObject(ship);
    EXPECT_EQ(ship->strainIdentity(), &kind);
    EXPECT_EQ(ship->swarmAvoidanceDistance(), 450.0f);
    EXPECT_EQ(ship->strainAttackRange(), 1800.0f);
    EXPECT_EQ(ship->strainScore(), 33.0f);

    // Once a second the distance since the last sample goes to the strain.
    ship->aliveTime = 5.0f;
    game::battleClock = 1.5f;
    // This first update takes the starting sample at the origin. The time step is 0 because the
    // sampling goes by battleClock.
    ship->update(0.0f);
    ship->motionBody->position = Point(300.0f, 400.0f);
    game::battleClock = 2.0f;
    ship->update(0.0f);
    EXPECT_EQ(kind.travelledDistance, 0.0f) << "not a second yet";
    // 1.1 s after the sample at 1.5. The way from (0, 0) to (300, 400) is 500 long, and it is
    // added to the strain, not to the ship.
    game::battleClock = 2.6f;
    ship->update(0.0f);
    EXPECT_FLOAT_EQ(kind.travelledDistance, 500.0f);
    // The strain is a local of this test while the layer still holds the ship, so the pointer must
    // be cleared before the strain goes out of scope.
    ship->strain = nullptr;
}
