/*
 * Keeps a battle's bodies in a list and an id map and runs the part of the physics pass that does
 * not depend on how bodies move or collide. On the main thread, captureSpriteViews copies what the
 * pass needs from sprites, shields and owners. Each physicsSubStep then lets the active owners
 * steer and hands their bodies to integrateBody, which is empty here like the outline and contact
 * steps. A body's slot, its index in the list and the index of its compact copy are one number, so
 * the list must not change between the capture and the end of the sub-steps.
 */
#include "game/battle/CollisionWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Sprite.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/GameObject.h"
#include "game/battle/MotionBody.h"
#include "game/battle/PathPlanner.h"
#include "game/battle/ShieldSource.h"
#include "game/battle/SteeringMath.h"

namespace game {

// The division drops the remainder and the 1 covers it, so a map of 81920 gives 32 + 1 = 33 cells,
// one more than an exact fit needs.
int32_t CollisionWorld::quadCountFor(int32_t mapSize) {
    return mapSize / cellSize + 1;
}

// For the default map this is 33 * 5120 = 168960, which puts the parking point at 153960 on both
// axes.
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
    body->world = this;
    // Taken before the push, when the list's size is still the index the body is about to get.
    body->slot = static_cast<int32_t>(bodies_.size());
    bodies_.push_back(body);
    bodiesById_[body->bodyId] = body;
    if (owner != nullptr) {
        owner->motionBody = body;
    }
    return body;
}

MotionBody* CollisionWorld::findBody(int64_t bodyId) const {
    auto found = bodiesById_.find(bodyId);
    return found != bodiesById_.end() ? found->second : nullptr;
}

void CollisionWorld::freeRequestedBodies() {
    // Stable, so the surviving bodies keep their order and are stepped in the same sequence as
    // before. A partition also keeps the pointers to be freed intact at the tail, where the loop
    // below needs them.
    auto firstFreed = std::stable_partition(bodies_.begin(), bodies_.end(),
                                            [](const MotionBody* body) { return !body->freeRequested; });
    for (auto it = firstFreed; it != bodies_.end(); ++it) {
        // The id is read from the body, so the map entry has to go before the delete.
        bodiesById_.erase((*it)->bodyId);
        delete *it;
    }
    // Asked before the erase, which invalidates firstFreed.
    const bool anyFreed = firstFreed != bodies_.end();
    bodies_.erase(firstFreed, bodies_.end());
    if (anyFreed) {
        for (std::size_t i = 0; i < bodies_.size(); ++i) {
            bodies_[i]->slot = static_cast<int32_t>(i);
        }
    }
}

void CollisionWorld::adoptPathFinder(std::unique_ptr<PathPlanner> finder) {
    // Any finder held before is destroyed here, so pointers taken earlier from getPathFinder no
    // longer hold.
    pathFinder_ = std::move(finder);
}

void CollisionWorld::captureSpriteViews() {
    passBodiesOpen_ = battleScanShortcuts;
    if (passBodiesOpen_) {
        passBodies_.resize(bodies_.size());
    }
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
        MotionBody* body = bodies_[i];
        if (passBodiesOpen_) {
            // Inactive bodies are copied too, so that index i stays the body's slot.
            copyPassBody(*body, passBodies_[i]);
        }
        SpriteView& view = body->spriteView;
        // An inactive body counts as having no sprite; captureWithoutSprite then marks its view
        // invalid.
        engine::Sprite* sprite = isActive(*body) ? body->owner->sprite : nullptr;
        if (sprite == nullptr) {
            captureWithoutSprite(*body);
            continue;
        }
        view.valid = true;
        view.position = sprite->getPosition();
        view.rotation = sprite->getRotation();
        view.bodyHeading = body->heading;
        // A node computes its cached transform lazily: only ever here, on the main thread.
        view.toLayer = sprite->localToParentTransform();
        // Undoing the pose leaves only the sprite's own shape, such as its scale and anchor
        // offset, which can later be placed at whatever pose the body has reached.
        const engine::AffineTransform unpose =
            engine::affineTransformInvert(poseTransform(view.position, view.rotation));
        view.shape = engine::affineTransformConcat(view.toLayer, unpose);
        const engine::Size size = sprite->getContentSize();
        // A mirrored sprite has a negative scale, hence the absolute values.
        const float scale = std::max(std::fabs(sprite->getScaleX()), std::fabs(sprite->getScaleY()));
        view.scaledSide = std::max(size.width, size.height) * scale;
        captureShieldViews(*body, unpose);
    }
}

void CollisionWorld::copyPassBody(const MotionBody& body, PassBody& copy) {
    const GameObject* owner = body.owner;
    // An owner that now points to another body is left out, so passBody finds no match in this
    // slot and returns null.
    copy.owner = owner != nullptr && owner->motionBody == &body ? owner : nullptr;
    copy.position = body.position;
    copy.velocity = body.getVelocity();
    copy.radius = owner != nullptr ? owner->radius : 0.0f;
    copy.gone = isObjectGone(owner);
}

void CollisionWorld::captureWithoutSprite(MotionBody& body) {
    SpriteView& view = body.spriteView;
    view.valid = isActive(body) && !body.localOutline.empty();
    if (!view.valid) {
        // The other fields and the shield views keep their earlier values, so valid must be
        // checked before they are read.
        return;
    }
    // The outline's box is centred on the body, turned with it.
    view.position = body.position;
    view.rotation = body.heading;
    view.bodyHeading = body.heading;
    // A pure shift: with the outline's centre at (10, 4), the outline point (10, 4) lands on the
    // body's position.
    view.shape = {1.0f, 0.0f, 0.0f, 1.0f, -body.localOutlineCentre.x, -body.localOutlineCentre.y};
    view.scaledSide = 0.0f;
    if (!body.shieldSources.empty()) {
        view.toLayer = poseTransform(body.position, body.heading);
        captureShieldViews(body, engine::affineTransformInvert(view.toLayer));
    }
}

void CollisionWorld::captureShieldViews(MotionBody& body, const engine::AffineTransform& unpose) {
    body.shieldViews.resize(body.shieldSources.size());
    for (std::size_t i = 0; i < body.shieldSources.size(); ++i) {
        ShieldSource* source = body.shieldSources[i];
        ShieldView& view = body.shieldViews[i];
        engine::Sprite* sprite = source->shieldSprite();
        view.bubble = source->shieldObject();
        view.strength = source->shieldStrength();
        view.charge = source->shieldCharge();
        // A pointer, not a copy: the source's polylines must stay in place for as long as the view
        // is used.
        view.localPolylines = &source->shieldPolylines();
        // A bubble without sprite draws its polylines about the ship's pose.
        view.shape = sprite != nullptr ? engine::affineTransformConcat(sprite->localToParentTransform(), unpose)
                                       : engine::AffineTransformIdentity;
    }
}

void CollisionWorld::physicsSubStep(float dt, int32_t battleState) {
    // Time advances in every battle state, even when no body moves.
    physicsTime += dt;
    if (battleState != battleStateRunning) {
        return;
    }
    // The bodies, their owners and the owners' routes lie all over memory:
    // a few bodies ahead, ask for the body, then its owner, then the route
    // and the steering lists, so that each is on its way before its step
    // reads it.
    const std::size_t count = bodies_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // The distances are staged: the body fetched at 6 ahead is read by the check at 4 ahead,
        // and the owner's waypoints fetched there are read at 2 ahead.
        if (i + 6 < count) {
            __builtin_prefetch(bodies_[i + 6]);
        }
        if (i + 4 < count && isActive(*bodies_[i + 4])) {
            __builtin_prefetch(&bodies_[i + 4]->owner->waypoints);
        }
        if (i + 2 < count && isActive(*bodies_[i + 2])) {
            const GameObject* ahead = bodies_[i + 2]->owner;
            __builtin_prefetch(ahead->waypoints.data());
            // One request per 64 bytes: a list of 130 bytes is asked for at offsets 0, 64 and 128.
            for (uint32_t at = 0; at < ahead->steeringListBytes; at += 64) {
                __builtin_prefetch(ahead->steeringLists + at);
            }
        }
        MotionBody* body = bodies_[i];
        if (!isActive(*body)) {
            continue;
        }
        body->owner->physicsStep(dt);
        integrateBody(*body, dt);
        body->consumeForce();
        // Bodies later in the list then see the new position and velocity of this one, while
        // owner, radius and gone stay as captured.
        if (passBodiesOpen_) {
            PassBody& copy = passBodies_[i];
            copy.position = body->position;
            copy.velocity = body->getVelocity();
        }
    }
}

void CollisionWorld::updateCollisionOutlines() {}

void CollisionWorld::collisionPass() {}

void CollisionWorld::updateWorldOutlines() {}

GameObject* CollisionWorld::queryBeam(engine::Point, engine::Point to, const std::vector<int32_t>&,
                                      engine::Point& hitPoint) {
    hitPoint = to;
    return nullptr;
}

void CollisionWorld::integrateBody(MotionBody&, float) {}

engine::Point battleParkingPoint() {
    // Without a running battle the default map's point is used, (153960, 153960).
    if (collisionWorld != nullptr) {
        return collisionWorld->getParkingPoint();
    }
    return CollisionWorld::parkingPointFor(CollisionWorld::defaultMapSize);
}

}  // namespace game
