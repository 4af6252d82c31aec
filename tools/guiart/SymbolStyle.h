#pragma once
// The house style of the interface's symbols, shared by the picture sets:
// white on transparent, a translucent body inside a solid rim, so the glow
// program and tints serve every colour. Small helpers for the shapes the
// symbols are made of.

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "Canvas.h"

namespace guiart {

inline constexpr float symbolPi = 3.14159265f;
inline constexpr float symbolBodyAlpha = 0.42f;
inline constexpr float symbolRimWidth = 0.9f;

using Points = std::vector<std::pair<float, float>>;

inline Color withAlpha(float alpha) { return Color{1.0f, 1.0f, 1.0f, alpha}; }

// A translucent body inside a solid rim.
inline void paintSymbol(Canvas& canvas, const Distance& shape, float body = symbolBodyAlpha,
                        float rim = symbolRimWidth) {
    canvas.paint(shape, withAlpha(body));
    canvas.paint(outlineOf(shape, rim), white);
}

// A box from (x0, y0) to (x1, y1) with rounded corners.
inline Distance box(float x0, float y0, float x1, float y1, float corner) {
    return roundedBox((x0 + x1) / 2.0f, (y0 + y1) / 2.0f, (x1 - x0) / 2.0f, (y1 - y0) / 2.0f, corner);
}

// A ring sector between two radii, `halfAngle` either side of `direction`
// (radians, y down).
inline Distance ringSector(float cx, float cy, float inner, float outer, float direction, float halfAngle) {
    return [=](float x, float y) {
        const float dx = x - cx;
        const float dy = y - cy;
        const float r = std::hypot(dx, dy);
        const float radial = std::max(r - outer, inner - r);
        const float off = std::fabs(std::remainder(std::atan2(dy, dx) - direction, 2.0f * symbolPi)) - halfAngle;
        const float angular = off * std::max(r, 1.0f);
        return std::max(radial, angular);
    };
}

}  // namespace guiart
