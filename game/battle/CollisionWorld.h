#pragma once
// The CollisionWorld owns the motion bodies of one battle and is what the
// physics pass runs: per sub-step each live body's owner steers
// (GameObject::physicsStep) and the body is integrated; after the sub-steps
// the collision outlines are refreshed and, while the battle runs, the
// collision pass queues every contact on both partners. It also owns the
// battle's path finder, so both go at the battle's end, after the workers
// have been joined.
//
// This class is the frame of that work: it keeps the body list, the parking
// point and the path finder, copies the sprites for the physics thread and
// drives the owners' physicsStep. The integration, the outlines and the
// contact search are the virtual steps below, empty here; the battle's grid
// (and a test's world) overrides them.
//
// Threads: physicsSubStep, updateCollisionOutlines and collisionPass run on
// the physics thread (or inline in synchronous mode) while the main thread
// waits; everything else runs on the main thread while the physics thread is
// idle (BattleWorkers.h).

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/base/Geometry.h"
#include "game/battle/MotionBody.h"
#include "game/battle/PassBody.h"
#include "game/battle/PhysicsMoment.h"

namespace game {

class GameObject;
class PathPlanner;

class CollisionWorld {
public:
    // The side of a grid cell and the battle map's size.
    static constexpr int32_t cellSize = 2560;
    static constexpr int32_t defaultMapSize = 81920;

    explicit CollisionWorld(int32_t mapSize = defaultMapSize);
    virtual ~CollisionWorld();
    CollisionWorld(const CollisionWorld&) = delete;
    CollisionWorld& operator=(const CollisionWorld&) = delete;

    // Cells per side: mapSize / 2560 + 1; the extent is that times 5120.
    static int32_t quadCountFor(int32_t mapSize);
    static float worldExtentFor(int32_t mapSize);
    // Where killed objects are parked: (extent - 15000, extent - 15000).
    static engine::Point parkingPointFor(int32_t mapSize);

    int32_t getQuadCount() const { return quadCount_; }
    float getWorldExtent() const { return worldExtent_; }
    engine::Point getParkingPoint() const { return parkingPoint_; }

    // Main thread: a new body for the owner, appended to the list (its slot
    // is its place there), entered in the id map and set as the owner's
    // motionBody. Owned here.
    MotionBody* addBody(GameObject* owner);
    const std::vector<MotionBody*>& getBodies() const { return bodies_; }
    // The body with that id; null when there is none.
    MotionBody* findBody(int64_t bodyId) const;
    // Main thread: deletes every body marked freeRequested; the others keep
    // their order and take their new places as slots.
    void freeRequestedBodies();

    // The moment of the running (or last) physics pass: set from the
    // hand-off before the sub-steps, read by the bodies and their owners.
    const PhysicsMoment& moment() const { return moment_; }
    void setMoment(const PhysicsMoment& moment) { moment_ = moment; }

    // The path finder of the battle (the global pathFinder points to it).
    void adoptPathFinder(std::unique_ptr<PathPlanner> finder);
    PathPlanner* getPathFinder() const { return pathFinder_.get(); }

    // Main thread, right before each hand-off: every live body gets a copy of
    // its owner's sprite (position, rotation, node-to-parent transform, its
    // shape without pose) and of its shield bubbles. An owner without sprite
    // gets its outline centred on the body instead, so that battles without
    // graphics (tests, benchmarks) collide too. It also opens the pass's
    // compact body copies (PassBody.h) unless battleScanShortcuts is off.
    void captureSpriteViews();
    // Physics pass: the compact copy at `slot` while the copies are open and
    // that slot holds `object`'s body; null otherwise.
    const PassBody* passBody(int32_t slot, const GameObject* object) const {
        if (!passBodiesOpen_ || object == nullptr || slot < 0 ||
            static_cast<std::size_t>(slot) >= passBodies_.size()) {
            return nullptr;
        }
        const PassBody& entry = passBodies_[static_cast<std::size_t>(slot)];
        return entry.owner == object ? &entry : nullptr;
    }
    // Physics pass, after the last sub-step: the copies close, so that a
    // later change on the main thread is never read from a stale copy.
    void closePassBodies() { passBodiesOpen_ = false; }

    // Physics pass, once per sub-step: physicsTime grows; while the battle
    // runs (state 0) every live body's owner steers, the body is integrated
    // and its force consumed.
    virtual void physicsSubStep(float dt, int32_t battleState);
    // Physics pass, after the sub-steps, in every state.
    virtual void updateCollisionOutlines();
    // Physics pass, after the outlines, only while the battle runs.
    virtual void collisionPass();
    // Main thread, every tick: outlines through the sprites' transforms.
    virtual void updateWorldOutlines();
    // The nearest object the segment from -> to crosses and the crossing
    // point (see CollisionQuadGrid); here nothing is ever crossed: null,
    // with the point `to`. Main thread while the pass is idle, or the pass.
    virtual GameObject* queryBeam(engine::Point from, engine::Point to, const std::vector<int32_t>& filter,
                                  engine::Point& hitPoint);

    float physicsTime = 0.0f;

protected:
    // One body's integration after its owner's physicsStep.
    virtual void integrateBody(MotionBody& body, float dt);
    // A body the physics pass moves: live, linked and not skipped.
    static bool isActive(const MotionBody& body) {
        return body.owner != nullptr && !body.isSkipped && !body.freeRequested;
    }

private:
    // A body whose owner has no sprite (a headless battle): its outline's
    // box is centred on the body.
    static void captureWithoutSprite(MotionBody& body);
    static void captureShieldViews(MotionBody& body, const engine::AffineTransform& unpose);
    static void copyPassBody(const MotionBody& body, PassBody& copy);

    int32_t quadCount_;
    float worldExtent_;
    engine::Point parkingPoint_;
    std::vector<MotionBody*> bodies_;
    std::vector<PassBody> passBodies_;
    bool passBodiesOpen_ = false;
    std::unordered_map<int64_t, MotionBody*> bodiesById_;
    std::unique_ptr<PathPlanner> pathFinder_;
    PhysicsMoment moment_;
};

// The parking point of the running battle (of a default map without one).
engine::Point battleParkingPoint();

}  // namespace game
