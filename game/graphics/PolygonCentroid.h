#pragma once
// The area-weighted centroid of a closed outline, the pivot window frames and
// generated part pictures scale about. Pure function.

#include "engine/base/Geometry.h"

namespace game {

// The centroid of the polygon (the last point joins the first). An outline
// without area (fewer than 3 points, or all on a line) gives the mean of its
// points; no points gives (0, 0).
engine::Point polygonCentroid(const engine::Point* points, int count);

}  // namespace game
