#pragma once
// An eased glide of the designer's view: the pan offset moves from where it
// stood by `delta` over `duration` seconds along smootherstep, so it starts
// and stops gently. Times are the game clock's; a start time of 0 or less
// means no glide runs. Plain value.

#include <algorithm>

#include "engine/base/Geometry.h"
#include "game/gui/Easing.h"

namespace game {

struct ViewSlide {
    float startTime = -1.0f;
    float duration = 0.0f;
    engine::Point from;
    engine::Point delta;

    bool running() const { return startTime > 0.0f; }

    void start(float now, float seconds, engine::Point fromOffset, engine::Point change) {
        startTime = now;
        duration = seconds;
        from = fromOffset;
        delta = change;
    }

    // The pan offset at `now`; the glide ends once it has arrived.
    engine::Point advance(float now) {
        const float t = duration > 0.0f ? std::min(now - startTime, duration) / duration : 1.0f;
        const engine::Point offset = from + delta * smootherstep(t);
        if (t >= 1.0f) {
            startTime = -1.0f;
        }
        return offset;
    }
};

}  // namespace game
