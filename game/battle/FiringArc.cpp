/*
 * Sweeps two start points about a centre to make the edges of a wedge. Both edges are filled in
 * the same pass, so equal indexes lie at the same angle.
 */
#include "game/battle/FiringArc.h"

#include <algorithm>
#include <cmath>

namespace game {

using engine::Point;

FiringArcShape firingArcShape(Point centre, Point outerStart, Point innerStart, float arcDegrees) {
    FiringArcShape shape;
    // The negated test also catches NaN, for which a plain `arcDegrees <= 0` would be false.
    if (!(arcDegrees > 0.0f)) {
        return shape;
    }
    const double arc = std::min(static_cast<double>(arcDegrees), 360.0);
    const int steps = static_cast<int>(std::ceil(arc / 10.0));
    const double step = arc / steps;
    shape.outer.reserve(static_cast<std::size_t>(steps) + 1);
    shape.inner.reserve(static_cast<std::size_t>(steps) + 1);
    for (int i = 0; i <= steps; ++i) {
        // Each angle is worked out from the start, not added up, so rounding errors do not
        // accumulate along the arc.
        const double radians = step * i / 57.29577951308232;
        const auto turn = [&](Point p) {
            const double c = std::cos(radians);
            const double s = std::sin(radians);
            const double x = p.x - centre.x;
            const double y = p.y - centre.y;
            return Point(static_cast<float>(centre.x + x * c - y * s), static_cast<float>(centre.y + x * s + y * c));
        };
        shape.outer.push_back(turn(outerStart));
        shape.inner.push_back(turn(innerStart));
    }
    return shape;
}

}  // namespace game
