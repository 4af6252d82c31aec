// The integration rules of the motion bodies, one sub-step at a time.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/battle/AIObject.h"
#include "game/battle/GameObject.h"
#include "game/battle/MotionBody.h"
#include "game/battle/PhysicsMoment.h"
#include "game/battle/SteeringMath.h"

using engine::Point;
using game::MotionBody;

namespace {

// The default step length, 1/120 s. Tests that work out results by hand pass 0.1 or 0.01 to
// steps() instead, which keeps the expected numbers simple.
constexpr float tick = 1.0f / 120.0f;

class MotionBodyTest : public ::testing::Test {
protected:
    // Returns the fixture's one body, not a fresh one: velocity, heading, force and position carry
    // over from earlier calls, so a test must reset the ones it relies on. With a ramp duration of
    // zero the limit is rampTo at once, but body_.speedLimit takes that value only when the next
    // step runs.
    MotionBody& bodyOfMode(int32_t mode, float speedLimit, float turnRate = 0.0f) {
        body_.movementMode = mode;
        body_.rampTo = speedLimit;
        body_.rampDuration = 0.0f;
        body_.turnRate = turnRate;
        return body_;
    }
    // Leaves moment_.battleClock alone, so however many steps run, a speed ramp stays at the same
    // point until the test moves the clock itself.
    void steps(int count, float dt = tick) {
        for (int i = 0; i < count; ++i) {
            body_.step(dt, moment_);
        }
    }

    // Declared before body_, whose initialiser takes its address; it is therefore also destroyed
    // after the body that points to it.
    game::GameObject owner_;
    MotionBody body_{&owner_};
    game::PhysicsMoment moment_;
};

float speedOf(const MotionBody& body) {
    return game::vectorLength(body.velocity);
}

}  // namespace

TEST(SteeringMathTest, HeadingsRunClockwiseFromPlusY) {
    struct Case {
        Point vector;
        float heading;
    };
    for (const Case& c : {Case{{0.0f, 1.0f}, 0.0f}, Case{{1.0f, 0.0f}, 90.0f}, Case{{0.0f, -1.0f}, 180.0f},
                          Case{{-1.0f, 0.0f}, 270.0f}, Case{{1.0f, 1.0f}, 45.0f}}) {
        EXPECT_NEAR(game::headingOfVector(c.vector), c.heading, 1e-3f) << c.vector.x << "," << c.vector.y;
        // headingVector gives a vector of length one, so the way back is compared with the
        // normalised input: (1, 1) returns as about (0.707, 0.707).
        const Point back = game::headingVector(c.heading);
        const Point unit = game::normalizedVector(c.vector);
        EXPECT_NEAR(back.x, unit.x, 1e-5f);
        EXPECT_NEAR(back.y, unit.y, 1e-5f);
    }
    // A zero vector has no direction and stays zero instead of dividing by its length.
    EXPECT_EQ(game::normalizedVector(Point()), Point());
    // Angles are not headings: they run counter-clockwise from +x, so straight down is 270 here,
    // while the table above gives it the heading 180.
    EXPECT_NEAR(game::vectorAngleDegrees(Point(0.0f, -2.0f)), 270.0f, 1e-2f);
    // The wrapped range keeps +180 as it is: -190 + 360 gives 170, but 180 does not become -180.
    EXPECT_NEAR(game::wrapDegrees(-190.0f), 170.0f, 1e-4f);
    EXPECT_NEAR(game::wrapDegrees(180.0f), 180.0f, 1e-4f);
    // A pose maps the sprite's +y onto the heading.
    const Point ahead = engine::pointApplyAffineTransform(Point(0.0f, 10.0f), game::poseTransform(Point(5.0f, 5.0f), 90.0f));
    // Heading 90 carries the local point (0, 10) to (10, 0), and the position (5, 5) then makes it
    // (15, 5).
    EXPECT_NEAR(ahead.x, 15.0f, 1e-4f);
    EXPECT_NEAR(ahead.y, 5.0f, 1e-4f);
}

TEST_F(MotionBodyTest, SpeedLimitFollowsItsRamp) {
    // The limit is from + (to - from) * sin(progress * 90 degrees). At 11 s half of the two
    // seconds has passed, so it is 100 + 400 * 0.7071 = 382.84. Clocks before the start or past
    // the end are held at 100 and 500, and a duration of zero gives the target at once.
    struct Case {
        float duration;
        float clock;
        float limit;
    };
    // From 100 to 500 starting at 10 s, along a quarter sine.
    for (const Case& c : {Case{0.0f, 10.0f, 500.0f}, Case{2.0f, 10.0f, 100.0f}, Case{2.0f, 11.0f, 382.8427f},
                          Case{2.0f, 13.0f, 500.0f}, Case{2.0f, 9.0f, 100.0f}}) {
        body_.rampFrom = 100.0f;
        body_.rampTo = 500.0f;
        body_.rampStart = 10.0f;
        body_.rampDuration = c.duration;
        moment_.battleClock = c.clock;
        steps(1);
        EXPECT_NEAR(body_.speedLimit, c.limit, 1e-3f) << c.duration << " " << c.clock;
    }
    // Bullets keep the limit they are given.
    body_.unitType = game::UNIT_FRIENDLY_BULLET;
    // The last case left the clock at 9 s, before the ramp starts, so a body that followed its
    // ramp would have this value overwritten with 100.
    body_.speedLimit = 2000.0f;
    steps(1);
    EXPECT_EQ(body_.speedLimit, 2000.0f);
}

TEST_F(MotionBodyTest, PlayerShipBrakesAndTurnsInPlaceWhenTheForceLiesBeside) {
    bodyOfMode(MotionBody::modePlayerShip, 500.0f, 40.0f);
    // A waypoint keeps this apart from the case without orders in the next test, where the ship
    // brakes as well.
    owner_.waypoints.assign(1, Point(1000.0f, 0.0f));
    body_.heading = 0.0f;
    body_.velocity = Point(0.0f, 300.0f);
    body_.force = Point(1.0f, 0.0f);
    steps(1, 0.1f);
    // The force lies 90 degrees off the heading, so the ship does not accelerate. It turns 40 *
    // 0.1 = 4 degrees, and its speed is multiplied by 1 - 0.1 / 0.835 = 0.880, from 300 to about
    // 264.
    EXPECT_NEAR(body_.heading, 4.0f, 1e-4f) << "turns clockwise toward +x at the turn rate";
    EXPECT_NEAR(speedOf(body_), 300.0f * (1.0f - 0.1f / 0.835f), 1e-3f) << "brakes";

    // Within 45 degrees the force accelerates at the speed limit per second.
    body_.velocity = Point(0.0f, 100.0f);
    body_.heading = 0.0f;
    body_.force = Point(0.0f, 50.0f);
    steps(1, 0.1f);
    // The gain is 500 * 0.1 = 50. The force's own length of 50 does not enter; it only gives the
    // direction.
    EXPECT_NEAR(body_.velocity.y, 150.0f, 1e-3f);
    // Each step moves the body with the velocity it has just computed: 264.07 * 0.1 from the
    // braking step plus 150 * 0.1 from this one.
    EXPECT_NEAR(body_.position.y, 30.0f * (1.0f - 0.1f / 0.835f) + 15.0f, 1e-3f);
}

TEST_F(MotionBodyTest, PlayerShipWithoutOrdersComesToRestBelowFive) {
    bodyOfMode(MotionBody::modePlayerShip, 500.0f, 40.0f);
    body_.velocity = Point(100.0f, 0.0f);
    steps(1, 0.1f);
    EXPECT_NEAR(speedOf(body_), 100.0f * (1.0f - 0.1f / 0.835f), 1e-3f);
    body_.velocity = Point(5.5f, 0.0f);
    steps(1, 0.1f);
    // The threshold is tested after braking, since 5.5 itself is above five. Braking by a constant
    // factor alone would only shrink the speed and never bring it to zero.
    EXPECT_EQ(body_.velocity, Point()) << "5.5 brakes to 4.8 and stops";
}

TEST_F(MotionBodyTest, StandingPlayerShipTurnsToItsFacePointAndForgetsIt) {
    bodyOfMode(MotionBody::modePlayerShip, 500.0f, 90.0f);
    body_.heading = 0.0f;
    owner_.facePoint = Point(100.0f, 0.0f);
    steps(5, 0.1f);
    // The face point lies at heading 90 and 1 stands for a clockwise turn. Five steps of 90 * 0.1
    // = 9 degrees make half of the way.
    EXPECT_EQ(body_.faceTurnDirection, 1);
    EXPECT_NEAR(body_.heading, 45.0f, 1e-3f);
    steps(30, 0.1f);
    // Thirty more steps could turn the ship by 270 degrees, so a heading still near 90 shows that
    // it stops on arrival.
    EXPECT_EQ(body_.faceTurnDirection, 0);
    EXPECT_NEAR(body_.heading, 90.0f, 1.0f);
    // The pass asked for the point to go and turns no further; the main
    // thread forgets it when it serves the request.
    EXPECT_EQ(owner_.facePoint, Point(100.0f, 0.0f));
    // Many steps run after the arrival, yet only one request is queued.
    ASSERT_EQ(owner_.requests.size(), 1u);
    owner_.serveRequests();
    EXPECT_EQ(owner_.facePoint, Point());
}

TEST_F(MotionBodyTest, SwarmShipFliesAtItsLimitAndTurnsFreelyOnlyAtLaunch) {
    bodyOfMode(MotionBody::modeSwarmShip, 800.0f);
    struct Case {
        float aliveTime;
        float minTurn;
        float maxTurn;
    };
    for (const Case& c : {Case{6.0f, 0.5f, 1.5f + 1e-3f}, Case{1.0f, 10.0f, 180.0f}}) {
        owner_.aliveTime = c.aliveTime;
        body_.heading = 0.0f;
        body_.velocity = Point(0.0f, 800.0f);
        // This force has the heading 225, which is 135 degrees to the left, far more than the
        // older ship may turn in one step. Its upper bound of 1.5 degrees per 1/120 s amounts to
        // 180 degrees a second.
        body_.force = Point(-60000.0f, -60000.0f);
        steps(1);
        // A small left turn may be stored as 359 or as -1; wrapping makes both of them one degree.
        const float turned = std::fabs(game::wrapDegrees(body_.heading));
        EXPECT_GE(turned, c.minTurn) << c.aliveTime;
        EXPECT_LE(turned, c.maxTurn) << c.aliveTime;
        EXPECT_GE(speedOf(body_), 800.0f - 1e-2f) << "never slower than the limit";
    }
    // Without steering it keeps flying ahead.
    owner_.aliveTime = 6.0f;
    body_.heading = 90.0f;
    body_.velocity = Point();
    body_.position = Point();
    body_.force = Point();
    steps(1);
    // The speed goes from zero to the limit within a single step and points along the heading,
    // here +x.
    EXPECT_NEAR(body_.velocity.x, 800.0f, 1e-2f);
    EXPECT_NEAR(body_.velocity.y, 0.0f, 1e-2f);
}

TEST_F(MotionBodyTest, SwarmShipSurvivesForcesThatAreNotNumbersOrAbsurd) {
    bodyOfMode(MotionBody::modeSwarmShip, 800.0f);
    owner_.aliveTime = 6.0f;
    body_.position = Point(10.0f, 20.0f);
    // NaN spreads through all arithmetic, so once in the position it would stay there for every
    // later step.
    body_.force = Point(std::numeric_limits<float>::quiet_NaN(), 0.0f);
    steps(1);
    EXPECT_EQ(body_.position, Point(10.0f, 20.0f)) << "a step that is not a number moves nothing";
    EXPECT_FALSE(std::isnan(body_.velocity.x));

    body_.heading = 0.0f;
    body_.velocity = Point(0.0f, 800.0f);
    body_.force = Point(5e6f, 0.0f);
    steps(1);
    // The force points 90 degrees to the side, so an unchanged heading shows that it was replaced
    // and not merely capped.
    EXPECT_NEAR(body_.heading, 0.0f, 1e-3f) << "an absurd force becomes the heading";

    // The battle is decided: swarm ships stop where they are.
    moment_.noDamage = true;
    // The ship was flying at its limit a step ago, so it is the flag alone that holds it here.
    const Point before = body_.position;
    steps(5);
    EXPECT_EQ(body_.position, before);
}

TEST_F(MotionBodyTest, MissileWithoutTurnRateFliesStraightAndSlowsByOnePerSecond) {
    bodyOfMode(MotionBody::modeMissile, 3000.0f, 0.0f);
    body_.velocity = Point(0.0f, 100.0f);
    steps(100, 0.01f);
    // A hundred steps of 0.01 s make one second, which costs one unit of speed. The tolerance
    // covers the rounding of a hundred subtractions.
    EXPECT_NEAR(body_.velocity.y, 99.0f, 1e-3f);
    EXPECT_EQ(body_.velocity.x, 0.0f);
    EXPECT_EQ(body_.position.x, 0.0f);
    EXPECT_NEAR(body_.heading, 0.0f, 1e-4f);

    // With a turn rate the velocity turns at most that fast toward the heading.
    bodyOfMode(MotionBody::modeMissile, 3000.0f, 90.0f);
    body_.heading = 0.0f;
    body_.velocity = Point(1000.0f, 0.0f);
    body_.force = Point(1.0f, 0.0f);
    steps(1, 0.1f);
    // The angle is measured from +y, the heading before the step: 90 degrees per second over 0.1 s
    // gives 9.
    EXPECT_NEAR(game::angleBetweenDegrees(body_.velocity, Point(0.0f, 1.0f)), 9.0f, 1e-2f);
}

TEST_F(MotionBodyTest, VelocityThatIsNotANumberReadsAndStoresAsZero) {
    body_.setVelocity(std::numeric_limits<float>::quiet_NaN(), 3.0f);
    // One bad component voids both, so the valid 3 is dropped too.
    EXPECT_EQ(body_.velocity, Point());
    body_.velocity = Point(1.0f, std::numeric_limits<float>::quiet_NaN());
    // Writing the field directly goes past setVelocity, so the getter has to check for itself.
    EXPECT_EQ(body_.getVelocity(), Point());
    // Outlines keep at most 256 points.
    body_.setLocalOutline(std::vector<Point>(300, Point(1.0f, 1.0f)));
    // The count and the stored vector are cut alike, so a loop up to the count stays inside the
    // vector.
    EXPECT_EQ(body_.outlinePointCount, MotionBody::maxOutlinePoints);
    EXPECT_EQ(body_.collisionOutline.size(), 256u);
}

TEST_F(MotionBodyTest, RestartingTheRampStopsTheShipUnlessItHolds) {
    body_.rampTo = 900.0f;
    owner_.waypoints.assign(1, Point(100.0f, 0.0f));
    owner_.orderState = 1;
    body_.restartSpeedRamp(0.5f, 12.0f);
    EXPECT_TRUE(owner_.waypoints.empty());
    EXPECT_EQ(owner_.orderState, 5);
    moment_.battleClock = 12.25f;
    steps(1);
    // A quarter second into a half-second ramp from zero: 900 * sin(45 degrees) is about 636.4.
    EXPECT_NEAR(body_.speedLimit, 900.0f * std::sin(0.25f / 0.5f * 1.5707964f), 1e-2f);

    game::AIObject holding;
    MotionBody held(&holding);
    holding.holdFlag = true;
    holding.waypoints.assign(1, Point(100.0f, 0.0f));
    held.restartSpeedRamp(0.1f, 3.0f);
    // The hold flag protects only the orders; the ramp still restarts, as the new rampStart shows.
    EXPECT_EQ(holding.waypoints.size(), 1u);
    EXPECT_EQ(held.rampStart, 3.0f);
}
