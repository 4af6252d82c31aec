/*
 * Runs per-frame updates and timers from linked lists that fix the call order, with hash maps that
 * find a target's entry without walking them. An entry holds one reference to its target, taken
 * when the entry is made and handed to the release queue when it is deleted. While update walks
 * the lists, unscheduling a per-frame update only marks its entry, and emptying the running
 * target's timer entry only sets a flag; update removes both later. An entry must leave its list
 * and its map together, which removeUpdateEntry and removeTimerTarget see to.
 */
#include "engine/scene/Scheduler.h"

#include <vector>

#include "engine/base/ObjectArray.h"
#include "engine/scene/Timer.h"

namespace engine {

// A target's per-frame update. The list pointer lets removeUpdateEntry correct the ends of the
// right list without looking at the priority.
struct Scheduler::UpdateListEntry {
    Object* target = nullptr;
    int32_t priority = 0;
    bool paused = false;
    bool markedForDeletion = false;
    UpdateList* list = nullptr;
    UpdateListEntry* previous = nullptr;
    UpdateListEntry* next = nullptr;
};

// A target's timers and the state of the loop in update that runs them. currentTimer is null
// except while that timer is being called, and unscheduleCallback moves timerIndex when the array
// shifts under the loop.
struct Scheduler::TimerTargetEntry {
    Object* target = nullptr;
    ObjectArray* timers = nullptr;
    int32_t timerIndex = 0;
    Timer* currentTimer = nullptr;
    bool currentTimerSalvaged = false;
    bool paused = false;
    TimerTargetEntry* previous = nullptr;
    TimerTargetEntry* next = nullptr;
};

namespace {
constexpr uint32_t timerArrayCapacity = 10;
}  // namespace

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() { unscheduleAll(); }

Scheduler* Scheduler::create() { return autoreleased(new Scheduler()); }

void Scheduler::scheduleCallback(SchedulerCallback callback, Object* target, float interval, float delay,
                                 bool paused) {
    if (callback == nullptr || target == nullptr) {
        return;
    }
    TimerTargetEntry* entry = findTimerTarget(target);
    if (entry == nullptr) {
        entry = new TimerTargetEntry;
        entry->target = target;
        entry->timers = objectArrayNew(timerArrayCapacity);
        entry->paused = paused;
        // Balanced by the release in removeTimerTarget.
        target->retain();
        entry->previous = lastTimerTarget_;
        if (lastTimerTarget_ != nullptr) {
            lastTimerTarget_->next = entry;
        } else {
            firstTimerTarget_ = entry;
        }
        lastTimerTarget_ = entry;
        timerIndex_[target] = entry;
    } else {
        for (uint32_t i = 0; i < entry->timers->count; ++i) {
            auto* timer = static_cast<Timer*>(entry->timers->items[i]);
            if (timer->getCallback() == callback) {
                // The elapsed time is kept, so a timer past its delay with 0.4 elapsed fires at
                // its next update if the interval drops to 0.3.
                timer->setInterval(interval);
                return;
            }
        }
    }
    auto* timer = new Timer(target, callback, interval, delay);
    objectArrayAppend(entry->timers, timer);
    // Gives up the reference from new and leaves the timer to the array.
    timer->release();
}

void Scheduler::unscheduleCallback(SchedulerCallback callback, Object* target) {
    if (callback == nullptr || target == nullptr) {
        return;
    }
    TimerTargetEntry* entry = findTimerTarget(target);
    if (entry == nullptr) {
        return;
    }
    for (uint32_t i = 0; i < entry->timers->count; ++i) {
        auto* timer = static_cast<Timer*>(entry->timers->items[i]);
        if (timer->getCallback() != callback) {
            continue;
        }
        // Taking the running timer out of the array could destroy it inside its own update, so it
        // gets an extra reference first.
        if (timer == entry->currentTimer) {
            salvageCurrentTimer(entry);
        }
        objectArrayRemoveAt(entry->timers, i);
        // Later timers move down one place, so the loop's index steps back with them. With A, B
        // and C scheduled and B running at index 1, removing either A or B sets the index to 0,
        // and the loop goes on to C, now at 1.
        if (entry->timerIndex >= static_cast<int32_t>(i)) {
            --entry->timerIndex;
        }
        if (entry->timers->count == 0) {
            // The loop in update still uses the running target's entry, so that one is only
            // flagged. Another entry can go at once, because update reads the next pointer after
            // the callbacks.
            if (entry == currentTimerTarget_) {
                currentTargetSalvaged_ = true;
            } else {
                removeTimerTarget(entry);
            }
        }
        return;
    }
}

void Scheduler::scheduleFrameUpdate(Object* target, int32_t priority, bool paused) {
    if (target == nullptr) {
        return;
    }
    if (auto found = updateIndex_.find(target); found != updateIndex_.end()) {
        found->second->markedForDeletion = false;
        return;
    }
    auto* entry = new UpdateListEntry;
    entry->target = target;
    entry->priority = priority;
    entry->paused = paused;
    target->retain();
    updateIndex_[target] = entry;

    if (priority == 0) {
        insertAfter(zeroList_, zeroList_.last, entry);
        return;
    }
    UpdateList& list = priority < 0 ? negativeList_ : positiveList_;
    UpdateListEntry* before = list.first;
    // Passing equal priorities keeps ties in scheduling order: a new -2 in a list of -5, -2, -1
    // goes between -2 and -1.
    while (before != nullptr && before->priority <= priority) {
        before = before->next;
    }
    // If the search stopped at the first entry, its previous is null, which insertAfter takes as
    // the head of the list.
    insertAfter(list, before != nullptr ? before->previous : list.last, entry);
}

void Scheduler::unscheduleFrameUpdate(Object* target) {
    if (target == nullptr) {
        return;
    }
    auto found = updateIndex_.find(target);
    if (found == updateIndex_.end()) {
        return;
    }
    // A marked entry stays in the index, where scheduleFrameUpdate can find it and clear the mark
    // before the step ends.
    if (updateIndexLocked_) {
        found->second->markedForDeletion = true;
    } else {
        removeUpdateEntry(found->second);
    }
}

void Scheduler::unscheduleAllForTarget(Object* target) {
    if (target == nullptr) {
        return;
    }
    // Removing the timer entry gives up its reference to the target, which is still needed for the
    // per-frame update below, so releases wait until the hold ends.
    ReleaseQueue::Hold hold(releases_, this);
    if (TimerTargetEntry* entry = findTimerTarget(target)) {
        if (entry->currentTimer != nullptr) {
            salvageCurrentTimer(entry);
        }
        objectArrayRemoveAll(entry->timers);
        if (entry == currentTimerTarget_) {
            currentTargetSalvaged_ = true;
        } else {
            removeTimerTarget(entry);
        }
    }
    unscheduleFrameUpdate(target);
}

void Scheduler::unscheduleAll() {
    ReleaseQueue::Hold hold(releases_, this);
    // Targets stay alive until the batch ends, so the collected pointers hold.
    std::vector<Object*> targets;
    // Collected first, because unscheduling can delete the entries this loop walks.
    for (TimerTargetEntry* entry = firstTimerTarget_; entry != nullptr; entry = entry->next) {
        targets.push_back(entry->target);
    }
    for (Object* target : targets) {
        unscheduleAllForTarget(target);
    }
    targets.clear();
    for (UpdateList* list : {&negativeList_, &zeroList_, &positiveList_}) {
        for (const UpdateListEntry* entry = list->first; entry != nullptr; entry = entry->next) {
            targets.push_back(entry->target);
        }
    }
    // Outside a step only targets without timers are left here. During a step the marked entries
    // are still linked and are simply marked again.
    for (Object* target : targets) {
        unscheduleFrameUpdate(target);
    }
}

void Scheduler::pauseTarget(Object* target) {
    if (TimerTargetEntry* entry = findTimerTarget(target)) {
        entry->paused = true;
    }
    if (auto found = updateIndex_.find(target); found != updateIndex_.end()) {
        found->second->paused = true;
    }
}

void Scheduler::resumeTarget(Object* target) {
    if (TimerTargetEntry* entry = findTimerTarget(target)) {
        entry->paused = false;
    }
    if (auto found = updateIndex_.find(target); found != updateIndex_.end()) {
        found->second->paused = false;
    }
}

bool Scheduler::isTargetPaused(Object* target) const {
    // The two entries carry separate flags, which can differ when they were scheduled with
    // different paused values; the timer entry's flag wins.
    if (TimerTargetEntry* entry = findTimerTarget(target)) {
        return entry->paused;
    }
    auto found = updateIndex_.find(target);
    return found != updateIndex_.end() && found->second->paused;
}

void Scheduler::update(float dt) {
    ReleaseQueue::Hold hold(releases_, this);
    updateIndexLocked_ = true;
    if (timeScale_ != 1.0f) {
        dt *= timeScale_;
    }

    // Negative, zero, then positive: together the three lists give one ascending order of
    // priority.
    updateList(negativeList_, dt);
    updateList(zeroList_, dt);
    updateList(positiveList_, dt);

    for (TimerTargetEntry* entry = firstTimerTarget_; entry != nullptr;) {
        currentTimerTarget_ = entry;
        currentTargetSalvaged_ = false;
        // Read once per target and step, so a pause made by one of its own timers takes effect
        // from the next step.
        if (!entry->paused) {
            for (entry->timerIndex = 0; entry->timerIndex < static_cast<int32_t>(entry->timers->count);
                 ++entry->timerIndex) {
                entry->currentTimer = static_cast<Timer*>(entry->timers->items[entry->timerIndex]);
                entry->currentTimerSalvaged = false;
                entry->currentTimer->update(dt);
                if (entry->currentTimerSalvaged) {
                    // Drops the reference taken by salvageCurrentTimer. The timer may be destroyed
                    // here, so it is not touched again.
                    entry->currentTimer->release();
                }
                entry->currentTimer = nullptr;
            }
        }
        // Read after the callbacks, which may have removed or appended other entries. This entry
        // is still linked, since its own removal waits for the check below.
        TimerTargetEntry* next = entry->next;
        // The count is tested again because a callback may have scheduled a new timer after the
        // last one was removed; the entry then stays.
        if (currentTargetSalvaged_ && entry->timers->count == 0) {
            removeTimerTarget(entry);
        }
        entry = next;
    }

    // Done after the timers, so updates unscheduled by timer callbacks go in the same step.
    removeMarkedEntries(negativeList_);
    removeMarkedEntries(zeroList_);
    removeMarkedEntries(positiveList_);

    currentTimerTarget_ = nullptr;
    updateIndexLocked_ = false;
}

void Scheduler::updateList(UpdateList& list, float dt) {
    for (UpdateListEntry* entry = list.first; entry != nullptr;) {
        // Entries are only marked while the step runs, never freed, so the
        // next one stays valid across the call.
        UpdateListEntry* next = entry->next;
        if (!entry->paused && !entry->markedForDeletion) {
            entry->target->update(dt);
        }
        entry = next;
    }
}

// A null after means the head of the list. Where a neighbour is missing, the list's first or last
// is set instead, so in an empty list both become the new entry.
void Scheduler::insertAfter(UpdateList& list, UpdateListEntry* after, UpdateListEntry* entry) {
    entry->list = &list;
    entry->previous = after;
    entry->next = after != nullptr ? after->next : list.first;
    if (entry->next != nullptr) {
        entry->next->previous = entry;
    } else {
        list.last = entry;
    }
    if (after != nullptr) {
        after->next = entry;
    } else {
        list.first = entry;
    }
}

void Scheduler::removeUpdateEntry(UpdateListEntry* entry) {
    UpdateList& list = *entry->list;
    if (entry->previous != nullptr) {
        entry->previous->next = entry->next;
    } else {
        list.first = entry->next;
    }
    if (entry->next != nullptr) {
        entry->next->previous = entry->previous;
    } else {
        list.last = entry->previous;
    }
    updateIndex_.erase(entry->target);
    Object* target = entry->target;
    delete entry;
    // The reference goes last, when neither the list nor the index mentions the target any more.
    releases_.release(target);
}

void Scheduler::removeMarkedEntries(UpdateList& list) {
    for (UpdateListEntry* entry = list.first; entry != nullptr;) {
        UpdateListEntry* next = entry->next;
        if (entry->markedForDeletion) {
            removeUpdateEntry(entry);
        }
        entry = next;
    }
}

Scheduler::TimerTargetEntry* Scheduler::findTimerTarget(const Object* target) const {
    auto found = timerIndex_.find(target);
    return found != timerIndex_.end() ? found->second : nullptr;
}

void Scheduler::removeTimerTarget(TimerTargetEntry* entry) {
    if (entry->previous != nullptr) {
        entry->previous->next = entry->next;
    } else {
        firstTimerTarget_ = entry->next;
    }
    if (entry->next != nullptr) {
        entry->next->previous = entry->previous;
    } else {
        lastTimerTarget_ = entry->previous;
    }
    timerIndex_.erase(entry->target);
    Object* target = entry->target;
    objectArrayFree(entry->timers);
    delete entry;
    releases_.release(target);
}

void Scheduler::salvageCurrentTimer(TimerTargetEntry* entry) {
    // One callback can unschedule its timer and then everything for its target. The flag keeps
    // that to a single extra reference, matching the single release in update.
    if (!entry->currentTimerSalvaged) {
        entry->currentTimer->retain();
        entry->currentTimerSalvaged = true;
    }
}

}  // namespace engine
