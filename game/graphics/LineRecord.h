#pragma once
// One line of a generated drawing: its points, an optional width per point,
// whether it closes on itself and whether its half-width tapers along it, its
// width and the smallest width a taper may reach, and a colour.

#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Types.h"

namespace game {

struct LineRecord {
    std::vector<engine::Point> points;
    std::vector<float> widths;
    uint8_t closed = 0;
    uint8_t tapered = 0;
    float width = 1.0f;
    float minWidth = 1.0f;
    engine::RgbaColorF color;
};

}  // namespace game
