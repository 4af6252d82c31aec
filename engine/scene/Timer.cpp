/*
 * Adds up frame time and calls the target back when a threshold is reached: first the delay, if
 * there is one, then the interval.
 */
#include "engine/scene/Timer.h"

namespace engine {

Timer::Timer(Object* target, SchedulerCallback callback, float interval, float delay)
    : target_(target), useDelay_(delay > 0.0f), delay_(delay), interval_(interval), callback_(callback) {}

void Timer::update(float dt) {
    if (elapsed_ == -1.0f) {
        elapsed_ = 0.0f;
        return;
    }
    elapsed_ += dt;
    if (useDelay_) {
        if (elapsed_ >= delay_) {
            (target_->*callback_)(elapsed_);
            // The overshoot counts towards the first interval: a delay of 1.0 reached at 1.2
            // leaves 0.2.
            elapsed_ -= delay_;
            useDelay_ = false;
        }
    } else if (elapsed_ >= interval_) {
        (target_->*callback_)(elapsed_);
        elapsed_ = 0.0f;
    }
}

}  // namespace engine
