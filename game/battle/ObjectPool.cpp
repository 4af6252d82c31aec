/*
 * Hands out missiles, swarm ships and bullets by reviving the first suitable dead object in a
 * list, or by calling a registered maker when there is none. A revived object passes through
 * reviveObject, which clears its dead state and queued work, and the acquire method then sets what
 * its sort needs. New objects are appended to the same lists, so they can be found again once they
 * die. Callers must expect null when no maker is registered or the maker fails.
 */
#include "game/battle/ObjectPool.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/render/Sprite.h"
#include "game/battle/AIObject.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/EnemyStrain.h"
#include "game/battle/GameObject.h"
#include "game/battle/MotionBody.h"
#include "game/battle/SpaceShip.h"
#include "game/battle/SteeringMath.h"

namespace game {

using engine::logMessage;
using engine::Point;

namespace {

constexpr float missileForce = 20000.0f;
constexpr float missileSpeed = 500.0f;
// A revived swarm ship is put here first and moved to its requested position later in the same
// call.
const Point enemyParking(-1000000.0f, -100000.0f);

bool finite(Point p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Objects that are not a SpaceShip are passed over. Both callers place the object before calling
// this.
void restartTrails(GameObject& object) {
    if (auto* ship = dynamic_cast<SpaceShip*>(&object)) {
        ship->resetTrails();
    }
}

// Strains match by id, not by pointer; a missing strain matches only another missing one.
bool sameStrain(const AIObject& ship, const EnemyStrain* strain) {
    if (ship.strain == nullptr || strain == nullptr) {
        return ship.strain == strain;
    }
    return ship.strain->strainId == strain->strainId;
}

}  // namespace

// Health and target are not touched here, so callers that need them fresh must reset them. The
// sprite and the body are both optional.
void reviveObject(GameObject& object, Point position, float angle) {
    object.isDead = false;
    if (object.sprite != nullptr) {
        object.sprite->setVisible(true);
    }
    if (object.motionBody != nullptr) {
        object.motionBody->isSkipped = false;
    }
    object.setPositionAndAngle(position, angle);
    object.aliveTime = 0.0f;
    // Nothing of the former life carries over: the missiles that chased it,
    // and what the physics pass queued for it before it died.
    object.incomingMissiles = 0;
    object.requests.clear();
    object.hitQueue.clear();
}

// There is no test for duplicates. The missile and swarm ship acquire methods add what their
// makers return, so a maker that also called this would list its object twice.
void ObjectPool::add(GameObject* object) {
    if (object == nullptr) {
        return;
    }
    switch (object->unitType) {
        case UNIT_MISSILE_FRIENDLY:
            if (AIObject* missile = object->asAIObject()) {
                missiles.push_back(missile);
                logMessage("MISSILE_ADDED_TO_POOL: %d", object->objectId);
            }
            break;
        case UNIT_ENEMY_RECON_SHIP:
            if (AIObject* ship = object->asAIObject()) {
                enemyShips.push_back(ship);
            }
            break;
        case UNIT_FRIENDLY_BULLET: friendlyBullets.push_back(object); break;
        case UNIT_ENEMY_BULLET: enemyBullets.push_back(object); break;
        default: break;
    }
}

AIObject* ObjectPool::acquireMissile(GameObject* target, Point position, Point direction, Point moveTarget) {
    AIObject* missile = nullptr;
    for (AIObject* candidate : missiles) {
        // An object marked as removed is passed over even when dead.
        if (candidate->isDead && !candidate->isRemoved) {
            missile = candidate;
            break;
        }
    }
    if (missile != nullptr) {
        missile->setMoveTarget(moveTarget, false);
        missile->restoreHealth();
        // Revived where it died; the launch position and angle are set below, in code shared with
        // new missiles.
        reviveObject(*missile, missile->getPosition(), missile->getAngle());
    } else if (makeMissile) {
        missile = makeMissile(position);
        if (missile == nullptr) {
            return nullptr;
        }
        missile->setPositionAndAngle(position, 0.0f);
        missile->setMoveTarget(moveTarget, false);
        add(missile);
    } else {
        logMessage("NO MISSILE MAKER: NO MISSILE");
        return nullptr;
    }
    const Point d = vectorLength(direction) > 0.0f ? normalizedVector(direction) : Point();
    // A recycled missile may still carry a turn rate; zero makes MotionBody::stepMissile fly it
    // without drag or turn cap.
    if (missile->motionBody != nullptr) {
        missile->motionBody->turnRate = 0.0f;
    }
    // Turns an angle counterclockwise from +x into one clockwise from +y, as 450 minus the angle:
    // (0, 1) gives 360 and (1, 0) gives 450, the same as 90. The result is not wrapped and lies
    // between 270 and 630. A zero direction also gives 450.
    const double heading =
        360.0 - std::atan2(100.0 * static_cast<double>(d.y), 100.0 * static_cast<double>(d.x)) * 180.0 / 3.141592653589793 +
        90.0;
    missile->setPositionAndAngle(position, static_cast<float>(heading));
    missile->launchDirection = d;
    restartTrails(*missile);
    missile->disabledTime = -1.0f;
    if (auto* ship = dynamic_cast<SpaceShip*>(missile)) {
        ship->startEngineSound();
    }
    if (MotionBody* body = missile->motionBody) {
        // Overwrites any force left from the former life. The missile starts at full launch speed,
        // and the force acts on top of that in the next step.
        body->force = d * missileForce;
        body->forceTime = battleClock;
        const Point v = d * missileSpeed;
        // setVelocity filters only NaN, so infinity has to be caught here.
        body->setVelocity(finite(v) ? v.x : 0.0f, finite(v) ? v.y : 0.0f);
    }
    missile->aliveTime = 0.0f;
    if (target != nullptr) {
        missile->target = target;
    }
    return missile;
}

AIObject* ObjectPool::acquireEnemyShip(EnemyStrain* strain, Point position) {
    if (strain == nullptr) {
        // An empty list must return early, because the random pick takes the remainder by its
        // size.
        if (strains.empty()) {
            logMessage("NO STRAIN FOR A SWARM SHIP: NONE MADE");
            return nullptr;
        }
        strain = strains[static_cast<std::size_t>(engine::gameRand()) % strains.size()];
    } else {
        // Only requests that name a strain are counted here; random picks are not.
        ++strain->unitsSpawned;
    }
    AIObject* ship = nullptr;
    for (AIObject* candidate : enemyShips) {
        // The strain must match, since nothing below assigns one to a revived ship.
        if (candidate->isDead && !candidate->isRemoved && sameStrain(*candidate, strain)) {
            ship = candidate;
            break;
        }
    }
    if (ship != nullptr) {
        ship->restoreHealth();
        reviveObject(*ship, enemyParking, 0.0f);
    } else if (makeEnemyShip) {
        ship = makeEnemyShip(strain, position);
        if (ship == nullptr) {
            return nullptr;
        }
        add(ship);
    } else {
        logMessage("NO SWARM SHIP MAKER: NO SWARM SHIP");
        return nullptr;
    }
    ship->setPositionAndAngle(position, 0.0f);
    restartTrails(*ship);
    // References from the former life are dropped, so a revived ship does not go on chasing its
    // old target or returning to its old home.
    ship->target = nullptr;
    ship->lastAttacker = nullptr;
    ship->home = nullptr;
    ship->lastDamageTime = 0.0f;
    // The list is indexed by unit type; types not named here keep the entry they had.
    for (int32_t type : {UNIT_MOTHER_SHIP, UNIT_FIGHTER_SHIP, UNIT_FRIGATE_SHIP, UNIT_ASTEROID, UNIT_ENEMY_RECON_SHIP,
                         UNIT_PLANET, UNIT_MISSILE_FRIENDLY, UNIT_ENEMY_QUEEN}) {
        ship->avoidTypes[static_cast<std::size_t>(type)] = 1;
    }
    ship->aliveTime = 0.0f;
    // Counts revived and new ships alike; requests that returned null never get this far.
    ++acquiredEnemyShips;
    if (ship->sprite == nullptr) {
        logMessage("BODY SPRITE IS NULL!!");
    }
    return ship;
}

GameObject* ObjectPool::acquireBullet(const BulletOrder& order) {
    // An order without a shooter counts as friendly.
    const bool enemy = order.shooter != nullptr && (order.shooter->unitType == UNIT_ENEMY_RECON_SHIP ||
                                                    order.shooter->unitType == UNIT_ENEMY_QUEEN);
    std::vector<GameObject*>& list = enemy ? enemyBullets : friendlyBullets;
    // This only logs; the request is still served.
    if (enemy && order.kind == bulletKindBig) {
        logMessage("ENEMY REQUESTED HUGE BULLET FROM POOL!");
    }
    for (GameObject* candidate : list) {
        if (candidate->isDead && !candidate->isRemoved && candidate->bulletKind() == order.kind) {
            reviveObject(*candidate, order.position, 0.0f);
            if (candidate->sprite != nullptr) {
                // Reviving makes the sprite visible but does not set its opacity.
                candidate->sprite->setOpacity(255);
            }
            if (candidate->motionBody != nullptr) {
                candidate->motionBody->setVelocity(order.velocity.x, order.velocity.y);
            }
            const Point v = normalizedVector(order.velocity);
            // Works out to 540 minus the angle from +x, a quarter turn more than the missile
            // formula: (0, 1) gives 450, the same as 90.
            const float heading = 360.0f - std::atan2(v.y, v.x) * 180.0f / 3.14159265f + 180.0f;
            candidate->setPositionAndAngle(order.position, heading);
            candidate->rearmBullet(order);
            return candidate;
        }
    }
    if (!makeBullet) {
        logMessage("NO BULLET MAKER: NO BULLET");
        return nullptr;
    }
    // A new bullet gets only its clock set here, so the maker must apply the order's position,
    // velocity and damage itself.
    GameObject* bullet = makeBullet(order);
    if (bullet == nullptr) {
        return nullptr;
    }
    // Filed by the shooter's side rather than through add, so the next search for that side looks
    // in the list that holds it.
    list.push_back(bullet);
    bullet->aliveTime = 0.0f;
    return bullet;
}

}  // namespace game
