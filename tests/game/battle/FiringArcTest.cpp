// The firing-arc wedge: steps of at most 10 degrees from the start edge round
// to the other, outer and inner points turned alike.
#include <gtest/gtest.h>

#include <cmath>

#include "game/battle/FiringArc.h"

namespace {

using engine::Point;

double degreesOf(Point v) {
    return std::atan2(v.y, v.x) * 57.29577951308232;
}

TEST(FiringArcTest, ArcsAreCutIntoEqualStepsOfAtMostTenDegrees) {
    const Point centre(100.0f, 50.0f);
    // The start edge points along +x: outer at 400, inner at 60.
    const Point outer = centre + Point(400.0f, 0.0f);
    const Point inner = centre + Point(60.0f, 0.0f);
    const struct {
        float arc;
        int steps;
        double step;
    } table[] = {{90.0f, 9, 10.0}, {360.0f, 36, 10.0}, {45.0f, 5, 9.0}, {5.0f, 1, 5.0}, {100.5f, 11, 100.5 / 11.0}};
    for (const auto& row : table) {
        const game::FiringArcShape shape = game::firingArcShape(centre, outer, inner, row.arc);
        ASSERT_EQ(shape.steps(), row.steps) << row.arc;
        ASSERT_EQ(shape.inner.size(), shape.outer.size());
        for (int i = 0; i <= row.steps; ++i) {
            const auto k = static_cast<std::size_t>(i);
            const Point o = shape.outer[k] - centre;
            const Point n = shape.inner[k] - centre;
            EXPECT_NEAR(std::hypot(o.x, o.y), 400.0, 1e-3);
            EXPECT_NEAR(std::hypot(n.x, n.y), 60.0, 1e-3);
            // Counter-clockwise from the start edge; a full turn ends where it began.
            const double expected = std::remainder(row.step * i, 360.0);
            EXPECT_NEAR(std::remainder(degreesOf(o) - expected, 360.0), 0.0, 1e-3) << row.arc << " step " << i;
            EXPECT_NEAR(std::remainder(degreesOf(n) - expected, 360.0), 0.0, 1e-3) << row.arc << " step " << i;
        }
    }
}

TEST(FiringArcTest, ArcsWithoutWidthHaveNoPointsAndMoreThanATurnIsOneTurn) {
    const Point centre;
    for (const float arc : {0.0f, -30.0f, std::nanf("")}) {
        const game::FiringArcShape shape = game::firingArcShape(centre, Point(10.0f, 0.0f), Point(1.0f, 0.0f), arc);
        EXPECT_EQ(shape.steps(), 0) << arc;
        EXPECT_TRUE(shape.inner.empty());
    }
    EXPECT_EQ(game::firingArcShape(centre, Point(10.0f, 0.0f), Point(1.0f, 0.0f), 1.0e9f).steps(), 36);
}

}  // namespace
