// What the mouse points at in the designer, and the shield overlays'
// geometry: arcs, the hull's shield outline and the links between shield
// generators.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "DesignerFixture.h"
#include "game/battle/ShipDesignPart.h"
#include "game/catalogue/PartSize.h"
#include "game/catalogue/TechTree.h"
#include "game/designer/CursorTarget.h"
#include "game/designer/ShieldCoverage.h"
#include "game/gui/PolylineGeometry.h"

namespace designer_test {
namespace {

using engine::Point;

// Checks which target findCursorTarget chooses between the outline and the parts, and the geometry
// of the shields. The fixture's tests place parts on a known hull and convert grid points to
// screen points before asking. The shield arc and outline tests call free functions with plain
// points and need no model. Linking uses placed generators together with the catalogue.
class PointerQueriesTest : public DesignerTest {
protected:
    void SetUp() override {
        DesignerTest::SetUp();
        drawRectangleHull(4, 5, 15);  // x 384 to 896, y 320 to 960
        // At zoom 1 distances on the screen equal those on the grid, so the numbers below hold for
        // both.
        model().view().zoom = 1.0f;
    }

    // Takes a grid point. An empty predicate leaves all parts open to picking.
    game::CursorTarget targetAt(Point grid, const std::function<bool(const game::ShipDesignPart&)>& pickable = {}) {
        return game::findCursorTarget(model(), screenOf(grid), pickable);
    }
};

TEST_F(PointerQueriesTest, NearACornerTheOutlineBeatsAPart) {
    // The mouse 10 from the outline beside the top-left corner, a part about
    // 30 away: the outline point wins.
    game::ShipDesignPart* corner = placeAt(partSmallTurret, centreOf(6, 14));
    ASSERT_NE(corner, nullptr);
    // The part's centre is at (416, 928), 22 away on both axes and so about 31 in all; both hull
    // edges are 10 away.
    const game::CursorTarget target = targetAt(Point(394.0f, 950.0f));
    EXPECT_TRUE(target.isPoint);
    EXPECT_FALSE(target.isPart);
    EXPECT_EQ(target.part, nullptr);
    EXPECT_NEAR(target.outlineDistance, 10.0f, 0.01f);
}

TEST_F(PointerQueriesTest, AlongAnEdgeTheNearerPartWins) {
    game::ShipDesignPart* part = placeAt(partSmallTurret, centreOf(6, 12));  // (416, 800)
    ASSERT_NE(part, nullptr);
    // The left edge at x = 384 is 10 away and the part's centre 22, yet the part is expected here,
    // unlike beside the corner.
    const game::CursorTarget target = targetAt(Point(394.0f, 800.0f));
    EXPECT_TRUE(target.isPart);
    EXPECT_EQ(target.part, part);
    EXPECT_NEAR(target.partRadius, game::partPickRadius(game::PART_SIZE_ONE_SQUARE, 1.0f), 1e-4f);

    // A part the player cannot pick leaves the outline (within the pick radius).
    const game::CursorTarget skipped = targetAt(Point(394.0f, 800.0f), [](const game::ShipDesignPart&) {
        return false;
    });
    EXPECT_FALSE(skipped.isPart);
    EXPECT_TRUE(skipped.isPoint);

    // Far from the outline and from every part: nothing.
    EXPECT_FALSE(targetAt(Point(640.0f, 500.0f)).any());
}

TEST_F(PointerQueriesTest, ThePickRadiusFollowsTheZoom) {
    model().view().zoom = 0.25f;  // pick radius 12.5 screen units
    const Point edge = screenOf(Point(384.0f, 640.0f));
    // The offsets are added after the conversion and so are screen units: 10 is within 12.5, while
    // 20 is not.
    EXPECT_TRUE(game::findCursorTarget(model(), edge + Point(10.0f, 0.0f)).isPoint);
    EXPECT_FALSE(game::findCursorTarget(model(), edge + Point(20.0f, 0.0f)).any());
}

TEST(ShieldCoverageTest, ArcsRunEveryFiveDegreesAcrossTheFieldOfFire) {
    const std::vector<Point> arc = game::shieldArcPoints(Point(0.0f, 0.0f), 0.0f, 90.0f, 100.0f);
    // 90 / 5 = 18 steps need 19 points. Heading 0 points along +y, so the arc runs from 45 to 135
    // degrees.
    ASSERT_EQ(arc.size(), 19u);
    EXPECT_NEAR(std::atan2(arc.front().y, arc.front().x) * 180.0f / 3.14159265f, 45.0f, 1e-3f);
    EXPECT_NEAR(std::atan2(arc.back().y, arc.back().x) * 180.0f / 3.14159265f, 135.0f, 1e-3f);
    for (const Point& p : arc) {
        EXPECT_NEAR(std::hypot(p.x, p.y), 100.0f, 1e-3f);
    }
    // A quarter turn faces the arc right; whole circles stop at 128 points.
    const std::vector<Point> turned = game::shieldArcPoints(Point(10.0f, 20.0f), 90.0f, 90.0f, 100.0f);
    // Point 9 is the middle of the 19 and lies on the heading, 100 to the right of the centre.
    EXPECT_NEAR(turned[9].x, 110.0f, 1e-3f);
    EXPECT_NEAR(turned[9].y, 20.0f, 1e-3f);
    // 360 / 5 + 1 = 73, as both ends of the circle are kept. A field of 1000 would need 201 and is
    // cut.
    EXPECT_EQ(game::shieldArcPoints(Point(), 0.0f, 360.0f, 50.0f).size(), 73u);
    EXPECT_EQ(game::shieldArcPoints(Point(), 0.0f, 1000.0f, 50.0f).size(), game::maxShieldArcPoints);
    EXPECT_TRUE(game::shieldArcPoints(Point(), 0.0f, -20.0f, 50.0f).empty());
}

TEST(ShieldCoverageTest, TheShieldOutlineSurroundsTheHull) {
    const std::vector<Point> hull{Point(0, 0), Point(0, 100), Point(100, 100), Point(100, 0)};
    const std::vector<Point> outline = game::shieldOutline(hull, 0.5f);
    ASSERT_GE(outline.size(), 8u);
    for (const Point& p : hull) {
        EXPECT_TRUE(game::isPointInPolygon(outline.data(), static_cast<int>(outline.size()), p.x, p.y));
    }
    // Starts at the hull's lowest y, so an outline that never dips below the hull would leave 0
    // and fail.
    float lowest = 0.0f;
    for (const Point& p : outline) {
        lowest = std::min(lowest, p.y);
    }
    EXPECT_NEAR(lowest, -40.0f, 1.0f);
    // Two points enclose no area, so there is no outline.
    EXPECT_TRUE(game::shieldOutline({Point(0, 0), Point(5, 5)}, 1.0f).empty());
}

TEST_F(PointerQueriesTest, ShieldGeneratorsInReachOfEachOtherAreLinked) {
    // Changed before the generators are placed. The two near ones are 128 apart, more than one
    // range of 100 but less than the two together, and still count as linked.
    catalogue().partSpec(partShield)->range = 100.0f;
    game::ShipDesignPart* a = placeAt(partShield, centreOf(6, 8));
    game::ShipDesignPart* far = placeAt(partShield, centreOf(13, 14));
    game::ShipDesignPart* b = placeAt(partShield, centreOf(8, 8));  // 128 from a
    // The turret stands between the linked generators and must neither join their group nor part
    // them.
    placeAt(partSmallTurret, centreOf(7, 8));
    const auto links = game::linkShieldGenerators(model().parts(), &catalogue());
    ASSERT_EQ(links.size(), 2u);
    // Groups follow the order of their first member: b joins a although far was placed earlier,
    // and far forms a group alone.
    EXPECT_EQ(links[0], (std::vector<const game::ShipDesignPart*>{a, b}));
    EXPECT_EQ(links[1], (std::vector<const game::ShipDesignPart*>{far}));
}

}  // namespace
}  // namespace designer_test
