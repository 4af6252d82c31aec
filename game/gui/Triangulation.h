#pragma once
// Filled outlines of ships, parts, planets and queens are drawn as triangles.
// These two functions cut a simple polygon, optionally with one hole inside
// it, into a constrained Delaunay triangulation and return only the triangles
// inside the outline and outside the hole. Triangle corners are the input
// points themselves, bit for bit; the order of the triangles is unspecified.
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

}  // namespace game
