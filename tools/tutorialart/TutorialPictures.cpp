/*
 * Draws the tutorial slides in code and hands them back as named canvases. A table pairs each file
 * name with a drawing function; slidePictures gives every row a fresh canvas, lays the star field
 * down, runs the drawing function, then puts the frame on top. The drawing functions share a small
 * set of painters for ships, queens, planets, arrows, panels and cells, and within a picture later
 * calls land over earlier ones, so call order is layer order. Coordinates are pixels on the
 * slideWidth by slideHeight canvas with y growing downwards. Nothing reads a clock or a random
 * source, which keeps the output repeatable.
 */
#include "TutorialPictures.h"

#include "SymbolStyle.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

namespace tutorialart {

using guiart::Canvas;
using guiart::Color;
using guiart::Distance;

namespace {

constexpr float pi = 3.14159265f;
constexpr float W = static_cast<float>(slideWidth);
constexpr float H = static_cast<float>(slideHeight);

// Channels come in as 0 to 255 and are scaled to 0 to 1, but alpha is already a fraction: rgb(255,
// 193, 23, 0.18f) is amber at 18 percent. Nothing is clamped.
Color rgb(int r, int g, int b, float a = 1.0f) {
    return Color{static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f, a};
}

const Color cyan = rgb(19, 217, 246);
const Color panelBlue = rgb(0, 68, 117);
const Color amber = rgb(255, 193, 23);
const Color red = rgb(255, 40, 30);
const Color yellow = rgb(255, 255, 0);
const Color green = rgb(0, 255, 0);
const Color orange = rgb(255, 120, 30);
const Color queenOrange = rgb(255, 150, 40);

// Unsigned arithmetic wraps the same way on every platform, so the scatter does not depend on a
// library's generator. The shifts fold high bits into the low ones, which matters because callers
// keep only a small remainder. Zero maps to zero, so the star loop starts its inputs at 1.
std::uint32_t hash(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// Deep space: a dark blue field, brighter towards the middle, with a fixed
// scatter of small stars.
void paintSpace(Canvas& canvas) {
    canvas.paintField([](float x, float y) {
        // Each axis is divided by its own length, so the glow is an ellipse matching the slide's
        // shape. It is 1 in the centre and reaches 0 at 1 / 2.2, about 0.45 of the width or
        // height, just before the middle of each edge; max keeps the corners from going darker
        // than the base colour.
        const float dx = (x - W / 2.0f) / W;
        const float dy = (y - H / 2.0f) / H;
        const float glow = std::max(0.0f, 1.0f - 2.2f * std::sqrt(dx * dx + dy * dy));
        return Color{0.01f + 0.02f * glow, 0.03f + 0.06f * glow, 0.07f + 0.10f * glow, 1.0f};
    });
    // Three consecutive hash inputs per star, with no overlap: star 0 uses 1, 2, 3 and star 1 uses
    // 4, 5, 6. Changing the stride or the offsets moves the stars on every slide.
    for (std::uint32_t i = 0; i < 160; ++i) {
        const float x = static_cast<float>(hash(i * 3U + 1U) % static_cast<std::uint32_t>(W));
        const float y = static_cast<float>(hash(i * 3U + 2U) % static_cast<std::uint32_t>(H));
        // Sizes run from 0.5 to 1.49, and the alpha below follows them from 0.45 to about 0.65, so
        // larger stars are also brighter.
        const float size = 0.5f + static_cast<float>(hash(i * 3U + 3U) % 100U) / 100.0f;
        canvas.paint(guiart::circle(x, y, size), Color{0.8f, 0.9f, 1.0f, 0.35f + 0.3f * size / 1.5f});
    }
}

// The frame of every slide picture: a cyan rim with cut corners.
void paintFrame(Canvas& canvas) {
    const float c = 22.0f;
    // The corners go round in order from the top left, inset 2 pixels from the canvas edge so the
    // rim's stroke is not cut off.
    const Distance outline = guiart::polygon(
        {{c, 2.0f}, {W - c, 2.0f}, {W - 2.0f, c}, {W - 2.0f, H - c}, {W - c, H - 2.0f}, {c, H - 2.0f}, {2.0f, H - c}, {2.0f, c}});
    canvas.paint(guiart::outlineOf(outline, 1.5f), cyan);
    // Accent strokes parallel to two of the cuts, top left and bottom right. The first cut runs
    // from (2, 22) to (22, 2) and its stroke from (2, 30) to (30, 2), about 5.7 pixels further in.
    canvas.paint(guiart::capsule(2.0f, c + 8.0f, c + 8.0f, 2.0f, 2.5f), cyan, 0.9f);
    canvas.paint(guiart::capsule(W - c - 8.0f, H - 2.0f, W - 2.0f, H - c - 8.0f, 2.5f), cyan, 0.9f);
}

// A ship marker: an arrow-head pointing along the angle (radians, y down).
Distance ship(float x, float y, float size, float angle) {
    const float ca = std::cos(angle);
    const float sa = std::sin(angle);
    // Turns ship coordinates into canvas ones: u runs towards the nose, v across it. With y down a
    // growing angle turns clockwise on screen, so -pi / 2 points the nose up and pi points it
    // left.
    auto at = [&](float u, float v) { return std::make_pair(x + u * ca - v * sa, y + u * sa + v * ca); };
    // Nose, one barb, the tail notch, the other barb. The notch at -0.35 lies ahead of the barbs
    // at -0.7 and makes the outline concave, so the order of the points matters.
    return guiart::polygon({at(size, 0.0f), at(-size * 0.7f, size * 0.6f), at(-size * 0.35f, 0.0f),
                            at(-size * 0.7f, -size * 0.6f)});
}

void paintShip(Canvas& canvas, float x, float y, float size, float angle, const Color& color) {
    const Distance shape = ship(x, y, size, angle);
    Color body = color;
    // The body's alpha is replaced, not multiplied, so an alpha in the caller's colour shows only
    // in the rim: unitMovement's ship at 0.5 keeps a 0.35 body.
    body.a = 0.35f;
    canvas.paint(shape, body);
    canvas.paint(guiart::outlineOf(shape, 1.0f), color);
}

void paintMothership(Canvas& canvas, float x, float y, float angle) {
    paintShip(canvas, x, y, 26.0f, angle, cyan);
    canvas.paint(guiart::ring(x, y, 36.0f, 1.0f), green, 0.7f);
}

void paintSwarm(Canvas& canvas, float cx, float cy, float spread, int count, std::uint32_t seed, float angle) {
    for (int i = 0; i < count; ++i) {
        // One hash serves both coordinates: its remainder by 628 gives an angle of 0 to 6.27
        // radians, and the bits from the tenth up give the distance. The same seed repeats the
        // same swarm, and seeds a multiple of 7 apart share hash inputs.
        const std::uint32_t h = hash(seed + static_cast<std::uint32_t>(i) * 7U);
        const float a = static_cast<float>(h % 628U) / 100.0f;
        // The square root spreads the ships evenly over the disc's area. A fraction of 0.25
        // becomes half the spread, so a quarter of the ships fall in the inner half, which holds a
        // quarter of the area; without it they would crowd the centre.
        const float r = spread * std::sqrt(static_cast<float>((h >> 10) % 100U) / 100.0f);
        paintShip(canvas, cx + r * std::cos(a), cy + r * std::sin(a), 6.0f, angle, orange);
    }
}

void paintQueen(Canvas& canvas, float x, float y, float radius) {
    // fabs folds the hexagon onto one quarter, where two edges are enough: the flat one at the top
    // and the slanted one with normal (0.866, 0.5). The result is negative inside. radius measures
    // to the edges, so the left and right corners reach further: 34 gives about 39.3.
    const Distance hex = [=](float px, float py) {
        const float dx = std::fabs(px - x);
        const float dy = std::fabs(py - y);
        return std::max(dx * 0.866f + dy * 0.5f, dy) - radius;
    };
    canvas.paint(hex, rgb(255, 150, 40, 0.35f));
    canvas.paint(guiart::outlineOf(hex, 1.6f), queenOrange);
    canvas.paint(guiart::circle(x, y, radius * 0.35f), queenOrange);
}

void paintPlanet(Canvas& canvas, float x, float y, float radius, const Color& color) {
    // The radius must be above zero, since the shading divides by it. Points outside the disc
    // return alpha 0, which relies on paintField blending so that the stars stay visible round the
    // planet.
    canvas.paintField([=](float px, float py) {
        const float dx = px - x;
        const float dy = py - y;
        const float d = std::sqrt(dx * dx + dy * dy);
        if (d > radius + 1.0f) {
            return Color{0, 0, 0, 0};
        }
        // A one-pixel soft edge: full cover at radius - 0.5, half at the radius, none at radius +
        // 0.5.
        const float cover = std::clamp(radius + 0.5f - d, 0.0f, 1.0f);
        // Light falls from the upper left, where dx + dy is negative. The centre gets 0.675, the
        // upper left rim computes to about 1.25 and is held at 1, and the lower right rim to about
        // 0.1 and is raised to 0.15 so the dark side keeps some colour.
        const float light = std::clamp(0.35f + 0.65f * (-(dx + dy) / (1.6f * radius) + 0.5f), 0.15f, 1.0f);
        return Color{color.r * light, color.g * light, color.b * light, cover};
    });
    canvas.paint(guiart::ring(x, y, radius + 3.0f, 0.8f), color, 0.5f);
}

void paintDashedRing(Canvas& canvas, float x, float y, float radius, const Color& color) {
    // One dash per 6 pixels of radius keeps the dash length much the same on rings of different
    // size: radius 90 gives 15 dashes, 170 gives 28. Below radius 78 the minimum of 12 applies, so
    // that the straight dashes still read as a circle.
    const int dashes = std::max(12, static_cast<int>(radius / 6.0f));
    for (int i = 0; i < dashes; ++i) {
        const float a0 = 2.0f * pi * static_cast<float>(i) / static_cast<float>(dashes);
        // Half of the step between dashes, which makes each gap as wide as a dash.
        const float a1 = a0 + pi / static_cast<float>(dashes);
        canvas.paint(guiart::capsule(x + radius * std::cos(a0), y + radius * std::sin(a0), x + radius * std::cos(a1),
                                     y + radius * std::sin(a1), 1.0f),
                     color);
    }
}

void paintArrow(Canvas& canvas, float x0, float y0, float x1, float y1, const Color& color) {
    canvas.paint(guiart::capsule(x0, y0, x1, y1, 1.6f), color);
    // The head is turned to the shaft's direction, its tip on (x1, y1) and its barbs 10 pixels
    // back at 0.45 radians to either side. It does not scale with the shaft. If both ends
    // coincide, atan2 gives 0 and the head points right.
    const float a = std::atan2(y1 - y0, x1 - x0);
    const float s = 10.0f;
    canvas.paint(guiart::polygon({{x1, y1},
                                  {x1 - s * std::cos(a - 0.45f), y1 - s * std::sin(a - 0.45f)},
                                  {x1 - s * std::cos(a + 0.45f), y1 - s * std::sin(a + 0.45f)}}),
                 color);
}

// A box of the interface: panel blue with a cyan rim.
void paintPanel(Canvas& canvas, float x0, float y0, float x1, float y1) {
    // Callers give two opposite corners, while roundedBox takes a centre and half sizes, so x0
    // must be less than x1 and y0 less than y1.
    const Distance shape = guiart::roundedBox((x0 + x1) / 2.0f, (y0 + y1) / 2.0f, (x1 - x0) / 2.0f, (y1 - y0) / 2.0f, 4.0f);
    Color fill = panelBlue;
    fill.a = 0.85f;
    canvas.paint(shape, fill);
    canvas.paint(guiart::outlineOf(shape, 1.0f), cyan);
}

void paintBar(Canvas& canvas, float x0, float y, float x1, float ratio, const Color& color) {
    canvas.paint(guiart::capsule(x0, y, x1, y, 4.0f), rgb(0, 30, 60));
    // ratio is expected between 0 and 1 and is not clamped; above 1 the fill would run out of its
    // trough. From 170 to 270 at 0.35 it ends at 205. A ratio of 0 still shows a dot, because a
    // capsule has round ends.
    canvas.paint(guiart::capsule(x0, y, x0 + (x1 - x0) * ratio, y, 3.0f), color);
}

// A star system of the galaxy map: a sun dot with two orbits.
void paintSystem(Canvas& canvas, float x, float y, const Color& color) {
    canvas.paint(guiart::ring(x, y, 18.0f, 0.8f), color, 0.6f);
    canvas.paint(guiart::circle(x, y, 7.0f), color);
}

void paintLink(Canvas& canvas, float x0, float y0, float x1, float y1) {
    canvas.paint(guiart::capsule(x0, y0, x1, y1, 0.8f), cyan, 0.45f);
}

// A fort: a square with a battlement cross.
void paintFort(Canvas& canvas, float x, float y, const Color& color) {
    const Distance square = guiart::roundedBox(x, y, 9.0f, 9.0f, 2.0f);
    canvas.paint(square, Color{color.r, color.g, color.b, 0.4f});
    canvas.paint(guiart::outlineOf(square, 1.0f), color);
    canvas.paint(guiart::capsule(x - 5.0f, y, x + 5.0f, y, 1.2f), color);
    canvas.paint(guiart::capsule(x, y - 5.0f, x, y + 5.0f, 1.2f), color);
}

void paintGrid(Canvas& canvas, float x0, float y0, int columns, int rows, float cell) {
    // The loops include the last index because n cells need n + 1 lines.
    for (int c = 0; c <= columns; ++c) {
        const float x = x0 + cell * static_cast<float>(c);
        canvas.paint(guiart::capsule(x, y0, x, y0 + cell * static_cast<float>(rows), 0.5f), cyan, 0.35f);
    }
    for (int r = 0; r <= rows; ++r) {
        const float y = y0 + cell * static_cast<float>(r);
        canvas.paint(guiart::capsule(x0, y, x0 + cell * static_cast<float>(columns), y, 0.5f), cyan, 0.35f);
    }
}

void paintCell(Canvas& canvas, float x0, float y0, float cell, int column, int row, const Color& color) {
    // The half moves from the cell's corner to its centre: column 4 of the designer grid gives 180
    // + 28 * 4.5 = 306. The 1.5 inset below leaves 3 pixels between neighbours, so the grid line
    // stays visible.
    const float x = x0 + cell * (static_cast<float>(column) + 0.5f);
    const float y = y0 + cell * (static_cast<float>(row) + 0.5f);
    const Distance square = guiart::roundedBox(x, y, cell / 2.0f - 1.5f, cell / 2.0f - 1.5f, 2.0f);
    canvas.paint(square, Color{color.r, color.g, color.b, 0.45f});
    canvas.paint(guiart::outlineOf(square, 0.8f), color);
}

// --- battle topics -----------------------------------------------------------

void objective(Canvas& c) {
    paintPlanet(c, 170.0f, 220.0f, 60.0f, rgb(60, 140, 220));
    c.paint(guiart::ring(170.0f, 220.0f, 85.0f, 1.2f), green, 0.8f);
    paintSwarm(c, 500.0f, 180.0f, 60.0f, 22, 11U, pi);
    // The attack arrow stops about 100 pixels from the planet's centre, outside the green ring of
    // 85.
    paintArrow(c, 430.0f, 190.0f, 270.0f, 215.0f, red);
    paintMothership(c, 300.0f, 300.0f, -0.4f);
}

void queenSpawn(Canvas& c) {
    paintQueen(c, 220.0f, 200.0f, 34.0f);
    for (int i = 0; i < 5; ++i) {
        // Five directions from -0.8 to 0.8 radians, a fan centred on the right where the swarm is.
        // The arrows start 50 pixels out to clear the queen's corners at about 39.
        const float a = -0.8f + 0.4f * static_cast<float>(i);
        paintArrow(c, 220.0f + 50.0f * std::cos(a), 200.0f + 50.0f * std::sin(a), 220.0f + 150.0f * std::cos(a),
                   200.0f + 150.0f * std::sin(a), rgb(255, 120, 30, 0.7f));
    }
    paintSwarm(c, 430.0f, 200.0f, 70.0f, 26, 23U, 0.0f);
    paintBar(c, 170.0f, 270.0f, 270.0f, 0.35f, amber);
}

void queenRanges(Canvas& c) {
    paintQueen(c, 260.0f, 210.0f, 26.0f);
    paintDashedRing(c, 260.0f, 210.0f, 90.0f, red);
    paintDashedRing(c, 260.0f, 210.0f, 170.0f, yellow);
    paintMothership(c, 520.0f, 120.0f, 2.6f);
}

void shieldQueen(Canvas& c) {
    paintQueen(c, 300.0f, 200.0f, 32.0f);
    c.paint(guiart::circle(300.0f, 200.0f, 62.0f), rgb(80, 180, 255, 0.18f));
    c.paint(guiart::ring(300.0f, 200.0f, 62.0f, 2.0f), rgb(120, 210, 255));
    paintSwarm(c, 470.0f, 150.0f, 40.0f, 10, 37U, pi);
    paintMothership(c, 130.0f, 270.0f, -0.5f);
    // The tip lies about 70 pixels from the queen's centre, so the arrow ends just outside the
    // bubble of radius 62.
    paintArrow(c, 165.0f, 255.0f, 235.0f, 225.0f, cyan);
}

void supportShip(Canvas& c) {
    paintQueen(c, 180.0f, 220.0f, 30.0f);
    paintShip(c, 420.0f, 120.0f, 16.0f, -0.3f, green);
    c.paint(guiart::ring(420.0f, 120.0f, 26.0f, 1.0f), green, 0.7f);
    paintPlanet(c, 520.0f, 290.0f, 30.0f, rgb(170, 120, 90));
    paintArrow(c, 440.0f, 140.0f, 500.0f, 250.0f, rgb(0, 255, 0, 0.7f));
    paintArrow(c, 395.0f, 130.0f, 225.0f, 205.0f, rgb(0, 255, 0, 0.7f));
}

void unitMovement(Canvas& c) {
    paintMothership(c, 140.0f, 260.0f, 0.0f);
    paintArrow(c, 175.0f, 250.0f, 320.0f, 170.0f, cyan);
    c.paint(guiart::circle(330.0f, 165.0f, 5.0f), cyan);
    paintArrow(c, 335.0f, 165.0f, 470.0f, 200.0f, cyan);
    c.paint(guiart::circle(480.0f, 205.0f, 5.0f), cyan);
    paintArrow(c, 480.0f, 205.0f, 560.0f, 120.0f, green);
    // The translucent ship stands on the last waypoint, and its angle of -0.8 matches the green
    // arrow leaving there, so the arrow reads as the facing on arrival.
    paintShip(c, 480.0f, 205.0f, 14.0f, -0.8f, rgb(19, 217, 246, 0.5f));
}

void weaponSystems(Canvas& c) {
    paintMothership(c, 160.0f, 240.0f, -0.2f);
    const float cx = 160.0f;
    const float cy = 240.0f;
    // The -0.25 here is close to the direction from ship to queen, atan2(-90, 290) or about -0.3.
    // Moving either of them means adjusting this angle too.
    c.paint(guiart::ringSector(cx, cy, 40.0f, 230.0f, -0.25f, 0.35f), rgb(255, 193, 23, 0.18f));
    paintQueen(c, 450.0f, 150.0f, 28.0f);
    c.paint(guiart::ring(450.0f, 150.0f, 40.0f, 1.5f), red);
    c.paint(guiart::capsule(450.0f, 105.0f, 450.0f, 195.0f, 1.0f), red);
    c.paint(guiart::capsule(405.0f, 150.0f, 495.0f, 150.0f, 1.0f), red);
    for (int i = 0; i < 3; ++i) {
        paintPanel(c, 230.0f + 60.0f * static_cast<float>(i), 320.0f, 280.0f + 60.0f * static_cast<float>(i), 360.0f);
        c.paint(guiart::circle(255.0f + 60.0f * static_cast<float>(i), 340.0f, 8.0f), i == 0 ? amber : cyan);
    }
}

void powerControl(Canvas& c) {
    paintPanel(c, 140.0f, 100.0f, 500.0f, 320.0f);
    c.paint(guiart::ring(320.0f, 190.0f, 55.0f, 6.0f), rgb(0, 40, 70));
    // The limits 49 and 61 are the dark ring's 55 minus and plus its 6. Painted second, the amber
    // lies over that ring like the filled part of a gauge.
    c.paint(guiart::ringSector(320.0f, 190.0f, 49.0f, 61.0f, -pi / 2.0f, pi * 0.8f), amber);
    paintPanel(c, 180.0f, 265.0f, 300.0f, 300.0f);
    paintPanel(c, 340.0f, 265.0f, 460.0f, 300.0f);
    c.paint(guiart::circle(240.0f, 282.0f, 8.0f), rgb(120, 210, 255));
    c.paint(guiart::polygon({{400.0f, 272.0f}, {410.0f, 292.0f}, {390.0f, 292.0f}}), red);
}

// --- galaxy topics -----------------------------------------------------------

struct MapSystem {
    float x;
    float y;
};

// The order matters: paintMap's links refer to systems by index, and index 0 is the one painted
// green. The galaxy drawings repeat these coordinates as plain numbers, such as the fort at (300,
// 270) on index 2, so moving a system means changing them as well.
const std::vector<MapSystem> mapSystems = {{110, 300}, {190, 210}, {300, 270}, {260, 130}, {390, 180},
                                           {420, 300}, {520, 110}, {540, 240}, {170, 90}};

void paintMap(Canvas& c) {
    const int links[][2] = {{0, 1}, {1, 2}, {1, 3}, {3, 4}, {2, 4}, {4, 5}, {4, 6}, {6, 7}, {5, 7}, {3, 8}, {2, 5}};
    // Links go first so that the sun dots cover their ends. The indices are not checked and must
    // stay below mapSystems.size().
    for (const auto& link : links) {
        const MapSystem& a = mapSystems[static_cast<std::size_t>(link[0])];
        const MapSystem& b = mapSystems[static_cast<std::size_t>(link[1])];
        paintLink(c, a.x, a.y, b.x, b.y);
    }
    for (std::size_t i = 0; i < mapSystems.size(); ++i) {
        paintSystem(c, mapSystems[i].x, mapSystems[i].y, i == 0 ? green : cyan);
    }
}

void galaxyObjective(Canvas& c) {
    paintMap(c);
    paintQueen(c, 540.0f, 240.0f, 12.0f);
    paintQueen(c, 520.0f, 110.0f, 12.0f);
    paintArrow(c, 510.0f, 235.0f, 320.0f, 270.0f, red);
    c.paint(guiart::ring(110.0f, 300.0f, 30.0f, 1.5f), green);
}

void galaxyControls(Canvas& c) {
    paintMap(c);
    paintShip(c, 190.0f, 210.0f, 12.0f, -0.6f, cyan);
    // Runs from system 1 towards system 3 at (260, 130) and stops about 18 pixels short, on that
    // system's ring.
    paintArrow(c, 200.0f, 200.0f, 250.0f, 145.0f, green);
    paintPanel(c, 30.0f, 30.0f, 130.0f, 70.0f);
    c.paint(guiart::polygon({{70, 40}, {95, 50}, {70, 60}}), cyan);
}

void galaxyFleetManager(Canvas& c) {
    paintPanel(c, 330.0f, 150.0f, 600.0f, 370.0f);
    for (int i = 0; i < 6; ++i) {
        // Three tiles to a row: i = 4 falls in column 1, row 1, at (445, 300). Only the first row
        // gets ships, the first of them larger, and the second row stays empty.
        const float x = 365.0f + 80.0f * static_cast<float>(i % 3);
        const float y = 210.0f + 90.0f * static_cast<float>(i / 3);
        paintPanel(c, x - 30.0f, y - 30.0f, x + 30.0f, y + 30.0f);
        if (i < 3) {
            paintShip(c, x, y, i == 0 ? 18.0f : 12.0f, -pi / 2.0f, cyan);
        }
    }
    paintShip(c, 160.0f, 200.0f, 30.0f, -pi / 2.0f, cyan);
    paintArrow(c, 210.0f, 200.0f, 320.0f, 200.0f, green);
}

void galaxyForts(Canvas& c) {
    paintMap(c);
    paintFort(c, 190.0f, 210.0f, amber);
    paintFort(c, 300.0f, 270.0f, cyan);
}

void galaxyFortsExtract(Canvas& c) {
    paintMap(c);
    paintFort(c, 300.0f, 270.0f, amber);
    paintShip(c, 210.0f, 285.0f, 8.0f, pi, amber);
    // Leads from the fort on system 2 to the home system, ending 20 pixels short of it, with the
    // small ship facing the same way.
    paintArrow(c, 285.0f, 275.0f, 130.0f, 298.0f, amber);
}

void galaxyFortsAttack(Canvas& c) {
    paintMap(c);
    paintFort(c, 390.0f, 180.0f, cyan);
    paintQueen(c, 520.0f, 110.0f, 12.0f);
    // Follows the link between systems 4 and 6, so the attack is seen to travel along a lane of
    // the map.
    paintArrow(c, 405.0f, 170.0f, 505.0f, 118.0f, red);
}

void galaxyDrones(Canvas& c) {
    paintMap(c);
    paintQueen(c, 540.0f, 240.0f, 12.0f);
    paintShip(c, 480.0f, 215.0f, 7.0f, 0.4f, green);
    // Systems 4 and 7 have no link between them, so this path crosses open space.
    paintArrow(c, 395.0f, 185.0f, 470.0f, 210.0f, green);
}

void paintResourceRow(Canvas& c, const Color& color, float ratio) {
    paintPanel(c, 80.0f, 60.0f, 560.0f, 120.0f);
    c.paint(guiart::circle(120.0f, 90.0f, 14.0f), color);
    paintBar(c, 160.0f, 90.0f, 520.0f, ratio, color);
}

void galaxyMetal(Canvas& c) {
    paintResourceRow(c, rgb(200, 200, 210), 0.6f);
    paintMap(c);
    paintFort(c, 300.0f, 270.0f, amber);
}

void galaxyResearch(Canvas& c) {
    paintResourceRow(c, rgb(120, 120, 255), 0.4f);
    c.paint(guiart::ring(320.0f, 250.0f, 50.0f, 2.0f), cyan);
    // The handle starts 35 pixels right and down of the lens centre, a distance of 49.5, which
    // puts it on the ring of radius 50.
    c.paint(guiart::capsule(355.0f, 285.0f, 400.0f, 330.0f, 6.0f), cyan);
}

void galaxyRank(Canvas& c) {
    paintResourceRow(c, amber, 0.8f);
    std::vector<std::pair<float, float>> star;
    for (int i = 0; i < 10; ++i) {
        // Ten corners 36 degrees apart, alternating between radius 60 and 25, make a five-pointed
        // star. Starting at -pi / 2 puts the first tip at the top, at (320, 200).
        const float r = i % 2 == 0 ? 60.0f : 25.0f;
        const float a = -pi / 2.0f + pi * static_cast<float>(i) / 5.0f;
        star.emplace_back(320.0f + r * std::cos(a), 260.0f + r * std::sin(a));
    }
    c.paint(guiart::polygon(star), rgb(255, 193, 23, 0.45f));
    c.paint(guiart::outlineOf(guiart::polygon(star), 1.5f), amber);
}

// --- designer topics ---------------------------------------------------------

constexpr float gridX = 180.0f;
constexpr float gridY = 60.0f;
// Ten cells of 28 make the designer grid 280 pixels square, from 180 to 460 across and 60 to 340
// down.
constexpr float cell = 28.0f;

void builderControls(Canvas& c) {
    paintGrid(c, gridX, gridY, 10, 10, cell);
    for (int row = 2; row < 8; ++row) {
        for (int column = 3; column < 7; ++column) {
            paintCell(c, gridX, gridY, cell, column, row, cyan);
        }
    }
    paintCell(c, gridX, gridY, cell, 4, 1, amber);
    paintCell(c, gridX, gridY, cell, 5, 1, amber);
    paintPanel(c, 30.0f, 60.0f, 150.0f, 340.0f);
    for (int i = 0; i < 5; ++i) {
        paintPanel(c, 50.0f, 80.0f + 50.0f * static_cast<float>(i), 130.0f, 115.0f + 50.0f * static_cast<float>(i));
    }
}

// layers counts the colours including the cyan core, and only its being above 2 matters. With 3,
// two rings of armour surround a core of 2 by 4 cells; with 2, one ring surrounds a core of 4 by
// 6.
void builderArmor(Canvas& c, int layers) {
    paintGrid(c, gridX, gridY, 10, 10, cell);
    for (int row = 1; row < 9; ++row) {
        for (int column = 2; column < 8; ++column) {
            const bool edge = row == 1 || row == 8 || column == 2 || column == 7;
            const bool second = layers > 2 && (row == 2 || row == 7 || column == 3 || column == 6);
            // edge is tested first because second is also true for some outer cells, such as row
            // 1, column 3.
            paintCell(c, gridX, gridY, cell, column, row, edge ? rgb(160, 170, 190) : second ? rgb(110, 120, 140) : cyan);
        }
    }
}

// The topic table holds plain function pointers that take only a canvas, so the layer count is
// bound in these two wrappers.
void builderArmor3(Canvas& c) { builderArmor(c, 3); }
void builderArmor2(Canvas& c) { builderArmor(c, 2); }

void builderRotation(Canvas& c) {
    paintGrid(c, gridX, gridY, 10, 10, cell);
    paintCell(c, gridX, gridY, cell, 4, 4, amber);
    paintCell(c, gridX, gridY, cell, 5, 4, amber);
    // Five cells across and four and a half down is (320, 186), the shared centre of the two amber
    // cells, so the arc and the sector turn about the pair and not about one cell.
    const float cx = gridX + cell * 5.0f;
    const float cy = gridY + cell * 4.5f;
    c.paint(guiart::ringSector(cx, cy, 55.0f, 58.0f, 0.0f, 1.2f), green);
    paintArrow(c, cx + 56.0f * std::cos(1.0f), cy + 56.0f * std::sin(1.0f), cx + 56.0f * std::cos(1.25f),
               cy + 56.0f * std::sin(1.25f), green);
    c.paint(guiart::ringSector(cx, cy, 0.0f, 200.0f, -pi / 2.0f, 0.4f), rgb(255, 193, 23, 0.15f));
}

void builderResearch(Canvas& c) {
    paintPanel(c, 120.0f, 70.0f, 520.0f, 330.0f);
    const float columns[] = {180.0f, 320.0f, 460.0f};
    for (int i = 0; i < 3; ++i) {
        c.paint(guiart::circle(columns[i], 150.0f, 22.0f), rgb(19, 217, 246, 0.35f));
        c.paint(guiart::ring(columns[i], 150.0f, 22.0f, 1.2f), cyan);
        paintBar(c, columns[i] - 40.0f, 230.0f, columns[i] + 40.0f, 0.3f + 0.3f * static_cast<float>(i), amber);
    }
    paintArrow(c, 205.0f, 150.0f, 290.0f, 150.0f, cyan);
    paintArrow(c, 345.0f, 150.0f, 430.0f, 150.0f, cyan);
}

void wavesIntro(Canvas& c) {
    paintQueen(c, 470.0f, 120.0f, 20.0f);
    paintQueen(c, 540.0f, 200.0f, 16.0f);
    paintQueen(c, 460.0f, 280.0f, 18.0f);
    paintPlanet(c, 160.0f, 210.0f, 50.0f, rgb(60, 140, 220));
    paintMothership(c, 280.0f, 200.0f, 0.0f);
    paintShip(c, 260.0f, 150.0f, 12.0f, 0.0f, cyan);
    paintShip(c, 260.0f, 250.0f, 12.0f, 0.0f, cyan);
    paintPanel(c, 30.0f, 330.0f, 260.0f, 372.0f);
    for (int i = 0; i < 5; ++i) {
        // The first three markers are lit and the last two grey, showing progress through a row of
        // five.
        c.paint(guiart::circle(60.0f + 45.0f * static_cast<float>(i), 351.0f, 9.0f), i < 3 ? queenOrange : rgb(80, 80, 90));
    }
}

// One slide. fileName is relative to the output folder and carries its own subfolder; draw paints
// only the topic, as the background and the frame are added by slidePictures.
struct Topic {
    const char* fileName;
    void (*draw)(Canvas&);
};

// The row order is the order of the returned pictures and so of the tiles on the contact sheet.
// File names must be unique, since each one becomes an output path.
const Topic topics[] = {
    {"TUTORIAL/OBJECTIVE_SLIDE.png", objective},
    {"TUTORIAL/QUEEN_SPAWN.png", queenSpawn},
    {"TUTORIAL/QUEEN_RANGES.png", queenRanges},
    {"TUTORIAL/SHIELD_QUEEN.png", shieldQueen},
    {"TUTORIAL/SUPPORT_SHIP.png", supportShip},
    {"TUTORIAL/UNIT_MOVEMENT.png", unitMovement},
    {"TUTORIAL/WEAPON_SYSTEMS.png", weaponSystems},
    {"TUTORIAL/POWER_CONTROL.png", powerControl},
    {"TUTORIAL/TUTORIAL_GALAXY_OBJECTIVE.png", galaxyObjective},
    {"TUTORIAL/TUTORIAL_GALAXY_CONTROLS.png", galaxyControls},
    {"TUTORIAL/TUTORIAL_GALAXY_FLEET_MANAGER.png", galaxyFleetManager},
    {"TUTORIAL/TUTORIAL_GALAXY_FORTS.png", galaxyForts},
    {"TUTORIAL/TUTORIAL_GALAXY_FORTS_EXTRACT.png", galaxyFortsExtract},
    {"TUTORIAL/TUTORIAL_GALAXY_FORTS_ATTACK.png", galaxyFortsAttack},
    {"TUTORIAL/TUTORIAL_GALAXY_DRONES.png", galaxyDrones},
    {"TUTORIAL/TUTORIAL_GALAXY_RESOURCES_METAL.png", galaxyMetal},
    {"TUTORIAL/TUTORIAL_GALAXY_RESOURCES_RESEARCH.png", galaxyResearch},
    {"TUTORIAL/TUTORIAL_GALAXY_RESOURCES_RANK.png", galaxyRank},
    {"TUTORIAL/TUTORIAL_BUILDER_CONTROLS.png", builderControls},
    {"TUTORIAL/TUTORIAL_BUILDER_ARMOR_3.png", builderArmor3},
    {"TUTORIAL/TUTORIAL_BUILDER_ARMOR_2.png", builderArmor2},
    {"TUTORIAL/TUTORIAL_BUILDER_ROTATION.png", builderRotation},
    {"TUTORIAL/TUTORIAL_BUILDER_RESEARCH.png", builderResearch},
    {"TUTORIAL/TUTORIAL_SLIDE_WAVES_INTRO.png", wavesIntro},
};

}  // namespace

std::vector<SlidePicture> slidePictures() {
    std::vector<SlidePicture> pictures;
    for (const Topic& topic : topics) {
        Canvas canvas(slideWidth, slideHeight);
        // The star field is opaque and covers the whole canvas, so it has to come before the
        // topic; the frame comes last so that no drawing covers the rim.
        paintSpace(canvas);
        topic.draw(canvas);
        paintFrame(canvas);
        // The canvas is moved to spare a copy of its pixels and must not be used after this line.
        pictures.push_back({topic.fileName, std::move(canvas)});
    }
    return pictures;
}

}  // namespace tutorialart
