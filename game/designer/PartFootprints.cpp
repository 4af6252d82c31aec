/*
 * Keeps one map from size code to square offsets that lasts as long as the process.
 * buildPartFootprints assigns its entries, and the two readers hand out references into that same
 * map, so a lookup made before the build finds no code at all. A build square is 64 units wide,
 * which is why the offsets are multiples of 32.
 */
#include "game/designer/PartFootprints.h"

#include "game/catalogue/PartSize.h"

namespace game {

using engine::Point;

namespace {

PartFootprintTable& table() {
    // Built on the first call, so the table does not depend on the order in which globals are
    // initialised.
    static PartFootprintTable footprints;
    return footprints;
}

// Square centres of a side x side block about the part's centre, columns
// outer, rows inner.
std::vector<Point> squareBlock(int side) {
    std::vector<Point> offsets;
    // Half the block's width, taken off to centre it: for side 6 it is 192, and the centres run
    // from -160 to 160 in steps of 64.
    const float half = 32.0f * static_cast<float>(side);
    for (int a = 1; a <= side; ++a) {
        for (int b = 1; b <= side; ++b) {
            offsets.emplace_back(64.0f * static_cast<float>(a) - 32.0f - half,
                                 64.0f * static_cast<float>(b) - 32.0f - half);
        }
    }
    return offsets;
}

}  // namespace

void buildPartFootprints() {
    PartFootprintTable& t = table();
    // Starts at a corner, follows the rim and ends at the centre, so the first square is (-64,
    // -64) and not the middle.
    const std::vector<Point> threeByThree{Point(-64, -64), Point(-64, 0), Point(-64, 64), Point(0, 64), Point(64, 64),
                                          Point(64, 0),    Point(64, -64), Point(0, -64), Point(0, 0)};
    t[PART_SIZE_ONE_SQUARE] = {Point(0, 0)};
    t[PART_SIZE_TWO_BY_TWO] = {Point(32, 32), Point(32, -32), Point(-32, -32), Point(-32, 32)};
    t[PART_SIZE_THREE_BY_THREE] = threeByThree;
    t[PART_SIZE_FOUR_BY_FOUR] = {Point(-32, -32), Point(-32, 32), Point(32, 32),  Point(32, -32),
                                 Point(-96, -96), Point(-32, -96), Point(-96, 32), Point(-32, 96),
                                 Point(-96, -32), Point(-96, 96), Point(32, 96),  Point(96, 96),
                                 Point(96, 32),   Point(96, -32), Point(96, -96), Point(32, -96)};
    t[PART_SIZE_SIX_BY_SIX] = squareBlock(6);
    t[PART_SIZE_EIGHT_BY_EIGHT] = squareBlock(8);
    t[PART_SIZE_THREE_BY_FOUR] = threeByThree;
    t[PART_SIZE_TWO_BY_THREE] = {Point(-32, -32), Point(32, -32), Point(-32, 32), Point(32, 32)};
    t[PART_SIZE_ONE_BY_TWO] = {Point(0, 0)};
    t[PART_SIZE_THREE_BY_SIX] = {Point(0, 0),    Point(-64, 0),    Point(64, 0),    Point(0, 64),
                                 Point(-64, 64), Point(64, 64),    Point(0, 128),   Point(-64, 128),
                                 Point(64, 128), Point(0, -64),    Point(-64, -64), Point(64, -64),
                                 Point(0, -128), Point(-64, -128), Point(64, -128), Point(0, 0)};
    t[PART_SIZE_TWO_BY_FOUR] = {Point(-32, 0),  Point(32, 0),   Point(-32, 64),
                                Point(32, 64),  Point(-32, -64), Point(32, -64)};
    t[PART_SIZE_TWO_SQUARES_HORIZONTAL_CENTER] = {Point(-32, 0), Point(32, 0), Point(-32, 0), Point(32, 0)};
    t[PART_SIZE_FOUR_SQUARES_HORIZONTAL_CENTER] = {Point(-32, 0), Point(-96, 0), Point(32, 0), Point(96, 0)};
}

const PartFootprintTable& partFootprintTable() { return table(); }

const std::vector<Point>& partFootprint(int32_t sizeCode) {
    // Gives a missing code something that outlives the call to refer to.
    static const std::vector<Point> none;
    const PartFootprintTable& t = table();
    const auto found = t.find(sizeCode);
    return found != t.end() ? found->second : none;
}

}  // namespace game
