#include "DesignerPictures.h"

#include <algorithm>
#include <cmath>

#include "ValueNoise.h"

namespace guiart {

namespace {

float smoothstep(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// The backdrop of the build grid, stretched over the window: a deep
// blue-black with a cool light in the middle where the ship is built, a
// vignette, faint cloudy grain and a faint blueprint grid (every 32 pixels,
// brighter every 128) that the designer's own grid lines stand out from.
Canvas builderGridBackground() {
    const int width = 1024;
    const int height = 576;
    Canvas canvas(width, height);
    const ValueNoise broad(8, 7);
    const ValueNoise fineGrain(32, 11);
    canvas.paintField([&](float x, float y) {
        const float nx = (x - static_cast<float>(width) / 2.0f) / (static_cast<float>(width) / 2.0f);
        const float ny = (y - static_cast<float>(height) / 2.0f) / (static_cast<float>(height) / 2.0f);
        const float r = std::sqrt(nx * nx * 0.75f + ny * ny);
        const float light = std::exp(-r * r * 1.8f);
        const float vignette = 1.0f - 0.5f * smoothstep(0.55f, 1.45f, r);
        const float u = x / static_cast<float>(width);
        const float v = y / static_cast<float>(height);
        const float grain = broad.at(u, v) * 0.6f + fineGrain.at(u, v) * 0.4f;
        const auto line = [](float at, float spacing) {
            const float d = std::fabs(at - spacing * std::round(at / spacing));
            return 1.0f - smoothstep(0.0f, 1.2f, d);
        };
        const float fine = std::max(line(x, 32.0f), line(y, 32.0f));
        const float coarse = std::max(line(x, 128.0f), line(y, 128.0f));
        const float grid = (0.035f * fine + 0.05f * coarse) * (0.4f + 0.6f * light);
        const float base = (0.8f + 0.2f * grain) * vignette;
        return Color{(0.012f + 0.018f * light) * base + grid * 0.16f, (0.030f + 0.050f * light) * base + grid * 0.92f,
                     (0.055f + 0.090f * light) * base + grid, 1.0f};
    });
    return canvas;
}

// The tutorial arrow, pointing down: a wide head over a short shaft.
Canvas tutorialArrow() {
    Canvas canvas(64, 64);
    const Distance arrow = polygon({{24.0f, 4.0f}, {40.0f, 4.0f}, {40.0f, 30.0f}, {55.0f, 30.0f}, {32.0f, 59.0f},
                                    {9.0f, 30.0f}, {24.0f, 30.0f}});
    canvas.paint(arrow, Color{1.0f, 1.0f, 1.0f, 0.4f});
    canvas.paint(outlineOf(arrow, 1.1f), white);
    return canvas;
}

// The ship class symbols of the designer's class buttons, white on clear
// (the buttons tint them), pointing the way the ships fly (up): the
// mothership a broad hull with swept wings filling the picture, the destroyer
// a slim dart about two thirds its size. A filled body at 0.45 under a
// bright rim, like the other interface symbols.
Canvas classSymbol(const std::vector<std::pair<float, float>>& hull) {
    Canvas canvas(64, 64);
    const Distance body = polygon(hull);
    canvas.paint(body, Color{1.0f, 1.0f, 1.0f, 0.45f});
    canvas.paint(outlineOf(body, 1.6f), white);
    return canvas;
}

Canvas motherShipSymbol() {
    return classSymbol({{32.0f, 3.0f}, {41.0f, 20.0f}, {60.0f, 44.0f}, {58.0f, 54.0f}, {42.0f, 50.0f},
                        {38.0f, 61.0f}, {26.0f, 61.0f}, {22.0f, 50.0f}, {6.0f, 54.0f}, {4.0f, 44.0f},
                        {23.0f, 20.0f}});
}

Canvas destroyerSymbol() {
    return classSymbol({{32.0f, 12.0f}, {44.0f, 44.0f}, {37.0f, 41.0f}, {35.0f, 52.0f}, {29.0f, 52.0f},
                        {27.0f, 41.0f}, {20.0f, 44.0f}});
}

// The marker under the chosen class button: a chevron pointing up at it.
Canvas classIndicator() {
    Canvas canvas(32, 20);
    const Distance chevron = polygon({{16.0f, 2.0f}, {30.0f, 16.0f}, {24.0f, 18.0f}, {16.0f, 10.0f}, {8.0f, 18.0f},
                                      {2.0f, 16.0f}});
    canvas.paint(chevron, white);
    return canvas;
}

}  // namespace

std::vector<Picture> designerPictures() {
    std::vector<Picture> pictures;
    pictures.push_back({"builder_grid_bg.png", builderGridBackground()});
    pictures.push_back({"tutorial_arrow.png", tutorialArrow()});
    pictures.push_back({"ship_class_size_big.png", motherShipSymbol()});
    pictures.push_back({"ship_class_size_medium.png", destroyerSymbol()});
    pictures.push_back({"ship_class_indicator.png", classIndicator()});
    return pictures;
}

}  // namespace guiart
