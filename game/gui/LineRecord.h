#pragma once
// One line of a generated drawing: the stripes of turret and engine pictures,
// the glow ring of a reactor, circuit traces and the power lines of ships and
// queens. The drawing code decides how the optional per-segment widths, the
// taper and the colour are used; the polygon tools make records with no
// widths, width and minimum width 1 and the colour left at its default.

#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Types.h"

namespace game {

struct LineRecord {
    std::vector<engine::Point> points;
    std::vector<float> widths;
    // A closed line also joins its last point to its first.
    bool closed = false;
    // A tapered line gets thinner along its length, down to minWidth.
    bool tapered = false;
    float width = 1.0f;
    float minWidth = 1.0f;
    engine::RgbaColorF color;
};

}  // namespace game
