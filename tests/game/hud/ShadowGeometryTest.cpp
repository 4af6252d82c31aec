// The shadow pass's geometry on a square lit from each side, on outlines
// that cast nothing, and the shadow lengths by kind.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "game/battle/BattlePlanet.h"
#include "game/battle/GameObject.h"
#include "game/hud/ShadowGeometry.h"
#include "game/shell/UnitType.h"

namespace {

using engine::Point;

// Counter-clockwise, 200 on a side about the origin.
const std::vector<Point> square = {Point(-100.0f, -100.0f), Point(100.0f, -100.0f), Point(100.0f, 100.0f),
                                   Point(-100.0f, 100.0f)};

struct Lighting {
    const char* side;
    Point light;
    // The one edge facing the light (the light on its right).
    Point from;
    Point to;
    // The corners that bound the shadow, as seen from the light.
    Point minus;
    Point plus;
};

class SquareLitFromEachSide : public ::testing::TestWithParam<Lighting> {};

TEST_P(SquareLitFromEachSide, TheOtherEdgesCastAndTheLitFacesEndsBoundTheShadow) {
    const Lighting& lit = GetParam();
    // The light lies on the inner side of every edge but the one facing it:
    // those three cast the shadow.
    const std::vector<game::ShadowEdge> edges = game::findSilhouetteEdges(square, lit.light);
    ASSERT_EQ(edges.size(), 3u) << lit.side;
    for (const game::ShadowEdge& edge : edges) {
        EXPECT_FALSE(edge.from == lit.from && edge.to == lit.to) << lit.side;
    }

    const game::TangentPoints tangents = game::findTangentPoints(edges, Point(), lit.light);
    EXPECT_EQ(tangents.minus, lit.minus) << lit.side;
    EXPECT_EQ(tangents.plus, lit.plus) << lit.side;

    // The body of the shadow starts at the lit face: 400 across either way
    // from the point of the axis level with it, cut off at the lines from
    // the tangent points to the light, which begin at the face's corners.
    const game::NearCorners corners = game::findNearCorners(square, lit.light, Point(), tangents);
    EXPECT_NEAR(corners.plus.x, lit.plus.x, 1e-3f);
    EXPECT_NEAR(corners.plus.y, lit.plus.y, 1e-3f);
    EXPECT_NEAR(corners.minus.x, lit.minus.x, 1e-3f);
    EXPECT_NEAR(corners.minus.y, lit.minus.y, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Sides, SquareLitFromEachSide,
    ::testing::Values(
        Lighting{"right", Point(5000.0f, 0.0f), square[1], square[2], Point(100.0f, -100.0f), Point(100.0f, 100.0f)},
        Lighting{"above", Point(0.0f, 5000.0f), square[2], square[3], Point(100.0f, 100.0f), Point(-100.0f, 100.0f)},
        Lighting{"left", Point(-5000.0f, 0.0f), square[3], square[0], Point(-100.0f, 100.0f),
                 Point(-100.0f, -100.0f)},
        Lighting{"below", Point(0.0f, -5000.0f), square[0], square[1], Point(-100.0f, -100.0f),
                 Point(100.0f, -100.0f)}));

TEST(ShadowGeometryTest, ACornerLightLeavesTwoEdgesAndTheSideCornersBoundTheShadow) {
    const Point light(5000.0f, 5000.0f);
    const std::vector<game::ShadowEdge> edges = game::findSilhouetteEdges(square, light);
    ASSERT_EQ(edges.size(), 2u) << "the two faces turned away";
    const game::TangentPoints tangents = game::findTangentPoints(edges, Point(), light);
    EXPECT_EQ(tangents.minus, square[1]);
    EXPECT_EQ(tangents.plus, square[3]);
    // The nearest corner (100, 100) lies on the axis; 400 across from it the
    // lines from the side corners to the light are crossed at (2, 198) and
    // (198, 2), on the diagonal through the nearest corner.
    const game::NearCorners corners = game::findNearCorners(square, light, Point(), tangents);
    EXPECT_NEAR(corners.plus.x, 2.0f, 0.5f);
    EXPECT_NEAR(corners.plus.y, 198.0f, 0.5f);
    EXPECT_NEAR(corners.minus.x, 198.0f, 0.5f);
    EXPECT_NEAR(corners.minus.y, 2.0f, 0.5f);
}

TEST(ShadowGeometryTest, DegenerateOutlinesCastNothing) {
    const Point light(5000.0f, 0.0f);
    EXPECT_TRUE(game::findSilhouetteEdges({}, light).empty());
    EXPECT_TRUE(game::findSilhouetteEdges({Point(1.0f, 2.0f)}, light).empty());
    // Clockwise, every edge has the light on its right.
    const std::vector<Point> clockwise(square.rbegin(), square.rend());
    const std::vector<Point> edgeOnly = {Point(0.0f, 0.0f), Point(0.0f, 0.0f)};
    EXPECT_EQ(game::findSilhouetteEdges(clockwise, light).size(), 1u) << "wound the other way, only the lit face";
    EXPECT_TRUE(game::findSilhouetteEdges(edgeOnly, light).empty()) << "a point twice has no side";

    // No edges: both tangent points stay at the origin, and so do the
    // corners (nothing is crossed).
    const game::TangentPoints none = game::findTangentPoints({}, Point(10.0f, 0.0f), light);
    EXPECT_EQ(none.minus, Point());
    EXPECT_EQ(none.plus, Point());
    const game::NearCorners corners = game::findNearCorners({}, light, Point(10.0f, 0.0f), none);
    EXPECT_EQ(corners.minus, Point());
    EXPECT_EQ(corners.plus, Point());
}

TEST(ShadowGeometryTest, AnObjectOnTheLightLeavesNoNaN) {
    // Object and light at one point: no angle is measured, no axis projected.
    const std::vector<game::ShadowEdge> edges = game::findSilhouetteEdges(square, Point(0.0f, 300.0f));
    const game::TangentPoints tangents = game::findTangentPoints(edges, Point(0.0f, 300.0f), Point(0.0f, 300.0f));
    const game::NearCorners corners = game::findNearCorners(square, Point(0.0f, 300.0f), Point(0.0f, 300.0f), tangents);
    for (const Point& p : {tangents.minus, tangents.plus, corners.minus, corners.plus}) {
        EXPECT_FALSE(std::isnan(p.x) || std::isnan(p.y));
    }
}

TEST(ShadowGeometryTest, ShadowLengthsByKind) {
    struct Case {
        int32_t unitType;
        float length;
    };
    for (const Case& c : {Case{game::UNIT_ENEMY_QUEEN, 2048.0f}, Case{game::UNIT_MOTHER_SHIP, 2048.0f},
                          Case{game::UNIT_FRIGATE_SHIP, 1536.0f}, Case{game::UNIT_FIGHTER_SHIP, 1024.0f},
                          Case{game::UNIT_ASTEROID, 800.0f}, Case{game::UNIT_ESCAPE_SHIP, 10000.0f}}) {
        game::GameObject object;
        object.unitType = c.unitType;
        EXPECT_EQ(game::shadowLengthOf(object), c.length) << c.unitType;
    }
    game::BattlePlanet planet;
    planet.unitType = game::UNIT_PLANET;
    planet.size = 1500.7f;
    EXPECT_EQ(game::shadowLengthOf(planet), 15000.0f) << "ten times the whole radius";
}

}  // namespace
