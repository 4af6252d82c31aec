#pragma once
// Readable failure messages and small measures shared by the geometry tests.

#include <ostream>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {

inline void PrintTo(const Point& p, std::ostream* out) { *out << '(' << p.x << ", " << p.y << ')'; }

}  // namespace engine

namespace geometry_test {

// Signed area by the shoelace formula: positive counter-clockwise (y up).
inline double signedArea(const std::vector<engine::Point>& ring) {
    double twice = 0.0;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const engine::Point& a = ring[i];
        const engine::Point& b = ring[(i + 1) % ring.size()];
        twice += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    return twice / 2.0;
}

}  // namespace geometry_test
