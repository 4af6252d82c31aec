#include "game/battle/CollisionWorld.h"

#include <algorithm>

#include "engine/render/Sprite.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/GameObject.h"
#include "game/battle/MotionBody.h"
#include "game/battle/PathPlanner.h"

namespace game {

int32_t CollisionWorld::quadCountFor(int32_t mapSize) {
    return mapSize / cellSize + 1;
}

float CollisionWorld::worldExtentFor(int32_t mapSize) {
    return static_cast<float>(quadCountFor(mapSize)) * static_cast<float>(cellSize * 2);
}

engine::Point CollisionWorld::parkingPointFor(int32_t mapSize) {
    const float at = worldExtentFor(mapSize) - 15000.0f;
    return {at, at};
}

CollisionWorld::CollisionWorld(int32_t mapSize)
    : quadCount_(quadCountFor(mapSize)), worldExtent_(worldExtentFor(mapSize)),
      parkingPoint_(parkingPointFor(mapSize)) {}

CollisionWorld::~CollisionWorld() {
    // Owners may be gone already: a body is deleted without touching them.
    for (MotionBody* body : bodies_) {
        delete body;
    }
}

MotionBody* CollisionWorld::addBody(GameObject* owner) {
    auto* body = new MotionBody(owner);
    bodies_.push_back(body);
    if (owner != nullptr) {
        owner->motionBody = body;
    }
    return body;
}

void CollisionWorld::freeRequestedBodies() {
    auto firstFreed = std::stable_partition(bodies_.begin(), bodies_.end(),
                                            [](const MotionBody* body) { return !body->freeRequested; });
    for (auto it = firstFreed; it != bodies_.end(); ++it) {
        delete *it;
    }
    bodies_.erase(firstFreed, bodies_.end());
}

void CollisionWorld::adoptPathFinder(std::unique_ptr<PathPlanner> finder) {
    pathFinder_ = std::move(finder);
}

void CollisionWorld::captureSpriteViews() {
    for (MotionBody* body : bodies_) {
        SpriteView& view = body->spriteView;
        engine::Sprite* sprite = isActive(*body) ? body->owner->sprite : nullptr;
        if (sprite == nullptr) {
            view.valid = false;
            continue;
        }
        view.valid = true;
        view.position = sprite->getPosition();
        view.rotation = sprite->getRotation();
        // A node computes its cached transform lazily: only ever here, on the main thread.
        view.toLayer = sprite->localToParentTransform();
    }
}

void CollisionWorld::physicsSubStep(float dt, int32_t battleState) {
    physicsTime += dt;
    if (battleState != battleStateRunning) {
        return;
    }
    for (MotionBody* body : bodies_) {
        if (!isActive(*body)) {
            continue;
        }
        body->owner->physicsStep(dt);
        integrateBody(*body, dt);
        body->consumeForce();
    }
}

void CollisionWorld::updateCollisionOutlines() {}

void CollisionWorld::collisionPass() {}

void CollisionWorld::updateWorldOutlines() {}

void CollisionWorld::integrateBody(MotionBody&, float) {}

bool CollisionWorld::isActive(const MotionBody& body) {
    return body.owner != nullptr && !body.isSkipped && !body.freeRequested;
}

engine::Point battleParkingPoint() {
    if (collisionWorld != nullptr) {
        return collisionWorld->getParkingPoint();
    }
    return CollisionWorld::parkingPointFor(CollisionWorld::defaultMapSize);
}

}  // namespace game
