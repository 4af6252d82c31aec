/*
 * Draws a screen-wide gas fog from three layers of slowly turning cloud sprites. Each layer adds
 * up in its own colour channel of a reduced texture, which the fog program shows together with a
 * packed mask texture. renderClouds runs before draw: it turns the clouds, advances the clock and
 * either redraws the layers or updates the kept fog pictures. Those hold the fog at two instants
 * and are mixed by a weight, so a change of their look must invalidate the schedule. scrollClouds
 * moves the third layer's stored positions, which the sprites take over at the next renderClouds.
 */
#include "game/hud/GasCloudsNode.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/DesignSize.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/Image.h"
#include "engine/render/MatrixStack.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "game/gui/BlurBoxes.h"
#include "game/gui/EffectProgram.h"
#include "game/hud/CopiedBackdrop.h"
#include "game/hud/EffectTargets.h"
#include "game/shell/GameSettings.h"

namespace game {

float stillFogKeptSeconds = 0.1f;
bool stillFogKeptAtHalfSize = true;

using engine::logMessageToFile;

namespace {

// Source and destination are both taken in full, so overlapping clouds add up in their channel
// instead of covering each other.
constexpr engine::BlendFunc blendAddOne{engine::blendOne, engine::blendOne};
// The third layer's clouds follow the camera; the others only turn.
constexpr int32_t driftingLayer = 2;
// The clouds are soft: the layers' texture holds them at half the screen's
// size (by default; cloudsScale) and the fog pass shows it scaled up, a
// quarter of the fill.
constexpr float halfScale = 2.0f;
// The texture unit the mix program reads the later kept picture from.
constexpr uint32_t laterPictureUnit = 4;
// ... and the drifting layer's fog (with the drift apart; its earlier kept
// picture when kept) ...
constexpr uint32_t driftPictureUnit = 5;
// ... and its later kept picture.
constexpr uint32_t laterDriftPictureUnit = 6;
// How far (screen points) past a cloud's turning square its fog may show:
// one texel of the layers' texture that its edge covers and one more that
// the linear filtering spreads when it is shown scaled up.
float driftFilterMargin(float layersScale) { return 2.0f * layersScale; }

// A kept-fog mix program reading the later picture, and with `drift` the
// drifting layer's picture(s) too, on their units; null (logged) when it
// cannot be built.
engine::RefPtr<engine::GLProgram> builtMixProgram(const char* file, bool drift, bool laterDrift) {
    engine::GLProgram* mix = buildEffectProgram(file);
    if (mix == nullptr) {
        engine::logMessage("GAS CLOUD FOG MIX PROGRAM NOT BUILT: %s", file);
        return {};
    }
    // The smart pointer takes its own reference, so the one that came with the built program is
    // given back here; from then on the returned pointer alone decides how long this function
    // keeps it alive.
    engine::RefPtr<engine::GLProgram> program(mix);
    mix->release();
    // Uniforms go to the program in use, so it must be bound before the sampler units are set. The
    // units stay with the program, and later passes only bind textures to them.
    engine::useProgram(mix->getProgramHandle());
    mix->setUniform1i("later_fog", static_cast<int32_t>(laterPictureUnit));
    if (drift) {
        mix->setUniform1i("drift_fog", static_cast<int32_t>(driftPictureUnit));
    }
    if (laterDrift) {
        mix->setUniform1i("later_drift_fog", static_cast<int32_t>(laterDriftPictureUnit));
    }
    return program;
}

engine::Point screenCentre() {
    return {static_cast<float>(engine::designWidth) / 2.0f, static_cast<float>(engine::designHeight) / 2.0f};
}

}  // namespace

std::pair<engine::RgbColor, engine::RgbColor> gasCloudColors(int32_t colorId) {
    static const std::pair<engine::RgbColor, engine::RgbColor> table[] = {
        {{204, 34, 227}, {55, 18, 204}},
        {{14, 109, 204}, {14, 150, 204}},
        {{255, 54, 28}, {150, 0, 0}},
        {{17, 200, 24}, {17, 101, 245}},
        {{255, 100, 17}, {190, 50, 0}},
    };
    // An id outside the table gives black for both colours rather than reading past its end. With
    // five rows, ids 0 to 4 are valid.
    if (colorId < 0 || colorId >= static_cast<int32_t>(std::size(table))) {
        return {{0, 0, 0}, {0, 0, 0}};
    }
    return table[colorId];
}

// Gives back the reference createLayer took with retain.
GasCloudLayer::~GasCloudLayer() { engine::releaseReference(batch); }

GasCloudsNode::~GasCloudsNode() = default;

GasCloudsNode* GasCloudsNode::create(int32_t colorId, engine::RandomGenerator* random) {
    auto* node = new GasCloudsNode();
    // The generator has to be in place before setup, since createLayer already draws the clouds'
    // places, turns, sizes and speeds from it. On failure the node is deleted directly, because it
    // has not been handed to the autorelease pool yet.
    node->random_ = random;
    if (!node->init() || !node->setup(colorId)) {
        delete node;
        return nullptr;
    }
    return engine::autoreleased(node);
}

engine::RandomGenerator& GasCloudsNode::random() const {
    // Without a generator of its own the node draws from the thread's shared one.
    return random_ != nullptr ? *random_ : engine::threadRandom();
}

bool GasCloudsNode::setup(int32_t colorId) {
    setContentSize(engine::Size(static_cast<float>(engine::designWidth), static_cast<float>(engine::designHeight)));
    // The layers' texture comes first because buildFogProgram attaches the fog program to its
    // sprite. Any failing step makes setup return false, and create then drops the whole node.
    if (!makeLayersTexture(halfScale)) {
        return false;
    }
    logMessageToFile("GAS CLOUDS NODE INIT");

    const int counts[layerCount] = {20, 20, 10};
    for (int32_t i = 0; i < layerCount; ++i) {
        std::unique_ptr<GasCloudLayer> layer = createLayer(counts[i], i);
        if (layer == nullptr) {
            return false;
        }
        layer->owner = this;
        // Layers are pushed in index order, so layers_[driftingLayer] is the layer whose index is
        // driftingLayer; scrollClouds and the drift passes rely on that.
        layers_.push_back(std::move(layer));
    }
    return loadMasks() && buildFogProgram(gasCloudColors(colorId));
}

// Makes the layers' texture at the design size divided by scale, fractions cut off: 1280 by 720 at
// scale 2 gives 640 by 360. The members change only once the new texture exists, so after a
// failure the old texture and scale still belong together and drawing can go on with them.
bool GasCloudsNode::makeLayersTexture(float scale) {
    const auto side = [scale](int design) { return static_cast<int>(static_cast<float>(design) / scale); };
    engine::RefPtr<engine::RenderTexture> texture(
        engine::RenderTexture::createWithSize(side(engine::designWidth), side(engine::designHeight)));
    if (!texture) {
        return false;
    }
    texture->getSprite()->getTexture()->useLinearFiltering();
    texture->setAnchorPoint(engine::Point(0.5f, 0.5f));
    texture->setPosition(screenCentre());
    texture->setScale(scale);
    if (layersTexture_) {
        // The fog program stays with the sprite that shows the layers.
        texture->getSprite()->setShaderProgram(layersTexture_->getSprite()->getShaderProgram());
        texture->getSprite()->setBlendFunc(layersTexture_->getSprite()->getBlendFunc());
    }
    layersTexture_ = texture;
    layersScale_ = scale;
    // The kept pictures (and their targets) are made again at the new size.
    mixProgram_.reset();
    keptDriftMix_.reset();
    keptFogFailed_ = false;
    keptDriftFailed_ = false;
    schedule_.invalidate();
    return true;
}

// Packs the alpha channels of three equally large images into one texture, so that the fog pass
// needs a single texture unit for all masks. Image i supplies channel i, matching the channel
// renderLayers gives layer i.
bool GasCloudsNode::loadMasks() {
    std::vector<engine::RefPtr<engine::Image>> images;
    for (int32_t i = 0; i < layerCount; ++i) {
        char file[48];
        std::snprintf(file, sizeof file, "gas_cloud_%d_blurred.png", i);
        auto* image = new engine::Image();
        images.emplace_back(image);
        image->release();
        // The packing below reads the fourth byte of every four-byte pixel, so an image without
        // alpha or with another component depth is refused.
        if (!image->initWithImageFile(file) || !image->hasAlpha() || image->getBitsPerComponent() != 8) {
            engine::logMessage("GAS CLOUD MASK NOT LOADED: %s", file);
            return false;
        }
        // One pixel index is used for all the images, so a different width or height would mix
        // unrelated pixels or read past the end of a smaller image.
        if (image->getWidth() != images.front()->getWidth() || image->getHeight() != images.front()->getHeight()) {
            engine::logMessage("GAS CLOUD MASK OF ANOTHER SIZE: %s", file);
            return false;
        }
    }
    const uint32_t width = images.front()->getWidth();
    const uint32_t height = images.front()->getHeight();
    const std::size_t pixels = std::size_t{width} * height;
    std::vector<unsigned char> packed(pixels * 4, 255);
    for (std::size_t p = 0; p < pixels; ++p) {
        for (std::size_t i = 0; i < images.size(); ++i) {
            // Pixel 5 of image 1, for example, has its alpha at byte 23, which goes to byte 21 of
            // the packed data. The fourth channel is not written and keeps its 255.
            packed[p * 4 + i] = images[i]->getData()[p * 4 + 3];
        }
    }
    auto* texture = new engine::Texture2D();
    maskTexture_ = texture;
    texture->release();
    const engine::Size size(static_cast<float>(width), static_cast<float>(height));
    if (!texture->initWithData(packed.data(), engine::Texture2D::RGBA8888, width, height, size)) {
        engine::logMessage("GAS CLOUD MASK TEXTURE NOT MADE");
        maskTexture_.reset();
        return false;
    }
    return true;
}

bool GasCloudsNode::buildFogProgram(const std::pair<engine::RgbColor, engine::RgbColor>& colors) {
    engine::GLProgram* fog = buildEffectProgram("game_bg_fog.fsh");
    if (fog == nullptr) {
        engine::logMessage("GAS CLOUD FOG PROGRAM NOT BUILT");
        return false;
    }
    engine::Sprite* shown = layersTexture_->getSprite();
    shown->setShaderProgram(fog);
    shown->setBlendFunc(engine::blendPremultiplied);
    engine::useProgram(fog->getProgramHandle());
    fog->setUniform1i("mask_texture", static_cast<int32_t>(maskTextureUnit));
    fog->setUniform1f("color_amp", 1.0f);
    // The sprite holds the program from here on, so the local reference can go. setGasColors then
    // finds the program through that sprite, which is why the colours are set after
    // setShaderProgram.
    fog->release();
    setGasColors(colors);
    return true;
}

// Writes the colours into the fog program as fractions of 1, so 204 becomes 0.8. It changes the
// uniforms only; fog pictures already kept still hold the old colours until the schedule is
// invalidated, as setColorId does.
void GasCloudsNode::setGasColors(const std::pair<engine::RgbColor, engine::RgbColor>& colors) {
    engine::GLProgram* fog = layersTexture_ ? layersTexture_->getSprite()->getShaderProgram() : nullptr;
    if (fog == nullptr) {
        return;
    }
    engine::useProgram(fog->getProgramHandle());
    const char* const names[layerCount] = {"gas_color[0]", "gas_color[1]", "gas_color[2]"};
    for (int32_t i = 0; i < layerCount; ++i) {
        // Layer 0 takes the second colour of the pair, and layers 1 and 2 share the first. For id
        // 0 that is 55, 18, 204 for layer 0 and 204, 34, 227 for the other two.
        const engine::RgbColor& color = i == 0 ? colors.second : colors.first;
        fog->setUniform3f(names[i], static_cast<float>(color.r) / 255.0f, static_cast<float>(color.g) / 255.0f,
                          static_cast<float>(color.b) / 255.0f);
        logMessageToFile("gas_cloud_color %d %d %d", color.r, color.g, color.b);
    }
}

std::unique_ptr<GasCloudLayer> GasCloudsNode::createLayer(int count, int32_t index) {
    auto layer = std::make_unique<GasCloudLayer>();
    layer->index = index;

    layer->batch = engine::SpriteBatchNode::createFromFile(index == driftingLayer ? "cloud_small_1.png"
                                                                                  : "blend_test_2.png");
    if (layer->batch == nullptr) {
        return nullptr;
    }
    layer->batch->setAnchorPoint(engine::Point(0.0f, 0.0f));
    layer->batch->setPosition(engine::Point(0.0f, 0.0f));
    layer->batch->setBlendFunc(blendAddOne);
    // The layer keeps a plain pointer to the batch, so it needs a reference of its own; the
    // layer's destructor releases it.
    layer->batch->retain();

    // The clouds are made for the configured screen width (the design width
    // while none is configured).
    const int32_t configuredWidth = GameSettings::instance().resWidth;
    // A configured width of 1280 gives about 0.67, and 1920 gives 1. The factor is read only here,
    // so a later change of the setting does not resize existing clouds.
    const float resolutionScale =
        static_cast<float>(configuredWidth > 0 ? configuredWidth : engine::designWidth) / 1920.0f;
    logMessageToFile("GAS CLOUD RES SCALER: %f", static_cast<double>(resolutionScale));
    const auto width = static_cast<float>(engine::designWidth);
    const auto height = static_cast<float>(engine::designHeight);
    for (int i = 0; i < count; ++i) {
        engine::Sprite* sprite = engine::Sprite::createFromTexture(layer->batch->getTexture());
        sprite->setAnchorPoint(engine::Point(0.5f, 0.5f));
        GasCloud cloud;
        // Clouds are spread over twice the screen in each direction: a fraction of 0 puts one half
        // a screen left of the edge, 0.5 in the middle and 1 half a screen past the right edge.
        // The order of the random draws in this loop matters for a seeded generator, since moving
        // one changes the values that all later draws receive.
        cloud.position.x = random().nextFraction() * 2.0f * width - width / 2.0f;
        cloud.position.y = random().nextFraction() * 2.0f * height - height / 2.0f;
        sprite->setPosition(cloud.position);
        sprite->setRotation(static_cast<float>(random().next() % 360));
        sprite->setBlendFunc(blendAddOne);
        // With a resolution factor of 1 the scale runs from 1.7 at a fraction of 0 to 2.55 at a
        // fraction of 1.
        sprite->setScale(resolutionScale * (2.0f + random().nextFraction()) * 0.85f);
        // A draw of 0 gives a speed of -15 and a draw of 32767 gives about 15, so clouds turn both
        // ways. The speed is in degrees per second before rotationSpeedFactor is applied.
        cloud.rotationSpeed = static_cast<float>(random().next()) / 1092.23f - 15.0f;
        cloud.sprite = sprite;
        layer->batch->addChild(sprite);
        layer->clouds.push_back(cloud);
    }
    return layer;
}

void GasCloudsNode::setColorId(int32_t colorId) {
    setGasColors(gasCloudColors(colorId));
    // The kept pictures contain fog that is already coloured, so they have to be drawn again in
    // the new colours.
    schedule_.invalidate();
}

void GasCloudsNode::renderClouds(float seconds) {
    if (!layersTexture_) {
        return;
    }
    // A quarter size only where the screen's sides divide by four (the
    // pictures cover it texel for texel); else half.
    const float scale = cloudsScale == 4.0f && engine::designWidth % 4 == 0 && engine::designHeight % 4 == 0
                            ? 4.0f
                            : halfScale;
    // When the new size cannot be made, the old texture stays in use and the next call tries
    // again, because layersScale_ still differs from the wanted scale.
    if (scale != layersScale_ && !makeLayersTexture(scale)) {
        engine::logMessage("GAS CLOUD LAYERS NOT MADE AT 1/%d", static_cast<int>(scale));
    }
    for (const std::unique_ptr<GasCloudLayer>& layer : layers_) {
        for (GasCloud& cloud : layer->clouds) {
            // Rotation moves on even in frames that are not shown and by the same formula
            // drawKeptPicture uses to look ahead. Both must stay alike, or the live clouds would
            // not stand as a kept picture shows them when the clock reaches its instant.
            cloud.sprite->setRotation(cloud.sprite->getRotation() +
                                      cloud.rotationSpeed * seconds * rotationSpeedFactor);
            if (layer->index == driftingLayer) {
                cloud.sprite->setPosition(cloud.position);
            }
        }
    }
    clock_ += static_cast<double>(seconds);
    // The two requests and the scroll flag hold for one call only. They are taken and cleared
    // before the early return below, so a frame that is not shown uses them up as well.
    const double mixStep = mixStepSecondsOnce;
    mixStepSecondsOnce = 0.0;
    const bool mixPerHalfPicture = mixPerHalfPictureOnce;
    mixPerHalfPictureOnce = false;
    const bool scrolled = scrolled_;
    scrolled_ = false;
    if (!engine::Director::instance()->isFrameShown()) {
        return;  // the clouds turn on; their texture is only looked at when drawn
    }
    showKept_ = false;
    driftShownKept_ = false;
    driftBoxes_.clear();
    if (keptFogSeconds > 0.0f && makeKeptFog()) {
        // Pictures made for another interval, background or split of the drifting layer cannot be
        // mixed with new ones, so a change of any of these starts a new schedule.
        if (scheduleInterval_ != keptFogSeconds || scheduleOverBlack_ != keptFogOverBlack ||
            scheduleDriftApart_ != driftApart()) {
            schedule_ = FogKeySchedule(static_cast<double>(keptFogSeconds));
            scheduleInterval_ = keptFogSeconds;
            scheduleOverBlack_ = keptFogOverBlack;
            scheduleDriftApart_ = driftApart();
        }
        // Apart from the pictures, the drifting layer's scroll leaves them
        // as they are.
        if (!scrolled || driftApart()) {
            const FogKeySchedule::Step next = schedule_.step(clock_);
            switch (next) {
                case FogKeySchedule::Step::Show:
                    break;
                case FogKeySchedule::Step::Advance:
                    // The picture that was later becomes the earlier one, and only the freed slot
                    // is drawn. With earlier 0 and later 1, the slots become 1 and 0 and slot 0
                    // gets the new instant. The drift picture in that slot belongs to the old
                    // instant, so it is marked invalid.
                    earlierSlot_ = laterSlot_;
                    laterSlot_ = 1 - earlierSlot_;
                    drawKeptPicture(laterSlot_, schedule_.later());
                    driftKeptValid_[laterSlot_] = false;
                    break;
                case FogKeySchedule::Step::Restart:
                    // Both roles point to slot 0, so a single picture is enough to start with:
                    // until the next advance the mix reads the same picture twice. That advance
                    // then leaves slot 0 as the earlier one and fills slot 1.
                    earlierSlot_ = laterSlot_ = 0;
                    drawKeptPicture(0, schedule_.earlier());
                    driftKeptValid_[0] = driftKeptValid_[1] = false;
                    break;
            }
            showKept_ = true;
            if (keptHalf_) {
                const int driftBefore = driftPicturesDrawn_;
                if (keptDriftApart_) {
                    // A frame the camera scrolled runs the drift live (the
                    // scroll made its kept pictures stale).
                    if (driftKept && !scrolled && makeKeptDrift()) {
                        keepDriftPictures();
                        driftShownKept_ = true;
                    } else {
                        renderDriftingFog(*driftTarget_, 0.0f);
                    }
                }
                // A new picture, or a new step: mixed again. Shown per
                // step, a new picture of the turning (the clouds' instants
                // moving on) waits for the step, and the picture stands;
                // the drift run live or drawn again after a pan does not.
                const double stepSeconds = mixStep > 0.0 ? mixStep : (shownPerStep ? keptStepSeconds : 0.0);
                // The step number tells whether the mix from an earlier frame can stand. With
                // steps of 0.05 seconds, clock 1.23 is step 24 and clock 1.26 is step 25, so the
                // second one mixes again. A step of -1 means no stepping, and newStep is then true
                // in every frame.
                const int64_t step = mixPerHalfPicture   ? halfPictureStep()
                                     : stepSeconds > 0.0 ? static_cast<int64_t>(std::floor(clock_ / stepSeconds))
                                                         : -1;
                const bool newStep = step < 0 || step != mixedStep_;
                // The first branch covers stepped showing without a one-off step length: an
                // advance alone waits for the next step, while a restart, a live drift, or drift
                // pictures redrawn when the schedule did not move mix at once. In the other branch
                // any newly drawn picture mixes immediately.
                const bool mixed =
                    shownPerStep && mixStep <= 0.0
                        ? newStep || next == FogKeySchedule::Step::Restart ||
                              (keptDriftApart_ && (!driftShownKept_ || (next == FogKeySchedule::Step::Show &&
                                                                        driftPicturesDrawn_ != driftBefore)))
                        : newStep || next != FogKeySchedule::Step::Show;
                if (mixed) {
                    composeKeptFog();
                }
                mixedStep_ = step;
            }
            // The live layers are not drawn on this path, and layersTexture_ may hold only what
            // the last kept or drift picture needed. draw must therefore follow showKept_ and not
            // show that texture.
            return;
        }
        // A live frame breaks the chain of pictures, so the next kept frame must not go on from
        // the old ones.
        schedule_.invalidate();
    }
    renderLayers();
}

// Draws the layers whose bits are set in layerMask into the cleared layers' texture, replacing all
// it held. Mask 4, for instance, draws layer 2 alone and leaves the red and green channels at
// zero.
void GasCloudsNode::renderLayers(unsigned layerMask) {
    layersTexture_->beginCaptureWithClear(0.0f, 0.0f, 0.0f, 0.0f);
    // The clouds stand in screen points; the texture is smaller.
    engine::pushMatrix();
    // At scale 2 a cloud at screen point 640, 360 lands at 320, 180 in the texture, so positions
    // and sizes need no change of their own.
    engine::scaleCurrentMatrix(1.0f / layersScale_, 1.0f / layersScale_);
    for (const std::unique_ptr<GasCloudLayer>& layer : layers_) {
        if ((layerMask & (1u << layer->index)) == 0) {
            continue;
        }
        // The clouds are grey: the layer's channel gets what its red would.
        glColorMask(layer->index == 0 ? GL_TRUE : GL_FALSE, layer->index == 1 ? GL_TRUE : GL_FALSE,
                    layer->index == 2 ? GL_TRUE : GL_FALSE, GL_FALSE);
        layer->batch->visit();
    }
    // The colour mask is global GL state; left as it is, every later draw would write one channel
    // only. Alpha is masked for all layers and keeps its cleared zero.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    engine::popMatrix();
    layersTexture_->endCapture();
}

// Makes the mix program and the targets for the kept fog, or returns true at once when those
// present fit the current settings. A failure is remembered, so the work is not tried again every
// frame; renderClouds then draws live until makeLayersTexture clears the flag.
bool GasCloudsNode::makeKeptFog() {
    const bool half = keptAtHalfSize();
    const bool drift = driftApart();
    if (mixProgram_ && keptHalf_ == half && keptDriftApart_ == drift) {
        return true;
    }
    if (keptFogFailed_) {
        return false;
    }
    keptFogFailed_ = true;  // until everything is made
    mixProgram_.reset();
    driftTarget_.reset();
    composedTarget_.reset();
    engine::RefPtr<engine::GLProgram> program =
        builtMixProgram(drift ? "game_bg_fog_mix_drift.fsh" : "game_bg_fog_mix.fsh", drift, false);
    if (!program) {
        return false;
    }
    engine::GLProgram* mix = program.get();
    const float scale = half ? layersScale_ : 1.0f;
    const auto side = [&](int design) { return static_cast<int>(static_cast<float>(design) / scale); };
    // At half size the pictures are read texel for texel only.
    const auto made = [&](engine::RefPtr<engine::RenderTexture>& picture) {
        picture = engine::RenderTexture::createWithSize(side(engine::designWidth), side(engine::designHeight));
        if (picture && half) {
            picture->getSprite()->getTexture()->useNearestFiltering();
        }
        return static_cast<bool>(picture);
    };
    const engine::Point centre = screenCentre();
    for (engine::RefPtr<engine::RenderTexture>& picture : kept_) {
        if (!made(picture)) {
            engine::logMessage("GAS CLOUD KEPT FOG NOT MADE");
            kept_[0].reset();
            kept_[1].reset();
            return false;
        }
        picture->setPosition(centre);
        picture->setScale(scale);
        // Each kept picture is shown through the mix program, so visiting the earlier one also
        // blends in the later one from its texture unit.
        picture->getSprite()->setShaderProgram(mix);
    }
    if ((drift && !made(driftTarget_)) || (half && !made(composedTarget_))) {
        engine::logMessage("GAS CLOUD HALF-SIZE FOG TARGETS NOT MADE");
        kept_[0].reset();
        kept_[1].reset();
        driftTarget_.reset();
        composedTarget_.reset();
        return false;
    }
    if (half) {
        // Shown scaled up through the plain program.
        composedTarget_->getSprite()->getTexture()->useLinearFiltering();
        composedTarget_->setPosition(centre);
        composedTarget_->setScale(layersScale_);
    }
    mixProgram_ = program;
    keptHalf_ = half;
    keptDriftApart_ = drift;
    keptFogFailed_ = false;
    schedule_.invalidate();  // the new pictures hold nothing yet
    return true;
}

void GasCloudsNode::drawKeptPicture(int slot, double at) {
    // The clouds turned to the instant, drawn, and put back as they stand.
    const auto ahead = static_cast<float>(at - clock_);
    std::vector<float> standing;
    for (const std::unique_ptr<GasCloudLayer>& layer : layers_) {
        for (GasCloud& cloud : layer->clouds) {
            standing.push_back(cloud.sprite->getRotation());
            cloud.sprite->setRotation(standing.back() + cloud.rotationSpeed * ahead * rotationSpeedFactor);
        }
    }
    // A drifting layer kept apart is left out here, as it gets pictures of its own and would
    // otherwise appear twice in the mix.
    renderLayers(driftApart() ? allLayers & ~(1u << driftingLayer) : allLayers);
    std::size_t i = 0;
    for (const std::unique_ptr<GasCloudLayer>& layer : layers_) {
        for (GasCloud& cloud : layer->clouds) {
            // The rotations are put back in the same layer and cloud order in which they were
            // saved, so the two loops must stay alike.
            cloud.sprite->setRotation(standing[i++]);
        }
    }
    engine::RenderTexture& picture = *kept_[slot];
    // Over black the picture starts opaque and can later simply replace the screen's content.
    // Otherwise it starts transparent and is blended over what lies behind it.
    picture.beginCaptureWithClear(0.0f, 0.0f, 0.0f, keptFogOverBlack ? 1.0f : 0.0f);
    if (keptHalf_) {
        drawFogAtHalfSize();
    } else {
        drawFog();
    }
    picture.endCapture();
    ++keptPicturesDrawn_;
}

// Gives a number that changes with each new picture and again halfway through the interval. With 7
// pictures drawn and an interval of 0.1 seconds it is 14 at 0.03 seconds after the earlier instant
// and 15 at 0.06.
int64_t GasCloudsNode::halfPictureStep() const {
    const bool secondHalf = clock_ - schedule_.earlier() >= 0.5 * static_cast<double>(keptFogSeconds);
    return 2 * static_cast<int64_t>(keptPicturesDrawn_) + (secondHalf ? 1 : 0);
}

bool GasCloudsNode::keptPictureDueAt(double clock) const {
    return keptFogSeconds > 0.0f && !schedule_.holds(clock);
}

void GasCloudsNode::draw() {
    if (!layersTexture_ || !maskTexture_) {
        return;
    }
    // showKept_ is what the last renderClouds decided, so the kept path is taken only when its
    // pictures were brought up to date there.
    if (showKept_ && keptFogSeconds > 0.0f && mixProgram_) {
        drawKeptFog();
        return;
    }
    drawFog();
}

void GasCloudsNode::drawFog() {
    // Other passes use the unit too, so the masks go back on it each time.
    engine::bindTexture2DOnUnit(maskTextureUnit, maskTexture_->getName());
    layersTexture_->setPosition(screenCentre());
    layersTexture_->visit();
    engine::bindTexture2DOnUnit(maskTextureUnit, 0);
}

// Draws the fog into a capture of the layers' own reduced size. At scale 2 on a 1280 by 720 screen
// the sprite is centred at 320, 180. Scale and position are put back afterwards; drawFog sets the
// position itself but relies on the scale being right.
void GasCloudsNode::drawFogAtHalfSize() {
    // Texel for texel: the layers' texture is as large as the capture.
    layersTexture_->setScale(1.0f);
    engine::bindTexture2DOnUnit(maskTextureUnit, maskTexture_->getName());
    layersTexture_->setPosition(screenCentre() * (1.0f / layersScale_));
    layersTexture_->visit();
    engine::bindTexture2DOnUnit(maskTextureUnit, 0);
    layersTexture_->setScale(layersScale_);
    layersTexture_->setPosition(screenCentre());
}

void GasCloudsNode::drawKeptFog() {
    const engine::BlendFunc blend =
        keptFogOverBlack ? engine::BlendFunc{engine::blendOne, engine::blendZero} : engine::blendPremultiplied;
    if (keptHalf_) {
        // The copy overwrites what is on the screen, so it is allowed only for fog kept over
        // black. When it cannot be used, the composed picture is drawn as a normal sprite below.
        if (shownPerStep && keptFogOverBlack && showCopiedFog()) {
            return;
        }
        composedTarget_->getSprite()->setBlendFunc(blend);
        composedTarget_->setPosition(screenCentre());
        composedTarget_->visit();
        return;
    }
    engine::RenderTexture& earlier = *kept_[earlierSlot_];
    const engine::RenderTexture& later = *kept_[laterSlot_];
    // At full size there is no composed picture, so the two kept ones are mixed here in each draw,
    // with the weight for the current clock.
    engine::useProgram(mixProgram_->getProgramHandle());
    mixProgram_->setUniform1f("weight", schedule_.weight(clock_));
    engine::bindTexture2DOnUnit(laterPictureUnit, later.getSprite()->getTexture()->getName());

    earlier.getSprite()->setBlendFunc(blend);
    earlier.setPosition(screenCentre());
    earlier.visit();
    engine::bindTexture2DOnUnit(laterPictureUnit, 0);
}

bool GasCloudsNode::showCopiedFog() {
    if (!shown_) {
        shown_ = std::make_unique<CopiedBackdrop>();
    }
    // A clip would leave the picture part drawn: then the pass as before.
    if (glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE || !shown_->fitsBound(engine::designWidth, engine::designHeight)) {
        return false;
    }
    // composeKeptFog marks this picture stale with each new mix. Between mixes the scaling pass is
    // skipped and the finished picture is just copied.
    if (shown_->stale()) {
        // Written over whatever the picture held: it covers it whole.
        engine::RenderTexture& picture = *shown_->target();
        picture.beginCapture();
        composedTarget_->getSprite()->setBlendFunc(engine::BlendFunc{engine::blendOne, engine::blendZero});
        composedTarget_->setPosition(screenCentre());
        composedTarget_->visit();
        picture.endCapture();
        shown_->markDrawn();
        ++shownPicturesDrawn_;
    }
    shown_->copyIntoBound();
    return true;
}

std::vector<engine::Rect> GasCloudsNode::driftingCloudBoxes() const {
    std::vector<engine::Rect> boxes;
    if (layers_.size() <= static_cast<std::size_t>(driftingLayer)) {
        return boxes;
    }
    // A cloud turns about its centre: the square holding its diagonal holds
    // it at any turn.
    for (const GasCloud& cloud : layers_[driftingLayer]->clouds) {
        if (!cloud.sprite->isVisible()) {
            continue;
        }
        const engine::Size size = cloud.sprite->getContentSize();
        // A cloud drawn 300 by 400 has a diagonal of 500, so at layers' scale 2 half the side is
        // 250 plus a margin of 4, and the box is 508 wide. As it does not depend on the rotation,
        // one set of boxes fits both drift pictures.
        const float half = 0.5f * std::hypot(size.width * cloud.sprite->getScaleX(),
                                             size.height * cloud.sprite->getScaleY()) +
                           driftFilterMargin(layersScale_);
        const engine::Point at = cloud.sprite->getPosition();
        boxes.emplace_back(at.x - half, at.y - half, 2.0f * half, 2.0f * half);
    }
    const engine::Rect screen(0.0f, 0.0f, static_cast<float>(engine::designWidth),
                              static_cast<float>(engine::designHeight));
    // Whole texels of the half-size target.
    return disjointBoxes(boxes, screen, layersScale_);
}

void GasCloudsNode::composeKeptFog() {
    ++keptMixesMade_;
    if (shown_) {
        shown_->markStale();
    }
    engine::RenderTexture& earlier = *kept_[earlierSlot_];
    const engine::RenderTexture& later = *kept_[laterSlot_];
    engine::useProgram(mixProgram_->getProgramHandle());
    mixProgram_->setUniform1f("weight", schedule_.weight(clock_));
    engine::bindTexture2DOnUnit(laterPictureUnit, later.getSprite()->getTexture()->getName());
    if (keptDriftApart_) {
        engine::bindTexture2DOnUnit(driftPictureUnit, driftTarget_->getSprite()->getTexture()->getName());
    }
    // This replaces the live drift texture bound just above and switches to the program that reads
    // four pictures. That program must be in use before its weight is set, since the first weight
    // went to mixProgram_ only.
    if (driftShownKept_) {
        // Both drift pictures too, mixed by the same weight.
        engine::useProgram(keptDriftMix_->getProgramHandle());
        keptDriftMix_->setUniform1f("weight", schedule_.weight(clock_));
        engine::bindTexture2DOnUnit(driftPictureUnit,
                                    driftKept_[earlierSlot_]->getSprite()->getTexture()->getName());
        engine::bindTexture2DOnUnit(laterDriftPictureUnit,
                                    driftKept_[laterSlot_]->getSprite()->getTexture()->getName());
        earlier.getSprite()->setShaderProgram(keptDriftMix_.get());
    }
    earlier.getSprite()->setBlendFunc(engine::BlendFunc{engine::blendOne, engine::blendZero});
    // No clear is needed, because the picture covers the whole target and the blend function
    // replaces what was there.
    composedTarget_->beginCapture();
    // Texel for texel, every texel written.
    earlier.setScale(1.0f);
    earlier.setPosition(screenCentre() * (1.0f / layersScale_));
    earlier.visit();
    earlier.setScale(layersScale_);
    earlier.setPosition(screenCentre());
    composedTarget_->endCapture();
    engine::bindTexture2DOnUnit(laterPictureUnit, 0);
    if (keptDriftApart_) {
        engine::bindTexture2DOnUnit(driftPictureUnit, 0);
    }
    if (driftShownKept_) {
        engine::bindTexture2DOnUnit(laterDriftPictureUnit, 0);
        // The next mix may run the drift live again and expects the earlier picture to have the
        // ordinary mix program.
        earlier.getSprite()->setShaderProgram(mixProgram_.get());
    }
}

// Draws the fog of the drifting layer alone into target, turned by `ahead` seconds from the
// current clock. It overwrites the layers' texture on the way. With `ahead` at 0 nothing is
// turned, `standing` stays empty and the loop that puts rotations back does nothing.
void GasCloudsNode::renderDriftingFog(engine::RenderTexture& target, float ahead) {
    std::vector<GasCloud>& clouds = layers_[driftingLayer]->clouds;
    std::vector<float> standing;
    if (ahead != 0.0f) {
        // Turned to the instant, drawn, and put back as they stand.
        for (GasCloud& cloud : clouds) {
            standing.push_back(cloud.sprite->getRotation());
            cloud.sprite->setRotation(standing.back() + cloud.rotationSpeed * ahead * rotationSpeedFactor);
        }
    }
    renderLayers(1u << driftingLayer);
    for (std::size_t i = 0; i < standing.size(); ++i) {
        clouds[i].sprite->setRotation(standing[i]);
    }
    driftBoxes_ = driftingCloudBoxes();
    target.beginCaptureWithClear(0.0f, 0.0f, 0.0f, 0.0f);
    // The fog pass runs once for each box, limited to it, so empty parts of the screen cost
    // nothing and stay at the cleared zero. The boxes must not overlap, or the fog there would be
    // blended twice.
    for (const engine::Rect& box : driftBoxes_) {
        ScreenBox covered;
        covered.add(box.origin);
        covered.add(engine::Point(box.getMaxX(), box.getMaxY()));
        const CaptureScissor scissor(covered, layersScale_);
        drawFogAtHalfSize();
    }
    target.endCapture();
}

// Makes the two drift pictures and the program that mixes them when they are first needed. They
// are read only as textures by that program, so they get no position, scale or program of their
// own. A failure holds until makeLayersTexture clears the flag, and renderClouds meanwhile runs
// the drift live.
bool GasCloudsNode::makeKeptDrift() {
    if (keptDriftMix_) {
        return true;
    }
    if (keptDriftFailed_) {
        return false;
    }
    keptDriftFailed_ = true;  // until everything is made
    engine::RefPtr<engine::GLProgram> program = builtMixProgram("game_bg_fog_mix_kept_drift.fsh", true, true);
    if (!program) {
        return false;
    }
    const auto side = [this](int design) { return static_cast<int>(static_cast<float>(design) / layersScale_); };
    for (engine::RefPtr<engine::RenderTexture>& picture : driftKept_) {
        picture = engine::RenderTexture::createWithSize(side(engine::designWidth), side(engine::designHeight));
        if (!picture) {
            engine::logMessage("GAS CLOUD KEPT DRIFT NOT MADE");
            driftKept_[0].reset();
            driftKept_[1].reset();
            return false;
        }
        // Read texel for texel only.
        picture->getSprite()->getTexture()->useNearestFiltering();
    }
    keptDriftMix_ = program;
    driftKeptValid_[0] = driftKeptValid_[1] = false;
    keptDriftFailed_ = false;
    return true;
}

void GasCloudsNode::keepDriftPictures() {
    // renderClouds emptied the boxes, and renderDriftingFog fills them only when it draws, so they
    // are set here for frames in which both pictures are still valid.
    driftBoxes_ = driftingCloudBoxes();
    for (const int slot : {earlierSlot_, laterSlot_}) {
        // After a restart both slots are the same one; the first pass marks it valid and the
        // second skips it, so it is drawn only once.
        if (driftKeptValid_[slot]) {
            continue;
        }
        const double at = slot == laterSlot_ ? schedule_.later() : schedule_.earlier();
        renderDriftingFog(*driftKept_[slot], static_cast<float>(at - clock_));
        driftKeptValid_[slot] = true;
        ++driftPicturesDrawn_;
    }
}

void GasCloudsNode::scrollClouds(float dx, float dy) {
    if (layers_.size() <= static_cast<std::size_t>(driftingLayer)) {
        return;
    }
    if (dx != 0.0f || dy != 0.0f) {
        scrolled_ = true;
        // (also when the frame is not shown: the flag above is for the next
        // frame only)
        driftKeptValid_[0] = driftKeptValid_[1] = false;
    }
    const auto width = static_cast<float>(engine::designWidth);
    const auto height = static_cast<float>(engine::designHeight);
    // The ranges are divisors for the random places below, so a design size of zero is raised to 1
    // to avoid dividing by zero.
    const int widthRange = engine::designWidth > 0 ? engine::designWidth : 1;
    const int heightRange = engine::designHeight > 0 ? engine::designHeight : 1;
    std::vector<GasCloud>& clouds = layers_[driftingLayer]->clouds;
    for (std::size_t i = 0; i < clouds.size(); ++i) {
        const std::size_t j = i + 1;
        // Clouds move at different rates, which gives the layer depth. Counted from 1, cloud 1
        // takes 0.025 of the scroll, cloud 2 takes 0.0125, cloud 3 takes 0.00625 and cloud 6 takes
        // 0.003125; a scroll of 100 moves cloud 1 by 2.5 points.
        float factor = j % 2 == 1 ? 0.025f : 0.0125f;
        if (j % 3 == 0) {
            factor *= 0.25f;
        }
        GasCloud& cloud = clouds[i];
        cloud.position.x += factor * dx;
        cloud.position.y += factor * dy;
        const engine::Size size = cloud.sprite->getContentSize();
        const float w = size.width * cloud.sprite->getScaleX();
        const float h = size.height * cloud.sprite->getScaleY();
        // A cloud more than half its width past one side comes back just outside the other, at a
        // new random height. With a width of 1280 and a cloud 400 wide, going past 1480 puts it at
        // -200. The strict comparisons matter: the new place lies exactly on the opposite limit,
        // so the next test does not throw it back.
        if (cloud.position.x > width + w / 2.0f) {
            cloud.position.x = -w / 2.0f;
            cloud.position.y = static_cast<float>(random().next() % heightRange);
        }
        if (cloud.position.x < -w / 2.0f) {
            cloud.position.x = width + w / 2.0f;
            cloud.position.y = static_cast<float>(random().next() % heightRange);
        }
        if (cloud.position.y > height + h / 2.0f) {
            cloud.position.y = -h / 2.0f;
            cloud.position.x = static_cast<float>(random().next() % widthRange);
        }
        if (cloud.position.y < -h / 2.0f) {
            cloud.position.y = height + h / 2.0f;
            cloud.position.x = static_cast<float>(random().next() % widthRange);
        }
    }
}

}  // namespace game
