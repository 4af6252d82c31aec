#pragma once
// Measures of a closed outline: the area-weighted centroid that window frames,
// generated part pictures and enemy hulls scale about, and the enclosed area.
// Pure functions; neither gives a non-finite value for finite input.

#include "engine/base/Geometry.h"

namespace game {

// The centroid of the polygon (the last point joins the first). An outline
// without area (fewer than 3 points, or all on a line) gives the mean of its
// points; no points gives (0, 0).
engine::Point polygonCentroid(const engine::Point* points, int count);

// The area the outline encloses, whatever its winding, summed in double
// precision; 0 for fewer than 3 points or no area.
float polygonArea(const engine::Point* points, int count);

}  // namespace game
