/*
 * Checks the rules behind part research as plain calculations, without a scene or a profile: the
 * table of tags, the formulas for statistics and cost, the roll for success and the colour scale
 * of a value. Settings between 0 and 1 go into computePartResearch, and its statistics, costs and
 * cells are compared with the limits in the part balance. The part balance and the difficulty
 * balance are shared state, so a test loads what it needs through its fixture or restores what it
 * changed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "CatalogueTestSupport.h"
#include "game/catalogue/PartBalance.h"
#include "game/catalogue/PartResearch.h"
#include "game/catalogue/PartSize.h"
#include "game/catalogue/PartSpecValueNode.h"
#include "game/catalogue/ResearchTags.h"
#include "game/shell/DifficultyBalance.h"
#include "game/shell/UnitType.h"

using namespace game;
using catalogue_test::PartBalanceFixture;

namespace {

// Also sets statistics that the tag offers no row for, which a player could not do. That makes it
// possible to reach the ends of hidden statistics such as mass.
PartStatValues allAt(float value) {
    PartStatValues settings;
    settings.fill(value);
    return settings;
}

// The settings the generator reads: the tag's rows at `value`, every other
// row at 0 (they are never shown).
PartStatValues shownAt(int tag, float value) {
    PartStatValues settings{};
    for (PartStat stat : findResearchTag(tag)->upgradeRows) {
        settings[static_cast<std::size_t>(stat)] = value;
    }
    return settings;
}

}  // namespace

TEST(ResearchTagsTest, ButtonsNameTheirKindSizeAndCap) {
    struct Case {
        int tag;
        int32_t unitType;
        int32_t partSize;
        int sizePixels;
    };
    const Case cases[] = {
        {193, UNIT_SHIP_PART_TURRET_BASIC, PART_SIZE_ONE_SQUARE, 64},
        {195, UNIT_SHIP_PART_TURRET_BASIC, PART_SIZE_SIX_BY_SIX, 384},
        {197, UNIT_SHIP_PART_TURRET_LASER, PART_SIZE_SIX_BY_SIX, 384},
        {198, UNIT_SHIP_PART_TURRET_MISSILE, PART_SIZE_TWO_BY_TWO, 128},
        {201, UNIT_SHIP_PART_ENGINE, PART_SIZE_THREE_BY_SIX, 192},
        {203, UNIT_SHIP_PART_REACTOR, PART_SIZE_EIGHT_BY_EIGHT, 512},
        {204, UNIT_SHIP_PART_SHIELD_GENERATOR, PART_SIZE_FOUR_BY_FOUR, 256},
        {207, UNIT_SHIP_PART_DAMAGE_ABSORBER, PART_SIZE_TWO_BY_TWO, 128},
    };
    for (const Case& c : cases) {
        // -7 is neither one of the expected results nor the usual -1, so an output the function
        // did not write can be recognised.
        int32_t unitType = -7;
        int32_t partSize = -7;
        researchTagToKindAndSize(c.tag, unitType, partSize);
        EXPECT_EQ(unitType, c.unitType) << c.tag;
        EXPECT_EQ(partSize, c.partSize) << c.tag;
        // The generator's size is the one the catalogue files the kind under.
        EXPECT_EQ(partSizeForPixels(c.unitType, c.sizePixels), c.partSize) << c.tag;
        EXPECT_EQ(findResearchTag(c.tag)->sizePixels, c.sizePixels) << c.tag;
    }
    // The close button, the armour tag without a button and strangers leave
    // the outputs alone.
    for (int tag : {192, 206, 208, -1}) {
        int32_t unitType = -7;
        int32_t partSize = -7;
        researchTagToKindAndSize(tag, unitType, partSize);
        EXPECT_EQ(unitType, -7) << tag;
        EXPECT_EQ(partSize, -7) << tag;
    }
    int buttons = 0;
    for (const ResearchTagInfo& info : researchTags()) {
        buttons += info.hasButton ? 1 : 0;
    }
    EXPECT_EQ(buttons, 14);

    // The balance is global, so it is copied first and put back at the end. The checks in between
    // are of the EXPECT kind, which do not leave the test early.
    const DifficultyBalance saved = difficultyBalance();
    difficultyBalance().PART_COUNT_MAX_LARGE_LASER_TURRET = 4;
    // The limit is read from the balance at the time of the call, so a changed value counts at
    // once.
    EXPECT_EQ(researchCap(UNIT_SHIP_PART_TURRET_LASER, PART_SIZE_SIX_BY_SIX), 4);
    EXPECT_EQ(researchCap(UNIT_SHIP_PART_TURRET_LASER, PART_SIZE_ONE_SQUARE), 0) << "no such research";
    difficultyBalance() = saved;
}

TEST(ResearchTagsTest, CellsAndThePalette) {
    // Power follows the settings as an extra cell. A reactor has power as its only cell, and
    // armour has none because it draws nothing.
    EXPECT_EQ(researchSpecRows(*findResearchTag(193)),
              (std::vector<PartStat>{PartStatDamage, PartStatRange, PartStatFieldOfFire, PartStatPower}));
    EXPECT_EQ(researchSpecRows(*findResearchTag(202)), std::vector<PartStat>{PartStatPower});
    EXPECT_EQ(researchSpecRows(*findResearchTag(206)), std::vector<PartStat>{PartStatArmorStrength});

    struct Filter {
        int32_t unitType;
        int32_t partSize;
        int filter;
    };
    // The filter depends on kind and size together: two by two gives 183 for a missile turret but
    // -1 for a shield generator, which is not researched in that size.
    const Filter filters[] = {
        {UNIT_SHIP_PART_ENGINE, PART_SIZE_ONE_BY_TWO, 182},
        {UNIT_SHIP_PART_REACTOR, PART_SIZE_EIGHT_BY_EIGHT, 184},
        {UNIT_SHIP_PART_TURRET_MISSILE, PART_SIZE_TWO_BY_TWO, 183},
        {UNIT_SHIP_PART_SHIELD_GENERATOR, PART_SIZE_FOUR_BY_FOUR, 183},
        {UNIT_SHIP_PART_SHIELD_GENERATOR, PART_SIZE_TWO_BY_TWO, -1},
        {UNIT_SHIP_PART_DAMAGE_ABSORBER, PART_SIZE_TWO_BY_TWO, -1},
        {UNIT_SHIP_PART_REACTOR, PART_SIZE_ONE_SQUARE, -1},
    };
    for (const Filter& f : filters) {
        EXPECT_EQ(paletteSizeFilter(f.unitType, f.partSize), f.filter) << f.unitType << " " << f.partSize;
    }
    EXPECT_EQ(paletteCommandId(UNIT_SHIP_PART_TURRET_LASER), 180);
    EXPECT_EQ(paletteCommandId(UNIT_SHIP_PART_RADAR), -1);
    // 0 is a real key, so callers have to compare with -1 to find that a kind has no path.
    EXPECT_EQ(researchPathKey(UNIT_SHIP_PART_TURRET_MISSILE), 0);
    EXPECT_EQ(researchPathKey(UNIT_SHIP_PART_SHIELD_GENERATOR), 3);
    EXPECT_EQ(researchPathKey(UNIT_SHIP_PART_RADAR), -1);
}

using PartResearchTest = PartBalanceFixture;

TEST_F(PartResearchTest, SettingsMoveEachStatisticAcrossItsRangeAndCostTheirShare) {
    loadShippedBalance();
    const PartBalance& b = partBalance();
    // Both ends are computed with a chance of 1, so that only the settings separate them and the
    // chance does not scale the cost.
    const PartResearch worst = computePartResearch(194, shownAt(194, 0.0f), 1.0f);
    const PartResearch best = computePartResearch(194, shownAt(194, 1.0f), 1.0f);
    EXPECT_FLOAT_EQ(worst.statistics[PartStatDamage], b.MEDIUM_ARTILLERY_MIN_DAMAGE);
    EXPECT_FLOAT_EQ(best.statistics[PartStatDamage], b.MEDIUM_ARTILLERY_MAX_DAMAGE);
    EXPECT_FLOAT_EQ(best.statistics[PartStatRange], b.MEDIUM_ARTILLERY_MAX_RANGE);
    EXPECT_FLOAT_EQ(worst.researchCost, 0.0f);
    // At a setting of 1 a statistic costs its full share of the total. With a total of 40 and a
    // ratio of 0.25, for example, that would be 10.
    EXPECT_FLOAT_EQ(best.statCost[PartStatDamage],
                    b.MEDIUM_ARTILLERY_TURRET_RESEARCH_COST_TOTAL * b.MEDIUM_ARTILLERY_TURRET_COST_RATIO_DMG);
    // Rows no research shows cost nothing and stay at their worst end: the
    // slowest fire, the heaviest part.
    EXPECT_FLOAT_EQ(best.statCost[PartStatFireRate], 0.0f);
    EXPECT_FLOAT_EQ(best.statistics[PartStatFireRate], b.MEDIUM_ARTILLERY_MIN_FIRE_RATE);
    EXPECT_FLOAT_EQ(best.statistics[PartStatMassEfficiency], b.MEDIUM_ARTILLERY_MAX_MASS);
    // A mass-efficiency setting makes the part lighter.
    EXPECT_FLOAT_EQ(computePartResearch(194, allAt(1.0f), 1.0f).statistics[PartStatMassEfficiency],
                    b.MEDIUM_ARTILLERY_MIN_MASS);
    // The worst part sits at the bottom of the score, price and power ranges;
    // better settings raise all three.
    EXPECT_NEAR(worst.score, worst.scoreMin, 1e-3f);
    EXPECT_NEAR(worst.partPrice, b.MEDIUM_ARTILLERY_TURRET_MIN_PRICE, 1e-2f);
    EXPECT_NEAR(worst.statistics[PartStatPower], b.MEDIUM_ARTILLERY_MIN_POWER_USE, 1e-2f);
    EXPECT_GT(best.score, worst.score);
    EXPECT_GT(best.partPrice, worst.partPrice);
    // Only an upper bound, because fire rate and mass have no row and stay at their worst even in
    // this best part, which can hold the price below its maximum.
    EXPECT_LE(best.partPrice, b.MEDIUM_ARTILLERY_TURRET_MAX_PRICE);
    EXPECT_GT(best.statistics[PartStatPower], worst.statistics[PartStatPower]);
    EXPECT_TRUE(best.cells[PartStatPower].inverted) << "power use is a drain";
    // The statistic itself is positive; the sign is turned only in the cell that is displayed.
    EXPECT_LT(best.cells[PartStatPower].value, 0.0f);

    // The chance scales the cost: nothing at 0, the whole sum at 1.
    float sum = 0.0f;
    for (float cost : best.statCost) {
        sum += cost;
    }
    EXPECT_FLOAT_EQ(best.researchCost, sum);
    EXPECT_FLOAT_EQ(computePartResearch(194, shownAt(194, 1.0f), 0.0f).researchCost, 0.0f);
    // The cost follows the chance in proportion: a chance of 0.25 asks for a quarter of the sum.
    EXPECT_FLOAT_EQ(computePartResearch(194, shownAt(194, 1.0f), 0.25f).researchCost, sum * 0.25f);

    // A reactor's setting is its energy, shown as produced.
    const PartResearch reactor = computePartResearch(203, shownAt(203, 1.0f), 1.0f);
    // A reactor turns the direction round: its power is the thing being bought, so the best
    // setting gives the maximum and the cell stays positive.
    EXPECT_FLOAT_EQ(reactor.statistics[PartStatPower], b.LARGE_REACTOR_MAX_ENERGY);
    EXPECT_FALSE(reactor.cells[PartStatPower].inverted);
    EXPECT_GT(reactor.cells[PartStatPower].value, 0.0f);
    // Armour draws nothing.
    EXPECT_FLOAT_EQ(computePartResearch(207, allAt(1.0f), 1.0f).statistics[PartStatPower], 0.0f);
    // No research for strangers.
    EXPECT_FLOAT_EQ(computePartResearch(192, allAt(1.0f), 1.0f).researchCost, 0.0f);
}

TEST_F(PartResearchTest, EmptyRangesGiveFiniteNumbers) {
    // An empty object still counts as parsed but supplies no limits, so a range may have no width.
    // Dividing by that width would give infinity or not a number, which the checks below would
    // catch.
    ASSERT_TRUE(catalogue_test::loadBalance(Json::Value(Json::objectValue)).parsed);
    for (const ResearchTagInfo& info : researchTags()) {
        const PartResearch research = computePartResearch(info.tag, allAt(0.5f), 1.0f);
        EXPECT_TRUE(std::isfinite(research.researchCost)) << info.tag;
        EXPECT_TRUE(std::isfinite(research.partPrice)) << info.tag;
        EXPECT_TRUE(std::isfinite(research.score)) << info.tag;
        for (const ResearchCell& cell : research.cells) {
            EXPECT_TRUE(std::isfinite(cell.value)) << info.tag;
            // The colour scale divides by the width of the range too, so it is tried with the same
            // cells.
            EXPECT_TRUE(std::isfinite(specValueQuality(cell.value, cell.max, cell.min, cell.inverted))) << info.tag;
        }
    }
}

TEST(ResearchRollTest, TheChanceIsTheWholePercentAndCertainAboveNinetyNine) {
    const auto successes = [](float probability) {
        int count = 0;
        // Goes through all 32768 draws instead of taking random ones, so the counts are identical
        // on every run.
        for (int draw = 0; draw < 32768; ++draw) {
            count += researchRollSucceeds(probability, draw) ? 1 : 0;
        }
        return count;
    };
    EXPECT_EQ(successes(0.0f), 0);
    EXPECT_EQ(successes(1.0f), 32768);
    // Cutting 99.5 down to 99 whole percent would leave some draws failing; above 0.99 the roll
    // therefore succeeds on each draw.
    EXPECT_EQ(successes(0.995f), 32768);
    // 32768 is not a whole number of hundreds, so the share comes out close to the percentage and
    // not necessarily equal to it.
    EXPECT_NEAR(successes(0.5f) / 32768.0, 0.5, 0.01);
    // 0.29 as a float is a hair below it: 28 of every 100 draws succeed.
    EXPECT_NEAR(successes(0.29f) / 32768.0, 0.28, 0.01);
}

TEST(SpecValueTest, TheColourScaleFollowsTheValuesPlaceInItsRange) {
    struct Case {
        float value, max, min;
        bool inverted;
        float quality;
    };
    // The sign is dropped first, then the distance from the minimum is divided by the width, and
    // inverted swaps the ends. So -12.7 in 5..20 gives 7.7 / 15. A range without width, as in
    // 3..3, counts as best instead of dividing by zero.
    const Case cases[] = {
        {5.0f, 20.0f, 5.0f, false, 0.0f}, {20.0f, 20.0f, 5.0f, false, 1.0f},          {5.0f, 20.0f, 5.0f, true, 1.0f},
        {20.0f, 20.0f, 5.0f, true, 0.0f}, {-12.7f, 20.0f, 5.0f, false, 7.7f / 15.0f}, {3.0f, 3.0f, 3.0f, false, 1.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(specValueQuality(c.value, c.max, c.min, c.inverted), c.quality, 1e-5f)
            << c.value << " in " << c.min << ".." << c.max;
    }
    // 12.7 of 5..20 is hue 61.
    EXPECT_EQ(static_cast<int>(specValueQuality(-12.7f, 20.0f, 5.0f, false) * 120.0f), 61);
}
