// Routes around obstacles: the search on snapshots, and queen trimming.
#include <gtest/gtest.h>

#include <vector>

#include "game/battle/PathFinder.h"
#include "game/gui/PolylineGeometry.h"

using engine::Point;
using game::PathFinder;
using game::PathObstacle;

namespace {

// Radius and margin add up to the keep-out radius, the distance from the centre that a route must
// not go below.
PathObstacle obstacle(Point at, float radius, float margin) {
    PathObstacle o;
    o.position = at;
    o.radius = radius;
    o.margin = margin;
    return o;
}

// The least distance of the route (its points and the segments between
// them) from the obstacle's centre, minus its keep-out radius.
float clearance(const std::vector<Point>& path, const PathObstacle& o) {
    // An empty path starts from distance zero and so ends up with a negative clearance, which
    // fails the checks instead of passing for want of points. A path of one point has no segments
    // and is measured by that point.
    float least = path.empty() ? 0.0f : path.front().distanceTo(o.position);
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        // Measuring the points alone is not enough: both ends of a segment can lie outside the
        // circle while the line between them cuts through it.
        const Point segment[2] = {path[i], path[i + 1]};
        Point nearest;
        least = std::min(least, game::nearestPointOnPolyline(segment, 2, true, o.position, nearest));
    }
    return least - o.radius - o.margin;
}

}  // namespace

TEST(PathFinderTest, AClearLineIsStartMidpointAndGoal) {
    const std::vector<PathObstacle> aside = {obstacle(Point(0.0f, 9000.0f), 3000.0f, 2000.0f)};
    const std::vector<Point> path = PathFinder::buildPath(aside, Point(-8000.0f, 0.0f), Point(8000.0f, 2000.0f));
    // The line passes nearly 8000 units from the obstacle's centre, well beyond its keep-out
    // radius of 5000.
    const std::vector<Point> expected = {{-8000.0f, 0.0f}, {0.0f, 1000.0f}, {8000.0f, 2000.0f}};
    EXPECT_EQ(path, expected);
}

TEST(PathFinderTest, RoutesPastBlockingObstaclesNeverEnterTheirKeepOut) {
    struct Case {
        const char* name;
        Point from;
        Point to;
        std::vector<PathObstacle> obstacles;
    };
    // In the planet and moon case the keep-outs overlap, 8000 + 3500 against a distance of 10500,
    // so there is no way between the two. The sun in the last case lies off the line and must not
    // disturb the route.
    const Case cases[] = {
        {"planet across the line", {-20000.0f, 0.0f}, {20000.0f, 0.0f}, {obstacle({0.0f, 0.0f}, 6000.0f, 2000.0f)}},
        {"planet off the middle", {-20000.0f, 0.0f}, {22000.0f, -3000.0f}, {obstacle({1000.0f, 2500.0f}, 6000.0f, 2000.0f)}},
        {"short hop past a moon", {-4000.0f, 0.0f}, {4500.0f, 500.0f}, {obstacle({0.0f, 200.0f}, 1500.0f, 2000.0f)}},
        {"planet and its moon",
         {-25000.0f, 1000.0f},
         {25000.0f, 0.0f},
         {obstacle({0.0f, 0.0f}, 6000.0f, 2000.0f), obstacle({0.0f, -10500.0f}, 1500.0f, 2000.0f)}},
        {"sun far off, planet near the goal",
         {-30000.0f, -5000.0f},
         {14000.0f, 4000.0f},
         {obstacle({2000.0f, 1500.0f}, 6000.0f, 2000.0f), obstacle({-40000.0f, 30000.0f}, 5000.0f, 2000.0f)}},
    };
    for (const Case& c : cases) {
        PathFinder::SearchCounts counts;
        const std::vector<Point> path = PathFinder::buildPath(c.obstacles, c.from, c.to, &counts);
        // A clear line gives exactly three points, so more than three means that a detour was
        // found.
        ASSERT_GT(path.size(), 3u) << c.name;
        EXPECT_GT(counts.taken, 1) << c.name;
        for (const PathObstacle& o : c.obstacles) {
            // Half a unit is left for rounding, as routes may run right along the edge.
            EXPECT_GE(clearance(path, o), -0.5f) << c.name;
        }
        // Each start in the table lies outside every keep-out, so the route can begin at the ship
        // itself. The next test covers a start inside one.
        EXPECT_LT(path.front().distanceTo(c.from), 1.0f) << c.name << ": starts at the ship";
        EXPECT_LT(path.back().distanceTo(c.to), 500.0f) << c.name << ": ends at the goal";
    }
}

TEST(PathFinderTest, AShipInsideAKeepOutStartsAtTheNearestNode) {
    const std::vector<PathObstacle> planet = {obstacle(Point(0.0f, 0.0f), 6000.0f, 2000.0f)};
    // 7000 from the centre, inside the keep-out radius of 8000. The route leaves this point out,
    // which is why its clearance can still be checked as a whole below.
    const Point from(0.0f, 7000.0f);
    const std::vector<Point> path = PathFinder::buildPath(planet, from, Point(0.0f, -30000.0f));
    ASSERT_GT(path.size(), 1u);
    // A ring node just outside the keep-out radius, next to the ship.
    EXPECT_GT(path.front().distanceTo(Point()), 8000.0f);
    EXPECT_LT(path.front().distanceTo(from), 3000.0f);
    EXPECT_GE(clearance(path, planet.front()), -0.5f);
}

TEST(PathFinderTest, ObstaclesChainedToABlockingOneAreAvoidedToo) {
    // The line only passes A; B touches A and C touches B.
    const PathObstacle a = obstacle({0.0f, 0.0f}, 3000.0f, 1000.0f);
    // The line at y = 1000 stays 6400 from B, outside its radius of 3500. B counts only because
    // its keep-out overlaps A's: 4000 + 3500 is more than 7400. C joins through B in the same way,
    // 7000 against 6900, while the fourth obstacle is 16600 from B and stays out.
    const PathObstacle b = obstacle({0.0f, 7400.0f}, 3000.0f, 500.0f);
    const PathObstacle c = obstacle({0.0f, 14300.0f}, 3000.0f, 500.0f);
    const PathObstacle apart = obstacle({0.0f, 24000.0f}, 3000.0f, 500.0f);
    PathFinder::SearchCounts chained;
    PathFinder::SearchCounts loose;
    const std::vector<Point> through = PathFinder::buildPath({a, b, c}, {-20000.0f, 1000.0f}, {20000.0f, 1000.0f}, &chained);
    PathFinder::buildPath({a, b, apart}, {-20000.0f, 1000.0f}, {20000.0f, 1000.0f}, &loose);
    // Both searches get three obstacles, and C has the same size as the one set apart, so the
    // difference comes from the chain alone.
    EXPECT_GT(chained.nodes, loose.nodes) << "C's ring joins the graph";
    for (const PathObstacle& o : {a, b, c}) {
        EXPECT_GE(clearance(through, o), -0.5f);
    }
}

TEST(PathFinderTest, QueenRoutesStartOneAndAHalfRadiiOut) {
    std::vector<Point> path = {{0.0f, 0.0f}, {100.0f, 0.0f}, {2000.0f, 0.0f}, {200.0f, 0.0f}, {5000.0f, 0.0f}};
    // The limit is 1.5 * 1000. The point at 2000 is outside but goes as well, because the route
    // comes back in to 200 after it. Everything up to the last point inside is replaced by one
    // start at exactly 1500.
    PathFinder::trimQueenPath(path, Point(0.0f, 0.0f), 1000.0f);
    const std::vector<Point> trimmed = {{1500.0f, 0.0f}, {5000.0f, 0.0f}};
    EXPECT_EQ(path, trimmed);

    std::vector<Point> clear = {{1500.0f, 0.0f}, {0.0f, 3000.0f}};
    PathFinder::trimQueenPath(clear, Point(0.0f, 0.0f), 1000.0f);
    const std::vector<Point> same = {{1500.0f, 0.0f}, {0.0f, 3000.0f}};
    EXPECT_EQ(clear, same) << "a point at exactly 1.5 radii stays";
}

TEST(PathFinderTest, AnObstacleOfAnyRadiusGetsAtMostOneNodePerDegree) {
    // A damaged hull can make a queen some 1e13 units wide: her ring once
    // had a node every 4096 units of it.
    for (const float radius : {1.0e6f, 2.0e13f, 3.0e38f}) {
        // At a radius of 1e6 a node every 4096 units would already make over 1500 of them. The
        // largest radius is close to the end of the float range, where doubling or squaring it
        // overflows to infinity.
        PathFinder::SearchCounts counts;
        const std::vector<PathObstacle> giant = {obstacle(Point(0.0f, 0.0f), radius, 2000.0f)};
        const std::vector<Point> path = PathFinder::buildPath(giant, Point(-8000.0f, 0.0f), Point(8000.0f, 0.0f), &counts);
        EXPECT_LE(counts.nodes, 360 + 2) << radius;
        // Start and goal both lie deep inside the giant, so no clearance can be asked for, only
        // that some route comes back.
        EXPECT_FALSE(path.empty()) << radius;
    }
}
