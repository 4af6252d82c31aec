#include "MenuPictures.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "ValueNoise.h"

namespace menuart {

namespace {

using guiart::Canvas;
using guiart::Color;
using guiart::Distance;

constexpr float pi = 3.14159265f;
// The interface's cyan and a pale, nearly white tint of it.
constexpr Color cyan{19.0f / 255.0f, 217.0f / 255.0f, 246.0f / 255.0f, 1.0f};
constexpr Color paleCyan{0.78f, 0.96f, 1.0f, 1.0f};

Color withAlpha(Color color, float alpha) {
    color.a = alpha;
    return color;
}

float smoothstep(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// A polyline of round-ended strokes.
Distance strokes(const std::vector<std::pair<float, float>>& points, float halfWidth) {
    Distance shape;
    for (std::size_t i = 1; i < points.size(); ++i) {
        Distance segment = guiart::capsule(points[i - 1].first, points[i - 1].second, points[i].first,
                                           points[i].second, halfWidth);
        shape = shape ? guiart::unite(shape, segment) : segment;
    }
    return shape;
}

// A glow: the shape painted solid on a canvas of its own, blurred, faded.
void paintGlow(Canvas& canvas, const Distance& shape, Color color, float sigma, float strength) {
    Canvas glow(canvas.width(), canvas.height());
    glow.paint(shape, color);
    glow.blur(sigma);
    glow.scaleAlpha(strength);
    canvas.drawOver(glow, 0, 0);
}

// The maker's emblem: a tesseract seen straight on (an outer and an inner
// square joined corner to corner) inside a ring, in cyan with a soft glow and
// a point of light at its heart.
Canvas makerLogo() {
    Canvas canvas(480, 480);
    const float cx = 240.0f;
    const float cy = 240.0f;
    auto square = [&](float half) {
        return std::vector<std::pair<float, float>>{
            {cx - half, cy - half}, {cx + half, cy - half}, {cx + half, cy + half}, {cx - half, cy + half}};
    };
    const std::vector<std::pair<float, float>> outer = square(120.0f);
    const std::vector<std::pair<float, float>> inner = square(56.0f);
    Distance frame = strokes({outer[0], outer[1], outer[2], outer[3], outer[0]}, 4.0f);
    frame = guiart::unite(frame, strokes({inner[0], inner[1], inner[2], inner[3], inner[0]}, 3.0f));
    for (std::size_t i = 0; i < 4; ++i) {
        frame = guiart::unite(frame, strokes({outer[i], inner[i]}, 2.5f));
    }
    const Distance ring = guiart::ring(cx, cy, 200.0f, 5.0f);
    const Distance core = guiart::polygon(inner);
    paintGlow(canvas, guiart::unite(frame, ring), cyan, 14.0f, 0.8f);
    canvas.paint(core, withAlpha(cyan, 0.25f));
    canvas.paint(ring, withAlpha(cyan, 0.9f));
    canvas.paint(frame, paleCyan);
    paintGlow(canvas, guiart::circle(cx, cy, 16.0f), guiart::white, 9.0f, 1.0f);
    canvas.paint(guiart::circle(cx, cy, 7.0f), guiart::white);
    return canvas;
}

// The strokes of one letter of the title in a unit box (y down).
std::vector<std::vector<std::pair<float, float>>> letterStrokes(char letter) {
    switch (letter) {
        case 'T': return {{{0.0f, 0.0f}, {1.0f, 0.0f}}, {{0.5f, 0.0f}, {0.5f, 1.0f}}};
        case 'E':
            return {{{1.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}}, {{0.0f, 0.5f}, {0.72f, 0.5f}}};
        case 'S':
            return {{{1.0f, 0.0f}, {0.16f, 0.0f}, {0.0f, 0.16f}, {0.0f, 0.36f}, {0.16f, 0.5f}, {0.84f, 0.5f},
                     {1.0f, 0.64f}, {1.0f, 0.84f}, {0.84f, 1.0f}, {0.0f, 1.0f}}};
        case 'A':
            return {{{0.0f, 1.0f}, {0.0f, 0.3f}, {0.3f, 0.0f}, {0.7f, 0.0f}, {1.0f, 0.3f}, {1.0f, 1.0f}},
                    {{0.0f, 0.6f}, {1.0f, 0.6f}}};
        case 'R':
            return {{{0.0f, 1.0f}, {0.0f, 0.0f}, {0.84f, 0.0f}, {1.0f, 0.16f}, {1.0f, 0.4f}, {0.84f, 0.55f},
                     {0.0f, 0.55f}},
                    {{0.55f, 0.55f}, {1.0f, 1.0f}}};
        case 'Y': return {{{0.0f, 0.0f}, {0.5f, 0.48f}, {1.0f, 0.0f}}, {{0.5f, 0.48f}, {0.5f, 1.0f}}};
        default: return {};
    }
}

// "TESSARY" in angular strokes: pale letters with a cyan rim light, a wide
// cyan glow and a thin underline, on transparent. The letters stay 40 pixels
// clear of the left edge, where the main menu's buttons stand.
Canvas titlePicture() {
    Canvas canvas(640, 160);
    const char* const word = "TESSARY";
    const float letterWidth = 58.0f;
    const float letterHeight = 74.0f;
    const float gap = 17.0f;
    const float total = 7.0f * letterWidth + 6.0f * gap;
    const float left = (640.0f - total) / 2.0f;
    const float top = (160.0f - letterHeight) / 2.0f - 6.0f;
    Distance letters;
    for (int i = 0; word[i] != '\0'; ++i) {
        const float x0 = left + static_cast<float>(i) * (letterWidth + gap);
        for (const auto& line : letterStrokes(word[i])) {
            std::vector<std::pair<float, float>> placed;
            for (const auto& [u, v] : line) {
                placed.emplace_back(x0 + u * letterWidth, top + v * letterHeight);
            }
            Distance stroke = strokes(placed, 5.5f);
            letters = letters ? guiart::unite(letters, stroke) : stroke;
        }
    }
    const float underlineY = top + letterHeight + 18.0f;
    const Distance underline = guiart::capsule(left + 40.0f, underlineY, left + total - 40.0f, underlineY, 1.2f);
    paintGlow(canvas, letters, cyan, 9.0f, 0.9f);
    canvas.paint(letters, paleCyan);
    canvas.paint(guiart::outlineOf(letters, 1.0f), withAlpha(cyan, 0.85f));
    paintGlow(canvas, underline, cyan, 3.0f, 0.8f);
    canvas.paint(underline, withAlpha(cyan, 0.9f));
    return canvas;
}

// The back arrow: a left chevron in a ring; the active picture adds a glow
// and full brightness.
Canvas backArrow(bool active) {
    Canvas canvas(128, 128);
    const Distance ring = guiart::ring(64.0f, 64.0f, 52.0f, 3.0f);
    const Distance chevron = strokes({{74.0f, 36.0f}, {46.0f, 64.0f}, {74.0f, 92.0f}}, 6.5f);
    const Distance symbol = guiart::unite(ring, chevron);
    if (active) {
        paintGlow(canvas, symbol, cyan, 7.0f, 1.0f);
        canvas.paint(symbol, paleCyan);
    } else {
        canvas.paint(ring, withAlpha(cyan, 0.55f));
        canvas.paint(chevron, withAlpha(cyan, 0.85f));
    }
    return canvas;
}

// A right-pointing arrow head with a short shaft, white (the game tints it).
Canvas directionArrow() {
    Canvas canvas(64, 64);
    const Distance head = guiart::polygon({{22.0f, 12.0f}, {54.0f, 32.0f}, {22.0f, 52.0f}, {30.0f, 32.0f}});
    const Distance shaft = guiart::capsule(10.0f, 32.0f, 30.0f, 32.0f, 3.5f);
    canvas.paint(guiart::unite(head, shaft), guiart::white);
    return canvas;
}

// The colour picker's marker of the chosen dot: a thin pale ring with a soft
// cyan halo, the size of a dot's selection ring at the picker's scale 0.55.
Canvas pickerIndicator() {
    Canvas canvas(64, 64);
    const Distance ring = guiart::ring(32.0f, 32.0f, 24.0f, 2.5f);
    paintGlow(canvas, ring, cyan, 4.0f, 0.9f);
    canvas.paint(ring, paleCyan);
    return canvas;
}

// A star: a bright core, a soft halo and, for the big ones, four thin rays.
Canvas star(int size, Color tint, bool rays) {
    Canvas canvas(size, size);
    const float c = static_cast<float>(size) / 2.0f;
    canvas.paintField([&](float x, float y) {
        const float dx = x - c;
        const float dy = y - c;
        const float r = std::sqrt(dx * dx + dy * dy) / c;
        float light = std::exp(-r * r * 9.0f) * 0.9f + std::exp(-r * r * 60.0f);
        if (rays) {
            const float ray = std::exp(-std::fabs(dx) * 1.4f) + std::exp(-std::fabs(dy) * 1.4f);
            light += 0.6f * ray * std::max(0.0f, 1.0f - r);
        }
        light = std::min(light, 1.0f);
        const float core = smoothstep(0.25f, 0.0f, r);
        return Color{tint.r + (1.0f - tint.r) * core, tint.g + (1.0f - tint.g) * core,
                     tint.b + (1.0f - tint.b) * core, light};
    });
    return canvas;
}

// A soft cloud: layered value noise under a round falloff, white (the fog
// shader colours it). `cut` thins the puff out into wisps.
Canvas cloud(int size, uint32_t seed, float cut) {
    Canvas canvas(size, size);
    const guiart::ValueNoise coarse(6, seed);
    const guiart::ValueNoise fine(14, seed + 7);
    const float c = static_cast<float>(size) / 2.0f;
    canvas.paintField([&](float x, float y) {
        const float u = x / static_cast<float>(size);
        const float v = y / static_cast<float>(size);
        const float dx = (x - c) / c;
        const float dy = (y - c) / c;
        const float falloff = smoothstep(1.0f, 0.15f, std::sqrt(dx * dx + dy * dy));
        const float n = 0.65f * coarse.at(u, v) + 0.35f * fine.at(u, v);
        const float density = smoothstep(cut, 1.0f, n) * falloff;
        return Color{1.0f, 1.0f, 1.0f, density};
    });
    canvas.blur(1.5f);
    return canvas;
}

// A full-screen mask for one cloud layer: broad patches where the gas shows,
// stretched over the screen by the game (it is read with the layer's own
// texture coordinates), blurred so that no edge shows.
Canvas gasMask(uint32_t seed) {
    Canvas canvas(512, 288);
    const guiart::ValueNoise broad(4, seed);
    const guiart::ValueNoise detail(9, seed + 3);
    canvas.paintField([&](float x, float y) {
        const float u = x / 512.0f;
        const float v = y / 288.0f;
        const float n = 0.7f * broad.at(u, v) + 0.3f * detail.at(u, v);
        return Color{1.0f, 1.0f, 1.0f, smoothstep(0.3f, 0.8f, n)};
    });
    canvas.blur(6.0f);
    return canvas;
}

}  // namespace

std::vector<Picture> menuPictures() {
    std::vector<Picture> pictures;
    pictures.push_back({"KemvorLogoEntCentTriang_50pc.png", makerLogo()});
    pictures.push_back({"tessary_title.png", titlePicture()});
    pictures.push_back({"menu_back_arrow_neutral.png", backArrow(false)});
    pictures.push_back({"menu_back_arrow_active.png", backArrow(true)});
    pictures.push_back({"build_direction_arrow.png", directionArrow()});
    pictures.push_back({"color_picker_indicator.png", pickerIndicator()});
    pictures.push_back({"blend_test_2.png", cloud(256, 2101, 0.3f)});
    pictures.push_back({"cloud_small_1.png", cloud(128, 3301, 0.42f)});
    for (uint32_t i = 0; i < 3; ++i) {
        pictures.push_back({"gas_cloud_" + std::to_string(i) + "_blurred.png", gasMask(5001 + 17 * i)});
    }
    return pictures;
}

std::vector<Picture> starFrames() {
    std::vector<Picture> frames;
    frames.push_back({"star_1.png", star(32, guiart::white, false)});
    frames.push_back({"star_z_2.png", star(16, guiart::white, false)});
    frames.push_back({"star_z_3.png", star(24, Color{0.85f, 0.92f, 1.0f, 1.0f}, false)});
    frames.push_back({"star_big_blue.png", star(64, Color{0.35f, 0.6f, 1.0f, 1.0f}, true)});
    frames.push_back({"star_big_red.png", star(64, Color{1.0f, 0.38f, 0.3f, 1.0f}, true)});
    frames.push_back({"star_big_yellow.png", star(64, Color{1.0f, 0.85f, 0.4f, 1.0f}, true)});
    return frames;
}

}  // namespace menuart
