#pragma once
// A PassBody is the physics pass's compact copy of what a swarm ship's
// steering reads of the units around it: owner, position, velocity, radius
// and whether the owner is gone. The collision world keeps one per body, at
// the body's slot (its place in the body list), in one contiguous array, so
// the separation sums over neighbours and contacts read a small block
// instead of two objects each at random places in memory.
//
// Lifetime: the main thread fills the array right before each hand-off
// (CollisionWorld::captureSpriteViews), when nothing changes what it copies
// until the pass ends; during the sub-steps each body's entry follows the
// body as it is integrated, so a reader sees exactly what the body itself
// holds at that moment. After the sub-steps the array is closed again.
// Readers keep the slot the main thread recorded (neighbour scan, contact
// update) and look the entry up with the object they expect there
// (CollisionWorld::passBody): a slot that no longer stands for that object,
// or a closed array, gives null and the reader falls back to the object.

#include "engine/base/Geometry.h"

namespace game {

class GameObject;

struct PassBody {
    // Null for a body whose owner points to another body (or none).
    const GameObject* owner = nullptr;
    engine::Point position;
    // MotionBody::getVelocity: (0, 0) for a component not a number.
    engine::Point velocity;
    float radius = 0.0f;
    // isObjectGone(owner).
    bool gone = true;
};

}  // namespace game
