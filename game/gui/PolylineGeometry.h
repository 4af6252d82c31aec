#pragma once
// Free geometry on points, angles and polylines: heading arithmetic for
// steering and turrets, segment/polyline crossings for shape builders, nearest
// points, progress along routes, line culling, point-in-polygon and
// Catmull-Rom smoothing. Everything is stateless and allocates only its
// result, so any thread may call it (the path thread smooths its routes here).
//
// A polygon is a polyline whose last point joins its first; the first point is
// never repeated at the end. Angles are radians except where a name says
// degrees.

#include <vector>

#include "engine/base/Geometry.h"

namespace game {

// atan2(y, x) in radians, computed in double precision.
float atan2Float(float y, float x);

// Unsigned difference of two headings in degrees; headings of the same sign
// give 0 to 180.
float angleDistanceDegrees(float a, float b);

// The crossing of the segment start-end with the edge a-b, written to `hit`:
// both parameters must lie in [0, 1]; parallel segments never cross. The
// point is taken on start-end.
bool segmentCrossesEdge(engine::Point a, engine::Point b, engine::Point start, engine::Point end,
                        engine::Point& hit);

// Tests the segment start-end against every edge of the closed polyline,
// including the edge from the last point back to the first. With tolerance > 0
// a crossing counts only when the segment meets the edge at an angle strictly
// between tolerance and 180 - tolerance degrees and neither segment end lies
// within tolerance of the edge's ends.
// nearest == false: writes the first accepted hit to `hit` and returns true,
// or returns false leaving `hit` untouched.
// nearest == true: writes the accepted hit closest to `start` (if any) and
// always returns false; callers read only `hit`.
bool intersectSegmentWithPolyline(const engine::Point* points, int count, float tolerance,
                                  engine::Point& hit, bool nearest, engine::Point start,
                                  engine::Point end);

// Nearest point to `query` on the polyline (closed unless `open`), written to
// `nearest`; returns its distance. Fewer than two points give the largest
// float and (0, 0).
float nearestPointOnPolyline(const engine::Point* points, int count, bool open, engine::Point query,
                             engine::Point& nearest);

// The point at `fraction` of the polyline's length. Fractions past the end
// give the last point, fractions before the start give (0, 0).
engine::Point pointAlongPolyline(std::vector<engine::Point> points, float fraction);

// The polyline up to `fraction` of its length: every point before the cut,
// then the cut point itself.
std::vector<engine::Point> cutPolylineAtFraction(std::vector<engine::Point> points, float fraction);

// Cohen-Sutherland test of a segment against an axis-aligned rectangle.
bool segmentIntersectsRect(double x0, double y0, double x1, double y1, float xmin, float ymin,
                           float xmax, float ymax);

// Integer-truncated bounding box as (minX, minY), (minX, maxY), (maxX, maxY),
// (maxX, minY). The maxima start at 0, so a box never ends below 0.
std::vector<engine::Point> polygonBoundingBox(const engine::Point* points, int count);

// -1 or +1: the side to turn the heading towards the target direction; a
// target straight behind gives +1.
int turnDirectionTowards(engine::Point heading, engine::Point target);

// Crossing-count test; points on the left or bottom edge of a square are
// outside, on the right or top edge inside.
bool isPointInPolygon(const engine::Point* points, int count, float x, float y);

// Catmull-Rom smoothing. Closed: five samples per input point (t = 0 to 1 in
// quarters, so joins appear twice). Open: fourteen samples per span (t = 0 to
// 0.975), the last input point not emitted; the ends are extended by phantom
// points 100 units out along the first-to-last chord.
std::vector<engine::Point> smoothPathCatmullRom(bool closed, std::vector<engine::Point> points);

}  // namespace game
