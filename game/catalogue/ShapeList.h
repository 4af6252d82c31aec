#pragma once
// Hand-drawn shape pieces as the shape files hold them: a shape set is an
// ordered list of polygons, each read from a flat number array
// x0, y0, x1, y1, ... The part shape library and the enemy shape library both
// read their members with readShapeList, and generators draw a random member
// with randomShape.

#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Random.h"

namespace Json {
class Value;
}

namespace game {

using ShapePolygon = std::vector<engine::Point>;
using ShapeSet = std::vector<ShapePolygon>;

// The polygons of a JSON array (or object, visited in member-name order).
// A null element is skipped; an array element gives one polygon of its
// consecutive number pairs (an odd last number pairs with y = 0; true counts
// as 1, false and null as 0); a number, string or boolean element gives an
// empty polygon. Anything else cannot be a shape: an object element, or an
// array holding a string, array or object, is left out and logged with
// `setName`. A value that is neither array nor object gives an empty set.
// Numbers beyond the unit coordinates (FileValueRanges.h) are held to them,
// with one log line for the piece.
ShapeSet readShapeList(const Json::Value& value, const std::string& setName = "");

// What makes a polygon unfit to be a shape piece: "fewer than 3 points",
// "not a simple polygon" (edges cross or touch, a point repeats) or "not
// counter-clockwise" (pieces are united with the non-zero rule, so mixed
// windings would cancel). Empty when it is fit.
std::string shapePolygonProblem(const ShapePolygon& polygon);

// Writes "%d. POLYGON" and a "P X: %f Y: %f" line per point for each polygon.
void logShapeSet(const ShapeSet& set);

// The member at index random % count, or null with the log line
// "EMPTY SHAPE SET: <setName>" when the set is empty (no draw is made then).
const ShapePolygon* randomShape(const ShapeSet& set, const char* setName, engine::RandomGenerator& random);

}  // namespace game
