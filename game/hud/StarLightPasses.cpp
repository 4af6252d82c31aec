// The star's light beyond its sprite: the god-ray passes (the star's halo and
// two slowly orbiting luminance spots drawn into a half-size light target,
// then blurred out from the star three times) and the lens flare (five
// ghosts on the line from the star through the screen's centre).
#include <GL/glew.h>

#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/GLProgram.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/GameLayer.h"
#include "game/hud/EffectTargets.h"
#include "game/hud/ShadowGeometry.h"
#include "game/hud/ShadowLayer.h"

namespace game {

using engine::Point;

namespace {

constexpr int godRayPassCount = 3;
// Added to one spot's rotation and taken from the other's at each renderGodRays call while the
// battle runs, so the turn goes by calls and not by elapsed time.
constexpr float luminanceTurn = 0.025f;
// In texels of the light target at zoom 1, since renderGodRays only multiplies it by the zoom: at
// zoom 0.1 the spots circle 256 texels from the star.
constexpr float luminanceOrbit = 2560.0f;
constexpr float luminanceScale = 70.0f;
// The flare's ghosts fade out this far (in screen heights) from the centre.
constexpr float flareReach = 0.13f;
// The peak on the 0 to 255 opacity scale, reached only with the star at the screen's centre.
constexpr float flareOpacity = 50.0f;
// The god-ray light's reach in battle units (its program's light_radius).
constexpr float godRayLightRadius = 10000.0f;

// An `along` of 1 would sit on the centre, more lies past it, and a negative value lies behind the
// star. With the star 40 from the centre, 2.5 puts a ghost 100 from the star, so 60 beyond the
// centre, and -1.75 puts one 70 behind the star.
struct FlareGhost {
    float along;  // times the distance from the star to the centre
    float scale;  // times H / 768
};
// Keep as many rows as flareGhostCount: a missing row would be filled with zeros and give a ghost
// of scale 0 on the star itself.
constexpr FlareGhost flareGhosts[ShadowLayer::flareGhostCount] = {
    {2.5f, 0.1f}, {3.75f, 0.2f}, {6.25f, 0.25f}, {-1.75f, 0.05f}, {-2.275f, 0.1f}};

void setGodRayValues(engine::GLProgram* program, float exposure) {
    if (program == nullptr) {
        return;
    }
    program->setUniform1f("exposure", exposure);
    program->setUniform1f("decay", 0.93f);
    program->setUniform1f("density", 0.96f);
    program->setUniform1f("weight", 0.4f);
}

engine::Sprite* luminanceSprite() { return engine::Sprite::createFromFile("sun_luminance.png"); }

}  // namespace

// Makes the targets, programs and sprites and draws nothing. A missing program, pass or sprite
// doesn't stop the rest from being made.
void ShadowLayer::createGodRayPasses() {
    const engine::Size screen = effectScreenSize();
    blackProgram_ = effectPassProgram("Black.fsh");
    if (blackProgram_ != nullptr) {
        // Starting values only: renderGodRays sets all four again before it captures the light,
        // with the star's position, the size divided by godRayScale, a radius of 10000 and the
        // zoom.
        blackProgram_->setUniform2f("light_pos", 0.0f, 0.0f);
        blackProgram_->setUniform2f("screen_size", screen.width, screen.height);
        blackProgram_->setUniform1f("light_radius", 512.0f);
        blackProgram_->setUniform1f("layer_scale", 1.0f);
    }
    for (int i = 0; i < godRayPassCount; ++i) {
        engine::GLProgram* program = effectPassProgram("GodRays.fsh");
        engine::RenderTexture* pass = createScreenTarget(godRayScale, program, TargetFiltering::Linear);
        // A failed pass adds to neither vector, so godRayPasses_[i] and godRayPrograms_[i] stay a
        // pair and renderGodRays loops over the passes that exist.
        if (pass == nullptr) {
            continue;
        }
        setGodRayValues(program, 0.3f);
        godRayPasses_.emplace_back(pass);
        godRayPrograms_.push_back(program);
    }
    // The last pass shows the rays: light added to what lies beneath.
    rayShownTarget_ = createShownTarget(godRayScale);
    raysClip_ = addInClipNode(*this, rayShownTarget_.get());
    lightTarget_ = createScreenTarget(godRayScale, blackProgram_, TargetFiltering::Nearest);
    if (lightTarget_) {
        // Texels are read unblended, and coordinates past an edge wrap round to the opposite side.
        lightTarget_->getSprite()->getTexture()->setSamplingParameters(
            engine::SamplingParameters{GL_NEAREST, GL_NEAREST, GL_REPEAT, GL_REPEAT});
    }
    // The light through the spokes once a frame, read by every pass.
    spokeTarget_ = createScreenTarget(godRayScale, nullptr, TargetFiltering::Nearest);
    // Three sprites of one picture, because each keeps its own rotation and blend state between
    // frames.
    luminanceA_ = luminanceSprite();
    luminanceB_ = luminanceSprite();
    haloSprite_ = luminanceSprite();
    if (haloSprite_) {
        haloSprite_->setColor(engine::RgbColor{255, 153, 36});
    }
}

// All five ghosts or none. Call it once per layer: renderLensFlare wants exactly flareGhostCount
// sprites, so five more appended to the first five would make it draw no ghost.
void ShadowLayer::createFlare() {
    for (int i = 0; i < flareGhostCount; ++i) {
        engine::Sprite* ghost = engine::Sprite::createFromFile("lighttexture.png");
        if (ghost == nullptr) {
            engine::logMessage("FLARE SPRITE NOT LOADED: lighttexture.png");
            flareSprites_.clear();
            return;
        }
        // Hidden at rest; renderLensFlare shows each ghost just for its own visit.
        ghost->setVisible(false);
        flareSprites_.emplace_back(ghost);
    }
}

// Works in three stages: the halo and spots go into the light target, that goes through the spoke
// target, and the passes build on each other until the last is copied to the shown target. Boxes
// are kept in screen pixels, while positions drawn into a target are divided by godRayScale.
void ShadowLayer::renderGodRays() {
    if (!lightTarget_ || godRayPasses_.empty()) {
        return;
    }
    const engine::Size screen = effectScreenSize();
    const float L = godRayScale;
    const float zoom = battleLayer_->getScale();
    const float T = battleClock;
    const Point starOnScreen = starScreenPosition();
    const Point star = starOnScreen * (1.0f / L);
    // The light's program lights nothing farther from the star than its
    // radius at the zoom (in the light target's texels), the rays' passes
    // nothing farther than half the screen's height.
    lightBox_ = ScreenBox();
    // The extra 1 is a margin of one texel, and L turns texels into screen pixels: at zoom 0.05
    // the reach is 501 texels, or 1002 pixels with an L of 2.
    lightBox_.add(starOnScreen, (godRayLightRadius * zoom + 1.0f) * L);
    lightBox_ = lightBox_.onScreen(screen);
    raysBox_ = ScreenBox();
    raysBox_.add(starOnScreen, screen.height * 0.5f + 2.0f * L);
    raysBox_ = raysBox_.onScreen(screen);
    raysBox_.clip(raysClip_, screen);

    // The spots stop turning when the battle isn't running; their orbit follows battleClock
    // instead.
    if (BattleState == battleStateRunning && luminanceA_ && luminanceB_) {
        luminanceA_->setRotation(luminanceA_->getRotation() + luminanceTurn);
        luminanceB_->setRotation(luminanceB_->getRotation() - luminanceTurn);
    }
    // Set before the return for empty boxes, so the program holds the current star and zoom even
    // in a frame that draws nothing.
    if (blackProgram_ != nullptr) {
        blackProgram_->setUniform2f("light_pos", star.x, star.y);
        blackProgram_->setUniform2f("screen_size", screen.width / L, screen.height / L);
        blackProgram_->setUniform1f("light_radius", godRayLightRadius);
        blackProgram_->setUniform1f("layer_scale", zoom);
        blackProgram_->setUniform1f("time", T);
    }
    // Both boxes must be empty, because the rays read the light target too.
    if (lightBox_.isEmpty() && raysBox_.isEmpty()) {
        return;
    }
    lightTarget_->beginCaptureWithClear(0.0f, 0.0f, 0.0f, 0.0f);
    const float orbit = luminanceOrbit * zoom;
    // A unit vector that goes round once in about 62.8 of battleClock (2 pi / 0.1). At clock 0 it
    // is (0, -1), and the two spots stay on opposite sides of the star.
    const Point swing(std::sin(0.1f * T), -std::cos(0.1f * T));
    struct Spot {
        engine::Sprite* sprite;
        Point at;
        uint8_t opacity;
    };
    for (const Spot& spot : {Spot{haloSprite_.get(), star, 10}, Spot{luminanceB_.get(), star - swing * orbit, 150},
                             Spot{luminanceA_.get(), star + swing * orbit, 150}}) {
        if (spot.sprite == nullptr) {
            continue;
        }
        spot.sprite->setPosition(spot.at);
        spot.sprite->setScale(luminanceScale * zoom);
        spot.sprite->setOpacity(spot.opacity);
        spot.sprite->visit();
    }
    if (luminanceA_) {
        luminanceA_->setBlendFunc(engine::BlendFunc{engine::blendOne, engine::blendOne});
    }
    lightTarget_->endCapture();
    // The light target has its new picture by now; the passes and the shown target keep their last
    // one.
    if (raysBox_.isEmpty()) {
        return;
    }

    const Point centre(screen.width / (2.0f * L), screen.height / (2.0f * L));
    const Point lightOnScreen =
        lights_.empty() || lights_.front()->sprite == nullptr ? Point() : lights_.front()->sprite->getPosition();
    const Point starInBattle = lights_.empty() ? Point() : lights_.front()->position();
    const Point view = battleLayer_->toNodeSpace(Point(screen.width * 0.5f, screen.height * 0.5f));
    // Every pass reads only towards the star, so within the rays' box.
    engine::RenderTexture* light = lightTarget_.get();
    // Without a spoke target the passes read the plain light.
    if (spokeTarget_) {
        boxedPass(spokeTarget_.get(), lightTarget_.get(), raysBox_, L);
        light = spokeTarget_.get();
    }
    // Pass 0 holds the light alone, pass 1 the light plus pass 0, pass 2 the light plus pass 1, so
    // the order matters.
    for (std::size_t i = 0; i < godRayPasses_.size(); ++i) {
        engine::RenderTexture* pass = godRayPasses_[i].get();
        pass->beginCaptureWithClear(0.0f, 0.0f, 0.0f, 0.0f);
        {
            // Opened after the clear, so the whole pass is wiped and not just the box, and closed
            // by the inner block before the capture ends.
            const CaptureScissor scissor(raysBox_, L);
            drawTargetAt(light, centre);
            if (i > 0) {
                drawTargetAt(godRayPasses_[i - 1].get(), centre);
            }
        }
        pass->endCapture();
        engine::GLProgram* program = godRayPrograms_[i];
        if (program == nullptr) {
            continue;
        }
        // Set once this pass is captured and before the next pass, or the final copy, draws it.
        setGodRayValues(program, 1.0f);
        program->setUniform1f("game_scale", zoom);
        // As fractions of the screen: x = 400 on a screen 800 wide gives 0.5. Without a light both
        // are 0.
        program->setUniform2f("light_pos_screen", lightOnScreen.x / screen.width, lightOnScreen.y / screen.height);
        program->setUniform2f("light_pos_real", starInBattle.x, starInBattle.y);
        program->setUniform2f("view_pos_real", view.x, view.y);
        program->setUniform2f("screen_size", screen.width / L, screen.height / L);
    }
    boxedPass(rayShownTarget_.get(), godRayPasses_.back().get(), raysBox_, L);
}

// The target is cleared on every call, even with no ghosts to draw, so an old flare doesn't
// linger. Without a star the position falls back to (-1, -1), which fails the on-screen test.
void ShadowLayer::renderLensFlare() {
    if (flareTarget_ == nullptr) {
        return;
    }
    flareGhostsDrawn_ = 0;
    flareBox_ = ScreenBox();
    const engine::Size screen = effectScreenSize();
    const float F = flareScale;
    const Point star =
        lights_.empty() || lights_.front()->sprite == nullptr ? Point(-1.0f, -1.0f) : lights_.front()->sprite->getPosition();
    const Point l = star * (1.0f / F);
    flareTarget_->beginCaptureWithClear(0.0f, 0.0f, 0.0f, 0.0f);
    const bool onScreen = l.x > 0.0f && l.x < screen.width / F && l.y > 0.0f && l.y < screen.height / F;
    if (onScreen && flareSprites_.size() == static_cast<std::size_t>(flareGhostCount)) {
        const Point c(std::trunc(screen.width / 2.0f) / F, std::trunc(screen.height / 2.0f) / F);
        const float d = std::sqrt((c.x - l.x) * (c.x - l.x) + (c.y - l.y) * (c.y - l.y));
        const Point u = unitVector(c - l);
        const float reach = flareReach * screen.height;
        // With a screen height of 1000 the reach is 130, so a d of 65 gives (1 - 0.5) * 50 = 25.
        // From the reach outwards the opacity is 0.
        const int opacity = d < reach ? static_cast<int>((1.0f - d / reach) * flareOpacity) : 0;
        for (int i = 0; i < flareGhostCount; ++i) {
            engine::Sprite* ghost = flareSprites_[static_cast<std::size_t>(i)].get();
            ghost->setPosition(l + u * (flareGhosts[i].along * d));
            ghost->setVisible(true);
            ghost->setOpacity(static_cast<uint8_t>(opacity));
            // On a screen 1536 high a table scale of 0.1 becomes 0.2.
            ghost->setScale(flareGhosts[i].scale * screen.height / 768.0f);
            ghost->visit();
            ghost->setVisible(false);
            ++flareGhostsDrawn_;
            // A ghost of opacity 0 is still visited and counted, but doesn't widen the box.
            if (opacity > 0) {
                // The ghost's picture, centred on it, turned or not.
                const engine::Size size = ghost->getContentSize();
                // Half the diagonal covers the picture at any angle: 60 by 80 at scale 0.2 gives
                // 50 * 0.2 = 10 texels.
                const float extent = std::hypot(size.width, size.height) * 0.5f * ghost->getScale();
                flareBox_.add(ghost->getPosition() * F, extent * F);
            }
        }
    }
    flareTarget_->endCapture();
    flareBox_ = flareBox_.grown(F).onScreen(screen);
    flareBox_.clip(flareClip_, screen);
}

}  // namespace game
