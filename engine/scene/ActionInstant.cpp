/*
 * Runs work that takes no time, such as a member function call at a point of a timeline. Stepped
 * directly, an instant action updates with 1 and already reports done; inside a Sequence or Spawn
 * its update is called instead, and CallFunc ignores the progress it is given.
 */
#include "engine/scene/ActionInstant.h"

#include "engine/base/RefPtr.h"

namespace engine {

bool ActionInstant::isDone() const { return true; }

void ActionInstant::step(float) { update(1.0f); }

CallFunc* CallFunc::create(Object* target, CallFuncCallback callback) {
    auto* action = new CallFunc();
    action->initWithTarget(target);
    action->callback_ = callback;
    return autoreleased(action);
}

CallFunc::~CallFunc() { releaseReference(callbackTarget_); }

bool CallFunc::initWithTarget(Object* target) {
    if (target != nullptr) {
        // Retaining comes before the release below, so setting the same target again cannot
        // destroy it.
        target->retain();
    }
    releaseReference(callbackTarget_);
    callbackTarget_ = target;
    return true;
}

void CallFunc::execute() {
    if (callbackTarget_ == nullptr || callback_ == nullptr) {
        return;
    }
    // The callback may drop the last reference to this action.
    RefPtr<Object> target(callbackTarget_);
    (target.get()->*callback_)();
}

void CallFunc::update(float) { execute(); }

CallFunc* CallFunc::copyObject() const {
    auto* copy = new CallFunc();
    copy->initWithTarget(callbackTarget_);
    copy->callback_ = callback_;
    return copy;
}

// In a reversed Sequence the call moves with its place: one that came last comes first.
CallFunc* CallFunc::reverse() const { return static_cast<CallFunc*>(clone()); }

ExtraAction* ExtraAction::create() { return autoreleased(new ExtraAction()); }

ExtraAction* ExtraAction::copyObject() const { return new ExtraAction(); }

ExtraAction* ExtraAction::reverse() const { return create(); }

}  // namespace engine
