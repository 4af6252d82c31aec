#pragma once
// One engine trail behind a mount point of a ship: its past positions with
// their times, drawn and aged by the trail renderer of the effects. The ship
// owns its trails (SpaceShip::trails).

#include <cstdint>
#include <deque>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Types.h"

namespace game {

struct EngineTrail {
    engine::Point mount;
    int32_t pointCount = 70;
    std::deque<engine::Point> points;
    std::deque<float> times;
    // Kept for the renderer.
    std::vector<engine::Point> strip;
    std::vector<float> widths;
    engine::RgbColor color{252, 67, 30};
    float creationTime = 0.0f;
    int32_t fadeCounter = 0;
    // A disabled trail is neither sampled nor drawn (a ship warping out).
    bool disabled = false;

    // Every point at `at`, stamped `time`; the fade starts again.
    void resetTo(engine::Point at, float time) {
        for (engine::Point& p : points) {
            p = at;
        }
        for (float& t : times) {
            t = time;
        }
        fadeCounter = 0;
    }
};

}  // namespace game
