#pragma once
// The marked cells of a grid laid over the screen as a few disjoint
// rectangles: the runs of marked cells along each row, a run joined with the
// same run of the row below. Passes that run only where something is drawn
// (the map's glow cells, the battle's shadow and glow cells) draw in them.

#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"

namespace game {

// `marked` holds `columns` x `rows` cells of `cell` points, row by row from
// the screen's origin (non-zero is marked); the rectangles, in points, cover
// exactly the marked cells, cut at the edges of `screen`, none overlapping
// another.
std::vector<engine::Rect> markedCellRectangles(const std::vector<uint8_t>& marked, int columns, int rows, float cell,
                                               const engine::Size& screen);

}  // namespace game
