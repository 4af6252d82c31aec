#include "HudPictures.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "ResearchPictures.h"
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

// The corner bracket of the ship state panel's view: the top-left corner of
// a square (the panel flips it for the other three).
Canvas viewCorner() {
    Canvas canvas(24, 24);
    const Distance bracket = unite(capsule(4.0f, 4.0f, 20.0f, 4.0f, 1.6f), capsule(4.0f, 4.0f, 4.0f, 20.0f, 1.6f));
    canvas.paint(outlineOf(bracket, 1.4f), withAlpha(0.35f));
    canvas.paint(bracket, white);
    return canvas;
}

// The dot that runs along a power line: a bright core in a soft halo.
Canvas flowDot() {
    Canvas canvas(32, 32);
    canvas.paintField([](float x, float y) {
        const float r = std::hypot(x - 16.0f, y - 16.0f);
        const float halo = std::exp(-r * r / (2.0f * 5.0f * 5.0f)) * std::clamp((16.0f - r) / 4.0f, 0.0f, 1.0f);
        return withAlpha(halo);
    });
    canvas.paint(circle(16.0f, 16.0f, 4.0f), white);
    return canvas;
}

// The power core's outer ring: eight arcs round a thin full circle.
Canvas coreOuterRing() {
    constexpr float c = 64.0f;
    Canvas canvas(128, 128);
    canvas.paint(ring(c, c, 58.0f, 0.8f), withAlpha(0.5f));
    for (int i = 0; i < 8; ++i) {
        const float direction = static_cast<float>(i) * symbolPi / 4.0f;
        paintSymbol(canvas, ringSector(c, c, 47.0f, 54.0f, direction, 0.28f), 0.55f, 0.8f);
    }
    return canvas;
}

// The inner ring: three long arcs and the ticks between them.
Canvas coreInnerRing() {
    constexpr float c = 64.0f;
    Canvas canvas(128, 128);
    for (int i = 0; i < 3; ++i) {
        const float direction = static_cast<float>(i) * 2.0f * symbolPi / 3.0f;
        paintSymbol(canvas, ringSector(c, c, 33.0f, 39.0f, direction, 0.8f), 0.45f, 0.8f);
        const float tick = direction + symbolPi / 3.0f;
        canvas.paint(capsule(c + 30.0f * std::cos(tick), c + 30.0f * std::sin(tick), c + 41.0f * std::cos(tick),
                             c + 41.0f * std::sin(tick), 1.3f),
                     white);
    }
    canvas.paint(ring(c, c, 26.0f, 0.7f), withAlpha(0.4f));
    return canvas;
}

// The green reminder arrow, pointing right at what it reminds of.
Canvas reminderArrow() {
    Canvas canvas(72, 40);
    const Distance arrow = polygon({{4.0f, 14.0f},
                                    {44.0f, 14.0f},
                                    {44.0f, 4.0f},
                                    {68.0f, 20.0f},
                                    {44.0f, 36.0f},
                                    {44.0f, 26.0f},
                                    {4.0f, 26.0f}});
    const Color green{0.0f, 1.0f, 0.0f, 1.0f};
    canvas.paint(arrow, Color{0.0f, 1.0f, 0.0f, 0.45f});
    canvas.paint(outlineOf(arrow, 1.2f), green);
    return canvas;
}

// A ship turning freely: a circling arrow.
Canvas rotationSymbol() {
    Canvas canvas(32, 32);
    canvas.paint(ringSector(16.0f, 16.0f, 9.0f, 12.0f, symbolPi, 2.3f), white);
    canvas.paint(polygon({{21.0f, 1.5f}, {28.5f, 9.0f}, {18.5f, 11.0f}}), white);
    canvas.paint(circle(16.0f, 16.0f, 2.5f), withAlpha(0.7f));
    return canvas;
}

// A ship holding a facing: an arrow on a fixed bar.
Canvas directionSymbol() {
    Canvas canvas(32, 32);
    canvas.paint(capsule(16.0f, 26.0f, 16.0f, 11.0f, 1.8f), white);
    canvas.paint(polygon({{16.0f, 3.0f}, {23.0f, 12.0f}, {9.0f, 12.0f}}), white);
    canvas.paint(capsule(8.0f, 28.0f, 24.0f, 28.0f, 1.6f), white);
    return canvas;
}

// A heavy weapon under the player's control: a sight, ring and cross.
Canvas controlledWeaponSymbol() {
    Canvas canvas(48, 48);
    canvas.paint(ring(24.0f, 24.0f, 15.0f, 1.4f), white);
    canvas.paint(circle(24.0f, 24.0f, 15.0f), withAlpha(0.15f));
    for (const auto& [x0, y0, x1, y1] : {std::tuple{24.0f, 3.0f, 24.0f, 13.0f}, std::tuple{24.0f, 35.0f, 24.0f, 45.0f},
                                         std::tuple{3.0f, 24.0f, 13.0f, 24.0f}, std::tuple{35.0f, 24.0f, 45.0f, 24.0f}}) {
        canvas.paint(capsule(x0, y0, x1, y1, 1.5f), white);
    }
    canvas.paint(circle(24.0f, 24.0f, 2.5f), white);
    return canvas;
}

// Continue: two chevrons pointing right, the way out of the screen.
Canvas continueSymbol() {
    Canvas canvas(64, 64);
    const auto chevron = [](float tipX) {
        return polygon({{tipX, 32.0f},
                        {tipX - 16.0f, 14.0f},
                        {tipX - 25.0f, 14.0f},
                        {tipX - 9.0f, 32.0f},
                        {tipX - 25.0f, 50.0f},
                        {tipX - 16.0f, 50.0f}});
    };
    paintSymbol(canvas, chevron(38.0f), 0.45f);
    paintSymbol(canvas, chevron(56.0f), 0.6f);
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
    pictures.push_back({"ms_corner.png", viewCorner()});
    pictures.push_back({"power_flow_dot_large.png", flowDot()});
    pictures.push_back({"power_core_outer_1.png", coreOuterRing()});
    pictures.push_back({"power_core_inner_1.png", coreInnerRing()});
    pictures.push_back({"tutorial_arrow_right.png", reminderArrow()});
    pictures.push_back({"ship_rotation_symbol.png", rotationSymbol()});
    pictures.push_back({"ship_direction_set_symbol.png", directionSymbol()});
    pictures.push_back({"controlled_weapon_activated_symbol.png", controlledWeaponSymbol()});
    pictures.push_back({"continue_symbol.png", continueSymbol()});
    // The ship state panel's shield symbol is the research panel's shield.
    for (Picture& picture : researchPictures()) {
        if (picture.fileName == "shieldsymbol_64.png") {
            pictures.push_back({"shieldsymbol_ms.png", std::move(picture.canvas)});
        }
    }
    pictures.push_back({"game_tip_symbol.png", tipSymbol()});
    return pictures;
}

}  // namespace guiart
