#include "GalaxyPictures.h"

#include <algorithm>
#include <cmath>

#include "SymbolStyle.h"

namespace guiart {

namespace {

constexpr float pi = symbolPi;

// A soft white light of the shape under the picture.
void addGlow(Canvas& canvas, const Distance& shape, float sigma, float strength) {
    Canvas glow(canvas.width(), canvas.height());
    glow.paint(shape, white);
    glow.blur(sigma);
    glow.scaleAlpha(strength);
    glow.drawOver(canvas, 0, 0);
    canvas = glow;
}

// A warhead on its way: a slim missile pointing up with four fins, a band
// round its body and the light of its engine below.
Canvas nuke() {
    Canvas canvas(48, 48);
    const Distance body = unite(capsule(24.0f, 14.0f, 24.0f, 36.0f, 5.0f),
                                polygon({{24.0f, 3.0f}, {29.0f, 14.0f}, {19.0f, 14.0f}}));
    const Distance fins = unite(polygon({{19.5f, 29.0f}, {12.0f, 40.0f}, {19.5f, 37.0f}}),
                                polygon({{28.5f, 29.0f}, {36.0f, 40.0f}, {28.5f, 37.0f}}));
    paintSymbol(canvas, fins, 0.3f);
    paintSymbol(canvas, body);
    canvas.paint(capsule(20.0f, 20.0f, 28.0f, 20.0f, 0.9f), white);
    canvas.paint(circle(24.0f, 26.5f, 2.2f), white);
    addGlow(canvas, circle(24.0f, 43.0f, 3.0f), 2.5f, 0.9f);
    return canvas;
}

// A defence fort's shot: a short bright bolt in a halo.
Canvas defenceBullet() {
    Canvas canvas(32, 32);
    const Distance bolt = capsule(16.0f, 7.0f, 16.0f, 25.0f, 3.0f);
    canvas.paint(bolt, withAlpha(0.55f));
    canvas.paint(capsule(16.0f, 8.5f, 16.0f, 20.0f, 1.3f), white);
    addGlow(canvas, bolt, 3.0f, 0.7f);
    return canvas;
}

// An attack drone seen from above: an arrowhead hull between two rotor
// rings, its sensor eye at the front.
Canvas drone() {
    Canvas canvas(48, 48);
    const Distance hull = polygon({{24.0f, 5.0f}, {33.0f, 27.0f}, {30.0f, 37.0f}, {24.0f, 33.0f}, {18.0f, 37.0f},
                                   {15.0f, 27.0f}});
    for (const float x : {10.5f, 37.5f}) {
        canvas.paint(capsule(x < 24.0f ? x + 5.0f : x - 5.0f, 28.0f, x < 24.0f ? 17.0f : 31.0f, 26.0f, 1.0f), white);
        canvas.paint(circle(x, 30.0f, 6.5f), withAlpha(0.18f));
        canvas.paint(ring(x, 30.0f, 6.5f, 0.8f), white);
        canvas.paint(circle(x, 30.0f, 1.4f), white);
    }
    paintSymbol(canvas, hull);
    canvas.paint(circle(24.0f, 15.0f, 2.4f), white);
    return canvas;
}

// A queen's death on the map: a white-hot core in an orange fireball, a
// shock ring and streaks of debris thrown out at uneven lengths.
Canvas queenExplosion() {
    constexpr int side = 256;
    constexpr float c = side / 2.0f;
    Canvas canvas(side, side);
    Canvas streaks(side, side);
    constexpr int rays = 26;
    for (int i = 0; i < rays; ++i) {
        const float k = static_cast<float>(i);
        const float angle = 2.0f * pi * (k + 0.4f * std::sin(k * 2.3f)) / rays;
        const float length = 70.0f + 38.0f * (0.5f + 0.5f * std::sin(k * 5.1f + 1.0f));
        const float half = 2.2f + 1.2f * (0.5f + 0.5f * std::cos(k * 3.7f));
        const float dx = std::cos(angle);
        const float dy = std::sin(angle);
        // A thin wedge from the fireball's edge to its tip.
        streaks.paint(polygon({{c + 24.0f * dx - half * dy, c + 24.0f * dy + half * dx},
                               {c + length * dx, c + length * dy},
                               {c + 24.0f * dx + half * dy, c + 24.0f * dy - half * dx}}),
                      Color{1.0f, 0.8f, 0.45f, 0.75f});
    }
    streaks.blur(1.0f);
    canvas.drawOver(streaks, 0, 0);
    Canvas shock(side, side);
    shock.paint(ring(c, c, 96.0f, 4.0f), Color{1.0f, 0.7f, 0.35f, 0.8f});
    shock.blur(5.0f);
    shock.paint(ring(c, c, 96.0f, 0.9f), Color{1.0f, 0.9f, 0.7f, 0.7f});
    canvas.drawOver(shock, 0, 0);
    Canvas fire(side, side);
    fire.paintField([](float x, float y) {
        const float r = std::hypot(x - c, y - c) / c;
        const float core = std::exp(-r * r * 60.0f);
        const float ball = std::exp(-r * r * 14.0f);
        const float a = std::clamp(core + ball, 0.0f, 1.0f);
        // White at the core through yellow to a deep orange.
        const float g = std::clamp(0.42f + 0.58f * core + 0.25f * ball, 0.0f, 1.0f);
        const float b = std::clamp(0.08f + 0.92f * core, 0.0f, 1.0f);
        return Color{1.0f, g, b, a};
    });
    canvas.drawOver(fire, 0, 0);
    return canvas;
}

}  // namespace

std::vector<Picture> galaxyPictures() {
    std::vector<Picture> pictures;
    pictures.push_back({"galaxy_nuke.png", nuke()});
    pictures.push_back({"galaxy_defense_weapon_bullet.png", defenceBullet()});
    pictures.push_back({"galaxy_drone.png", drone()});
    pictures.push_back({"galaxy_queen_exp_sprite.png", queenExplosion()});
    return pictures;
}

}  // namespace guiart
