// The queen's way through the battle: where the set-up places her and from
// where she attacks, her avoidance list, her path requests and her steering.
#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/render/Sprite.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/BattlePlanet.h"
#include "game/battle/GameLayer.h"
#include "game/battle/MotionBody.h"
#include "game/battle/PathFinder.h"
#include "game/battle/PhysicsMoment.h"
#include "game/battle/SteeringMath.h"
#include "game/battle/UnitTypePredicates.h"
#include "game/galaxy/GalaxyQueen.h"
#include "game/shell/EnemyBalance.h"
#include "game/shell/UnitType.h"
#include "game/units/EnemyQueen.h"
#include "game/units/TurretBasic.h"

namespace game {

using engine::logMessage;
using engine::Point;

namespace {

constexpr float queenSpacing = 7000.0f;
constexpr float startSpacing = 8500.0f;
constexpr float attackSpacing = 7000.0f;
constexpr float planetClearanceCut = 3000.0f;
constexpr float moonClearance = 4000.0f;
// A crowded start point is moved on at most this often, then kept.
constexpr int startTries = 1000;
constexpr float steeringPush = 100.0f;

float cross(Point a, Point b) { return a.x * b.y - a.y * b.x; }

// The segments a-b and c-d cross (touching counts).
bool segmentsCross(Point a, Point b, Point c, Point d) {
    // The signs tell on which side of one segment's line the other's ends lie, and the segments
    // cross when both pairs are split. For (0,0)-(4,4) against (0,4)-(4,0) the values are 16, -16,
    // -16 and 16, so they cross. A zero counts as touching, except that segments on one common
    // line are reported as not crossing.
    const float d1 = cross(b - a, c - a);
    const float d2 = cross(b - a, d - a);
    const float d3 = cross(d - c, a - c);
    const float d4 = cross(d - c, b - c);
    return ((d1 > 0.0f) != (d2 > 0.0f) || d1 == 0.0f || d2 == 0.0f) &&
           ((d3 > 0.0f) != (d4 > 0.0f) || d3 == 0.0f || d4 == 0.0f) && !(d1 == 0.0f && d2 == 0.0f && d3 == 0.0f);
}

// A planet's size, else the radius, as a whole number.
float sizeValueOf(const GameObject& object) {
    const BattlePlanet* planet = const_cast<GameObject&>(object).asBattlePlanet();
    return std::trunc(planet != nullptr ? planet->size : object.radius);
}

float randomUnit() { return static_cast<float>(engine::gameRand()); }

std::vector<EnemyQueen*> placedQueens(const EnemyQueen* self) {
    std::vector<EnemyQueen*> placed;
    for (AIObject* unit : liveQueens) {
        auto* queen = dynamic_cast<EnemyQueen*>(unit);
        // Queens that are not placed yet have no meaningful start point or attack position to keep
        // clear of.
        if (queen != nullptr && queen != self && queen->placed) {
            placed.push_back(queen);
        }
    }
    return placed;
}

}  // namespace

void EnemyQueen::firstTick() {
    BattleQueen::firstTick();
    computeBoundingSize();
    if (sprite != nullptr) {
        const engine::Size size = sprite->getContentSize();
        // Half the longer side plus 1000: a 1200 by 800 sprite gives 1600. updateMovement stops
        // her within this distance of the attack point.
        awarenessRange = std::max(size.width, size.height) * 0.5f + 1000.0f;
    } else {
        awarenessRange = radius + 1000.0f;
    }
    logMessage("ENEMY QUEEN CREATED FIRST TICK - SHAPE_SIZE: %d",
               motionBody != nullptr ? motionBody->outlinePointCount : static_cast<int>(outlinePoints.size()));
    rebuildAvoidance();
}

// Starts from an empty list, so it can run again whenever the set-up changes. Planets are given a
// clearance of 25000 and moons 4000; the sun and flagged bodies are left out.
void EnemyQueen::rebuildAvoidance() {
    pathObstacles.clear();
    if (currentGameLayer == nullptr) {
        return;
    }
    for (GameObject* object : currentGameLayer->objects) {
        if (isObjectGone(object) || object == currentGameLayer->sun) {
            continue;
        }
        if (const BattlePlanet* planet = object->asBattlePlanet()) {
            if (planet->flaggedBody) {
                continue;
            }
            pathObstacles.push_back({object, planet->isMoon ? moonClearance : battleRadius - planetClearanceCut});
        }
    }
    for (AIObject* unit : liveQueens) {
        const auto* queen = dynamic_cast<const EnemyQueen*>(unit);
        // Only queens with a higher score are avoided, so of two queens just the weaker one goes
        // around. With equal scores neither does.
        if (queen != nullptr && queen != this && queen->queenScore() > queenScore()) {
            pathObstacles.push_back({unit, 2.0f * queen->radius});
        }
    }
}

// Works in two searches. The first finds an uncrowded start point near the spawn, the second an
// attack point that a path can reach from there. Both compare her with the queens already placed,
// so the result depends on the order in which queens are placed.
Point EnemyQueen::chooseAttackPosition(GameObject* planet, const std::vector<Point>&, Point spawn) {
    GameObject* mother = getMotherShip();
    targetObject = mother != nullptr ? mother : planet;
    float reach = battleRadius;
    int typed = 0;
    if (currentGameLayer != nullptr) {
        for (const GalaxyQueen* other : currentGameLayer->system.queens) {
            if (other != nullptr && other->queenType != 0) {
                ++typed;
            }
        }
    }
    const float needed = static_cast<float>(typed) * queenSpacing * 1.5f;
    rebuildAvoidance();
    logMessage("QUEEN SPREAD ARC: %f  NEEDED_PSACE: %f  R: %f",
               static_cast<double>(needed / (2.0f * pi * reach) * 360.0f), static_cast<double>(needed),
               static_cast<double>(reach));
    // Changed only after the log line above, which therefore reports the full battle radius for a
    // typeless queen too.
    if (queenType == 0) {
        reach = typelessRadius;
    }
    const Point centre = planet != nullptr ? planet->getPosition() : Point();
    const float targetSize = planet != nullptr ? sizeValueOf(*planet) : 0.0f;
    const std::vector<EnemyQueen*> others = placedQueens(this);

    // The start point: near the spawn point, moved sideways while crowded.
    const Point u = normalizedVector(spawn - centre);
    float offset = 0.0f;
    Point s;
    for (int attempt = 0; attempt < startTries; ++attempt) {
        // The shift is at right angles to the line from target to spawn, so she moves sideways
        // rather than closer. With the spawn due right of the target, an offset of 3000 moves her
        // 3000 up.
        s = spawn + Point(-u.y, u.x) * offset;
        // A draw of 0 gives -5000 and one of 32767 gives 5000. The y value is drawn before x, and
        // swapping them would place queens differently for the same random sequence.
        const float ry = randomUnit() / 3.2767f - 5000.0f;
        const float rx = randomUnit() / 3.2767f - 5000.0f;
        s = s + Point(rx, ry);
        logMessage("rand_variance %f %f", static_cast<double>(rx), static_cast<double>(ry));
        const bool crowded = std::any_of(others.begin(), others.end(), [&s](const EnemyQueen* q) {
            return distanceBetween(q->startPoint, s) < startSpacing;
        });
        if (!crowded) {
            break;
        }
        // Grows by at least 1000 per try and on the same side, so a crowded spot is eventually
        // left behind.
        offset += randomUnit() / 4.681f + 1000.0f;
    }
    startPoint = s;

    // The attack point: on the circle around the target, fanning out from the
    // direction toward the start point (+2, -4, +6, -8 ... degrees).
    const Point w0 = normalizedVector(startPoint - centre);
    const std::vector<PathObstacle> obstacles = pathObstacleSnapshot();
    float sign = -1.0f;
    float step = 0.0f;
    int tries = 0;
    std::vector<Point> path;
    Point a;
    for (; tries < attackPointTries && path.empty(); ++tries) {
        sign = -sign;
        step += 2.0f;
        // The circle is measured from the target's edge: a target of size 500 and a reach of 28000
        // put the point 28500 from its centre.
        a = centre + rotatedDegrees(w0, sign * step) * (targetSize + reach);
        const bool rejected = std::any_of(others.begin(), others.end(), [&](const EnemyQueen* q) {
            if (distanceBetween(q->attackPosition, a) < attackSpacing) {
                return true;
            }
            // A typeless queen may cross the route of a typed one, but the spacing test above
            // still applies to both.
            if (queenType == 0 && q->queenType != 0) {
                return false;
            }
            return segmentsCross(startPoint, a, q->startPoint, q->attackPosition);
        });
        if (!rejected) {
            // An empty path keeps the loop going, so a candidate is taken only when it is clear of
            // the other queens and can be reached.
            path = PathFinder::buildPath(obstacles, startPoint, a);
        }
    }
    logMessage("QUENE PATH LIMIT COUNTER COUNT: %d", tries);
    // When every try fails, the last candidate is kept with a straight route through its midpoint,
    // so a path always exists at the start.
    if (path.empty()) {
        path = {startPoint, (startPoint + a) * 0.5f, a};
    }
    attackPosition = a;
    pathPoints = path;
    placed = true;
    return startPoint;
}

// Both flags are worked out afresh on each call, so a supply that lifts the reserve above 0 ends
// the pursuit. While the reserve lasts, the attack position is left alone.
void EnemyQueen::refreshPath() {
    reserveExhausted = false;
    turretEngaged = false;
    if (reserveRatio <= 0.0f) {
        reserveExhausted = true;
        turretEngaged = std::any_of(gunTurrets.begin(), gunTurrets.end(),
                                    [](const TurretBasic* turret) { return !isObjectGone(turret->currentTarget); });
        for (std::size_t i = 0; i < pathObstacles.size();) {
            const GameObject* object = pathObstacles[i].object;
            const int32_t type = object != nullptr ? object->unitType : -1;
            if (isPlayerShipType(type)) {
                logMessage("REMOVED AVOIDANCE OBJECT FROM INDEX: %d", static_cast<int>(i));
                // Erasing moves the next entry into this index, so the index advances only when
                // nothing was removed. Player ships have to go from the list because she now heads
                // straight for one.
                pathObstacles.erase(pathObstacles.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                ++i;
            }
        }
        const Point here = getPosition();
        const AIObject* nearest = nullptr;
        if (currentGameLayer != nullptr) {
            float best = 0.0f;
            for (const AIObject* ship : currentGameLayer->playerShips) {
                const float d = isObjectGone(ship) ? 0.0f : distanceBetween(ship->getPosition(), here);
                if (!isObjectGone(ship) && (nearest == nullptr || d < best)) {
                    nearest = ship;
                    best = d;
                }
            }
        }
        // While a turret has a live target the attack position stays put, and she holds her ground
        // instead of chasing.
        if (nearest != nullptr && !turretEngaged) {
            // Aims short of the ship, on her own side of it and at 80 percent of the minimum
            // turret range: for 5000 that is 4000 away, so her guns can reach it.
            attackPosition = nearest->getPosition() + normalizedVector(here - nearest->getPosition()) *
                                                          (enemyBalance().QUEEN_TURRET_RANGE_MIN * 0.8f);
        }
    }
    if (battleClock - lastPathRequestTime >= pathInterval && currentGameLayer != nullptr && pathFinder != nullptr) {
        lastPathRequestTime = battleClock;
        const Point here = getPosition();
        // The path starts 1.5 radii ahead of her toward the goal, for example 1500 in front with a
        // radius of 1000.
        const Point from = here + normalizedVector(attackPosition - here) * (radius * 1.5f);
        currentGameLayer->requestShipPath(*this, from, attackPosition);
    }
    if (!pathPoints.empty()) {
        setMoveTarget(pathPoints.front(), false);
    } else {
        waypoints.clear();
        pathPoints.clear();
    }
}

// Runs on the physics thread, so it takes the clock from the physics moment and queues its changes
// to route and facing.
void EnemyQueen::updateMovement(float) {
    if (motionBody == nullptr) {
        return;
    }
    const PhysicsMoment& moment = physicsMoment();
    if (moment.battleClock <= 0.0f) {
        // Before the start she waits at her start point, facing along her path.
        if (placed && !pathPoints.empty()) {
            // With a single path point the direction is taken from the start point instead.
            Point d = pathPoints.size() >= 2 ? pathPoints[1] - pathPoints[0] : pathPoints[0] - startPoint;
            d = normalizedVector(d) * 100.0f;
            // Turns a mathematical angle into a clockwise heading with 0 pointing up: straight up
            // gives 360 and right gives 450, which wraps to 90.
            const float angle = 360.0f - std::atan2(d.y, d.x) * 180.0f / pi + 90.0f;
            setPositionAndAngle(startPoint, wrapDegrees(angle));
        }
        return;
    }
    if (holding) {
        return;
    }
    const Point here = getPosition();
    const bool stop = turretEngaged || distanceBetween(here, attackPosition) < awarenessRange;
    // Route and facing change on the main thread: she asks for them.
    const RouteView route = routeView();
    // She moves only with a waypoint left, no stop, and either no player unit in spawn range or an
    // exhausted reserve. With ships left she halts near players; without them she presses on.
    if (route.waypointsLeft(waypoints) > 0 && (closeUnits.empty() || reserveExhausted) && !stop) {
        // The direction has length 1 before scaling, so the push is the same for near and far
        // waypoints.
        const Point d = normalizedVector(waypoints[route.firstWaypoint] - here) * steeringPush;
        addForce(d.x, d.y);
        // The default point stands for no fixed facing. Asking only when the value differs keeps
        // each physics step from queueing the same request again.
        if (route.facePoint != Point()) {
            queueRequest({ObjectRequestKind::SetFacePoint, 0, Point()});
        }
    } else {
        // Standing: no waypoint, so the body brakes and turns to face A.
        if (!waypoints.empty() && !route.waypointsCleared) {
            queueRequest({ObjectRequestKind::ClearWaypoints});
        }
        if (route.facePoint != attackPosition) {
            queueRequest({ObjectRequestKind::SetFacePoint, 0, attackPosition});
        }
    }
}

}  // namespace game
