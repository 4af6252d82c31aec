// The orders of player ships: move and attack orders from the HUD, the
// threat scan, the pursuit of the attacked group, the escort of a queen under
// attack, the guard orbit, and the trimming of path points already passed.
#include <algorithm>
#include <cmath>
#include <limits>

#include "game/battle/AttackPosition.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/BattleHud.h"
#include "game/battle/GameLayer.h"
#include "game/battle/MotionBody.h"
#include "game/battle/SpaceShip.h"
#include "game/battle/SteeringMath.h"
#include "game/battle/UnitTypePredicates.h"
#include "game/shell/UnitType.h"

namespace game {

using engine::Point;

namespace {

// Turns orders into move targets, attack lists and an orderState: 5 after a reset, 2 for a move, 0
// for an attack. applyBattleOrder wipes the previous order through clearOrders, then either gives
// the pointed enemy to attackPointedEnemy or sets a move. An attack is then carried on by
// pursueAttackTargets while escortTarget is null, or by followEscortTarget once it is set; the two
// share lastEscortPathTime to space out path requests. attackList and the attackers lists of the
// attacked ships mirror each other, so both sides must change together. A zero Point stands for
// "no position".
constexpr float threatScanInterval = 0.5f;
constexpr float pathInterval = 1.0f;

bool isEnemyTarget(const GameObject* object) {
    return object != nullptr && (object->unitType == UNIT_ENEMY_RECON_SHIP || object->unitType == UNIT_ENEMY_QUEEN);
}

// Keeps the first-come order, which matters because pursueAttackTargets sizes its stand-off by the
// front of attackList. A duplicate there would also count twice in the group's centre.
void appendUnique(std::vector<GameObject*>& list, GameObject* object) {
    if (std::find(list.begin(), list.end(), object) == list.end()) {
        list.push_back(object);
    }
}

// Without a current layer no path is asked for, and the move target set by the caller stands
// alone.
void requestPath(SpaceShip& ship, Point to) {
    if (currentGameLayer != nullptr) {
        currentGameLayer->requestShipPath(ship, ship.getPosition(), to);
    }
}

}  // namespace

// Undoes both sides of an attack before forgetting it. The objects in attackList are dereferenced
// here, so they must still exist even if they already count as gone. targetGroup, lastOrderPoint
// and the guard sample are left as they were.
void SpaceShip::clearOrders() {
    waypoints.clear();
    pathPoints.clear();
    // Must run before attackList is cleared, as the list is the only record here of which ships
    // hold a back link to this one. A link left behind would make computeAttackPosition of other
    // ships keep avoiding this one.
    for (GameObject* attacked : attackList) {
        if (auto* ship = dynamic_cast<SpaceShip*>(attacked)) {
            ship->attackers.erase(std::remove(ship->attackers.begin(), ship->attackers.end(), this),
                                  ship->attackers.end());
        }
        attacked->unlinkGroupMember(this);
    }
    attackList.clear();
    repairing = false;
    guardTarget = nullptr;
    orderState = 5;
    forcedOrder = false;
    if (isShipType(unitType)) {
        facingPoint = Point();
        facePoint = Point();
    }
    formationMode = false;
    escortTarget = nullptr;
}

// Picks the enemy group that needs the smallest turn from the current facing. Each candidate is an
// enemy plus its live contacts, judged by the centroid of them all. A call inside the scan
// interval returns early and leaves the previous group and hasTargetGroup in force.
void SpaceShip::scanForTargetGroup() {
    if (!threatScanEnabled || battleClock - lastThreatScanTime < threatScanInterval || currentGameLayer == nullptr) {
        return;
    }
    targetGroup.clear();
    float bestAngle = std::numeric_limits<float>::max();
    const Point position = getPosition();
    // The enemy ships and queens, in the objects' order (ObjectRosters.h).
    GameLayer& layer = *currentGameLayer;
    const std::vector<GameObject*>& enemies =
        battleScanShortcuts ? layer.rosters.enemyShips(layer.objects) : layer.objects;
    std::vector<GameObject*> group;
    for (GameObject* object : enemies) {
        if (isObjectGone(object) || !isEnemyTarget(object)) {
            continue;
        }
        // A coarse filter on the enemy itself, measured to its edge. It is wider than the centroid
        // test below because contacts can pull the centre closer: with a range of 300, an enemy
        // whose edge is 500 away still passes, and its group counts if the centroid is under 300.
        if (distanceBetween(position, object->getPosition()) - object->radius >= 2.0f * minWeaponRange) {
            continue;
        }
        group.clear();
        Point sum = object->getPosition();
        int count = 1;
        if (const AIObject* unit = object->asAIObject()) {
            for (int32_t i = 0; i < unit->contactCount; ++i) {
                AIObject* contact = unit->contacts[static_cast<std::size_t>(i)].object;
                if (!isObjectGone(contact)) {
                    group.push_back(contact);
                    sum = sum + contact->getPosition();
                    ++count;
                }
            }
        }
        const Point centroid = sum * (1.0f / static_cast<float>(count));
        if (distanceBetween(position, centroid) >= minWeaponRange) {
            continue;
        }
        // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN;
        // the comparison with bestAngle would then fail and drop a group lying dead ahead. A ship
        // exactly on the centroid gets a zero direction, so a dot of 0 and an angle of 90 degrees.
        const float dot = std::clamp(facingVector.x * normalizedVector(centroid - position).x +
                                         facingVector.y * normalizedVector(centroid - position).y,
                                     -1.0f, 1.0f);
        float angle = std::acos(dot);
        if (angle < 1.192093e-07f) {
            angle = 0.0f;
        }
        angle = angle * 180.0f / 3.14159265f;
        // Strictly less, so of two groups at the same angle the one met first in the list stays.
        // The enemy itself is appended last, behind its contacts.
        if (angle < bestAngle) {
            bestAngle = angle;
            group.push_back(object);
            targetGroup = group;
        }
    }
    hasTargetGroup = !targetGroup.empty();
    lastThreatScanTime = battleClock;
}

// Any call drops the standing order, even when nothing replaces it: a mode other than 2 without a
// valid enemy leaves the ship in state 5. A valid enemy under a selected ship wins over the
// formation point whatever the mode.
void SpaceShip::applyBattleOrder(GameObject* pointedObject, int32_t battleOrderMode, Point formationPoint) {
    clearOrders();
    if (selected && isEnemyTarget(pointedObject) && !isObjectGone(pointedObject)) {
        attackPointedEnemy(pointedObject);
        orderTime = gameTime;
        return;
    }
    if (battleOrderMode != 2) {
        return;
    }
    lastOrderPoint = formationPoint;
    // A point closer than one and a half radii is not worth a move: with a radius of 40, a point
    // 50 away is under 60, so the ship stays in state 5. The order point and time are recorded all
    // the same.
    if (distanceBetween(getPosition(), formationPoint) >= radius * 1.5f && vectorLength(formationPoint) > 0.0f) {
        setMoveTarget(formationPoint, true);
        requestPath(*this, formationPoint);
        orderState = 2;
    }
    orderTime = gameTime;
}

// Links this ship and its targets both ways. A recon ship gets no move target here, since
// pursueAttackTargets supplies it; a queen gets one at once if she is out of range.
void SpaceShip::attackPointedEnemy(GameObject* pointed) {
    formationMode = false;
    resetTargetPoints();
    GameObject* const enemy = pointed;
    if (enemy == nullptr) {
        return;
    }
    if (enemy->unitType == UNIT_ENEMY_RECON_SHIP) {
        // The enemy ship and the swarm it keeps contact with.
        std::vector<GameObject*> swarm{enemy};
        if (const AIObject* unit = enemy->asAIObject()) {
            for (int32_t i = 0; i < unit->contactCount; ++i) {
                AIObject* contact = unit->contacts[static_cast<std::size_t>(i)].object;
                if (!isObjectGone(contact)) {
                    swarm.push_back(contact);
                }
            }
        }
        for (GameObject* member : swarm) {
            appendUnique(attackList, member);
            if (auto* ship = dynamic_cast<SpaceShip*>(member)) {
                appendUnique(ship->attackers, this);
            }
        }
    } else if (enemy->unitType == UNIT_ENEMY_QUEEN) {
        // Set before computeAttackPosition, which reads it and returns no position while it is
        // null. It also makes pursueAttackTargets stand aside for followEscortTarget.
        escortTarget = enemy;
        appendUnique(attackList, enemy);
        if (auto* queen = dynamic_cast<SpaceShip*>(enemy)) {
            appendUnique(queen->attackers, this);
        }
        const Point p = computeAttackPosition();
        if (vectorLength(p) > 0.0f) {
            setMoveTarget(p, false);
            if (noQueenWeapons) {
                if (BattleHud* hud = currentGameLayer != nullptr ? currentGameLayer->hud : nullptr) {
                    hud->showBattleMessage("this ship has no weapons that can attack queens!", 4.0f);
                }
            }
        }
    }
    orderState = 0;
}

// Finds a place to fire from around escortTarget, or returns a zero Point when there is no target,
// the ship is already in range, or no place is found. Callers test the length of the result before
// moving.
Point SpaceShip::computeAttackPosition() {
    GameObject* const escorted = escortTarget;
    if (escorted == nullptr) {
        return Point();
    }
    const Point position = getPosition();
    const Point centre = escorted->getPosition();
    const float d = distanceBetween(position, centre);
    // Aims for three quarters of the weapon range beyond the target's edge, which leaves slack for
    // drift. With a target radius of 100, a range of 200 and a distance of 400, the edge is 300
    // away, so the ship must move, and reach is min(250, 400) = 250.
    const float reach = std::min(escorted->radius + 0.75f * minWeaponRange, d);
    if (d - escorted->radius <= minWeaponRange) {
        return Point();
    }
    const std::vector<GameObject*>* others = nullptr;
    if (auto* ship = dynamic_cast<SpaceShip*>(escorted)) {
        others = &ship->attackers;
    }
    // A candidate conflicts when this ship's circle there would overlap another live attacker,
    // either where that one stands now or at its first waypoint. Checking the waypoint keeps two
    // ships from heading for the same place. A target that is not a SpaceShip has no attackers
    // list, so nothing conflicts.
    const auto conflicts = [this, others](Point candidate) {
        if (others == nullptr) {
            return false;
        }
        for (const GameObject* other : *others) {
            if (other == this || isObjectGone(other)) {
                continue;
            }
            const Point waypoint = other->waypoints.empty() ? Point() : other->waypoints.front();
            if (distanceBetween(other->getPosition(), candidate) - other->radius - radius < 0.0f ||
                distanceBetween(waypoint, candidate) - other->radius - radius < 0.0f) {
                return true;
            }
        }
        return false;
    };
    const std::optional<Point> candidate = firstFreeAttackPoint(centre, position - centre, reach, conflicts);
    if (!candidate || currentGameLayer == nullptr) {
        return Point();
    }
    freePositionDepth = 0;
    const Point free = currentGameLayer->findFreePosition(this, *candidate);
    // A free position within one radius of where the ship already stands counts as none, which
    // avoids needless shuffling.
    return distanceBetween(free, position) > radius ? free : Point();
}

// Keeps the ship at a stand-off distance from the centre of the live members of attackList,
// working it out afresh on each call as they move. When all of them are gone it returns without
// touching the waypoints or orderState.
void SpaceShip::pursueAttackTargets() {
    if (attackList.empty() || escortTarget != nullptr) {
        return;
    }
    const Point position = getPosition();
    Point sum;
    int count = 0;
    GameObject* farthest = nullptr;
    float farthestDistance = -1.0f;
    for (GameObject* member : attackList) {
        if (isObjectGone(member)) {
            continue;
        }
        sum = sum + member->getPosition();
        ++count;
        const float d = distanceBetween(position, member->getPosition());
        if (d > farthestDistance) {
            farthestDistance = d;
            farthest = member;
        }
    }
    if (count == 0) {
        return;
    }
    const Point centre = sum * (1.0f / static_cast<float>(count));
    const Point u = normalizedVector(position - centre);
    // The smaller value stops the ship from backing away: with a front radius of 20 and a range of
    // 400, a ship 1000 from the centre aims for 320 from it, while one 200 away gets its own
    // position as the stand-off.
    const float s = std::min(distanceBetween(centre, position), attackList.front()->radius + 0.75f * minWeaponRange);
    const Point standOff = centre + u * s;
    // The farthest member decides, so the ship closes in until the whole group lies within three
    // quarters of its range; then it drops its waypoints and targets the centre.
    if (farthestDistance - farthest->radius > 0.75f * minWeaponRange) {
        if (attackList.front()->unitType != UNIT_ENEMY_QUEEN) {
            setMoveTarget(standOff, false);
            // The move target follows the group on every call, but a path is requested at most
            // once per pathInterval.
            if (battleClock - lastEscortPathTime > pathInterval) {
                requestPath(*this, standOff);
                lastEscortPathTime = battleClock;
            }
        }
    } else {
        waypoints.clear();
        setTargetPoint(centre);
    }
    orderState = 0;
}

void SpaceShip::followEscortTarget() {
    if (escortTarget == nullptr) {
        return;
    }
    if (isObjectGone(escortTarget)) {
        clearOrders();
        return;
    }
    // A target at speed 10 or less is not chased again; the position chosen earlier still holds.
    if (vectorLength(escortTarget->getVelocity()) <= 10.0f) {
        return;
    }
    const Point p = computeAttackPosition();
    if (vectorLength(p) > 0.0f) {
        setMoveTarget(p, false);
        if (battleClock - lastEscortPathTime > pathInterval) {
            requestPath(*this, p);
            lastEscortPathTime = battleClock;
        }
    }
}

void SpaceShip::orbitGuardTarget() {
    GameObject* guarded = guardTarget;
    if (guarded == nullptr) {
        return;
    }
    if (isObjectGone(guarded)) {
        // Guard and state are reset before the callback, so onGuardLost runs on a ship that no
        // longer guards anything.
        guardTarget = nullptr;
        orderState = 5;
        onGuardLost();
        return;
    }
    const Point centre = guarded->getPosition();
    // Compares the guarded object with this ship's own position as last sampled, not its current
    // one. The sample is renewed below once more than 2 units of battleClock have passed, so new
    // orbit points stop while the sample lies within 100 of the centre.
    if (distanceBetween(centre, guardSamplePoint) > 100.0f) {
        float orbit = 3.0f * guarded->radius;
        if (guarded->unitType == UNIT_CAPTURE_POINT) {
            orbit = guarded->captureRadius();
        } else if (guarded->unitType == UNIT_ESCAPE_WARP_GATE) {
            orbit = 2.0f * guarded->captureRadius();
        }
        // The angle comes from the clock and the id, so no orbit progress is stored and the point
        // moves on even if the ship lags behind. Even ids negate it and circle the opposite way to
        // odd ones.
        float degrees = guardOrbitDegreesPerSecond * battleClock + 1.5707963f * static_cast<float>(objectId);
        if (objectId % 2 == 0) {
            degrees = -degrees;
        }
        Point offset;
        Point(orbit, 0.0f).rotateAroundPivot(degrees * 3.14159265f / 180.0f, offset, Point());
        const Point orbitPoint = centre + offset;
        // With a target group at hand the ship keeps its present move target until it strays: for
        // a guarded radius of 50, until the orbit point is more than 300 away.
        if (!hasTargetGroup || distanceBetween(orbitPoint, getPosition()) > 6.0f * guarded->radius) {
            setMoveTarget(orbitPoint, false);
        }
    }
    if (battleClock - guardSampleTime > 2.0f) {
        guardSamplePoint = getPosition();
        guardSampleTime = battleClock;
    }
}

}  // namespace game
