/*
 * Arranges glyph bitmaps on the smallest candidate page that holds them and paints that page.
 * packGlyphs sorts the glyphs, then tries page sizes in order of area, each on a fresh skyline,
 * and writes the positions into the glyphs themselves. renderAtlasPixels reads those positions
 * back, so it must run after a successful pack and with the size that pack returned.
 */
#include "tools/fontgen/AtlasPacker.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>

namespace fontgen {

namespace {

constexpr int smallestSide = 16;

// The top edge of the filled area, as runs of equal height from left to
// right. Each glyph goes where its top ends lowest (then leftmost), resting on
// the highest run beneath it; the space under a run that is not used stays
// empty. Glyphs arrive tallest first, which keeps those holes small.
class Skyline {
public:
    Skyline(int width, int height) : width_(width), height_(height) { runs_.push_back({0, 0, width}); }

    bool place(int width, int height, int& outX, int& outY) {
        // One more than any top that fits, so the first fitting run is taken. The strict
        // comparison below then keeps the leftmost run on ties.
        int bestTop = height_ + 1;
        std::size_t bestRun = runs_.size();
        int bestY = 0;
        for (std::size_t i = 0; i < runs_.size(); ++i) {
            int y = 0;
            if (fits(i, width, height, y) && y + height < bestTop) {
                bestTop = y + height;
                bestRun = i;
                bestY = y;
            }
        }
        if (bestRun == runs_.size()) {
            return false;
        }
        outX = runs_[bestRun].x;
        outY = bestY;
        raise(outX, width, bestY + height);
        return true;
    }

private:
    struct Run {
        int x;
        int y;
        int width;
    };

    // Tries a box whose left edge is at the start of run `first`. It rests on the highest run it
    // spans: over runs at 5 and 9, y becomes 9.
    bool fits(std::size_t first, int width, int height, int& y) const {
        const int left = runs_[first].x;
        if (left + width > width_) {
            return false;
        }
        y = 0;
        for (std::size_t i = first; i < runs_.size() && runs_[i].x < left + width; ++i) {
            y = std::max(y, runs_[i].y);
        }
        return y + height <= height_;
    }

    // Rebuilds the runs with [left, right) set to `top`, keeping the uncovered ends of cut runs.
    // On an empty skyline 100 wide, a 30 x 20 box leaves a run of 30 at height 20 and one of 70 at
    // height 0.
    void raise(int left, int width, int top) {
        const int right = left + width;
        std::vector<Run> next;
        for (const Run& run : runs_) {
            const int runRight = run.x + run.width;
            if (runRight <= left || run.x >= right) {
                next.push_back(run);
                continue;
            }
            if (run.x < left) {
                next.push_back({run.x, run.y, left - run.x});
            }
            // Adds the new run once, however many old runs it covers: after that the last run ends
            // beyond `left`.
            if (next.empty() || next.back().x + next.back().width <= left) {
                next.push_back({left, top, width});
            }
            if (runRight > right) {
                next.push_back({right, run.y, runRight - right});
            }
        }
        runs_.clear();
        for (const Run& run : next) {
            // The runs cover the full width without gaps, so neighbours in the list touch and
            // equal heights can be joined.
            if (!runs_.empty() && runs_.back().y == run.y) {
                runs_.back().width += run.width;
            } else {
                runs_.push_back(run);
            }
        }
    }

    int width_;
    int height_;
    std::vector<Run> runs_;
};

// Every glyph's box includes the gap on its right and bottom; the page keeps
// the same gap along its top and left edges.
bool packOnPage(std::vector<BakedGlyph>& glyphs, const std::vector<std::size_t>& order, int spacing,
                const AtlasSize& page) {
    // The left and top gap is taken off here and added back to each position. With spacing 1, a
    // glyph 10 wide takes 11 columns, so the first lands at x = 1 and its right neighbour at 12.
    Skyline skyline(page.width - spacing, page.height - spacing);
    for (std::size_t index : order) {
        BakedGlyph& glyph = glyphs[index];
        if (glyph.isEmpty()) {
            glyph.x = 0;
            glyph.y = 0;
            continue;
        }
        int x = 0;
        int y = 0;
        if (!skyline.place(glyph.width + spacing, glyph.height + spacing, x, y)) {
            return false;
        }
        glyph.x = x + spacing;
        glyph.y = y + spacing;
    }
    return true;
}

// Sides double from 16, so a maxSide of 100 stops at 64 and one below 16 gives no sizes. For area
// 1024 the order is 32 x 32, 64 x 16, 16 x 64.
std::vector<AtlasSize> candidateSizes(int maxSide) {
    std::vector<AtlasSize> sizes;
    for (int width = smallestSide; width <= maxSide; width *= 2) {
        for (int height = smallestSide; height <= maxSide; height *= 2) {
            sizes.push_back({width, height});
        }
    }
    std::stable_sort(sizes.begin(), sizes.end(), [](const AtlasSize& a, const AtlasSize& b) {
        const long areaA = static_cast<long>(a.width) * a.height;
        const long areaB = static_cast<long>(b.width) * b.height;
        if (areaA != areaB) {
            return areaA < areaB;
        }
        // Equal areas: the squarest first, and of two mirror images the wider.
        const int skewA = std::abs(a.width - a.height);
        const int skewB = std::abs(b.width - b.height);
        if (skewA != skewB) {
            return skewA < skewB;
        }
        return a.width > b.width;
    });
    return sizes;
}

}  // namespace

std::optional<AtlasSize> packGlyphs(std::vector<BakedGlyph>& glyphs, int spacing, int maxSide) {
    // Sorting indices leaves the caller's glyph order alone. Width and then id settle equal
    // heights, so the layout does not hang on input order when ids differ.
    std::vector<std::size_t> order(glyphs.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&glyphs](std::size_t a, std::size_t b) {
        const BakedGlyph& ga = glyphs[a];
        const BakedGlyph& gb = glyphs[b];
        if (ga.height != gb.height) {
            return ga.height > gb.height;
        }
        if (ga.width != gb.width) {
            return ga.width > gb.width;
        }
        return ga.id < gb.id;
    });

    // A lower bound that skips hopeless pages; passing it does not promise a fit.
    long neededArea = 0;
    for (const BakedGlyph& glyph : glyphs) {
        if (!glyph.isEmpty()) {
            neededArea += static_cast<long>(glyph.width + spacing) * (glyph.height + spacing);
        }
    }
    for (const AtlasSize& page : candidateSizes(maxSide)) {
        if (static_cast<long>(page.width) * page.height < neededArea) {
            continue;
        }
        // Each try overwrites the positions of the one before. When none fits, the glyphs may
        // still hold positions from a failed try.
        if (packOnPage(glyphs, order, spacing, page)) {
            return page;
        }
    }
    return std::nullopt;
}

std::vector<std::uint8_t> renderAtlasPixels(const std::vector<BakedGlyph>& glyphs, const AtlasSize& size) {
    const std::size_t pixelCount = static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height);
    // Colour stays white everywhere and only alpha varies, so blending neighbouring pixels does
    // not darken glyph edges.
    std::vector<std::uint8_t> rgba(pixelCount * 4, 255);
    for (std::size_t i = 0; i < pixelCount; ++i) {
        rgba[i * 4 + 3] = 0;
    }
    for (const BakedGlyph& glyph : glyphs) {
        for (int row = 0; row < glyph.height; ++row) {
            for (int column = 0; column < glyph.width; ++column) {
                // On a page 64 wide, row 1, column 4 of a glyph at (3, 2) is pixel 3 * 64 + 7 =
                // 199, with its alpha in byte 799.
                const std::size_t target =
                    static_cast<std::size_t>(glyph.y + row) * static_cast<std::size_t>(size.width) + glyph.x + column;
                rgba[target * 4 + 3] = glyph.alpha[static_cast<std::size_t>(row) * glyph.width + column];
            }
        }
    }
    return rgba;
}

}  // namespace fontgen
