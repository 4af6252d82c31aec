#pragma once
// What the map's glow was blurred from: the overlay's shapes (the suns,
// planets and moons as dots, the fleet's ring, routes and trails) and the
// glowing icons (the queens'), each icon as its four corners on the screen,
// its colour and its opacity. The map keeps its blurred glow while what the
// overlay draws stays close to what it was blurred from: the same shapes in
// the same order, no corner more than `pointTolerance` points from where it
// stood, no colour more than `levelTolerance` levels off. The suns flicker,
// the planets orbit and the queens' icons pulse by a fraction of a point a
// frame, and each such frame would run both blur passes; kept, the glow lies
// at most a quarter point from where a fresh one would (at the steep edge of
// a bright sun's glow up to a dozen levels in a few pixels; the eye sees the
// same glow). A moved camera, a new shape or a fading one comes past the
// tolerance at once, whatever the frame rate: the test is what is drawn, not
// time, so at 5 frames a second the passes run on most frames.

#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Types.h"

namespace engine {
class Sprite;
struct ShapeVertex;
}  // namespace engine

namespace game {

class MapGlowSource {
public:
    static constexpr float pointTolerance = 0.25f;
    static constexpr int levelTolerance = 2;

    // The overlay's triangles, copied.
    void setShapes(const engine::ShapeVertex* vertices, uint32_t count);
    // An icon as its sprite now stands on the screen (no parent).
    void addIcon(engine::Sprite& icon);

    // Whether this source lies within the tolerance of `other`.
    bool closeTo(const MapGlowSource& other) const;

private:
    struct Icon {
        engine::Point corners[4];
        engine::RgbColor colour;
        uint8_t opacity = 0;
        const void* texture = nullptr;
    };

    std::vector<engine::ShapeVertex> shapes_;
    std::vector<Icon> icons_;
};

}  // namespace game
