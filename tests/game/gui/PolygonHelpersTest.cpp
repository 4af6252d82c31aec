/*
 * Checks the helpers that build, clean, move, scale, offset and triangulate outlines held as lists
 * of points. Most expected lists are exact and fix the order of the points as well as their
 * places, since orientation matters to some results. Shapes made of arcs or joins are judged by
 * area, bounding box or distance instead. Empty and unusable input is expected to give an empty
 * result or a fixed corner.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <vector>

#include "game/gui/PolygonHelpers.h"
#include "support/LogCapture.h"
#include "tests/game/gui/GeometryTestSupport.h"

using engine::Point;
using namespace game;

namespace {

struct Box {
    float minX, minY, maxX, maxY;
};

// The box starts inside out, so the first point sets all four sides; for an empty list it stays
// that way, with the minimum above the maximum.
Box boxOf(const std::vector<Point>& points) {
    Box box{FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX};
    for (const Point& p : points) {
        box.minX = std::min(box.minX, p.x);
        box.minY = std::min(box.minY, p.y);
        box.maxX = std::max(box.maxX, p.x);
        box.maxY = std::max(box.maxY, p.y);
    }
    return box;
}

// The whole point is printed on a failure, so a miss in one coordinate also shows the other.
void expectNear(const Point& actual, const Point& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << testing::PrintToString(actual);
    EXPECT_NEAR(actual.y, expected.y, tolerance) << testing::PrintToString(actual);
}

}  // namespace

TEST(PolygonHelpersTest, MirrorAndFlipJoinsTheHalvesOnce) {
    // An axis of -1 asks for the automatic one, here x = 20. The mirrored half runs backwards,
    // (10, 5) giving (30, 5) and (0, 0) giving (40, 0), while (20, 0) would land on itself and is
    // left out.
    EXPECT_EQ(mirrorAndFlip({{0, 0}, {10, 5}, {20, 0}}, -1.0f),
              (std::vector<Point>{{0, 0}, {10, 5}, {20, 0}, {30, 5}, {40, 0}}));

    // The automatic axis is the largest x truncated: 12.7 mirrors about 12.
    const std::vector<Point> fractional = mirrorAndFlip({{0, 0}, {12.7f, 3}}, -1.0f);
    // The last point, at 12.7, is not on the axis at 12, so its mirror is kept: 2 * 12 - 12.7 =
    // 11.3, and 0 goes to 24.
    ASSERT_EQ(fractional.size(), 4u);
    expectNear(fractional[2], {11.3f, 3});
    expectNear(fractional[3], {24, 0});

    // All x negative: the axis stays at 0.
    EXPECT_EQ(mirrorAndFlip({{-10, 0}, {-5, 5}}, -1.0f),
              (std::vector<Point>{{-10, 0}, {-5, 5}, {5, 5}, {10, 0}}));

    // A given axis; the mirror of the last point lies on it and is dropped.
    EXPECT_EQ(mirrorAndFlip({{0, 0}, {5, 2}}, 5.0f), (std::vector<Point>{{0, 0}, {5, 2}, {10, 0}}));

    // Only the input's last point is compared: an input point on the axis
    // elsewhere appears twice.
    EXPECT_EQ(mirrorAndFlip({{5, 0}, {0, 5}}, 5.0f),
              (std::vector<Point>{{5, 0}, {0, 5}, {10, 5}, {5, 0}}));

    EXPECT_TRUE(mirrorAndFlip({}, -1.0f).empty());
}

TEST(PolygonHelpersTest, RemoveDuplicatePointsComparesWithKeptPoints) {
    // The second point is less than 1 from the first in both x and y and goes; the third is near
    // in x but 3 away in y and stays.
    EXPECT_EQ(removeDuplicatePoints({{0, 0}, {0.5f, 0.5f}, {0.5f, 3}}),
              (std::vector<Point>{{0, 0}, {0.5f, 3}}));
    // (0.9, 0) goes, so (1.8, 0) is compared with (0, 0) only and stays.
    EXPECT_EQ(removeDuplicatePoints({{0, 0}, {0.9f, 0}, {1.8f, 0}}),
              (std::vector<Point>{{0, 0}, {1.8f, 0}}));
    // Both directions must be within 1.
    EXPECT_EQ(removeDuplicatePoints({{0, 0}, {0.5f, 1}, {1, -0.5f}}),
              (std::vector<Point>{{0, 0}, {0.5f, 1}, {1, -0.5f}}));
    // The last (8, 8) is dropped although its neighbour in the input is not like it: a point is
    // compared with all those kept so far.
    EXPECT_EQ(removeDuplicatePoints({{4, 4}, {8, 8}, {4.2f, 3.5f}, {8, 8}}),
              (std::vector<Point>{{4, 4}, {8, 8}}));
}

TEST(PolygonHelpersTest, ScalePolygonShiftsOnlyNegativeResults) {
    // Doubling about the origin gives x from -20 to 20; the negative minimum then moves everything
    // right by 20, to 0 and 40.
    const std::vector<Point> line = {{-10, 0}, {10, 0}};
    EXPECT_EQ(scalePolygon(line.data(), 2, 2.0f, {0, 0}), (std::vector<Point>{{0, 0}, {40, 0}}));

    const std::vector<Point> diagonal = {{10, 10}, {20, 20}};
    EXPECT_EQ(scalePolygon(diagonal.data(), 2, 1.0f, {0, 0}), diagonal);
    // 15 + (10 - 15) * 2 = 5 and 15 + (20 - 15) * 2 = 25: nothing is negative, so nothing is
    // shifted.
    EXPECT_EQ(scalePolygon(diagonal.data(), 2, 2.0f, {15, 15}),
              (std::vector<Point>{{5, 5}, {25, 25}}));
    // Only the axis that went negative is shifted.
    EXPECT_EQ(scalePolygon(diagonal.data(), 2, 3.0f, {15, 30}),
              (std::vector<Point>{{0, 0}, {30, 30}}));
    // The x values 30 and 60 stay where they are, as a positive minimum is not pulled to zero; y
    // runs from -30 to 0 and is raised by 30.
    EXPECT_EQ(scalePolygon(diagonal.data(), 2, 3.0f, {0, 30}),
              (std::vector<Point>{{30, 0}, {60, 30}}));
    EXPECT_TRUE(scalePolygon(diagonal.data(), 0, 2.0f, {0, 0}).empty());
}

TEST(PolygonHelpersTest, ShiftToOriginAndMinCorner) {
    std::vector<Point> points = {{3, 4}, {5, 2}, {-1, 9}};
    // The corner takes each coordinate's own minimum, x from the third point and y from the
    // second, so it need not be a point of the outline.
    EXPECT_EQ(polygonMinCorner(points.data(), 3), Point(-1, 2));
    EXPECT_EQ(shiftPolygonToOrigin(points), Point(-1, 2));
    EXPECT_EQ(points, (std::vector<Point>{{4, 2}, {6, 0}, {0, 7}}));

    std::vector<Point> empty;
    // The two functions differ on empty input: shifting returns FLT_MAX in both coordinates, while
    // polygonMinCorner gives the origin for a count of zero or less.
    EXPECT_EQ(shiftPolygonToOrigin(empty), Point(FLT_MAX, FLT_MAX));
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(polygonMinCorner(points.data(), 0), Point(0, 0));
    EXPECT_EQ(polygonMinCorner(points.data(), -3), Point(0, 0));
}

TEST(PolygonHelpersTest, RoundedRectangleRunsClockwiseThroughItsCorners) {
    const std::vector<Point> outline = makeRoundedRectPolygon(100, 40, 10, {0, 0});
    // Four corners of 11 points each, which is ten steps of 9 degrees to a quarter circle; the
    // straight sides come from joining one arc's end to the next one's start.
    ASSERT_EQ(outline.size(), 44u);
    EXPECT_EQ(outline[0], Point(10, 0));
    expectNear(outline[10], {0, 10});
    expectNear(outline[11], {0, 30});
    expectNear(outline[21], {10, 40});
    expectNear(outline[22], {90, 40});
    expectNear(outline[32], {100, 30});
    expectNear(outline[33], {100, 10});
    expectNear(outline[43], {90, 0});

    // Every arc point lies on its quarter circle, and the whole runs clockwise.
    const Point centres[] = {{10, 10}, {10, 30}, {90, 30}, {90, 10}};
    for (std::size_t i = 0; i < outline.size(); ++i) {
        // Dividing the index by 11 picks the corner the point belongs to, so the centres must be
        // listed in the outline's order.
        const Point offset = outline[i] - centres[i / 11];
        EXPECT_NEAR(std::hypot(offset.x, offset.y), 10.0f, 1e-4f) << i;
    }
    EXPECT_LT(geometry_test::signedArea(outline), 0.0);
    // Rounding removes (4 - pi) * 100, about 86, from 4000. The chords cut off a further 1.3 or
    // so, hence the tolerance of 2.
    const double roundedArea = 100.0 * 40.0 - (4.0 - M_PI) * 100.0;
    EXPECT_NEAR(-geometry_test::signedArea(outline), roundedArea, 2.0);

    const std::vector<Point> moved = makeRoundedRectPolygon(100, 40, 10, {5, 7});
    for (std::size_t i = 0; i < outline.size(); ++i) {
        expectNear(moved[i], outline[i] + Point(5, 7));
    }
}

TEST(PolygonHelpersTest, RectangleAtOriginRunsClockwise) {
    EXPECT_EQ(makeRectPolygonAt({2, 3}, 4, 5),
              (std::vector<Point>{{2, 3}, {2, 8}, {6, 8}, {6, 3}}));
}

TEST(PolygonHelpersTest, OffsetGrowsAndShrinksWhateverTheOrientation) {
    const std::vector<Point> counterClockwise = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    // The same square read backwards, so a positive distance must grow it and a negative one
    // shrink it in either orientation.
    const std::vector<Point> clockwise(counterClockwise.rbegin(), counterClockwise.rend());
    for (const std::vector<Point>* square : {&counterClockwise, &clockwise}) {
        for (bool round : {false, true}) {
            const std::vector<Point> grown = offsetPolygon(square->data(), 4, 2.0f, round);
            const Box box = boxOf(grown);
            EXPECT_EQ(box.minX, -2.0f);
            EXPECT_EQ(box.minY, -2.0f);
            EXPECT_EQ(box.maxX, 12.0f);
            EXPECT_EQ(box.maxY, 12.0f);
            // Joins cut or round the corners off.
            EXPECT_GT(grown.size(), 4u);
            // The grown area lies between a full 14 by 14 square, 196, and the old square with a
            // 10 by 2 strip on each side, 180; what is missing is cut from the corners.
            EXPECT_LT(std::fabs(geometry_test::signedArea(grown)), 14.0 * 14.0);
            EXPECT_GT(std::fabs(geometry_test::signedArea(grown)), 100.0 + 4 * 20.0);

            const std::vector<Point> shrunk = offsetPolygon(square->data(), 4, -2.0f, round);
            // Moving inwards needs no joins, so the four corners stay four, now spanning 2 to 8.
            ASSERT_EQ(shrunk.size(), 4u);
            const Box inner = boxOf(shrunk);
            EXPECT_EQ(inner.minX, 2.0f);
            EXPECT_EQ(inner.maxY, 8.0f);
        }
    }
    // Round joins follow the arc to within 0.25 units, so a wide offset
    // gets more corner points than the two of a square join.
    const std::vector<Point> squareJoins = offsetPolygon(counterClockwise.data(), 4, 10.0f, false);
    const std::vector<Point> roundJoins = offsetPolygon(counterClockwise.data(), 4, 10.0f, true);
    EXPECT_EQ(squareJoins.size(), 8u);
    EXPECT_GT(roundJoins.size(), squareJoins.size());
    for (const Point& p : roundJoins) {
        // How far the point lies outside the square along each axis, zero within its span: (-10,
        // 5) gives dx = 10 and dy = 0, a distance of 10. The tolerance leaves room for whole-unit
        // coordinates and the flattened arc.
        const float dx = std::max({0.0f, -p.x, p.x - 10.0f});
        const float dy = std::max({0.0f, -p.y, p.y - 10.0f});
        EXPECT_NEAR(std::hypot(dx, dy), 10.0f, 1.0f) << testing::PrintToString(p);
    }

    // Taking 6 from both sides of a square 10 wide leaves nothing.
    EXPECT_TRUE(offsetPolygon(counterClockwise.data(), 4, -6.0f, true).empty());
    EXPECT_TRUE(offsetPolygon(counterClockwise.data(), 0, 2.0f, true).empty());
}

TEST(PolygonHelpersTest, OffsetTruncatesCoordinatesTowardZero) {
    const std::vector<Point> ragged = {
        {-0.9f, -0.9f}, {10.9f, -0.9f}, {10.9f, 10.9f}, {-0.9f, 10.9f}};
    // A distance of 0 leaves only the conversion to whole numbers to be seen: -0.9 becomes 0,
    // where rounding down would give -1, and 10.9 becomes 10, not 11.
    const std::vector<Point> same = offsetPolygon(ragged.data(), 4, 0.0f, false);
    ASSERT_EQ(same.size(), 4u);
    const Box box = boxOf(same);
    EXPECT_EQ(box.minX, 0.0f);
    EXPECT_EQ(box.minY, 0.0f);
    EXPECT_EQ(box.maxX, 10.0f);
    EXPECT_EQ(box.maxY, 10.0f);
}

TEST(PolygonHelpersTest, OffsetRefusesCoordinatesClipperCannotHold) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<Point> square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const std::vector<Point> badPoints[] = {
        {{0, 0}, {nan, 0}, {10, 10}},
        {{0, 0}, {inf, 0}, {10, 10}},
        {{0, 0}, {3e38f, 0}, {10, 10}},
    };
    for (const std::vector<Point>& points : badPoints) {
        // A new capture for each outline, so a message logged for an earlier one cannot satisfy
        // this check. The bad point is at index 1 in all three; 3e38 is finite but far beyond a
        // 64-bit integer.
        testing_support::LogCapture log;
        EXPECT_TRUE(offsetPolygon(points.data(), 3, 2.0f, true).empty());
        EXPECT_TRUE(log.contains("OFFSET POLYGON: POINT 1"));
    }
    testing_support::LogCapture log;
    EXPECT_TRUE(offsetPolygon(square.data(), 4, nan, true).empty());
    EXPECT_TRUE(offsetPolygon(square.data(), 4, 1e20f, true).empty());
    EXPECT_TRUE(log.contains("OFFSET POLYGON: DISTANCE"));
}

TEST(PolygonHelpersTest, TriangulateOutlineWidensCorners) {
    // 10.1 has no exact binary form, and the float nearest to it differs from the nearest double.
    // The corners must therefore equal the widened floats, which is what the comparison below
    // builds.
    const std::vector<Point> square = {{0, 0}, {10.1f, 0}, {10.1f, 10}, {0, 10}};
    const std::vector<DoubleTriangle> triangles = triangulateOutline(square);
    // A simple outline of n corners splits into n - 2 triangles, here two.
    ASSERT_EQ(triangles.size(), 2u);
    for (const DoubleTriangle& triangle : triangles) {
        for (const DoublePoint& corner : triangle) {
            const bool isInput = std::any_of(square.begin(), square.end(), [&](const Point& p) {
                return corner == DoublePoint{p.x, p.y};
            });
            EXPECT_TRUE(isInput) << corner.x << ", " << corner.y;
        }
    }
    testing_support::LogCapture log;
    // Two points enclose no area, so there is no triangle to return.
    EXPECT_TRUE(triangulateOutline({{0, 0}, {1, 1}}).empty());
}
