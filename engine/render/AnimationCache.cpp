/*
 * Keeps one lazily made cache whose Dictionary maps names to frame arrays, until releaseInstance
 * lets it go.
 */
#include "engine/render/AnimationCache.h"

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"

namespace engine {

namespace {
AnimationCache* sharedAnimationCache = nullptr;
}  // namespace

AnimationCache* AnimationCache::instance() {
    if (sharedAnimationCache == nullptr) {
        sharedAnimationCache = new AnimationCache();
    }
    return sharedAnimationCache;
}

void AnimationCache::releaseInstance() {
    if (AnimationCache* cache = sharedAnimationCache) {
        // Cleared before the release, so a call to instance during the teardown makes a new cache
        // instead of returning the dying one.
        sharedAnimationCache = nullptr;
        cache->release();
    }
}

AnimationCache::AnimationCache() : animations_(new Dictionary()) {}

AnimationCache::~AnimationCache() {
    releaseReference(animations_);
    if (sharedAnimationCache == this) {
        sharedAnimationCache = nullptr;
    }
}

void AnimationCache::addAnimation(Array* frames, const std::string& name) {
    if (frames != nullptr) {
        animations_->setObjectForKey(frames, name);
    }
}

Array* AnimationCache::animationByName(const std::string& name) const {
    // Null too when the stored object is not an Array.
    return dynamic_cast<Array*>(animations_->objectForKey(name));
}

}  // namespace engine
