// The steering behaviours of AIObject. They run in the physics pass, once per
// sub-step, and only add forces to the unit's body; whatever else they decide
// (waypoints reached included) goes out as a request.
#include <algorithm>
#include <cmath>

#include "game/battle/AIObject.h"
#include "game/battle/CollisionWorld.h"
#include "game/battle/MotionBody.h"
#include "game/battle/PhysicsMoment.h"
#include "game/battle/SteeringMath.h"
#include "game/gui/PolylineGeometry.h"

namespace game {

using engine::Point;

namespace {

constexpr float playerPush = 200.0f;
constexpr float pathLookAhead = 2000.0f;
constexpr float holdAfterStamp = 1.0f;
constexpr float launchPush = 3000.0f;
constexpr float swarmLaunchSeconds = 2.0f;
constexpr float supplyLaunchSeconds = 3.0f;
constexpr float supplyPush = 1000.0f;
constexpr float seekReach = 2500.0f;
constexpr float contactRampSeconds = 0.5f;
constexpr float separationPush = 12000.0f;
constexpr float alignmentPush = 3000.0f;
constexpr float missileLaunchSeconds = 1.0f;
constexpr float missileLaunchPush = 2000.0f;
constexpr float missileThrust = 4000.0f;
constexpr float missileSpreadFrom = 1500.0f;
constexpr float missileSpreadRange = 1250.0f;
constexpr float missileFuse = 100.0f;

// Compares exactly, with no tolerance, since (0, 0) serves here as the mark for "nothing found" or
// "no push".
bool isZero(Point p) {
    return p.x == 0.0f && p.y == 0.0f;
}

// What the swarm's separation reads of another unit: from the pass's compact
// copy while its slot still holds the unit, else from the unit itself (the
// same values either way).
struct OtherUnit {
    bool gone = true;
    bool hasBody = false;
    Point position;
    Point velocity;
    float radius = 0.0f;
};

// The pass copy is matched by slot and object together, so a slot that has gone to another unit
// yields null and the object itself is read.
OtherUnit readOtherUnit(const CollisionWorld* world, int32_t slot, const GameObject* other) {
    OtherUnit unit;
    if (const PassBody* copy = world != nullptr ? world->passBody(slot, other) : nullptr) {
        unit.gone = copy->gone;
        unit.hasBody = true;
        unit.position = copy->position;
        unit.velocity = copy->velocity;
        unit.radius = copy->radius;
        return unit;
    }
    // Tested before any field of the object is read; a gone unit returns with the defaults.
    unit.gone = isObjectGone(other);
    if (unit.gone) {
        return unit;
    }
    const MotionBody* body = other->motionBody;
    unit.hasBody = body != nullptr;
    // A unit without a body still gets a position here, with zero velocity. The contact loop of
    // steerEnemyShip rejects such units, while applyNeighbourSeparation still keeps clear of them.
    unit.position = body != nullptr ? body->position : other->getPosition();
    unit.velocity = body != nullptr ? body->getVelocity() : Point();
    unit.radius = other->radius;
    return unit;
}

}  // namespace

void AIObject::steerPlayerShip(const PhysicsMoment& moment) {
    const bool started = moment.battleStartTime > 0.0f;
    // A stamp of 0 means no hold. With a stamp of 10.0 the ship is held at game time 10.4 and free
    // from 11.0.
    const bool held = moment.holdStamp > 0.0f && moment.gameTime - moment.holdStamp < holdAfterStamp;
    if (!started || held) {
        // While held, the body is put back at homePosition on each call and the method leaves
        // before any force is added.
        motionBody->position = homePosition;
        queueOnce({ObjectRequestKind::MoveTrails, 0, homePosition});
        return;
    }
    const Point position = motionBody->position;
    // The route as the requests of this pass leave it: a waypoint reached
    // (or the route's end) goes to the main thread as a request.
    const RouteView route = routeView();
    // The waypoint list itself is not changed here, so these locals carry the progress: after a
    // drop is requested, the same sub-step already steers for the next waypoint.
    std::size_t first = route.firstWaypoint;
    std::size_t left = route.waypointsLeft(waypoints);
    // Only a waypoint with another one behind it is dropped. The last one ends the route further
    // down, at a smaller distance.
    if (left >= 2 && waypoints[first].distanceTo(position) < radius) {
        queueRequest({ObjectRequestKind::DropWaypoint, 0, waypoints[first]});
        ++first;
        --left;
    }

    if (!route.pathCleared && !pathPoints.empty() && pathReady) {
        // The aim is the point of the path nearest to a spot ahead of the ship, not the path's
        // next corner. With radius 100 and the path's end 5000 away along x, that spot lies 2100
        // ahead.
        const Point lookAhead = position + normalizedVector(pathPoints.back() - position) * (radius + pathLookAhead);
        Point nearest;
        nearestPointOnPolyline(pathPoints.data(), static_cast<int>(pathPoints.size()), true, lookAhead, nearest);
        // A nearest point of exactly (0, 0) counts as none, and the offset to the first path point
        // is used instead, at its full length.
        const Point direction = !isZero(nearest) ? normalizedVector(nearest - position) : pathPoints.front() - position;
        addForce(direction.x * playerPush, direction.y * playerPush);
    } else if (left > 0) {
        // The offset is not normalised, so this force shrinks as the ship closes in: 50 units away
        // gives 10000, 5 units away gives 1000.
        const Point toWaypoint = waypoints[first] - position;
        addForce(toWaypoint.x * playerPush, toWaypoint.y * playerPush);
    }

    if (left == 1) {
        // With radius 100 the route ends within 75 units for order states 0 and 1, and within 25
        // for the others.
        const float arrival = radius * (orderState == 0 || orderState == 1 ? 0.75f : 0.25f);
        if (waypoints[first].distanceTo(position) < arrival) {
            queueRequest({ObjectRequestKind::EndRoute, 0, waypoints[first]});
        }
    }

    if (moment.playerUnits == nullptr) {
        return;
    }
    // The ship gives way only to units with at least its maxHealth and no higher deploymentNumber,
    // so of two equally tough ships with different numbers just the one with the higher number
    // moves aside.
    Point yield;
    for (const AIObject* other : *moment.playerUnits) {
        if (other == this || isObjectGone(other) || other->motionBody == nullptr || other->maxHealth < maxHealth ||
            other->deploymentNumber > deploymentNumber) {
            continue;
        }
        const float d = distanceBetween(position, other->motionBody->position);
        const float reach = radius + other->radius;
        const float smaller = std::min(radius, other->radius);
        // The test on the smaller radius keeps the division below away from zero.
        if (reach > d && smaller > 0.0f) {
            // The overlap is measured against the smaller radius and capped at 1. Radii 100 and 40
            // at distance 120 overlap by 20, which weighs 0.5 and pushes with 100.
            yield = yield + normalizedVector(position - other->motionBody->position) *
                                std::min(std::fabs(d - reach) / smaller, 1.0f);
        }
    }
    if (!isZero(yield)) {
        addForce(yield.x * playerPush, yield.y * playerPush);
    }
}

void AIObject::steerEnemyShip(const PhysicsMoment& moment) {
    const Point position = motionBody->position;
    // During launch the ship feels only the launch push: seeking, separation and think requests
    // all wait until the time is up.
    if (aliveTime < (isSupplyShip() ? supplyLaunchSeconds : swarmLaunchSeconds)) {
        addForce(launchDirection.x * launchPush, launchDirection.y * launchPush);
        return;
    }
    if (isSupplyShip()) {
        if (supplyDestination == nullptr) {
            // Asking for a destination does not stop the ship; it keeps flying to its current path
            // point or waypoint meanwhile.
            queueOnce({ObjectRequestKind::Think, thinkOnly});
        }
        if (!waypoints.empty()) {
            const Point goal = pathPoints.empty() ? waypoints.front() : pathPoints.front();
            const Point push = normalizedVector(goal - position) * supplyPush;
            addForce(push.x, push.y);
        }
        return;
    }
    // Without a waypoint the ship gets no force at all, separation from contacts and neighbours
    // included.
    if (waypoints.empty()) {
        return;
    }
    if (target == nullptr) {
        // Think draws from the game generator: on the main thread, which kills
        // the ship when it still finds nothing.
        queueOnce({ObjectRequestKind::Think, thinkOrDie});
    }

    const Point waypoint = waypoints.front();
    const float reach = std::min(position.distanceTo(waypoint), seekReach);
    const Point n = normalizedVector(waypoint - position);
    // Half of the pull is added again at a right angle, so the ship curves in rather than flying
    // straight. A waypoint 1000 away along x gives (1000, 500); beyond seekReach the force stays
    // at (2500, 1250).
    addForce(n.x * reach - 0.5f * n.y * reach, n.y * reach + 0.5f * n.x * reach);

    const float avoidance = swarmAvoidanceDistance();
    Point separation;
    Point alignment;
    int live = 0;
    const CollisionWorld* world = motionBody->world;
    for (int32_t i = 0; i < contactCount; ++i) {
        Contact& contact = contacts[static_cast<std::size_t>(i)];
        // The factor 2 is the inverse of contactRampSeconds and must change with it. A contact
        // first seen 0.2 seconds ago weighs 0.4, a full one 1, so a new contact does not jolt the
        // ship.
        contact.weight = std::min(moment.battleClock - contact.firstSeen, contactRampSeconds) * 2.0f;
        const OtherUnit other = readOtherUnit(world, contact.slot, contact.object);
        if (other.gone || !other.hasBody) {
            continue;
        }
        ++live;
        if (avoidance > 0.0f) {
            const float gap = std::max(distanceBetween(position, other.position) - radius - other.radius, 0.0f);
            // Cubed below, so the push is weak until ships are close: with avoidance 400 and a gap
            // of 100, closeness is 0.75, its cube about 0.42 and the push about 5060 at full
            // weight.
            const float closeness = 1.0f - std::min(gap / avoidance, 1.0f);
            separation = separation + normalizedVector(position - other.position) *
                                          (closeness * closeness * closeness * contact.weight * separationPush);
        }
        // Only the heading of the other ship counts, not its speed. The headings are summed and
        // not averaged, so more contacts align the ship more strongly.
        alignment = alignment + normalizedVector(other.velocity);
    }
    if (live > 0) {
        addForce(separation.x, separation.y);
        addForce(alignment.x * alignmentPush, alignment.y * alignmentPush);
    }
    applyNeighbourSeparation();
}

// Uses the list left by scanNeighbours, with the margin stored for each entry, but reads positions
// afresh because both units may have moved since that scan.
void AIObject::applyNeighbourSeparation() {
    const Point position = motionBody->position;
    const CollisionWorld* world = motionBody->world;
    Point sum;
    for (int32_t i = 0; i < neighbourCount; ++i) {
        const Neighbour& neighbour = neighbours[static_cast<std::size_t>(i)];
        const OtherUnit other = readOtherUnit(world, neighbour.slot, neighbour.object);
        if (other.gone) {
            continue;
        }
        // Well beyond its margin (centre distance squared past the reach by a
        // thousandth, far above any rounding) a neighbour weighs 0: no root.
        const float reach = neighbour.margin + radius + other.radius;
        const Point away = position - other.position;
        const float squared = away.x * away.x + away.y * away.y;
        if (neighbour.margin > 0.0f && squared > reach * reach * 1.001f) {
            continue;
        }
        // One root serves the gap and the direction (normalizedVector's own).
        const float distance = std::sqrt(squared);
        const float gap = distance - radius - other.radius;
        // Falls in a straight line from 1 at touching surfaces to 0 at the margin: margin 400 and
        // gap 100 give 0.75, a push of 9000.
        const float weight = std::clamp(1.0f - gap / neighbour.margin, 0.0f, 1.0f);
        // A neighbour beyond its margin (or a weight not a number) adds nothing.
        if (!(weight > 0.0f)) {
            continue;
        }
        // Two units on the same centre have no direction between them, so the pair adds no push
        // instead of dividing by zero.
        const Point direction =
            distance > 0.0f && std::isfinite(distance) ? Point(away.x / distance, away.y / distance) : Point();
        sum = sum + direction * weight;
    }
    addForce(sum.x * separationPush, sum.y * separationPush);
}

void AIObject::steerMissile(const PhysicsMoment& moment) {
    const Point position = motionBody->position;
    const Point goal = waypoints.empty() ? Point() : waypoints.front();
    const Point n = normalizedVector(goal - position);
    // Leaves before the fuse check as well, so a disabled missile does not go off here even at its
    // goal.
    if (disabledTime > 0.0f) {
        return;
    }
    // The fuse is not checked in this phase either.
    if (aliveTime < missileLaunchSeconds) {
        const Point push = normalizedVector(launchDirection) * missileLaunchPush;
        addForce(push.x, push.y);
        return;
    }
    addForce(n.x * thrustFactor * missileThrust, n.y * thrustFactor * missileThrust);

    const float distance = position.distanceTo(goal);
    // Missiles spread only while far from the goal; inside 1500 units the push stops and they can
    // converge.
    if (distance > missileSpreadFrom && moment.missiles != nullptr) {
        // Swings between 700 and 4200 about every 1.14 seconds. It depends only on the battle
        // clock, so missiles in the same sub-step share one rhythm.
        const float strength = 1750.0f * std::sin(5.5f * moment.battleClock) + 2450.0f;
        Point push;
        for (const AIObject* other : *moment.missiles) {
            if (other == this || isObjectGone(other) || other->motionBody == nullptr) {
                continue;
            }
            const Point otherPosition = other->motionBody->position;
            // Another missile 500 units away weighs 0.6; from 1250 units on it weighs nothing.
            const float weight = 1.0f - std::min(distanceBetween(position, otherPosition) / missileSpreadRange, 1.0f);
            push = push + normalizedVector(position - otherPosition) * (weight * strength);
        }
        if (vectorLength(push) > 2.0f) {
            addForce(push.x, push.y);
        }
    }
    // Measured to the goal point, not to any unit. The explosion is placed where the missile is
    // and is queued ahead of the kill.
    if (distance < missileFuse) {
        queueOnce({ObjectRequestKind::Explode, 0, position});
        queueOnce({ObjectRequestKind::Kill});
    }
}

}  // namespace game
