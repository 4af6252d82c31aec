/*
 * Builds the battle's glow from three sources: outlines, the ships' fill and trails running along
 * object outlines. Each source is captured small, blurred horizontally then vertically, and shown
 * by a clip node. A pass's program sits on the sprite of the target it reads, so a blur runs when
 * its target is drawn into the next one, not when it is filled. renderGlow needs the frame's
 * outlines collected beforehand, since it reads their box and cells; renderFill then joins its own
 * cells to them before the two sums are added. The trails have targets, box and cells of their
 * own.
 */
#include "game/hud/GlowLayer.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/platform/PerformanceCounter.h"
#include "engine/render/GLProgram.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/scene/DrawNode.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/GameLayer.h"
#include "game/battle/GameObject.h"
#include "game/battle/MotionBody.h"
#include "game/battle/OutlineCrawler.h"
#include "game/battle/ShipPart.h"
#include "game/graphics/PerlinNoise.h"
#include "game/gui/ColorHelpers.h"
#include "game/hud/EffectTargets.h"
#include "game/hud/ScreenCells.h"
#include "game/shell/GameSettings.h"
#include "game/shell/UnitType.h"
#include "game/units/EnemyQueen.h"
#include "game/units/Planet.h"
#include "game/units/QueenReactor.h"
#include "game/units/QueenShipSpawner.h"

namespace game {

using engine::Point;

// Compared with the current blur scale at each renderGlow, so a change makes the blur targets
// again on the next frame.
bool glowBlursAtHalfSize = false;
// When set, shownParts_ stays empty and the outline and fill passes run over one bounding box
// instead of the marked cells.
bool glowInOneBox = false;

namespace {

// A pass of the glow: its program from the fragment file with pixel_size for
// a blur along `side` points of its target.
engine::RenderTexture* glowPass(const char* fragmentFile, float scale, float side, TargetFiltering filtering,
                                engine::GLProgram*& program) {
    program = effectPassProgram(fragmentFile);
    // The side is given in points and divided into the target's texels: 1280 points at a scale of
    // 2 give 640.
    setPixelSize(program, side / scale);
    return createScreenTarget(scale, program, filtering);
}

// Turns 0 to 255 channels into the 0 to 1 range of the shader, so 51 becomes 0.2. A null program
// is skipped, which lets init carry on when a program could not be had.
void setColourUniform(engine::GLProgram* program, const char* name, engine::RgbColor colour) {
    if (program != nullptr) {
        program->setUniform3f(name, static_cast<float>(colour.r) / 255.0f, static_cast<float>(colour.g) / 255.0f,
                              static_cast<float>(colour.b) / 255.0f);
    }
}

// How far (screen points) a blur of two passes spreads its source: each pass
// reaches `taps` taps of `spacing` texels (and one more by linear filtering)
// of a target at `scale`; the shown target's upscaling adds one texel more.
constexpr float fillReach = blurReach(4.0f, 2.0f, GlowLayer::glowScale);
// The light trails' taps lie 1.5 screen pixels apart.
constexpr float trailReach = blurReach(3.0f, 1.5f / GlowLayer::trailScale, GlowLayer::trailScale);

// The blend function belongs to the target's own sprite, so it governs how this target is added
// into the next one, not how things are drawn into it.
void makeAdditive(engine::RenderTexture* target) {
    if (target != nullptr) {
        target->getSprite()->setBlendFunc(engine::BlendFunc{engine::blendOne, engine::blendOne});
    }
}

}  // namespace

GlowLayer::GlowLayer(GameLayer* layer, ShadowLayer* shadows) : layer_(layer), shadows_(shadows) {}

GlowLayer::~GlowLayer() {
    engine::logMessage("GLOW LAYER DESTRUCTOR");
    if (thinNode_) {
        thinNode_->clearShapes();
    }
    if (wideNode_) {
        wideNode_->clearShapes();
    }
    if (patternNode_) {
        patternNode_->clearShapes();
    }
}

// Returns an autoreleased layer, so the caller has to retain it or add it to a parent; null when
// init fails.
GlowLayer* GlowLayer::create(GameLayer* layer, ShadowLayer* shadows) {
    auto* glow = new GlowLayer(layer, shadows);
    if (glow->init()) {
        return engine::autoreleased(glow);
    }
    delete glow;
    return nullptr;
}

bool GlowLayer::init() {
    if (!Layer::init()) {
        return false;
    }
    if (!GameSettings::instance().renderGlow) {
        // This counts as success with nothing made: the null targets and nodes then make
        // renderGlow and drawLightTrails return at once.
        return true;
    }
    const engine::Size screen = effectScreenSize();
    // Runs before glowClip_ exists, so the exchange at its end is skipped here and the first shown
    // target enters its clip node further down.
    makeBlurTargets();
    fillLuminanceProgram_ = effectPassProgram("glow_fill_luminance.fsh");
    fillTarget_ = createScreenTarget(glowScale, fillLuminanceProgram_, TargetFiltering::Nearest);
    setColourUniform(fillLuminanceProgram_, "player_ship_part_base_outline_color", ShipPart::schemeColor(13));
    setColourUniform(fillLuminanceProgram_, "player_ship_part_turret_outline_color", ShipPart::schemeColor(14));
    noise_ = std::make_unique<PerlinNoise>(engine::tickCount() / 1000u);
    // Horizontal passes, drawn by hand.
    outlineBlurTarget_ =
        glowPass("BlurGlow_horz.fsh", glowScale, screen.width, TargetFiltering::Linear, horizontalProgram_);
    makeAdditive(outlineBlurTarget_.get());
    fillBlurTarget_ = glowPass("BlurGlow_horz_unit_fill.fsh", glowScale, screen.width, TargetFiltering::Linear,
                               horizontalFillProgram_);
    makeAdditive(fillBlurTarget_.get());
    // The outline sources and the light trails' pattern.
    wideNode_ = createEffectDrawNode();
    if (wideNode_) {
        // Shapes are given in screen points and land in a target glowScale times smaller: at 2, a
        // point at 300 falls on 150.
        wideNode_->setScale(1.0f / glowScale);
    }
    thinNode_ = createEffectDrawNode();
    if (thinNode_) {
        thinNode_->setBlendFunc(engine::BlendFunc{engine::blendOne, engine::blendOne});
    }
    patternNode_ = createEffectDrawNode();
    if (patternNode_) {
        // As a child, this node shows the sharp trails on screen; drawLightTrails also captures
        // the same node as the source of their blur.
        addChildWithZ(patternNode_.get(), -1);
    }
    // The light trails: both passes at the trails' size, their taps as many
    // screen pixels apart as at full size (pixel_size of a full-size target).
    trailBlurTarget_ = glowPass("BlurGlow_horz_light_trails.fsh", trailScale, screen.width * trailScale,
                                TargetFiltering::Linear, horizontalTrailProgram_);
    trailGlowTarget_ = glowPass("BlurGlow_vert_light_trails.fsh", trailScale, screen.height * trailScale,
                                TargetFiltering::Linear, verticalTrailProgram_);
    trailShownTarget_ = createShownTarget(trailScale, true);
    glowClip_ = addInClipNode(*this, glowShownTarget_.get());
    // Remembers which target hangs in the clip node, because makeBlurTargets overwrites
    // glowShownTarget_ before the old one is taken out.
    shownInClip_ = glowShownTarget_;
    if (thinNode_) {
        addChild(thinNode_.get());
    }
    trailClip_ = addInClipNode(*this, trailShownTarget_.get());
    return true;
}

void GlowLayer::makeBlurTargets() {
    blurScale_ = glowBlursAtHalfSize ? glowScale : quarterScale;
    const engine::Size screen = effectScreenSize();
    // Vertical passes, run at the blur's size into the shown target that is
    // drawn on screen additively (both write no alpha: they add up). Their
    // taps lie as many screen points apart at either size.
    outlineGlowTarget_ =
        glowPass("BlurGlow_vert.fsh", blurScale_, screen.height, TargetFiltering::Linear, verticalProgram_);
    // Replaces the size glowPass has just set from blurScale_. With 720 points, a glowScale of 2
    // and a blur scale of 4, 180 becomes 360, which keeps the taps' spacing on screen.
    setPixelSize(verticalProgram_, screen.height / glowScale);
    glowShownTarget_ = createShownTarget(blurScale_);
    fillGlowTarget_ = glowPass("BlurGlow_vert_unit_fill.fsh", blurScale_, screen.height, TargetFiltering::Linear,
                               verticalFillProgram_);
    setPixelSize(verticalFillProgram_, screen.height / glowScale);
    if (verticalFillProgram_ != nullptr && fillGlowTarget_) {
        const float zoom = layer_ != nullptr ? layer_->getScale() : 1.0f;
        verticalFillProgram_->setUniform1f("game_scale", zoom);
        verticalFillProgram_->setUniform1f("tex_scale", blurScale_);
        verticalFillProgram_->setUniform2f("game_pos", 0.0f, 0.0f);
        verticalFillProgram_->setUniform1f("perlin", 0.0f);
        // The size follows blurScale_, so it has to be given again each time the targets are made.
        const engine::Size size = fillGlowTarget_->getSprite()->getContentSize();
        verticalFillProgram_->setUniform2f("tex_size", size.width, size.height);
    }
    // If the new target could not be made, the old one is still removed and the clip node stays
    // empty; renderGlow then returns early.
    if (glowClip_ != nullptr && shownInClip_.get() != glowShownTarget_.get()) {
        if (shownInClip_) {
            glowClip_->removeChildNode(shownInClip_.get(), true);
        }
        if (glowShownTarget_) {
            glowClip_->addChild(glowShownTarget_.get());
        }
        shownInClip_ = glowShownTarget_;
    }
}

void GlowLayer::renderGlow() {
    // fillTarget_ is made only by init with the glow switched on, so testing it keeps a changed
    // flag from making blur targets for a layer that has none.
    if (blurScale_ != (glowBlursAtHalfSize ? glowScale : quarterScale) && fillTarget_) {
        makeBlurTargets();
    }
    if (!outlineGlowTarget_ || !fillTarget_ || !glowShownTarget_ || layer_ == nullptr) {
        return;
    }
    const engine::Size screen = effectScreenSize();
    // The centre is in the texels of the blur's target: 1280 points at a scale of 4 give 320
    // across, so x is 160.
    const Point centre(screen.width / blurScale_ * 0.5f, screen.height / blurScale_ * 0.5f);
    // 1. The outlines: the horizontal blur of what buildGlowOutlines
    // collected, read from the sources' size into the blur's (in the cells
    // the outlines marked).
    const bool inCells = !glowInOneBox && !effectBoxesCoverScreen;
    // An empty list means "use the whole box" to the loop below, so it also covers the case of no
    // marked cells.
    shownParts_.clear();
    if (inCells) {
        shownParts_ = shownCells().boxes();
    }
    boxedPass(outlineGlowTarget_.get(), blurScale_, outlineBlurTarget_.get(), glowScale, outlineBox_, shownParts_);

    // 2. The unit fill and its horizontal blur.
    renderFill();

    // 3. The shimmer of the fill.
    const float zoom = layer_->getScale();
    // These uniforms must be set before step 4, because the vertical fill program runs only when
    // fillGlowTarget_ is drawn there.
    if (verticalFillProgram_ != nullptr) {
        verticalFillProgram_->setUniform1f("game_scale", zoom);
        // Only the first coordinate moves, so the shimmer depends on gameTime alone; adding 0.5
        // raises noise centred on zero to centre on one half.
        fillNoise_ = static_cast<float>(noise_->noise((static_cast<double>(gameTime) - 5.0) * 12.0, 0.0, 0.0) + 0.5);
        verticalFillProgram_->setUniform1f("perlin", fillNoise_);
        verticalFillProgram_->setUniform1f("perlin_slow", fillNoise_);
        const Point position = layer_->getPosition();
        verticalFillProgram_->setUniform2f("game_pos", position.x, position.y);
    }

    // 4. Both vertical blurs into the shown target, drawn additively where
    // either lies.
    glowShownTarget_->beginCaptureWithClear(0.0f, 0.0f, 0.0f, 0.0f);
    for (const auto& [box, target] : {std::pair{&outlineBox_, outlineGlowTarget_.get()},
                                      std::pair{&fillBox_, fillGlowTarget_.get()}}) {
        if (shownParts_.empty()) {
            const CaptureScissor scissor(*box, blurScale_);
            drawTargetAt(target, centre);
        }
        // Each part is cut to the box of the blur being drawn: a part from 150 to 400 and a box
        // ending at 200 leave 150 to 200. The parts must not overlap, since light drawn additively
        // would count twice there.
        for (const ScreenBox& part : shownParts_) {
            if (const ScreenBox inside = meetingOf(part, *box); !inside.isEmpty()) {
                const CaptureScissor scissor(inside, blurScale_);
                drawTargetAt(target, centre);
            }
        }
    }
    glowShownTarget_->endCapture();
    ScreenBox shown = outlineBox_;
    shown.add(fillBox_);
    clipInParts(glowClip_, shown.onScreen(screen), shownParts_, screen);
}

ScreenCells& GlowLayer::shownCells() {
    // Made on first use and then kept; the fill marks its cells in the same grid that renderGlow
    // reads for the outlines.
    if (shownCells_ == nullptr) {
        shownCells_ = std::make_unique<ScreenCells>(effectScreenSize(), shownCell);
    }
    return *shownCells_;
}

void GlowLayer::renderFill() {
    hidden_.clear();
    // Hides a sprite for this capture only and notes its opacity for the restore below. Pass each
    // sprite once: a second entry would note 0, and as the restore runs in order, the sprite would
    // stay invisible.
    auto hide = [this](engine::Sprite* sprite) {
        if (sprite != nullptr) {
            hidden_.emplace_back(sprite, sprite->getOpacity());
            sprite->setOpacity(0);
        }
    };
    for (AIObject* object : liveQueens) {
        auto* queen = dynamic_cast<EnemyQueen*>(object);
        if (queen == nullptr) {
            continue;
        }
        hide(queen->sprite);
        for (const std::unique_ptr<QueenShipSpawner>& spawner : queen->spawners) {
            hide(spawner->base);
        }
        for (QueenReactor* reactor : queen->reactors) {
            hide(reactor->baseSprite);
            hide(reactor->outerCore);
            hide(reactor->innerCore);
        }
    }
    for (AIObject* ship : layer_->playerShips) {
        hide(ship->sprite);
    }
    const float zoom = layer_->getScale();
    const engine::Size screen = effectScreenSize();
    const float reach = fillReach + extraReach();
    ScreenBox source;
    fillTarget_->beginCaptureWithClear(0.0f, 0.0f, 0.0f, 0.0f);
    for (engine::SpriteBatchNode* batch : {layer_->enemySheetBatch, layer_->playerSheetBatch}) {
        if (batch == nullptr) {
            continue;
        }
        {
            // The placement is put back when this block closes, which must happen before batchBox
            // measures the batch. With a zoom of 0.5 and a glowScale of 2, the batch is drawn at
            // 0.25.
            const NodePlacement placement(batch);
            batch->setScale(zoom / glowScale);
            batch->setPosition(layer_->getPosition() * (1.0f / glowScale));
            batch->visit();
        }
        // The quads as the world shows them: the fill covers them at half size.
        source.add(batchBox(*batch, screen, reach, &shownCells()));
    }
    fillTarget_->endCapture();
    // Must follow the capture of both batches, or the hidden sprites would enter the fill.
    for (const auto& [sprite, opacity] : hidden_) {
        sprite->setOpacity(opacity);
    }
    hidden_.clear();
    fillBox_ = source.grown(reach).onScreen(screen);
    // The fill's cells joined to the outlines': the fill's passes, both
    // vertical blurs and the shown target run in these.
    if (!glowInOneBox && !effectBoxesCoverScreen) {
        // Read again because batchBox has been given the grid since renderGlow took its list; step
        // 4 uses this longer one.
        shownParts_ = shownCells().boxes();
    }

    // Its luminance, then that blurred horizontally.
    boxedPass(fillBlurTarget_.get(), glowScale, fillTarget_.get(), glowScale, fillBox_, shownParts_);
    // Leaves the fill blurred horizontally only; its vertical blur follows in step 4 of
    // renderGlow.
    boxedPass(fillGlowTarget_.get(), blurScale_, fillBlurTarget_.get(), glowScale, fillBox_, shownParts_);
}

void GlowLayer::drawLightTrails() {
    if (!patternNode_ || layer_ == nullptr) {
        return;
    }
    patternNode_->clearShapes();
    const float zoom = layer_->getScale();
    for (GameObject* object : layer_->objects) {
        // The gone test comes first so that the other tests read only live objects.
        if (isObjectGone(object) || object == layer_->sun || object->outlineCrawlers.empty() ||
            object->sprite == nullptr || object->motionBody == nullptr) {
            continue;
        }
        // Grows with the zoom up to 3: a zoom of 0.5 gives 2, a zoom of 1 gives 3. Planets replace
        // this with a width that has no upper limit.
        float halfWidth = std::min(zoom * 4.0f, 3.0f);
        if (object->unitType == UNIT_PLANET) {
            if (const auto* planet = dynamic_cast<const Planet*>(object)) {
                halfWidth = zoom * 4.0f * planet->textureScale;
            }
        }
        // Never thinner than 1, and exactly 1 at a zoom of 0.039 or less, even for a large planet.
        halfWidth = zoom > 0.039f ? std::max(halfWidth, 1.0f) : 1.0f;
        const engine::RgbaColorF colour = floatColor(object->color);
        const engine::AffineTransform toScreen = object->sprite->localToWorldTransform();
        for (OutlineCrawler& crawler : object->outlineCrawlers) {
            crawler.advance(object->motionBody->localOutline, battleClock);
            const std::size_t count = crawler.points.size();
            if (count < 2) {
                continue;
            }
            // The share of the current step that has passed, held at 1 once it is over: 0.2 of a
            // duration of 0.5 gives 0.4. The duration must not be zero.
            const float t = std::min(battleClock - crawler.startTime, crawler.duration) / crawler.duration;
            for (std::size_t j = 1; j < count; ++j) {
                Point a = engine::pointApplyAffineTransform(crawler.points[j], toScreen);
                Point b = engine::pointApplyAffineTransform(crawler.points[j - 1], toScreen);
                // The two ends are trimmed so the trail slides instead of jumping from point to
                // point. With points at 0, 10 and 20 and t at 0.4, the first segment runs from 4
                // to 10 and the last from 10 to 14; at t = 1 the trail covers 10 to 20.
                if (j == 1) {
                    b = b + (a - b) * t;
                }
                if (j == count - 1) {
                    a = a + (b - a) * (1.0f - t);
                }
                patternNode_->appendSegment(a, b, halfWidth, colour);
            }
        }
    }
    // Without the blur targets the sharp segments just collected still show, as their node is a
    // child of this layer.
    if (!trailBlurTarget_ || !trailGlowTarget_) {
        return;
    }
    {
        // The smaller scale is for the capture only; the node has to be back at screen scale for
        // its own drawing.
        const NodePlacement placement(patternNode_.get());
        patternNode_->setScale(1.0f / trailScale);
        captureInto(trailBlurTarget_.get(), patternNode_.get());
    }
    const engine::Size screen = effectScreenSize();
    trailBox_ = drawNodeBox(*patternNode_).grown(trailReach).onScreen(screen);
    trailParts_ = trailCellParts(trailCells_, shownCell, *patternNode_, trailReach, trailBox_);
    // The first pass reads the captured pattern through the horizontal blur, the second reads that
    // result through the vertical one, so their order is fixed.
    boxedPass(trailGlowTarget_.get(), trailScale, trailBlurTarget_.get(), trailScale, trailBox_, trailParts_);
    boxedPass(trailShownTarget_.get(), trailScale, trailGlowTarget_.get(), trailScale, trailBox_, trailParts_);
    clipInParts(trailClip_, trailBox_, trailParts_, screen);
}

}  // namespace game
