#pragma once
// What the rendering core needs from the director, the matrix stacks, the
// scheduler and the settings, all of which live above it. The director wires
// these when it starts; until then the defaults serve: identity matrices, time
// 0, content scale 1, no HUD scale, and a texture cache whose per-frame result
// callback is pumped by hand (tests call TextureCache::addImageAsyncCallBack).

#include <functional>

namespace engine {

class Object;

struct RenderHooks {
    // Copies the tops of the projection and model-view stacks (16 floats each, column-major).
    std::function<void(float projection[16], float modelView[16])> readMatrixTops;
    // Frees the matrix stacks; they rebuild themselves with identity on next use.
    std::function<void()> freeMatrixStacks;
    // The director's total frame count times its frame interval, in seconds.
    std::function<double()> frameTime;
    // Pixels per point.
    std::function<float()> contentScaleFactor;
    // The settings' HUD scale: above 0 when the vertical resolution is under 900.
    std::function<float()> hudScale;
    // Start and stop calling target->update(dt) every frame.
    std::function<void(Object* target)> scheduleUpdate;
    std::function<void(Object* target)> unscheduleUpdate;
};

RenderHooks& renderHooks();

// The content scale factor through the hook, 1 while none is wired.
float renderContentScale();

}  // namespace engine
