/*
 * Makes a field of additive star sprites in one batch and moves them for a background offset. The
 * first scroll that manages to load the sheet creates the stars; every scroll then works out each
 * position afresh from basePosition, the offset and the star's depth, so no error builds up. The
 * clock changes only the size of the twinkling stars.
 */
#include "game/menus/MenuStarField.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/DesignSize.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/render/SpriteFrameCache.h"
#include "game/hud/StarSpriteNames.h"

namespace game {

namespace {

constexpr engine::BlendFunc blendAddOne{engine::blendOne, engine::blendOne};
// Phase step between neighbouring twinklers: 2 pi / 5.
constexpr float twinklePhaseStep = 0.628319f;

// The position wrapped into [0, size).
float wrapped(float value, float size) {
    if (size <= 0.0f) {
        return 0.0f;
    }
    float result = std::fmod(value, size);
    if (result < 0.0f) {
        // fmod keeps the sign of the value: with a size of 1280, -30 stays -30 and becomes 1250
        // here.
        result += size;
    }
    return result;
}

}  // namespace

MenuStarField::~MenuStarField() { engine::releaseReference(batch_); }

bool MenuStarField::createStars() {
    batch_ = engine::SpriteBatchNode::createFromFile("stars_sprite_batch.png");
    if (batch_ == nullptr) {
        engine::logMessage("MENU STARS NOT CREATED: stars_sprite_batch.png DID NOT LOAD");
        return false;
    }
    batch_->setBlendFunc(blendAddOne);
    batch_->setAnchorPoint(engine::Point(0.0f, 0.0f));
    batch_->setPosition(engine::Point(0.0f, 0.0f));
    // The field holds its own reference, which the destructor gives back; the sprite pointers in
    // stars_ are plain ones to the batch's children.
    batch_->retain();
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::instance();
    frames->addSpriteFramesWithFile("stars_sprite_batch.plist", batch_->getTexture());

    const auto width = static_cast<float>(engine::designWidth);
    const auto height = static_cast<float>(engine::designHeight);
    for (int i = 0; i < starCount; ++i) {
        MenuStar star;
        std::string frameName = "star_z_2.png";
        uint8_t opacity = 255;
        star.twinkles = i % twinkleEvery == 0;
        if (star.twinkles) {
            frameName = randomStarSpriteName();
            star.baseScale = 0.5f;
            star.depth = 0.075f + 0.025f * engine::gameRandFraction();
        } else {
            // With a fraction of 0.5 each time, a small star gets scale 0.725, depth 0.15 and
            // opacity 202.
            star.baseScale = 0.45f + 0.55f * engine::gameRandFraction();
            star.depth = 0.1f + 0.1f * engine::gameRandFraction();
            opacity = static_cast<uint8_t>(150.0f + 105.0f * engine::gameRandFraction());
        }
        engine::SpriteFrame* frame = frames->frameByName(frameName);
        engine::Sprite* sprite = frame != nullptr ? engine::Sprite::createFromFrame(frame) : nullptr;
        // A star without its frame is dropped before its position is drawn, so stars_ may end up
        // shorter than starCount.
        if (sprite == nullptr) {
            engine::logMessage("MENU STAR FRAME MISSING: %s", frameName.c_str());
            continue;
        }
        sprite->setOpacity(opacity);
        sprite->setBlendFunc(blendAddOne);
        sprite->setScale(star.baseScale);
        star.basePosition = engine::Point(engine::gameRandFraction() * width, engine::gameRandFraction() * height);
        sprite->setPosition(star.basePosition);
        batch_->addChild(sprite);
        star.sprite = sprite;
        stars_.push_back(star);
    }
    return true;
}

bool MenuStarField::scroll(const engine::Point& offset, float clock) {
    // A failed load leaves batch_ null, so the next scroll tries again.
    if (batch_ == nullptr && !createStars()) {
        return false;
    }
    offset_ = offset;
    const auto width = static_cast<float>(engine::designWidth);
    const auto height = static_cast<float>(engine::designHeight);
    int twinkler = 0;
    for (MenuStar& star : stars_) {
        star.sprite->setPosition(engine::Point(wrapped(star.basePosition.x + offset.x * star.depth, width),
                                               wrapped(star.basePosition.y + offset.y * star.depth, height)));
        if (star.twinkles) {
            const float phase = twinklePhaseStep * static_cast<float>(twinkler) + clock;
            // The doubled phase makes the step between neighbours about 1.2566, a fifth of a turn,
            // so twinklers 0 and 5 swing together. A base scale of 0.5 moves between 0.325 and
            // 0.675.
            star.sprite->setScale(star.baseScale * (1.0f + 0.35f * std::sin(2.0f * phase)));
            ++twinkler;
        }
    }
    return true;
}

}  // namespace game
