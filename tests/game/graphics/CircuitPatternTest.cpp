/*
 * Checks the lines that the circuit generator draws on a ship part, using an octagon as the part's
 * outline. Fixed cases cover the step angles and the short walks, while the shape of the walks and
 * the number of lines are checked as rules over many seeds. Each random generator starts from a
 * known seed, so a failure can be repeated.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/Random.h"
#include "game/graphics/CircuitPattern.h"
#include "game/shell/UnitType.h"

using engine::Point;
using namespace game;

namespace {

// A part's base outline of the size, shifted by (25, 25) as the sprite
// renderer passes it: an octagon that fills the square.
CircuitSource octagonPart(float size, int32_t unitType) {
    CircuitSource part;
    part.unitType = unitType;
    part.size = size;
    // The centre of the shifted square: 64 + 25 = 89 for a size of 128, the point where a later
    // test starts its short walk.
    const float c = size / 2.0f + 25.0f;
    const float r = size / 2.0f;
    for (int i = 0; i < 8; ++i) {
        // Starting at 22.5 degrees turns flat sides to the axes. For size 128 the corners lie 59.1
        // or 24.5 from the centre along each axis.
        const float a = (22.5f + 45.0f * static_cast<float>(i)) * 3.14159265f / 180.0f;
        part.shape.emplace_back(c + r * std::cos(a), c + r * std::sin(a));
    }
    return part;
}

// Index of the 45-degree heading of a step (0 .. 7).
int headingOf(Point from, Point to) {
    const float degrees = std::atan2(to.y - from.y, to.x - from.x) * 180.0f / 3.14159265f;
    // atan2 gives -180 to 180 degrees, so rounding yields -4 to 4; adding 8 before the last
    // remainder removes the sign. A step of (1, -1) is -45 degrees, -1, and becomes 7, while -4
    // and 4 both become 4.
    return (static_cast<int>(std::lround(degrees / 45.0f)) % 8 + 8) % 8;
}

}  // namespace

TEST(CircuitPatternTest, StepAnglesFollowSizeAndKind) {
    struct Case {
        float size;
        int32_t unitType;
        std::vector<float> angles;
    };
    const Case cases[] = {
        {64.0f, UNIT_SHIP_PART_TURRET_BASIC, {90.0f}},
        {128.0f, UNIT_SHIP_PART_TURRET_BASIC, {60.0f}},
        {200.0f, UNIT_SHIP_PART_TURRET_BASIC, {45.0f}},
        {256.0f, UNIT_SHIP_PART_REACTOR, {45.0f, 45.0f}},
        {512.0f, UNIT_SHIP_PART_ENGINE, {22.5f}},
        {192.0f, UNIT_SHIP_PART_ENGINE, {}},
    };
    // The lists are compared whole, so the repeated 45 of the reactor and the engine's empty list
    // count as well.
    for (const Case& c : cases) {
        EXPECT_EQ(circuitStepAngles(c.size, c.unitType), c.angles) << c.size;
    }
}

TEST(CircuitPatternTest, WalksNeverTurnARightAngleNorRunThreeStepsStraight) {
    int walks = 0;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        for (const float size : {128.0f, 256.0f, 384.0f, 512.0f}) {
            for (const int32_t kind : {UNIT_SHIP_PART_TURRET_LASER, UNIT_SHIP_PART_REACTOR}) {
                // A fresh generator for each part lets a reported seed and size be run again
                // alone.
                engine::RandomGenerator random(seed);
                const CircuitSource part = octagonPart(size, kind);
                for (const LineRecord& line : generateCircuits(part, random)) {
                    ++walks;
                    ASSERT_GE(line.points.size(), 2u);
                    ASSERT_LE(line.points.size(), 50u);
                    EXPECT_FALSE(line.closed);
                    // Every step but the last (which runs out to the outline).
                    std::vector<int> headings;
                    // A walk of five points gives three headings, and one of two points gives
                    // none.
                    for (std::size_t i = 1; i + 1 < line.points.size(); ++i) {
                        headings.push_back(headingOf(line.points[i - 1], line.points[i]));
                    }
                    for (std::size_t i = 1; i < headings.size(); ++i) {
                        // The difference wraps round the circle: from heading 7 to 0 is (0 - 7 +
                        // 8) % 8 = 1, one step of 45 degrees, and 7 is the same step the other
                        // way.
                        const int turn = (headings[i] - headings[i - 1] + 8) % 8;
                        EXPECT_TRUE(turn == 0 || turn == 1 || turn == 7) << "seed " << seed << " size " << size;
                        if (i >= 2) {
                            EXPECT_FALSE(headings[i] == headings[i - 1] && headings[i] == headings[i - 2])
                                << "seed " << seed << " size " << size;
                        }
                    }
                    EXPECT_EQ(line.widths.size() + 1, line.points.size());  // the last point has no width
                }
            }
        }
    }
    // The loops cover 40 x 4 x 2 = 320 parts; without this bound a generator that returned no
    // lines would pass.
    EXPECT_GT(walks, 500);
}

TEST(CircuitPatternTest, LargePartsCastUpToThreeFewerLines) {
    int fewest = 100;
    int most = 0;
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        engine::RandomGenerator random(seed);
        const int count = static_cast<int>(generateCircuits(octagonPart(512.0f, UNIT_SHIP_PART_TURRET_BASIC), random).size());
        fewest = std::min(fewest, count);
        most = std::max(most, count);
    }
    // Both ends are exact, so the 60 seeds must include a full set of 16 and one that is three
    // short.
    EXPECT_EQ(most, 16);  // 360 / 22.5
    EXPECT_EQ(fewest, 13);
}

TEST(CircuitPatternTest, WalksFromOutsideOrWithinOneStepEndAtTheGivenPoint) {
    const CircuitSource part = octagonPart(128.0f, UNIT_SHIP_PART_TURRET_BASIC);
    engine::RandomGenerator random(7);
    // For size 128 the shifted square runs from 25 to 153, so this start lies far outside it. The
    // walk takes no steps and holds just its start and the given end.
    const LineRecord outside = buildCircuitPath(part, Point(-500.0f, -500.0f), Point(10.0f, 10.0f), 153.0f, 153.0f, random);
    ASSERT_EQ(outside.points.size(), 2u);
    EXPECT_EQ(outside.points.back(), Point(10.0f, 10.0f));
    // From the centre the end is only one unit away, less than a step, so again no point comes
    // between.
    const LineRecord close = buildCircuitPath(part, Point(89.0f, 89.0f), Point(90.0f, 89.0f), 153.0f, 153.0f, random);
    ASSERT_EQ(close.points.size(), 2u);
    EXPECT_EQ(close.points.back(), Point(90.0f, 89.0f));
}

TEST(CircuitPatternTest, SameSeedSameCircuits) {
    const CircuitSource part = octagonPart(256.0f, UNIT_SHIP_PART_SHIELD_GENERATOR);
    // Two generators and not one used twice, since the first run moves its generator on.
    engine::RandomGenerator a(99);
    engine::RandomGenerator b(99);
    const std::vector<LineRecord> first = generateCircuits(part, a);
    const std::vector<LineRecord> second = generateCircuits(part, b);
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].points, second[i].points);
    }
}
