#pragma once
// The galaxy map's 2D camera: the screen position of the world origin and
// the zoom (screen units per map unit, 0.025 to 1.0), with the three ways it
// moves on its own: the wheel zoom (each notch changes the zoom at a rate
// that starts at 4 natural-log units a second, a fifteenth of the zoom per
// frame at 60 frames a second, and eases to nothing along smootherstep over
// 0.5 s, by time whatever the frames: about e times in all; the world point
// under the mouse stays in place), the glide (the offset eases along smootherstep until a
// world point sits at the screen centre; a glide asked for while one runs is
// ignored, and a glide never changes the zoom) and plain pans (held keys,
// drags). Every offset change is also added to `scroll`, which the menu
// scene's background stars follow. Times are the map window's clock.
//
// Plain values, no GL: the map window owns one and the tests drive it.

#include "engine/base/Geometry.h"
#include "game/gui/WheelZoomEase.h"

namespace game {

class GalaxyCamera {
public:
    static constexpr float minZoom = 0.025f;
    static constexpr float maxZoom = 1.0f;
    // Seconds one wheel notch keeps changing the zoom.
    static constexpr float wheelSeconds = 0.5f;
    // The zoom's rate of change right after a notch, natural-log units a
    // second.
    static constexpr float wheelStartRate = 4.0f;

    engine::Point toScreen(engine::Point world) const { return offset + world * zoom; }
    engine::Point toWorld(engine::Point onScreen) const { return (onScreen - offset) * (1.0f / zoom); }
    // The screen rectangle (0, 0) to `screen` in map units.
    engine::Rect visibleWorld() const;

    // A wheel notch; restarts the curve. Out lowers the zoom.
    void wheelOut(float clock);
    void wheelIn(float clock);
    // The running wheel zoom up to `clock`, about the mouse position.
    void applyWheel(float clock, engine::Point mouse);
    bool zooming() const { return wheelOut_.running() || wheelIn_.running(); }

    // Starts a glide that brings `world` to the screen centre over
    // `duration`; false (nothing changes) while one runs.
    bool glideTo(float clock, float duration, engine::Point world);
    // One frame of the running glide.
    void applyGlide(float clock);
    bool gliding() const { return glideStart > 0.0f; }

    // Moves the offset (and the star scroll) by `delta` screen units.
    void pan(engine::Point delta);

    engine::Point offset;
    float zoom = 0.1f;
    // The design size of the screen.
    engine::Size screen{1920.0f, 1080.0f};
    // Clock at the start of the glide; -1 none.
    float glideStart = -1.0f;
    float glideDuration = 0.0f;
    engine::Point glideDelta;
    engine::Point glideStartOffset;
    // Every offset change so far (the background stars' share of it).
    engine::Point scroll;

private:
    // Multiplies the zoom by e^logStep within its bounds, about the mouse.
    void zoomAbout(engine::Point mouse, float logStep);

    WheelZoomEase wheelOut_{wheelSeconds, wheelStartRate, WheelZoomEase::Curve::Smootherstep};
    WheelZoomEase wheelIn_{wheelSeconds, wheelStartRate, WheelZoomEase::Curve::Smootherstep};
};

}  // namespace game
