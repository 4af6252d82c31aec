#pragma once
// The base of timed actions. step() owns the timing: the first step after a
// start only resets the clock and updates with t = 0; later steps add their
// seconds and update with elapsed / duration clamped to [0, 1], so the step in
// which the elapsed time reaches the duration updates with exactly 1 and the
// action is done. Subclasses override startWithTarget (calling this one first)
// and update. DelayTime, the action that only waits, lives here too.

#include "engine/scene/Action.h"

namespace engine {

class ActionInterval : public FiniteTimeAction {
public:
    ActionInterval* copyObject() const override = 0;
    ActionInterval* reverse() const override = 0;

    // The duration as given, except that 0 becomes FLT_EPSILON; resets the
    // clock. Every timed action's creation runs it.
    bool initDuration(float duration);

    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;

    float getElapsed() const { return elapsed_; }
    bool isFirstTick() const { return firstTick_; }

private:
    float elapsed_ = 0.0f;
    bool firstTick_ = true;
};

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);

    DelayTime* copyObject() const override;
    DelayTime* reverse() const override;
};

}  // namespace engine
