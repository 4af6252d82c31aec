#pragma once
// Which build squares a part covers: for each PartSize code the offsets, in
// grid units, from the part's centre to the centres of its squares. The order
// matters (armour grouping reads a part's first square), and codes 13 and 15
// name an offset twice, which then counts twice on both sides of a placement
// check. Codes 1 to 4 and 16 have no footprint: such a part can never be
// placed. The table is process-wide and filled by buildPartFootprints (each
// entry assigned, so a second call changes nothing); reading a code never
// adds an entry.

#include <cstdint>
#include <map>
#include <vector>

#include "engine/base/Geometry.h"

namespace game {

using PartFootprintTable = std::map<int32_t, std::vector<engine::Point>>;

// Fills the table; the designer runs it once when it is built.
void buildPartFootprints();

// The table as filled so far.
const PartFootprintTable& partFootprintTable();

// The offsets of a code; empty for a code without entry (or before the table
// is filled).
const std::vector<engine::Point>& partFootprint(int32_t sizeCode);

}  // namespace game
