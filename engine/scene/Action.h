#pragma once
// Actions change a node's properties over time or call back at a point of a
// timeline. The action manager starts an action on its target node, steps it
// once per frame and, once isDone() turns true after a step, stops and
// releases it. Subclasses override the small hooks: startWithTarget, update
// (progress t from 0 to 1), stop, and for timed actions the rest comes from
// ActionInterval. Actions do not retain their targets: the action manager
// holds the target while it has actions.
//
// Every create and clone returns an autoreleased action; copyObject returns
// one the caller owns. A clone or copy is fresh: same parameters, not started.

#include <cstdint>

#include "engine/base/Object.h"
#include "engine/scene/SceneForwards.h"

namespace engine {

class Action : public Object {
public:
    Action* copyObject() const override = 0;

    virtual bool isDone() const;
    // Sets the start target and the target.
    virtual void startWithTarget(Node* target);
    // Clears the target; the start target stays.
    virtual void stop();
    // One frame of the action manager's step.
    virtual void step(float dt);
    // Progress t in [0, 1]; empty here.
    void update(float t) override;

    // A new autoreleased action of the same class and parameters.
    virtual Action* clone() const;

    // The node given to the last startWithTarget, kept after stop.
    Node* getStartTarget() const { return startTarget_; }
    // The same node while the action runs, null after stop.
    Node* getTarget() const { return target_; }
    int32_t getTag() const { return tag_; }
    void setTag(int32_t tag) { tag_ = tag; }

private:
    Node* startTarget_ = nullptr;
    Node* target_ = nullptr;
    int32_t tag_ = -1;
};

// An action with a duration in seconds (0 for instant ones).
class FiniteTimeAction : public Action {
public:
    FiniteTimeAction* copyObject() const override = 0;

    float getDuration() const { return duration_; }
    void setDuration(float duration) { duration_ = duration; }

    // A new autoreleased action playing this one backwards, or null where the
    // class has none.
    virtual FiniteTimeAction* reverse() const = 0;

private:
    float duration_ = 0.0f;
};

}  // namespace engine
