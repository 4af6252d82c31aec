#pragma once
// The size of a ship part: a code stored by name in the part catalogue and in
// ship designs, the footprint each code covers on the build grid (64 pixels
// per square, width x height, the first number of a name being the width),
// and the name the catalogue writes for a part generated at a size in
// pixels. This is the one table of sizes; the catalogue, the designer and the
// battle units all read it.

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/base/Geometry.h"

namespace game {

enum PartSize : int32_t {
    PART_SIZE_ONE_SQUARE = 0,
    PART_SIZE_TWO_SQUARES_HORIZONTAL_LEFT = 1,
    PART_SIZE_TWO_SQUARES_HORIZONTAL_RIGHT = 2,
    PART_SIZE_TWO_SQUARES_VERTICAL_UP = 3,
    PART_SIZE_TWO_SQUARES_VERTICAL_DOWN = 4,
    PART_SIZE_TWO_BY_TWO = 5,
    PART_SIZE_THREE_BY_THREE = 6,
    PART_SIZE_FOUR_BY_FOUR = 7,
    PART_SIZE_SIX_BY_SIX = 8,
    PART_SIZE_EIGHT_BY_EIGHT = 9,
    PART_SIZE_THREE_BY_FOUR = 10,
    PART_SIZE_TWO_BY_THREE = 11,
    PART_SIZE_ONE_BY_TWO = 12,
    PART_SIZE_THREE_BY_SIX = 13,
    PART_SIZE_TWO_BY_FOUR = 14,
    PART_SIZE_TWO_SQUARES_HORIZONTAL_CENTER = 15,
    PART_SIZE_THREE_SQUARES_HORIZONTAL_CENTER = 16,
    PART_SIZE_FOUR_SQUARES_HORIZONTAL_CENTER = 17,
    // Counts the names; no size.
    PART_SIZE_MAX = 18,
};

// The code of a name ("PART_SIZE_TWO_BY_TWO" -> 5), compared exactly; -1 for
// anything that is none of the 18 names ("PART_SIZE_MAX" included).
int32_t partSizeFromName(std::string_view name);
// The name of a code; empty for a code outside 0 to 17.
std::string_view partSizeName(int32_t code);
// The footprint in pixels; (0, 0) for the four two-square codes 1 to 4 and
// for any code outside 0 to 17.
engine::Size partSizeToPixels(int32_t code);

// The size name the catalogue writes for a part of that UNIT_TYPE generated
// at that size in pixels. Engines: 64, 128 and 192 (one, two and three
// squares wide, twice as long); other kinds: 64, 128, 256, 384 and 512
// (square). Empty for any other size.
std::optional<PartSize> partSizeForPixels(int32_t unitType, int32_t pixels);

}  // namespace game
