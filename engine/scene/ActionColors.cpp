/*
 * Drives a node's opacity and colour from the progress that ActionInterval::step hands to update.
 * The target is cast to RGBAProtocol on each update, and a failed cast makes that update do
 * nothing. The fades keep no state beyond their timing, while TintTo must be started before it is
 * updated, because the start reads the colour it blends from.
 */
#include "engine/scene/ActionColors.h"

#include "engine/scene/Node.h"
#include "engine/scene/RGBAProtocol.h"

namespace engine {

namespace {

RGBAProtocol* coloured(Node* target) { return dynamic_cast<RGBAProtocol*>(target); }

// The integer part of a value in [0, 255], as a byte.
uint8_t toByte(float value) { return static_cast<uint8_t>(static_cast<int>(value)); }

// The difference is taken as int, so a falling channel works: 200 to 100 at t = 0.25 gives 200 -
// 25 = 175. With t in [0, 1] the result stays between the two ends.
uint8_t blendChannel(uint8_t from, uint8_t to, float t) {
    return toByte(static_cast<float>(from) + static_cast<float>(to - from) * t);
}

}  // namespace

FadeIn* FadeIn::create(float duration) {
    auto* action = new FadeIn();
    action->initDuration(duration);
    return autoreleased(action);
}

// The caller owns the result, unlike that of create, which is autoreleased; copyPair in the
// composites relies on this when it releases its copies.
FadeIn* FadeIn::copyObject() const {
    auto* copy = new FadeIn();
    copy->initDuration(getDuration());
    return copy;
}

ActionInterval* FadeIn::reverse() const { return FadeOut::create(getDuration()); }

void FadeIn::update(float t) {
    if (RGBAProtocol* target = coloured(getTarget())) {
        target->setOpacity(toByte(t * 255.0f));
    }
}

FadeOut* FadeOut::create(float duration) {
    auto* action = new FadeOut();
    action->initDuration(duration);
    return autoreleased(action);
}

FadeOut* FadeOut::copyObject() const {
    auto* copy = new FadeOut();
    copy->initDuration(getDuration());
    return copy;
}

ActionInterval* FadeOut::reverse() const { return FadeIn::create(getDuration()); }

void FadeOut::update(float t) {
    if (RGBAProtocol* target = coloured(getTarget())) {
        target->setOpacity(toByte((1.0f - t) * 255.0f));
    }
}

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
    auto* action = new TintTo();
    action->initWithDuration(duration, RgbColor{red, green, blue});
    return autoreleased(action);
}

bool TintTo::initWithDuration(float duration, const RgbColor& color) {
    initDuration(duration);
    to_ = color;
    return true;
}

TintTo* TintTo::copyObject() const {
    auto* copy = new TintTo();
    copy->initWithDuration(getDuration(), to_);
    return copy;
}

// Null makes the reverse of a Sequence, Spawn or RepeatForever holding this action null too.
TintTo* TintTo::reverse() const { return nullptr; }

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (RGBAProtocol* rgba = coloured(target)) {
        // Read anew at each start, so a copy needs to carry only the destination.
        from_ = rgba->getColor();
    }
}

void TintTo::update(float t) {
    if (RGBAProtocol* target = coloured(getTarget())) {
        target->setColor({blendChannel(from_.r, to_.r, t), blendChannel(from_.g, to_.g, t),
                          blendChannel(from_.b, to_.b, t)});
    }
}

}  // namespace engine
