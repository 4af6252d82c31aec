/*
 * Spreads rectangles over bins of limited side: what one bin cannot hold goes on to the next until
 * nothing remains. For each bin five sort orders compete, each searching in shrinking steps for a
 * small square that takes everything, and a success tightens the bound for the orders after it.
 * The winning order is then inserted once more to write the positions into the callers'
 * rectangles.
 */
#include "game/graphics/RectPacker.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "game/graphics/PackNode.h"

namespace game {

// Exact matches are tested first and the unturned position is preferred. A 30 x 50 rectangle gives
// 4 for a 50 x 30 box, 2 for a 60 x 40 box and 0 for a 40 x 40 box.
int PackRect::fits(const PackRect& rect, int boxWidth, int boxHeight) {
    const int w = rect.width;
    const int h = rect.height;
    if (w == boxWidth && h == boxHeight) {
        return 3;
    }
    if (h == boxWidth && w == boxHeight) {
        return 4;
    }
    if (w <= boxWidth && h <= boxHeight) {
        return 1;
    }
    if (h <= boxWidth && w <= boxHeight) {
        return 2;
    }
    return 0;
}

namespace {

// Widened before multiplying, as the product of two large sides could overflow an int.
int64_t areaOf(const PackRect* r) { return static_cast<int64_t>(r->width) * r->height; }

}  // namespace

// Puts the largest first. The comparison must be strict, because sorting requires equal items to
// compare false both ways.
bool compareByArea(const PackRect* a, const PackRect* b) { return areaOf(a) > areaOf(b); }

bool compareByPerimeter(const PackRect* a, const PackRect* b) {
    return 2 * (static_cast<int64_t>(a->width) + a->height) > 2 * (static_cast<int64_t>(b->width) + b->height);
}

bool compareByLongerSide(const PackRect* a, const PackRect* b) {
    return std::max(a->width, a->height) > std::max(b->width, b->height);
}

bool compareByWidth(const PackRect* a, const PackRect* b) { return a->width > b->width; }

bool compareByHeight(const PackRect* a, const PackRect* b) { return a->height > b->height; }

PackSize RectPacker::packBin(const std::vector<PackRect*>& rects, int largestSide, std::vector<PackRect*>& placed,
                             std::vector<PackRect*>& leftOver) {
    using Compare = bool (*)(const PackRect*, const PackRect*);
    const std::array<Compare, 5> compares = {compareByArea, compareByPerimeter, compareByLongerSide, compareByWidth,
                                             compareByHeight};
    // Stable sorts: ties keep the given order, the same on every platform.
    std::array<std::vector<PackRect*>, 5> orders;
    for (std::size_t i = 0; i < orders.size(); ++i) {
        orders[i] = rects;
        std::stable_sort(orders[i].begin(), orders[i].end(), compares[i]);
    }

    int bestWidth = largestSide;
    int bestHeight = largestSide;
    int chosen = -1;
    int fallback = 0;
    int64_t bestPlacedArea = 0;
    PackNode root;
    for (int o = 0; o < static_cast<int>(orders.size()); ++o) {
        const std::vector<PackRect*>& order = orders[static_cast<std::size_t>(o)];
        int step = bestWidth / 2;
        root.reset(bestWidth, bestHeight);
        bool succeeded = false;
        bool failed = false;
        int64_t placedArea = 0;
        // A square that holds everything shrinks by the step and one that does not grows by it,
        // while the step halves down to 1. From 1024: a fit leads to 512, a miss there to 768, and
        // then the step is 128.
        for (;;) {
            if (root.width() > bestWidth) {
                // Past the bound this order cannot win. While no order has succeeded yet, it fills
                // a full-size bin instead, to measure how much area it can place.
                if (chosen < 0) {
                    root.reset(bestWidth, bestHeight);
                    for (PackRect* rect : order) {
                        if (root.insert(*rect) != nullptr) {
                            placedArea += areaOf(rect);
                        }
                    }
                    failed = true;
                }
                break;
            }
            int fit = -1;
            for (PackRect* rect : order) {
                if (root.insert(*rect) == nullptr) {
                    fit = 1;
                    break;
                }
            }
            // A fit is accepted only once the step is small enough; before that a smaller square
            // is tried.
            if (fit == -1 && step <= discardStep) {
                succeeded = true;
                break;
            }
            root.reset(root.width() + fit * step, root.height() + fit * step);
            step = std::max(step / 2, 1);
        }
        // An equally small square from a later order replaces the earlier choice.
        if (succeeded && static_cast<int64_t>(root.width()) * root.height() <=
                             static_cast<int64_t>(bestWidth) * bestHeight) {
            chosen = o;
            bestWidth = root.width();
            bestHeight = root.height();
        }
        if (failed && placedArea > bestPlacedArea) {
            fallback = o;
            bestPlacedArea = placedArea;
        }
    }

    PackSize used;
    // Each reset discarded the trial's tree, so the chosen order is packed again at its size.
    root.reset(bestWidth, bestHeight);
    for (PackRect* rect : orders[static_cast<std::size_t>(chosen >= 0 ? chosen : fallback)]) {
        const PackNode* node = root.insert(*rect);
        if (node == nullptr) {
            rect->flipped = false;
            leftOver.push_back(rect);
            continue;
        }
        rect->x = node->left;
        rect->y = node->top;
        // After the swap, width and height describe the rectangle as it lies in the bin.
        if (rect->flipped) {
            std::swap(rect->width, rect->height);
        }
        // The reported size is the extent really covered, which can be less than the square
        // searched for.
        used.width = std::max(used.width, node->right);
        used.height = std::max(used.height, node->bottom);
        placed.push_back(rect);
    }
    return used;
}

bool RectPacker::pack(const std::vector<PackRect*>& rects, std::vector<PackBin>& bins) {
    std::vector<PackRect*> current;
    current.reserve(rects.size());
    for (PackRect* rect : rects) {
        if (rect == nullptr) {
            continue;
        }
        // Tested before any bin is added, so a refusal leaves the bins as they were. It also
        // ensures that every rectangle fits an empty bin, which the loop below relies on to
        // finish.
        if (rect->width < 0 || rect->height < 0 || PackRect::fits(*rect, maxSide, maxSide) == 0) {
            return false;
        }
        current.push_back(rect);
    }
    for (;;) {
        // Runs at least once, so an empty input still adds one empty bin. Bins already in the list
        // are kept.
        bins.emplace_back();
        std::vector<PackRect*> next;
        PackBin& bin = bins.back();
        bin.size = packBin(current, maxSide, bin.rects, next);
        if (next.empty()) {
            return true;
        }
        current.swap(next);
    }
}

}  // namespace game
