#include "ResearchPictures.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "SymbolStyle.h"

namespace guiart {

namespace {

constexpr float pi = symbolPi;

Points starPoints(float cx, float cy, float outer, float inner, int tips, float turn) {
    Points points;
    for (int i = 0; i < tips * 2; ++i) {
        const float radius = i % 2 == 0 ? outer : inner;
        const float a = turn + static_cast<float>(i) * pi / static_cast<float>(tips) - pi / 2.0f;
        points.emplace_back(cx + radius * std::cos(a), cy + radius * std::sin(a));
    }
    return points;
}

// The band of an ellipse's edge (semi-axes a, b, turned by `angle`).
Distance ellipseRing(float cx, float cy, float a, float b, float angle, float halfWidth) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return [=](float x, float y) {
        const float lx = (x - cx) * c + (y - cy) * s;
        const float ly = -(x - cx) * s + (y - cy) * c;
        const float k = std::hypot(lx / a, ly / b);
        return std::fabs((k - 1.0f) * std::min(a, b)) - halfWidth;
    };
}

// A cannon turret seen from above: a round base, a blocky turret and a long
// barrel with a muzzle.
Canvas artillerySymbol() {
    Canvas canvas(64, 64);
    const Distance base = circle(32.0f, 42.0f, 17.0f);
    const Distance turret = box(21.0f, 31.0f, 43.0f, 52.0f, 4.0f);
    const Distance barrel = unite(box(28.5f, 6.0f, 35.5f, 34.0f, 1.5f), box(26.5f, 4.0f, 37.5f, 10.0f, 1.5f));
    paintSymbol(canvas, base, 0.22f);
    paintSymbol(canvas, unite(turret, barrel));
    canvas.paint(circle(32.0f, 42.0f, 3.0f), white);
    return canvas;
}

// A beam emitter: a round turret with a lens, the beam leaving it upward.
Canvas laserSymbol() {
    Canvas canvas(64, 64);
    paintSymbol(canvas, circle(32.0f, 44.0f, 15.0f), 0.22f);
    paintSymbol(canvas, unite(box(26.0f, 22.0f, 38.0f, 44.0f, 3.0f), circle(32.0f, 44.0f, 8.0f)));
    canvas.paint(circle(32.0f, 22.0f, 5.0f), withAlpha(0.5f));
    canvas.paint(capsule(32.0f, 19.0f, 32.0f, 3.0f, 1.6f), white);
    for (float side : {-1.0f, 1.0f}) {
        canvas.paint(capsule(32.0f + side * 5.0f, 14.0f, 32.0f + side * 11.0f, 8.0f, 0.8f), withAlpha(0.8f));
    }
    return canvas;
}

// A missile standing on its fins over a short flame.
Canvas missileSymbol() {
    Canvas canvas(64, 64);
    const Distance body =
        unite(box(26.0f, 16.0f, 38.0f, 48.0f, 2.5f), polygon({{26.0f, 17.0f}, {38.0f, 17.0f}, {32.0f, 4.0f}}));
    const Distance fins = unite(polygon({{26.0f, 34.0f}, {17.0f, 50.0f}, {26.0f, 47.0f}}),
                                polygon({{38.0f, 34.0f}, {47.0f, 50.0f}, {38.0f, 47.0f}}));
    canvas.paint(polygon({{28.0f, 50.0f}, {36.0f, 50.0f}, {32.0f, 61.0f}}), withAlpha(0.45f));
    paintSymbol(canvas, unite(body, fins));
    canvas.paint(capsule(26.5f, 24.0f, 37.5f, 24.0f, 0.8f), white);
    return canvas;
}

// The trefoil of a reactor, drawn small in its picture: the buttons show it
// at one and a half and two times their icon scale.
Canvas reactorSymbol() {
    Canvas canvas(64, 64);
    Distance blades = ringSector(32.0f, 32.0f, 5.5f, 14.5f, -pi / 2.0f, pi / 6.0f);
    for (float turn : {pi / 6.0f, 5.0f * pi / 6.0f}) {
        blades = unite(blades, ringSector(32.0f, 32.0f, 5.5f, 14.5f, turn, pi / 6.0f));
    }
    canvas.paint(ring(32.0f, 32.0f, 17.0f, 0.6f), withAlpha(0.5f));
    paintSymbol(canvas, blades, 0.55f, 0.8f);
    canvas.paint(circle(32.0f, 32.0f, 3.2f), white);
    return canvas;
}

// An engine: a chamber on a widening nozzle, the flame below.
Canvas engineSymbol() {
    Canvas canvas(64, 64);
    const Distance chamber = box(23.0f, 5.0f, 41.0f, 17.0f, 3.0f);
    const Distance nozzle = polygon({{25.0f, 16.0f}, {39.0f, 16.0f}, {47.0f, 38.0f}, {17.0f, 38.0f}});
    canvas.paint(polygon({{19.0f, 40.0f}, {45.0f, 40.0f}, {32.0f, 62.0f}}), withAlpha(0.35f));
    canvas.paint(polygon({{25.0f, 40.0f}, {39.0f, 40.0f}, {32.0f, 54.0f}}), withAlpha(0.6f));
    paintSymbol(canvas, unite(chamber, nozzle));
    canvas.paint(capsule(21.0f, 30.0f, 43.0f, 30.0f, 0.8f), white);
    return canvas;
}

// A shield crest with a chevron.
Canvas shieldSymbol() {
    Canvas canvas(64, 64);
    const Distance crest = polygon({{32.0f, 4.0f},
                                    {55.0f, 12.0f},
                                    {53.0f, 34.0f},
                                    {44.0f, 50.0f},
                                    {32.0f, 60.0f},
                                    {20.0f, 50.0f},
                                    {11.0f, 34.0f},
                                    {9.0f, 12.0f}});
    paintSymbol(canvas, crest);
    canvas.paint(outlineOf(polygon({{32.0f, 11.0f},
                                    {48.0f, 17.0f},
                                    {46.5f, 33.0f},
                                    {40.0f, 45.0f},
                                    {32.0f, 52.0f},
                                    {24.0f, 45.0f},
                                    {17.5f, 33.0f},
                                    {16.0f, 17.0f}}),
                           0.5f),
                 withAlpha(0.6f));
    canvas.paint(unite(capsule(20.0f, 28.0f, 32.0f, 38.0f, 2.2f), capsule(32.0f, 38.0f, 44.0f, 28.0f, 2.2f)), white);
    return canvas;
}

// An armour plate (a hexagon) with the repair cross of hull health.
Canvas armorSymbol() {
    Canvas canvas(64, 64);
    Points hexagon;
    for (int i = 0; i < 6; ++i) {
        const float a = static_cast<float>(i) * pi / 3.0f + pi / 6.0f;
        hexagon.emplace_back(32.0f + 26.0f * std::cos(a), 32.0f + 26.0f * std::sin(a));
    }
    paintSymbol(canvas, polygon(hexagon), 0.3f);
    paintSymbol(canvas, unite(box(27.0f, 17.0f, 37.0f, 47.0f, 1.5f), box(17.0f, 27.0f, 47.0f, 37.0f, 1.5f)), 0.6f);
    return canvas;
}

// Research points: an atom, three orbits round a nucleus.
Canvas researchSymbol() {
    Canvas canvas(64, 64);
    for (float turn : {0.0f, pi / 3.0f, 2.0f * pi / 3.0f}) {
        canvas.paint(ellipseRing(32.0f, 32.0f, 27.0f, 10.0f, turn, 1.4f), white);
    }
    paintSymbol(canvas, circle(32.0f, 32.0f, 6.5f), 0.6f);
    return canvas;
}

// Metal: three ingots stacked.
Canvas metalSymbol() {
    Canvas canvas(64, 64);
    const auto ingot = [](float cx, float top) {
        return polygon({{cx - 11.0f, top}, {cx + 11.0f, top}, {cx + 15.0f, top + 14.0f}, {cx - 15.0f, top + 14.0f}});
    };
    paintSymbol(canvas, ingot(32.0f, 14.0f), 0.5f);
    paintSymbol(canvas, ingot(17.0f, 32.0f), 0.5f);
    paintSymbol(canvas, ingot(47.0f, 32.0f), 0.5f);
    for (float x : {32.0f, 17.0f, 47.0f}) {
        const float top = x == 32.0f ? 14.0f : 32.0f;
        canvas.paint(capsule(x - 7.0f, top + 4.0f, x + 7.0f, top + 4.0f, 0.7f), withAlpha(0.8f));
    }
    return canvas;
}

// The rank insignia: two chevrons under a star.
Canvas rankInsignia() {
    Canvas canvas(64, 64);
    const auto chevron = [](float top) {
        return polygon({{6.0f, top},
                        {32.0f, top + 14.0f},
                        {58.0f, top},
                        {58.0f, top + 9.0f},
                        {32.0f, top + 23.0f},
                        {6.0f, top + 9.0f}});
    };
    paintSymbol(canvas, chevron(24.0f), 0.5f);
    paintSymbol(canvas, chevron(38.0f), 0.5f);
    paintSymbol(canvas, polygon(starPoints(32.0f, 13.0f, 11.0f, 4.6f, 5, 0.0f)), 0.6f);
    return canvas;
}

Canvas rankStar() {
    Canvas canvas(40, 40);
    paintSymbol(canvas, polygon(starPoints(20.0f, 21.0f, 18.0f, 7.5f, 5, 0.0f)), 0.5f);
    canvas.paint(circle(20.0f, 21.0f, 2.5f), white);
    return canvas;
}

// A plus of two bars, solid.
Distance plusSign(float cx, float cy, float reach, float half) {
    return unite(capsule(cx - reach, cy, cx + reach, cy, half), capsule(cx, cy - reach, cx, cy + reach, half));
}

// Another fleet slot: a ship's arrowhead with a plus.
Canvas addShipSlotSymbol() {
    Canvas canvas(64, 64);
    const Distance ship =
        polygon({{26.0f, 4.0f}, {40.0f, 36.0f}, {30.0f, 32.0f}, {26.0f, 44.0f}, {22.0f, 32.0f}, {12.0f, 36.0f}});
    paintSymbol(canvas, ship);
    canvas.paint(circle(46.0f, 47.0f, 13.0f), withAlpha(0.3f));
    canvas.paint(plusSign(46.0f, 47.0f, 8.0f, 2.2f), white);
    return canvas;
}

// A drone: four rotors on crossed arms round a small hull.
Canvas droneSymbol() {
    Canvas canvas(64, 64);
    canvas.paint(capsule(14.0f, 14.0f, 50.0f, 50.0f, 2.2f), white);
    canvas.paint(capsule(14.0f, 50.0f, 50.0f, 14.0f, 2.2f), white);
    for (const auto& [x, y] : Points{{14.0f, 14.0f}, {50.0f, 14.0f}, {14.0f, 50.0f}, {50.0f, 50.0f}}) {
        paintSymbol(canvas, circle(x, y, 9.0f), 0.25f, 0.8f);
    }
    paintSymbol(canvas, box(24.0f, 24.0f, 40.0f, 40.0f, 4.0f), 0.6f);
    return canvas;
}

// More storage: a crate with an arrow rising out of it.
Canvas storageSymbol() {
    Canvas canvas(64, 64);
    paintSymbol(canvas, box(8.0f, 30.0f, 56.0f, 58.0f, 3.0f), 0.3f);
    canvas.paint(capsule(8.0f, 40.0f, 56.0f, 40.0f, 0.6f), withAlpha(0.7f));
    const Distance arrow =
        unite(box(28.0f, 16.0f, 36.0f, 50.0f, 1.0f), polygon({{18.0f, 20.0f}, {32.0f, 4.0f}, {46.0f, 20.0f}}));
    paintSymbol(canvas, arrow, 0.75f);
    return canvas;
}

// The cross over a design that is not valid (tinted red where it is drawn).
Canvas invalidCross() {
    Canvas canvas(48, 48);
    const Distance cross = unite(capsule(8.0f, 8.0f, 40.0f, 40.0f, 4.0f), capsule(8.0f, 40.0f, 40.0f, 8.0f, 4.0f));
    paintSymbol(canvas, cross, 0.6f, 1.0f);
    return canvas;
}

// A light for circuit lines: a bright core in a soft halo (drawn additively).
Canvas glowDot() {
    Canvas canvas(32, 32);
    canvas.paintField([](float x, float y) {
        const float r = std::hypot(x - 16.0f, y - 16.0f);
        const float halo = std::exp(-r * r / (2.0f * 4.5f * 4.5f)) * std::clamp((16.0f - r) / 4.0f, 0.0f, 1.0f);
        return withAlpha(halo * 0.85f);
    });
    canvas.paint(circle(16.0f, 16.0f, 3.5f), white);
    return canvas;
}

// The frame the new part appears in: a chamfered square rim with corner
// brackets and the pads where the category lines come in (left, top and the
// two on the right), tinted where it is drawn.
Canvas previewFrame() {
    const int size = 256;
    Canvas canvas(size, size);
    const float s = static_cast<float>(size);
    const float in = 6.0f;
    const float cut = 22.0f;
    const Distance outline = polygon({{in + cut, in},
                                      {s - in - cut, in},
                                      {s - in, in + cut},
                                      {s - in, s - in - cut},
                                      {s - in - cut, s - in},
                                      {in + cut, s - in},
                                      {in, s - in - cut},
                                      {in, in + cut}});
    canvas.paint(outline, withAlpha(0.06f));
    canvas.paint(outlineOf(outline, 1.0f), white);
    const Distance inner = box(in + 10.0f, in + 10.0f, s - in - 10.0f, s - in - 10.0f, 8.0f);
    canvas.paint(outlineOf(inner, 0.5f), withAlpha(0.35f));
    for (const auto& [x, y] : Points{{in, in}, {s - in, in}, {in, s - in}, {s - in, s - in}}) {
        const float dx = x < s / 2.0f ? 1.0f : -1.0f;
        const float dy = y < s / 2.0f ? 1.0f : -1.0f;
        // The chamfer drawn bold, with a leg along each side.
        const float ax = x + dx * cut;
        const float by = y + dy * cut;
        canvas.paint(capsule(ax, y, x, by, 2.0f), white);
        canvas.paint(capsule(ax, y, ax + dx * 26.0f, y, 2.0f), white);
        canvas.paint(capsule(x, by, x, by + dy * 26.0f, 2.0f), white);
    }
    // Where the circuit lines of the research panel end.
    for (const auto& [x, y] : Points{{in, 153.0f}, {s - in, 88.0f}, {s - in, 138.0f}, {153.0f, in}}) {
        canvas.paint(circle(x, y, 5.0f), withAlpha(0.5f));
        canvas.paint(ring(x, y, 5.0f, 0.8f), white);
    }
    return canvas;
}

// The backdrop inside the preview frame: deep blue, lighter at the centre,
// with a faint hexagonal grid.
Canvas previewBackdrop() {
    const int size = 232;
    Canvas canvas(size, size);
    const float c = static_cast<float>(size) / 2.0f;
    const float cell = 14.0f;
    canvas.paintField([=](float x, float y) {
        const float r = std::hypot(x - c, y - c) / c;
        const float light = std::exp(-r * r * 1.8f);
        // Distance to the nearest edge of a hexagonal grid (rows offset by half a cell).
        const float row = std::floor(y / (cell * 0.866f));
        const float shift = std::fmod(row, 2.0f) == 0.0f ? 0.0f : cell / 2.0f;
        const float gx = std::fabs(std::fmod(x + shift, cell) - cell / 2.0f);
        const float gy = std::fabs(std::fmod(y, cell * 0.866f) - cell * 0.433f);
        const float edge = std::min(cell / 2.0f - gx, cell * 0.433f - gy);
        const float grid = std::clamp(1.0f - edge, 0.0f, 1.0f) * (0.10f + 0.15f * light);
        const float fade = std::clamp((1.0f - r) * 6.0f, 0.0f, 1.0f);
        return Color{0.02f + 0.05f * light + grid * 0.3f, 0.07f + 0.12f * light + grid * 0.8f,
                     0.14f + 0.18f * light + grid, 0.92f * fade};
    });
    return canvas;
}

}  // namespace

std::vector<Picture> researchPictures() {
    std::vector<Picture> pictures;
    pictures.push_back({"research_artillery_symbol.png", artillerySymbol()});
    pictures.push_back({"research_laser_symbol.png", laserSymbol()});
    pictures.push_back({"research_missile_symbol.png", missileSymbol()});
    pictures.push_back({"nuke_symbol_64.png", reactorSymbol()});
    pictures.push_back({"research_engine_symbol.png", engineSymbol()});
    pictures.push_back({"shieldsymbol_64.png", shieldSymbol()});
    pictures.push_back({"ship_health_symbol_ms.png", armorSymbol()});
    pictures.push_back({"research_symbol.png", researchSymbol()});
    pictures.push_back({"resource_symbol_real_64.png", metalSymbol()});
    pictures.push_back({"rank_symbol_2.png", rankInsignia()});
    pictures.push_back({"rank_star_40.png", rankStar()});
    pictures.push_back({"add_ship_slot_symbol.png", addShipSlotSymbol()});
    pictures.push_back({"drone_button_symbol.png", droneSymbol()});
    pictures.push_back({"resource_cap_increase.png", storageSymbol()});
    pictures.push_back({"red_cross.png", invalidCross()});
    // The glow dot keeps its old misspelt name, which the panels load.
    pictures.push_back({"reserach_glow_dot.png", glowDot()});
    pictures.push_back({"tech_tree_part_frame.png", previewFrame()});
    pictures.push_back({"research_frame_bg.png", previewBackdrop()});
    return pictures;
}

}  // namespace guiart
