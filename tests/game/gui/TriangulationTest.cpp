/*
 * Checks that polygon triangulation, with or without a hole, covers exactly the region it is given
 * and refuses rings it cannot handle. Small helpers build test rings and measure triangles, and
 * expectTiling combines them into one set of conditions that the valid-input tests apply to each
 * result. The invalid-input test instead expects an empty result together with a message caught by
 * a LogCapture that is created before the call.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <utility>
#include <vector>

#include "game/gui/PolylineGeometry.h"
#include "game/gui/Triangulation.h"
#include "support/LogCapture.h"
#include "tests/game/gui/GeometryTestSupport.h"

using engine::Point;
using namespace game;

namespace {

// Dropping the sign makes the measure independent of the order in which a triangle lists its
// corners.
double area(const Triangle& t) { return std::fabs(geometry_test::signedArea({t[0], t[1], t[2]})); }

// Overlapping triangles are counted twice here, so an overlap raises the sum just as a gap lowers
// it.
double totalArea(const std::vector<Triangle>& triangles) {
    double sum = 0.0;
    for (const Triangle& t : triangles) {
        sum += area(t);
    }
    return sum;
}

// The centroid of a triangle with nonzero area lies strictly inside it. That makes it a better
// probe than a corner, which sits on the ring itself, where an inside test could go either way.
Point centroid(const Triangle& t) {
    return {(t[0].x + t[1].x + t[2].x) / 3.0f, (t[0].y + t[1].y + t[2].y) / 3.0f};
}

bool contains(const std::vector<Point>& ring, const Point& p) {
    return std::find(ring.begin(), ring.end(), p) != ring.end();
}

bool insideRing(const std::vector<Point>& ring, const Point& p) {
    return isPointInPolygon(ring.data(), static_cast<int>(ring.size()), p.x, p.y);
}

// A star of `tips` points alternating between two radii: concave everywhere
// between the tips, with coordinates that are not round numbers.
std::vector<Point> star(int tips, float outer, float inner, Point centre) {
    // Even steps take the outer radius and odd steps the inner one, so 5 tips give 10 points
    // spaced 36 degrees apart.
    std::vector<Point> ring;
    for (int i = 0; i < tips * 2; ++i) {
        const double angle = M_PI * i / tips;
        const double radius = i % 2 == 0 ? outer : inner;
        ring.push_back({centre.x + static_cast<float>(radius * std::cos(angle)),
                        centre.y + static_cast<float>(radius * std::sin(angle))});
    }
    return ring;
}

std::vector<Point> regularPolygon(int corners, float radius) {
    std::vector<Point> ring;
    for (int i = 0; i < corners; ++i) {
        // The extra 0.1 radians turns the polygon so that its first corner does not fall on the x
        // axis.
        const double angle = 2.0 * M_PI * i / corners + 0.1;
        ring.push_back({static_cast<float>(radius * std::cos(angle)),
                        static_cast<float>(radius * std::sin(angle))});
    }
    return ring;
}

// Checks the triangles tile the region exactly: count, area, every corner an
// input point bit for bit, every input point used, every triangle inside.
void expectTiling(const std::vector<Triangle>& triangles, const std::vector<Point>& outline,
                  const std::vector<Point>& hole = {}) {
    const std::size_t corners = outline.size() + hole.size();
    // A simple ring of n points splits into n - 2 triangles. Joining a hole to the outline by a
    // cut uses both ends of the cut twice, which adds two corners, so the count becomes the sum of
    // both rings: 4 + 4 points give 8 triangles.
    EXPECT_EQ(triangles.size(), hole.empty() ? corners - 2 : corners);
    // Absolute values let the outline and the hole wind in either direction, independently of each
    // other.
    const double expected =
        std::fabs(geometry_test::signedArea(outline)) - std::fabs(geometry_test::signedArea(hole));
    EXPECT_NEAR(totalArea(triangles), expected, expected * 1e-9);

    // Neighbouring triangles share corners, so a set is needed to count each point once. The final
    // size comparison therefore requires input rings without repeated points.
    std::set<std::pair<float, float>> used;
    for (const Triangle& t : triangles) {
        EXPECT_GT(area(t), 0.0);
        for (const Point& p : t) {
            EXPECT_TRUE(contains(outline, p) || contains(hole, p)) << testing::PrintToString(p);
            used.insert({p.x, p.y});
        }
        EXPECT_TRUE(insideRing(outline, centroid(t)));
        // Without a hole there is no second ring to test against.
        if (!hole.empty()) {
            EXPECT_FALSE(insideRing(hole, centroid(t)));
        }
    }
    EXPECT_EQ(used.size(), corners);
}

}  // namespace

TEST(TriangulationTest, SquareGivesTwoTrianglesOfItsCorners) {
    const std::vector<Point> square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const std::vector<Triangle> triangles = triangulatePolygon(square);
    ASSERT_EQ(triangles.size(), 2u);
    expectTiling(triangles, square);
}

TEST(TriangulationTest, ConvexPolygonOfNPointsGivesNMinusTwoTriangles) {
    for (int corners = 3; corners <= 24; ++corners) {
        // Adds the corner count to failure messages, which otherwise point only into the shared
        // expectTiling.
        SCOPED_TRACE(corners);
        std::vector<Point> ring = regularPolygon(corners, 37.3f);
        expectTiling(triangulatePolygon(ring), ring);
        // The same points in reverse order must tile equally well, so the caller need not care
        // about winding.
        std::reverse(ring.begin(), ring.end());
        expectTiling(triangulatePolygon(ring), ring);
    }
}

TEST(TriangulationTest, ConcaveOutlinesKeepOnlyTheInside) {
    const std::vector<Point> small = star(5, 10.0f, 4.0f, {3.3f, -7.1f});
    expectTiling(triangulatePolygon(small), small);

    // An outline of a few hundred points, as generated shapes have.
    const std::vector<Point> large = star(150, 250.0f, 180.0f, {512.25f, 384.5f});
    expectTiling(triangulatePolygon(large), large);

    // A U shape: the notch between the arms must stay empty.
    const std::vector<Point> u = {{0, 0},  {30, 0}, {30, 20}, {20, 20},
                                  {20, 5}, {10, 5}, {10, 20}, {0, 20}};
    expectTiling(triangulatePolygon(u), u);

    // Straight runs of several points along one side are fine.
    const std::vector<Point> withMidpoints = {{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 5}};
    // Six points must give four triangles that use (5, 0) and (0, 5) as corners. Cutting off (0,
    // 0), (5, 0), (10, 0) would fail, because each triangle needs an area above zero.
    expectTiling(triangulatePolygon(withMidpoints), withMidpoints);
}

TEST(TriangulationTest, HoleIsLeftOpen) {
    const std::vector<Point> square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    std::vector<Point> hole = {{3, 3}, {7, 3}, {7, 7}, {3, 7}};
    const std::vector<Triangle> triangles = triangulatePolygonWithHole(square, hole);
    // The outline covers 100 and the hole 16, which leaves 84.
    EXPECT_NEAR(totalArea(triangles), 84.0, 1e-9);
    expectTiling(triangles, square, hole);

    std::reverse(hole.begin(), hole.end());
    expectTiling(triangulatePolygonWithHole(square, hole), square, hole);

    // A star-shaped ring around a star-shaped hole, off-centre.
    const std::vector<Point> outer = star(40, 200.0f, 150.0f, {-20.5f, 31.75f});
    const std::vector<Point> inner = star(12, 90.0f, 40.0f, {-10.0f, 25.0f});
    expectTiling(triangulatePolygonWithHole(outer, inner), outer, inner);
}

TEST(TriangulationTest, InvalidInputGivesNothingAndIsLogged) {
    struct Case {
        const char* name;
        std::vector<Point> ring;
        const char* logged;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each ring breaks one rule, and the text beside it must appear in the log. Rings close
    // implicitly, so repeating the first point at the end counts as a duplicate. Point numbers in
    // messages start at 0: the NaN in the second point is reported as point 1.
    const Case outlines[] = {
        {"empty", {}, "OUTLINE HAS 0 POINTS"},
        {"two points", {{0, 0}, {1, 1}}, "OUTLINE HAS 2 POINTS"},
        {"closed by its first point", {{0, 0}, {10, 0}, {10, 10}, {0, 0}}, "REPEATED POINTS"},
        {"pinched", {{0, 0}, {10, 0}, {5, 5}, {10, 10}, {0, 10}, {5, 5}}, "REPEATED POINTS"},
        {"bow tie", {{0, 0}, {10, 10}, {10, 0}, {0, 10}}, "TRIANGULATION FAILED"},
        {"corner on an edge", {{0, 0}, {10, 0}, {10, 10}, {5, 0}, {0, 10}}, "EDGES TOUCH"},
        {"folding back", {{0, 0}, {10, 0}, {10, 10}, {5, 10}, {15, 10}}, "TRIANGULATION"},
        {"one line", {{0, 0}, {1, 0}, {2, 0}}, "ON ONE LINE"},
        {"not finite", {{0, 0}, {nan, 0}, {10, 10}}, "OUTLINE POINT 1 IS NOT FINITE"},
    };
    for (const Case& c : outlines) {
        // A new capture for each case keeps a message from an earlier ring from satisfying this
        // one.
        testing_support::LogCapture log;
        EXPECT_TRUE(triangulatePolygon(c.ring).empty()) << c.name;
        EXPECT_TRUE(log.contains(c.logged)) << c.name;
    }

    const std::vector<Point> square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    // All of these are tried inside the same valid square, so the hole alone causes the failure.
    // The crossing hole starts at (5, 5), inside the square, and is expected to fail in the
    // triangulation rather than as a hole that is not inside.
    const Case holes[] = {
        {"two points", {{4, 4}, {5, 5}}, "HOLE HAS 2 POINTS"},
        {"outside", {{20, 20}, {25, 20}, {25, 25}}, "HOLE NOT INSIDE"},
        {"around the outline", {{-5, -5}, {15, -5}, {15, 15}, {-5, 15}}, "HOLE NOT INSIDE"},
        {"crossing the outline", {{5, 5}, {15, 5}, {15, 6}}, "TRIANGULATION FAILED"},
        {"sharing a corner", {{0, 0}, {5, 2}, {2, 5}}, "REPEATED POINTS"},
        {"corner on an edge", {{5, 0}, {7, 3}, {3, 3}}, "EDGES TOUCH"},
        {"bow tie", {{2, 2}, {8, 8}, {8, 2}, {2, 8}}, "TRIANGULATION FAILED"},
        {"not finite", {{2, 2}, {8, 2}, {nan, 8}}, "HOLE POINT 2 IS NOT FINITE"},
    };
    for (const Case& c : holes) {
        testing_support::LogCapture log;
        EXPECT_TRUE(triangulatePolygonWithHole(square, c.ring).empty()) << c.name;
        EXPECT_TRUE(log.contains(c.logged)) << c.name;
    }
    // A bad outline is reported before its hole is looked at.
    testing_support::LogCapture log;
    // The one-point hole is invalid as well, so the expected message shows which ring is reported.
    EXPECT_TRUE(triangulatePolygonWithHole({{0, 0}, {1, 1}}, {{0, 0}}).empty());
    EXPECT_TRUE(log.contains("OUTLINE HAS 2 POINTS"));
}
