// Editing the hull's left half: the mirrored hull, the point limit, inserting
// into the nearest edge, deleting, dragging (mirror side, snapping, the build
// area) and drags that lose their point; the outline geometry helpers.
#include <gtest/gtest.h>

#include "DesignerFixture.h"
#include "game/designer/BuildGrid.h"
#include "game/designer/OutlineGeometry.h"
#include "game/shell/PlayerProfile.h"

namespace designer_test {
namespace {

using engine::Point;

TEST_F(DesignerTest, TheHullIsTheLeftHalfMirroredAboutTheAxis) {
    model().appendOutlinePoint(Point(axis(), 1000.0f));
    model().appendOutlinePoint(Point(axis() - 200.0f, 900.0f));
    model().appendOutlinePoint(Point(axis() - 100.0f, 600.0f));
    const std::vector<Point> expected{Point(axis(), 1000.0f), Point(axis() - 200.0f, 900.0f),
                                      Point(axis() - 100.0f, 600.0f), Point(axis() + 100.0f, 600.0f),
                                      Point(axis() + 200.0f, 900.0f)};
    EXPECT_EQ(model().outline().hull, expected);
    EXPECT_FLOAT_EQ(model().outline().centroid.x, axis());
    EXPECT_GT(model().grid().insideCount(), 0);
}

TEST_F(DesignerTest, TheHullStopsGrowingAtTheVertexLimit) {
    // A small grid keeps the square analysis after each point cheap.
    rebuildModel(2, 2);
    // 127 left points off the axis make a hull of 254 points.
    for (int i = 0; i < 127; ++i) {
        ASSERT_TRUE(model().appendOutlinePoint(Point(axis() - 100.0f - static_cast<float>(i % 2) * 50.0f,
                                                     1500.0f - static_cast<float>(i) * 10.0f)));
    }
    ASSERT_EQ(model().outline().hull.size(), 254u);
    EXPECT_TRUE(model().appendOutlinePoint(Point(axis() - 300.0f, 100.0f)));
    EXPECT_EQ(model().outline().hull.size(), 256u);
    EXPECT_FALSE(model().appendOutlinePoint(Point(axis() - 300.0f, 50.0f)));
    EXPECT_FALSE(model().insertOutlinePoint(Point(axis() - 300.0f, 60.0f)));
    EXPECT_EQ(model().outline().leftShape.size(), 128u);
    EXPECT_TRUE(sawMessage("MAX VERTEX COUNT REACHED"));
}

TEST_F(DesignerTest, InsertingTakesTheNearestSpotOfTheNearestEdge) {
    struct Case {
        const char* what;
        Point at;
        std::size_t index;
        Point placed;
    };
    // Half outline (axis - 200, 1000), (axis - 200, 600); the axis is x = 640.
    const Case cases[] = {
        {"beyond the first point: on the edge from the axis", Point(500.0f, 1100.0f), 0, Point(500.0f, 1000.0f)},
        {"between the points", Point(400.0f, 800.0f), 1, Point(440.0f, 800.0f)},
        {"beyond the last point: appended", Point(520.0f, 500.0f), 2, Point(520.0f, 600.0f)},
        {"past an edge's end: at the end point", Point(300.0f, 1200.0f), 0, Point(440.0f, 1000.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        model().clearDesign();
        model().appendOutlinePoint(Point(440.0f, 1000.0f));
        model().appendOutlinePoint(Point(440.0f, 600.0f));
        ASSERT_TRUE(model().insertOutlinePoint(c.at));
        ASSERT_EQ(model().outline().leftShape.size(), 3u);
        EXPECT_EQ(model().outline().leftShape[c.index], c.placed);
    }
    // Snapping puts the inserted point on a grid corner.
    model().clearDesign();
    model().setSnapToGrid(true);
    model().appendOutlinePoint(Point(440.0f, 1000.0f));
    model().appendOutlinePoint(Point(440.0f, 600.0f));
    ASSERT_TRUE(model().insertOutlinePoint(Point(400.0f, 830.0f)));
    EXPECT_TRUE(samePoint(model().outline().leftShape[1], Point(448.0f, 832.0f)));
}

TEST_F(DesignerTest, DeletingTakesTheNearestPointHoweverFar) {
    drawRectangleHull(4, 5, 15);
    const std::size_t before = model().outline().leftShape.size();
    ASSERT_TRUE(model().removeNearestOutlinePoint(Point(-5000.0f, -5000.0f)));
    EXPECT_EQ(model().outline().leftShape.size(), before - 1);
    EXPECT_EQ(model().outline().leftShape[2], Point(axis(), 320.0f));
    model().clearDesign();
    EXPECT_FALSE(model().removeNearestOutlinePoint(Point(0.0f, 0.0f)));
}

TEST_F(DesignerTest, ADragRightOfTheAxisMovesTheLeftTwin) {
    drawRectangleHull(4, 5, 15);
    const Point corner(axis() - 256.0f, 960.0f);
    const Point twin(axis() + 256.0f, 960.0f);
    ASSERT_TRUE(model().pickOutlinePoint(screenOf(twin + Point(20.0f, 0.0f))));
    ASSERT_EQ(model().outline().movingPoint.value_or(99), 1u);
    // The mouse moves 64 grid units further right and 32 up.
    model().updateMovingOutlinePoint(screenOf(twin + Point(64.0f, 32.0f)), screenOf(twin));
    EXPECT_TRUE(samePoint(model().outline().leftShape[1], corner + Point(-64.0f, 32.0f)));
    model().endMoveOutlinePoint();
    EXPECT_FALSE(model().outline().isMovingPoint());
    EXPECT_TRUE(model().unsavedChanges());

    // Far from every point and its mirror image nothing starts.
    EXPECT_FALSE(model().pickOutlinePoint(screenOf(Point(axis(), 640.0f))));
    EXPECT_FALSE(model().outline().isMovingPoint());
}

TEST_F(DesignerTest, DragsStayInsideTheBuildArea) {
    profile().motherShipMaxWidth = 10;
    profile().motherShipMaxHeight = 10;
    model().setShipClass(0, true);
    // The area spans x 320 to 960 and y 512 to 1152.
    model().appendOutlinePoint(Point(axis(), 1000.0f));
    model().appendOutlinePoint(Point(400.0f, 1000.0f));
    model().appendOutlinePoint(Point(axis(), 700.0f));
    ASSERT_TRUE(model().beginMoveOutlinePoint(screenOf(Point(400.0f, 1000.0f))));
    // Without snapping a step out of the area is refused.
    model().updateMovingOutlinePoint(screenOf(Point(300.0f, 1000.0f)), screenOf(Point(400.0f, 1000.0f)));
    EXPECT_EQ(model().outline().leftShape[1], Point(400.0f, 1000.0f));
    EXPECT_TRUE(sawMessage("can't move point there"));
    // With snapping the point slides along the area's edge.
    model().endMoveOutlinePoint();
    model().setSnapToGrid(true);
    ASSERT_TRUE(model().beginMoveOutlinePoint(screenOf(Point(400.0f, 1000.0f))));
    model().updateMovingOutlinePoint(screenOf(Point(300.0f, 1010.0f)), screenOf(Point(400.0f, 1000.0f)));
    EXPECT_TRUE(samePoint(model().outline().leftShape[1], Point(320.0f, 1010.0f)));
    // Inside the area it takes the nearest grid corner.
    model().updateMovingOutlinePoint(screenOf(Point(440.0f, 1010.0f)), screenOf(Point(300.0f, 1010.0f)));
    EXPECT_TRUE(samePoint(model().outline().leftShape[1], Point(448.0f, 1024.0f)));
}

TEST_F(DesignerTest, ADragNeverOutlivesItsPoint) {
    drawRectangleHull(4, 5, 15);
    ASSERT_TRUE(model().beginMoveOutlinePoint(screenOf(Point(axis() - 256.0f, 320.0f))));
    ASSERT_EQ(model().outline().movingPoint.value_or(99), 2u);
    // Deleting an earlier point keeps the drag on the same point.
    model().removeNearestOutlinePoint(Point(axis(), 960.0f));
    EXPECT_EQ(model().outline().movingPoint.value_or(99), 1u);
    // Inserting before it too.
    model().insertOutlinePoint(Point(axis() - 300.0f, 640.0f));
    EXPECT_EQ(model().outline().movingPoint.value_or(99), 2u);
    EXPECT_EQ(model().outline().leftShape[2], Point(axis() - 256.0f, 320.0f));
    // Deleting the dragged point ends the drag; moving the mouse then is harmless.
    model().removeNearestOutlinePoint(Point(axis() - 256.0f, 320.0f));
    EXPECT_FALSE(model().outline().isMovingPoint());
    model().updateMovingOutlinePoint(screenOf(Point(100.0f, 100.0f)), screenOf(Point(0.0f, 0.0f)));

    ASSERT_TRUE(model().beginMoveOutlinePoint(screenOf(Point(axis() - 256.0f, 960.0f))));
    model().clearDesign();
    EXPECT_FALSE(model().outline().isMovingPoint());
    EXPECT_TRUE(model().outline().leftShape.empty());
}

TEST_F(DesignerTest, SnappingTakesTheNearestCellCorner) {
    struct Case {
        Point grid;
        Point corner;
    };
    const Case cases[] = {
        {Point(10.0f, 10.0f), Point(0.0f, 0.0f)},       {Point(10.0f, 40.0f), Point(0.0f, 64.0f)},
        {Point(40.0f, 40.0f), Point(64.0f, 64.0f)},     {Point(40.0f, 10.0f), Point(64.0f, 0.0f)},
        {Point(32.0f, 32.0f), Point(0.0f, 0.0f)},       {Point(700.0f, 650.0f), Point(704.0f, 640.0f)},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(samePoint(model().view().toGrid(model().snapToGridCorner(screenOf(c.grid))), c.corner));
    }
}

TEST(OutlineGeometryTest, SelfCrossing) {
    const std::vector<Point> triangle{Point(0, 0), Point(100, 0), Point(50, 80)};
    const std::vector<Point> bowTie{Point(0, 0), Point(100, 100), Point(100, 0), Point(0, 100)};
    const std::vector<Point> square{Point(0, 0), Point(0, 100), Point(100, 100), Point(100, 0)};
    EXPECT_FALSE(game::outlineSelfIntersects(triangle));
    EXPECT_TRUE(game::outlineSelfIntersects(bowTie));
    EXPECT_FALSE(game::outlineSelfIntersects(square));
    EXPECT_FALSE(game::outlineSelfIntersects({Point(0, 0), Point(10, 10)}));
}

TEST(OutlineGeometryTest, PointsKeepFiftyFromTheEdgesNotTheirOwn) {
    // A triangle with sides of 100 keeps its clearance; a corner 40 from the
    // opposite side does not. The closing edge is never measured.
    const std::vector<Point> wide{Point(0, 0), Point(100, 0), Point(50, 86.6f)};
    EXPECT_TRUE(game::outlineKeepsClearance(wide));
    EXPECT_FALSE(game::outlineKeepsClearance({Point(0, 0), Point(100, 0), Point(50, 40)}));
    EXPECT_FALSE(game::outlineKeepsClearance({Point(0, 0), Point(100, 0), Point(100, 100), Point(60, 30)}));
    EXPECT_TRUE(game::outlineKeepsClearance({Point(0, 0)}));
}

}  // namespace
}  // namespace designer_test
