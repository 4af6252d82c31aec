/*
 * Advances one battle object by a sub-step: accumulated force becomes velocity, and velocity
 * becomes position and heading. The step method first refreshes the speed limit from its ramp,
 * then picks an integrator by movement mode; each integrator caps its velocity at that limit and
 * hands it to moveAlong, which stores the result. Integrators read the force but do not clear it;
 * consumeForce does that. The outline and ramp setters only prepare state that later steps and
 * collision tests use.
 */
#include "game/battle/MotionBody.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "game/battle/AIObject.h"
#include "game/battle/GameObject.h"
#include "game/battle/PhysicsMoment.h"
#include "game/battle/SteeringMath.h"
#include "game/battle/UnitTypePredicates.h"

namespace game {

using engine::Point;

int64_t MotionBody::nextBodyId = 1;

namespace {

constexpr float halfPi = 1.5707963267948966f;
// Braking loses dt / 0.835 of the speed per step.
constexpr float brakingTime = 0.835f;
// Applied once per sub-step without scaling by dt, so the loss per second depends on the sub-step
// length. Missiles with a turn rate use it too.
constexpr float swarmDrag = 0.99f;
constexpr float absurdForce = 100000.0f;
// Swarm ships turn almost freely while they leave their spawner.
constexpr float launchTurnCap = 20000.0f;
constexpr float cruiseTurnCap = 180.0f;
constexpr float launchTurnSeconds = 5.0f;

bool isFinitePoint(Point p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// fmod keeps the sign of its dividend, so -30 stays -30 and needs the added turn to become 330;
// 725 gives 5.
float wrapHeading(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    return wrapped < 0.0f ? wrapped + 360.0f : wrapped;
}

Point scaledTo(Point v, float length) {
    return normalizedVector(v) * length;
}

}  // namespace

// The unit type is copied once, so a later change on the owner does not reach the body. Without an
// owner it stays -1.
MotionBody::MotionBody(GameObject* bodyOwner) : owner(bodyOwner), bodyId(nextBodyId++) {
    if (owner != nullptr) {
        unitType = owner->unitType;
    }
}

Point MotionBody::getVelocity() const {
    if (std::isnan(velocity.x) || std::isnan(velocity.y)) {
        return {};
    }
    return velocity;
}

// One NaN component discards both. Infinity passes, so callers that may produce it must test for
// it first.
void MotionBody::setVelocity(float vx, float vy) {
    velocity = (std::isnan(vx) || std::isnan(vy)) ? Point() : Point(vx, vy);
}

void MotionBody::consumeForce() {
    lastForce = force;
    force = Point();
}

void MotionBody::setLocalOutline(const std::vector<Point>& outline) {
    std::size_t count = outline.size();
    if (count > static_cast<std::size_t>(maxOutlinePoints)) {
        engine::logMessage("BODY OUTLINE HAS %d POINTS, KEEPING %d", static_cast<int>(count), maxOutlinePoints);
        count = maxOutlinePoints;
    }
    localOutline.assign(outline.begin(), outline.begin() + static_cast<std::ptrdiff_t>(count));
    outlinePointCount = static_cast<int32_t>(count);
    localOutlineCentre = Point();
    if (!localOutline.empty()) {
        Point low = localOutline.front();
        Point high = low;
        for (const Point& p : localOutline) {
            low = {std::min(low.x, p.x), std::min(low.y, p.y)};
            high = {std::max(high.x, p.x), std::max(high.y, p.y)};
        }
        // This is the middle of the bounding box, not the mean of the points: (0,0), (10,0),
        // (10,4) give (5,2).
        localOutlineCentre = {(low.x + high.x) / 2.0f, (low.y + high.y) / 2.0f};
    }
    // All three outlines keep the same length, so an index names the same corner in each. These
    // two hold (0, 0) until they are placed.
    worldOutline.assign(count, Point());
    collisionOutline.assign(count, Point());
}

void MotionBody::restartSpeedRamp(float duration, float clock) {
    rampFrom = 0.0f;
    rampStart = clock;
    // A negative duration becomes 0, which step treats as no ramp; it also keeps the upper bound
    // of the clamp there from falling below its lower bound.
    rampDuration = std::max(duration, 0.0f);
    auto* unit = dynamic_cast<AIObject*>(owner);
    if (owner != nullptr && (unit == nullptr || !unit->holdFlag)) {
        owner->waypoints.clear();
        owner->orderState = 5;
    }
}

// Starting from the current limit avoids a jump when an earlier ramp is still running.
void MotionBody::rampSpeedTo(float limit, float clock) {
    rampFrom = speedLimit;
    rampTo = limit;
    rampStart = clock;
}

void MotionBody::step(float dt, const PhysicsMoment& moment) {
    bodyTime += dt;
    if (!isBulletType(unitType)) {
        // A zero duration must be handled apart, because the ramp divides by it.
        if (rampDuration == 0.0f) {
            speedLimit = rampTo;
        } else {
            const float elapsed = std::clamp(moment.battleClock - rampStart, 0.0f, rampDuration);
            // The sine rises fast and levels off: from 0 to 500 over 2 seconds, the limit after 1
            // second is already about 354.
            speedLimit = rampFrom + (rampTo - rampFrom) * std::sin(elapsed / rampDuration * halfPi);
        }
    }
    switch (movementMode) {
        case modeSwarmShip: stepSwarmShip(dt, moment); break;
        case modePlayerShip:
        case modeQueen: stepPlayerShip(dt); break;
        case modeMissile: stepMissile(dt); break;
        default: break;
    }
}

void MotionBody::stepSwarmShip(float dt, const PhysicsMoment& moment) {
    if (moment.noDamage) {
        return;
    }
    const Point h = headingVector(heading);
    if (std::fabs(force.x) > absurdForce || std::fabs(force.y) > absurdForce) {
        force = h;
    }
    // With almost no steering force the ship is pushed along its heading, so it keeps flying
    // straight.
    if (vectorLength(force) < 1.0f) {
        force = h * 100.0f;
    }
    const Point a = force * (forceScale / mass * dt);
    // A NaN force passes both comparisons above and is caught here, as is a division by zero mass;
    // position, velocity and heading then keep their old values.
    if (!isFinitePoint(a)) {
        return;
    }
    Point v = (getVelocity() + a) * swarmDrag;
    const float aliveTime = owner != nullptr ? owner->aliveTime : 0.0f;
    // With dt at 1/60 the cruise cap is 3 degrees per step, while the launch cap is about 333 and
    // so limits nothing.
    const float cap = (aliveTime < launchTurnSeconds ? launchTurnCap : cruiseTurnCap) * dt;
    if (angleExceeds(h, v, cap)) {
        v = turnVectorToward(h, v, cap) * vectorLength(v);
    }
    // Swarm ships always fly at their speed limit: a velocity short of it is
    // topped up along the heading, and one still short (it points away from
    // the heading) is stretched to the limit.
    const float speed = vectorLength(v);
    if (speed <= speedLimit) {
        // At limit 500, a speed of 300 along the heading gains 200 and is done; 300 at right
        // angles to it only reaches about 361 and is stretched. A speed of 250 straight against
        // the heading cancels to zero, so the heading supplies the direction.
        v = v + h * (speedLimit - speed);
        if (vectorLength(v) < speedLimit) {
            v = scaledTo(vectorLength(v) > 0.0f ? v : h, speedLimit);
        }
    } else {
        v = scaledTo(v, speedLimit);
    }
    moveAlong(v, dt, true);
}

// A result that is not finite leaves the position alone. At speeds up to 1 the old heading is
// kept, since so short a vector gives no dependable direction.
void MotionBody::moveAlong(Point v, float dt, bool headingFollows) {
    const Point moved = position + v * dt;
    if (isFinitePoint(moved)) {
        position = moved;
    }
    setVelocity(v.x, v.y);
    if (headingFollows && vectorLength(v) > 1.0f) {
        heading = headingOfVector(v);
    }
}

float MotionBody::turnHeadingToward(float target, float dt) {
    const float current = wrapHeading(heading);
    const float difference = wrapDegrees(wrapHeading(target) - current);
    // Within 5 degrees the turn shrinks in proportion: 2 degrees away turns at 0.4 of the rate.
    // There is no overshoot while turnRate * dt is at most 5 degrees. The returned difference is
    // the one measured before this turn.
    const float k = std::fabs(difference) < 5.0f ? std::fabs(difference) / 5.0f : 1.0f;
    const float turn = turnRate * dt * k;
    heading = current + (difference > 0.0f ? turn : -turn);
    return difference;
}

void MotionBody::stepPlayerShip(float dt) {
    Point v = getVelocity();
    const float forceLength = vectorLength(force);
    const Point f = normalizedVector(force);
    float alpha = angleBetweenDegrees(f, headingVector(heading));
    if (std::isnan(alpha) || alpha * halfPi / 90.0f < 1.19209e-7f) {
        alpha = 0.0f;
    }
    // The angle alpha was taken before this turn, so thrusting or braking is decided on the old
    // heading.
    if (forceLength > 0.0f) {
        turnHeadingToward(headingOfVector(f), dt);
    }

    GameObject::RouteView route;
    if (owner != nullptr) {
        route = owner->routeView();
    }
    const bool hasWaypoints = owner != nullptr && route.waypointsLeft(owner->waypoints) > 0;
    const bool hasOrders = hasWaypoints || (owner != nullptr && !route.pathCleared && !owner->pathPoints.empty());
    // The ship turns to a face point only when nearly at rest with no route left. A face point
    // within 1 of the origin counts as none.
    if (owner != nullptr && vectorLength(route.facePoint) > 1.0f && vectorLength(v) < 5.0f && !hasOrders) {
        const float difference = turnHeadingToward(headingOfVector(route.facePoint - position), dt);
        faceTurnDirection = difference > 0.0f ? 1 : -1;
        if (std::fabs(difference) < 1.0f) {
            faceTurnDirection = 0;
            owner->queueRequest({ObjectRequestKind::FaceReached, 0, route.facePoint});
        }
    }

    const float braking = 1.0f - dt / brakingTime;
    if (alpha < 45.0f) {
        // Only the direction of the force matters here, not its strength or the mass. The gain is
        // speedLimit per second, so a straight run from rest takes about one second to reach the
        // limit.
        v = v + f * (speedLimit * dt);
    } else {
        v = v * braking;
        // Proportional braking alone would only approach zero, so a small remainder is dropped to
        // stop the ship.
        if (vectorLength(v) < 4.0f) {
            v = Point();
        }
    }
    if (!hasWaypoints && forceLength == 0.0f) {
        v = v * braking;
        if (vectorLength(v) <= 5.0f) {
            v = Point();
        }
    }
    if (vectorLength(v) > speedLimit) {
        v = scaledTo(v, speedLimit);
    }
    // The heading turns separately at the turn rate, so the ship may drift sideways to its nose.
    moveAlong(v, dt, false);
    heading = wrapHeading(heading);
}

void MotionBody::stepMissile(float dt) {
    const Point h = headingVector(heading);
    const bool forceFree = force.x == 0.0f && force.y == 0.0f;
    const Point start = getVelocity();
    Point v;
    // A turn rate of 0, which ObjectPool::acquireMissile sets at launch, selects flight without
    // drag or turn cap.
    if (turnRate != 0.0f) {
        v = (start + force * (forceScale / mass * dt)) * swarmDrag;
        if (forceFree && vectorLength(start) > 0.0f) {
            // Without force a turning missile loses a fixed 100 per sub-step after drag: 350
            // becomes 346.5, then 246.5. The other branch loses only 1 per second.
            const float speed = vectorLength(v) - 100.0f;
            v = speed > 0.0f ? scaledTo(v, speed) : Point();
        }
        const float cap = turnRate * dt;
        if (angleBetweenDegrees(h, v) > cap) {
            v = turnVectorToward(h, v, cap) * vectorLength(v);
        }
    } else {
        v = start + force * (forceScale / mass * dt);
        if (forceFree && vectorLength(start) > 0.0f) {
            const float speed = vectorLength(v) - dt;
            v = speed > 0.0f ? scaledTo(v, speed) : Point();
        }
    }
    if (vectorLength(v) > speedLimit) {
        v = scaledTo(v, speedLimit);
    }
    moveAlong(v, dt, true);
    // A missing owner yields a zero face point, so the block below runs only with an owner. It
    // turns the nose after the move, leaving this step's velocity as it was.
    const Point face = owner != nullptr ? owner->routeView().facePoint : Point();
    if (vectorLength(face) > 0.05f) {
        const float difference = turnHeadingToward(headingOfVector(face - position), dt);
        heading = wrapHeading(heading);
        if (std::fabs(difference) < 1.0f) {
            faceTurnDirection = 0;
            owner->queueRequest({ObjectRequestKind::FaceReached, 0, face});
        }
    }
}

}  // namespace game
