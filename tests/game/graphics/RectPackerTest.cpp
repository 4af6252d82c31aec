/*
 * Tests rectangle packing at three levels: how one rectangle fits a box, how the split tree hands
 * out space, and how the whole packer spreads a set over bins. The packer gets pointers and writes
 * positions and flips into the caller's rectangles, so the tests keep an upright copy from before
 * the call and compare the two index by index. A shared checker tests what must hold for any
 * packing, which leaves the exact placement free to change.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/graphics/PackNode.h"
#include "game/graphics/RectPacker.h"

using game::PackBin;
using game::PackRect;
using game::RectPacker;

namespace {

PackRect rect(int width, int height) {
    PackRect r;
    r.width = width;
    r.height = height;
    return r;
}

// The packed bins refer to these same rectangles, so the vector must not grow or be destroyed
// while the pointers or the bins are in use.
std::vector<PackRect*> pointersTo(std::vector<PackRect>& rects) {
    std::vector<PackRect*> pointers;
    for (PackRect& r : rects) {
        pointers.push_back(&r);
    }
    return pointers;
}

// The comparisons are strict, so rectangles that merely touch do not overlap: one ending at x = 10
// and another starting there pass.
bool overlap(const PackRect& a, const PackRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Every rectangle in exactly one bin, inside it, overlapping none of its
// neighbours; flipped ones carry their size as placed.
void expectValidPacking(const std::vector<PackRect>& rects, const std::vector<PackRect>& upright,
                        const std::vector<PackBin>& bins) {
    std::size_t placed = 0;
    for (const PackBin& bin : bins) {
        placed += bin.rects.size();
        for (std::size_t i = 0; i < bin.rects.size(); ++i) {
            const PackRect& a = *bin.rects[i];
            EXPECT_GE(a.x, 0);
            EXPECT_GE(a.y, 0);
            EXPECT_LE(a.x + a.width, bin.size.width);
            EXPECT_LE(a.y + a.height, bin.size.height);
            for (std::size_t j = i + 1; j < bin.rects.size(); ++j) {
                // Rectangles without area are skipped, because the overlap test would report an
                // empty one at (5, 5) inside a 10 x 10 neighbour.
                if (a.width > 0 && a.height > 0 && bin.rects[j]->width > 0 && bin.rects[j]->height > 0) {
                    EXPECT_FALSE(overlap(a, *bin.rects[j])) << i << " and " << j;
                }
            }
        }
        EXPECT_LE(bin.size.width, RectPacker::maxSide);
        EXPECT_LE(bin.size.height, RectPacker::maxSide);
    }
    EXPECT_EQ(placed, rects.size());
    for (std::size_t i = 0; i < rects.size(); ++i) {
        const PackRect& r = rects[i];
        // Packing swaps width and height of a flipped rectangle in place, so only the earlier copy
        // still tells the original size.
        const PackRect& u = upright[i];
        if (r.flipped) {
            EXPECT_EQ(r.width, u.height);
            EXPECT_EQ(r.height, u.width);
        } else {
            EXPECT_EQ(r.width, u.width);
            EXPECT_EQ(r.height, u.height);
        }
    }
}

}  // namespace

TEST(RectPackerTest, FitsTellsHowARectangleLiesInABox) {
    struct Case {
        int w, h, boxW, boxH, fit;
    };
    // The codes read: 0 does not fit, 1 fits upright with room left, 2 fits only turned, 3 fills
    // the box upright, 4 fills it turned. Upright wins when both ways work, so an exact square
    // gives 3, and so does an empty rectangle in an empty box.
    const Case cases[] = {
        {10, 32000, 32000, 32000, 1}, {32000, 32000, 32000, 32000, 3}, {20, 10, 10, 30, 2}, {10, 20, 20, 10, 4},
        {10, 20, 10, 20, 3},          {33000, 5, 32000, 32000, 0},     {0, 0, 0, 0, 3},     {0, 0, 5, 5, 1},
        {11, 11, 10, 30, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PackRect::fits(rect(c.w, c.h), c.boxW, c.boxH), c.fit) << c.w << "x" << c.h << " in " << c.boxW
                                                                        << "x" << c.boxH;
    }
}

TEST(RectPackerTest, SplitTreeFillsAndFlips) {
    game::PackNode root;
    root.reset(30, 40);
    PackRect a = rect(10, 20);
    const game::PackNode* node = root.insert(a);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->left, 0);
    EXPECT_EQ(node->top, 0);
    EXPECT_EQ(node->width(), 10);
    EXPECT_EQ(node->height(), 20);
    EXPECT_FALSE(a.flipped);
    // Left: 20 x 20 beside it and 30 x 20 above. 5 x 28 fits only turned,
    // 35 x 5 not at all.
    PackRect b = rect(5, 28);
    PackRect c = rect(35, 5);
    // Upright, a height of 28 exceeds the 20 left in both free areas. Turned, it is 28 x 5 and
    // goes into the 30-wide area that starts at 20.
    const game::PackNode* turned = root.insert(b);
    ASSERT_NE(turned, nullptr);
    EXPECT_TRUE(b.flipped);
    EXPECT_EQ(turned->top, 20);
    EXPECT_EQ(turned->width(), 28);
    EXPECT_EQ(turned->height(), 5);
    EXPECT_EQ(root.insert(c), nullptr);
    // A reset forgets every placement.
    root.reset(30, 40);
    // Turned, 40 x 30 fills the 30 x 40 box exactly, so nothing is split off and the root itself
    // is the answer.
    PackRect whole = rect(40, 30);
    EXPECT_EQ(root.insert(whole), &root);
    EXPECT_TRUE(whole.flipped);
}

TEST(RectPackerTest, LoneRectangleLandsUprightAtTheOrigin) {
    // The 499 empty rectangles must still be placed in a bin, yet may not enlarge it beyond the
    // 100 x 50 of the real one.
    std::vector<PackRect> rects(500, rect(0, 0));
    rects[0] = rect(100, 50);
    std::vector<PackRect> upright = rects;
    std::vector<PackBin> bins;
    ASSERT_TRUE(RectPacker().pack(pointersTo(rects), bins));
    ASSERT_EQ(bins.size(), 1u);
    EXPECT_EQ(bins[0].size.width, 100);
    EXPECT_EQ(bins[0].size.height, 50);
    EXPECT_EQ(rects[0].x, 0);
    EXPECT_EQ(rects[0].y, 0);
    EXPECT_FALSE(rects[0].flipped);
    expectValidPacking(rects, upright, bins);
}

TEST(RectPackerTest, RefusesWhatNoBinCanHold) {
    // Covers both sides too long, one side too long in either orientation, and a negative side.
    // One bad rectangle refuses the whole set.
    for (PackRect bad : {rect(32001, 32001), rect(40000, 10), rect(-1, 5)}) {
        std::vector<PackRect> rects = {rect(64, 64), bad, rect(32, 16)};
        // A marker value: if it survives, the refusal came before any position was written to the
        // good rectangles.
        rects[0].x = 7;
        const std::vector<PackRect> before = rects;
        std::vector<PackBin> bins;
        EXPECT_FALSE(RectPacker().pack(pointersTo(rects), bins));
        EXPECT_TRUE(bins.empty());
        EXPECT_EQ(rects[0].x, 7);
        EXPECT_EQ(rects[2].width, before[2].width);
    }
}

TEST(RectPackerTest, SpritesOfABattlePackTightlyWithoutOverlap) {
    // A sheet's worth of sprites of mixed sizes, some far wider than high.
    std::vector<PackRect> rects;
    // A fixed seed makes the sizes repeat from run to run. The shift drops the low bits, which in
    // this kind of generator repeat after a short cycle.
    uint32_t state = 17;
    auto next = [&state](int range) {
        state = state * 1103515245u + 12345u;
        return static_cast<int>((state >> 8) % static_cast<uint32_t>(range));
    };
    for (int i = 0; i < 300; ++i) {
        // Widths run from 8 to 257 and heights from 8 to 127.
        rects.push_back(rect(8 + next(250), 8 + next(120)));
    }
    rects.push_back(rect(900, 30));
    rects.push_back(rect(0, 0));
    const std::vector<PackRect> upright = rects;
    std::vector<PackBin> bins;
    ASSERT_TRUE(RectPacker().pack(pointersTo(rects), bins));
    ASSERT_EQ(bins.size(), 1u);
    expectValidPacking(rects, upright, bins);
    long long area = 0;
    for (const PackRect& r : upright) {
        area += static_cast<long long>(r.width) * r.height;
    }
    // A fill above 0.6 means the bin has less than 1.67 times the area of the sprites. Flipping
    // does not change an area, so the upright copy serves for the sum.
    const long long binArea = static_cast<long long>(bins[0].size.width) * bins[0].size.height;
    EXPECT_GT(static_cast<double>(area) / static_cast<double>(binArea), 0.6);
}

TEST(RectPackerTest, OverflowGoesToFurtherBins) {
    // Two squares of 20000 would need 40000 in a row, a length refused above even for a single
    // rectangle, so a second bin is unavoidable. The exact number of bins is left open.
    std::vector<PackRect> rects = {rect(20000, 20000), rect(20000, 20000), rect(20000, 12000), rect(30000, 100),
                                   rect(100, 30000)};
    const std::vector<PackRect> upright = rects;
    std::vector<PackBin> bins;
    ASSERT_TRUE(RectPacker().pack(pointersTo(rects), bins));
    EXPECT_GE(bins.size(), 2u);
    expectValidPacking(rects, upright, bins);
}
