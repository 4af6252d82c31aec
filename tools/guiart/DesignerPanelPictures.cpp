#include "DesignerPanelPictures.h"

#include <cmath>
#include <string>
#include <utility>

#include "ResearchPictures.h"
#include "SymbolStyle.h"

namespace guiart {

namespace {

constexpr float pi = symbolPi;

// A filled arrow head: its tip at (tx, ty), pointing along (dx, dy) (a unit
// vector), `length` long and `halfWidth` either side at its base.
Distance arrowHead(float tx, float ty, float dx, float dy, float length, float halfWidth) {
    const float bx = tx - dx * length;
    const float by = ty - dy * length;
    return polygon({{tx, ty}, {bx - dy * halfWidth, by + dx * halfWidth}, {bx + dy * halfWidth, by - dx * halfWidth}});
}

// A floppy disk: a body with one corner cut, the shutter at the top and the
// label below.
Canvas saveSymbol() {
    Canvas canvas(64, 64);
    const Distance body = polygon({{8.0f, 6.0f}, {47.0f, 6.0f}, {56.0f, 15.0f}, {56.0f, 58.0f}, {8.0f, 58.0f}});
    paintSymbol(canvas, body, 0.3f);
    const Distance shutter = subtract(box(18.0f, 6.0f, 44.0f, 24.0f, 1.5f), box(34.0f, 10.0f, 40.0f, 20.0f, 1.0f));
    paintSymbol(canvas, shutter, 0.75f);
    paintSymbol(canvas, box(15.0f, 33.0f, 49.0f, 52.0f, 2.5f), 0.55f);
    for (float y : {39.0f, 45.0f}) {
        canvas.paint(capsule(20.0f, y, 44.0f, y, 0.8f), white);
    }
    return canvas;
}

// A circular arrow turning back: the design returns to its saved state.
Canvas resetSymbol() {
    Canvas canvas(64, 64);
    const float cx = 32.0f;
    const float cy = 33.0f;
    const float gapCentre = -pi / 3.0f;
    const float gapHalf = 0.42f;
    // The ring everywhere but the gap, then a head at the gap's far end
    // pointing back along the ring (counter-clockwise on screen).
    const Distance band = ringSector(cx, cy, 15.0f, 23.0f, gapCentre + pi, pi - gapHalf);
    const float end = gapCentre + gapHalf;
    const float mid = 19.0f;
    const float ex = cx + mid * std::cos(end);
    const float ey = cy + mid * std::sin(end);
    const float tx = std::sin(end);
    const float ty = -std::cos(end);
    const Distance head = arrowHead(ex + tx * 13.0f, ey + ty * 13.0f, tx, ty, 15.0f, 13.0f);
    paintSymbol(canvas, unite(band, head), 0.55f);
    canvas.paint(circle(cx, cy, 3.5f), white);
    return canvas;
}

// A waste bin: a lid with a handle over a tapering bin with three ribs.
Canvas trashCan() {
    Canvas canvas(64, 64);
    const Distance lid = unite(box(10.0f, 11.0f, 54.0f, 18.0f, 2.0f), box(25.0f, 5.0f, 39.0f, 12.0f, 2.0f));
    paintSymbol(canvas, lid, 0.6f);
    const Distance bin = polygon({{14.0f, 22.0f}, {50.0f, 22.0f}, {46.0f, 59.0f}, {18.0f, 59.0f}});
    paintSymbol(canvas, bin, 0.3f);
    for (const auto& [top, bottom] : Points{{23.0f, 26.0f}, {32.0f, 32.0f}, {41.0f, 38.0f}}) {
        canvas.paint(capsule(top, 28.0f, bottom, 53.0f, 1.8f), white);
    }
    return canvas;
}

// A spiral galaxy: a bright core and two arms winding out of it, a few
// stars about it.
Canvas galaxyMapSymbol() {
    Canvas canvas(64, 64);
    const float cx = 32.0f;
    const float cy = 32.0f;
    for (float arm : {0.0f, pi}) {
        // A logarithmic spiral drawn as short capsules thinning outwards.
        float previousX = cx;
        float previousY = cy;
        for (int i = 1; i <= 24; ++i) {
            const float t = static_cast<float>(i) / 24.0f;
            const float angle = arm + t * 3.4f;
            const float radius = 5.0f + 22.0f * t;
            const float x = cx + radius * std::cos(angle);
            const float y = cy + radius * std::sin(angle) * 0.82f;
            canvas.paint(capsule(previousX, previousY, x, y, 3.4f - 2.3f * t), withAlpha(0.55f + 0.45f * (1.0f - t)));
            previousX = x;
            previousY = y;
        }
    }
    paintSymbol(canvas, circle(cx, cy, 7.0f), 0.8f);
    for (const auto& [x, y] : Points{{9.0f, 10.0f}, {55.0f, 52.0f}, {53.0f, 12.0f}, {12.0f, 53.0f}}) {
        canvas.paint(circle(x, y, 2.0f), white);
    }
    return canvas;
}

// A question mark in a ring.
Canvas questionMark() {
    Canvas canvas(64, 64);
    paintSymbol(canvas, circle(32.0f, 32.0f, 28.0f), 0.2f);
    // The hook: an arc over the top, then down to the stem.
    const Distance hook = ringSector(32.0f, 24.0f, 6.0f, 13.0f, -pi / 2.0f + 0.35f, 2.05f);
    const Distance stem = capsule(33.5f, 34.5f, 32.0f, 41.0f, 3.5f);
    paintSymbol(canvas, unite(hook, stem), 0.85f);
    paintSymbol(canvas, circle(32.0f, 51.0f, 4.0f), 0.85f);
    return canvas;
}

// The build area standing upright and, faintly, lying down, with a quarter
// turn arrow between them.
Canvas orientationIndicator() {
    Canvas canvas(64, 64);
    canvas.paint(outlineOf(box(6.0f, 36.0f, 46.0f, 58.0f, 3.0f), 0.8f), withAlpha(0.5f));
    paintSymbol(canvas, box(8.0f, 6.0f, 30.0f, 46.0f, 3.0f), 0.4f);
    canvas.paint(capsule(19.0f, 12.0f, 19.0f, 40.0f, 0.8f), withAlpha(0.8f));
    // A quarter turn from the upright area's top towards the right.
    const Distance turn = ringSector(30.0f, 46.0f, 21.0f, 26.0f, -pi / 4.0f + 0.08f, pi / 4.0f - 0.2f);
    const float end = 0.0f - 0.14f;
    const float ex = 30.0f + 23.5f * std::cos(end);
    const float ey = 46.0f + 23.5f * std::sin(end);
    const Distance head = arrowHead(ex, ey + 8.0f, 0.0f, 1.0f, 11.0f, 8.0f);
    paintSymbol(canvas, unite(turn, head), 0.8f);
    return canvas;
}

// A design coming in: an arrow down into an open tray.
Canvas importSymbol() {
    Canvas canvas(64, 64);
    const Distance tray = polygon({{6.0f, 34.0f}, {14.0f, 34.0f}, {14.0f, 50.0f}, {50.0f, 50.0f}, {50.0f, 34.0f},
                                   {58.0f, 34.0f}, {58.0f, 58.0f}, {6.0f, 58.0f}});
    paintSymbol(canvas, tray, 0.45f);
    const Distance arrow = unite(box(27.0f, 4.0f, 37.0f, 30.0f, 1.5f), arrowHead(32.0f, 45.0f, 0.0f, 1.0f, 19.0f, 15.0f));
    paintSymbol(canvas, arrow, 0.8f);
    return canvas;
}

// Manual control: a joystick on its base, a knob on top and a fire button.
Canvas manualPartSymbol() {
    Canvas canvas(64, 64);
    paintSymbol(canvas, box(8.0f, 42.0f, 56.0f, 58.0f, 4.0f), 0.35f);
    canvas.paint(capsule(32.0f, 44.0f, 27.0f, 20.0f, 3.2f), white);
    paintSymbol(canvas, circle(26.0f, 15.0f, 9.0f), 0.7f);
    paintSymbol(canvas, box(40.0f, 36.0f, 50.0f, 43.0f, 2.0f), 0.8f);
    return canvas;
}

// The newest-part marker: a plain dot, tinted green on the buttons.
Canvas whiteDot() {
    Canvas canvas(32, 32);
    canvas.paint(circle(16.0f, 16.0f, 14.0f), white);
    return canvas;
}

// The palette's page arrows: a broad chevron over a thin one behind it.
Canvas pageArrow(bool forward) {
    Canvas canvas(64, 64);
    const auto chevron = [forward](float tipX, float depth, float halfHeight, float thickness) {
        const float s = forward ? 1.0f : -1.0f;
        const float x = 32.0f + s * tipX;
        const float back = x - s * depth;
        return polygon({{x, 32.0f},
                        {back, 32.0f - halfHeight},
                        {back - s * thickness, 32.0f - halfHeight},
                        {x - s * thickness, 32.0f},
                        {back - s * thickness, 32.0f + halfHeight},
                        {back, 32.0f + halfHeight}});
    };
    canvas.paint(chevron(2.0f, 16.0f, 17.0f, 6.0f), withAlpha(0.5f));
    paintSymbol(canvas, chevron(20.0f, 22.0f, 24.0f, 12.0f), 0.6f);
    return canvas;
}

}  // namespace

std::vector<Picture> designerPanelPictures() {
    std::vector<Picture> pictures;
    pictures.push_back({"save_icon_64.png", saveSymbol()});
    pictures.push_back({"reset_symbol.png", resetSymbol()});
    pictures.push_back({"trash_can.png", trashCan()});
    pictures.push_back({"galaxy_map_symbol.png", galaxyMapSymbol()});
    pictures.push_back({"question_mark.png", questionMark()});
    pictures.push_back({"build_area_orientation_indicator.png", orientationIndicator()});
    pictures.push_back({"import_symbol.png", importSymbol()});
    pictures.push_back({"manual_part_symbol.png", manualPartSymbol()});
    pictures.push_back({"white_dot.png", whiteDot()});
    pictures.push_back({"parts_page_forward_arrow.png", pageArrow(true)});
    pictures.push_back({"parts_page_back_arrow.png", pageArrow(false)});
    // The research panel's symbols under the names the designer loads.
    const std::pair<const char*, const char*> copies[] = {
        {"resource_symbol_real_64.png", "resource_symbol_64.png"},
        {"research_engine_symbol.png", "engine_symbol_tiny.png"},
        {"shieldsymbol_64.png", "shieldsymbol_tiny.png"},
    };
    for (Picture& picture : researchPictures()) {
        for (const auto& [drawn, name] : copies) {
            if (picture.fileName == drawn) {
                pictures.push_back({name, std::move(picture.canvas)});
                break;
            }
        }
    }
    return pictures;
}

}  // namespace guiart
