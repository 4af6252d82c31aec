#pragma once
// Plane geometry of the designer's hull outlines, free of any window state:
// the self-crossing test of a closed outline, the nearest place on a half
// outline to insert a point, the nearest point of a list, and the grid-corner
// snap. Points are grid coordinates unless a name says otherwise.

#include <cstddef>
#include <optional>
#include <vector>

#include "engine/base/Geometry.h"

namespace game {

// True when two edges of the closed polygon cross. Every edge, the closing
// one included, is shortened by 1 unit at each end along its direction (a
// zero-length edge keeps its points), so edges that only share a corner do
// not count, unless the corner is so sharp that the shortened edges still
// meet. False for fewer than 3 points.
bool outlineSelfIntersects(const std::vector<engine::Point>& points);

// True when every point of an open outline stays at least 50 units from
// every edge (point j - 1 to point j) that does not end at it; the closing
// edge from the last point to the first is not tested. The add-point preview
// warns with it when a new point would crowd the outline.
bool outlineKeepsClearance(const std::vector<engine::Point>& points);

// Where a point goes when it is inserted into a half outline. The chain is
// closed on the symmetry axis at both ends: edge 0 runs from the axis (at the
// first point's height) to the first point, edge i from point i - 1 to point
// i, and the end edge from the last point back to the axis. The nearest spot
// of the nearest edge wins (ties keep the earlier edge; an edge whose squared
// length truncates to 0 counts as its start point).
struct OutlineInsertion {
    // Index the new point takes (the point list's size for the end edge).
    std::size_t index = 0;
    engine::Point point;
};
// Empty for an empty half outline.
std::optional<OutlineInsertion> nearestOutlineInsertion(const std::vector<engine::Point>& halfOutline, float axisX,
                                                        engine::Point point);

// The index of the list's point nearest to `point` (the first of equally near
// ones); empty for an empty list.
std::optional<std::size_t> nearestPointIndex(const std::vector<engine::Point>& points, engine::Point point);

// The corner of a 64-unit grid cell nearest to the point: the cell corner is
// (x - fmod(x, 64), y - fmod(y, 64)) and of that cell's corners lower-left,
// upper-left, upper-right, lower-right the nearest wins (the first on ties).
engine::Point nearestGridCorner(engine::Point grid);

// The point mirrored about the vertical line x = axisX.
inline engine::Point mirroredAbout(engine::Point point, float axisX) {
    return engine::Point(2.0f * axisX - point.x, point.y);
}

}  // namespace game
