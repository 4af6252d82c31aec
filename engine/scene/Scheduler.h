#pragma once
// The Scheduler is how everything gets time. Once per frame the director calls
// update with the frame time, and the scheduler runs, in this order:
//  - per-frame updates (the target's Object::update) by ascending priority,
//    ties in the order they were scheduled; the action manager sits at the
//    lowest priority so actions always advance first;
//  - every timer, target by target in the order the targets were first given a
//    timer, each target's timers in the order they were scheduled;
//  - the removal of per-frame updates unscheduled during the step.
// Callbacks may schedule and unschedule anything, themselves included: a
// running timer that is unscheduled stays alive until its callback returns, a
// target that loses its last timer mid-step is dropped after its timers ran,
// and no timer of the running target is skipped by a removal before it.
// Every scheduled target is retained until it is unscheduled; targets dropped
// during a step are released at its end. Main thread only.

#include <cstdint>
#include <unordered_map>

#include "engine/base/Object.h"
#include "engine/scene/ReleaseQueue.h"
#include "engine/scene/SceneForwards.h"

namespace engine {

struct ObjectArray;

class Scheduler : public Object {
public:
    // The per-frame update priority of the action manager: below every other.
    static constexpr int32_t actionManagerPriority = INT32_MIN;

    Scheduler();
    ~Scheduler() override;

    static Scheduler* create();

    float getTimeScale() const { return timeScale_; }
    void setTimeScale(float timeScale) { timeScale_ = timeScale; }

    // Calls target->*callback every interval, the first time after the delay
    // when it is above 0, until unscheduled. For a callback already scheduled
    // on the target only the interval changes. The paused flag applies only
    // to a target that has no timer yet.
    void scheduleCallback(SchedulerCallback callback, Object* target, float interval, float delay, bool paused);
    void unscheduleCallback(SchedulerCallback callback, Object* target);
    // Calls target->update(dt) every frame; a lower priority runs earlier. A
    // target that already has a per-frame update keeps its priority and paused
    // state (an unscheduling earlier in the same step is undone).
    void scheduleFrameUpdate(Object* target, int32_t priority, bool paused);
    void unscheduleFrameUpdate(Object* target);
    void unscheduleAllForTarget(Object* target);
    // Every timer and per-frame update, the action manager's included.
    void unscheduleAll();

    // Paused timers keep their elapsed time; a paused per-frame update is not
    // called.
    void pauseTarget(Object* target);
    void resumeTarget(Object* target);
    bool isTargetPaused(Object* target) const;

    // The frame step; called by the director only.
    void update(float dt) override;

private:
    struct UpdateListEntry;
    struct UpdateList {
        UpdateListEntry* first = nullptr;
        UpdateListEntry* last = nullptr;
    };
    struct TimerTargetEntry;

    static void updateList(UpdateList& list, float dt);
    static void insertAfter(UpdateList& list, UpdateListEntry* after, UpdateListEntry* entry);
    void removeUpdateEntry(UpdateListEntry* entry);
    void removeMarkedEntries(UpdateList& list);
    TimerTargetEntry* findTimerTarget(const Object* target) const;
    void removeTimerTarget(TimerTargetEntry* entry);
    void salvageCurrentTimer(TimerTargetEntry* entry);

    float timeScale_ = 1.0f;
    UpdateList negativeList_;
    UpdateList zeroList_;
    UpdateList positiveList_;
    std::unordered_map<const Object*, UpdateListEntry*> updateIndex_;
    std::unordered_map<const Object*, TimerTargetEntry*> timerIndex_;
    TimerTargetEntry* firstTimerTarget_ = nullptr;
    TimerTargetEntry* lastTimerTarget_ = nullptr;
    TimerTargetEntry* currentTimerTarget_ = nullptr;
    bool currentTargetSalvaged_ = false;
    bool updateIndexLocked_ = false;
    ReleaseQueue releases_;
};

}  // namespace engine
