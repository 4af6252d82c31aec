// The designer panels' pure tables: the part information's size labels and
// value colours, and the part rotator's angle text, dial and sectors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "game/catalogue/PartBalance.h"
#include "game/catalogue/PartSize.h"
#include "game/designer/PartInfoRows.h"
#include "game/designer/PartRotator.h"
#include "game/shell/UnitType.h"

namespace {

using namespace game;

// Compares the results of free functions and static PartRotator members with fixed expectations,
// so the tests share no state and can run in any order. The row tests go from a unit type and size
// code to a label, and from a balance through partInfoRange and partInfoRatio to a colour. The
// rotator tests check text, dial ticks and sector points. Unknown codes, NaN and angles beyond a
// full turn sit beside the ordinary inputs.
TEST(PartInfoRowsTest, SizeClassAndFootprintLabels) {
    struct Case {
        int32_t unitType;
        int32_t code;
        const char* sizeClass;
    };
    // The class depends on kind and size together: a two-by-two reactor has none, while a
    // four-by-four one is medium.
    const Case cases[] = {
        {UNIT_SHIP_PART_REACTOR, PART_SIZE_TWO_BY_TWO, "-"},       // a reactor of code 5 has no class
        {UNIT_SHIP_PART_REACTOR, PART_SIZE_FOUR_BY_FOUR, "medium"},
        {UNIT_SHIP_PART_ENGINE, PART_SIZE_ONE_BY_TWO, "-"},        // nor an engine of code 12
        {UNIT_SHIP_PART_ENGINE, PART_SIZE_THREE_BY_SIX, "large"},
        {UNIT_SHIP_PART_TURRET_LASER, PART_SIZE_ONE_SQUARE, "small"},
        {UNIT_SHIP_PART_DAMAGE_ABSORBER, PART_SIZE_SIX_BY_SIX, "-"},
        {UNIT_SHIP_PART_RADAR, PART_SIZE_TWO_BY_TWO, "-"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(partSizeClassLabel(c.unitType, c.code), c.sizeClass) << c.unitType << " " << c.code;
    }
    EXPECT_EQ(partSizeLabel(PART_SIZE_TWO_BY_TWO), "2x2");
    EXPECT_EQ(partSizeLabel(PART_SIZE_THREE_BY_SIX), "3x6");
    EXPECT_EQ(partSizeLabel(17), "4x1");
    // Codes without a label, negative and very large ones included, must fall back to the fixed
    // text.
    for (const int32_t unknown : {1, 4, 16, 18, -1, 1000}) {
        EXPECT_EQ(partSizeLabel(unknown), "invalid size string") << unknown;
    }
}

TEST(PartInfoRowsTest, ValueColoursAreFiniteAtEveryEdgeOfTheRange) {
    PartBalance balance;
    balance.MEDIUM_ARTILLERY_MIN_DAMAGE = 10.0f;
    balance.MEDIUM_ARTILLERY_MAX_DAMAGE = 30.0f;
    const auto damage = partInfoRange(balance, PartInfoStat::Damage, UNIT_SHIP_PART_TURRET_BASIC,
                                      PART_SIZE_TWO_BY_TWO);
    ASSERT_TRUE(damage.has_value());
    // The ratio is the value's place between MIN and MAX: (20 - 10) / (30 - 10) = 0.5. Values
    // outside are clamped, so 5 gives 0 and 50 gives 1.
    EXPECT_FLOAT_EQ(partInfoRatio(20.0f, damage, false), 0.5f);
    EXPECT_FLOAT_EQ(partInfoRatio(5.0f, damage, false), 0.0f);
    EXPECT_FLOAT_EQ(partInfoRatio(50.0f, damage, false), 1.0f);
    // The last argument reverses the row: the maximum, normally 1, becomes 0.
    EXPECT_FLOAT_EQ(partInfoRatio(30.0f, damage, true), 0.0f);

    // MIN = MAX, no range for the kind and size, a value that is not a
    // number: full green, or red on a reversed row, never NaN.
    const std::optional<StatRange> empty = StatRange{7.0f, 7.0f};
    const auto none = partInfoRange(balance, PartInfoStat::Thrust, UNIT_SHIP_PART_TURRET_BASIC, PART_SIZE_TWO_BY_TWO);
    EXPECT_FALSE(none.has_value());
    for (const auto& range : {empty, none}) {
        // With MIN = MAX the plain formula would divide by zero, and a NaN value would pass
        // through it.
        for (const float value : {7.0f, 0.0f, NAN}) {
            EXPECT_FLOAT_EQ(partInfoRatio(value, range, false), 1.0f);
            EXPECT_FLOAT_EQ(partInfoRatio(value, range, true), 0.0f);
        }
    }
    const engine::RgbColor green = partInfoColor(7.0f, empty, false);
    const engine::RgbColor red = partInfoColor(7.0f, empty, true);
    EXPECT_GT(green.g, 200);
    EXPECT_LT(green.r, 60);
    EXPECT_GT(red.r, 200);
    EXPECT_LT(red.g, 60);
}

TEST(PartRotatorTest, AngleTextCountsDownFromAFullTurn) {
    // The text is 360 less the rotation within one turn: 450 is 90 past a turn and reads 270.0.
    // Whole turns read 360.0, not 0.0, and -90 reads the same as 90.
    const std::pair<float, const char*> cases[] = {
        {0.0f, "360.0"}, {90.0f, "270.0"}, {-90.0f, "270.0"}, {450.0f, "270.0"}, {359.5f, "0.5"}, {720.0f, "360.0"},
    };
    for (const auto& [rotation, text] : cases) {
        EXPECT_EQ(PartRotator::angleText(rotation), text) << rotation;
    }
}

TEST(PartRotatorTest, DialTicksByCatalogueSize) {
    // 36 ticks are one for each 10 degrees of the circle, 72 one for each 5.
    const std::pair<int32_t, std::size_t> cases[] = {
        {PART_SIZE_ONE_SQUARE, 36}, {PART_SIZE_TWO_BY_TWO, 36}, {PART_SIZE_FOUR_BY_FOUR, 72}, {PART_SIZE_SIX_BY_SIX, 72}};
    for (const auto& [code, count] : cases) {
        const std::vector<PartRotator::DialTick> ticks = PartRotator::dialTicks(code);
        ASSERT_EQ(ticks.size(), count) << code;
        std::vector<float> longOnes;
        for (const PartRotator::DialTick& tick : ticks) {
            if (tick.length == 30.0f) {
                longOnes.push_back(tick.angle);
            } else {
                EXPECT_EQ(tick.length, 10.0f);
            }
        }
        // Vector equality also fixes the order: the long ticks must come by ascending angle, at
        // exact quarter turns.
        EXPECT_EQ(longOnes, (std::vector<float>{0.0f, 90.0f, 180.0f, 270.0f})) << code;
    }
}

TEST(PartRotatorTest, SectorSpansTheFieldOfViewAboutItsHeading) {
    const std::vector<engine::Point> sector = PartRotator::sectorPoints(engine::Point(10.0f, 20.0f), 100.0f, 90.0f, 60.0f);
    // The centre comes first, then 31 arc points, which split 60 degrees into 30 steps of 2.
    ASSERT_EQ(sector.size(), 32u);
    EXPECT_FLOAT_EQ(sector[0].x, 10.0f);
    EXPECT_FLOAT_EQ(sector[0].y, 20.0f);
    // From heading + 30 (120 degrees) down to heading - 30 (60 degrees).
    EXPECT_NEAR(sector[1].x, 10.0f + 100.0f * std::cos(120.0f * 3.14159265f / 180.0f), 1e-3f);
    EXPECT_NEAR(sector[31].x, 10.0f + 100.0f * std::cos(60.0f * 3.14159265f / 180.0f), 1e-3f);
    // Point 16 is 15 steps along the arc: 120 - 15 * 2 = 90 degrees, straight up from the centre
    // to y = 20 + 100.
    EXPECT_NEAR(sector[16].x, 10.0f, 1e-3f);
    EXPECT_NEAR(sector[16].y, 120.0f, 1e-3f);
}

}  // namespace
