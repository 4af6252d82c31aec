#pragma once
// A pulse of light running along a module's power line, leg by leg at 100
// units per second, and starting again at the first point after the last leg.
// A part with n line points keeps n - 1 pulses, pulse j starting at point j,
// so the line looks busy all along. The mothership drives them every update
// (updatePowerLine) with the battle's gameTime.

#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"

namespace game {

class ShipDesignPart;

struct PowerLinePulse {
    static constexpr float defaultSpeed = 100.0f;

    // Moves the pulse to `now` along `line` (the owner's power line).
    void advance(float now, const std::vector<engine::Point>& line);

    ShipDesignPart* owner = nullptr;
    uint32_t pointIndex = 0;
    float creationTime = 0.0f;
    // 0: not started yet (the first advance puts the pulse on its point).
    float lastUpdateTime = 0.0f;
    float speed = defaultSpeed;
    engine::Point position;
    engine::Point direction;
    engine::Point legStart;
    engine::Point legEnd;
};

// Keeps n - 1 pulses on the part's power line of n points and advances each
// to `now` (the battle's gameTime). Nothing happens for an empty line.
void updatePowerLine(ShipDesignPart& part, float now);

}  // namespace game
