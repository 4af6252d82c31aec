/*
 * Checks that the centre of an outline is weighted by area, whichever way round it runs, and falls
 * back to the mean of the points when it encloses nothing.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/gui/PolygonCentroid.h"

using engine::Point;

TEST(PolygonCentroidTest, AreaWeightedCentreOfOutlines) {
    struct Case {
        const char* what;
        std::vector<Point> points;
        Point centre;
    };
    // The L's three squares have centres (5, 5), (15, 5) and (5, 15), so each coordinate averages
    // 25 / 3.
    const std::vector<Case> cases = {
        {"rectangle either way round", {{0, 0}, {0, 10}, {40, 10}, {40, 0}}, {20, 5}},
        {"counter-clockwise", {{0, 0}, {40, 0}, {40, 10}, {0, 10}}, {20, 5}},
        {"triangle", {{0, 0}, {30, 0}, {0, 30}}, {10, 10}},
        // Two 10x10 squares side by side and one on top of the left one.
        {"L shape is pulled towards its mass", {{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}},
         {25.0f / 3.0f, 25.0f / 3.0f}},
        {"far from the origin", {{1000, 1000}, {1000, 1002}, {1004, 1002}, {1004, 1000}}, {1002, 1001}},
        {"no area: the mean", {{0, 0}, {10, 0}, {20, 0}}, {10, 0}},
        {"one point", {{3, 4}}, {3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Point got = game::polygonCentroid(c.points.data(), static_cast<int>(c.points.size()));
        EXPECT_NEAR(got.x, c.centre.x, 1e-4);
        EXPECT_NEAR(got.y, c.centre.y, 1e-4);
    }
    // With a count of zero the result is the origin, even for a null pointer.
    EXPECT_EQ(game::polygonCentroid(nullptr, 0), Point(0, 0));
}
