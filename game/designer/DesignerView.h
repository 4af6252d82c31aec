#pragma once
// How the ship designer maps its build grid onto the window. Grid
// coordinates are units of the 64-unit build squares with (0, 0) at the
// lower-left corner of the largest build area and y up; the symmetry axis of
// every hull is the vertical line through gridAnchor (the centre of the
// largest area). panOffset is where gridAnchor appears on screen, zoom the
// screen units per grid unit (0.2 to 1.0 while the player zooms):
//   screen = (grid - gridAnchor) * zoom + panOffset
//   grid   = (screen - panOffset) / zoom + gridAnchor
// Plain value; the designer window changes pan and zoom as the player scrolls.

#include "engine/base/Geometry.h"

namespace game {

struct DesignerView {
    engine::Point panOffset;
    float zoom = 0.25f;
    engine::Point gridAnchor;
    // The window's size in screen units (centring a design, a build-area upgrade).
    engine::Size screenSize;

    engine::Point toScreen(engine::Point grid) const {
        return engine::Point((grid.x - gridAnchor.x) * zoom + panOffset.x, (grid.y - gridAnchor.y) * zoom + panOffset.y);
    }
    engine::Point toGrid(engine::Point screen) const {
        return engine::Point((screen.x - panOffset.x) / zoom + gridAnchor.x, (screen.y - panOffset.y) / zoom + gridAnchor.y);
    }
    // The screen x of the symmetry axis.
    float axisScreenX() const { return panOffset.x; }
    // A screen point mirrored about the symmetry axis.
    engine::Point mirrorScreen(engine::Point screen) const {
        return engine::Point(2.0f * axisScreenX() - screen.x, screen.y);
    }
};

}  // namespace game
