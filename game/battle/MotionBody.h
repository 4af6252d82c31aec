#pragma once
// A MotionBody is the physical state of one battle object: position, heading,
// velocity, the force steering accumulates for the next physics sub-step, the
// speed limit with its ramp, and the outlines the collision pass tests. The
// collision world owns every body (CollisionWorld::addBody) and deletes it at
// the battle's end or after freeRequested; the owner only points to it.
//
// step integrates one sub-step by the body's movement mode: 2 swarm ships fly
// at their speed limit along a heading that turns toward the force; 1 and 5
// (player ships, queens) turn toward the force at their turn rate, thrust
// when it lies within 45 degrees of the heading and brake otherwise; 0
// (missiles) accelerate by the force and turn their velocity at most at the
// turn rate; -1 is left alone (planets and bullets move themselves in their
// physicsStep).
//
// Threads: the physics pass writes position, heading, velocity, force and the
// collision outline while the main thread waits for it; the main thread reads
// and writes the rest between that wait and the next hand-off (the tick
// copies position and heading to the sprites). The owner's route and face
// point are read through GameObject::routeView; a face point reached is a
// request (ObjectRequestKind::FaceReached), never a write. The physics pass never reads a
// node: what it needs of the owner's sprite and shield bubbles is the copy in
// `spriteView` and `shieldViews`, written by the main thread just before each
// hand-off (CollisionWorld::captureSpriteViews).

#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"

namespace game {

class CollisionWorld;
class GameObject;
class ShieldSource;
struct PhysicsMoment;

// The owner's sprite as the main thread left it at the hand-off.
struct SpriteView {
    bool valid = false;
    engine::Point position;
    float rotation = 0.0f;
    // The body's heading at the copy (the sprite's rotation follows it but
    // for bodies that keep their own).
    float bodyHeading = 0.0f;
    // The sprite's node-to-parent transform (the battle layer's space).
    engine::AffineTransform toLayer;
    // The same without the sprite's position and rotation: sprite coordinates
    // to a frame at the body's position turned to its heading. The physics
    // pass places the outline with the body's own pose through it.
    engine::AffineTransform shape;
    // Content size times the larger scale.
    float scaledSide = 0.0f;
};

// One shield bubble of the owner as the main thread left it at the hand-off;
// the collision pass fills `polylines` in battle-layer coordinates.
struct ShieldView {
    GameObject* bubble = nullptr;
    float strength = 0.0f;
    float charge = 0.0f;
    // Bubble sprite coordinates to the owner's pose frame (see SpriteView::shape).
    engine::AffineTransform shape;
    const std::vector<std::vector<engine::Point>>* localPolylines = nullptr;
    std::vector<std::vector<engine::Point>> polylines;
};

struct MotionBody {
    // Ids count from 1 for the life of the process; 64 bits, so pair keys
    // built from two of them never overflow.
    static int64_t nextBodyId;
    static constexpr int32_t maxOutlinePoints = 256;
    // Movement modes.
    static constexpr int32_t modeMissile = 0;
    static constexpr int32_t modePlayerShip = 1;
    static constexpr int32_t modeSwarmShip = 2;
    static constexpr int32_t modeQueen = 5;

    explicit MotionBody(GameObject* bodyOwner);
    MotionBody(const MotionBody&) = delete;
    MotionBody& operator=(const MotionBody&) = delete;

    // The velocity, or (0, 0) when a component is not a number.
    engine::Point getVelocity() const;
    // Stores the velocity; (0, 0) when a component is not a number.
    void setVelocity(float vx, float vy);
    // lastForce = force, force = (0, 0).
    void consumeForce();
    // Main thread: the outline in sprite coordinates; points past 256 are
    // dropped with a log line. Sets outlinePointCount and sizes the others.
    void setLocalOutline(const std::vector<engine::Point>& outline);
    // Main thread: the speed limit climbs again from 0 to rampTo over
    // `duration` seconds from `clock`; unless the owner holds its position its
    // waypoints are cleared and it becomes idle (the stop and warp commands).
    void restartSpeedRamp(float duration, float clock);
    // Main thread: a new top speed, reached from the current limit along the
    // ramp (rampDuration seconds from `clock`).
    void rampSpeedTo(float limit, float clock);

    // Physics thread: one integration sub-step by the movement mode, after
    // the owner's physicsStep.
    void step(float dt, const PhysicsMoment& moment);

    GameObject* owner = nullptr;
    // The world that owns the body; set by CollisionWorld::addBody.
    CollisionWorld* world = nullptr;
    int64_t bodyId = 0;
    int32_t unitType = -1;
    // No physics, no collision: the owner is dead and parked.
    bool isSkipped = false;
    // Deleted by the collision world's next clean-up pass.
    bool freeRequested = false;

    // The outline in the owner's sprite coordinates, through the sprite's
    // node-to-world transform (main thread, every tick), and in battle-layer
    // coordinates at the pose of the physics pass's end: the one collisions
    // test. The pass only notes that pose (placedPosition, placedRotation,
    // outlineDue); the collision world places the outline, its box and the
    // shield polylines there when a contact test or a beam first needs them
    // (CollisionQuadGrid::placedOutline).
    std::vector<engine::Point> localOutline;
    std::vector<engine::Point> worldOutline;
    std::vector<engine::Point> collisionOutline;
    engine::Point placedPosition;
    float placedRotation = 0.0f;
    bool outlineDue = false;
    int32_t outlinePointCount = 0;
    // The centre of localOutline's box (set with it).
    engine::Point localOutlineCentre;
    // The box of collisionOutline.
    engine::Point outlineMin;
    engine::Point outlineMax;
    // The owner's shield bubbles take part in collisions (shieldSources).
    bool hasShieldBubbles = false;
    std::vector<ShieldSource*> shieldSources;
    std::vector<ShieldView> shieldViews;
    // Half the side of the square collision box; 0 until the collision pass
    // first needs it.
    float collisionHalfSize = 0.0f;

    // The body's place in its world's body list (CollisionWorld keeps it):
    // where the physics pass keeps its compact copy (PassBody.h). Next to
    // the position, which the main thread's scans read with it.
    int32_t slot = -1;
    engine::Point position;
    // Degrees clockwise from +y (the sprite rotation).
    float heading = 360.0f;
    engine::Point velocity;
    engine::Point force;
    // battleClock of the last added force.
    float forceTime = 0.0f;
    engine::Point lastForce;
    float forceScale = 1.0f;
    float mass = 1.0f;
    // Degrees per second, modes 0, 1 and 5.
    float turnRate = 0.0f;
    // The speed cap, recomputed from the ramp each step: rampFrom at
    // rampStart, rampTo rampDuration seconds later (a quarter sine); a
    // duration of 0 takes rampTo at once.
    float speedLimit = 500.0f;
    float rampFrom = 0.0f;
    float rampTo = 0.0f;
    float rampStart = 0.0f;
    float rampDuration = 2.0f;
    // Seconds integrated.
    float bodyTime = 0.0f;
    // 0 missile, 1 player ship, 2 swarm ship, 5 queen; -1 none.
    int32_t movementMode = -1;
    // -1, 0 or +1: the way the body is turning toward its owner's facePoint.
    int32_t faceTurnDirection = 0;
    SpriteView spriteView;
    // The collision pass's own: cells this body was entered in this pass.
    int32_t passCells = 0;

private:
    void stepSwarmShip(float dt, const PhysicsMoment& moment);
    void stepPlayerShip(float dt);
    void stepMissile(float dt);
    // Position += v dt (unless that is not a number), velocity = v, and the
    // heading along v when asked and v is faster than 1.
    void moveAlong(engine::Point v, float dt, bool headingFollows);
    // Turns the heading toward `target` degrees at the turn rate, slowing
    // within 5 degrees; returns the remaining difference in degrees.
    float turnHeadingToward(float target, float dt);
};

}  // namespace game
