/*
 * Turns frame seconds into progress for timed actions: startWithTarget rewinds the clock, and step
 * advances it and passes the clamped share to the subclass's update.
 */
#include "engine/scene/ActionInterval.h"

#include <algorithm>
#include <cfloat>

namespace engine {

bool ActionInterval::initDuration(float duration) {
    // Keeps divisions by the duration defined, such as the split in Sequence::startWithTarget.
    setDuration(duration == 0.0f ? FLT_EPSILON : duration);
    elapsed_ = 0.0f;
    firstTick_ = true;
    return true;
}

bool ActionInterval::isDone() const { return elapsed_ >= getDuration(); }

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0.0f;
    firstTick_ = true;
}

void ActionInterval::step(float dt) {
    // With a 2 second duration and steps of 0.5, update gets 0, then 0.25, then 0.5.
    if (firstTick_) {
        firstTick_ = false;
        elapsed_ = 0.0f;
    } else {
        elapsed_ += dt;
    }
    const float t = elapsed_ / std::max(getDuration(), FLT_EPSILON);
    update(std::clamp(t, 0.0f, 1.0f));
}

DelayTime* DelayTime::create(float duration) {
    auto* action = new DelayTime();
    action->initDuration(duration);
    return autoreleased(action);
}

DelayTime* DelayTime::copyObject() const {
    auto* copy = new DelayTime();
    copy->initDuration(getDuration());
    return copy;
}

DelayTime* DelayTime::reverse() const { return create(getDuration()); }

}  // namespace engine
