#pragma once
// Smootherstep, the easing of the panels' reveal and pulse animations and of
// the battle's glides, warp-in and end title: s(t) = t^3 (t (6t - 15) + 10)
// on t clamped to 0..1, so it starts and ends with zero speed and zero
// acceleration. A NaN reads as 0.
//
// fadingGlideTravel: the views' coasting glides (a flick let go, a released
// pan key) start at full speed and slow as (1 - t / seconds)^2 to a stop at
// `seconds`. Their travel from `from` to `to` seconds after the start, in
// seconds at full speed, is that factor's integral, so frames of any length
// add up to the same way (seconds / 3 in all). NaNs read as 0.

#include <algorithm>

namespace game {

inline float smootherstep(float t) {
    t = t > 0.0f ? std::min(t, 1.0f) : 0.0f;
    return t * t * t * (t * (6.0f * t - 15.0f) + 10.0f);
}

inline float fadingGlideTravel(float from, float to, float seconds) {
    if (!(seconds > 0.0f)) {
        return 0.0f;
    }
    const auto travelled = [seconds](float t) {
        const float left = 1.0f - (t > 0.0f ? std::min(t / seconds, 1.0f) : 0.0f);
        return seconds * (1.0f - left * left * left) / 3.0f;
    };
    return travelled(to) - travelled(from);
}

}  // namespace game
