#pragma once
// The geometry of the shadow pass: which edges of a unit's outline face the
// star (the silhouette), the two outline points that bound the shadow as
// seen from the star (the tangent points), the two near corners where the
// shadow's body starts across the unit, and how long a unit's shadow is.
// Battle coordinates throughout; outlines are closed and counter-clockwise.
// Pure functions; any thread.

#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"

namespace game {

class GameObject;

struct ShadowEdge {
    engine::Point from;
    engine::Point to;
};

// The edges (p[i-1], p[i]) and the closing (p[n-1], p[0]) that have the light
// strictly on their left, in outline order; none for fewer than two points.
std::vector<ShadowEdge> findSilhouetteEdges(const std::vector<engine::Point>& outline, engine::Point light);

struct TangentPoints {
    engine::Point minus;
    engine::Point plus;
};

// Of the edges' end points, the one seen at the widest angle from the line
// light -> object on each side (minus: left of that line, plus: right or on
// it); (0, 0) for a side without one. The first of equal angles wins.
TangentPoints findTangentPoints(const std::vector<ShadowEdge>& edges, engine::Point object, engine::Point light);

struct NearCorners {
    engine::Point plus;
    engine::Point minus;
};

// Where the shadow's body starts: the outline point nearest the light,
// projected on the segment light -> object, and from there 400 units across
// either way to the lines from the tangent points to the light; a side whose
// line is not crossed keeps its tangent point.
NearCorners findNearCorners(const std::vector<engine::Point>& outline, engine::Point light, engine::Point object,
                            const TangentPoints& tangents);

// How far the unit's shadow reaches: queens and the mothership 2048,
// destroyers 1536, fighters 1024, planets ten times their radius, asteroids
// 800, anything else 10000.
float shadowLengthOf(const GameObject& object);

// The vector scaled to length 1; (0, 0) for a zero vector.
engine::Point unitVector(engine::Point v);

}  // namespace game
