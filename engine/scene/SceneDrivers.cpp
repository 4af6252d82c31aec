/*
 * Keeps two process-wide slots, both empty at start. The getters retain nothing, so a caller
 * keeping a pointer beyond the next set must hold its own reference.
 */
#include "engine/scene/SceneDrivers.h"

#include "engine/base/Object.h"
#include "engine/scene/ActionManager.h"
#include "engine/scene/Scheduler.h"

namespace engine {

namespace {
Scheduler* schedulerSlot = nullptr;
ActionManager* actionManagerSlot = nullptr;
}  // namespace

Scheduler* currentScheduler() { return schedulerSlot; }

ActionManager* currentActionManager() { return actionManagerSlot; }

void setCurrentScheduler(Scheduler* scheduler) { replaceRetained(schedulerSlot, scheduler); }

void setCurrentActionManager(ActionManager* actionManager) { replaceRetained(actionManagerSlot, actionManager); }

}  // namespace engine
