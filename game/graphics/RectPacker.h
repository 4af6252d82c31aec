#pragma once
// Lays rectangles out in bins for the run-time sprite sheets. For each bin it
// searches the smallest square that holds the rectangles, trying five sort
// orders (larger first by area, perimeter, longer side, width, height) with a
// binary split tree, and may turn a rectangle by 90 degrees where that fits.
// Whole numbers only; no state between calls and no log.

#include <vector>

namespace game {

struct PackRect {
    // Before packing: the upright size; x, y and flipped are ignored.
    // After packing: x, y is the lower corner in its bin; a flipped rectangle
    // has flipped set and width and height exchanged (the size as placed).
    int width = 0;
    int height = 0;
    int x = 0;
    int y = 0;
    bool flipped = false;

    // How a width x height rectangle fits a box: 3 exactly upright, 4 exactly
    // flipped, 1 upright, 2 flipped, 0 not at all (tested in that order).
    static int fits(const PackRect& rect, int boxWidth, int boxHeight);
};

struct PackSize {
    int width = 0;
    int height = 0;
};

struct PackBin {
    // The extent used: the largest right and top edge of its rectangles.
    PackSize size;
    // The rectangles placed in it, in placement order (not owned).
    std::vector<PackRect*> rects;
};

// Sort orders of the square search, each true when a's key is the larger.
bool compareByArea(const PackRect* a, const PackRect* b);
bool compareByPerimeter(const PackRect* a, const PackRect* b);
bool compareByLongerSide(const PackRect* a, const PackRect* b);
bool compareByWidth(const PackRect* a, const PackRect* b);
bool compareByHeight(const PackRect* a, const PackRect* b);

class RectPacker {
public:
    // Largest bin side.
    static constexpr int maxSide = 32000;
    // The square search stops once its step is this small.
    static constexpr int discardStep = 128;

    // Packs every rectangle into as many bins as needed, appended to `bins`.
    // False, with no bin added and no rectangle changed, when a rectangle has
    // a negative side or fits a maxSide square in neither orientation. Null
    // entries are skipped. Each rectangle ends in exactly one bin.
    bool pack(const std::vector<PackRect*>& rects, std::vector<PackBin>& bins);

    // Fills one bin of at most largestSide x largestSide from `rects`: the
    // placed ones go to `placed`, the others (upright again) to `leftOver`.
    // Returns the extent used.
    PackSize packBin(const std::vector<PackRect*>& rects, int largestSide, std::vector<PackRect*>& placed,
                     std::vector<PackRect*>& leftOver);
};

}  // namespace game
