/*
 * Paints the planets' halos and the discs beneath them, a tick at a time, from updateUniforms. The
 * halo path runs from the glow target through the horizontal and vertical targets to the shown
 * one, and the box that drawPlanetSprites returns bounds those passes and the clip node. The
 * under-glow path packs the planets into an UnderGlow, sends it as uniforms, turns it into a clip
 * box and runs one pass inside that box. init builds the programs and targets beforehand; the
 * under-glow pair is rebuilt later when its size switch changes.
 */
#include "game/hud/PlanetGlow.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Array.h"
#include "engine/base/Log.h"
#include "engine/render/GLProgram.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/GameLayer.h"
#include "game/battle/GameObject.h"
#include "game/hud/EffectTargets.h"
#include "game/shell/UnitType.h"
#include "game/units/Planet.h"

namespace game {

bool haloBoxesByDiagonal = false;
bool underGlowAtHalfSize = false;

using engine::Point;

namespace {

constexpr int underGlowZ = 2;
// Taken off a planet's size, in world units before the zoom, to get the radius of the disc's core.
// A planet smaller than this gives a negative core radius, which clipToDiscs raises to zero when
// it measures the disc.
constexpr float coreInset = 200.0f;
constexpr float glowReachWithMoons = 3000.0f;
constexpr float glowReach = 1000.0f;
// The halo's blurs: thirteen taps two texels apart each way.
constexpr float haloReach = blurReach(6.0f, 2.0f, PlanetGlow::glowScale);

}  // namespace

PlanetGlow::PlanetGlow(GameLayer* layer, engine::Node* scene) : layer_(layer), scene_(scene) {}

PlanetGlow::~PlanetGlow() = default;

PlanetGlow* PlanetGlow::create(GameLayer* layer, engine::Node* scene) {
    auto* node = new PlanetGlow(layer, scene);
    if (node->init()) {
        return engine::autoreleased(node);
    }
    delete node;
    return nullptr;
}

// Fails only when Node::init does. A program or target that could not be made does not stop the
// node, so the methods below test for null before they use these directly.
bool PlanetGlow::init() {
    if (!Node::init()) {
        return false;
    }
    saturateProgram_ = effectPassProgram("planet_glow_shader_saturate.fsh");
    // A target is made with the program it is drawn through when the next pass reads it. The
    // sprites therefore enter this target unchanged, and the recolouring happens on the way into
    // the horizontal target.
    glowTarget_ = createScreenTarget(glowScale, saturateProgram_, TargetFiltering::Linear);
    if (saturateProgram_ != nullptr) {
        // Until sendColours runs, the program is told that it has no colours to work with.
        saturateProgram_->setUniform1i("planet_colors_count", 0);
    }
    createVerticalPass();
    createHorizontalPass();
    createUnderGlow();
    return true;
}

void PlanetGlow::createVerticalPass() {
    engine::GLProgram* program = effectPassProgram("BlurGlow_vert_planet.fsh");
    // The vertical blur needs the height of the small target, not of the screen: a screen 1080
    // high gives 1080 / 4 = 270. The horizontal pass does the same with the width.
    setPixelSize(program, effectScreenSize().height / glowScale);
    verticalTarget_ = createScreenTarget(glowScale, program, TargetFiltering::Linear);
    shownTarget_ = createShownTarget(glowScale);
    haloClip_ = addInClipNode(*this, shownTarget_);
}

void PlanetGlow::createHorizontalPass() {
    engine::GLProgram* program = effectPassProgram("BlurGlow_horz_planet.fsh");
    setPixelSize(program, effectScreenSize().width / glowScale);
    horizontalTarget_ = createScreenTarget(glowScale, program, TargetFiltering::Linear);
}

void PlanetGlow::createUnderGlow() {
    underGlowProgram_ = effectPassProgram("planet_under_glow.fsh");
    underGlowClip_ = BoxClipNode::create();
    makeUnderGlowTargets(underGlowAtHalfSize ? halfUnderGlowScale : underGlowScale);
    if (underGlowTarget_ != nullptr && underGlowClip_ != nullptr && scene_ != nullptr) {
        scene_->addChildWithZ(underGlowClip_, underGlowZ);
    }
}

// Called once while the node is set up, and again by updateUnderGlow when the wanted scale differs
// from underGlowScale_. The pass target and the shown target must share one scale, so they are
// replaced together.
void PlanetGlow::makeUnderGlowTargets(float scale) {
    // The discs are soft from edge to core: they are painted at the
    // under-glow's scale and shown scaled up.
    underGlowScale_ = scale;
    underGlowPass_ = createScreenTarget(scale, underGlowProgram_, TargetFiltering::Nearest);
    engine::RenderTexture* shown = createShownTarget(scale, true);
    if (underGlowClip_ != nullptr) {
        if (underGlowTarget_ != nullptr) {
            // The old target leaves the clip node before the new one enters, so that two sizes are
            // not drawn over each other. The member is not to be used again until the assignment
            // below, since removal may free the old target.
            underGlowClip_->removeChildNode(underGlowTarget_, true);
        }
        if (shown != nullptr) {
            underGlowClip_->addChild(shown);
        }
    }
    // Null when the new target could not be made; updateUnderGlow then returns at its first test.
    underGlowTarget_ = shown;
}

void PlanetGlow::updateUniforms() {
    if (saturateProgram_ != nullptr) {
        saturateProgram_->setUniform1f("time", battleClock);
    }
    // The comparison is strict, so at exactly one second of battle time nothing is sent yet.
    if (!coloursSent_ && battleClock > coloursAfter) {
        sendColours();
    }
    const engine::Size screen = effectScreenSize();
    ScreenBox planets;
    if (glowTarget_) {
        glowTarget_->beginCaptureWithClear(0.0f, 0.0f, 0.0f, 0.0f);
        // Must stay between the begin and end of the capture, because it visits the sprites to
        // draw them into this target. Without a glow target it does not run, and the halo box
        // stays empty.
        planets = drawPlanetSprites();
        glowTarget_->endCapture();
    }
    // The recolouring and both blurs run only where the halos may reach.
    haloBox_ = planets.onScreen(screen);
    // The order of these three passes matters: each reads what the one before has written. They
    // recolour, blur sideways and blur vertically in turn, and a swap would show the last tick's
    // picture.
    boxedPass(horizontalTarget_.get(), glowTarget_.get(), haloBox_, glowScale);
    boxedPass(verticalTarget_.get(), horizontalTarget_.get(), haloBox_, glowScale);
    boxedPass(shownTarget_, verticalTarget_.get(), haloBox_, glowScale);
    haloBox_.clip(haloClip_, screen);
    updateUnderGlow();
}

// Sends whole arrays whatever the number of colours; entries past the count stay zero. The
// channels go as integers, undivided, unlike the fractions sent for the under-glow. The sent flag
// is set even with no colours or no program, so this runs once.
void PlanetGlow::sendColours() {
    std::array<int32_t, maxPlanets> red{};
    std::array<int32_t, maxPlanets> green{};
    std::array<int32_t, maxPlanets> blue{};
    const std::vector<engine::RgbColor>& colours = battlePlanetColours();
    int32_t count = 0;
    for (const engine::RgbColor& colour : colours) {
        engine::logMessage("c %d %d %d", colour.r, colour.g, colour.b);
        if (count >= maxPlanets) {
            // Goes on instead of leaving the loop, so that colours beyond the tenth still reach
            // the log.
            continue;
        }
        red[static_cast<std::size_t>(count)] = colour.r;
        green[static_cast<std::size_t>(count)] = colour.g;
        blue[static_cast<std::size_t>(count)] = colour.b;
        engine::logMessage("planet_color_set %d %d %d", colour.r, colour.g, colour.b);
        ++count;
    }
    engine::logMessage("planet_color_count %d", count);
    if (saturateProgram_ != nullptr) {
        saturateProgram_->setUniform1iv("planet_colors_r", red.data(), maxPlanets);
        saturateProgram_->setUniform1iv("planet_colors_g", green.data(), maxPlanets);
        saturateProgram_->setUniform1iv("planet_colors_b", blue.data(), maxPlanets);
        saturateProgram_->setUniform1i("planet_colors_count", count);
    }
    colourCount_ = count;
    coloursSent_ = true;
}

ScreenBox PlanetGlow::drawPlanetSprites() {
    ScreenBox drawn;
    if (layer_ == nullptr) {
        return drawn;
    }
    const float zoom = layer_->getScale();
    const engine::Size screen = effectScreenSize();
    for (GameObject* object : layer_->objects) {
        auto* planet = object->unitType == UNIT_PLANET ? dynamic_cast<Planet*>(object) : nullptr;
        if (planet == nullptr || planet->sprite == nullptr) {
            continue;
        }
        engine::Sprite* sprite = planet->sprite;
        const NodePlacement placement(sprite);
        // The star's own sprite stays hidden in the world; its halo is drawn.
        const bool visible = sprite->isVisible();
        sprite->setVisible(true);
        // The target is a quarter of the screen's size, so scale and position both shrink by four.
        // With a texture scale of 1 and a zoom of 0.8 the sprite is drawn at 0.2, and screen point
        // (800, 400) becomes (200, 100).
        sprite->setScale(planet->textureScale * zoom / glowScale);
        sprite->setPosition(planet->getScreenPosition() * (1.0f / glowScale));
        sprite->visit();
        sprite->setVisible(visible);
        // The picture about its anchor point, turned any way: within its
        // farthest corner from the anchor (a sprite with children, or with
        // the switch, within its whole diagonal).
        const engine::Size size = sprite->getContentSize();
        const Point anchor = sprite->getAnchorPoint();
        const engine::Array* children = sprite->getChildren();
        const bool alone = children == nullptr || children->count() == 0;
        // For a 200 x 100 picture anchored at its middle the far corner is (100, 50) away, an
        // extent of about 112 at scale 1. The whole diagonal would give about 224.
        const float farX = (haloBoxesByDiagonal || !alone ? 1.0f : std::max(anchor.x, 1.0f - anchor.x)) * size.width;
        const float farY = (haloBoxesByDiagonal || !alone ? 1.0f : std::max(anchor.y, 1.0f - anchor.y)) * size.height;
        const float extent = std::hypot(farX, farY) * std::abs(sprite->getScale());
        ScreenBox halo;
        // The sprite's position and extent are in the small target's pixels here; multiplying by
        // the glow scale brings them back to screen pixels, in which the box is kept.
        halo.add(sprite->getPosition() * glowScale, extent * glowScale);
        const ScreenBox reached = halo.grown(haloReach).onScreen(screen);
        if (!reached.isEmpty()) {
            drawn.add(reached);
        }
    }
    return drawn;
}

void PlanetGlow::updateUnderGlow() {
    if (underGlowTarget_ == nullptr) {
        return;
    }
    // The program reads no texel: its pass, cleared when made, stays so.
    UnderGlow glow;
    const float zoom = layer_ != nullptr ? layer_->getScale() : 1.0f;
    if (layer_ != nullptr) {
        for (GameObject* object : layer_->planets) {
            auto* planet = object != nullptr && object->unitType == UNIT_PLANET ? dynamic_cast<Planet*>(object) : nullptr;
            // Once ten entries are filled the remaining planets are passed over, so the order of
            // the layer's planet list decides which of them get a disc.
            if (planet == nullptr || !planet->onScreen || planet->isStar || glow.count >= maxPlanets) {
                continue;
            }
            const auto i = static_cast<std::size_t>(glow.count++);
            glow.red[i] = static_cast<float>(planet->colourA.r) / 255.0f;
            glow.green[i] = static_cast<float>(planet->colourA.g) / 255.0f;
            glow.blue[i] = static_cast<float>(planet->colourA.b) / 255.0f;
            const Point at = planet->getScreenPosition();
            glow.x[i] = at.x;
            glow.y[i] = at.y;
            // The size is cut to a whole number before the radii are worked out: 349.7 counts as
            // 349.
            const auto radius = static_cast<float>(static_cast<int>(planet->size));
            // With size 500 and zoom 0.5 the core radius is (500 - 200) x 0.5 = 150 pixels. The
            // outer radius on the next line is 750 without moons and 1750 with them.
            glow.radius[i] = (radius - coreInset) * zoom;
            glow.glowRadius[i] = (radius + (planet->moons.empty() ? glowReach : glowReachWithMoons)) * zoom;
            glow.noise[i] = planet->noiseValue;
        }
    }
    // Stored before the program is tested, so lastUnderGlow is up to date even when there is no
    // program to draw with.
    underGlow_ = glow;
    if (underGlowProgram_ == nullptr) {
        return;
    }
    if (const float scale = underGlowAtHalfSize ? halfUnderGlowScale : underGlowScale; scale != underGlowScale_) {
        makeUnderGlowTargets(scale);
    }
    engine::GLProgram& program = *underGlowProgram_;
    program.setUniform1fv("planet_colors_r", glow.red.data(), maxPlanets);
    program.setUniform1fv("planet_colors_g", glow.green.data(), maxPlanets);
    program.setUniform1fv("planet_colors_b", glow.blue.data(), maxPlanets);
    program.setUniform1fv("planet_pos_x", glow.x.data(), maxPlanets);
    program.setUniform1fv("planet_pos_y", glow.y.data(), maxPlanets);
    program.setUniform1fv("planet_radiuses", glow.radius.data(), maxPlanets);
    program.setUniform1fv("planet_glow_radiuses", glow.glowRadius.data(), maxPlanets);
    program.setUniform1fv("planet_glow_noise", glow.noise.data(), maxPlanets);
    program.setUniform1i("num_of_planets", glow.count);
    // The program's pixels are the screen's, whatever the pass's size.
    const engine::Size size = effectScreenSize();
    program.setUniform2f("SIZE", size.width, size.height);
    // Must come before the box is read below, which would otherwise be the last tick's.
    clipToDiscs(glow, size);
    if (underGlowClip_ == nullptr || !underGlowPass_) {
        return;
    }
    ScreenBox discs;
    if (!underGlowClip_->isBoxEmpty()) {
        // The clip box holds fractions of the screen. Its two opposite corners, turned back into
        // pixels, span the area the pass has to paint; an empty clip box leaves this area empty
        // too.
        discs.add(Point(underGlowClip_->box()[0] * size.width, underGlowClip_->box()[1] * size.height));
        discs.add(Point(underGlowClip_->box()[2] * size.width, underGlowClip_->box()[3] * size.height));
    }
    boxedPass(underGlowTarget_, underGlowPass_.get(), discs, underGlowScale_);
}

void PlanetGlow::clipToDiscs(const UnderGlow& glow, const engine::Size& size) {
    if (underGlowClip_ == nullptr) {
        return;
    }
    // A disc lights the pixels nearer its centre than its outer radius (at
    // least a pixel beyond its core); two pixels spare all round.
    float box[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // False until the first disc is taken. Without it the zeros in the box would count as an edge
    // and stretch it to the screen's origin.
    bool any = false;
    for (int i = 0; i < glow.count; ++i) {
        const auto k = static_cast<std::size_t>(i);
        // An outer radius of 750 at a scale of 4 gives 750 + 2 + 4 = 756. The scale is added
        // because one painted pixel covers that many screen pixels.
        const float outer =
            std::max(glow.glowRadius[k], std::max(glow.radius[k], 0.0f) + 1.0f) + 2.0f + underGlowScale_;
        const float edges[4] = {glow.x[k] - outer, glow.y[k] - outer, glow.x[k] + outer, glow.y[k] + outer};
        if (!std::isfinite(edges[0]) || !std::isfinite(edges[1]) || !std::isfinite(edges[2]) ||
            !std::isfinite(edges[3]) || !(size.width > 0.0f) || !(size.height > 0.0f)) {
            // An edge that is not finite, or a screen without size, makes the fractions
            // meaningless, so the box opens to the whole screen rather than cut a disc off. The
            // negated comparisons catch NaN sizes as well.
            underGlowClip_->setBox(0.0f, 0.0f, 1.0f, 1.0f);
            return;
        }
        const float fractions[4] = {edges[0] / size.width, edges[1] / size.height, edges[2] / size.width,
                                    edges[3] / size.height};
        for (int e = 0; e < 4; ++e) {
            // The first two entries are the low edges and take the minimum, the last two the high
            // edges and take the maximum. A disc at x = 960 reaching 756 on a screen 1920 wide
            // spans 0.10625 to 0.89375.
            box[e] = !any ? fractions[e] : (e < 2 ? std::min(box[e], fractions[e]) : std::max(box[e], fractions[e]));
        }
        any = true;
    }
    underGlowClip_->setBox(box[0], box[1], box[2], box[3]);
}

}  // namespace game
