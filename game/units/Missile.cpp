/*
 * Flies a homing missile from launch to fade-out. arm() resets its clocks, update() then ages it,
 * varies its speed, follows the target and picks another when that one is gone. A hit, an expired
 * lifetime and a failed search all end in stopFlight(), which stamps explodeTime; from then on the
 * missile is harmless, fades, and is killed after its afterlife. Targets carry a count of incoming
 * missiles, raised in pickTarget() and lowered on impact, which spreads missiles over several
 * enemies.
 */
#include "game/units/Missile.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/render/Sprite.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/GameLayer.h"
#include "game/battle/MotionBody.h"
#include "game/battle/ObjectPool.h"
#include "game/battle/StateHasher.h"
#include "game/battle/SteeringMath.h"
#include "game/battle/UnitSetup.h"
#include "game/battle/UnitTypePredicates.h"
#include "game/shell/EnemyBalance.h"

namespace game {

using engine::Point;

namespace {

// The missile's collision quad, in outline coordinates.
constexpr float missileWidth = 20.0f;
constexpr float missileLength = 80.0f;
// Where its trail starts, above the sprite's bottom edge.
constexpr float trailMountHeight = 15.0f;
constexpr int32_t trailPoints = 30;
constexpr float fadeInSeconds = 1.0f;
constexpr float fadeOutSeconds = 0.5f;
constexpr float launchTurnRate = 90.0f;

}  // namespace

Missile::Missile(uint32_t noiseSeed) : speedNoise_(noiseSeed) {
    unitType = UNIT_MISSILE_FRIENDLY;
    hoverInfoShown = true;
    aiMode = modeMissile;
    glowEnabled = true;
    color = engine::RgbColor{69, 181, 255};
    health = maxHealth = 1.0f;
    // The player's larger and smaller ships and both kinds of bullet do not collide with it, so it
    // can leave the fleet and cross gunfire.
    for (int32_t type : {UNIT_MOTHER_SHIP, UNIT_FIGHTER_SHIP, UNIT_BOMBER_SHIP, UNIT_FRIGATE_SHIP, UNIT_FRIENDLY_BULLET,
                         UNIT_ENEMY_BULLET}) {
        ignoreCollisionWith[static_cast<std::size_t>(type)] = 1;
    }
}

// Taken from the enemy's balance table, so a change to the enemy's light top speed changes the
// missiles as well.
float Missile::baseSpeed() {
    return enemyBalance().ENEMY_VELOCITY_MAX_LIGHT;
}

void Missile::arm(int32_t missileDamage, SpaceShip* launchingShip) {
    damage = missileDamage;
    launcher = launchingShip;
    // A negative time stands for "not yet", as battleClock values are stamped here when the event
    // happens.
    explodeTime = -1.0f;
    age = 0.0f;
    fade = 0.0f;
    disabledTime = -1.0f;
    if (sprite != nullptr) {
        sprite->setOpacity(0);
    }
}

float Missile::reach() const {
    const float speed = motionBody != nullptr ? motionBody->speedLimit : 0.0f;
    // The distance it can still cover: 6 seconds left at a speed limit of 300 make 1800. Without a
    // body it is 0.
    return (lifetime - age) * speed;
}

std::string Missile::infoText() const {
    char text[96];
    std::snprintf(text, sizeof text, "MISSILE\nT: %.1f\nDMG: %d", static_cast<double>(lifetime - age),
                  static_cast<int>(damage));
    return text;
}

// Ends the flight without dealing damage, which is the business of onBulletCollision().
void Missile::stopFlight() {
    explodeTime = battleClock;
    // Steering stops too, and with it the proximity fuse.
    disabledTime = battleClock;
    waypoints.clear();
    pathPoints.clear();
    if (motionBody != nullptr) {
        motionBody->setVelocity(0.0f, 0.0f);
        motionBody->force = Point();
    }
}

void Missile::update(float dt) {
    SpaceShip::update(dt);
    if (isObjectGone(this)) {
        return;
    }
    age += dt;
    // The second test matters: stamping explodeTime again on each tick would keep the fade from
    // ever finishing.
    if (age > lifetime && !hasExploded()) {
        stopFlight();
    }
    // Age serves directly as the fade because the fade-in lasts exactly one second: 0.4 seconds
    // give 0.4.
    fade = std::min(age, fadeInSeconds);
    if (hasExploded()) {
        // Falls from 1 to 0 in half a second, for example 0.5 after 0.25 seconds. The factor 2 is
        // one over fadeOutSeconds, so the two must change together.
        fade = 1.0f - std::min(battleClock - explodeTime, fadeOutSeconds) * 2.0f;
    }
    // The age limit runs past the end of the fade-in so that full opacity is surely written;
    // afterwards the sprite is left alone until it fades.
    if (sprite != nullptr && (age < 2.0f || fade < 1.0f)) {
        sprite->setOpacity(static_cast<uint8_t>(std::clamp(fade, 0.0f, 1.0f) * 255.0f));
    }
    if (motionBody != nullptr) {
        if (age > 0.1f && age < 1.0f) {
            motionBody->turnRate = launchTurnRate;
        }
        const float base = baseSpeed();
        // Off the lattice planes, where a slice of the noise is flat.
        const double wobble = speedNoise_.noise(static_cast<double>(gameTime) * 0.25, 0.5, 0.5);
        // The speed wanders with the noise: a wobble of -0.5 gives the base speed, 0 gives 1.125
        // times and 0.5 gives 1.25 times the base.
        motionBody->rampSpeedTo(base * 0.25f * (static_cast<float>(wobble) + 0.5f) + base, battleClock);
    }
    if (!hasExploded() && target != nullptr) {
        if (isObjectGone(target)) {
            pickTarget();
        } else if (!pathReady || pathPoints.empty()) {
            waypoints.assign(1, target->getPosition());
        }
    }
    // Made once, after a short delay, and centred on the sprite's width.
    if (trails.empty() && age > 0.1f) {
        const float width = sprite != nullptr ? sprite->getContentSize().width : missileWidth;
        trailScale = 0.04f;
        trailWidth = 2;
        createTrails({Point(width * 0.5f, trailMountHeight)}, trailPoints);
    }
    if (hasExploded() && battleClock - explodeTime > afterlife) {
        kill();
    }
}

bool Missile::mayChaseQueens() const {
    // Missiles without a launcher or from a ship that is not the player's may go for queens. One
    // from a player's ship may do so only while that ship's escort target is a queen.
    if (launcher == nullptr || !isPlayerShipType(launcher->unitType)) {
        return true;
    }
    return launcher->escortTarget != nullptr && launcher->escortTarget->unitType == UNIT_ENEMY_QUEEN;
}

void Missile::pickTarget() {
    const float within = reach();
    const Point here = getPosition();
    Point flight = getVelocity();
    // A missile at rest has no flight direction to measure the cone from, so its heading stands
    // in.
    if (vectorLength(flight) <= 0.0f) {
        flight = headingVector(getAngle());
    }
    const bool queens = mayChaseQueens();
    nearbyTargets.clear();
    if (currentGameLayer != nullptr) {
        for (GameObject* object : currentGameLayer->objects) {
            if (isObjectGone(object) ||
                (object->unitType != UNIT_ENEMY_RECON_SHIP && object->unitType != UNIT_ENEMY_QUEEN)) {
                continue;
            }
            if (object->unitType == UNIT_ENEMY_QUEEN && !queens) {
                continue;
            }
            const Point to = object->getPosition() - here;
            const float distance = vectorLength(to);
            // Measured to the object's edge: with a reach of 2000, one of radius 150 at 2100 still
            // counts.
            if (distance - object->radius > within) {
                continue;
            }
            // Written as a negated test so that an angle that is not a number is turned down as
            // well.
            if (!(angleBetweenDegrees(flight, to) <= targetConeDegrees)) {
                continue;
            }
            // The distance is the key, and the choice below relies on meeting the nearest first.
            // Of two objects at exactly the same distance the later one stays.
            nearbyTargets[distance] = object;
        }
    }
    if (nearbyTargets.empty()) {
        stopFlight();
        target = nullptr;
        return;
    }
    GameObject* chosen = nullptr;
    int32_t considered = 0;
    for (const auto& [distance, object] : nearbyTargets) {
        if (considered++ >= nearestConsidered) {
            break;
        }
        // Strictly fewer, so the nearer one wins a tie: counts of 2, 1 and 1 from near to far
        // choose the second.
        if (chosen == nullptr || object->incomingMissiles < chosen->incomingMissiles) {
            chosen = object;
        }
    }
    ++chosen->incomingMissiles;
    target = chosen;
    if (waypoints.empty()) {
        waypoints.assign(1, chosen->getPosition());
    }
}

void Missile::onBulletCollision(GameObject* partner) {
    // Only the first contact counts; without this test a missile that is fading out could deal its
    // damage again.
    if (hasExploded() || isObjectGone(this) || partner == nullptr) {
        return;
    }
    if (auto* ship = dynamic_cast<SpaceShip*>(partner)) {
        ship->registerHit(launcher);
        ship->takeDamage(static_cast<float>(damage), nullptr);
        // Held at 0 because the ship that was hit need not be the one whose count this missile
        // raised.
        ship->incomingMissiles = std::max(0, ship->incomingMissiles - 1);
    }
    explode();
}

void Missile::explode() {
    SpaceShip::explode();
    stopFlight();
    stopEngineSound();
}

void Missile::serveRequest(const ObjectRequest& request) {
    switch (request.kind) {
        case ObjectRequestKind::Explode:
            // The steering's proximity fuse: the missile is at its target.
            if (!hasExploded()) {
                // Handled as a contact, so the fuse deals the same damage as a collision; with the
                // target gone there is only the blast.
                if (!isObjectGone(target)) {
                    onBulletCollision(target);
                } else {
                    explode();
                }
            }
            break;
        case ObjectRequestKind::Kill:
            // After the fuse the missile fades out and dies in its own time.
            if (!hasExploded()) {
                SpaceShip::serveRequest(request);
            }
            break;
        default:
            SpaceShip::serveRequest(request);
            break;
    }
}

void Missile::hashState(StateHasher& hasher) const {
    SpaceShip::hashState(hasher);
    hasher.addInt(damage);
    hasher.addRounded(explodeTime, 1.0e-3f);
    // Only whether there is a target goes in, since a pointer's value would differ between equal
    // runs.
    hasher.addBool(target != nullptr);
}

AIObject* makeBattleMissile(Point position) {
    // Seeded by its place among the battle's missiles (object ids keep
    // growing from battle to battle), so a seeded battle repeats.
    const std::size_t made = objectPool != nullptr ? objectPool->missiles.size() : 0;
    auto* missile = new Missile(static_cast<uint32_t>(made + 1));
    UnitLook look;
    look.outline = {Point(0.0f, 0.0f), Point(0.0f, missileLength), Point(missileWidth, missileLength),
                    Point(missileWidth, 0.0f)};
    setupUnitData(*missile, false, &look, "friendly_missile.png");
    if (missile->sprite != nullptr) {
        if (GameObject* mother = getMotherShip(); mother != nullptr && mother->sprite != nullptr) {
            missile->sprite->setZOrder(mother->sprite->getZOrder());
        }
        // Invisible at first; update() brings it in with the fade.
        missile->sprite->setOpacity(0);
    }
    if (MotionBody* body = missile->motionBody) {
        body->movementMode = MotionBody::modeMissile;
        body->rampSpeedTo(1.25f * Missile::baseSpeed(), battleClock);
    }
    missile->setPositionAndAngle(position, 0.0f);
    return missile;
}

void registerMissileMaker() {
    // The pool must exist before this is called, otherwise nothing is registered.
    if (objectPool != nullptr) {
        objectPool->makeMissile = makeBattleMissile;
    }
}

}  // namespace game
