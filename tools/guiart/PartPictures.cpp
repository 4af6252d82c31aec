#include "PartPictures.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace guiart {

namespace {

constexpr float pi = 3.14159265f;

// The queens' palette: a dark hull lit by amber.
constexpr Color alienHull{0.15f, 0.075f, 0.035f, 0.96f};
constexpr Color alienPlate{0.24f, 0.12f, 0.05f, 0.96f};
constexpr Color amber{1.0f, 0.59f, 0.12f, 1.0f};
constexpr Color hotAmber{1.0f, 0.86f, 0.5f, 1.0f};

Color faded(Color color, float alpha) {
    color.a *= alpha;
    return color;
}

// A regular polygon of `sides` corners, the first at `startDegrees` (y down).
Distance regularPolygon(float cx, float cy, float radius, int sides, float startDegrees) {
    std::vector<std::pair<float, float>> points;
    for (int i = 0; i < sides; ++i) {
        const float a = (startDegrees + 360.0f * static_cast<float>(i) / static_cast<float>(sides)) * pi / 180.0f;
        points.emplace_back(cx + radius * std::cos(a), cy + radius * std::sin(a));
    }
    return polygon(std::move(points));
}

// --- Catalogue marks ----------------------------------------------------------

// A hexagon mark: a solid rim round a translucent face with a small core.
Canvas hexDecor(int size) {
    Canvas canvas(size, size);
    const float c = static_cast<float>(size) * 0.5f;
    const float r = c - 2.0f;
    const float rim = std::max(1.0f, static_cast<float>(size) / 32.0f);
    canvas.paint(regularPolygon(c, c, r, 6, 30.0f), Color{1.0f, 1.0f, 1.0f, 0.22f});
    canvas.paint(outlineOf(regularPolygon(c, c, r - rim, 6, 30.0f), rim), white);
    canvas.paint(regularPolygon(c, c, r * 0.36f, 6, 30.0f), Color{1.0f, 1.0f, 1.0f, 0.8f});
    return canvas;
}

// The small armour's mark: a sharp dot under its own soft halo, as the large
// armour parts get theirs drawn.
Canvas absorberDot() {
    Canvas canvas(64, 64);
    canvas.paint(circle(32.0f, 32.0f, 11.0f), white);
    Canvas halo(64, 64);
    halo.paint(circle(32.0f, 32.0f, 11.0f), white);
    halo.blur(6.0f);
    canvas.drawOver(halo, 0, 0);
    return canvas;
}

// --- Opponents' gun turrets -------------------------------------------------

// How one gun is proportioned. The head turns about its centre on the base's
// centre; the barrel's root lies `barrelRoot` pixels above the head's foot
// (the battle puts the barrel there), under the head.
struct GunPlan {
    int baseSize;
    int headWidth;
    int headHeight;
    int barrelWidth;
    int barrelLength;
    float barrelRoot;
    int bolts;
};

constexpr GunPlan queenGun{240, 200, 180, 40, 150, 120.0f, 8};
constexpr GunPlan heavyGun{140, 128, 110, 24, 92, 65.0f, 6};

// An armoured socket: a plate with cut corners, a rim, a recessed ring and bolts.
Canvas gunBase(const GunPlan& plan) {
    const auto size = static_cast<float>(plan.baseSize);
    Canvas canvas(plan.baseSize, plan.baseSize);
    const float c = size * 0.5f;
    const float r = c - 4.0f;
    const Distance plate = regularPolygon(c, c, r, 8, 22.5f);
    canvas.paint(plate, alienHull);
    canvas.paint(outlineOf(regularPolygon(c, c, r - 3.0f, 8, 22.5f), size / 110.0f), amber);
    canvas.paint(circle(c, c, r * 0.74f), alienPlate);
    canvas.paint(ring(c, c, r * 0.74f, size / 200.0f), faded(amber, 0.6f));
    for (int i = 0; i < plan.bolts; ++i) {
        const float a = (static_cast<float>(i) + 0.5f) * 2.0f * pi / static_cast<float>(plan.bolts);
        canvas.paint(circle(c + r * 0.86f * std::cos(a), c + r * 0.86f * std::sin(a), size / 80.0f), hotAmber);
    }
    return canvas;
}

// The base's lights: amber ticks round the socket and two arcs of glow.
Canvas gunBaseDecor(const GunPlan& plan) {
    const auto size = static_cast<float>(plan.baseSize);
    Canvas canvas(plan.baseSize, plan.baseSize);
    const float c = size * 0.5f;
    const float r = c - 4.0f;
    for (int i = 0; i < 24; ++i) {
        const float a = static_cast<float>(i) * 15.0f * pi / 180.0f;
        const float inner = r * (i % 3 == 0 ? 0.78f : 0.81f);
        canvas.paint(capsule(c + inner * std::cos(a), c + inner * std::sin(a), c + r * 0.84f * std::cos(a),
                             c + r * 0.84f * std::sin(a), size / 240.0f),
                     faded(hotAmber, i % 3 == 0 ? 0.9f : 0.5f));
    }
    canvas.paintField([=](float x, float y) {
        const float d = std::hypot(x - c, y - c) / r;
        const float band = std::exp(-std::pow((d - 0.64f) / 0.05f, 2.0f));
        const float side = std::fabs(std::cos(std::atan2(y - c, x - c)));
        return faded(amber, 0.55f * band * side * side);
    });
    return canvas;
}

// The head's outline (y down): a broad armoured shell, shoulders at the
// back, a chamfered brow at the front where the barrel leaves it.
Distance headShape(const GunPlan& plan) {
    const auto w = static_cast<float>(plan.headWidth);
    const auto h = static_cast<float>(plan.headHeight);
    return polygon({{w * 0.36f, h * 0.05f}, {w * 0.64f, h * 0.05f}, {w * 0.77f, h * 0.22f}, {w * 0.86f, h * 0.60f},
                    {w * 0.80f, h * 0.90f}, {w * 0.64f, h * 0.97f}, {w * 0.36f, h * 0.97f}, {w * 0.20f, h * 0.90f},
                    {w * 0.14f, h * 0.60f}, {w * 0.23f, h * 0.22f}});
}

Canvas gunHead(const GunPlan& plan) {
    const auto w = static_cast<float>(plan.headWidth);
    const auto h = static_cast<float>(plan.headHeight);
    Canvas canvas(plan.headWidth, plan.headHeight);
    const Distance shell = headShape(plan);
    canvas.paint(shell, alienHull);
    // A raised spine from the brow to the back.
    const Distance spine = roundedBox(w * 0.5f, h * 0.52f, w * 0.1f, h * 0.34f, w * 0.04f);
    canvas.paint(spine, alienPlate);
    canvas.paint(outlineOf(spine, w / 200.0f), faded(amber, 0.55f));
    canvas.paint(outlineOf(shell, w / 110.0f), amber);
    return canvas;
}

// The head's lights: vents down both flanks and a hot eye on the spine.
Canvas gunHeadDecor(const GunPlan& plan) {
    const auto w = static_cast<float>(plan.headWidth);
    const auto h = static_cast<float>(plan.headHeight);
    Canvas canvas(plan.headWidth, plan.headHeight);
    for (int i = 0; i < 3; ++i) {
        const float y = h * (0.46f + 0.12f * static_cast<float>(i));
        const float half = w / 220.0f;
        canvas.paint(capsule(w * 0.24f, y, w * 0.34f, y + h * 0.04f, half), faded(hotAmber, 0.85f));
        canvas.paint(capsule(w * 0.76f, y, w * 0.66f, y + h * 0.04f, half), faded(hotAmber, 0.85f));
    }
    const float eyeY = h * 0.74f;
    canvas.paintField([=](float x, float y) {
        const float d = std::hypot(x - w * 0.5f, y - eyeY) / (w * 0.09f);
        return faded(amber, 0.8f * std::exp(-d * d * 2.0f));
    });
    canvas.paint(circle(w * 0.5f, eyeY, w * 0.035f), hotAmber);
    return canvas;
}

// The barrel, muzzle up, its root at the picture's foot: a dark tube between
// amber rails, a collar near the root and a glowing muzzle ring.
Canvas gunBarrel(const GunPlan& plan) {
    const auto w = static_cast<float>(plan.barrelWidth);
    const auto l = static_cast<float>(plan.barrelLength);
    Canvas canvas(plan.barrelWidth, plan.barrelLength);
    const Distance tube = roundedBox(w * 0.5f, l * 0.5f + 2.0f, w * 0.32f, l * 0.5f - 3.0f, w * 0.12f);
    canvas.paint(tube, alienHull);
    canvas.paint(outlineOf(tube, w / 26.0f), amber);
    canvas.paint(capsule(w * 0.5f, l * 0.14f, w * 0.5f, l * 0.82f, w / 22.0f), faded(amber, 0.45f));
    const Distance collar = roundedBox(w * 0.5f, l * 0.86f, w * 0.46f, l * 0.045f, w * 0.08f);
    canvas.paint(collar, alienPlate);
    canvas.paint(outlineOf(collar, w / 30.0f), amber);
    const Distance muzzle = roundedBox(w * 0.5f, l * 0.07f, w * 0.42f, l * 0.035f, w * 0.08f);
    canvas.paint(muzzle, hotAmber);
    return canvas;
}

void addGun(std::vector<Picture>& pictures, const GunPlan& plan, const std::vector<std::string>& names) {
    pictures.push_back({names[0], gunBase(plan)});
    pictures.push_back({names[1], gunHead(plan)});
    pictures.push_back({names[2], gunBarrel(plan)});
    pictures.push_back({names[3], gunBaseDecor(plan)});
    pictures.push_back({names[4], gunHeadDecor(plan)});
}

}  // namespace

std::vector<Picture> partPictures() {
    std::vector<Picture> pictures;
    pictures.push_back({"part_decor_hex_big.png", hexDecor(64)});
    pictures.push_back({"part_decor_hex_small.png", hexDecor(32)});
    pictures.push_back({"damage_absorber_dot_small.png", absorberDot()});
    addGun(pictures, queenGun,
           {"QUEEN_PARTS/QUEEN_TURRET_BASE.png", "QUEEN_PARTS/QUEEN_TURRET_TURRET.png",
            "QUEEN_PARTS/QUEEN_TURRET_BARREL.png", "QUEEN_PARTS/QUEEN_TURRET_BASE_DECOR.png",
            "QUEEN_PARTS/QUEEN_TURRET_TURRET_DECOR.png"});
    addGun(pictures, heavyGun,
           {"QUEEN_PARTS/heavy_enemy_turret_base.png", "QUEEN_PARTS/heavy_enemy_turret_turret.png",
            "QUEEN_PARTS/heavy_enemy_turret_barrel.png", "QUEEN_PARTS/heavy_enemy_turret_base_decor.png",
            "QUEEN_PARTS/heavy_enemy_turret_decor.png"});
    return pictures;
}

}  // namespace guiart
