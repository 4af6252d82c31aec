#pragma once
// Where the fleet may be warped before a battle starts: inside the ring
// around the first planet between its inner radius plus the margin and its
// outer radius minus the margin (both limits included), and not within a
// keep-out body's radius plus the margin. The HUD's placement zone colours
// itself by it and a left click moves the fleet only where it holds.

#include <vector>

#include "engine/base/Geometry.h"

namespace game {

struct KeepOutCircle {
    engine::Point centre;
    float radius = 0.0f;
};

bool isValidFleetDestination(const engine::Point& home, float outerRadius, float innerRadius,
                             const std::vector<KeepOutCircle>& keepOuts, const engine::Point& point, float margin);

}  // namespace game
