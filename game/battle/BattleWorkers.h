#pragma once
// The two worker threads of a battle and how the tick hands them its time.
//
// The hand-off: at the end of every full tick the main thread copies what the
// workers may read of the nodes (CollisionWorld::captureSpriteViews), then
// posts the tick's time step, with the battle state of that moment, to each
// worker (handOffToWorkers). The physics thread integrates the bodies in
// sub-steps of at most 0.03 s, refreshes the collision outlines and, while
// the battle runs, queues the contacts; the path thread plans the queued
// routes. The next tick waits for the physics pass (waitForPhysics) before it
// touches bodies, steering state, the collision world, hit queues or
// requests; the path thread is never waited for.
//
// What the workers may read: the time step and battle state of their hand-off,
// the bodies and objects as the main thread left them before the hand-off
// (nothing of them changes until the next wait), and the sprite views. What
// they must never read: nodes, the battle globals, anything the main thread
// changes between ticks (the camera, the HUD, sounds). What they change: the
// physics pass its bodies, the objects' steering state, hit queues and
// requests; the path thread only its queue and mailbox (PathPlanner.h).
//
// The synchronous-worker mode runs the same pass functions inline, right
// after the hand-off and on the main thread, so that a battle is reproducible
// from one seed (tests, the benchmark). Set it before a battle starts.
//
// Workers are stopped (running flag cleared, thread woken and joined) before
// any battle object is deleted.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "game/battle/PhysicsMoment.h"

namespace game {

class CollisionWorld;
class PathPlanner;

// The longest step the body integration is given.
inline constexpr float physicsSubStepLength = 0.03f;

// What one hand-off gives a worker: the tick's time step, the battle state
// of that moment, the battle's collision world and path finder, and the
// clocks and rosters steering reads. Workers read nothing else of the
// battle's globals.
struct WorkerHandOff {
    float dt = 0.0f;
    int32_t battleState = 0;
    CollisionWorld* world = nullptr;
    PathPlanner* paths = nullptr;
    PhysicsMoment moment;
};

// One pending time step, handed from the tick to one worker: a single-slot
// mailbox. 0 means nothing pending. The posting store and the worker's
// clearing store are ordered by the slot's lock, so whatever the main thread
// wrote before posting is visible to the pass, and whatever the pass wrote is
// visible to the main thread once it sees 0.
class PendingStep {
public:
    // Main thread: a step not yet taken is replaced.
    void post(const WorkerHandOff& handOff);
    float get() const { return dt_.load(std::memory_order_acquire); }
    // Worker: blocks until a step is pending or `running` is cleared; false
    // when the worker is to leave (a pending step then stays for the next).
    bool waitForStep(const std::atomic<bool>& running, WorkerHandOff& handOff);
    // Worker: the step is done; whoever waits wakes up.
    void finish();
    // Main thread: blocks while a step is pending and the worker runs.
    void waitUntilTaken(const std::atomic<bool>& running);
    // Wakes every waiter, after a running flag was cleared.
    void wakeAll();
    // Nothing pending.
    void reset();

private:
    std::atomic<float> dt_{0.0f};
    WorkerHandOff handOff_;
    std::mutex mutex_;
    std::condition_variable changed_;
};

extern PendingStep physicsPendingDt;
extern PendingStep pathPendingDt;
extern std::atomic<bool> physicsThreadRunning;
extern std::atomic<bool> pathThreadRunning;
extern std::unique_ptr<std::thread> physicsThread;
extern std::unique_ptr<std::thread> pathThread;

// The thread bodies: one pass per posted step until the running flag clears.
void physicsThreadMain();
void pathThreadMain();

// One physics pass: the sub-steps (none while frozen), the collision
// outlines, and the collision pass while the battle runs. Each sub-step is
// physicsSubStepLength but the last, which takes what remains (0.1 gives
// 0.03, 0.03, 0.03, 0.01).
void runPhysicsPass(const WorkerHandOff& handOff);
// One path pass: the path finder plans every queued request.
void runPathPass(const WorkerHandOff& handOff);
// True while the calling thread runs a physics pass (the physics thread, or
// the main thread in synchronous mode): code both sides call takes the
// battle's clocks from the pass's moment then, from the globals otherwise.
bool onPhysicsPass();

// Main thread. Starting sets the running flag first; in synchronous mode no
// thread is made (the flag is still set). Stopping clears the flag, wakes and
// joins the thread and deletes it; false when it was not running.
void startPhysicsThread();
void startPathThread();
bool stopPhysicsThread();
bool stopPathThread();

// Stops whatever worker threads are still running, whoever started them, and
// hands the workers back to no battle. A battle layer stops its own when it
// goes; the program calls this once its scenes are gone, so that a layer
// that outlived them never leaves a joinable thread to the program's exit
// (which would end the program with std::terminate). True when a worker was
// still running.
bool stopLeftoverWorkers();

// The battle (an opaque token, the battle layer) that started the running
// workers. Battles overlap while one scene replaces another: a new battle
// stops the workers an old one left (they are idle, the old battle no longer
// hands off), and an old battle's release stops only its own.
const void* workersOwner();
void setWorkersOwner(const void* owner);

void setSynchronousWorkers(bool synchronous);
bool synchronousWorkers();

// Main thread, the tick's last act: the world's sprite views, then the step
// to both workers (in synchronous mode both passes run here and now, each
// only while its worker counts as running).
void handOffToWorkers(const WorkerHandOff& handOff);
// Main thread: until the physics pass of the last hand-off is done.
void waitForPhysics();

}  // namespace game
