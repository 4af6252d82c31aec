/*
 * Feeds small shapes with hand-computable results through the mirroring, clipping, row-assembly,
 * stripe, offset and area functions. Clipped outlines are judged by bounding box and area, so the
 * order and starting vertex of those results stay open. Mirrored and wrapped outlines are compared
 * point by point, because there the order matters. Stripes are checked over several seeds, with a
 * second generator replaying the draws.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <vector>

#include "game/gui/PolygonCentroid.h"
#include "game/gui/PolygonTools.h"
#include "game/gui/PolylineGeometry.h"
#include "support/LogCapture.h"

using engine::Point;
using game::LineRecord;

namespace {

// Corners run from the low corner along x first, which is counter-clockwise with y up.
// WrapOutlineIsOneClosedLine compares against this list exactly, so the order is part of its
// expectation.
std::vector<Point> square(float x, float y, float side) {
    return {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}};
}

struct Box {
    // Both corners start inverted, so the first point replaces them. An empty list leaves low at
    // FLT_MAX and high at -FLT_MAX, which fails a comparison with real coordinates.
    Point low{FLT_MAX, FLT_MAX};
    Point high{-FLT_MAX, -FLT_MAX};
};

Box boxOf(const std::vector<Point>& points) {
    Box box;
    for (const Point& p : points) {
        // std::fmin and std::fmax return the other argument when one is NaN, so a NaN coordinate
        // would not show up in the box.
        box.low = {std::fmin(box.low.x, p.x), std::fmin(box.low.y, p.y)};
        box.high = {std::fmax(box.high.x, p.x), std::fmax(box.high.y, p.y)};
    }
    return box;
}

float areaOf(const std::vector<Point>& points) {
    return game::polygonArea(points.data(), static_cast<int>(points.size()));
}

}  // namespace

// A mirror about one axis reverses the winding, so the point list is reversed as well to restore
// it; two mirrors cancel out and the order stays. In the right-edge case the largest x is 2, so x
// becomes 4 - x: (0, 0) lands on (4, 0) and moves from first to last.
TEST(PolygonToolsTest, MirrorKeepsWindingAndLandsBesideTheOriginal) {
    struct Case {
        const char* what;
        std::vector<Point> points;
        bool mirrorX;
        bool mirrorY;
        std::vector<Point> expected;
    };
    const std::vector<Case> cases = {
        {"x about 0 when every x is negative", {{-5, 0}, {-1, 0}, {-1, 2}}, true, false, {{1, 2}, {1, 0}, {5, 0}}},
        {"x about the right edge", {{0, 0}, {2, 0}, {2, 1}}, true, false, {{2, 1}, {2, 0}, {4, 0}}},
        {"y about the bottom edge", {{0, 1}, {2, 1}, {2, 3}}, false, true, {{2, -1}, {2, 1}, {0, 1}}},
        {"both: order kept", {{0, 0}, {0, 2}, {2, 2}, {2, 0}}, true, true, {{4, 0}, {4, -2}, {2, -2}, {2, 0}}},
        {"neither: unchanged", {{1, 2}, {3, 4}}, false, false, {{1, 2}, {3, 4}}},
        {"empty", {}, true, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Point> points = c.points;
        // The points are changed in place, hence the copy of the const case.
        game::mirrorPoints(points, c.mirrorX, c.mirrorY);
        EXPECT_EQ(points, c.expected);
    }
    std::vector<Point> moved = {{1, 1}, {2, 3}};
    game::translatePoints(moved, 10.0f, -1.0f);
    EXPECT_EQ(moved, (std::vector<Point>{{11, 0}, {12, 2}}));
}

// The squares cover 0..10 and 5..15, so the union spans 0..15 and doubles to 0..30. Its area is
// 100 + 100 - 25 = 175, and doubling the lengths multiplies that by 4, giving 700.
TEST(PolygonToolsTest, UnionOfTwoSquaresScaledByTwoSpansZeroToThirty) {
    const std::vector<Point> united = game::unitePolygons({square(0, 0, 10), square(5, 5, 10)}, false, 2.0f);
    // Two squares overlapping at a corner have an outline of eight corners. More are allowed,
    // since extra points on a straight edge change neither box nor area.
    ASSERT_GE(united.size(), 8u);
    const Box box = boxOf(united);
    EXPECT_FLOAT_EQ(box.low.x, 0.0f);
    EXPECT_FLOAT_EQ(box.low.y, 0.0f);
    EXPECT_FLOAT_EQ(box.high.x, 30.0f);
    EXPECT_FLOAT_EQ(box.high.y, 30.0f);
    EXPECT_NEAR(areaOf(united), 4.0f * 175.0f, 1e-3);

    // Kept where it lies and unscaled.
    const std::vector<Point> inPlace = game::unitePolygons({square(100, 100, 10), square(105, 105, 10)}, true, 2.0f);
    const Box placed = boxOf(inPlace);
    EXPECT_EQ(placed.low, Point(100, 100));
    EXPECT_EQ(placed.high, Point(115, 115));
}

// 10.9 must become 10 and -10.9 must become -10. Rounding would give 11 and -11, and flooring
// would give -11 on the low side.
TEST(PolygonToolsTest, ClipperCoordinatesAreTruncatedTowardZero) {
    const std::vector<Point> united =
        game::unitePolygons({{{-10.9f, -10.9f}, {10.9f, -10.9f}, {10.9f, 10.9f}, {-10.9f, 10.9f}}}, true, 1.0f);
    const Box box = boxOf(united);
    EXPECT_EQ(box.low, Point(-10, -10));
    EXPECT_EQ(box.high, Point(10, 10));
}

TEST(PolygonToolsTest, EmptyClipperResultsGiveEmptyPolygons) {
    // A difference that removes everything, and unions of nothing usable.
    EXPECT_TRUE(game::subtractPolygons(square(2, 2, 4), square(0, 0, 10), {}).empty());
    EXPECT_TRUE(game::unitePolygons({}, false, 1.0f).empty());
    // Two points enclose no area, so nothing is left to unite.
    EXPECT_TRUE(game::unitePolygons({{{0, 0}, {5, 5}}}, false, 1.0f).empty());
    EXPECT_TRUE(game::assembleTwoRows({}, {}, 1.0f).empty());
    {
        testing_support::LogCapture log;
        const float nan = std::nanf("");
        // A NaN coordinate has no integer counterpart. The call must log that and return an empty
        // polygon instead of letting an exception reach the caller.
        EXPECT_TRUE(game::unitePolygons({{{0, 0}, {nan, 0}, {5, 5}}}, false, 1.0f).empty());
        EXPECT_TRUE(log.contains("OUT OF RANGE"));
    }
    // Notches cut into the side stay part of the outline.
    const std::vector<Point> notched = game::subtractPolygons(square(0, 0, 10), square(-1, 4, 3), square(8, 4, 3));
    // Each notch is a 3 by 3 square hanging 1 unit over the side, so it removes 2 x 3 = 6 and
    // leaves 100 - 12 = 88.
    EXPECT_NEAR(areaOf(notched), 100.0f - 2 * 6.0f, 1e-4);
}

TEST(PolygonToolsTest, TwoRowAssemblyJoinsMirroredHalves) {
    // A 30-wide top half gives an outline twice as wide less the 4-unit overlap;
    // a bottom reaching 124 up joins the top row 124 lower.
    const std::vector<Point> top = {{0, 0}, {30, 0}, {30, 20}, {0, 20}};
    const std::vector<Point> bottom = {{10, 0}, {30, 0}, {30, 124}, {10, 124}};
    const std::vector<Point> outline = game::assembleTwoRows(top, bottom, 1.0f);
    const Box box = boxOf(outline);
    EXPECT_EQ(box.low, Point(0, 0));
    EXPECT_EQ(box.high, Point(56, 144));
    // The top row covers 56 x 20 = 1120. The bottom half is 20 wide, so its row is 2 x 20 - 4 = 36
    // wide and covers 36 x 124 = 4464; together that is 5584.
    EXPECT_NEAR(areaOf(outline), 56 * 20 + 36 * 124, 1e-3);
}

TEST(PolygonToolsTest, StripesAreEvenAndMirroredAboutTheCentroid) {
    // Symmetric about (60, 60) and spanning 0..120, so the mirror image of x is 120 - x.
    const std::vector<Point> octagon = {{40, 0}, {80, 0}, {120, 40}, {120, 80}, {80, 120}, {40, 120}, {0, 80}, {0, 40}};
    for (uint32_t seed : {1u, 7u, 99u, 12345u}) {
        SCOPED_TRACE(seed);
        engine::RandomGenerator random(seed);
        const std::vector<LineRecord> stripes = game::cutOutlineStripes(octagon, random);
        ASSERT_FALSE(stripes.empty());
        // The left stripes come first and their mirrored partners follow in the same order, so
        // stripe i pairs with stripe i + half. An odd count would break that pairing, hence the
        // fatal check.
        ASSERT_EQ(stripes.size() % 2, 0u);
        const std::size_t half = stripes.size() / 2;
        for (std::size_t i = 0; i < half; ++i) {
            const LineRecord& left = stripes[i];
            const LineRecord& right = stripes[i + half];
            EXPECT_FALSE(left.closed);
            EXPECT_FALSE(left.tapered);
            EXPECT_EQ(left.width, 1.0f);
            ASSERT_EQ(left.points.size(), right.points.size());
            for (std::size_t k = 0; k < left.points.size(); ++k) {
                EXPECT_LE(left.points[k].x, 60.0f);
                EXPECT_FLOAT_EQ(right.points[k].x, 120.0f - left.points[k].x);
                EXPECT_FLOAT_EQ(right.points[k].y, left.points[k].y);
            }
        }
        // Three angles are drawn, and only three.
        engine::RandomGenerator replay(seed);
        replay.next();
        replay.next();
        replay.next();
        // Equal states show that the call advanced the generator by three steps; a further draw
        // would shift the values taken from it later.
        EXPECT_EQ(random.state(), replay.state());
    }
    EXPECT_TRUE(game::cutOutlineStripes({}).empty());
}

TEST(PolygonToolsTest, WrapOutlineIsOneClosedLine) {
    const std::vector<LineRecord> lines = game::wrapOutlineAsLine(square(0, 0, 5));
    ASSERT_EQ(lines.size(), 1u);
    // The first corner is not repeated at the end; the closed flag stands for the last edge.
    EXPECT_EQ(lines[0].points, square(0, 0, 5));
    EXPECT_TRUE(lines[0].closed);
    EXPECT_FALSE(lines[0].tapered);
    EXPECT_EQ(lines[0].width, 1.0f);
    EXPECT_EQ(lines[0].minWidth, 1.0f);
    EXPECT_TRUE(lines[0].widths.empty());
}

TEST(PolygonToolsTest, InwardOffsetShrinksAndShiftsByHalfTheMargin) {
    const std::vector<Point> outline = square(0, 0, 100);
    const std::vector<Point> inset = game::offsetPolygonInward(outline.data(), 4, 100, 10);
    const Box box = boxOf(inset);
    // An inset of 10 turns 0..100 into 10..90, and half the margin of 100 adds 50 on both axes,
    // giving 60..140.
    EXPECT_NEAR(box.low.x, 60.0f, 1e-3);
    EXPECT_NEAR(box.low.y, 60.0f, 1e-3);
    EXPECT_NEAR(box.high.x, 140.0f, 1e-3);
    EXPECT_NEAR(box.high.y, 140.0f, 1e-3);
    // Fractions survive: the offset works on ten-thousandths.
    const std::vector<Point> fine = {{0, 0}, {10.5f, 0}, {10.5f, 10.5f}, {0, 10.5f}};
    // With a margin of 0 there is no shift, so the edge lands on 10.5 - 1 = 9.5; whole units would
    // lose the half.
    EXPECT_NEAR(boxOf(game::offsetPolygonInward(fine.data(), 4, 0, 1)).high.x, 9.5f, 1e-3);
    // Deeper than the shape: nothing.
    EXPECT_TRUE(game::offsetPolygonInward(outline.data(), 4, 100, 60).empty());
    EXPECT_TRUE(game::offsetPolygonInward(nullptr, 0, 100, 1).empty());
}

TEST(PolygonToolsTest, AreaOfOutlines) {
    const std::vector<Point> lShape = {{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}};
    // The area must come back positive for either winding: 20 x 10 + 10 x 10 = 300 both times.
    const std::vector<Point> clockwise(lShape.rbegin(), lShape.rend());
    EXPECT_FLOAT_EQ(areaOf(lShape), 300.0f);
    EXPECT_FLOAT_EQ(areaOf(clockwise), 300.0f);
    EXPECT_FLOAT_EQ(areaOf({{0, 0}, {10, 0}, {20, 0}}), 0.0f);
    EXPECT_FLOAT_EQ(areaOf({{0, 0}, {10, 0}}), 0.0f);
    EXPECT_FLOAT_EQ(game::polygonArea(nullptr, 0), 0.0f);
    // Zero-area outlines give a finite centroid too.
    const std::vector<Point> flatLine = {{0, 0}, {10, 0}, {20, 0}};
    // The usual centroid formula divides by the area, which is 0 for these collinear points, so a
    // plain division would give NaN or infinity.
    const Point centre = game::polygonCentroid(flatLine.data(), 3);
    EXPECT_TRUE(std::isfinite(centre.x) && std::isfinite(centre.y));
}
