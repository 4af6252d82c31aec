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
// then the glow (the outline and fill blurs both end in one shown target,
// and one pass adds it to the picture), the thin outline node and the light
// trails' glow (also the shown target of a half-size blur). The glow's
// sources are drawn at half size (the fill's luminance is picked there, as
// sharp as it was); its blurs run at a quarter: the horizontal pass reads
// the half-size source (its linear reads averaging it down), the taps lie as
// many screen points apart as at half size, and the result is shown scaled
// up. The blur hides the coarser texels: the picture stays within a few
// levels of the half-size blurs (glowBlursAtHalfSize brings them back). Each blur runs only over the box its
// source covers, grown by the blur's reach, and its shown target is drawn
// only there (a clip node between it and the layer): nothing lies outside.
// Within those boxes the blurs run and the shown target is drawn only in the
// cells of a 32-point grid that the outlines' shapes, the god-ray light and
// the fill's quads, each grown by the blur's reach, touch (glowInOneBox
// brings back the one box): the fleet and a swarm apart from it no longer
// light the space between, nor does a long thin outline its whole box. The
// targets are clear outside those cells, so the picture is the same.
// The light trails' blurs and shown target run the same way, in the cells
// their segments touch within their box (trailsInOneBox: the one box).
// The layer owns its noise (the unit fill's shimmer); every target it draws
// by hand is retained. Main thread only.

#include <memory>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Types.h"
#include "engine/scene/Layer.h"
#include "game/hud/EffectTargets.h"

namespace engine {
class DrawNode;
class GLProgram;
class RenderTexture;
class Sprite;
}  // namespace engine

namespace game {

class GameLayer;
class GameObject;

// Runs the glow's blurs at half size, as they once ran (off: a quarter;
// read at each renderGlow).
extern bool glowBlursAtHalfSize;
// Runs the glow's blurs and shows it over one box around the outlines and
// one around the fill rather than in the cells they touch (read at each
// renderGlow).
extern bool glowInOneBox;
class PerlinNoise;
class ScreenCells;
class ShadowLayer;

class GlowLayer : public engine::Layer {
public:
    // The sources' size (a fraction of the screen) and the blurs'.
    static constexpr float glowScale = 2.0f;
    static constexpr float quarterScale = 4.0f;
    // The light trails' passes run at this fraction of the screen; their taps
    // stay as far apart on screen as at full size.
    static constexpr float trailScale = 2.0f;
    // At this zoom and below outlines are drawn as closed chains.
    static constexpr float farZoom = 0.1f;
    // The point buffer of shield and planet outlines.
    static constexpr std::size_t maxOutlinePoints = 256;
    static constexpr int planetRingPoints = 25;
    // The reach of the outline blur (nine taps 1.5 texels apart each way).
    static constexpr float outlineReach = blurReach(4.0f, 1.5f, glowScale);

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
    // Where the last tick's outline, fill and light-trail glows lie on
    // screen, their blurs' reach included.
    const ScreenBox& outlineBox() const { return outlineBox_; }
    const ScreenBox& fillBox() const { return fillBox_; }
    const ScreenBox& trailBox() const { return trailBox_; }
    // The boxes the glow's blurs last ran and it was shown in, within the
    // outline and fill boxes (none: in those boxes whole).
    const std::vector<ScreenBox>& shownParts() const { return shownParts_; }
    // The same for the light trails' blurs within trailBox.
    const std::vector<ScreenBox>& trailParts() const { return trailParts_; }
    static constexpr float shownCell = 32.0f;
    // The size the blurs last ran at (glowScale or quarterScale).
    float blurScale() const { return blurScale_; }

private:
    // The blurs' targets at the size the switch asks for (made again when
    // it changes).
    void makeBlurTargets();
    // How much further the blurs' light reaches at their size than at half
    // size: the coarser texels of the downsampling read and the upscaling.
    float extraReach() const { return 2.0f * (blurScale_ - glowScale); }
    // GlowOutlines.cpp.
    void drawObjectGlow(GameObject& object);
    void drawShieldOutlines();
    void drawGodRayLight();
    // The unit fill: the sheets at half size (all but the queens and the
    // fleet's hulls), its luminance and horizontal blur.
    void renderFill();
    // Where the outlines' and the fill's glow lie this tick (cleared as the
    // outlines are built).
    ScreenCells& shownCells();

    GameLayer* layer_;
    ShadowLayer* shadows_;
    engine::RefPtr<engine::DrawNode> thinNode_;
    engine::RefPtr<engine::DrawNode> wideNode_;
    engine::GLProgram* verticalProgram_ = nullptr;
    engine::GLProgram* horizontalProgram_ = nullptr;
    engine::RefPtr<engine::RenderTexture> outlineGlowTarget_;
    engine::RefPtr<engine::RenderTexture> outlineBlurTarget_;
    engine::RefPtr<engine::RenderTexture> glowShownTarget_;
    BoxClipNode* glowClip_ = nullptr;
    engine::RefPtr<engine::RenderTexture> shownInClip_;
    float blurScale_ = glowScale;
    engine::GLProgram* verticalFillProgram_ = nullptr;
    engine::GLProgram* horizontalFillProgram_ = nullptr;
    engine::RefPtr<engine::RenderTexture> fillGlowTarget_;
    engine::RefPtr<engine::RenderTexture> fillBlurTarget_;
    engine::RefPtr<engine::RenderTexture> fillTarget_;
    engine::GLProgram* fillLuminanceProgram_ = nullptr;
    float fillNoise_ = 1.0f;
    engine::GLProgram* verticalTrailProgram_ = nullptr;
    engine::GLProgram* horizontalTrailProgram_ = nullptr;
    engine::RefPtr<engine::RenderTexture> trailBlurTarget_;
    engine::RefPtr<engine::RenderTexture> trailGlowTarget_;
    engine::RefPtr<engine::RenderTexture> trailShownTarget_;
    BoxClipNode* trailClip_ = nullptr;
    ScreenBox outlineBox_;
    ScreenBox fillBox_;
    ScreenBox trailBox_;
    std::unique_ptr<ScreenCells> shownCells_;
    std::vector<ScreenBox> shownParts_;
    std::unique_ptr<ScreenCells> trailCells_;
    std::vector<ScreenBox> trailParts_;
    engine::RefPtr<engine::DrawNode> patternNode_;
    std::unique_ptr<PerlinNoise> noise_;
    // The sprites the unit fill hides for a moment, with their opacity.
    std::vector<std::pair<engine::Sprite*, uint8_t>> hidden_;
};

}  // namespace game
