/*
 * Runs the physics and path passes on two threads, each fed through its own PendingStep, or inline
 * in synchronous mode. A step goes from post to waitForStep, through the pass, to finish. The slot
 * keeps its positive time until finish, so it reads as pending for the whole pass and
 * waitForPhysics returns only after the results are written. The running flags decide whether a
 * worker loops, whether a waiter gives up and, in synchronous mode, whether a pass runs at all.
 */
#include "game/battle/BattleWorkers.h"

#include <cmath>

#include "game/battle/BattleGlobals.h"
#include "game/battle/BattleProfile.h"
#include "game/battle/CollisionWorld.h"
#include "game/battle/PathPlanner.h"

namespace game {

PendingStep physicsPendingDt;
PendingStep pathPendingDt;
std::atomic<bool> physicsThreadRunning{false};
std::atomic<bool> pathThreadRunning{false};
std::unique_ptr<std::thread> physicsThread;
std::unique_ptr<std::thread> pathThread;

namespace {

bool synchronousMode = false;
const void* ownerToken = nullptr;
// One flag per thread, so the main thread reads false while the physics thread is inside a pass.
thread_local bool inPhysicsPass = false;

class PhysicsPassMark {
public:
    PhysicsPassMark() { inPhysicsPass = true; }
    ~PhysicsPassMark() { inPhysicsPass = false; }
    PhysicsPassMark(const PhysicsPassMark&) = delete;
    PhysicsPassMark& operator=(const PhysicsPassMark&) = delete;
};

// The order matters: the flag falls first, then the wake-up lets a sleeping worker see it, then
// the join waits out a pass still under way. In synchronous mode there is no thread to join, only
// the flag to clear.
bool stopThread(std::atomic<bool>& running, PendingStep& pending, std::unique_ptr<std::thread>& thread) {
    if (!running.load(std::memory_order_acquire)) {
        return false;
    }
    running.store(false, std::memory_order_release);
    pending.wakeAll();
    if (thread != nullptr) {
        thread->join();
        thread.reset();
    }
    return true;
}

}  // namespace

// The worker counts only a time above 0 as pending, so a posted step of 0 starts no threaded pass.
void PendingStep::post(const WorkerHandOff& handOff) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        handOff_ = handOff;
        dt_.store(handOff.dt, std::memory_order_release);
    }
    changed_.notify_all();
}

bool PendingStep::waitForStep(const std::atomic<bool>& running, WorkerHandOff& handOff) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] {
        return !running.load(std::memory_order_acquire) || dt_.load(std::memory_order_acquire) > 0.0f;
    });
    // Stopping wins over a pending step. The slot is not cleared here, because the main thread
    // must go on waiting until finish.
    if (!running.load(std::memory_order_acquire)) {
        return false;
    }
    handOff = handOff_;
    return true;
}

void PendingStep::finish() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        dt_.store(0.0f, std::memory_order_release);
    }
    changed_.notify_all();
}

void PendingStep::waitUntilTaken(const std::atomic<bool>& running) {
    if (get() <= 0.0f) {
        return;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] {
        return !running.load(std::memory_order_acquire) || dt_.load(std::memory_order_acquire) <= 0.0f;
    });
}

// The running flag changes outside the lock. Taking the lock once makes sure a waiter that has
// just read the old flag is already asleep when the notification comes; otherwise it could miss it
// and the join would hang.
void PendingStep::wakeAll() {
    { std::lock_guard<std::mutex> lock(mutex_); }
    changed_.notify_all();
}

void PendingStep::reset() {
    std::lock_guard<std::mutex> lock(mutex_);
    dt_.store(0.0f, std::memory_order_release);
}

void runPhysicsPass(const WorkerHandOff& handOff) {
    CollisionWorld* world = handOff.world;
    const float dt = handOff.dt;
    const int32_t battleState = handOff.battleState;
    if (world == nullptr) {
        return;
    }
    const PhysicsPassMark mark;
    world->setMoment(handOff.moment);
    // An infinite step would never shrink to 0 and the loop would not end. Without sub-steps the
    // outlines below are still refreshed.
    if (battleState != battleStateFrozen && std::isfinite(dt)) {
        const ScopedBattlePhase phase(BattlePhase::PhysicsSubSteps);
        // Subtracting the last step leaves exactly 0, so float rounding never
        // adds a sliver of a step.
        float remaining = dt;
        while (remaining > 0.0f) {
            const float step = remaining < physicsSubStepLength ? remaining : physicsSubStepLength;
            world->physicsSubStep(step, battleState);
            remaining -= step;
        }
    }
    world->closePassBodies();
    {
        const ScopedBattlePhase phase(BattlePhase::Outlines);
        world->updateCollisionOutlines();
    }
    if (battleState == battleStateRunning) {
        const ScopedBattlePhase phase(BattlePhase::CollisionPass);
        world->collisionPass();
    }
}

bool onPhysicsPass() {
    return inPhysicsPass;
}

void runPathPass(const WorkerHandOff& handOff) {
    if (handOff.paths != nullptr) {
        const ScopedBattlePhase phase(BattlePhase::PathPass);
        handOff.paths->processRequests();
    }
}

void physicsThreadMain() {
    WorkerHandOff handOff;
    while (physicsPendingDt.waitForStep(physicsThreadRunning, handOff)) {
        runPhysicsPass(handOff);
        physicsPendingDt.finish();
    }
}

void pathThreadMain() {
    WorkerHandOff handOff;
    while (pathPendingDt.waitForStep(pathThreadRunning, handOff)) {
        runPathPass(handOff);
        pathPendingDt.finish();
    }
}

void startPhysicsThread() {
    // The exchange makes a second start do nothing; replacing a thread object that is still
    // joinable would end the program.
    if (physicsThreadRunning.exchange(true)) {
        return;
    }
    if (!synchronousMode) {
        physicsThread = std::make_unique<std::thread>(physicsThreadMain);
    }
}

void startPathThread() {
    if (pathThreadRunning.exchange(true)) {
        return;
    }
    if (!synchronousMode) {
        pathThread = std::make_unique<std::thread>(pathThreadMain);
    }
}

bool stopPhysicsThread() {
    return stopThread(physicsThreadRunning, physicsPendingDt, physicsThread);
}

bool stopPathThread() {
    return stopThread(pathThreadRunning, pathPendingDt, pathThread);
}

bool stopLeftoverWorkers() {
    // Both results are taken before they are combined, since a direct || would skip the second
    // stop. The slots are emptied only after the joins, so no later worker picks up a step that
    // points to an ended battle's world.
    const bool physics = stopPhysicsThread();
    const bool paths = stopPathThread();
    setWorkersOwner(nullptr);
    physicsPendingDt.reset();
    pathPendingDt.reset();
    return physics || paths;
}

const void* workersOwner() {
    return ownerToken;
}

void setWorkersOwner(const void* owner) {
    ownerToken = owner;
}

void setSynchronousWorkers(bool synchronous) {
    synchronousMode = synchronous;
}

bool synchronousWorkers() {
    return synchronousMode;
}

void handOffToWorkers(const WorkerHandOff& handOff) {
    if (handOff.world != nullptr) {
        const ScopedBattlePhase phase(BattlePhase::SpriteViews);
        handOff.world->captureSpriteViews();
    }
    // The passes run in a fixed order and nothing is posted, so the next waitForPhysics returns at
    // once.
    if (synchronousMode) {
        if (physicsThreadRunning.load(std::memory_order_acquire)) {
            runPhysicsPass(handOff);
        }
        if (pathThreadRunning.load(std::memory_order_acquire)) {
            runPathPass(handOff);
        }
        return;
    }
    physicsPendingDt.post(handOff);
    pathPendingDt.post(handOff);
}

void waitForPhysics() {
    physicsPendingDt.waitUntilTaken(physicsThreadRunning);
}

}  // namespace game
