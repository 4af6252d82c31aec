/*
 * Steps actions target by target while letting those steps add or remove actions. Each target has
 * an entry, found through a map and linked into a list that gives the stepping order. A removal
 * takes the action out of its array at once, but a running action gets an extra reference, and the
 * running target's entry is left for update to delete. References are dropped through a queue held
 * for the whole operation, which keeps objects alive during the bookkeeping.
 */
#include "engine/scene/ActionManager.h"

#include <vector>

#include "engine/base/ObjectArray.h"
#include "engine/scene/Action.h"
#include "engine/scene/Node.h"

namespace engine {

struct ActionManager::ActionTargetEntry {
    Node* target = nullptr;
    ObjectArray* actions = nullptr;
    // Signed because removing index 0 while it is running moves this to -1, which the loop's
    // increment brings back to 0.
    int32_t actionIndex = 0;
    Action* currentAction = nullptr;
    // Set when the running action is removed during its step; it then carries an extra reference
    // that update must give back.
    bool currentActionSalvaged = false;
    bool paused = false;
    ActionTargetEntry* previous = nullptr;
    ActionTargetEntry* next = nullptr;
};

namespace {
constexpr uint32_t actionArrayCapacity = 4;
}  // namespace

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() { removeAllActions(); }

ActionManager* ActionManager::create() { return autoreleased(new ActionManager()); }

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (action == nullptr || target == nullptr) {
        return;
    }
    ActionTargetEntry* entry = findEntry(target);
    if (entry == nullptr) {
        entry = new ActionTargetEntry;
        entry->target = target;
        entry->actions = objectArrayNew(actionArrayCapacity);
        entry->paused = paused;
        target->retain();
        entry->previous = lastEntry_;
        if (lastEntry_ != nullptr) {
            lastEntry_->next = entry;
        } else {
            firstEntry_ = entry;
        }
        // New targets join at the tail, so an update in progress still reaches them in the same
        // pass.
        lastEntry_ = entry;
        targets_[target] = entry;
    }
    objectArrayAppend(entry->actions, action);
    action->startWithTarget(target);
}

void ActionManager::removeActionsOfTarget(Node* target) {
    ActionTargetEntry* entry = findEntry(target);
    if (entry == nullptr) {
        return;
    }
    ReleaseQueue::Hold hold(releases_, this);
    // The loop below gives up the array's references, so the running action needs one of its own
    // until its step returns.
    if (entry->currentAction != nullptr && !entry->currentActionSalvaged &&
        objectArrayIndexOf(entry->actions, entry->currentAction) != UINT32_MAX) {
        entry->currentAction->retain();
        entry->currentActionSalvaged = true;
    }
    // The array's references move to the release queue.
    while (entry->actions->count > 0) {
        releases_.release(entry->actions->items[--entry->actions->count]);
    }
    // update still reads this entry after the step returns, so the deletion is left to it.
    if (entry == currentTarget_) {
        currentTargetSalvaged_ = true;
    } else {
        deleteTargetEntry(entry);
    }
}

void ActionManager::removeAction(Action* action) {
    if (action == nullptr) {
        return;
    }
    // Looked up by start target, because update calls this for a finished action after its stop().
    ActionTargetEntry* entry = findEntry(action->getStartTarget());
    if (entry == nullptr) {
        return;
    }
    const uint32_t index = objectArrayIndexOf(entry->actions, action);
    if (index != UINT32_MAX) {
        ReleaseQueue::Hold hold(releases_, this);
        removeActionAt(index, entry);
    }
}

void ActionManager::removeAllActions() {
    ReleaseQueue::Hold hold(releases_, this);
    // Targets stay alive until the hold ends, so the collected pointers hold.
    std::vector<Node*> targets;
    // Collected first, as a removal may delete the entry being walked.
    for (const ActionTargetEntry* entry = firstEntry_; entry != nullptr; entry = entry->next) {
        targets.push_back(entry->target);
    }
    for (Node* target : targets) {
        removeActionsOfTarget(target);
    }
}

void ActionManager::pauseTarget(Node* target) {
    // A node without an entry is ignored; addAction's flag covers pausing before the first action.
    if (ActionTargetEntry* entry = findEntry(target)) {
        entry->paused = true;
    }
}

void ActionManager::resumeTarget(Node* target) {
    if (ActionTargetEntry* entry = findEntry(target)) {
        entry->paused = false;
    }
}

uint32_t ActionManager::actionCountForTarget(const Node* target) const {
    const ActionTargetEntry* entry = findEntry(target);
    return entry != nullptr ? entry->actions->count : 0;
}

void ActionManager::update(float dt) {
    ReleaseQueue::Hold hold(releases_, this);
    for (ActionTargetEntry* entry = firstEntry_; entry != nullptr;) {
        currentTarget_ = entry;
        currentTargetSalvaged_ = false;
        if (!entry->paused) {
            for (entry->actionIndex = 0; entry->actionIndex < static_cast<int32_t>(entry->actions->count);
                 ++entry->actionIndex) {
                entry->currentAction = static_cast<Action*>(entry->actions->items[entry->actionIndex]);
                if (entry->currentAction == nullptr) {
                    continue;
                }
                entry->currentActionSalvaged = false;
                entry->currentAction->step(dt);
                if (entry->currentActionSalvaged) {
                    // Gives back the reference taken on removal; isDone and stop are skipped for
                    // an action removed during its step.
                    releases_.release(entry->currentAction);
                } else if (entry->currentAction->isDone()) {
                    Action* action = entry->currentAction;
                    action->stop();
                    // Cleared so that removeActionAt does not take this for the running action and
                    // add a reference that nothing would give back.
                    entry->currentAction = nullptr;
                    removeAction(action);
                }
                entry->currentAction = nullptr;
            }
        }
        // Read after the steps, which may have added or deleted the neighbour, and before this
        // entry itself is deleted.
        ActionTargetEntry* next = entry->next;
        // The count is checked again because a step may remove every action and then add a new
        // one, which keeps the entry.
        if (currentTargetSalvaged_ && entry->actions->count == 0) {
            deleteTargetEntry(entry);
        }
        entry = next;
    }
    currentTarget_ = nullptr;
}

ActionManager::ActionTargetEntry* ActionManager::findEntry(const Node* target) const {
    if (target == nullptr) {
        return nullptr;
    }
    auto found = targets_.find(target);
    return found != targets_.end() ? found->second : nullptr;
}

void ActionManager::removeActionAt(uint32_t index, ActionTargetEntry* entry) {
    auto* action = static_cast<Action*>(entry->actions->items[index]);
    if (action == entry->currentAction && !entry->currentActionSalvaged) {
        action->retain();
        entry->currentActionSalvaged = true;
    }
    // The array's reference moves to the release queue.
    action->retain();
    objectArrayRemoveAt(entry->actions, index);
    releases_.release(action);
    // Later actions slide down by one. If index 1 of three finishes, the former index 2 is now at
    // 1, so stepping back to 0 lets the loop's increment land on it.
    if (entry->actionIndex >= static_cast<int32_t>(index)) {
        --entry->actionIndex;
    }
    if (entry->actions->count == 0) {
        if (entry == currentTarget_) {
            currentTargetSalvaged_ = true;
        } else {
            deleteTargetEntry(entry);
        }
    }
}

// Expects an emptied array and a hold on the release queue; each caller provides both.
void ActionManager::deleteTargetEntry(ActionTargetEntry* entry) {
    if (entry->previous != nullptr) {
        entry->previous->next = entry->next;
    } else {
        firstEntry_ = entry->next;
    }
    if (entry->next != nullptr) {
        entry->next->previous = entry->previous;
    } else {
        lastEntry_ = entry->previous;
    }
    targets_.erase(entry->target);
    // Kept aside because the entry is gone by the time the target is released.
    Node* target = entry->target;
    objectArrayFree(entry->actions);
    delete entry;
    releases_.release(target);
}

}  // namespace engine
