#pragma once
// Helpers on plain point lists shared by the widget shapes, window frames, part
// outlines and the collision grid: mirroring a half outline, dropping
// near-duplicates, scaling and shifting, rounded and plain rectangles, grown or
// shrunk outlines and triangles for filled drawing. None keeps state; each
// returns a new list or changes the list it is handed. The y axis points up,
// so "clockwise" is clockwise on screen.

#include <array>
#include <vector>

#include "engine/base/Geometry.h"

namespace game {

// A point with double-precision coordinates, as the outline triangulation
// hands its corners out.
struct DoublePoint {
    double x = 0.0;
    double y = 0.0;
    constexpr bool operator==(const DoublePoint&) const = default;
};

using DoubleTriangle = std::array<DoublePoint, 3>;

// The list followed by its mirror image about the vertical line x = axis; an
// axis of exactly -1 picks the largest x of the list, truncated to a whole
// number (never below 0). Mirrored points within 0.1 of the list's last point
// are left out, so the point where the halves meet appears once.
std::vector<engine::Point> mirrorAndFlip(std::vector<engine::Point> points, float axis);

// Keeps each point unless an earlier kept point lies within 1 in both x and y.
std::vector<engine::Point> removeDuplicatePoints(std::vector<engine::Point> points);

// Every point scaled about the pivot; a result reaching below 0 on an axis is
// then shifted so its minimum on that axis is 0.
std::vector<engine::Point> scalePolygon(const engine::Point* points, int count, float scale,
                                        engine::Point pivot);

// Moves the list so its minimum corner is (0, 0) and returns the old minimum.
// An empty list returns (largest float, largest float).
engine::Point shiftPolygonToOrigin(std::vector<engine::Point>& points);

// The smallest x and the smallest y; a count of 0 or less gives (0, 0).
engine::Point polygonMinCorner(const engine::Point* points, int count);

// The largest x and the largest y, each starting from 0 (so never negative).
engine::Point polygonMaxCorner(const std::vector<engine::Point>& points);

// Triangles of a simple outline, corners widened to double. Invalid outlines
// (see triangulatePolygon) give an empty list.
std::vector<DoubleTriangle> triangulateOutline(std::vector<engine::Point> points);

// A width x height rectangle with quarter-circle corners of the given radius,
// 11 points per corner (44 in all), clockwise from (radius, 0), moved by
// `origin`. The first point is not repeated at the end.
std::vector<engine::Point> makeRoundedRectPolygon(int width, int height, int radius,
                                                  engine::Point origin);

// The rectangle clockwise from its bottom-left corner at `origin`.
std::vector<engine::Point> makeRectPolygonAt(engine::Point origin, float width, float height);

// The outline grown (distance > 0) or shrunk (distance < 0) on whole-number
// coordinates, with round or square joins. Returns the first resulting
// outline, or an empty list when nothing is left or the input cannot be
// offset (the latter is logged).
std::vector<engine::Point> offsetPolygon(const engine::Point* points, int count, float distance,
                                         bool roundJoins);

}  // namespace game
