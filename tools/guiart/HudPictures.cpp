#include "HudPictures.h"

#include <algorithm>
#include <cmath>

#include "SymbolStyle.h"

namespace guiart {

namespace {

// A faint cyan wash: the overlay draws the box's edge itself, and a uniform
// picture stretches to any size without smearing a border.
Canvas selectionFill() {
    Canvas canvas(8, 8);
    canvas.paintField([](float, float) { return Color{19.0f / 255.0f, 217.0f / 255.0f, 246.0f / 255.0f, 0.14f}; });
    return canvas;
}

// Black, its top and bottom rows softened so stacked strips read as one
// band with faint seams; the ends fade over four pixels (the strip is
// stretched sideways to reach ten points past each end of its text).
Canvas rowStrip() {
    constexpr int width = 32;
    constexpr int height = 20;
    Canvas canvas(width, height);
    canvas.paintField([](float x, float y) {
        const float edgeX = std::min(x, static_cast<float>(width) - x);
        const float edgeY = std::min(y, static_cast<float>(height) - y);
        const float alpha = std::clamp(edgeX / 4.0f, 0.0f, 1.0f) * std::clamp(edgeY / 2.0f, 0.35f, 1.0f);
        return Color{0.0f, 0.0f, 0.0f, alpha};
    });
    return canvas;
}

// Stop: an octagon rim around a square block.
Canvas stopSymbol() {
    constexpr int size = 64;
    Canvas canvas(size, size);
    const float c = static_cast<float>(size) / 2.0f;
    Points octagon;
    for (int i = 0; i < 8; ++i) {
        const float a = (static_cast<float>(i) + 0.5f) * symbolPi / 4.0f;
        octagon.emplace_back(c + 27.0f * std::cos(a), c + 27.0f * std::sin(a));
    }
    const Distance outer = polygon(octagon);
    canvas.paint(outer, withAlpha(0.22f));
    canvas.paint(outlineOf(outer, 1.6f), white);
    const Distance block = box(c - 10.0f, c - 10.0f, c + 10.0f, c + 10.0f, 2.5f);
    paintSymbol(canvas, block, 0.75f, 1.2f);
    return canvas;
}

// The game tip: a lamp (a round bulb on a ribbed base) with three short rays.
Canvas tipSymbol() {
    constexpr int size = 64;
    Canvas canvas(size, size);
    const float c = static_cast<float>(size) / 2.0f;
    const Distance bulb = unite(circle(c, c - 6.0f, 15.0f),
                                polygon({{c - 9.0f, c + 2.0f}, {c + 9.0f, c + 2.0f}, {c + 6.0f, c + 14.0f}, {c - 6.0f, c + 14.0f}}));
    paintSymbol(canvas, bulb, 0.45f, 1.2f);
    for (int i = 0; i < 2; ++i) {
        const float y = c + 18.0f + 5.0f * static_cast<float>(i);
        canvas.paint(capsule(c - 6.0f, y, c + 6.0f, y, 1.6f), white);
    }
    const float rays[3][4] = {{c - 24.0f, c - 18.0f, c - 19.0f, c - 15.0f},
                              {c, c - 29.0f, c, c - 25.0f},
                              {c + 24.0f, c - 18.0f, c + 19.0f, c - 15.0f}};
    for (const auto& ray : rays) {
        canvas.paint(capsule(ray[0], ray[1], ray[2], ray[3], 1.4f), white);
    }
    return canvas;
}

}  // namespace

std::vector<Picture> hudPictures() {
    std::vector<Picture> pictures;
    pictures.push_back({"unit_selection_bg.png", selectionFill()});
    pictures.push_back({"hover_info_row_black_bg.png", rowStrip()});
    pictures.push_back({"stop_ship_symbol.png", stopSymbol()});
    pictures.push_back({"game_tip_symbol.png", tipSymbol()});
    return pictures;
}

}  // namespace guiart
