/*
 * Puts battle objects through the events that change their state, such as leaving the battle,
 * taking move orders, losing group members and feeling forces, and checks what each leaves behind.
 * Most tests add probes to the fixture's collision world and layer, call one operation and then
 * read the object's fields and hook counters. The game clocks and the body id counter are globals
 * that the tests write directly, so a value has to be in place before the call that reads it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "support/BattleTestSupport.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/GameLayer.h"
#include "game/battle/MotionBody.h"
#include "game/battle/UnitTypePredicates.h"
#include "support/LogCapture.h"

using namespace battle_test;
using engine::Point;

namespace {

class GameObjectTest : public BattleTest {};

// A probe that counts the hooks the group and target operations run.
class OrderedShip : public ProbeObject {
public:
    using ProbeObject::ProbeObject;
    int ordersCleared = 0;
    int guardPointsCleared = 0;

protected:
    // Both overrides only count and do not call the base hook, so a test sees that the hook ran
    // and nothing of its usual effect.
    void clearOrders() override { ++ordersCleared; }
    void clearGuardPoint() override { ++guardPointsCleared; }
};

}  // namespace

TEST(UnitTypePredicatesTest, EachPredicateAnswersTrueExactlyForItsCodes) {
    const std::set<int> ships = {0, 2, 3, 4, 5, 10, 22, 34, 36};
    const std::set<int> playerSide = {0, 2, 3, 4, 5, 23, 25, 26, 31, 34, 35, 36};
    const std::set<int> playerShips = {0, 2, 5, 31, 34, 36};
    const std::set<int> bullets = {11, 12};
    // The range runs past both ends of the sets, so negative codes and codes above 36 must answer
    // false everywhere. The sets overlap without nesting: 31 is a player ship but no ship type,
    // and 35 is on the player's side but is neither.
    for (int code = -2; code <= 40; ++code) {
        SCOPED_TRACE(code);
        EXPECT_EQ(game::isShipType(code), ships.count(code) == 1);
        EXPECT_EQ(game::isPlayerSideType(code), playerSide.count(code) == 1);
        EXPECT_EQ(game::isPlayerShipType(code), playerShips.count(code) == 1);
        EXPECT_EQ(game::isBulletType(code), bullets.count(code) == 1);
    }
}

TEST_F(GameObjectTest, KillRunsTheDefeatHookButDeactivateDoesNot) {
    ProbeObject* killed = addProbe("killed", game::UNIT_MOTHER_SHIP);
    ProbeObject* deactivated = addProbe("deactivated", game::UNIT_MOTHER_SHIP);
    ProbeObject* removed = addProbe("removed");
    killed->kill();
    deactivated->deactivate();
    // Killing an object that has already left must do nothing more: the defeat hook stays at 0 and
    // the leave hook at 1.
    deactivated->kill();
    removed->unregister();
    removed->kill();
    EXPECT_EQ(killed->killedHooks, 1);
    EXPECT_EQ(deactivated->killedHooks, 0);
    EXPECT_EQ(deactivated->leftBattleHooks, 1) << "an enemy's spawner count drops once, whichever way it left";
    EXPECT_TRUE(deactivated->motionBody->isSkipped);
    EXPECT_EQ(deactivated->motionBody->position, game::battleParkingPoint());
    EXPECT_EQ(removed->killedHooks, 0) << "a removed object is not killed";
    EXPECT_FALSE(removed->isDead);
}

TEST_F(GameObjectTest, ParkingPointLiesBeyondTheBattleMap) {
    // 81920 / 2560 + 1 = 33 cells, extent 33 x 5120.
    EXPECT_EQ(game::CollisionWorld::parkingPointFor(81920), Point(153960.0f, 153960.0f));
    // Exact comparison works here because whole numbers below 2^24 have exact float values.
    EXPECT_EQ(game::battleParkingPoint(), Point(153960.0f, 153960.0f));
}

TEST_F(GameObjectTest, MoveTargetsRespectAForcedOrderUntilItsWaypointsAreUsed) {
    ProbeObject* ship = addProbe("ship");
    // A nonzero time shows that the order's time was copied from the game clock and is not just
    // the field's starting value.
    game::gameTime = 12.5f;
    ship->setMoveTarget(Point(100.0f, 0.0f), true);
    EXPECT_TRUE(ship->forcedOrder);
    EXPECT_EQ(ship->forcedOrderTarget, Point(100.0f, 0.0f));
    EXPECT_EQ(ship->forcedOrderTime, 12.5f);

    ship->setMoveTarget(Point(5.0f, 5.0f), false);
    EXPECT_EQ(ship->waypoints, std::vector<Point>{Point(100.0f, 0.0f)}) << "ignored while forced waypoints remain";
    EXPECT_TRUE(ship->forcedOrder);

    // Emptying the list stands for a ship that has used up its waypoints. The flag is still set
    // here, so it is the remaining waypoints, not the flag alone, that hold off a normal order.
    ship->waypoints.clear();
    ship->setMoveTarget(Point(5.0f, 5.0f), false);
    EXPECT_EQ(ship->waypoints, std::vector<Point>{Point(5.0f, 5.0f)});
    EXPECT_FALSE(ship->forcedOrder);
    EXPECT_EQ(ship->forcedOrderTarget, Point(100.0f, 0.0f)) << "only a forced order sets its target";

    ship->setMoveTarget(Point(7.0f, 7.0f), true);
    ship->setMoveTarget(Point(8.0f, 8.0f), true);
    EXPECT_EQ(ship->waypoints, std::vector<Point>{Point(8.0f, 8.0f)}) << "a forced order replaces a forced order";
}

TEST_F(GameObjectTest, RemovingTheSecondToLastMemberDissolvesTheGroup) {
    auto* leader = new OrderedShip(&log_, "leader", game::UNIT_FRIGATE_SHIP);
    world_->addBody(leader);
    leader->motionBody->position = Point(300.0f, 400.0f);
    layer_->addObject(leader);
    ProbeObject* a = addProbe("a");
    ProbeObject* b = addProbe("b");
    ProbeObject* c = addProbe("c");
    // The links are set by hand in both directions, since dissolving the group has to clear the
    // leader's list and the last member's list alike.
    leader->groupMembers = {a, b, c};
    for (ProbeObject* member : {a, b, c}) {
        member->groupLeaders = {leader};
    }
    // Any state other than 5 would do, so that the change at the dissolve can be seen.
    leader->orderState = 1;

    leader->removeGroupMember(a);
    EXPECT_EQ(leader->groupMembers.size(), 2u) << "two members still make a group";
    EXPECT_EQ(leader->orderState, 1);

    // Three members went to two, and now one would be left, so c is dropped as well. The leader
    // then gets an unforced waypoint at its own position.
    leader->removeGroupMember(b);
    EXPECT_TRUE(leader->groupMembers.empty());
    EXPECT_TRUE(c->groupLeaders.empty()) << "the last member forgets its leader";
    EXPECT_EQ(leader->orderState, 5);
    EXPECT_EQ(leader->waypoints, std::vector<Point>{Point(300.0f, 400.0f)});
    EXPECT_FALSE(leader->forcedOrder);
    EXPECT_EQ(leader->ordersCleared, 1);

    testing_support::LogCapture log;
    // Neither pair is linked any more: a was removed above and c lost its leader in the dissolve.
    // Each call logs the line once, which makes two, and the links stay as they are.
    leader->removeGroupMember(a);
    c->unlinkGroupMember(leader);
    EXPECT_EQ(std::count(log.lines().begin(), log.lines().end(), "JOKU PIELESSÄ!"), 2);
}

TEST_F(GameObjectTest, ResetTargetPointsClearsTheGuardPointOfShipsOnly) {
    auto* ship = new OrderedShip(&log_, "ship", game::UNIT_FRIGATE_SHIP);
    auto* planet = new OrderedShip(&log_, "planet", game::UNIT_PLANET);
    layer_->addObject(ship);
    layer_->addObject(planet);
    // Only the ship is given to the collision world, so the reset also has to cope with the
    // planet, which is not in it.
    world_->addBody(ship)->faceTurnDirection = -1;
    for (OrderedShip* object : {ship, planet}) {
        object->facePoint = Point(1.0f, 1.0f);
        object->resetTargetPoints();
        EXPECT_EQ(object->facePoint, Point());
    }
    EXPECT_EQ(ship->motionBody->faceTurnDirection, 0);
    EXPECT_EQ(ship->guardPointsCleared, 1);
    EXPECT_EQ(planet->guardPointsCleared, 0);
}

TEST_F(GameObjectTest, BodilessObjectsAnswerWithZerosAndIgnoreForces) {
    ProbeObject* part = addProbe("part", game::UNIT_SHIP_PART_ENGINE, false);
    EXPECT_EQ(part->getPosition(), Point());
    EXPECT_EQ(part->getVelocity(), Point());
    EXPECT_EQ(part->getAngle(), 0.0f);
    part->addForce(10.0f, 10.0f);

    ProbeObject* ship = addProbe("ship");
    game::battleClock = 4.0f;
    // Forces add up until they are used: 3 + 1 and 4 + 0 give (4, 4), stamped with the battle
    // clock.
    ship->addForce(3.0f, 4.0f);
    ship->addForce(1.0f, 0.0f);
    EXPECT_EQ(ship->motionBody->force, Point(4.0f, 4.0f));
    EXPECT_EQ(ship->motionBody->forceTime, 4.0f);
    // Only x is not a number, yet the whole vector reads as zero, so the valid y of 1 is dropped
    // too.
    ship->motionBody->velocity = Point(std::numeric_limits<float>::quiet_NaN(), 1.0f);
    EXPECT_EQ(ship->getVelocity(), Point()) << "a velocity that is not a number reads as zero";
    ship->setPositionAndAngle(Point(9.0f, 8.0f), 45.0f);
    EXPECT_EQ(ship->getPosition(), Point(9.0f, 8.0f));
    EXPECT_EQ(ship->getAngle(), 45.0f);
}

TEST_F(GameObjectTest, BodyIdsAreSixtyFourBitAndNeverRepeat) {
    ProbeObject* a = addProbe("a");
    ProbeObject* b = addProbe("b");
    EXPECT_EQ(b->motionBody->bodyId, a->motionBody->bodyId + 1);
    static_assert(sizeof(a->motionBody->bodyId) == 8);
    // A pair key of two large ids still fits.
    game::MotionBody::nextBodyId = int64_t{3000000000};
    // 3000000000 is above 2147483647, the largest signed 32-bit value, so a narrower id could not
    // hold it.
    ProbeObject* c = addProbe("c");
    EXPECT_EQ(c->motionBody->bodyId, int64_t{3000000000});
}
