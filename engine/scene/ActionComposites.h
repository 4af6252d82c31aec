#pragma once
// Actions built from other actions. Contained actions are started, updated and
// stopped only by their container, and released when it is destroyed.
//
// Sequence runs two actions one after the other, splitting its progress at the
// first one's share of the duration. The first always gets its final update
// with 1 and its stop before the second starts, even when one frame jumps past
// its whole duration. Longer chains nest from the left: (a, b, c) is
// Sequence(Sequence(a, b), c).
//
// Spawn runs two actions side by side; the shorter one is padded with a delay
// so both end together.
//
// RepeatForever restarts its inner action whenever it is done, carrying the
// time that overshot the end into the next cycle so the cycle keeps its phase.
// It is never done; it runs until removed.

#include <cstdint>
#include <initializer_list>

#include "engine/scene/ActionInterval.h"

namespace engine {

class Sequence : public ActionInterval {
public:
    // Null when either action is null.
    static Sequence* createWithTwo(FiniteTimeAction* first, FiniteTimeAction* second);
    // Reads up to the first null; one action gets an ExtraAction as its second,
    // an empty list gives null.
    static Sequence* createFromList(std::initializer_list<FiniteTimeAction*> actions);
    // False, changing nothing, when either action is null.
    bool initWithTwo(FiniteTimeAction* first, FiniteTimeAction* second);
    ~Sequence() override;

    Sequence* copyObject() const override;
    // Null when either part has no reverse.
    Sequence* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    FiniteTimeAction* getFirst() const { return actions_[0]; }
    FiniteTimeAction* getSecond() const { return actions_[1]; }
    float getSplit() const { return split_; }

private:
    FiniteTimeAction* actions_[2] = {nullptr, nullptr};
    float split_ = 0.0f;
    int32_t last_ = -1;
};

class Spawn : public ActionInterval {
public:
    static Spawn* createWithTwo(FiniteTimeAction* first, FiniteTimeAction* second);
    static Spawn* createFromList(std::initializer_list<FiniteTimeAction*> actions);
    bool initWithTwo(FiniteTimeAction* first, FiniteTimeAction* second);
    ~Spawn() override;

    Spawn* copyObject() const override;
    Spawn* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    FiniteTimeAction* getFirst() const { return first_; }
    FiniteTimeAction* getSecond() const { return second_; }

private:
    FiniteTimeAction* first_ = nullptr;
    FiniteTimeAction* second_ = nullptr;
};

class RepeatForever : public ActionInterval {
public:
    static RepeatForever* create(ActionInterval* action);
    bool initWithAction(ActionInterval* action);
    ~RepeatForever() override;

    RepeatForever* copyObject() const override;
    RepeatForever* reverse() const override;
    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;

    ActionInterval* getInnerAction() const { return inner_; }

private:
    ActionInterval* inner_ = nullptr;
};

}  // namespace engine
