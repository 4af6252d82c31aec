#include "Pictures.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "DesignerPictures.h"
#include "DesignerPanelPictures.h"
#include "GalaxyInputPictures.h"
#include "GalaxyPanelPictures.h"
#include "HudPictures.h"
#include "ResearchPictures.h"
#include "SymbolStyle.h"
#include "engine/base/Random.h"

namespace guiart {

namespace {

constexpr float pi = 3.14159265f;

float smoothstep(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// The arrow pointer with its tip at the picture's top-left corner: a
// translucent body inside a solid rim.
Canvas arrowPointer() {
    Canvas canvas(32, 32);
    const Distance arrow = polygon({{1.5f, 1.5f}, {1.5f, 24.0f}, {7.5f, 18.5f}, {12.0f, 28.0f}, {16.0f, 26.0f},
                                    {11.8f, 16.8f}, {19.5f, 16.8f}});
    canvas.paint(arrow, withAlpha(0.35f));
    canvas.paint(outlineOf(arrow, 0.75f), white);
    return canvas;
}

// The arrow blurred into a soft light, twice the arrow's size with the
// arrow's centre at its centre.
Canvas arrowGlow() {
    Canvas canvas(64, 64);
    Canvas solid(32, 32);
    solid.paint(polygon({{1.5f, 1.5f}, {1.5f, 24.0f}, {7.5f, 18.5f}, {12.0f, 28.0f}, {16.0f, 26.0f},
                         {11.8f, 16.8f}, {19.5f, 16.8f}}),
                white);
    canvas.drawOver(solid, 16, 16);
    canvas.blur(3.5f);
    canvas.scaleAlpha(0.55f);
    return canvas;
}

Canvas crosshair() {
    Canvas canvas(64, 64);
    canvas.paint(ring(32.0f, 32.0f, 18.0f, 1.0f), white);
    canvas.paint(ring(32.0f, 32.0f, 24.0f, 0.6f), withAlpha(0.35f));
    const float ticks[4][4] = {{32, 4, 32, 14}, {32, 50, 32, 60}, {4, 32, 14, 32}, {50, 32, 60, 32}};
    for (const auto& t : ticks) {
        canvas.paint(capsule(t[0], t[1], t[2], t[3], 1.2f), white);
    }
    canvas.paint(circle(32.0f, 32.0f, 2.0f), white);
    return canvas;
}

// A wrench across a thin ring: the symbol of ship-module repair.
Canvas repairSymbol() {
    Canvas canvas(64, 64);
    canvas.paint(ring(32.0f, 32.0f, 28.0f, 1.0f), withAlpha(0.6f));
    const Distance handle = capsule(19.0f, 45.0f, 36.0f, 28.0f, 4.5f);
    const Distance head = circle(41.0f, 23.0f, 10.5f);
    // The jaw: a slot cut into the head along the handle's direction.
    const float c = std::cos(-pi / 4.0f);
    const float s = std::sin(-pi / 4.0f);
    const Distance slot = [c, s](float x, float y) {
        const float lx = (x - 45.0f) * c - (y - 19.0f) * s;
        const float ly = (x - 45.0f) * s + (y - 19.0f) * c;
        return std::max(std::fabs(lx) - 3.8f, std::fabs(ly) - 9.0f);
    };
    const Distance wrench = subtract(unite(handle, head), slot);
    canvas.paint(wrench, withAlpha(0.45f));
    canvas.paint(outlineOf(wrench, 0.9f), white);
    return canvas;
}

// Four arrows out of a centre: the view is being dragged.
Canvas panSymbol() {
    Canvas canvas(32, 32);
    const float c = 16.0f;
    canvas.paint(capsule(c, 6.0f, c, 26.0f, 1.2f), white);
    canvas.paint(capsule(6.0f, c, 26.0f, c, 1.2f), white);
    canvas.paint(polygon({{c, 1.5f}, {c - 5.0f, 7.5f}, {c + 5.0f, 7.5f}}), white);
    canvas.paint(polygon({{c, 30.5f}, {c - 5.0f, 24.5f}, {c + 5.0f, 24.5f}}), white);
    canvas.paint(polygon({{1.5f, c}, {7.5f, c - 5.0f}, {7.5f, c + 5.0f}}), white);
    canvas.paint(polygon({{30.5f, c}, {24.5f, c - 5.0f}, {24.5f, c + 5.0f}}), white);
    canvas.paint(circle(c, c, 2.5f), white);
    return canvas;
}

Canvas slideKnob() {
    Canvas canvas(32, 32);
    canvas.paint(circle(16.0f, 16.0f, 12.0f), withAlpha(0.45f));
    canvas.paint(ring(16.0f, 16.0f, 12.0f, 1.2f), white);
    canvas.paint(circle(16.0f, 16.0f, 4.0f), white);
    return canvas;
}

// A bright core in a soft halo; shown at a quarter size.
Canvas indicatorLight() {
    Canvas canvas(64, 64);
    canvas.paintField([](float x, float y) {
        const float r = std::hypot(x - 32.0f, y - 32.0f);
        const float halo = std::exp(-r * r / (2.0f * 10.0f * 10.0f)) * smoothstep(32.0f, 24.0f, r);
        return withAlpha(halo * 0.8f);
    });
    canvas.paint(circle(32.0f, 32.0f, 11.0f), white);
    return canvas;
}

// The round gauge's backdrop: a faint disc, a rim where the value arc runs,
// an inner ring and a tick every 15 degrees.
Canvas circleProgressBackground() {
    Canvas canvas(128, 128);
    canvas.paint(circle(64.0f, 64.0f, 62.0f), withAlpha(0.12f));
    canvas.paint(ring(64.0f, 64.0f, 62.0f, 0.9f), withAlpha(0.8f));
    canvas.paint(ring(64.0f, 64.0f, 47.0f, 0.7f), withAlpha(0.4f));
    for (int i = 0; i < 24; ++i) {
        const float a = static_cast<float>(i) * 15.0f * pi / 180.0f;
        canvas.paint(capsule(64.0f + 50.0f * std::cos(a), 64.0f + 50.0f * std::sin(a), 64.0f + 55.0f * std::cos(a),
                             64.0f + 55.0f * std::sin(a), 0.8f),
                     withAlpha(0.5f));
    }
    return canvas;
}

// Coverage across a line of the given thickness: a solid core with a soft
// glow out to the picture's edge.
float lineProfile(float distance, float size) {
    const float core = size * 0.16f;
    const float glow = std::exp(-std::pow(std::max(distance - core, 0.0f) / (size * 0.14f), 2.0f));
    return std::max(smoothstep(core + 1.0f, core - 1.0f, distance), glow * 0.55f) *
           smoothstep(size * 0.5f, size * 0.44f, distance);
}

// A horizontal line filling the picture's width.
Canvas lineTexture(int size) {
    Canvas canvas(size, size);
    const float middle = static_cast<float>(size) / 2.0f;
    canvas.paintField([=](float, float y) { return withAlpha(lineProfile(std::fabs(y - middle), static_cast<float>(size))); });
    return canvas;
}

// The line coming in from the left and ending in a round cap at the centre.
Canvas lineEnd(int size) {
    Canvas canvas(size, size);
    const float middle = static_cast<float>(size) / 2.0f;
    canvas.paintField([=](float x, float y) {
        const float along = std::max(x - middle, 0.0f);
        return withAlpha(lineProfile(std::hypot(along, y - middle), static_cast<float>(size)));
    });
    return canvas;
}

// Slanted bars growing brighter toward the right edge, which meets the
// caption (the right-hand copy is mirrored).
Canvas loadingStripes() {
    Canvas canvas(256, 64);
    for (int i = 0; i < 7; ++i) {
        const float right = 256.0f - 8.0f - static_cast<float>(i) * 34.0f;
        const float strength = 1.0f - static_cast<float>(i) * 0.13f;
        const Distance bar = polygon({{right - 14.0f, 8.0f}, {right, 8.0f}, {right - 30.0f, 56.0f}, {right - 44.0f, 56.0f}});
        canvas.paint(bar, withAlpha(0.85f), strength);
    }
    canvas.paint(capsule(6.0f, 60.0f, 250.0f, 60.0f, 1.0f), withAlpha(0.5f));
    return canvas;
}

// The backdrop of the loading screen: deep blue-black with a faint glow in
// the middle, a soft vignette and sparse dim stars.
Canvas emptySpace() {
    const int width = 1024;
    const int height = 576;
    Canvas canvas(width, height);
    canvas.paintField([=](float x, float y) {
        const float nx = (x - width / 2.0f) / (width / 2.0f);
        const float ny = (y - height / 2.0f) / (height / 2.0f);
        const float r = std::sqrt(nx * nx * 0.8f + ny * ny);
        const float light = std::exp(-r * r * 2.2f);
        const float vignette = 1.0f - 0.45f * smoothstep(0.6f, 1.5f, r);
        return Color{(0.010f + 0.020f * light) * vignette, (0.022f + 0.045f * light) * vignette,
                     (0.045f + 0.080f * light) * vignette, 1.0f};
    });
    engine::RandomGenerator random(20240611);
    for (int i = 0; i < 260; ++i) {
        const float x = random.nextFraction() * static_cast<float>(width);
        const float y = random.nextFraction() * static_cast<float>(height);
        const float brightness = 0.25f + 0.55f * random.nextFraction() * random.nextFraction();
        const float radius = 0.5f + random.nextFraction() * 0.6f;
        canvas.paint(circle(x, y, radius), Color{0.75f, 0.88f, 1.0f, brightness});
    }
    return canvas;
}

// The cross markers window frames carry on their corners and edges: a plus
// of four bars around a small open centre, solid rims over a lighter body.
Canvas windowDecorCross(int size) {
    Canvas canvas(size, size);
    const float c = static_cast<float>(size) / 2.0f;
    const float reach = c - 1.5f;
    const float gap = static_cast<float>(size) * 0.12f;
    const float half = std::max(static_cast<float>(size) * 0.06f, 0.6f);
    const Distance bars = unite(unite(capsule(c, c - reach, c, c - gap, half), capsule(c, c + gap, c, c + reach, half)),
                                unite(capsule(c - reach, c, c - gap, c, half), capsule(c + gap, c, c + reach, c, half)));
    canvas.paint(bars, white);
    canvas.paint(circle(c, c, half * 1.2f), withAlpha(0.7f));
    return canvas;
}

// The close symbol of panels: a diagonal cross with a translucent body inside
// a solid rim, the button's image (shown at 0.8 of the button's side).
Canvas dismissCross(int size) {
    Canvas canvas(size, size);
    const float lo = 4.5f;
    const float hi = static_cast<float>(size) - 4.5f;
    const Distance cross = unite(capsule(lo, lo, hi, hi, 2.2f), capsule(lo, hi, hi, lo, 2.2f));
    canvas.paint(cross, withAlpha(0.5f));
    canvas.paint(outlineOf(cross, 0.7f), white);
    return canvas;
}

// What the galaxy map shows for a queen whose own icon is missing: a generic
// queen hull (two horns, swept wings, a round body) in the queens' orange
// with a golden rim and three yellow doors, in the style of the queen icons
// generation draws. Coloured, not tinted.
Canvas queenSymbol() {
    Canvas canvas(64, 64);
    const Distance hull = unite(polygon({{14.0f, 10.0f}, {23.0f, 22.0f}, {41.0f, 22.0f}, {50.0f, 10.0f}, {52.0f, 28.0f},
                                         {60.0f, 33.0f}, {52.0f, 40.0f}, {46.0f, 52.0f}, {32.0f, 56.0f}, {18.0f, 52.0f},
                                         {12.0f, 40.0f}, {4.0f, 33.0f}, {12.0f, 28.0f}}),
                                circle(32.0f, 38.0f, 17.0f));
    canvas.paint(hull, Color{1.0f, 64.0f / 255.0f, 0.0f, 1.0f});
    canvas.paint(outlineOf(hull, 1.2f), Color{240.0f / 255.0f, 186.0f / 255.0f, 10.0f / 255.0f, 1.0f});
    for (const auto& [x, y] : {std::pair{21.0f, 38.0f}, std::pair{43.0f, 38.0f}, std::pair{32.0f, 50.0f}}) {
        canvas.paint(circle(x, y, 2.6f), Color{1.0f, 1.0f, 0.0f, 1.0f});
    }
    return canvas;
}

}  // namespace

std::vector<Picture> allPictures() {
    std::vector<Picture> pictures;
    pictures.push_back({"mouse_curosr_4.png", arrowPointer()});
    pictures.push_back({"mouse_curosr_4_glow.png", arrowGlow()});
    pictures.push_back({"cursor_crosshair.png", crosshair()});
    pictures.push_back({"module_repair_symbol.png", repairSymbol()});
    pictures.push_back({"pan_symbol.png", panSymbol()});
    pictures.push_back({"slide_knob.png", slideKnob()});
    pictures.push_back({"switch_indicator_light.png", indicatorLight()});
    pictures.push_back({"circle_progress_bg.png", circleProgressBackground()});
    pictures.push_back({"line_texture.png", lineTexture(128)});
    pictures.push_back({"line_texture_end.png", lineEnd(128)});
    pictures.push_back({"line_texture_end_hi_res.png", lineEnd(256)});
    pictures.push_back({"loading_decor_stripes.png", loadingStripes()});
    pictures.push_back({"empty_space_sprite.png", emptySpace()});
    pictures.push_back({"wnd_decor_cross.png", windowDecorCross(24)});
    pictures.push_back({"wnd_decor_cross_tiny.png", windowDecorCross(12)});
    pictures.push_back({"dismiss_x_25.png", dismissCross(25)});
    pictures.push_back({"queen_symbol.png", queenSymbol()});
    for (Picture& picture : researchPictures()) {
        pictures.push_back(std::move(picture));
    }
    for (Picture& picture : designerPictures()) {
        pictures.push_back(std::move(picture));
    }
    for (Picture& picture : designerPanelPictures()) {
        pictures.push_back(std::move(picture));
    }
    for (Picture& picture : galaxyPanelPictures()) {
        pictures.push_back(std::move(picture));
    }
    for (Picture& picture : galaxyInputPictures()) {
        pictures.push_back(std::move(picture));
    }
    for (Picture& picture : hudPictures()) {
        pictures.push_back(std::move(picture));
    }
    // Fully transparent: the main sprite of things that show nothing
    // themselves (the fleet's marker on the galaxy map, shield bubbles,
    // escape points) and a stand-in for parts that have no picture.
    pictures.push_back({"empty_sprite.png", Canvas(4, 4)});
    // Opaque black: the curtain a battle's end fades in over the window
    // (16 pixels, scaled up to cover it).
    Canvas curtain(16, 16);
    curtain.paintField([](float, float) { return Color{0.0f, 0.0f, 0.0f, 1.0f}; });
    pictures.push_back({"black_sprite.png", std::move(curtain)});
    return pictures;
}

}  // namespace guiart
