#pragma once
// StarsLayer is the deep-space backdrop of the battle, the score screen and
// the end scene: 130 star sprites of one additive batch in four depth
// classes over the gas clouds (GasCloudsNode) it owns. A camera move drifts
// each star by its depth's share of the move (a jump of more than 1000
// points counts as 500) and scrolls the clouds along; a star leaving one
// edge comes back at the opposite edge at a random height or width. The two
// nearer classes (60 stars) twinkle, their scale pulsing with a noise-driven
// phase; zooming changes nothing, since the layer is not part of the zoomed
// world.
//
// The creating scene sets starFieldCloudColorId and starFieldEndOfGameMode
// first; create reads both. Stars are built once, by initStars (the battle
// and score screen call it) or, in end-of-game mode, at the first
// renderStars. The owner calls renderStars every frame and, in battle,
// scrollStars on every camera move.
//
// Stars and clouds draw from the visual stream (engine::visualRandom), so a
// battle's own numbers are the same with or without its star field. Each
// layer owns its twinkle noise.
//
// Ownership: the clouds and the star batch are children; the records are
// the layer's. Main thread only, with a GL context.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"

namespace engine {
class Sprite;
class SpriteBatchNode;
}  // namespace engine

namespace game {

class GasCloudsNode;
class PerlinNoise;

// The gas-cloud colour id the next star field is made with.
extern int32_t starFieldCloudColorId;
// The next star field builds its stars at its first renderStars.
extern bool starFieldEndOfGameMode;

struct StarRecord {
    engine::Sprite* sprite = nullptr;
    engine::Point position;
    int32_t depth = 0;
    float baseScale = 1.0f;
    float parallaxJitter = 0.0f;
};

class StarsLayer : public engine::Layer {
public:
    static constexpr int32_t fullStarCount = 130;

    StarsLayer() = default;
    ~StarsLayer() override;

    // Autoreleased; null when the clouds cannot be made.
    static StarsLayer* create();
    bool init() override;
    void onExit() override;

    // Builds the stars; a second call only logs "STARSLAYER ALREADY INITED".
    void initStars();
    // Advances the clock, builds the stars in end-of-game mode, twinkles the
    // near stars and renders the clouds.
    virtual void renderStars(float seconds);
    // The camera moved the world by (dx, dy).
    void scrollStars(float dx, float dy);
    // Recolours the clouds (a battle learns its system's colour late).
    void setCloudColorId(int32_t colorId);

    // The parallax factor of a depth class, before a star's own jitter.
    static float depthFactor(int32_t depth);

    std::vector<StarRecord> stars;
    int32_t starCount = 0;
    int32_t width = 0;
    int32_t height = 0;
    float clock = 0.0f;
    GasCloudsNode* gasClouds = nullptr;
    engine::SpriteBatchNode* batch = nullptr;
    bool endOfGameMode = false;
    int32_t cloudColorId = 0;
    // The last twinkle phase, 0 to 1.
    float twinkle = 0.0f;

private:
    void addStar(const engine::Point& at, const std::string& frameName, int32_t depth, float scale, uint8_t opacity,
                 float jitterRange);

    std::unique_ptr<PerlinNoise> noise_;
};

}  // namespace game
