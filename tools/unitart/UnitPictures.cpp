#include "UnitPictures.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "ValueNoise.h"
#include "engine/base/Random.h"

namespace unitart {

using guiart::Canvas;
using guiart::Color;
using guiart::Distance;
using guiart::ValueNoise;

namespace {

constexpr float pi = 3.14159265f;

// The queens' palette and the player's.
constexpr Color alienHull{0.15f, 0.075f, 0.035f, 0.96f};
constexpr Color amber{1.0f, 0.59f, 0.12f, 1.0f};
constexpr Color hotAmber{1.0f, 0.86f, 0.5f, 1.0f};
constexpr Color coldCyan{0.55f, 0.95f, 1.0f, 1.0f};

Color grey(float level, float alpha) { return Color{level, level, level, alpha}; }
Color withAlpha(Color color, float alpha) { return Color{color.r, color.g, color.b, alpha}; }

float smoothstep(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

Color mix(const Color& a, const Color& b, float t) {
    return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// A regular polygon of `sides` corners, the first at `startDegrees` (y down).
Distance regularPolygon(float cx, float cy, float radius, int sides, float startDegrees) {
    std::vector<std::pair<float, float>> points;
    for (int i = 0; i < sides; ++i) {
        const float a = (startDegrees + 360.0f * static_cast<float>(i) / static_cast<float>(sides)) * pi / 180.0f;
        points.emplace_back(cx + radius * std::cos(a), cy + radius * std::sin(a));
    }
    return guiart::polygon(std::move(points));
}

// A soft round light: gaussian falloff that reaches nothing at `radius`.
void paintGlow(Canvas& canvas, float cx, float cy, float radius, const Color& color, float spread = 0.38f) {
    canvas.paintField([=](float x, float y) {
        const float r = std::hypot(x - cx, y - cy) / radius;
        const float a = std::exp(-r * r / (2.0f * spread * spread)) * smoothstep(1.0f, 0.8f, r);
        return withAlpha(color, color.a * a);
    });
}

// A flame from its root at (cx, rootY) licking `length` pixels along `dir`
// (+1 down, -1 up in the picture), `width` wide at its root: white-hot inside,
// the outer colour at its fringe.
void paintFlame(Canvas& canvas, float cx, float rootY, float length, float width, float dir, const Color& inner,
                const Color& outer) {
    canvas.paintField([=](float x, float y) {
        const float along = (y - rootY) * dir / length;  // 0 at the root, 1 at the tip
        if (along < -0.15f || along > 1.0f) {
            return Color{0.0f, 0.0f, 0.0f, 0.0f};
        }
        const float halfWidth = width * 0.5f * (1.0f - std::max(along, 0.0f)) * (along < 0.0f ? 1.0f + along * 4.0f : 1.0f);
        if (halfWidth <= 0.0f) {
            return Color{0.0f, 0.0f, 0.0f, 0.0f};
        }
        const float across = std::fabs(x - cx) / halfWidth;
        const float body = std::exp(-across * across * 2.2f) * smoothstep(1.0f, 0.55f, along);
        const float heat = std::exp(-across * across * 6.0f) * (1.0f - along);
        Color c = mix(outer, inner, std::clamp(heat * 1.4f, 0.0f, 1.0f));
        c.a = std::clamp(body * 1.2f, 0.0f, 1.0f);
        return c;
    });
}

// --- Hull surface -----------------------------------------------------------

// One hull cell: a flat-topped hexagon (the renderer turns it a quarter turn
// into the pointy-topped lattice) with a darker panel inside a light rim.
Canvas hexCell() {
    Canvas canvas(128, 128);
    const Distance hex = regularPolygon(64.0f, 64.0f, 62.0f, 6, 0.0f);
    canvas.paint(hex, grey(0.58f, 0.94f));
    canvas.paint(regularPolygon(64.0f, 64.0f, 44.0f, 6, 0.0f), grey(0.68f, 0.6f));
    canvas.paint(guiart::outlineOf(regularPolygon(64.0f, 64.0f, 58.0f, 6, 0.0f), 3.0f), guiart::white);
    return canvas;
}

// The outlined cell: the same rim over an almost clear panel.
Canvas hexCellOutlined() {
    Canvas canvas(128, 128);
    const Distance hex = regularPolygon(64.0f, 64.0f, 58.0f, 6, 0.0f);
    canvas.paint(hex, grey(1.0f, 0.08f));
    canvas.paint(guiart::outlineOf(hex, 3.0f), grey(1.0f, 0.9f));
    return canvas;
}

// A planet surface tile: mottled grey rock with craters, its edge fading so
// that overlapping tiles blend into one surface.
Canvas planetPattern() {
    const int size = 128;
    Canvas canvas(size, size);
    const ValueNoise coarse(6, 9011);
    const ValueNoise fine(23, 4271);
    canvas.paintField([&](float x, float y) {
        const float u = x / static_cast<float>(size);
        const float v = y / static_cast<float>(size);
        const float level = 0.62f + 0.26f * coarse.at(u, v) + 0.12f * fine.at(u, v);
        const float r = std::hypot(x - 64.0f, y - 64.0f);
        return grey(level, smoothstep(64.0f, 40.0f, r));
    });
    engine::RandomGenerator random(5113);
    for (int i = 0; i < 9; ++i) {
        const float cx = 24.0f + random.nextFraction() * 80.0f;
        const float cy = 24.0f + random.nextFraction() * 80.0f;
        const float radius = 4.0f + random.nextFraction() * 10.0f;
        canvas.paint(guiart::circle(cx, cy, radius), grey(0.5f, 0.55f));
        canvas.paint(guiart::ring(cx + radius * 0.12f, cy + radius * 0.12f, radius, 1.2f), grey(1.0f, 0.5f));
    }
    return canvas;
}

// --- The player's sheet -----------------------------------------------------

Canvas rechargeDot(const Color& color) {
    Canvas canvas(32, 32);
    paintGlow(canvas, 16.0f, 16.0f, 16.0f, withAlpha(color, 0.85f));
    canvas.paint(guiart::circle(16.0f, 16.0f, 4.0f), mix(color, guiart::white, 0.6f));
    return canvas;
}

// A bolt pointing left (the bullet turns it to its heading): a white-hot head
// with a tapering tail, white so that the bullet's colour tints it.
Canvas boltSprite() {
    Canvas canvas(48, 16);
    Canvas trail(48, 16);
    trail.paint(guiart::polygon({{7.0f, 4.0f}, {46.0f, 7.5f}, {46.0f, 8.5f}, {7.0f, 12.0f}}), grey(1.0f, 0.7f));
    trail.blur(1.6f);
    canvas.drawOver(trail, 0, 0);
    paintGlow(canvas, 10.0f, 8.0f, 8.0f, grey(1.0f, 0.9f));
    canvas.paint(guiart::capsule(7.0f, 8.0f, 20.0f, 8.0f, 2.6f), guiart::white);
    return canvas;
}

// The player's missile, nose up: a pale body, a cyan band and four fins.
Canvas missileSprite() {
    Canvas canvas(24, 64);
    const Distance fins = guiart::unite(guiart::polygon({{7.0f, 44.0f}, {1.5f, 58.0f}, {7.0f, 56.0f}}),
                                        guiart::polygon({{17.0f, 44.0f}, {22.5f, 58.0f}, {17.0f, 56.0f}}));
    canvas.paint(fins, Color{0.62f, 0.68f, 0.74f, 1.0f});
    const Distance body = guiart::unite(guiart::roundedBox(12.0f, 36.0f, 4.8f, 21.0f, 3.0f),
                                        guiart::polygon({{7.2f, 16.0f}, {12.0f, 3.0f}, {16.8f, 16.0f}}));
    canvas.paint(body, Color{0.86f, 0.9f, 0.94f, 1.0f});
    canvas.paint(guiart::roundedBox(12.0f, 22.0f, 4.8f, 2.0f, 0.5f), coldCyan);
    canvas.paint(guiart::roundedBox(12.0f, 57.5f, 3.6f, 1.8f, 0.8f), Color{0.25f, 0.28f, 0.32f, 1.0f});
    canvas.paint(guiart::outlineOf(body, 0.6f), Color{0.45f, 0.5f, 0.56f, 1.0f});
    return canvas;
}

// A round plasma shell and the puff it leaves behind.
Canvas plasmaOrb(int size) {
    Canvas canvas(size, size);
    const float c = static_cast<float>(size) / 2.0f;
    paintGlow(canvas, c, c, c, grey(1.0f, 0.9f), 0.42f);
    canvas.paint(guiart::circle(c, c, c * 0.36f), guiart::white);
    return canvas;
}

Canvas plasmaPuff(int size) {
    Canvas canvas(size, size);
    const float c = static_cast<float>(size) / 2.0f;
    paintGlow(canvas, c, c, c, grey(1.0f, 0.75f), 0.34f);
    return canvas;
}

Canvas barrelFlameSmall() {
    Canvas canvas(32, 64);
    paintFlame(canvas, 16.0f, 60.0f, 56.0f, 20.0f, -1.0f, Color{1.0f, 1.0f, 0.9f, 1.0f}, Color{1.0f, 0.62f, 0.2f, 1.0f});
    return canvas;
}

// --- The queens' sheet ------------------------------------------------------

// The light swarm ship's gun: a round mount (its pivot 20 pixels above the
// picture's foot) and a barrel pointing up.
Canvas lightEnemyTurret() {
    Canvas canvas(48, 64);
    const Distance barrel = guiart::roundedBox(24.0f, 22.0f, 3.6f, 18.0f, 2.0f);
    canvas.paint(barrel, alienHull);
    canvas.paint(guiart::outlineOf(barrel, 0.9f), amber);
    canvas.paint(guiart::circle(24.0f, 5.5f, 2.6f), hotAmber);
    const Distance mount = guiart::circle(24.0f, 44.0f, 13.0f);
    canvas.paint(mount, alienHull);
    canvas.paint(guiart::outlineOf(mount, 1.3f), amber);
    canvas.paint(guiart::circle(24.0f, 44.0f, 4.5f), withAlpha(amber, 0.8f));
    return canvas;
}

// The reactor's armoured socket: a dark hexagon with an amber rim, a
// recessed ring and six bolts.
Canvas queenReactorBase() {
    Canvas canvas(192, 192);
    const float c = 96.0f;
    const Distance socket = regularPolygon(c, c, 90.0f, 6, 30.0f);
    canvas.paint(socket, alienHull);
    canvas.paint(guiart::outlineOf(regularPolygon(c, c, 87.0f, 6, 30.0f), 2.5f), amber);
    canvas.paint(guiart::circle(c, c, 72.0f), Color{0.08f, 0.04f, 0.02f, 0.9f});
    canvas.paint(guiart::ring(c, c, 72.0f, 1.2f), withAlpha(amber, 0.65f));
    for (int i = 0; i < 6; ++i) {
        const float a = (static_cast<float>(i) * 60.0f) * pi / 180.0f;
        canvas.paint(guiart::circle(c + 80.0f * std::cos(a), c + 80.0f * std::sin(a), 3.2f), hotAmber);
    }
    return canvas;
}

// The outer core: six ring segments of unequal length, so its spin shows.
Canvas queenReactorOuterCore() {
    Canvas canvas(160, 160);
    const float c = 80.0f;
    canvas.paintField([=](float x, float y) {
        const float r = std::hypot(x - c, y - c);
        float a = std::atan2(y - c, x - c) / (2.0f * pi);
        a -= std::floor(a);
        const float segment = a * 6.0f - std::floor(a * 6.0f);
        const float gap = std::floor(a * 6.0f) == 0.0f ? 0.3f : 0.12f;
        const float inBand = smoothstep(9.0f, 7.0f, std::fabs(r - 66.0f));
        const float inSegment = smoothstep(0.0f, 0.03f, segment - gap);
        const float heat = smoothstep(9.0f, 0.0f, r - 60.0f) * smoothstep(57.0f, 62.0f, r);
        Color color = mix(amber, hotAmber, heat);
        color.a = inBand * inSegment;
        return color;
    });
    paintGlow(canvas, c, c, 80.0f, withAlpha(amber, 0.25f), 0.5f);
    return canvas;
}

// The inner core: a white-hot disc with three vanes.
Canvas queenReactorInnerCore() {
    Canvas canvas(96, 96);
    const float c = 48.0f;
    paintGlow(canvas, c, c, 48.0f, withAlpha(amber, 0.6f), 0.45f);
    for (int i = 0; i < 3; ++i) {
        const float a = (static_cast<float>(i) * 120.0f + 15.0f) * pi / 180.0f;
        canvas.paint(guiart::capsule(c, c, c + 38.0f * std::cos(a), c + 38.0f * std::sin(a), 3.2f), hotAmber);
    }
    canvas.paint(guiart::circle(c, c, 18.0f), Color{1.0f, 0.95f, 0.8f, 1.0f});
    canvas.paint(guiart::ring(c, c, 18.0f, 1.4f), amber);
    return canvas;
}

Canvas queenReactorGlow() {
    Canvas canvas(256, 256);
    paintGlow(canvas, 128.0f, 128.0f, 128.0f, withAlpha(amber, 0.85f), 0.34f);
    return canvas;
}

// The queen's engine block, nozzle down; its foot is the mount point.
Canvas queenEngine() {
    Canvas canvas(96, 64);
    const Distance block =
        guiart::polygon({{26.0f, 4.0f}, {70.0f, 4.0f}, {82.0f, 44.0f}, {76.0f, 60.0f}, {20.0f, 60.0f}, {14.0f, 44.0f}});
    canvas.paint(block, alienHull);
    canvas.paint(guiart::outlineOf(block, 1.5f), amber);
    for (int i = 0; i < 3; ++i) {
        const float y = 16.0f + static_cast<float>(i) * 12.0f;
        canvas.paint(guiart::capsule(28.0f, y, 68.0f, y, 1.2f), withAlpha(amber, 0.55f));
    }
    canvas.paint(guiart::roundedBox(48.0f, 58.0f, 24.0f, 3.0f, 2.0f), hotAmber);
    return canvas;
}

Canvas queenEngineFlame() {
    Canvas canvas(64, 128);
    paintFlame(canvas, 32.0f, 6.0f, 118.0f, 44.0f, 1.0f, Color{1.0f, 0.95f, 0.75f, 1.0f}, amber);
    return canvas;
}

// A launch bay: a dark octagon with an amber rim, a black shaft and hazard
// ticks round it (the doors open from its centre).
Canvas queenSpawnPointBase() {
    Canvas canvas(160, 160);
    const float c = 80.0f;
    const Distance bay = regularPolygon(c, c, 76.0f, 8, 22.5f);
    canvas.paint(bay, alienHull);
    canvas.paint(guiart::outlineOf(regularPolygon(c, c, 73.0f, 8, 22.5f), 2.2f), amber);
    canvas.paint(guiart::circle(c, c, 42.0f), Color{0.02f, 0.01f, 0.0f, 1.0f});
    canvas.paint(guiart::ring(c, c, 42.0f, 1.5f), withAlpha(amber, 0.8f));
    for (int i = 0; i < 16; ++i) {
        const float a = (static_cast<float>(i) * 22.5f + 11.25f) * pi / 180.0f;
        canvas.paint(guiart::capsule(c + 50.0f * std::cos(a), c + 50.0f * std::sin(a), c + 62.0f * std::cos(a),
                                     c + 62.0f * std::sin(a), 2.0f),
                     withAlpha(hotAmber, 0.7f));
    }
    return canvas;
}

// The bay's light: a soft amber glow with three spiral arms (it spins).
Canvas spawnGlow() {
    Canvas canvas(128, 128);
    const float c = 64.0f;
    canvas.paintField([=](float x, float y) {
        const float r = std::hypot(x - c, y - c) / 64.0f;
        const float a = std::atan2(y - c, x - c);
        const float arms = 0.5f + 0.5f * std::cos(3.0f * a + r * 7.0f);
        const float fall = std::exp(-r * r * 3.0f) * smoothstep(1.0f, 0.85f, r);
        Color color = mix(amber, hotAmber, std::exp(-r * r * 12.0f));
        color.a = fall * (0.35f + 0.65f * arms);
        return color;
    });
    return canvas;
}

Canvas enemyEngine() {
    Canvas canvas(32, 32);
    paintGlow(canvas, 16.0f, 16.0f, 16.0f, withAlpha(amber, 0.8f));
    canvas.paint(guiart::roundedBox(16.0f, 12.0f, 6.0f, 5.0f, 2.0f), alienHull);
    canvas.paint(guiart::roundedBox(16.0f, 16.5f, 5.0f, 1.5f, 1.0f), hotAmber);
    return canvas;
}

Canvas enemyShipEngine() {
    Canvas canvas(32, 48);
    paintFlame(canvas, 16.0f, 6.0f, 40.0f, 16.0f, 1.0f, Color{1.0f, 0.93f, 0.7f, 1.0f}, amber);
    return canvas;
}

Canvas engineLight() {
    Canvas canvas(128, 128);
    paintGlow(canvas, 64.0f, 64.0f, 64.0f, Color{1.0f, 0.82f, 0.55f, 0.8f}, 0.3f);
    return canvas;
}

// A bright shard of hull flung out by an explosion (drawn additively).
Canvas debrisShard() {
    Canvas canvas(32, 32);
    Canvas halo(32, 32);
    const Distance shard = guiart::polygon({{16.0f, 4.0f}, {27.0f, 26.0f}, {7.0f, 22.0f}});
    halo.paint(shard, grey(1.0f, 0.8f));
    halo.blur(2.0f);
    canvas.drawOver(halo, 0, 0);
    canvas.paint(shard, grey(0.75f, 1.0f));
    canvas.paint(guiart::outlineOf(shard, 0.8f), guiart::white);
    return canvas;
}

// --- The bullets-and-flames sheet ------------------------------------------

Canvas decorGlow() {
    Canvas canvas(64, 64);
    const float c = 32.0f;
    canvas.paintField([=](float x, float y) {
        const float dx = x - c;
        const float dy = y - c;
        const float r = std::hypot(dx, dy) / 32.0f;
        const float rays = std::max(std::exp(-dx * dx / 5.0f), std::exp(-dy * dy / 5.0f)) * smoothstep(1.0f, 0.2f, r);
        const float ringLight = std::exp(-(r - 0.45f) * (r - 0.45f) / 0.004f);
        return grey(1.0f, std::clamp(rays * 0.8f + ringLight * 0.6f, 0.0f, 1.0f) * smoothstep(1.0f, 0.9f, r));
    });
    return canvas;
}

Canvas beamMiddle() {
    Canvas canvas(32, 32);
    canvas.paintField([](float, float y) {
        const float d = std::fabs(y - 16.0f);
        return grey(1.0f, std::max(smoothstep(3.5f, 2.0f, d), std::exp(-d * d / 30.0f) * 0.6f) * smoothstep(16.0f, 13.0f, d));
    });
    return canvas;
}

Canvas engineGlowFlame(int width, int height) {
    Canvas canvas(width, height);
    const auto w = static_cast<float>(width);
    const auto h = static_cast<float>(height);
    paintFlame(canvas, w / 2.0f, h * 0.08f, h * 0.9f, w * 0.72f, 1.0f, guiart::white, Color{0.6f, 0.85f, 1.0f, 1.0f});
    return canvas;
}

Canvas blueBarrelFlame() {
    Canvas canvas(64, 128);
    paintFlame(canvas, 32.0f, 122.0f, 116.0f, 40.0f, -1.0f, guiart::white, Color{0.35f, 0.65f, 1.0f, 1.0f});
    return canvas;
}


// --- Beams, blasts and markers ---------------------------------------------

// Where a beam strikes: a white-hot point in a soft halo with four short
// spikes, white so that the beam's colour tints it (drawn additively).
Canvas beamHitGlow() {
    Canvas canvas(64, 64);
    const float c = 32.0f;
    paintGlow(canvas, c, c, 32.0f, grey(1.0f, 0.75f), 0.36f);
    canvas.paintField([=](float x, float y) {
        const float dx = x - c;
        const float dy = y - c;
        const float r = std::hypot(dx, dy) / 32.0f;
        const float spikes = std::max(std::exp(-dx * dx / 3.0f), std::exp(-dy * dy / 3.0f)) * smoothstep(0.9f, 0.1f, r);
        return grey(1.0f, spikes * 0.7f);
    });
    canvas.paint(guiart::circle(c, c, 5.0f), guiart::white);
    return canvas;
}

// The glow where a queen's mining beam meets a planet: a long soft amber
// lens with a hot seam along its middle (drawn additively).
Canvas resourceBeamGlow() {
    Canvas canvas(128, 64);
    const float cx = 64.0f;
    const float cy = 32.0f;
    canvas.paintField([=](float x, float y) {
        const float u = (x - cx) / 64.0f;
        const float v = (y - cy) / 32.0f;
        const float r = std::sqrt(u * u + v * v);
        const float body = std::exp(-r * r * 4.0f) * smoothstep(1.0f, 0.85f, r);
        const float seam = std::exp(-v * v * 90.0f) * smoothstep(1.0f, 0.3f, std::fabs(u));
        Color color = mix(amber, hotAmber, std::clamp(seam + body * 0.3f, 0.0f, 1.0f));
        color.a = std::clamp(body * 0.85f + seam * 0.8f, 0.0f, 1.0f);
        return color;
    });
    return canvas;
}

// A queen's death flash: a white-hot core inside an amber fireball, a thin
// shock ring and eight uneven rays (drawn additively, grown and faded).
Canvas queenExplosionFlash() {
    Canvas canvas(256, 256);
    const float c = 128.0f;
    const ValueNoise rays(16, 7121);
    canvas.paintField([&](float x, float y) {
        const float dx = x - c;
        const float dy = y - c;
        const float r = std::hypot(dx, dy) / 128.0f;
        float a = std::atan2(dy, dx) / (2.0f * pi);
        a -= std::floor(a);
        const float spokes = std::pow(0.5f + 0.5f * std::cos(a * 2.0f * pi * 8.0f), 6.0f);
        const float reach = 0.55f + 0.4f * rays.at(a, 0.37f);
        const float ray = spokes * smoothstep(reach, reach * 0.3f, r);
        const float ball = std::exp(-r * r * 9.0f);
        const float shock = std::exp(-(r - 0.78f) * (r - 0.78f) / 0.0008f) * 0.55f;
        const float edge = smoothstep(1.0f, 0.92f, r);
        Color color = mix(amber, Color{1.0f, 1.0f, 0.95f, 1.0f}, std::clamp(ball * 1.6f, 0.0f, 1.0f));
        color.a = std::clamp(ball + ray * 0.7f + shock, 0.0f, 1.0f) * edge;
        return color;
    });
    canvas.paint(guiart::circle(c, c, 14.0f), guiart::white);
    return canvas;
}

// A ship's death flash (and a big bullet's blast): a white core in an
// orange fireball with six soft spikes, small enough to sit on a swarm ship
// at its peak size of 2 (drawn additively, grown and faded).
Canvas shipExplosionFlash() {
    Canvas canvas(128, 128);
    const float c = 64.0f;
    const ValueNoise rays(12, 3301);
    canvas.paintField([&](float x, float y) {
        const float dx = x - c;
        const float dy = y - c;
        const float r = std::hypot(dx, dy) / 64.0f;
        float a = std::atan2(dy, dx) / (2.0f * pi);
        a -= std::floor(a);
        const float spokes = std::pow(0.5f + 0.5f * std::cos(a * 2.0f * pi * 6.0f + 0.4f), 8.0f);
        const float reach = 0.6f + 0.35f * rays.at(a, 0.61f);
        const float ray = spokes * smoothstep(reach, reach * 0.2f, r);
        const float ball = std::exp(-r * r * 7.0f);
        const float edge = smoothstep(1.0f, 0.9f, r);
        Color color = mix(Color{1.0f, 0.42f, 0.1f, 1.0f}, Color{1.0f, 0.97f, 0.85f, 1.0f}, std::clamp(ball * 1.5f, 0.0f, 1.0f));
        color.a = std::clamp(ball * 1.1f + ray * 0.6f, 0.0f, 1.0f) * edge;
        return color;
    });
    return canvas;
}

// A destroyer's loss: a cold white-blue flash, wider and quieter than the
// queen's, with a bright shock ring and a few long streaks (drawn
// additively at up to 15 times its size).
Canvas destroyerExplosionFlash() {
    Canvas canvas(256, 256);
    const float c = 128.0f;
    const ValueNoise streaks(24, 5519);
    canvas.paintField([&](float x, float y) {
        const float dx = x - c;
        const float dy = y - c;
        const float r = std::hypot(dx, dy) / 128.0f;
        float a = std::atan2(dy, dx) / (2.0f * pi);
        a -= std::floor(a);
        const float streak = std::pow(streaks.at(a, 0.2f), 5.0f) * 2.5f * smoothstep(0.95f, 0.15f, r);
        const float ball = std::exp(-r * r * 12.0f);
        const float shock = std::exp(-(r - 0.62f) * (r - 0.62f) / 0.0015f) * 0.7f;
        const float edge = smoothstep(1.0f, 0.9f, r);
        Color color = mix(Color{0.35f, 0.75f, 1.0f, 1.0f}, guiart::white, std::clamp(ball * 1.4f, 0.0f, 1.0f));
        color.a = std::clamp(ball + streak * 0.5f + shock, 0.0f, 1.0f) * edge;
        return color;
    });
    canvas.paint(guiart::circle(c, c, 10.0f), guiart::white);
    return canvas;
}

// --- The star's light ---------------------------------------------------------

// The star's light sprite is drawn by its own program, which reads no
// texture: a clear square that gives the sprite its size.
Canvas clearSquare() { return Canvas(512, 512); }

// A soft round luminance for the god rays' light: bright in the middle,
// fading smoothly to nothing at the rim (white, tinted by its users).
Canvas sunLuminance() {
    Canvas canvas(256, 256);
    paintGlow(canvas, 128.0f, 128.0f, 128.0f, grey(1.0f, 1.0f), 0.3f);
    return canvas;
}

// One ghost of the lens flare: a faint disc with a brighter rim and a warm
// fringe just outside it, as light scattered in a lens would leave.
Canvas flareGhost() {
    Canvas canvas(256, 256);
    const float c = 128.0f;
    canvas.paintField([=](float x, float y) {
        const float r = std::hypot(x - c, y - c) / 128.0f;
        const float disc = smoothstep(0.82f, 0.7f, r) * 0.35f;
        const float rim = std::exp(-(r - 0.76f) * (r - 0.76f) / 0.002f) * 0.8f;
        const float fringe = std::exp(-(r - 0.86f) * (r - 0.86f) / 0.002f) * 0.35f;
        Color color = mix(Color{0.75f, 0.9f, 1.0f, 1.0f}, Color{1.0f, 0.72f, 0.4f, 1.0f},
                          std::clamp(fringe / 0.35f, 0.0f, 1.0f));
        color.a = std::clamp(disc + rim + fringe, 0.0f, 1.0f) * smoothstep(1.0f, 0.95f, r);
        return color;
    });
    return canvas;
}

// A thin white ring with a faint inner glow, tinted by its users (the
// mothership's outline ring and the parts' overlays).
Canvas outlineCircle() {
    Canvas canvas(256, 256);
    const float c = 128.0f;
    canvas.paintField([=](float x, float y) {
        const float r = std::hypot(x - c, y - c);
        const float inner = std::exp(-(r - 118.0f) * (r - 118.0f) / 40.0f) * smoothstep(124.0f, 112.0f, r);
        return grey(1.0f, inner * 0.35f);
    });
    canvas.paint(guiart::ring(c, c, 123.0f, 2.2f), guiart::white);
    return canvas;
}

// The guard order over a destroyer: a shield crest in a thin ring, drawn
// as the interface's other white symbols are (translucent body, white edge).
Canvas guardShieldSymbol() {
    Canvas canvas(64, 64);
    canvas.paint(guiart::ring(32.0f, 32.0f, 28.0f, 1.0f), grey(1.0f, 0.6f));
    const Distance crest = guiart::polygon({{32.0f, 12.0f},
                                            {47.0f, 17.0f},
                                            {46.0f, 32.0f},
                                            {40.0f, 43.0f},
                                            {32.0f, 50.0f},
                                            {24.0f, 43.0f},
                                            {18.0f, 32.0f},
                                            {17.0f, 17.0f}});
    canvas.paint(crest, grey(1.0f, 0.45f));
    canvas.paint(guiart::outlineOf(crest, 0.9f), guiart::white);
    canvas.paint(guiart::capsule(32.0f, 18.0f, 32.0f, 43.0f, 1.3f), guiart::white);
    return canvas;
}

// The warp gate, seen from above: a heavy outer ring of eight armoured
// segments with cyan field emitters, the swirling field inside and a bright
// eye at its centre.
Canvas warpGate() {
    const int size = 512;
    Canvas canvas(size, size);
    const float c = static_cast<float>(size) / 2.0f;
    const Color frame{0.16f, 0.2f, 0.26f, 0.98f};
    const Color frameEdge{0.5f, 0.6f, 0.7f, 1.0f};
    // The field: spiral arms fading toward the frame.
    canvas.paintField([=](float x, float y) {
        const float r = std::hypot(x - c, y - c) / 200.0f;
        const float a = std::atan2(y - c, x - c);
        const float arms = 0.5f + 0.5f * std::cos(4.0f * a - r * 9.0f);
        const float fall = smoothstep(1.0f, 0.75f, r);
        Color color = mix(coldCyan, guiart::white, std::exp(-r * r * 14.0f));
        color.a = fall * (0.18f + 0.4f * arms * r + 0.7f * std::exp(-r * r * 10.0f));
        return color;
    });
    const Distance outer = guiart::subtract(guiart::circle(c, c, 246.0f), guiart::circle(c, c, 204.0f));
    for (int i = 0; i < 8; ++i) {
        const float a0 = (static_cast<float>(i) * 45.0f + 4.0f) * pi / 180.0f;
        const float a1 = (static_cast<float>(i) * 45.0f + 41.0f) * pi / 180.0f;
        const float am = (static_cast<float>(i) * 45.0f + 22.5f) * pi / 180.0f;
        const Distance wedge = guiart::polygon({{c, c},
                                                {c + 300.0f * std::cos(a0), c + 300.0f * std::sin(a0)},
                                                {c + 300.0f * std::cos(am), c + 300.0f * std::sin(am)},
                                                {c + 300.0f * std::cos(a1), c + 300.0f * std::sin(a1)}});
        const Distance segment = [outer, wedge](float x, float y) { return std::max(outer(x, y), wedge(x, y)); };
        canvas.paint(segment, frame);
        canvas.paint(guiart::outlineOf(segment, 1.5f), frameEdge);
        // A field emitter on each segment's inner edge.
        const float ex = c + 204.0f * std::cos(am);
        const float ey = c + 204.0f * std::sin(am);
        paintGlow(canvas, ex, ey, 34.0f, withAlpha(coldCyan, 0.9f));
        canvas.paint(guiart::circle(ex, ey, 7.0f), mix(coldCyan, guiart::white, 0.6f));
        // Light strips along the segment.
        for (int k = 1; k < 4; ++k) {
            const float ak = a0 + (a1 - a0) * static_cast<float>(k) / 4.0f;
            canvas.paint(guiart::capsule(c + 214.0f * std::cos(ak), c + 214.0f * std::sin(ak),
                                         c + 238.0f * std::cos(ak), c + 238.0f * std::sin(ak), 1.6f),
                         withAlpha(coldCyan, 0.55f));
        }
    }
    canvas.paint(guiart::ring(c, c, 200.0f, 1.2f), withAlpha(coldCyan, 0.7f));
    canvas.paint(guiart::circle(c, c, 10.0f), guiart::white);
    return canvas;
}

}  // namespace

std::vector<Picture> unitPictures() {
    std::vector<Picture> pictures;
    pictures.push_back({"hex_128.png", hexCell()});
    pictures.push_back({"hex_outlined_128.png", hexCellOutlined()});
    pictures.push_back({"planet_pattern_1.png", planetPattern()});
    pictures.push_back({"turret_recharge_dot_friendly.png", rechargeDot(coldCyan)});
    pictures.push_back({"bullet_sprite.png", boltSprite()});
    pictures.push_back({"missile.png", missileSprite()});
    pictures.push_back({"bullet_big.png", plasmaOrb(64)});
    pictures.push_back({"bullet_big_trail_0.png", plasmaPuff(32)});
    pictures.push_back({"barrel_flame_small.png", barrelFlameSmall()});
    pictures.push_back({"QUEEN_PARTS/light_enemy_turret.png", lightEnemyTurret()});
    pictures.push_back({"turret_recharge_dot_queen.png", rechargeDot(amber)});
    pictures.push_back({"QUEEN_PARTS/queen_reactor_base.png", queenReactorBase()});
    pictures.push_back({"QUEEN_PARTS/queen_reactor_outer_core.png", queenReactorOuterCore()});
    pictures.push_back({"QUEEN_PARTS/queen_reactor_inner_core.png", queenReactorInnerCore()});
    pictures.push_back({"QUEEN_PARTS/queen_reactor_glow_effect.png", queenReactorGlow()});
    pictures.push_back({"queen_engine_flame.png", queenEngineFlame()});
    pictures.push_back({"QUEEN_PARTS/queen_spawn_point_base.png", queenSpawnPointBase()});
    pictures.push_back({"QUEEN_PARTS/spawn_glow_sprite.png", spawnGlow()});
    pictures.push_back({"queen_engine.png", queenEngine()});
    pictures.push_back({"enemy_engine.png", enemyEngine()});
    pictures.push_back({"enemy_ship_engine.png", enemyShipEngine()});
    pictures.push_back({"engine_light_128.png", engineLight()});
    pictures.push_back({"exp_triangle.png", debrisShard()});
    pictures.push_back({"laser_beam_middle_white.png", beamMiddle()});
    pictures.push_back({"beam_hit_glow.png", beamHitGlow()});
    pictures.push_back({"recource_beam_glow.png", resourceBeamGlow()});
    pictures.push_back({"exp_queen_0.png", queenExplosionFlash()});
    pictures.push_back({"exp_sprite_1.png", shipExplosionFlash()});
    pictures.push_back({"exp_frigate_0.png", destroyerExplosionFlash()});
    pictures.push_back({"empty_512.png", clearSquare()});
    pictures.push_back({"sun_luminance.png", sunLuminance()});
    pictures.push_back({"lighttexture.png", flareGhost()});
    pictures.push_back({"circ_outline.png", outlineCircle()});
    pictures.push_back({"shieldsymbol.png", guardShieldSymbol()});
    pictures.push_back({"galaxy_warp_gate.png", warpGate()});
    return pictures;
}

std::vector<Picture> effectSheetFrames() {
    std::vector<Picture> frames;
    frames.push_back({"big_bullet_white.png", plasmaOrb(64)});
    frames.push_back({"big_bullet_trail_white_0.png", plasmaPuff(32)});
    frames.push_back({"big_bullet_decor_glow.png", decorGlow()});
    frames.push_back({"blue_barrel_flame_big.png", blueBarrelFlame()});
    frames.push_back({"beam_hit_glow.png", beamHitGlow()});
    frames.push_back({"laser_beam_middle_white.png", beamMiddle()});
    frames.push_back({"large_engine_glow_flame.png", engineGlowFlame(64, 160)});
    frames.push_back({"medium_engine_glow_flame.png", engineGlowFlame(48, 112)});
    return frames;
}

}  // namespace unitart
