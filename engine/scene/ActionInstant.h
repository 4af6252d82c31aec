#pragma once
// Instant actions: done after their first step, which updates them with 1.
// CallFunc calls a member function of an object it retains; transitions and
// screens use it to call back at a point of a timeline. ExtraAction is the
// empty filler that takes the second place of a one-action Sequence or Spawn.

#include <type_traits>

#include "engine/scene/Action.h"

namespace engine {

class ActionInstant : public FiniteTimeAction {
public:
    ActionInstant* copyObject() const override = 0;

    bool isDone() const override;
    void step(float dt) override;
};

class CallFunc : public ActionInstant {
public:
    // Retains the callback target until the action is destroyed.
    static CallFunc* create(Object* target, CallFuncCallback callback);
    template <class T, class M>
    static CallFunc* create(T* target, void (M::*method)()) {
        static_assert(std::is_base_of_v<Object, M> && std::is_base_of_v<M, T>,
                      "the callback is a member of the target's class");
        return create(static_cast<Object*>(target), static_cast<CallFuncCallback>(method));
    }
    ~CallFunc() override;

    // Retains the new callback target and releases the previous one.
    bool initWithTarget(Object* target);
    void execute();

    void update(float t) override;
    CallFunc* copyObject() const override;
    // A clone: calling back has no direction.
    CallFunc* reverse() const override;

    Object* getCallbackTarget() const { return callbackTarget_; }

private:
    Object* callbackTarget_ = nullptr;
    CallFuncCallback callback_ = nullptr;
};

class ExtraAction : public FiniteTimeAction {
public:
    static ExtraAction* create();

    ExtraAction* copyObject() const override;
    ExtraAction* reverse() const override;
};

}  // namespace engine
