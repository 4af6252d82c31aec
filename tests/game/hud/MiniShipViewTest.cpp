// The ship state panel's picture of the flagship: the scale from the hull's
// larger extent, the area centroid (not the box centre) on the view centre,
// points of the ship carried along with the hull, a hull without extent, the
// turret under the pointer within its reach; and the mission clock's text
// and hue.
#include <gtest/gtest.h>

#include <vector>

#include "game/gui/PolygonCentroid.h"
#include "game/hud/MiniShipView.h"
#include "game/hud/MissionInfoNode.h"
#include "support/LogCapture.h"

namespace {

using engine::Point;

const Point viewCentre(125.0f, 250.0f);

TEST(MiniShipViewTest, TheLargerExtentSetsTheScale) {
    struct Case {
        std::vector<Point> hull;
        float scale;
    };
    const Case cases[] = {
        {{{0, 0}, {0, 100}, {300, 100}, {300, 0}}, 180.0f / 300.0f * 0.7f},  // wider than tall
        {{{0, 0}, {0, 300}, {100, 300}, {100, 0}}, 180.0f / 300.0f * 0.7f},  // taller than wide
        {{{0, 0}, {0, 200}, {200, 200}, {200, 0}}, 180.0f / 200.0f * 0.7f},  // square
        {{{0, 0}, {0, 99.9f}, {99.9f, 99.9f}, {99.9f, 0}}, 180.0f / 99.0f * 0.7f},  // whole numbers
    };
    for (const Case& c : cases) {
        const auto view = game::buildMiniShipView(c.hull, Point(50.0f, 50.0f), viewCentre);
        ASSERT_TRUE(view.has_value());
        EXPECT_FLOAT_EQ(view->scale, c.scale);
    }
}

TEST(MiniShipViewTest, TheAreaCentroidLandsOnTheViewCentreAndPointsFollowTheHull) {
    // An L: its box centre (100, 100) is far from its area centroid.
    const std::vector<Point> hull = {{0, 0}, {0, 200}, {40, 200}, {40, 40}, {200, 40}, {200, 0}};
    const auto view = game::buildMiniShipView(hull, Point(100.0f, 100.0f), viewCentre);
    ASSERT_TRUE(view.has_value());
    const Point centroid = game::polygonCentroid(view->outline.data(), static_cast<int>(view->outline.size()));
    EXPECT_NEAR(centroid.x, viewCentre.x, 1e-3f);
    EXPECT_NEAR(centroid.y, viewCentre.y, 1e-3f);
    EXPECT_NEAR(view->reference.x, viewCentre.x, 1e-3f);
    // A corner of the hull, mapped as a point of the ship, is that corner of
    // the outline; so is a shield polyline through two corners.
    for (std::size_t i = 0; i < hull.size(); ++i) {
        const Point mapped = view->mapPoint(hull[i]);
        EXPECT_NEAR(mapped.x, view->outline[i].x, 1e-3f);
        EXPECT_NEAR(mapped.y, view->outline[i].y, 1e-3f);
    }
    const std::vector<Point> arc = view->mapShieldPolyline({hull[1], hull[2]});
    ASSERT_EQ(arc.size(), 2u);
    EXPECT_NEAR(arc[1].x, view->outline[2].x, 1e-3f);
}

TEST(MiniShipViewTest, AHullWithoutExtentHasNoView) {
    testing_support::LogCapture log;
    EXPECT_FALSE(game::buildMiniShipView({{0, 0}, {-10, 0}, {0, -10}}, Point(), viewCentre).has_value());
    EXPECT_FALSE(game::buildMiniShipView({}, Point(), viewCentre).has_value());
    EXPECT_EQ(log.count("MINISHIP HAS NO EXTENT"), 2);
}

TEST(MiniShipViewTest, TheNearestTurretWithinTwentyCountsAndTheEarlierWinsATie) {
    const std::vector<Point> turrets = {{100, 100}, {140, 100}, {120, 130}};
    struct Case {
        Point pointer;
        int found;
    };
    const Case cases[] = {
        {{120.0f, 100.0f}, 0},   // 20 from both: the earlier
        {{80.0f, 100.0f}, 0},    // exactly 20
        {{79.99f, 100.0f}, -1},  // 20.01
        {{138.0f, 101.0f}, 1},
        {{120.0f, 129.0f}, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(game::nearestWithin(turrets, c.pointer, 20.0f), c.found) << c.pointer.x << ", " << c.pointer.y;
    }
}

TEST(MissionClockTest, MinutesSecondsAndHundredthsWithTheirHue) {
    struct Case {
        float seconds;
        const char* text;
        int hue;
    };
    const Case cases[] = {
        {60.0f, "01:00:00", 12},  // one minute of ten
        {600.0f, "10:00:00", 120},
        {75.5f, "01:15:50", 15},
        {0.0f, "00:00:00", 0},
        {-0.4f, "00:00:00", 0},  // past the limit at the defeat's tick
    };
    for (const Case& c : cases) {
        EXPECT_EQ(game::MissionInfoNode::clockText(c.seconds), c.text);
        EXPECT_EQ(game::MissionInfoNode::clockHue(c.seconds, 600.0f), c.hue);
    }
}

}  // namespace
