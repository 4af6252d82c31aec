#pragma once
// A MotionBody is the physical state of one battle object: position, heading,
// velocity and the force that steering accumulates for the next physics
// sub-step. The collision world owns every body (CollisionWorld::addBody) and
// deletes it at the battle's end or after freeRequested; the owner only
// points to it. Movement rules, speed limits and collision outlines join this
// record with the integration that uses them.
//
// Threads: the physics pass writes position, heading, velocity and force
// while the main thread waits for it; the main thread reads and writes them
// between that wait and the next hand-off (the tick copies position and
// heading to the sprites). The physics pass never reads a node: what it needs
// of the owner's sprite is the copy in `spriteView`, written by the main
// thread just before each hand-off.

#include <cstdint>

#include "engine/base/Geometry.h"

namespace game {

class GameObject;

// The owner's sprite as the main thread left it at the hand-off.
struct SpriteView {
    bool valid = false;
    engine::Point position;
    float rotation = 0.0f;
    // The sprite's node-to-parent transform (the battle layer's space).
    engine::AffineTransform toLayer;
};

struct MotionBody {
    // Ids count from 1 for the life of the process; 64 bits, so pair keys
    // built from two of them never overflow.
    static int64_t nextBodyId;

    explicit MotionBody(GameObject* bodyOwner);
    MotionBody(const MotionBody&) = delete;
    MotionBody& operator=(const MotionBody&) = delete;

    // The velocity, or (0, 0) when a component is not a number.
    engine::Point getVelocity() const;
    // Stores the velocity; (0, 0) when a component is not a number.
    void setVelocity(float vx, float vy);
    // lastForce = force, force = (0, 0).
    void consumeForce();

    GameObject* owner = nullptr;
    int64_t bodyId = 0;
    int32_t unitType = -1;
    // No physics, no collision: the owner is dead and parked.
    bool isSkipped = false;
    // Deleted by the collision world's next clean-up pass.
    bool freeRequested = false;
    engine::Point position;
    // Degrees clockwise from +y (the sprite rotation).
    float heading = 360.0f;
    engine::Point velocity;
    engine::Point force;
    // battleClock of the last added force.
    float forceTime = 0.0f;
    engine::Point lastForce;
    // -1: the integrator leaves the body alone (the owner moves it).
    int32_t movementMode = -1;
    SpriteView spriteView;
};

}  // namespace game
