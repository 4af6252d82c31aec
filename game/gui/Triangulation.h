#pragma once
// Filled outlines of ships, parts, planets and queens are drawn as triangles.
// These two functions cut a simple polygon, optionally with one hole inside
// it, into a constrained Delaunay triangulation and return only the triangles
// inside the outline and outside the hole. Triangle corners are the input
// points themselves, bit for bit; the order of the triangles is unspecified.
// The galaxy's neighbour links come from the third: a Delaunay triangulation
// of a point set inside a boundary polygon.
//
// Valid input is a simple polygon of at least 3 points, the first point not
// repeated at the end, no point repeated, no edges crossing or touching, and
// finite coordinates; a hole must satisfy the same and lie strictly inside
// the outline. Anything else is logged and gives an empty list.

#include <array>
#include <vector>

#include "engine/base/Geometry.h"

namespace game {

using Triangle = std::array<engine::Point, 3>;

std::vector<Triangle> triangulatePolygon(const std::vector<engine::Point>& outline);

std::vector<Triangle> triangulatePolygonWithHole(const std::vector<engine::Point>& outline,
                                                 const std::vector<engine::Point>& hole);

// Corners of a point-set triangle, as indices: below points.size() a point,
// from points.size() on a boundary corner (points.size() + its index).
using IndexTriangle = std::array<int, 3>;

// The constrained Delaunay triangulation of `points` (inserted in order)
// inside the boundary polygon (a simple polygon whose edges are constraints).
// Every finite triangle is returned, in the triangulation's order, with its
// corners counter-clockwise. A point repeated keeps its first index; points
// must be finite and lie inside the boundary. Invalid input is logged and
// gives an empty list. The same input gives the same triangles in the same
// order in every run.
std::vector<IndexTriangle> triangulatePointSet(const std::vector<engine::Point>& boundary,
                                               const std::vector<engine::Point>& points);

}  // namespace game
