#pragma once
// One repeating timer of a scheduled target: calls the target's member
// callback with the time accumulated since it last fired. It fires at most
// once per scheduler step, so a timer shorter than the frame fires every frame
// with that frame's time. The first update after scheduling only starts the
// clock. The target is not retained here: the scheduler's entry for the target
// holds that reference.

#include "engine/base/Object.h"
#include "engine/scene/SceneForwards.h"

namespace engine {

class Timer : public Object {
public:
    // A delay above 0 makes the first firing wait for the delay instead of the
    // interval.
    Timer(Object* target, SchedulerCallback callback, float interval, float delay);

    // One scheduler step: see the class comment.
    void update(float dt) override;

    Object* getTarget() const { return target_; }
    SchedulerCallback getCallback() const { return callback_; }
    float getInterval() const { return interval_; }
    void setInterval(float interval) { interval_ = interval; }
    float getDelay() const { return delay_; }
    bool usesDelay() const { return useDelay_; }
    // -1 until the first update.
    float getElapsed() const { return elapsed_; }

private:
    Object* target_;
    float elapsed_ = -1.0f;
    bool useDelay_;
    float delay_;
    float interval_;
    SchedulerCallback callback_;
};

}  // namespace engine
