#pragma once
// The small geometry operations generated outlines are assembled from:
// moving and mirroring point lists, uniting, subtracting and insetting
// polygons through the polygon clipper, and cutting an outline into the
// symmetric stripes of turret and engine pictures. A polygon is a list of
// float points in pixels, y up, the first point not repeated at the end.
//
// The clipper works on whole numbers: unless a tool says otherwise each
// coordinate is truncated toward zero on the way in, with no scaling, so 10.9
// and -10.9 enter as 10 and -10. Only the first outline of a clipper result
// is kept (further outlines and holes are dropped); when nothing is left the
// result is an empty polygon, which every caller must expect.

#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Random.h"
#include "game/gui/LineRecord.h"

namespace game {

// Adds (dx, dy) to every point.
void translatePoints(std::vector<engine::Point>& polygon, float dx, float dy);

// Turns every point counter-clockwise (y up) about the pivot by `degrees`.
void rotatePoints(std::vector<engine::Point>& polygon, float degrees, engine::Point pivot);

// mirrorX: every x becomes 2m - x with m the largest x (never below 0), so a
// polygon in the first quadrant lands to the right of where it was. mirrorY:
// every y becomes 2m - y with m the smallest y, so the copy lands below. With
// one flag the point order is reversed to keep the winding; with both it stays.
void mirrorPoints(std::vector<engine::Point>& polygon, bool mirrorX, bool mirrorY);

// The union of the polygons (the first is the subject, the others clips).
// With keepPosition the outline stays where the union put it. Otherwise it is
// moved so its smallest x and y are 0, scaled by `factor` about its centroid
// and moved to the origin again.
std::vector<engine::Point> unitePolygons(const std::vector<std::vector<engine::Point>>& polygons,
                                         bool keepPosition, float factor);

// Where assembleTwoRows places its pieces: the left halves at x `left`, their
// mirrored copies from x `right` (so they overlap by left - right units), the
// top row at y `top` and the bottom row at y `bottom`.
struct TwoRowPlacement {
    float left = 514.0f;
    float right = 510.0f;
    float top = 510.0f;
    float bottom = 386.0f;
};

// Engines: halves overlapping by 10 units, rows 118 units apart.
inline constexpr TwoRowPlacement engineRowPlacement{517.0f, 507.0f, 507.0f, 389.0f};

// The two-row assembly of mirrored halves: `top` and `bottom` are left halves
// whose centre line is their largest x. Each is placed with a mirrored copy
// to its right overlapping it (by default by 4 units, tops at (514, 510),
// bottoms 124 units lower at (514, 386)), and the four pieces are united with
// unitePolygons(keepPosition false, factor). A bottom joins the top row only
// where it reaches up to the top row's origin.
std::vector<engine::Point> assembleTwoRows(const std::vector<engine::Point>& top,
                                           const std::vector<engine::Point>& bottom, float factor,
                                           const TwoRowPlacement& placement = TwoRowPlacement());

// a minus b minus c, where it lies.
std::vector<engine::Point> subtractPolygons(const std::vector<engine::Point>& a, const std::vector<engine::Point>& b,
                                            const std::vector<engine::Point>& c);

// The outline (as an open polyline) cut by four bars through its centroid,
// one upright and three turned by random angles of 0 to 180 degrees (three
// draws of `random`). The pieces left of the centroid are kept, then their
// mirror images about the upright line through it follow, piece by piece, so
// the list always has an even length. Open records, width 1.
std::vector<LineRecord> cutOutlineStripes(const std::vector<engine::Point>& polygon,
                                          engine::RandomGenerator& random = engine::threadRandom());

// One closed record holding the polygon, width 1.
std::vector<LineRecord> wrapOutlineAsLine(const std::vector<engine::Point>& polygon);

// The outline shrunk by `distance` pixels with square joins, computed at a
// precision of 1/10000 pixel, then moved by margin / 2 on both axes (the
// margin of the canvas it will be drawn on). An inset deeper than the shape
// gives an empty list.
std::vector<engine::Point> offsetPolygonInward(const engine::Point* points, int count, int margin, int distance);

}  // namespace game
