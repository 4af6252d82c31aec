// Hull lights: how many the hull keeps, how they step and turn, and their
// trails.
#include <gtest/gtest.h>

#include <cmath>

#include "DesignerFixture.h"
#include "engine/base/Random.h"
#include "game/designer/BuildGrid.h"
#include "game/designer/HullLights.h"
#include "game/gui/PolylineGeometry.h"

namespace designer_test {
namespace {

using engine::Point;

TEST_F(DesignerTest, SixtyFourInsideSquaresKeepTwoLights) {
    drawRectangleHull(4, 5, 13);
    ASSERT_EQ(model().grid().insideCount(), 64);
    model().updateHullLights();
    EXPECT_EQ(model().hullLights().lights().size(), 2u);
    model().updateHullLights();
    EXPECT_EQ(model().hullLights().lights().size(), 2u);
    // With the hull gone the lights stray far outside and are dropped.
    model().clearDesign();
    model().updateHullLights();
    EXPECT_TRUE(model().hullLights().lights().empty());
}

TEST(HullLightsTest, LightsTurnAtEachStepAndHeadBackOutsideTheHull) {
    engine::RandomGenerator random(11);
    engine::RandomGenerator gridRandom(1);
    game::BuildGrid grid(8, 8, gridRandom);
    const std::vector<Point> hull{Point(128, 128), Point(128, 384), Point(384, 384), Point(384, 128)};
    grid.markHullSquares(hull, 1.0f);
    const Point centre(256.0f, 256.0f);
    game::HullLights lights;
    lights.add(grid.hullSquares(), random);
    lights.add(grid.hullSquares(), random);
    ASSERT_EQ(lights.lights().size(), 2u);
    int turnsOutside = 0;
    for (int step = 0; step < 120; ++step) {
        const std::vector<game::HullLight> before = lights.lights();
        lights.move(1.01f, hull, centre, random);
        for (std::size_t k = 0; k < before.size(); ++k) {
            const game::HullLight& was = before[k];
            const game::HullLight& now = lights.lights()[k];
            EXPECT_EQ(now.position, was.position + was.direction * 64.0f);
            // Every step ends with a quarter turn.
            EXPECT_EQ(now.direction.x * was.direction.x + now.direction.y * was.direction.y, 0.0f);
            if (!game::isPointInPolygon(hull.data(), 4, now.position.x, now.position.y)) {
                ++turnsOutside;
                EXPECT_LE((now.position + now.direction * 64.0f).distanceTo(centre),
                          (now.position - now.direction * 64.0f).distanceTo(centre));
            }
            EXPECT_LE(now.trail.size(), game::HullLights::maxTrail);
        }
    }
    EXPECT_GT(turnsOutside, 0);
    EXPECT_EQ(lights.lights()[0].trail.size(), game::HullLights::maxTrail);
    // The lights never wander off: each stays within a few squares of the hull.
    for (const game::HullLight& light : lights.lights()) {
        EXPECT_LT(light.position.distanceTo(centre), 500.0f);
    }
}

}  // namespace
}  // namespace designer_test
