/*
 * Maps between world and screen as offset + world * zoom, and moves that mapping from clock values
 * the caller passes in. A wheel step changes the zoom and then corrects the offset; a glide works
 * its offset out again from its starting state. Both change the offset through pan, which keeps
 * scroll in step with it.
 */
#include "game/galaxy/GalaxyCamera.h"

#include <algorithm>
#include <cmath>

#include "game/gui/Easing.h"

namespace game {

using engine::Point;

engine::Rect GalaxyCamera::visibleWorld() const {
    const Point low = toWorld(Point(0.0f, 0.0f));
    const Point high = toWorld(Point(screen.width, screen.height));
    return engine::Rect(std::min(low.x, high.x), std::min(low.y, high.y), std::abs(high.x - low.x),
                        std::abs(high.y - low.y));
}

void GalaxyCamera::wheelOut(float clock) {
    wheelOut_.start(clock);
    wheelIn_.stop();
}

void GalaxyCamera::wheelIn(float clock) {
    wheelIn_.start(clock);
    wheelOut_.stop();
}

void GalaxyCamera::zoomAbout(Point mouse, float logStep) {
    const Point anchor = toWorld(mouse);
    // With offset 0, zoom 0.5 and the mouse at 100, the anchor is 200; at zoom 1 the offset must
    // become 100 - 200 = -100.
    zoom = std::clamp(zoom * std::exp(logStep), minZoom, maxZoom);
    // The world point under the mouse stays there.
    const Point moved = mouse - anchor * zoom;
    pan(moved - offset);
}

void GalaxyCamera::applyWheel(float clock, Point mouse) {
    if (const float out = wheelOut_.advance(clock); out > 0.0f && zoom > minZoom) {
        zoomAbout(mouse, -out);
    }
    if (const float in = wheelIn_.advance(clock); in > 0.0f && zoom < maxZoom) {
        zoomAbout(mouse, in);
    }
}

bool GalaxyCamera::glideTo(float clock, float duration, Point world) {
    if (glideStart > 0.0f) {
        return false;
    }
    glideStart = clock;
    glideDuration = duration;
    glideStartOffset = offset;
    // Measured at the present zoom, so a zoom change during the glide would shift where the target
    // ends up.
    glideDelta = Point(screen.width / 2.0f, screen.height / 2.0f) - (offset + world * zoom);
    return true;
}

void GalaxyCamera::applyGlide(float clock) {
    if (glideStart <= 0.0f) {
        return;
    }
    // A duration of zero jumps straight to the end instead of dividing by zero.
    const float t = glideDuration > 0.0f ? std::min(clock - glideStart, glideDuration) / glideDuration : 1.0f;
    const float s = smootherstep(t);
    pan(glideStartOffset + glideDelta * s - offset);
    if (s >= 1.0f) {
        glideStart = -1.0f;
    }
}

void GalaxyCamera::pan(Point delta) {
    offset = offset + delta;
    scroll = scroll + delta;
}

}  // namespace game
