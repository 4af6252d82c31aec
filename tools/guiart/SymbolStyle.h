#pragma once
// The house style of the interface's symbols: white on transparent, a
// translucent body inside a solid rim, so that one picture serves every tint
// and the glow program.

#include "Canvas.h"

namespace guiart {

inline constexpr float symbolBodyAlpha = 0.42f;
inline constexpr float symbolRimWidth = 0.9f;

inline Color withAlpha(float alpha) {
    return Color{1.0f, 1.0f, 1.0f, alpha};
}

// The shape's body at `body` alpha inside a white rim of half-width `rim`.
inline void paintSymbol(Canvas& canvas, const Distance& shape, float body = symbolBodyAlpha,
                        float rim = symbolRimWidth) {
    canvas.paint(shape, withAlpha(body));
    canvas.paint(outlineOf(shape, rim), white);
}

}  // namespace guiart
