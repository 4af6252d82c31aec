/*
 * Checks the origin and length that gradientSetting gives for five kinds of ship part, all on the
 * same square outline.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/graphics/GradientRendering.h"
#include "game/shell/UnitType.h"

using engine::Point;
using namespace game;

TEST(GradientRenderingTest, OriginAndLengthFollowThePartKind) {
    // Centroid (50, 50), min corner (0, 0): base length sqrt(5000) / 200.
    const std::vector<Point> square = {Point(0, 0), Point(0, 100), Point(100, 100), Point(100, 0)};
    const float base = std::sqrt(5000.0f) / 200.0f;
    struct Case {
        int unitType;
        bool shadeTurret, turretTop;
        float originY, length;
    };
    // With base = 70.71 / 200 = 0.354, the engine expects 1.5 * 0.354 = 0.53, doubled by the
    // factor 2 passed in to 1.06. The reactor's length is negative, -0.354 after doubling, so a
    // check on the size alone would miss its sign.
    const Case cases[] = {
        {UNIT_SHIP_PART_ENGINE, false, false, 1.0f, 1.5f * base},
        {UNIT_SHIP_PART_TURRET_BASIC, true, true, 0.1f, 2.0f * base},
        {UNIT_SHIP_PART_TURRET_LASER, true, false, 0.5f, base},
        {UNIT_SHIP_PART_REACTOR, false, false, 0.5f, -0.5f * base},
        {UNIT_SHIP_PART_SHIELD_GENERATOR, false, false, 0.5f, base},
    };
    for (const Case& c : cases) {
        const GradientSetting setting = gradientSetting(c.unitType, square, 200.0f, 2.0f, c.shadeTurret, c.turretTop);
        EXPECT_EQ(setting.origin.x, 0.5f) << c.unitType;
        EXPECT_FLOAT_EQ(setting.origin.y, c.originY) << c.unitType;
        EXPECT_FLOAT_EQ(setting.length, 2.0f * c.length) << c.unitType;
    }
}
