#include "GalaxyPanelPictures.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "SymbolStyle.h"

namespace guiart {

namespace {

constexpr float pi = symbolPi;

// A ship outline in dashes inside a dashed rounded square: a slot or a
// design without a picture.
Canvas emptySymbol(int size) {
    Canvas canvas(size, size);
    const float k = static_cast<float>(size) / 64.0f;
    const Distance frame = box(6.0f * k, 6.0f * k, 58.0f * k, 58.0f * k, 8.0f * k);
    // Dashes: the frame's rim where a slow stripe pattern along x + y is on.
    const Distance dashes = [frame, k](float x, float y) {
        const float band = std::fabs(frame(x, y)) - 1.2f * k;
        const float stripe = std::sin((x + y) / (3.2f * k)) * 2.0f * k;
        return std::max(band, -stripe);
    };
    canvas.paint(dashes, withAlpha(0.8f));
    const Distance hull = polygon({{32.0f * k, 16.0f * k},
                                   {42.0f * k, 40.0f * k},
                                   {38.0f * k, 48.0f * k},
                                   {26.0f * k, 48.0f * k},
                                   {22.0f * k, 40.0f * k}});
    paintSymbol(canvas, hull, 0.18f, 0.9f * k);
    return canvas;
}

// A padlock: a shackle over a body with a keyhole.
Canvas slotLockSymbol() {
    Canvas canvas(64, 64);
    const Distance shackle = subtract(ringSector(32.0f, 28.0f, 9.0f, 15.0f, -pi / 2.0f, pi / 2.0f + 0.05f),
                                      box(0.0f, 28.5f, 64.0f, 64.0f, 0.0f));
    const Distance legs = unite(box(17.0f, 27.0f, 23.0f, 32.0f, 0.0f), box(41.0f, 27.0f, 47.0f, 32.0f, 0.0f));
    paintSymbol(canvas, unite(shackle, legs), 0.6f);
    const Distance body = box(12.0f, 30.0f, 52.0f, 58.0f, 4.0f);
    const Distance keyhole = unite(circle(32.0f, 40.0f, 4.0f), polygon({{30.0f, 41.0f}, {34.0f, 41.0f}, {36.0f, 51.0f}, {28.0f, 51.0f}}));
    paintSymbol(canvas, subtract(body, keyhole), 0.45f);
    return canvas;
}

// An hourglass whose sand has run down: the turn is used.
Canvas turnUsedSymbol() {
    Canvas canvas(64, 64);
    const Distance glass = polygon({{16.0f, 10.0f}, {48.0f, 10.0f}, {35.0f, 32.0f}, {48.0f, 54.0f}, {16.0f, 54.0f}, {29.0f, 32.0f}});
    paintSymbol(canvas, glass, 0.15f);
    canvas.paint(box(12.0f, 6.0f, 52.0f, 11.0f, 2.0f), white);
    canvas.paint(box(12.0f, 53.0f, 52.0f, 58.0f, 2.0f), white);
    canvas.paint(polygon({{22.0f, 52.0f}, {42.0f, 52.0f}, {32.0f, 40.0f}}), withAlpha(0.85f));
    return canvas;
}

// The galaxy map's aiming mark: two broken rings and four inward ticks.
Canvas galaxyCrosshair() {
    Canvas canvas(128, 128);
    for (int q = 0; q < 4; ++q) {
        const float direction = pi / 4.0f + static_cast<float>(q) * pi / 2.0f;
        canvas.paint(ringSector(64.0f, 64.0f, 40.0f, 44.0f, direction, pi / 5.0f), white);
        canvas.paint(ringSector(64.0f, 64.0f, 52.0f, 54.0f, direction, pi / 8.0f), withAlpha(0.5f));
        const float c = std::cos(direction - pi / 4.0f);
        const float s = std::sin(direction - pi / 4.0f);
        canvas.paint(capsule(64.0f + c * 58.0f, 64.0f + s * 58.0f, 64.0f + c * 30.0f, 64.0f + s * 30.0f, 1.6f), white);
    }
    canvas.paint(circle(64.0f, 64.0f, 3.0f), white);
    return canvas;
}

// The nuke's flash on the map: a white core in an orange fireball with a
// ragged edge, fading out into a red haze. Coloured.
Canvas nukeExplosion() {
    Canvas canvas(256, 256);
    canvas.paintField([](float x, float y) {
        const float dx = x - 128.0f;
        const float dy = y - 128.0f;
        const float r = std::hypot(dx, dy) / 120.0f;
        const float angle = std::atan2(dy, dx);
        const float rag = 0.08f * std::sin(angle * 7.0f) + 0.05f * std::sin(angle * 13.0f + 1.3f);
        const float edge = std::clamp(1.0f - (r + rag) , 0.0f, 1.0f);
        const float core = std::clamp(1.0f - r * 3.2f, 0.0f, 1.0f);
        const float heat = std::clamp(edge * 1.6f, 0.0f, 1.0f);
        Color c;
        c.r = 1.0f;
        c.g = std::clamp(0.25f + 0.6f * heat + core, 0.0f, 1.0f);
        c.b = std::clamp(0.05f + core * 1.2f, 0.0f, 1.0f);
        c.a = std::clamp(edge * edge * 1.3f + core, 0.0f, 1.0f);
        return c;
    });
    return canvas;
}

// The drone: a round body with four arms, small, for the weapon buttons' counters.
Canvas droneSymbolTiny() {
    Canvas canvas(32, 32);
    const Distance arms = unite(capsule(7.0f, 7.0f, 25.0f, 25.0f, 2.0f), capsule(7.0f, 25.0f, 25.0f, 7.0f, 2.0f));
    paintSymbol(canvas, unite(arms, circle(16.0f, 16.0f, 6.5f)), 0.5f, 0.8f);
    for (const auto& [x, y] : Points{{7.0f, 7.0f}, {25.0f, 7.0f}, {7.0f, 25.0f}, {25.0f, 25.0f}}) {
        canvas.paint(ring(x, y, 4.0f, 0.8f), white);
    }
    canvas.paint(circle(16.0f, 16.0f, 2.0f), white);
    return canvas;
}

// The drone's reach around a system: a thin ring with a faint inside and
// short ticks every 15 degrees.
Canvas droneRangeSymbol() {
    Canvas canvas(256, 256);
    canvas.paint(circle(128.0f, 128.0f, 124.0f), withAlpha(0.08f));
    canvas.paint(ring(128.0f, 128.0f, 123.0f, 1.2f), white);
    for (int i = 0; i < 24; ++i) {
        const float a = static_cast<float>(i) * pi / 12.0f;
        const float inner = i % 6 == 0 ? 108.0f : 115.0f;
        canvas.paint(capsule(128.0f + std::cos(a) * inner, 128.0f + std::sin(a) * inner, 128.0f + std::cos(a) * 121.0f,
                             128.0f + std::sin(a) * 121.0f, 0.9f),
                     withAlpha(0.7f));
    }
    return canvas;
}

// A gear of eight teeth with a hole: the upgrade symbol.
Canvas gearSymbol() {
    Canvas canvas(64, 64);
    const Distance gear = [](float x, float y) {
        const float dx = x - 32.0f;
        const float dy = y - 32.0f;
        const float r = std::hypot(dx, dy);
        const float a = std::atan2(dy, dx);
        const float tooth = std::cos(a * 8.0f) > 0.3f ? 26.0f : 20.0f;
        return r - tooth;
    };
    paintSymbol(canvas, subtract(gear, circle(32.0f, 32.0f, 9.0f)), 0.5f);
    canvas.paint(ring(32.0f, 32.0f, 15.0f, 0.7f), withAlpha(0.8f));
    return canvas;
}

// Two arrows chasing each other round a ring: try again.
Canvas retrySymbol() {
    Canvas canvas(64, 64);
    const float cx = 32.0f;
    const float cy = 32.0f;
    for (float start : {0.0f, pi}) {
        const Distance band = ringSector(cx, cy, 16.0f, 22.0f, start + pi / 2.0f, pi / 2.0f - 0.35f);
        const float end = start + pi - 0.35f;
        const float ex = cx + 19.0f * std::cos(end);
        const float ey = cy + 19.0f * std::sin(end);
        const float tx = -std::sin(end);
        const float ty = std::cos(end);
        const Distance head = polygon({{ex + tx * 10.0f, ey + ty * 10.0f},
                                       {ex - ty * 9.0f, ey + tx * 9.0f},
                                       {ex + ty * 9.0f, ey - tx * 9.0f}});
        paintSymbol(canvas, unite(band, head), 0.55f);
    }
    return canvas;
}

// A plus in a rounded square, the neutral state of the editing buttons.
Canvas plusButton() {
    Canvas canvas(64, 64);
    paintSymbol(canvas, box(6.0f, 6.0f, 58.0f, 58.0f, 9.0f), 0.15f);
    const Distance plus = unite(box(28.0f, 15.0f, 36.0f, 49.0f, 2.0f), box(15.0f, 28.0f, 49.0f, 36.0f, 2.0f));
    paintSymbol(canvas, plus, 0.8f);
    return canvas;
}

// The frame around the warp buttons: a ring broken into four arcs with
// corner brackets, wider than the 50-unit button it surrounds at 0.8.
Canvas warpButtonFrame() {
    Canvas canvas(96, 96);
    for (int q = 0; q < 4; ++q) {
        const float direction = static_cast<float>(q) * pi / 2.0f;
        canvas.paint(ringSector(48.0f, 48.0f, 40.0f, 43.0f, direction, pi / 5.0f), white);
        canvas.paint(ringSector(48.0f, 48.0f, 45.0f, 46.5f, direction + pi / 4.0f, pi / 10.0f), withAlpha(0.6f));
    }
    return canvas;
}

// The warp gate: a soft blue disc, a bright cyan ring with a violet rim and
// faint spokes, the light the shader turns into a vortex. Coloured.
Canvas warpGateTexture() {
    Canvas canvas(256, 256);
    canvas.paintField([](float x, float y) {
        const float dx = x - 128.0f;
        const float dy = y - 128.0f;
        const float r = std::hypot(dx, dy) / 124.0f;
        const float a = std::atan2(dy, dx);
        const float disc = std::clamp(1.0f - r, 0.0f, 1.0f) * 0.45f;
        const float ringLight = std::exp(-std::pow((r - 0.72f) / 0.06f, 2.0f));
        const float rim = std::exp(-std::pow((r - 0.86f) / 0.05f, 2.0f)) * 0.7f;
        const float spokes = std::pow(0.5f + 0.5f * std::sin(a * 6.0f + r * 8.0f), 6.0f) * disc;
        Color c;
        c.r = std::clamp(0.2f * disc + 0.4f * ringLight + 0.7f * rim + spokes, 0.0f, 1.0f);
        c.g = std::clamp(0.5f * disc + 0.95f * ringLight + 0.2f * rim + spokes, 0.0f, 1.0f);
        c.b = std::clamp(0.9f * disc + ringLight + 0.9f * rim + spokes, 0.0f, 1.0f);
        c.a = r >= 1.0f ? 0.0f : std::clamp(disc + ringLight + rim + spokes, 0.0f, 1.0f);
        return c;
    });
    return canvas;
}

}  // namespace

std::vector<Picture> galaxyPanelPictures() {
    std::vector<Picture> pictures;
    pictures.push_back({"empty_symbol_64.png", emptySymbol(64)});
    pictures.push_back({"empty_symbol_128.png", emptySymbol(128)});
    pictures.push_back({"slot_lock_symbol.png", slotLockSymbol()});
    pictures.push_back({"turn_used_symbol.png", turnUsedSymbol()});
    pictures.push_back({"galaxy_crosshair.png", galaxyCrosshair()});
    pictures.push_back({"nuke_exp_sprite.png", nukeExplosion()});
    pictures.push_back({"drone_button_symbol_tiny.png", droneSymbolTiny()});
    pictures.push_back({"drone_range_symbol.png", droneRangeSymbol()});
    pictures.push_back({"gear_symbol_2.png", gearSymbol()});
    pictures.push_back({"retry_symbol.png", retrySymbol()});
    pictures.push_back({"ship_edit_buttons_plus_neutral.png", plusButton()});
    pictures.push_back({"warp_button_frame.png", warpButtonFrame()});
    pictures.push_back({"warp_gate_texture.png", warpGateTexture()});
    return pictures;
}

}  // namespace guiart
