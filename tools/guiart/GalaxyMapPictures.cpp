#include "GalaxyMapPictures.h"

#include <algorithm>
#include <cmath>

#include "SymbolStyle.h"

namespace guiart {

namespace {

constexpr float pi = symbolPi;

// A ring broken into `count` arcs, each `share` of its sector.
Distance brokenRing(float c, float radius, float half, int count, float share, float turn = 0.0f) {
    return [=](float x, float y) {
        const float dx = x - c;
        const float dy = y - c;
        const float r = std::hypot(dx, dy);
        const float sector = 2.0f * pi / static_cast<float>(count);
        float a = std::atan2(dy, dx) - turn;
        a = std::remainder(a, sector);
        const float angular = (std::fabs(a) - sector * share / 2.0f) * std::max(r, 1.0f);
        return std::max(std::fabs(r - radius) - half, angular);
    };
}

// Four corner brackets of a square target frame.
Canvas selectIndicator() {
    Canvas canvas(96, 96);
    canvas.paint(brokenRing(48.0f, 40.0f, 2.0f, 4, 0.55f, pi / 4.0f), white);
    for (int i = 0; i < 4; ++i) {
        const float a = static_cast<float>(i) * pi / 2.0f;
        const float x = 48.0f + std::cos(a) * 34.0f;
        const float y = 48.0f + std::sin(a) * 34.0f;
        const float x1 = 48.0f + std::cos(a) * 46.0f;
        const float y1 = 48.0f + std::sin(a) * 46.0f;
        canvas.paint(capsule(x, y, x1, y1, 1.6f), white);
    }
    return canvas;
}

// A soft expanding ring of a radar sweep.
Canvas radarPing() {
    Canvas canvas(128, 128);
    canvas.paint(ring(64.0f, 64.0f, 54.0f, 4.0f), withAlpha(0.6f));
    canvas.blur(3.0f);
    canvas.paint(ring(64.0f, 64.0f, 54.0f, 1.2f), white);
    return canvas;
}

// Metal: a stacked ingot.
Canvas metalSymbol() {
    Canvas canvas(48, 48);
    paintSymbol(canvas, polygon({{10.0f, 34.0f}, {38.0f, 34.0f}, {33.0f, 24.0f}, {15.0f, 24.0f}}));
    paintSymbol(canvas, polygon({{14.0f, 22.0f}, {34.0f, 22.0f}, {30.0f, 13.0f}, {18.0f, 13.0f}}));
    return canvas;
}

// Fuel: a drop.
Canvas fuelSymbol() {
    Canvas canvas(48, 48);
    paintSymbol(canvas, unite(circle(24.0f, 29.0f, 10.0f), polygon({{24.0f, 6.0f}, {32.5f, 24.0f}, {15.5f, 24.0f}})));
    canvas.paint(capsule(19.5f, 28.0f, 21.0f, 34.0f, 1.2f), white);
    return canvas;
}

// Power: a lightning bolt.
Canvas powerSymbol() {
    Canvas canvas(48, 48);
    paintSymbol(canvas, polygon({{27.0f, 4.0f}, {12.0f, 27.0f}, {22.0f, 27.0f}, {19.0f, 44.0f}, {36.0f, 19.0f},
                                 {26.0f, 19.0f}}));
    return canvas;
}

// A queen under attack: a crown in a crosshair.
Canvas attackQueen() {
    Canvas canvas(64, 64);
    canvas.paint(ring(32.0f, 32.0f, 26.0f, 1.2f), white);
    for (int i = 0; i < 4; ++i) {
        const float a = static_cast<float>(i) * pi / 2.0f;
        canvas.paint(capsule(32.0f + std::cos(a) * 20.0f, 32.0f + std::sin(a) * 20.0f, 32.0f + std::cos(a) * 31.0f,
                             32.0f + std::sin(a) * 31.0f, 1.3f),
                     white);
    }
    paintSymbol(canvas, polygon({{20.0f, 40.0f}, {44.0f, 40.0f}, {46.0f, 24.0f}, {38.0f, 31.0f}, {32.0f, 21.0f},
                                 {26.0f, 31.0f}, {18.0f, 24.0f}}));
    return canvas;
}

// The map's backdrop: a disc of light fading to nothing at its rim. The map
// works the same disc out where it lies when it draws it with its star map
// in one pass (star_map_over_gradient.fsh): change both together.
Canvas backgroundGradient() {
    constexpr int side = 1908;
    constexpr float c = side / 2.0f;
    Canvas canvas(side, side);
    canvas.paintField([](float x, float y) {
        const float r = std::hypot(x - c, y - c) / c;
        const float t = std::clamp(1.0f - r, 0.0f, 1.0f);
        return Color{1.0f, 1.0f, 1.0f, 0.55f * t * t * (3.0f - 2.0f * t)};
    });
    return canvas;
}

// A small cross of the background grid.
Canvas starMapCross() {
    Canvas canvas(16, 16);
    canvas.paint(capsule(8.0f, 3.0f, 8.0f, 13.0f, 0.8f), white);
    canvas.paint(capsule(3.0f, 8.0f, 13.0f, 8.0f, 0.8f), white);
    return canvas;
}

// The end title's side decor: a tapering band of slanted stripes.
Canvas titleDecor() {
    Canvas canvas(320, 40);
    for (int i = 0; i < 14; ++i) {
        const float x = 12.0f + static_cast<float>(i) * 21.0f;
        const float strength = 1.0f - static_cast<float>(i) / 15.0f;
        canvas.paint(polygon({{x, 34.0f}, {x + 9.0f, 34.0f}, {x + 17.0f, 6.0f}, {x + 8.0f, 6.0f}}),
                     withAlpha(0.85f * strength));
    }
    canvas.paint(capsule(6.0f, 37.0f, 310.0f, 37.0f, 1.0f), white);
    return canvas;
}

// A defence fort's strength: a blade pointing up over a guard.
Canvas attackSymbol() {
    Canvas canvas(48, 48);
    paintSymbol(canvas, polygon({{24.0f, 4.0f}, {29.0f, 12.0f}, {28.0f, 32.0f}, {20.0f, 32.0f}, {19.0f, 12.0f}}));
    paintSymbol(canvas, box(12.0f, 32.0f, 36.0f, 37.0f, 2.0f));
    paintSymbol(canvas, box(21.5f, 37.0f, 26.5f, 45.0f, 1.5f));
    return canvas;
}

// Fuel of a held system: the three-bladed sign of a reactor's fuel.
Canvas nukeSymbol() {
    Canvas canvas(64, 64);
    canvas.paint(ring(32.0f, 32.0f, 28.0f, 1.2f), white);
    for (int i = 0; i < 3; ++i) {
        const float direction = -pi / 2.0f + static_cast<float>(i) * 2.0f * pi / 3.0f;
        paintSymbol(canvas, ringSector(32.0f, 32.0f, 9.0f, 23.0f, direction, pi / 6.0f));
    }
    canvas.paint(circle(32.0f, 32.0f, 4.5f), white);
    return canvas;
}

// A resource ship seen from above, pointing up: a cargo hull with two pods.
Canvas resourceShip() {
    Canvas canvas(48, 48);
    paintSymbol(canvas, polygon({{24.0f, 5.0f}, {31.0f, 16.0f}, {31.0f, 40.0f}, {17.0f, 40.0f}, {17.0f, 16.0f}}));
    paintSymbol(canvas, box(8.0f, 20.0f, 15.0f, 36.0f, 2.5f), 0.3f);
    paintSymbol(canvas, box(33.0f, 20.0f, 40.0f, 36.0f, 2.5f), 0.3f);
    canvas.paint(capsule(20.0f, 24.0f, 28.0f, 24.0f, 0.9f), white);
    canvas.paint(capsule(20.0f, 31.0f, 28.0f, 31.0f, 0.9f), white);
    return canvas;
}

// A galaxy size marker: a disc of stars in a ring.
Canvas sizeIndicator() {
    Canvas canvas(64, 64);
    paintSymbol(canvas, circle(32.0f, 32.0f, 27.0f), 0.25f);
    const float stars[6][2] = {{32, 18}, {22, 28}, {42, 26}, {27, 42}, {40, 40}, {33, 32}};
    for (const auto& star : stars) {
        canvas.paint(circle(star[0], star[1], 2.4f), white);
    }
    return canvas;
}

// The chosen size: an open ring of four arcs.
Canvas sizeSelection() {
    Canvas canvas(80, 80);
    canvas.paint(brokenRing(40.0f, 35.0f, 2.2f, 4, 0.6f, pi / 4.0f), white);
    return canvas;
}

// Queen events on the map: evolving (an arrow up), repairing (a cross),
// multiplying (two overlapping rings).
Canvas eventEvolve() {
    Canvas canvas(48, 48);
    paintSymbol(canvas, polygon({{24.0f, 5.0f}, {38.0f, 21.0f}, {29.0f, 21.0f}, {29.0f, 42.0f}, {19.0f, 42.0f},
                                 {19.0f, 21.0f}, {10.0f, 21.0f}}));
    return canvas;
}

Canvas eventRepair() {
    Canvas canvas(48, 48);
    paintSymbol(canvas, unite(box(19.0f, 7.0f, 29.0f, 41.0f, 2.0f), box(7.0f, 19.0f, 41.0f, 29.0f, 2.0f)));
    return canvas;
}

Canvas eventMultiply() {
    Canvas canvas(48, 48);
    paintSymbol(canvas, circle(18.0f, 24.0f, 11.0f), 0.3f);
    paintSymbol(canvas, circle(30.0f, 24.0f, 11.0f), 0.3f);
    canvas.paint(capsule(30.0f, 19.0f, 30.0f, 29.0f, 1.2f), white);
    canvas.paint(capsule(25.0f, 24.0f, 35.0f, 24.0f, 1.2f), white);
    return canvas;
}

}  // namespace

std::vector<Picture> galaxyMapPictures() {
    std::vector<Picture> pictures;
    pictures.push_back({"system_select_indicator.png", selectIndicator()});
    pictures.push_back({"radar_ping_sprite.png", radarPing()});
    pictures.push_back({"system_resources_metal.png", metalSymbol()});
    pictures.push_back({"system_resources_fuel.png", fuelSymbol()});
    pictures.push_back({"power_symbol.png", powerSymbol()});
    pictures.push_back({"attack_queen_symbol.png", attackQueen()});
    pictures.push_back({"star_map_bg_gradient.png", backgroundGradient()});
    pictures.push_back({"star_map_cross.png", starMapCross()});
    pictures.push_back({"game_end_title_decors.png", titleDecor()});
    pictures.push_back({"attacksymbol.png", attackSymbol()});
    pictures.push_back({"nuke_symbol_64_real.png", nukeSymbol()});
    pictures.push_back({"galaxy_resource_ship.png", resourceShip()});
    pictures.push_back({"part_size_indicator_large.png", sizeIndicator()});
    pictures.push_back({"galaxy_size_selection_indicator.png", sizeSelection()});
    pictures.push_back({"queen_galaxy_event_evolve.png", eventEvolve()});
    pictures.push_back({"queen_galaxy_event_repair.png", eventRepair()});
    pictures.push_back({"queen_galaxy_event_multiply.png", eventMultiply()});
    return pictures;
}

}  // namespace guiart
