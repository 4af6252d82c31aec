#pragma once
// Smootherstep, the easing of the panels' reveal and pulse animations and of
// the battle's glides, warp-in and end title: s(t) = t^3 (t (6t - 15) + 10)
// on t clamped to 0..1, so it starts and ends with zero speed and zero
// acceleration. A NaN reads as 0.

#include <algorithm>

namespace game {

inline float smootherstep(float t) {
    t = t > 0.0f ? std::min(t, 1.0f) : 0.0f;
    return t * t * t * (t * (6.0f * t - 15.0f) + 10.0f);
}

}  // namespace game
