#include "engine/scene/SceneDrivers.h"

#include "engine/scene/ActionManager.h"
#include "engine/scene/Scheduler.h"

namespace engine {

namespace {
Scheduler* schedulerSlot = nullptr;
ActionManager* actionManagerSlot = nullptr;

template <class T>
void replaceRetained(T*& slot, T* value) {
    if (slot == value) {
        return;
    }
    if (value != nullptr) {
        value->retain();
    }
    T* previous = slot;
    slot = value;
    if (previous != nullptr) {
        previous->release();
    }
}
}  // namespace

Scheduler* currentScheduler() { return schedulerSlot; }

ActionManager* currentActionManager() { return actionManagerSlot; }

void setCurrentScheduler(Scheduler* scheduler) { replaceRetained(schedulerSlot, scheduler); }

void setCurrentActionManager(ActionManager* actionManager) { replaceRetained(actionManagerSlot, actionManager); }

}  // namespace engine
