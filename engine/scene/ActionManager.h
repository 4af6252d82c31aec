#pragma once
// Runs the actions attached to nodes. It is a per-frame update of the
// scheduler at the lowest priority, so actions advance before anything else
// in a frame. Targets are stepped in the order they first got an action, each
// target's actions in the order they were added. An action that is done after
// its step is stopped and released in that step; an action removed from
// outside (another action's callback, a node's cleanup, game code) is released
// without being stopped. A step may remove the running action, all actions of
// its target, or add actions anywhere: the running action stays alive until
// its step returns, and no action of the running target is skipped.
// A target is retained while it has actions. Main thread only.

#include <cstdint>
#include <unordered_map>

#include "engine/base/Object.h"
#include "engine/scene/ReleaseQueue.h"
#include "engine/scene/SceneForwards.h"

namespace engine {

struct ObjectArray;

class ActionManager : public Object {
public:
    ActionManager();
    ~ActionManager() override;

    static ActionManager* create();

    // Attaches and starts the action. The paused flag applies only to a target
    // that has no actions yet; callers pass true for a node not running.
    void addAction(Action* action, Node* target, bool paused);
    // Releases every action of the target without stopping them.
    void removeActionsOfTarget(Node* target);
    // Releases one action from its start target's actions, without stopping it.
    void removeAction(Action* action);
    void removeAllActions();

    // A paused target's actions are not stepped and their time stands still.
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    uint32_t actionCountForTarget(const Node* target) const;

    // The per-frame step; called by the scheduler only.
    void update(float dt) override;

private:
    struct ActionTargetEntry;

    ActionTargetEntry* findEntry(const Node* target) const;
    void removeActionAt(uint32_t index, ActionTargetEntry* entry);
    void deleteTargetEntry(ActionTargetEntry* entry);

    std::unordered_map<const Node*, ActionTargetEntry*> targets_;
    ActionTargetEntry* firstEntry_ = nullptr;
    ActionTargetEntry* lastEntry_ = nullptr;
    ActionTargetEntry* currentTarget_ = nullptr;
    bool currentTargetSalvaged_ = false;
    ReleaseQueue releases_;
};

}  // namespace engine
