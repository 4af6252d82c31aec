/*
 * Runs one launch bay on a queen: it decides when the bay is active, moves its doors and takes
 * ships from the object pool. update first settles the active flag, by nearby players for a swarm
 * bay and by other queens' reserves for a supply bay, and then paces the releases with the battle
 * clock. spawnShip does the release itself for both kinds. Three counts are kept apart: released
 * is the running total, aliveCount the ships now alive, and spawned the number held against the
 * allowance.
 */
#include "game/units/QueenShipSpawner.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/render/Sprite.h"
#include "engine/scene/ActionComposites.h"
#include "engine/scene/ActionTransforms.h"
#include "game/battle/AIObject.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/EnemyStrain.h"
#include "game/battle/MotionBody.h"
#include "game/battle/ObjectPool.h"
#include "game/battle/SteeringMath.h"
#include "game/gui/MoveToNonLinear.h"
#include "game/shell/EnemyBalance.h"
#include "game/units/EnemyQueen.h"

namespace game {

using engine::logMessage;
using engine::Point;

namespace {

constexpr float openDoorAngle = 45.0f;
// Door frames: bottom left, bottom right, top left, top right.
constexpr const char* doorFrames[4] = {"queen_door_bottom_left.png", "queen_door_bottom_right.png",
                                       "queen_door_top_left.png", "queen_door_top_right.png"};
// Signs of each door's way out from the centre, in the same order as doorFrames.
constexpr float doorSide[4][2] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {-1.0f, 1.0f}, {1.0f, 1.0f}};

}  // namespace

std::function<void(AIObject& ship, QueenShipSpawner& bay)> QueenShipSpawner::onShipReleased;

QueenShipSpawner::QueenShipSpawner(EnemyStrain* childStrain, EnemyQueen* owner, float x, float y)
    : strain(childStrain), queen(owner), spritePoint(x, y) {
    if (strain != nullptr) {
        isSupply = strain->enemyClass == static_cast<int32_t>(EnemyClass::Supply);
        // Without a strain the allowance stays 0, and update does nothing.
        allowed = strain->unitCap;
    }
    logMessage("ENEMY SHIP SPAWNER BATCH_SIZE: %d  MAX_UNITS_ALIVE_AT_ONCE: %d", strain != nullptr ? strain->batchSize : 0,
               releaseLimit);
    if (queen == nullptr) {
        return;
    }
    // Worked out in sprite coordinates, so it does not turn with the queen; spawnShip computes its
    // own direction from battle positions.
    exitDirection = normalizedVector(spritePoint - queen->spriteCentre());
    base = queen->childSprite("queen_spawn_point_base.png", queen->sprite, 0);
    if (base == nullptr) {
        return;
    }
    base->setPosition(spritePoint);
    const engine::Size size = base->getContentSize();
    const Point centre(size.width * 0.5f, size.height * 0.5f);
    glow = queen->childSprite("spawn_glow_sprite.png", base, 0);
    if (glow != nullptr) {
        glow->setPosition(centre);
    }
    for (std::size_t i = 0; i < doors.size(); ++i) {
        doors[i] = queen->childSprite(doorFrames[i], base, 1);
        if (doors[i] != nullptr) {
            doors[i]->setPosition(centre);
            doors[i]->setVisible(false);
        }
    }
}

QueenShipSpawner::~QueenShipSpawner() = default;

// Without a queen there is nothing to convert with, and the sprite point comes back unchanged.
Point QueenShipSpawner::battlePosition() const {
    return queen != nullptr ? queen->spriteToBattle(spritePoint) : spritePoint;
}

void QueenShipSpawner::update(float dt) {
    if (battleClock <= 0.0f || spawned >= allowed || queen == nullptr || strain == nullptr) {
        return;
    }
    const GameObject* target = queen->targetObject;
    // The target is tested for being gone before its distance is measured.
    const bool near = target != nullptr && !isObjectGone(target) &&
                      queen->gapTo(*target) < enemyBalance().QUEEN_SPAWN_RANGE_MIN;
    if (!isSupply) {
        // The bay closes only when all three signs of players are missing; a single one opens it.
        if (queen->closeUnits.empty() && !queen->atAttackPoint && !near) {
            active = false;
            closeDoors();
        } else {
            active = true;
            openDoors();
        }
    } else {
        for (const AIObject* unit : liveQueens) {
            // The list holds AIObject pointers, and the cast gives null for an entry that is not
            // an EnemyQueen. One typed queen with a reserve below 1 is enough to open the bay.
            const auto* other = dynamic_cast<const EnemyQueen*>(unit);
            if (other != nullptr && other->queenType != 0 && other->reserveRatio < 1.0f) {
                active = true;
                openDoors();
                break;
            }
        }
        // Supply ships are not added up in spawned; their limit is the test of released against
        // the batch size below.
        spawned = 1;
    }
    if (!active) {
        return;
    }
    if (isSupply) {
        if (battleClock - lastSpawnTime > strain->batchInterval && released < strain->batchSize) {
            spawnShip();
            lastSpawnTime = battleClock;
        }
        return;
    }
    // batchEndTime starts at 0, so the first batch also waits a full interval. With an interval of
    // 10 and a batch size of 3, three ships leave 0.2 s apart once the clock passes 10, and the
    // next batch waits 10 more seconds from the third ship.
    if (released < maxReleased && battleClock - batchEndTime > strain->batchInterval && batchLeft == 0) {
        batchLeft = std::max(strain->batchSize, 0);
    }
    if (glow != nullptr) {
        glow->setOpacity(static_cast<uint8_t>(std::clamp(flickerA * 100.0f + 155.0f, 0.0f, 255.0f)));
        glow->setRotation(glow->getRotation() + dt * 180.0f);
    }
    const bool typeless = queen->queenType == 0;
    if (typeless) {
        // Overwrites the batch on each update, so the batch interval has no effect for a queen of
        // type 0 and only the 5 s release interval paces her.
        batchLeft = released < maxReleased ? 1 : 0;
    }
    const float interval = typeless ? typelessReleaseInterval : releaseInterval;
    if (batchLeft > 0 && battleClock - lastSpawnTime > interval) {
        // A failed release leaves the batch and the count as they were, and the same ship is tried
        // again after the interval.
        if (spawnShip()) {
            --batchLeft;
            ++spawned;
        }
        if (batchLeft == 0) {
            batchEndTime = battleClock;
        }
    }
}

bool QueenShipSpawner::spawnShip() {
    // Stamped before anything can fail, so that an empty pool is asked again after the interval
    // and not on each update.
    lastSpawnTime = battleClock;
    if (objectPool == nullptr || queen == nullptr) {
        return false;
    }
    const Point p = battlePosition();
    Point d = normalizedVector(p - queen->getPosition());
    // A bay exactly on the queen's position has no direction of its own; its ships go towards +y.
    if (vectorLength(d) == 0.0f) {
        d = Point(0.0f, 1.0f);
    }
    AIObject* ship = objectPool->acquireEnemyShip(strain, p);
    if (ship == nullptr) {
        return false;
    }
    ship->home = queen;
    ship->target = queen->targetObject;
    // A draw of 0 gives -45 degrees, and a draw of 32767 gives 90 - 45 = 45.
    const float spread = static_cast<float>(engine::gameRand()) / 364.0778f - spreadDegrees;
    const Point v = rotatedDegrees(d, spread);
    ship->launchDirection = v;
    // Turns a mathematical angle, anticlockwise from +x, into a heading clockwise from +y. Using
    // 450 instead of 90 keeps the value positive before fmod: a direction along +x gives 450 - 0,
    // which becomes 90, and one along +y gives 360, which becomes 0.
    const float angle = std::fmod(450.0f - std::atan2(v.y, v.x) * 180.0f / pi, 360.0f);
    ship->setPositionAndAngle(p, angle);
    if (ship->motionBody != nullptr) {
        const float speed = strain->maxSpeed;
        // An infinite or NaN speed would spoil the body's motion, so such a ship starts at rest.
        const Point velocity = std::isfinite(speed) ? v * speed : Point();
        ship->motionBody->setVelocity(velocity.x, velocity.y);
    }
    ++released;
    ++aliveCount;
    // Calling an empty std::function throws, hence the test. The hook comes last so that it sees a
    // placed ship and counts that include it.
    if (onShipReleased) {
        onShipReleased(*ship, *this);
    }
    return true;
}

void QueenShipSpawner::openDoors() {
    if (!doorsOpen) {
        const Point at = queen != nullptr ? queen->getPosition() : Point();
        logMessage("QUEEN SPAWNER OPENS AT BATTLE SECOND %.1f: QUEEN AT %.0f %.0f", static_cast<double>(battleClock),
                   static_cast<double>(at.x), static_cast<double>(at.y));
        moveDoors(true);
    }
}

void QueenShipSpawner::closeDoors() {
    if (doorsOpen) {
        moveDoors(false);
    }
}

void QueenShipSpawner::moveDoors(bool open) {
    // Set even when there are no sprites; otherwise openDoors would log the opening again on each
    // update.
    doorsOpen = open;
    if (base == nullptr) {
        return;
    }
    const engine::Size size = base->getContentSize();
    const Point centre(size.width * 0.5f, size.height * 0.5f);
    for (std::size_t i = 0; i < doors.size(); ++i) {
        engine::Sprite* door = doors[i];
        if (door == nullptr) {
            continue;
        }
        // An open bottom left door stands at the centre plus (-70, -70); a closed one returns to
        // the centre.
        const Point to = open ? centre + Point(doorSide[i][0] * doorReach, doorSide[i][1] * doorReach) : centre;
        // Doors can be reversed halfway, and the old movement must not go on pulling against the
        // new one.
        door->cancelActions();
        door->startAction(engine::Spawn::createWithTwo(MoveToNonLinear::create(doorSeconds, to),
                                                       engine::RotateTo::create(doorSeconds, open ? openDoorAngle : 0.0f)));
    }
}

}  // namespace game
