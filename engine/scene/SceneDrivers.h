#pragma once
// The scheduler and action manager that newly constructed nodes attach to. The
// director installs its own pair when it initialises; tests install theirs.
// Each setter retains the new object and releases the previous one; setting
// null clears the slot, and nodes made while a slot is empty get no scheduler
// or action manager (their scheduling and action helpers then do nothing).

namespace engine {

class Scheduler;
class ActionManager;

Scheduler* currentScheduler();
ActionManager* currentActionManager();
void setCurrentScheduler(Scheduler* scheduler);
void setCurrentActionManager(ActionManager* actionManager);

}  // namespace engine
