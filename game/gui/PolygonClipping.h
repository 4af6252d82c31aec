#pragma once
// The one place the game talks to the polygon clipper (ClipperLib, 64-bit
// integer coordinates). Callers hand in float point lists; each coordinate is
// multiplied by `scale` and truncated toward zero on the way in, and divided
// by `scale` on the way out (with scale 1 the results are whole numbers and
// convert back exactly). A coordinate that is not finite or whose scaled
// magnitude exceeds 1e15 cannot be held: the call logs
// "<label>: POINT <i> (<x>, <y>) OUT OF RANGE" and returns nothing. Every call
// returns new lists and keeps no state. Both fill rules are non-zero.
//
// An empty result is an empty list: callers must handle it (an outline that
// vanished in a difference, an inset deeper than the shape is wide).

#include <vector>

#include "engine/base/Geometry.h"

namespace game {

using PointList = std::vector<engine::Point>;

enum class ClipOperation { Union, Difference };
enum class OffsetJoin { Square, Round };

// Closed subjects combined with closed clips. The outlines come in the order
// the clipper returns them; holes are included as further outlines.
std::vector<PointList> clipClosedPolygons(const std::vector<PointList>& subjects,
                                          const std::vector<PointList>& clips, ClipOperation operation,
                                          double scale = 1.0, const char* label = "CLIP POLYGONS");

// Open subject polylines (no closing edge) cut by closed clips, through the
// clipper's poly tree: the open pieces in the order the tree lists them.
std::vector<PointList> clipOpenPolylines(const std::vector<PointList>& subjects,
                                         const std::vector<PointList>& clips, ClipOperation operation,
                                         double scale = 1.0, const char* label = "CLIP POLYLINES");

// The closed polygon grown (delta > 0) or shrunk (delta < 0) by delta input
// units, with miter limit 2 and arc tolerance 0.25 (in scaled units).
std::vector<PointList> offsetClosedPolygon(const engine::Point* points, int count, double delta,
                                           OffsetJoin join, double scale = 1.0,
                                           const char* label = "OFFSET POLYGON");

}  // namespace game
