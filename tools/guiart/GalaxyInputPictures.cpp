#include "GalaxyInputPictures.h"

#include <algorithm>
#include <cmath>

#include "SymbolStyle.h"

namespace guiart {

namespace {

// A dark rounded plate with a soft edge, for the counter shown over the map.
Canvas turnCounterBackground() {
    Canvas canvas(128, 64);
    canvas.paintField([](float x, float y) {
        const float dx = std::max(std::fabs(x - 64.0f) - 44.0f, 0.0f);
        const float dy = std::max(std::fabs(y - 32.0f) - 12.0f, 0.0f);
        const float d = std::hypot(dx, dy) / 16.0f;
        const float a = std::clamp(1.0f - d, 0.0f, 1.0f);
        return Color{0.0f, 0.0f, 0.0f, 0.75f * a * a * (3.0f - 2.0f * a)};
    });
    return canvas;
}

// A bold cross inside a thin ring: cancel.
Canvas closeCross() {
    Canvas canvas(64, 64);
    canvas.paint(ring(32.0f, 32.0f, 27.0f, 1.0f), withAlpha(0.7f));
    const Distance cross = unite(capsule(19.0f, 19.0f, 45.0f, 45.0f, 4.0f), capsule(19.0f, 45.0f, 45.0f, 19.0f, 4.0f));
    paintSymbol(canvas, cross, 0.5f);
    return canvas;
}

// Two chevrons running right into a bar: play the turn out.
Canvas turnEndSymbol() {
    Canvas canvas(64, 64);
    auto chevron = [](float x) {
        return polygon({{x, 14.0f}, {x + 8.0f, 14.0f}, {x + 24.0f, 32.0f}, {x + 8.0f, 50.0f}, {x, 50.0f}, {x + 16.0f, 32.0f}});
    };
    paintSymbol(canvas, unite(chevron(8.0f), chevron(24.0f)), 0.5f);
    paintSymbol(canvas, box(50.0f, 14.0f, 56.0f, 50.0f, 1.5f), 0.6f);
    return canvas;
}

// A wide arrow pointing down (flipped up while the window is open).
Canvas missionArrow() {
    Canvas canvas(64, 64);
    const Distance arrow = polygon({{24.0f, 10.0f}, {40.0f, 10.0f}, {40.0f, 30.0f}, {52.0f, 30.0f}, {32.0f, 54.0f}, {12.0f, 30.0f}, {24.0f, 30.0f}});
    paintSymbol(canvas, arrow, 0.5f);
    return canvas;
}

// An hourglass with sand in both halves: turns of life left.
Canvas sandGlass() {
    Canvas canvas(32, 32);
    const Distance glass = polygon({{8.0f, 5.0f}, {24.0f, 5.0f}, {17.5f, 16.0f}, {24.0f, 27.0f}, {8.0f, 27.0f}, {14.5f, 16.0f}});
    paintSymbol(canvas, glass, 0.15f, 0.7f);
    canvas.paint(box(6.0f, 3.0f, 26.0f, 5.5f, 1.0f), white);
    canvas.paint(box(6.0f, 26.5f, 26.0f, 29.0f, 1.0f), white);
    canvas.paint(polygon({{11.0f, 8.0f}, {21.0f, 8.0f}, {16.0f, 14.0f}}), withAlpha(0.85f));
    canvas.paint(polygon({{11.5f, 25.5f}, {20.5f, 25.5f}, {16.0f, 20.0f}}), withAlpha(0.85f));
    return canvas;
}

// A crate with a cross strap: supplies.
Canvas supplySymbol() {
    Canvas canvas(32, 32);
    paintSymbol(canvas, box(5.0f, 8.0f, 27.0f, 27.0f, 2.0f), 0.35f, 0.7f);
    canvas.paint(box(5.0f, 5.0f, 27.0f, 10.0f, 1.5f), withAlpha(0.9f));
    canvas.paint(capsule(9.0f, 13.0f, 23.0f, 24.0f, 1.0f), white);
    canvas.paint(capsule(9.0f, 24.0f, 23.0f, 13.0f, 1.0f), white);
    return canvas;
}

}  // namespace

std::vector<Picture> galaxyInputPictures() {
    std::vector<Picture> pictures;
    pictures.push_back({"turn_counter_black_bg.png", turnCounterBackground()});
    pictures.push_back({"x.png", closeCross()});
    pictures.push_back({"turn_end_button.png", turnEndSymbol()});
    pictures.push_back({"ms_build_arrow.png", missionArrow()});
    pictures.push_back({"sand_glass_32.png", sandGlass()});
    pictures.push_back({"supply_symbol_32.png", supplySymbol()});
    return pictures;
}

}  // namespace guiart
