#pragma once
// The process-wide table of frame animations by name; an animation is an
// Array of SpriteFrame objects in playing order. Sprites show one frame of a
// named animation with Sprite::showAnimationFrame. Nothing in the game adds an
// animation yet, so lookups find nothing until something does. Main thread
// only.

#include <string>

#include "engine/base/Object.h"

namespace engine {

class Array;
class Dictionary;

class AnimationCache : public Object {
public:
    // Made on first use.
    static AnimationCache* instance();
    // Releases the cache (the director's purge).
    static void releaseInstance();

    ~AnimationCache() override;

    // Retains the frames under the name, replacing an earlier animation.
    void addAnimation(Array* frames, const std::string& name);
    // The frames, or null when no animation has the name.
    Array* animationByName(const std::string& name) const;

private:
    AnimationCache();

    Dictionary* animations_ = nullptr;
};

}  // namespace engine
