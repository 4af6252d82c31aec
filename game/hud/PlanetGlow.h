#pragma once
// PlanetGlow gives every planet a soft coloured halo and a glow disc under
// it. Each tick it draws the planet sprites (the star's too) small into an
// off-screen target, recolours them with a saturating program that knows the
// battle's planet colours, blurs the result in two passes and adds it to the
// picture (the vertical pass runs into the shown target, its child through a
// clip node: the recolouring, the blurs and the shown target cover only the
// box the halos can reach: each planet's picture turned any way about its
// anchor, grown by the blurs' reach). It also
// drives the under-glow: a program that paints a glow disc under each
// visible planet from arrays of their colours, screen positions, radii and
// noise (in screen pixels), run at a quarter of the screen's size (the discs
// are soft all through) into the under-glow target, which it adds to the
// battle scene beneath the world, scaled up. The program runs and the target is drawn
// only over the box that holds the discs (a clip node between the target and
// the scene): the program adds nothing elsewhere.
//
// The program arrays hold `maxPlanets` entries: the first ten planet colours
// are sent, once, after the first second of battle time (when every planet
// exists); the under-glow takes the first ten visible planets, packed from
// index 0, every tick. The star gets a halo but no under-glow.
//
// The battle's effects make it after the battle layer, with render_glow on
// only (halos and under-glow are glow); the tick calls updateUniforms while
// the battle is not stopped. The glow, horizontal, vertical and under-glow
// pass targets are retained, the under-glow target belongs to its clip node,
// a child of the scene. Main thread only.

#include <array>
#include <cstdint>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "game/hud/EffectTargets.h"

namespace engine {
class GLProgram;
class RenderTexture;
}  // namespace engine

namespace game {

class GameLayer;

// The halos' box holds each planet picture's whole diagonal about its
// anchor, as it once did, rather than its farthest corner from the anchor
// (read at each updateUniforms).
extern bool haloBoxesByDiagonal;
// The under-glow's discs painted at half the screen's size, as they once
// were, rather than a quarter (read at each updateUniforms).
extern bool underGlowAtHalfSize;

class PlanetGlow : public engine::Node {
public:
    static constexpr float glowScale = 4.0f;
    // The under-glow's discs are painted at this fraction of the screen (or
    // at half, underGlowAtHalfSize): soft from edge to core, shown scaled up
    // they stay within a few levels of the half-size discs.
    static constexpr float underGlowScale = 4.0f;
    static constexpr float halfUnderGlowScale = 2.0f;
    static constexpr int maxPlanets = 10;
    // The colours wait for this much battle time.
    static constexpr float coloursAfter = 1.0f;

    // What one tick sends the under-glow program (the first `count` entries).
    struct UnderGlow {
        int32_t count = 0;
        std::array<float, maxPlanets> red{}, green{}, blue{}, x{}, y{}, radius{}, glowRadius{}, noise{};
    };

    // `scene` takes the under-glow target (may be null).
    PlanetGlow(GameLayer* layer, engine::Node* scene);
    ~PlanetGlow() override;

    static PlanetGlow* create(GameLayer* layer, engine::Node* scene);
    bool init() override;

    // The halo and under-glow drawing of a tick.
    void updateUniforms();

    bool coloursSent() const { return coloursSent_; }
    int32_t colourCount() const { return colourCount_; }
    const UnderGlow& lastUnderGlow() const { return underGlow_; }
    engine::RenderTexture* glowTarget() const { return glowTarget_.get(); }
    engine::RenderTexture* verticalTarget() const { return verticalTarget_.get(); }
    engine::RenderTexture* underGlowTarget() const { return underGlowTarget_; }
    // The fraction of the screen the under-glow was last painted at.
    float underGlowPaintedScale() const { return underGlowScale_; }
    BoxClipNode* underGlowClip() const { return underGlowClip_; }
    // Where the last tick's halos may lie on screen.
    const ScreenBox& haloBox() const { return haloBox_; }

private:
    void createVerticalPass();
    void createHorizontalPass();
    void createUnderGlow();
    // The under-glow's pass and shown target at 1/scale of the screen, the
    // shown one in the clip node (in place of the old one).
    void makeUnderGlowTargets(float scale);
    void sendColours();
    // The planets' sprites at the glow's size; the box on screen their halos
    // reach (each halo cut to the screen: a star far off does not stretch it
    // over the screen to the planets in view).
    ScreenBox drawPlanetSprites();
    void updateUnderGlow();
    // The clip node's box: what the discs of `glow` may light on a target
    // of `size`.
    void clipToDiscs(const UnderGlow& glow, const engine::Size& size);

    GameLayer* layer_;
    engine::Node* scene_;
    engine::RefPtr<engine::RenderTexture> glowTarget_;
    engine::RefPtr<engine::RenderTexture> horizontalTarget_;
    engine::RefPtr<engine::RenderTexture> verticalTarget_;
    engine::RenderTexture* shownTarget_ = nullptr;
    // The under-glow program's pass (retained) and the target that shows it
    // (in the clip node).
    engine::RefPtr<engine::RenderTexture> underGlowPass_;
    engine::RenderTexture* underGlowTarget_ = nullptr;
    float underGlowScale_ = underGlowScale;
    BoxClipNode* underGlowClip_ = nullptr;
    BoxClipNode* haloClip_ = nullptr;
    ScreenBox haloBox_;
    engine::GLProgram* saturateProgram_ = nullptr;
    engine::GLProgram* underGlowProgram_ = nullptr;
    bool coloursSent_ = false;
    int32_t colourCount_ = 0;
    UnderGlow underGlow_;
};

}  // namespace game
