#pragma once
// GlowLayer gives the battle its bloom. Every tick it draws coloured outlines
// around ships, planets, missiles and shields and glowing dots for bullets
// (GlowOutlines.cpp), blurs them at half resolution and adds the result to
// the picture; it adds a blurred glow made from the unit sprites themselves
// (the unit fill: every unit but the queens and the fleet's hulls), the
// shadow layer's god-ray light, and fading light trails that crawl along
// outlines (OutlineCrawler).
//
// The battle scene adds it above the battle world. It has no update of its
// own: the battle tick calls buildGlowOutlines, renderGlow and
// drawLightTrails in that order while the battle is not stopped and
// "render_glow" is on. With "render_glow" off it builds nothing and has no
// children.
//
// Children in drawing order: the pattern node of the light trails (z -1),
// then the outline glow and the fill glow (each the shown target of its blur,
// so both halves of the blur run at half resolution), the thin outline node
// and the light trails' glow (also the shown target of a half-size blur). The layer owns its noise (the unit fill's
// shimmer); every target it draws by hand is retained. Main thread only.

#include <memory>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Types.h"
#include "engine/scene/Layer.h"

namespace engine {
class DrawNode;
class GLProgram;
class RenderTexture;
class Sprite;
}  // namespace engine

namespace game {

class GameLayer;
class GameObject;
class PerlinNoise;
class ShadowLayer;

class GlowLayer : public engine::Layer {
public:
    static constexpr float glowScale = 2.0f;
    // The light trails' passes run at this fraction of the screen; their taps
    // stay as far apart on screen as at full size.
    static constexpr float trailScale = 2.0f;
    // At this zoom and below outlines are drawn as closed chains.
    static constexpr float farZoom = 0.1f;
    // The point buffer of shield and planet outlines.
    static constexpr std::size_t maxOutlinePoints = 256;
    static constexpr int planetRingPoints = 25;

    GlowLayer(GameLayer* layer, ShadowLayer* shadows);
    ~GlowLayer() override;

    static GlowLayer* create(GameLayer* layer, ShadowLayer* shadows);
    bool init() override;

    void buildGlowOutlines();
    void renderGlow();
    void drawLightTrails();

    engine::DrawNode* wideNode() const { return wideNode_.get(); }
    engine::DrawNode* thinNode() const { return thinNode_.get(); }
    engine::DrawNode* patternNode() const { return patternNode_.get(); }
    float fillNoise() const { return fillNoise_; }

private:
    // GlowOutlines.cpp.
    void drawObjectGlow(GameObject& object);
    void drawShieldOutlines();
    void drawGodRayLight();

    GameLayer* layer_;
    ShadowLayer* shadows_;
    engine::RefPtr<engine::DrawNode> thinNode_;
    engine::RefPtr<engine::DrawNode> wideNode_;
    engine::GLProgram* verticalProgram_ = nullptr;
    engine::GLProgram* horizontalProgram_ = nullptr;
    engine::RefPtr<engine::RenderTexture> outlineGlowTarget_;
    engine::RefPtr<engine::RenderTexture> outlineBlurTarget_;
    engine::RefPtr<engine::RenderTexture> outlineShownTarget_;
    engine::GLProgram* verticalFillProgram_ = nullptr;
    engine::GLProgram* horizontalFillProgram_ = nullptr;
    engine::RefPtr<engine::RenderTexture> fillGlowTarget_;
    engine::RefPtr<engine::RenderTexture> fillBlurTarget_;
    engine::RefPtr<engine::RenderTexture> fillShownTarget_;
    engine::RefPtr<engine::RenderTexture> fillTarget_;
    engine::GLProgram* fillLuminanceProgram_ = nullptr;
    float fillNoise_ = 1.0f;
    engine::GLProgram* verticalTrailProgram_ = nullptr;
    engine::GLProgram* horizontalTrailProgram_ = nullptr;
    engine::RefPtr<engine::RenderTexture> trailBlurTarget_;
    engine::RefPtr<engine::RenderTexture> trailGlowTarget_;
    engine::RefPtr<engine::RenderTexture> trailShownTarget_;
    engine::RefPtr<engine::DrawNode> patternNode_;
    std::unique_ptr<PerlinNoise> noise_;
    // The sprites the unit fill hides for a moment, with their opacity.
    std::vector<std::pair<engine::Sprite*, uint8_t>> hidden_;
};

}  // namespace game
