#pragma once
// GasCloudsNode paints the coloured nebula behind the star fields of the
// battle, score and end screens and of the menu background. Three layers of
// cloud sprites slowly turn; each layer is drawn additively into a
// full-screen render texture of its own, and that texture reaches the
// node's canvas through the fog program ("BlurGlow.vsh" + "game_bg_fog.fsh"),
// which tints it with a gas colour and masks it with a blurred cloud image
// ("gas_cloud_<layer>_blurred.png", on texture unit 3). The third layer holds
// ten small clouds ("cloud_small_1.png") that drift with the camera at two
// parallax rates and wrap round the screen; the first two ("blend_test_2.png",
// twenty clouds each) only turn.
//
// The owner calls renderClouds once per frame before the node is drawn; the
// canvas, the node's child, then shows the result. Cloud placement, turning
// speeds and scales are drawn from the generator the creator names: the
// game generator by default, the visual stream in a battle, whose own
// numbers must not depend on what is drawn (main thread).
//
// Ownership: the canvas is a child; each layer holds its texture, mask sprite
// and batch. Main thread only, with the GL context current.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Types.h"
#include "engine/scene/Node.h"

namespace engine {
class GLProgram;
class RandomGenerator;
class RenderTexture;
class Sprite;
class SpriteBatchNode;
}  // namespace engine

namespace game {

class GasCloudsNode;

// The gas colour pair (first, second) of a background colour id 0 to 4;
// black for any other id.
std::pair<engine::RgbColor, engine::RgbColor> gasCloudColors(int32_t colorId);

struct GasCloud {
    engine::Sprite* sprite = nullptr;
    engine::Point position;
    // Degrees per second.
    float rotationSpeed = 0.0f;
};

class GasCloudLayer {
public:
    GasCloudLayer() = default;
    ~GasCloudLayer();
    GasCloudLayer(const GasCloudLayer&) = delete;
    GasCloudLayer& operator=(const GasCloudLayer&) = delete;

    int32_t index = 0;
    std::vector<GasCloud> clouds;
    engine::RenderTexture* layerTexture = nullptr;  // retained
    engine::Sprite* maskSprite = nullptr;            // retained, never drawn
    engine::SpriteBatchNode* batch = nullptr;        // retained
    GasCloudsNode* owner = nullptr;
};

class GasCloudsNode : public engine::Node {
public:
    static constexpr int32_t layerCount = 3;
    // The texture unit the fog program reads the mask from.
    static constexpr uint32_t maskTextureUnit = 3;

    GasCloudsNode() = default;
    ~GasCloudsNode() override;

    // Construction and setup; null when setup fails. The generator must
    // outlive the node; null means the calling thread's game generator.
    static GasCloudsNode* create(int32_t colorId, engine::RandomGenerator* random = nullptr);
    // Builds the canvas and the three layers in the colours of `colorId`.
    virtual bool setup(int32_t colorId);
    // Tints the layers with the colours of another id.
    void setColorId(int32_t colorId);

    // Turns every cloud by its speed x seconds x rotationSpeedFactor, redraws
    // the three layers and merges them into the canvas.
    void renderClouds(float seconds);
    // Moves the third layer's clouds by their parallax share of the camera
    // delta, wrapping those that leave the screen to the opposite edge.
    void scrollClouds(float dx, float dy);

    // Multiplies every cloud's turning speed (the menu background sets 2).
    float rotationSpeedFactor = 1.0f;

    engine::RenderTexture* getCanvas() const { return canvas_; }
    const std::vector<std::unique_ptr<GasCloudLayer>>& getLayers() const { return layers_; }

private:
    std::unique_ptr<GasCloudLayer> createLayer(const engine::RgbColor& color, int count, int32_t index,
                                               float colorAmplification);

    engine::RandomGenerator& random() const;

    engine::RenderTexture* canvas_ = nullptr;
    std::vector<std::unique_ptr<GasCloudLayer>> layers_;
    engine::RandomGenerator* random_ = nullptr;
};

}  // namespace game
