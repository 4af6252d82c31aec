/*
 * Decides from the clock whether the two instants hold, move on or start again, and gives the
 * blend between them.
 */
#include "game/hud/FogKeySchedule.h"

#include <algorithm>

namespace game {

FogKeySchedule::Step FogKeySchedule::step(double now) {
    if (holds(now)) {
        return Step::Show;
    }
    // With interval 2 and later 10, now 11 gives the pair 10 and 12, weight 0.5.
    if (valid_ && now > later_ && now <= later_ + interval_) {
        earlier_ = later_;
        later_ += interval_;
        return Step::Advance;
    }
    valid_ = true;
    earlier_ = now;
    later_ = now;
    return Step::Restart;
}

float FogKeySchedule::weight(double now) const {
    if (!(later_ > earlier_)) {
        return 0.0f;
    }
    return static_cast<float>(std::clamp((now - earlier_) / (later_ - earlier_), 0.0, 1.0));
}

}  // namespace game
