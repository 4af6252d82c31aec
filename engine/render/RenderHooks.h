#pragma once
// What the rendering core needs from the director, the matrix stacks, the
// scheduler and the settings, all of which live above it. The director wires
// these when it starts; until then the defaults serve: identity matrices, time
// 0, content scale 1, no HUD scale, particles running, render textures that
// keep the projection and viewport they find, and a texture cache whose
// per-frame result callback is pumped by hand (tests call
// TextureCache::addImageAsyncCallBack).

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
    // The director's particlesPaused flag: while true every particle system
    // skips its update.
    std::function<bool()> particlesPaused;
    // The director's window size in points (the design size).
    std::function<void(float& width, float& height)> windowSizeInPoints;
    // Director::setProjectionMode with the current mode: resets the projection
    // and the window viewport.
    std::function<void()> reapplyProjection;
    // EGLView::setViewportInPoints.
    std::function<void(float x, float y, float width, float height)> setViewportInPoints;
};

RenderHooks& renderHooks();

// The content scale factor through the hook, 1 while none is wired.
float renderContentScale();

}  // namespace engine
