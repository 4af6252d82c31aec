#pragma once
// The geometry of the ship state panel's small picture of the flagship: the
// hull outline scaled so that its larger extent is 180 x 0.7 points, with its
// area centroid moved onto the view's centre, and the shield arcs, armour
// group centres and turret mounts carried along by the same scale and shift.
// Plain arithmetic on points (no nodes), computed once when the panel is
// built; the panel draws from it every tick.
//
// Input coordinates are the ship's outline coordinates (the hull as the
// battle keeps it, `GameObject::outlinePoints`), with the hull's centre as
// the pivot of the scale.

#include <optional>
#include <vector>

#include "engine/base/Geometry.h"

namespace game {

struct MiniShipView {
    // 180 / the larger of the hull's largest x and largest y (whole numbers,
    // never below 0), times 0.7.
    float scale = 0.0f;
    // The scaled hull, its centroid on the view centre.
    std::vector<engine::Point> outline;
    // What the scaled hull was moved by before the centring, and the centring.
    engine::Point outlineShift;
    engine::Point centringOffset;
    // The centroid of `outline` (the view centre up to rounding).
    engine::Point reference;
    engine::Point pivot;

    // A shield polyline of the ship into the view.
    std::vector<engine::Point> mapShieldPolyline(const std::vector<engine::Point>& points) const;
    // A point of the ship (a mount, a group's centre) into the view.
    engine::Point mapPoint(engine::Point shipPoint) const;
};

// The view of a hull centred on `viewCentre`; none when the hull's largest x
// and y are both 0 (no finite scale).
std::optional<MiniShipView> buildMiniShipView(const std::vector<engine::Point>& hull, engine::Point pivot,
                                              engine::Point viewCentre);

// The nearest of `points` to `at` within `reach` (distance equal to the reach
// counts); the earlier wins a tie. -1 when none is that near.
int nearestWithin(const std::vector<engine::Point>& points, engine::Point at, float reach);

}  // namespace game
