#pragma once
// ShadowLayer draws the light of the battle's star and what that light does:
// the star itself (a sprite with a program of its own that burns from its
// centre), the shadows every ship, planet and asteroid casts away from the
// star, god rays streaming out of it and a lens flare while it is on screen.
// Three conf.cfg switches, read once in init, decide what exists:
// "render_shadows" (the shadow target and pass), "render_godrays" (the light
// target and three god-ray passes) and "render_lens_flare" (the flare target
// and its five ghosts); "shadow_detail" divides the shadow target's size
// (clamped to 1..4). With every switch off only the star sprite remains.
//
// The battle scene adds the layer beneath the battle world and gives it the
// battle layer; the battle's set-up adds the star's light (addStarLight) in
// its first tick, and every tick that is not stopped calls renderFrame. The
// glow layer draws the god-ray light target into its own glow.
//
// The shadow pass (ShadowPass.cpp) turns each unit near the star into
// silhouette edges (ShadowGeometry.h) and draws them as shadow quads into
// the shadow target, at most `maxShadowRecords` a tick; only the first light
// casts shadows. The god rays and the flare live in StarLightPasses.cpp.
//
// Every pass runs only over the box of the screen its light can reach (the
// god rays fade out half a screen height from the star, the shadows lie
// within their quads, the flare within its ghosts), and the targets that
// show them are drawn only there (each in a clip node): with the star far
// off screen the god rays and the flare cost nothing. The shadow target is
// shown only in the cells of a 32-point grid its quads touch (ScreenCells),
// not over one box around them all (shadowsShownInOneBox brings that back):
// a swarm's shadows cover a disc, not its square, and the fleet's lie
// apart from them. Outside its quads the target is clear, so both show the
// same picture.
//
// Ownership: the lights are owned (their sprites are children); the half-size
// passes, the light target and the flare and luminance sprites are retained
// until onExit; visible targets are children of their clip nodes, the clip
// nodes children of the layer. Main thread only.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"
#include "game/hud/EffectTargets.h"

namespace engine {
class GLProgram;
class RenderTexture;
class Sprite;
}  // namespace engine

namespace game {

class GameLayer;
class ScreenCells;

// Shows the shadow target over one box around every shadow quad rather than
// in the cells the quads touch (read at each renderFrame).
extern bool shadowsShownInOneBox;

// One light of the layer (the star's).
struct LightSource {
    // The position given to addStarLight divided by 64, rounded toward zero;
    // the light stands at (cellX x 64, cellY x 64) in battle coordinates.
    float cellX = 0.0f;
    float cellY = 0.0f;
    engine::Sprite* sprite = nullptr;
    GameLayer* layer = nullptr;
    int32_t timeLocation = -1;
    int32_t noiseLocation = -1;

    engine::Point position() const { return engine::Point(cellX * 64.0f, cellY * 64.0f); }
};

// One silhouette edge's shadow, made and drawn within a tick.
struct ShadowRecord {
    bool active = false;
    int32_t objectId = -1;
    float length = 0.0f;
    engine::Point objectScreenPosition;
    // Screen coordinates.
    std::array<engine::Point, 4> bodyQuad{};
    // Shadow-target coordinates (screen divided by the shadow divisor).
    std::array<engine::Point, 4> edgeQuad{};
};

class ShadowLayer : public engine::Layer {
public:
    static constexpr float godRayScale = 2.0f;
    static constexpr float flareScale = 2.0f;
    static constexpr std::size_t maxShadowRecords = 2000;
    // Units farther than this from the star cast no shadow.
    static constexpr float shadowReach = 195000.0f;
    static constexpr int flareGhostCount = 5;

    ShadowLayer();
    ~ShadowLayer() override;

    static ShadowLayer* create();
    bool init() override;
    void onExit() override;

    void setBattleLayer(GameLayer* layer) { battleLayer_ = layer; }
    GameLayer* battleLayer() const { return battleLayer_; }

    // The star's light at a battle point (whole units).
    void addStarLight(int x, int y);
    // The per-tick drawing.
    void renderFrame();
    // The light's size, noise and clock of a tick.
    void updateLight(LightSource& light);

    bool shadowsEnabled = false;
    bool godRaysEnabled = false;
    bool lensFlareEnabled = false;
    // min(max(shadow_detail, 1), 4).
    float shadowDivisor = 1.0f;

    const std::vector<std::unique_ptr<LightSource>>& lights() const { return lights_; }
    engine::RenderTexture* lightTarget() const { return lightTarget_.get(); }
    engine::RenderTexture* shadowTarget() const { return shadowTarget_; }
    engine::RenderTexture* flareTarget() const { return flareTarget_; }
    const std::vector<ShadowRecord>& shadowRecords() const { return shadowRecords_; }
    // Records the last shadow pass filled.
    std::size_t recordsBuilt() const { return recordsBuilt_; }
    // Ghosts the last flare pass drew.
    int flareGhostsDrawn() const { return flareGhostsDrawn_; }
    // Where on screen the last tick's god-ray light (the light target through
    // its program), god rays, shadows and flare may show anything; empty
    // when they show nothing.
    const ScreenBox& godRayLightBox() const { return lightBox_; }
    const ScreenBox& godRaysBox() const { return raysBox_; }
    const ScreenBox& shadowBox() const { return shadowBox_; }
    // The boxes within shadowBox the shadow target was last shown in (none:
    // the whole box).
    const std::vector<ScreenBox>& shadowParts() const { return shadowParts_; }
    static constexpr float shadowCell = 32.0f;
    const ScreenBox& flareBox() const { return flareBox_; }

    // Fills the records for the light; public for the tests of the pass.
    void buildShadowRecords(const LightSource& light);

private:
    // Star light, god rays and flare (StarLightPasses.cpp).
    void createGodRayPasses();
    void createFlare();
    void renderGodRays();
    void renderLensFlare();
    void placeLightSprite(const LightSource& light);
    engine::Point starScreenPosition() const;
    // The shadow pass (ShadowPass.cpp).
    void createShadowTarget();
    void renderShadows();
    void drawShadowRecord(ShadowRecord& record);
    engine::Point toShadowTargetSpace(engine::Point battlePoint) const;

    GameLayer* battleLayer_ = nullptr;
    std::vector<std::unique_ptr<LightSource>> lights_;
    std::vector<ShadowRecord> shadowRecords_;
    std::size_t recordsBuilt_ = 0;
    engine::GLProgram* shadowProgram_ = nullptr;
    engine::RenderTexture* shadowTarget_ = nullptr;
    engine::GLProgram* blackProgram_ = nullptr;
    engine::RefPtr<engine::RenderTexture> lightTarget_;
    std::vector<engine::RefPtr<engine::RenderTexture>> godRayPasses_;
    std::vector<engine::GLProgram*> godRayPrograms_;
    engine::RefPtr<engine::RenderTexture> spokeTarget_;
    engine::RefPtr<engine::RenderTexture> rayShownTarget_;
    engine::RefPtr<engine::Sprite> haloSprite_;
    engine::RefPtr<engine::Sprite> luminanceA_;
    engine::RefPtr<engine::Sprite> luminanceB_;
    engine::RenderTexture* flareTarget_ = nullptr;
    std::vector<engine::RefPtr<engine::Sprite>> flareSprites_;
    int flareGhostsDrawn_ = 0;
    BoxClipNode* raysClip_ = nullptr;
    BoxClipNode* shadowClip_ = nullptr;
    BoxClipNode* flareClip_ = nullptr;
    ScreenBox lightBox_;
    ScreenBox raysBox_;
    ScreenBox shadowBox_;
    std::unique_ptr<ScreenCells> shadowCells_;
    std::vector<ScreenBox> shadowParts_;
    ScreenBox flareBox_;
};

}  // namespace game
