#pragma once
// Moving the geometry of a part under generation: the shift operations on
// triangle, line and dot lists, and the one move of every list of a
// blueprint by which the sprite renderer places the outlines inside the
// margin of their pictures. Pure functions, in place.

#include <vector>

#include "game/catalogue/PartBlueprint.h"
#include "game/gui/LineRecord.h"
#include "game/gui/Triangulation.h"

namespace game {

// Adds (dx, dy) to the three corners of every triangle.
void translateTriangles(std::vector<Triangle>& triangles, float dx, float dy);
// Adds (dx, dy) to every point of every record; widths, flags and colour stay.
void translateLineRecords(std::vector<LineRecord>& lines, float dx, float dy);
// Adds (dx, dy) to the centre of every dot; the radius stays.
void translateCoreDots(std::vector<CoreDot>& dots, float dx, float dy);

// Moves every outline, triangle list, line group and dot list of the
// blueprint by (dx, dy); the barrel attach point and the core radii stay.
void shiftPartGeometry(PartBlueprint& blueprint, float dx, float dy);

}  // namespace game
