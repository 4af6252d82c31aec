#include "game/hud/FleetPlacement.h"

#include <cmath>

namespace game {

namespace {

float distance(const engine::Point& a, const engine::Point& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

}  // namespace

bool isValidFleetDestination(const engine::Point& home, float outerRadius, float innerRadius,
                             const std::vector<KeepOutCircle>& keepOuts, const engine::Point& point, float margin) {
    const float d = distance(home, point);
    if (d > outerRadius - margin || d < innerRadius + margin) {
        return false;
    }
    for (const KeepOutCircle& body : keepOuts) {
        if (distance(body.centre, point) < body.radius + margin) {
            return false;
        }
    }
    return true;
}

}  // namespace game
