/*
 * Pins the scoring of generated ship parts: the formula for each kind, the lowest and highest
 * score stored per kind and size, and the answers for empty ranges and sizes a kind does not have.
 * Each test first loads a balance through loadBalance(), then reads stored ranges with
 * partScoreRange() or calls a formula directly. The stored ranges live in the shared
 * partBalance(), so a test that edits a limit there has to call computeScoreRanges() before
 * reading them again.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "CatalogueTestSupport.h"
#include "game/catalogue/PartRanges.h"
#include "game/catalogue/PartScores.h"
#include "game/shell/UnitType.h"
#include "support/LogCapture.h"

using namespace game;
using catalogue_test::loadBalance;
using catalogue_test::plainRanges;
using testing_support::LogCapture;

namespace {

class PartScoresTest : public catalogue_test::PartBalanceFixture {};

}  // namespace

TEST_F(PartScoresTest, ScoreRangesSpanEachFormulaFromWorstToBestEnds) {
    loadBalance(plainRanges());
    struct Case {
        int32_t unitType;
        int size;
        float lowest;
        float highest;
    };
    // The turret ends are products: with the weakest statistics and the greatest mass 3.0 * 0.8 =
    // 2.4, and with the best ones (6 + 1 + 1) * 1.0 = 8. The missile turret has no field-of-view
    // term, so it stops at 6 + 1 = 7.
    const Case cases[] = {
        {UNIT_SHIP_PART_REACTOR, 256, 0.0f, 1.0f},          {UNIT_SHIP_PART_REACTOR, 512, 0.0f, 1.0f},
        {UNIT_SHIP_PART_ENGINE, 128, 0.0f, 1.0f},           {UNIT_SHIP_PART_ENGINE, 192, 0.0f, 1.0f},
        {UNIT_SHIP_PART_TURRET_BASIC, 64, 2.4f, 8.0f},      {UNIT_SHIP_PART_TURRET_BASIC, 128, 2.4f, 8.0f},
        {UNIT_SHIP_PART_TURRET_BASIC, 384, 2.4f, 8.0f},     {UNIT_SHIP_PART_TURRET_LASER, 128, 2.4f, 8.0f},
        {UNIT_SHIP_PART_TURRET_LASER, 384, 2.4f, 8.0f},     {UNIT_SHIP_PART_TURRET_MISSILE, 128, 2.4f, 7.0f},
        {UNIT_SHIP_PART_TURRET_MISSILE, 384, 2.4f, 7.0f},   {UNIT_SHIP_PART_SHIELD_GENERATOR, 128, 0.0f, 3.0f},
        {UNIT_SHIP_PART_SHIELD_GENERATOR, 256, 0.0f, 3.0f}, {UNIT_SHIP_PART_DAMAGE_ABSORBER, 64, 0.0f, 1.0f},
        {UNIT_SHIP_PART_DAMAGE_ABSORBER, 128, 0.0f, 1.0f},
    };
    // Ties the table to the generated list, so a kind or size added there fails here until it gets
    // a row.
    ASSERT_EQ(generatedKindsAndSizes().size(), std::size(cases));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.unitType << " at " << c.size);
        const PartScoreRange* range = partScoreRange(partBalance(), c.unitType, c.size);
        ASSERT_NE(range, nullptr);
        EXPECT_FLOAT_EQ(range->lowest, c.lowest);
        EXPECT_FLOAT_EQ(range->highest, c.highest);
    }
    // Each kind and size keeps its own range.
    partBalance().LARGE_ENGINE_MAX_THRUST = 40.0f;
    // Changing a limit does not touch the stored ranges, hence the recomputation. The best end
    // stays 1 because it is normalised, while a thrust of 20 now scores (20 - 10) / (40 - 10) =
    // 1/3.
    computeScoreRanges();
    EXPECT_FLOAT_EQ(partBalance().largeEngineScores.highest, 1.0f);
    EXPECT_FLOAT_EQ(engineScore(10.0f, 20.0f, 192), 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(partBalance().mediumEngineScores.highest, 1.0f);
}

TEST_F(PartScoresTest, FormulasWeighTheirStatistics) {
    loadBalance(plainRanges());
    // Normalised: mass 0.5, damage 0.5, range 0.25, fov 1.
    EXPECT_FLOAT_EQ(artilleryTurretScore(15.0f, 15.0f, 12.5f, 20.0f, 128), (4.5f + 0.25f + 1.0f) * 0.9f);
    // Same inputs and result as the artillery turret: damage gives 3 + 3 * 0.5 = 4.5, and half the
    // mass range costs a tenth of the sum.
    EXPECT_FLOAT_EQ(laserTurretScore(15.0f, 15.0f, 12.5f, 20.0f, 384), (4.5f + 0.25f + 1.0f) * 0.9f);
    EXPECT_FLOAT_EQ(missileTurretScore(20.0f, 20.0f, 10.0f, 128), 6.0f * 0.8f);
    EXPECT_FLOAT_EQ(shieldGeneratorScore(10.0f, 15.0f, 15.0f, 20.0f, 256), 2.0f);
    EXPECT_FLOAT_EQ(reactorScore(15.0f, 20.0f, 512), 0.75f);
    EXPECT_FLOAT_EQ(damageAbsorberScore(20.0f, 15.0f, 64), 0.25f);
    // Beyond the range the formula simply goes on.
    EXPECT_FLOAT_EQ(engineScore(10.0f, 30.0f, 128), 2.0f);

    // An empty field-of-view range counts its term as 1.
    partBalance().MEDIUM_ARTILLERY_MIN_FOV = 90.0f;
    partBalance().MEDIUM_ARTILLERY_MAX_FOV = 90.0f;
    computeScoreRanges();
    // The worst end is now (3 + 0 + 1) * 0.8 = 3.2 instead of 2.4. The best end already counted a
    // full field-of-view term, so it stays at 8.
    EXPECT_FLOAT_EQ(partBalance().mediumArtilleryScores.lowest, 3.2f);
    EXPECT_FLOAT_EQ(partBalance().mediumArtilleryScores.highest, 8.0f);
}

TEST_F(PartScoresTest, EmptyOrZeroRangesGiveFiniteScoresAndNoError) {
    // Has to exist before the load, so that messages logged while the ranges are computed are
    // caught too.
    LogCapture capture;
    loadBalance(Json::Value(Json::objectValue));
    for (const GeneratedKindSize& kind : generatedKindsAndSizes()) {
        const PartScoreRange* range = partScoreRange(partBalance(), kind.unitType, kind.sizePixels);
        EXPECT_TRUE(std::isfinite(range->lowest) && std::isfinite(range->highest)) << kind.unitType;
        EXPECT_EQ(range->lowest, range->highest) << "nothing can vary";
    }
    EXPECT_TRUE(std::isfinite(artilleryTurretScore(1.0f, 2.0f, 3.0f, 4.0f, 64)));
    EXPECT_FALSE(capture.contains("ERROR IN SCORE"));
    // An empty range gives 0 instead of dividing by zero; otherwise the result is the offset over
    // the width, (3 - 2) / (6 - 2) = 0.25.
    EXPECT_EQ(normalisedScore(3.0f, 2.0f, 2.0f), 0.0f);
    EXPECT_FLOAT_EQ(normalisedScore(3.0f, 2.0f, 6.0f), 0.25f);
}

TEST_F(PartScoresTest, ASizeTheKindIsNotGeneratedAtScoresZeroWithALogLine) {
    loadBalance(plainRanges());
    LogCapture capture;
    // Both sizes are valid for other kinds, 64 for the basic turret and 512 for the reactor, so
    // the lookup has to go by kind and size together.
    EXPECT_EQ(laserTurretScore(15.0f, 15.0f, 15.0f, 15.0f, 64), 0.0f);
    EXPECT_EQ(shieldGeneratorScore(15.0f, 15.0f, 15.0f, 15.0f, 512), 0.0f);
    EXPECT_TRUE(capture.contains("ERROR IN SCORE"));
    EXPECT_FALSE(partRanges(partBalance(), UNIT_SHIP_PART_REACTOR, 128));
    EXPECT_EQ(partScoreRange(partBalance(), UNIT_SHIP_PART_RADAR, 64), nullptr);
}
