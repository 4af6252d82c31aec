/*
 * Turns the time since a wheel notch into a zoom amount by a closed-form integral, and hands out
 * at each call only what earlier calls have not given.
 */
#include "game/gui/WheelZoomEase.h"

#include <algorithm>

namespace game {

void WheelZoomEase::start(float clock) {
    running_ = true;
    start_ = clock;
    applied_ = 0.0f;
}

float WheelZoomEase::eased(float elapsed) const {
    if (!(seconds_ > 0.0f)) {
        return 0.0f;
    }
    const float u = elapsed > 0.0f ? std::min(elapsed / seconds_, 1.0f) : 0.0f;
    if (curve_ == Curve::Linear) {
        // 1 - u integrated: u - u^2 / 2.
        return seconds_ * (u - 0.5f * u * u);
    }
    // 1 - smootherstep(u) integrated: u - (u^6 - 3 u^5 + 2.5 u^4).
    const float u4 = u * u * u * u;
    // At u = 1 this is 1 - (1 - 3 + 2.5) = 0.5, as on the linear curve, so both curves zoom
    // equally far for one notch.
    return seconds_ * (u - u4 * (u * u - 3.0f * u + 2.5f));
}

float WheelZoomEase::advance(float clock) {
    if (!running_) {
        return 0.0f;
    }
    const float elapsed = clock - start_;
    const float total = eased(elapsed);
    const float step = std::max(total - applied_, 0.0f);
    applied_ = std::max(total, applied_);
    if (!(elapsed < seconds_)) {
        running_ = false;
    }
    return startRate_ * step;
}

}  // namespace game
