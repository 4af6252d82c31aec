/*
 * Pins down the polyline and polygon helpers with tables of hand-computed answers. Several
 * functions give their result through an out point, so tests seed it with (-1, -1) to see when it
 * stays untouched. Much of the coverage is about conventions a caller depends on: which edge wins,
 * which boundary counts as inside, and what comes back for too few points.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <vector>

#include "game/gui/PolylineGeometry.h"
#include "tests/game/gui/GeometryTestSupport.h"

using engine::Point;
using namespace game;

namespace {

// The first corner is not repeated, so the left edge from (0, 10) to (0, 0) exists only where a
// function closes the outline itself.
const std::vector<Point> square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
// Two legs of 10 each, so a fraction f of the length lies 20 x f from the start.
const std::vector<Point> bend = {{0, 0}, {10, 0}, {10, 10}};

int count(const std::vector<Point>& points) { return static_cast<int>(points.size()); }

}  // namespace

// The result is the shorter way round: 10 and 350 are 340 apart one way and 20 the other. Whole
// turns drop out as well: 750 - 10 = 740 is two turns plus 20.
TEST(PolylineGeometryTest, AngleDistanceWrapsOnce) {
    struct Case {
        float a, b, expected;
    };
    const Case cases[] = {
        {10, 350, 20}, {350, 10, 20},   {-10, 350, 0}, {0, 180, 180},
        {750, 10, 20}, {-170, 170, 20}, {0, 0, 0},     {90, -90, 180},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(angleDistanceDegrees(c.a, c.b), c.expected) << c.a << " to " << c.b;
    }
    // Arguments go y first, as in std::atan2, so (1, 0) points straight up and gives half of pi.
    EXPECT_FLOAT_EQ(atan2Float(1.0f, 0.0f), 1.5707964f);
}

TEST(PolylineGeometryTest, SegmentCrossingFirstHitWalksEdgesInOrder) {
    Point hit{-1, -1};
    EXPECT_TRUE(intersectSegmentWithPolyline(square.data(), 4, 0.0f, hit, false, {5, -5}, {5, 5}));
    EXPECT_EQ(hit, Point(5, 0));

    // Crossing both bottom and top: the bottom edge comes first in edge order,
    // whichever end of the segment is nearer.
    EXPECT_TRUE(intersectSegmentWithPolyline(square.data(), 4, 0.0f, hit, false, {5, 15}, {5, -5}));
    EXPECT_EQ(hit, Point(5, 0));

    // Only the closing edge from the last point back to the first is crossed.
    EXPECT_TRUE(intersectSegmentWithPolyline(square.data(), 4, 0.0f, hit, false, {-5, 5}, {5, 5}));
    EXPECT_EQ(hit, Point(0, 5));

    // The reset gives the last check its meaning: neither failed call may write the point. The
    // first segment lies wholly inside and touches no edge; the second call gets a single point,
    // which has no edge.
    hit = {-1, -1};
    EXPECT_FALSE(intersectSegmentWithPolyline(square.data(), 4, 0.0f, hit, false, {2, 2}, {8, 8}));
    EXPECT_FALSE(intersectSegmentWithPolyline(square.data(), 1, 0.0f, hit, false, {5, -5}, {5, 5}));
    EXPECT_EQ(hit, Point(-1, -1));
}

// In nearest mode the return value is false even when an edge is hit, so a caller has to watch the
// out point for a change. Nearest is measured from the segment's first point: from (5, 15) the top
// edge is 5 away and the bottom edge 15, which gives (5, 10).
TEST(PolylineGeometryTest, SegmentCrossingNearestModeReportsThroughOutPointOnly) {
    Point hit{-1, -1};
    EXPECT_FALSE(intersectSegmentWithPolyline(square.data(), 4, 0.0f, hit, true, {5, -5}, {5, 15}));
    EXPECT_EQ(hit, Point(5, 0));
    EXPECT_FALSE(intersectSegmentWithPolyline(square.data(), 4, 0.0f, hit, true, {5, 15}, {5, -5}));
    EXPECT_EQ(hit, Point(5, 10));

    // Nothing accepted: the out point keeps its value.
    hit = {-1, -1};
    EXPECT_FALSE(intersectSegmentWithPolyline(square.data(), 4, 0.0f, hit, true, {2, 2}, {8, 8}));
    EXPECT_EQ(hit, Point(-1, -1));
}

TEST(PolylineGeometryTest, SegmentCrossingToleranceRefusesCornersAndGrazes) {
    Point hit{-1, -1};
    // The end lies 0.64 from the corner (0, 0).
    EXPECT_FALSE(
        intersectSegmentWithPolyline(square.data(), 4, 1.0f, hit, false, {0.5f, -5}, {0.5f, 0.4f}));
    EXPECT_EQ(hit, Point(-1, -1));

    // A segment meeting the bottom edge of a big square at about 1.9 degrees.
    const std::vector<Point> big = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    EXPECT_FALSE(intersectSegmentWithPolyline(big.data(), 4, 10.0f, hit, false, {20, -1}, {80, 1}));
    // Same segment and same crossing at (50, 0), far from the corners; only the tolerance differs.
    // At 10 the shallow angle is refused, at 1 it is accepted.
    EXPECT_TRUE(intersectSegmentWithPolyline(big.data(), 4, 1.0f, hit, false, {20, -1}, {80, 1}));
    EXPECT_FLOAT_EQ(hit.x, 50.0f);
    EXPECT_FLOAT_EQ(hit.y, 0.0f);
}

TEST(PolylineGeometryTest, NearestPointOnPolyline) {
    const std::vector<Point> line = {{0, 0}, {10, 0}};
    Point nearest{-1, -1};
    // The third argument is true for an open line and false for a closed one. The return value is
    // the distance, and the out point is where it was measured to.
    EXPECT_FLOAT_EQ(nearestPointOnPolyline(line.data(), 2, true, {5, 3}, nearest), 3.0f);
    EXPECT_EQ(nearest, Point(5, 0));

    // The first segment is shorter than 1, so its squared length truncates to
    // 0 and it contributes only its end point.
    const std::vector<Point> shortFirst = {{0, 0}, {0.5f, 0}, {10, 0}};
    EXPECT_FLOAT_EQ(nearestPointOnPolyline(shortFirst.data(), 3, true, {0.5f, 1}, nearest), 1.0f);
    EXPECT_EQ(nearest, Point(0.5f, 0));

    // The closing edge counts only for a closed polyline.
    EXPECT_FLOAT_EQ(nearestPointOnPolyline(square.data(), 4, false, {-1, 5}, nearest), 1.0f);
    EXPECT_EQ(nearest, Point(0, 5));
    // Without the closing edge, the corners (0, 0) and (0, 10) are equally near, both at sqrt(1 +
    // 25) = 5.099. The bottom edge comes first in edge order, and the later tie does not replace
    // it.
    EXPECT_NEAR(nearestPointOnPolyline(square.data(), 4, true, {-1, 5}, nearest), 5.0990195f,
                1e-5f);
    EXPECT_EQ(nearest, Point(0, 0));

    // One point makes no segment, so nothing is measured and the distance comes back as FLT_MAX.
    EXPECT_EQ(nearestPointOnPolyline(line.data(), 1, true, {5, 3}, nearest), FLT_MAX);
    EXPECT_EQ(nearest, Point(0, 0));
}

// At 0.75 the target is 15 along a length of 20: the first leg uses 10 and 5 remain on the second,
// giving (10, 5). The cut keeps the corners passed and ends on that point. At 0 it holds the start
// twice, so it still has two points, and above 1 both functions stop at the end of the line.
TEST(PolylineGeometryTest, PointAlongAndCutAtFraction) {
    struct Case {
        float fraction;
        Point along;
        std::vector<Point> cut;
    };
    const Case cases[] = {
        {0.75f, {10, 5}, {{0, 0}, {10, 0}, {10, 5}}},
        {0.25f, {5, 0}, {{0, 0}, {5, 0}}},
        {0.0f, {0, 0}, {{0, 0}, {0, 0}}},
        {1.0f, {10, 10}, {{0, 0}, {10, 0}, {10, 10}}},
        {1.5f, {10, 10}, {{0, 0}, {10, 0}, {10, 10}}},
        {-0.5f, {0, 0}, {{0, 0}, {10, 0}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pointAlongPolyline(bend, c.fraction), c.along) << c.fraction;
        EXPECT_EQ(cutPolylineAtFraction(bend, c.fraction), c.cut) << c.fraction;
    }
    // A single point gives no length to walk, and the result is (0, 0), not the point itself.
    EXPECT_EQ(pointAlongPolyline({{3, 4}}, 0.5f), Point(0, 0));
    EXPECT_TRUE(cutPolylineAtFraction({{3, 4}}, 0.5f).empty());
    // A zero-length segment walks on without moving.
    EXPECT_EQ(pointAlongPolyline({{0, 0}, {0, 0}, {4, 0}}, 0.5f), Point(2, 0));
}

TEST(PolylineGeometryTest, SegmentAgainstRectangle) {
    struct Case {
        double x0, y0, x1, y1;
        bool crosses;
    };
    // Overlapping extents are not enough to decide: the box around (-5, 3) to (3, -5) overlaps the
    // rectangle, yet the segment follows x + y = -2 and misses it. Touching counts as crossing, as
    // the run along the top edge shows.
    const Case cases[] = {
        {-5, -5, -1, -1, false},  // wholly left and below
        {-5, 5, 15, 5, true},     // straight through
        {-5, 3, 3, -5, false},    // passes below the corner (0, 0)
        {-5, 12, 12, -5, true},   // enters at (0, 7)
        {2, 2, 8, 8, true},       // wholly inside
        {5, 20, 5, -20, true},    // top to bottom
        {-5, 10, 15, 10, true},   // along the top edge
        {11, -5, 11, 15, false},  // beside the right edge
        {-3, 5, 5, 13, true},     // enters at (0, 8), leaves at (2, 10)
        {-6, 5, 5, 16, false},    // passes outside the corner (0, 10)
    };
    for (const Case& c : cases) {
        EXPECT_EQ(segmentIntersectsRect(c.x0, c.y0, c.x1, c.y1, 0, 0, 10, 10), c.crosses)
            << '(' << c.x0 << ", " << c.y0 << ") to (" << c.x1 << ", " << c.y1 << ')';
    }
}

TEST(PolylineGeometryTest, BoundingBoxTruncatesAndStartsAtZero) {
    // Corners come back as low, up the left side, across the top and down the right, the opposite
    // winding to square. Truncating the maxima can leave points outside the box: 5.9 becomes 5.
    const std::vector<Point> shape = {{1.7f, 2.2f}, {5.9f, 8.1f}, {3, 4}};
    EXPECT_EQ(polygonBoundingBox(shape.data(), 3),
              (std::vector<Point>{{1, 2}, {1, 8}, {5, 8}, {5, 2}}));

    // Truncation is toward zero, and the maxima never drop below 0.
    const std::vector<Point> negative = {{-5.5f, -5.5f}, {-2.5f, -3.5f}};
    EXPECT_EQ(polygonBoundingBox(negative.data(), 2),
              (std::vector<Point>{{-5, -5}, {-5, 0}, {0, 0}, {0, -5}}));
}

// The answers follow the sign of heading.x * target.y - heading.y * target.x: positive gives -1,
// negative gives 1. For (0, 1) and (-1, 5) it is 0 x 5 - 1 x -1 = 1, hence -1. Zero, as for a
// parallel, opposite or zero target, gives 1, so no case expects 0.
TEST(PolylineGeometryTest, TurnDirection) {
    struct Case {
        Point heading, target;
        int expected;
    };
    const Case cases[] = {
        {{1, 0}, {0, -1}, 1},  {{1, 0}, {0, 1}, -1}, {{1, 0}, {-1, 0}, 1},
        {{1, 0}, {1, 0}, 1},   {{0, 1}, {1, 0}, 1},  {{0, 1}, {-1, 0}, -1},
        {{0, 1}, {-1, 5}, -1}, {{0, 1}, {1, 5}, 1},  {{3, 4}, {0, 0}, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(turnDirectionTowards(c.heading, c.target), c.expected)
            << testing::PrintToString(c.heading) << " towards " << testing::PrintToString(c.target);
    }
}

// Points on the right and top edges of the square count as inside, those on the left and bottom do
// not, so a point on the side shared by two adjoining squares belongs to just one. The triangle's
// slanted side runs along x + y = 10, which puts (4.9, 5) in and (5.1, 5) out.
TEST(PolylineGeometryTest, PointInPolygon) {
    const std::vector<Point> triangle = {{0, 0}, {10, 0}, {0, 10}};
    struct Case {
        // A pointer avoids copying the polygon into each case; both shapes outlive the table.
        const std::vector<Point>* polygon;
        float x, y;
        bool inside;
    };
    const Case cases[] = {
        {&square, 5, 5, true},      {&square, 10, 5, true},      {&square, 0, 5, false},
        {&square, 5, 10, true},     {&square, 5, 0, false},      {&square, 15, 5, false},
        {&square, -1, 5, false},    {&triangle, 2, 2, true},     {&triangle, 6, 6, false},
        {&triangle, 4.9f, 5, true}, {&triangle, 5.1f, 5, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isPointInPolygon(c.polygon->data(), count(*c.polygon), c.x, c.y), c.inside)
            << '(' << c.x << ", " << c.y << ')';
    }
    // A count of 0 must be answered without reading the null pointer.
    EXPECT_FALSE(isPointInPolygon(nullptr, 0, 0, 0));
}

TEST(PolylineGeometryTest, CatmullRomSampleCounts) {
    const std::vector<Point> path = {{0, 0}, {10, 0}, {10, 10}};

    // Two spans of 14 samples each, so index 14 starts the second one. The final input point is
    // not emitted, and a caller must not expect the result to end on it.
    const std::vector<Point> open = smoothPathCatmullRom(false, path);
    ASSERT_EQ(open.size(), 28u);
    EXPECT_EQ(open[0], path[0]);
    EXPECT_EQ(open[14], path[1]);  // each span starts on its input point
    EXPECT_NE(open.back(), path[2]);

    // A closed path has one more span, back to the start, with 5 samples per span. Both ends of a
    // span are sampled, so each joint appears twice: closed[4] is path[1] up to rounding, and
    // closed[5] is exactly path[1].
    const std::vector<Point> closed = smoothPathCatmullRom(true, path);
    ASSERT_EQ(closed.size(), 15u);
    for (std::size_t i = 0; i < path.size(); ++i) {
        const Point& spanEnd = closed[i * 5 + 4];
        const Point& next = path[(i + 1) % path.size()];
        EXPECT_EQ(closed[i * 5], path[i]);
        EXPECT_NEAR(spanEnd.x, next.x, 1e-5f);
        EXPECT_NEAR(spanEnd.y, next.y, 1e-5f);
    }

    EXPECT_TRUE(smoothPathCatmullRom(true, {}).empty());
    EXPECT_TRUE(smoothPathCatmullRom(false, {}).empty());
    EXPECT_TRUE(smoothPathCatmullRom(false, {{1, 1}}).empty());
}

TEST(PolylineGeometryTest, CatmullRomOpenStraightPathStaysOnItsLine) {
    // The phantom ends lie on the chord, so a straight route is not bent.
    const std::vector<Point> path = {{0, 0}, {10, 0}, {25, 0}, {30, 0}};
    const std::vector<Point> smooth = smoothPathCatmullRom(false, path);
    // Three spans of 14 samples. The lower bound below leaves room for rounding near the start;
    // the upper one is strict because the end point (30, 0) is not sampled.
    ASSERT_EQ(smooth.size(), 42u);
    for (const Point& p : smooth) {
        EXPECT_EQ(p.y, 0.0f);
        EXPECT_GE(p.x, -1e-4f);
        EXPECT_LT(p.x, 30.0f);
    }
}
