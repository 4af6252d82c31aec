/*
 * Builds a star field and moves it by rewriting each sprite from its StarRecord. The record holds
 * the true position and base scale; renderStars derives the sprite's scale from it and scrollStars
 * its place, so the twinkle never builds up and the two can run in either order. Both use
 * gasClouds untested, so init must have succeeded first. Until initStars has filled the records,
 * renderStars only advances the clock and noise and draws the clouds, and scrollStars does
 * nothing.
 */
#include "game/hud/StarsLayer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/platform/DesignSize.h"
#include "engine/platform/PerformanceCounter.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/render/SpriteFrameCache.h"
#include "game/battle/BattleGlobals.h"
#include "game/graphics/PerlinNoise.h"
#include "game/hud/GasCloudsNode.h"
#include "game/hud/StarSpriteNames.h"

namespace game {

using engine::logMessage;

int32_t starFieldCloudColorId = 0;
bool starFieldEndOfGameMode = false;

namespace {

constexpr engine::BlendFunc blendAddOne{engine::blendOne, engine::blendOne};
// Neighbouring twinklers are a tenth of a turn apart in phase.
constexpr float twinklePhaseStep = 0.628319f;
constexpr float fullTurn = 6.28319f;
constexpr float twinkleDepth = 0.35f;
// A move beyond this (a tenth of the camera's) is a jump ...
constexpr float jumpLimit = 100.0f;
// ... and counts as this much.
constexpr float jumpStep = 50.0f;

// 150 to 255: rand() / 312.067 spans 0 to 105.
uint8_t dimmedOpacity(engine::RandomGenerator& random) {
    return static_cast<uint8_t>(150.0f + static_cast<float>(random.next()) / 312.067f);
}

// A camera move of 900 gives a step of 90, which passes; 1200 gives 120, which becomes 50. The
// sign is kept.
float clampedStep(float step) {
    if (std::fabs(step) > jumpLimit) {
        return step < 0.0f ? -jumpStep : jumpStep;
    }
    return step;
}

}  // namespace

StarsLayer::~StarsLayer() { logMessage("STARS LAYER DESTRUCTOR"); }

StarsLayer* StarsLayer::create() {
    auto* layer = new StarsLayer();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    return engine::autoreleased(layer);
}

bool StarsLayer::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    width = engine::designWidth;
    height = engine::designHeight;
    starCount = 0;
    endOfGameMode = starFieldEndOfGameMode;
    cloudColorId = starFieldCloudColorId;
    noise_ = std::make_unique<PerlinNoise>(engine::tickCount() / 1000u);
    gasClouds = GasCloudsNode::create(cloudColorId, &engine::visualRandom());
    // The clouds are required, as the other methods use them without a test; the stars are not
    // made here.
    if (gasClouds == nullptr) {
        return false;
    }
    gasClouds->setAnchorPoint(engine::Point(0.0f, 0.0f));
    gasClouds->setPosition(engine::Point(0.0f, 0.0f));
    addChild(gasClouds);
    return true;
}

void StarsLayer::onExit() { engine::Layer::onExit(); }

// The depth number is not an order of speed: from slowest to fastest the classes run 0, 3, 1, 2,
// with 3 taking the default.
float StarsLayer::depthFactor(int32_t depth) {
    switch (depth) {
        case 0: return 0.4f;
        case 1: return 0.8f;
        case 2: return 1.0f;
        default: return 0.55f;
    }
}

void StarsLayer::initStars() {
    // The test is on the records, so after a failed batch load a later call tries again; in
    // end-of-game mode that is the next renderStars.
    if (!stars.empty()) {
        logMessage("STARSLAYER ALREADY INITED");
        return;
    }
    if (currentGameLayer != nullptr) {
        logMessage("INIT STARSLAYER: %f", static_cast<double>(battleClock));
    }
    starCount = fullStarCount;
    batch = engine::SpriteBatchNode::createFromFile("stars_sprite_batch.png");
    if (batch == nullptr) {
        logMessage("STARS NOT CREATED: stars_sprite_batch.png DID NOT LOAD");
        return;
    }
    batch->setBlendFunc(blendAddOne);
    batch->setAnchorPoint(engine::Point(0.0f, 0.0f));
    batch->setPosition(engine::Point(0.0f, 0.0f));
    addChild(batch);
    // Must come before the first addStar, which finds frames by name. The batch's own texture is
    // handed over because a batch draws its children from a single texture.
    engine::SpriteFrameCache::instance()->addSpriteFramesWithFile("stars_sprite_batch.plist", batch->getTexture());

    engine::RandomGenerator& random = engine::visualRandom();
    for (int i = 0; i < 20; ++i) {
        const engine::Point at(static_cast<float>(random.next() % std::max(width, 1)),
                               static_cast<float>(random.next() % std::max(height, 1)));
        const std::string name = randomStarSpriteName(random);
        logMessage("star_name: %s", name.c_str());
        // Drawn for blue stars too, though they ignore it and stay at 255, so every star here
        // takes the same number of draws from the stream.
        const uint8_t opacity = dimmedOpacity(random);
        addStar(at, name, 0, 0.5f, name == "star_big_blue.png" ? 255 : opacity, 0.2f);
    }
    // The counts, with the 20 stars above, add up to fullStarCount: 20 + 40 + 30 + 40 = 130.
    // Change them together.
    const struct {
        int count;
        int32_t depth;
        const char* frame;
        float scale;
        bool dimmed;
        float jitter;
    } groups[] = {
        {40, 1, "star_1.png", 0.35f, true, 0.3f},
        {30, 2, "star_z_2.png", 1.0f, false, 1.0f},
        {40, 3, "star_z_3.png", 1.0f, false, 0.2f},
    };
    for (const auto& group : groups) {
        for (int i = 0; i < group.count; ++i) {
            const engine::Point at(static_cast<float>(random.next() % std::max(width, 1)),
                                   static_cast<float>(random.next() % std::max(height, 1)));
            addStar(at, group.frame, group.depth, group.scale, group.dimmed ? dimmedOpacity(random) : 255,
                    group.jitter);
        }
    }
}

void StarsLayer::addStar(const engine::Point& at, const std::string& frameName, int32_t depth, float scale,
                         uint8_t opacity, float jitterRange) {
    engine::RandomGenerator& random = engine::visualRandom();
    // From 0 up to jitterRange, fixed for the star's life. With a range of 1 a star of depth 2
    // ends up with a factor between 1 and 2. It is drawn before the frame lookup, so a missing
    // frame uses up the same number.
    const float jitter = static_cast<float>(random.next()) / static_cast<float>(engine::gameRandMax) * jitterRange;
    engine::SpriteFrame* frame = engine::SpriteFrameCache::instance()->frameByName(frameName);
    engine::Sprite* sprite = frame != nullptr ? engine::Sprite::createFromFrame(frame) : nullptr;
    if (sprite == nullptr) {
        logMessage("STAR FRAME MISSING: %s", frameName.c_str());
        return;
    }
    sprite->setBlendFunc(blendAddOne);
    sprite->setScale(scale);
    sprite->setOpacity(opacity);
    sprite->setPosition(at);
    batch->addChild(sprite);
    StarRecord record;
    // A plain pointer: the batch keeps the sprite alive, so a star must not leave the batch while
    // its record remains.
    record.sprite = sprite;
    record.position = at;
    record.depth = depth;
    record.baseScale = scale;
    record.parallaxJitter = jitter;
    stars.push_back(record);
}

void StarsLayer::renderStars(float seconds) {
    clock += seconds;
    if (endOfGameMode && stars.empty()) {
        initStars();
    }
    if (noise_ != nullptr) {
        twinkle = static_cast<float>(noise_->noise(static_cast<double>(clock) * 0.5, 0.0, 0.0) + 0.5);
    }
    for (std::size_t i = 0; i < stars.size(); ++i) {
        StarRecord& star = stars[i];
        // Depths 2 and 3 keep the scale they were made with.
        if (star.depth > 1) {
            continue;
        }
        // Ten steps make a full turn, so star 10 pulses together with star 0. The noise shifts all
        // phases alike.
        const float phase = twinklePhaseStep * static_cast<float>(i) + fullTurn * twinkle;
        // Swings 35 percent either way: a base scale of 0.5 moves between 0.325 and 0.675.
        star.sprite->setScale(star.baseScale + twinkleDepth * star.baseScale * std::sin(phase));
    }
    gasClouds->renderClouds(seconds);
}

// Without stars the clouds don't scroll either.
void StarsLayer::scrollStars(float dx, float dy) {
    if (stars.empty()) {
        return;
    }
    const float sx = clampedStep(dx / 10.0f);
    const float sy = clampedStep(dy / 10.0f);
    // Ten times the camera's move, as long as it isn't a jump: a dx of 200 gives a step of 20 and
    // moves the clouds by 2000.
    gasClouds->scrollClouds(100.0f * sx, 100.0f * sy);
    engine::RandomGenerator& random = engine::visualRandom();
    const auto w = static_cast<float>(width);
    const auto h = static_cast<float>(height);
    // At least 1, since the modulo below would divide by zero.
    const int widthRange = std::max(width, 1);
    const int heightRange = std::max(height, 1);
    for (StarRecord& star : stars) {
        const float factor = star.parallaxJitter + depthFactor(star.depth);
        engine::Point& p = star.position;
        p.x += sx * factor;
        p.y += sy * factor;
        // On a width of 800 a star at 810 comes back at 10. Its new y already lies inside the
        // height, so the y tests below leave it alone.
        if (p.x > w) {
            p.x -= w;
            p.y = static_cast<float>(random.next() % heightRange);
        }
        if (p.x < 0.0f) {
            p.x += w;
            p.y = static_cast<float>(random.next() % heightRange);
        }
        if (p.y > h) {
            p.y -= h;
            p.x = static_cast<float>(random.next() % widthRange);
        }
        if (p.y < 0.0f) {
            p.y += h;
            p.x = static_cast<float>(random.next() % widthRange);
        }
        star.sprite->setPosition(p);
    }
}

void StarsLayer::setCloudColorId(int32_t colorId) {
    if (colorId == cloudColorId) {
        return;
    }
    cloudColorId = colorId;
    gasClouds->setColorId(colorId);
}

}  // namespace game
