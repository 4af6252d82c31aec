/*
 * Runs the part generators against a loaded balance and checks what they return: exact starting
 * values, exact use of the random stream, limits over many seeds, and behaviour with an empty
 * balance or an unexpected size. Tests that repeat a draw seed the game's random numbers right
 * before the call, because the state is shared and any draw in between would change the result.
 * The loops take their kinds and sizes from one list and pick the generator by unit type, then
 * flatten each part to a list of floats to compare or check it whole. The last test follows the
 * decor images that constructing a part loads.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>

#include "CatalogueTestSupport.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Object.h"
#include "game/catalogue/PartGenerators.h"
#include "game/catalogue/PartRanges.h"
#include "game/catalogue/PartScores.h"
#include "game/shell/UnitType.h"
#include "support/LogCapture.h"

using namespace game;
using catalogue_test::loadBalance;
using catalogue_test::plainRanges;
using testing_support::LogCapture;

namespace {

class PartGeneratorsTest : public catalogue_test::PartBalanceFixture {};

using Generator = std::function<GeneratedPart(int, float)>;

// The default is the damage absorber's case, but it also takes any unit type not listed, so a new
// kind needs its own case or the loops below would run the absorber's generator for it.
Generator generatorOf(int32_t unitType) {
    switch (unitType) {
    case UNIT_SHIP_PART_REACTOR:
        return generateReactor;
    case UNIT_SHIP_PART_ENGINE:
        return generateEngine;
    case UNIT_SHIP_PART_TURRET_BASIC:
        return generateArtilleryTurret;
    case UNIT_SHIP_PART_TURRET_LASER:
        return generateLaserTurret;
    case UNIT_SHIP_PART_TURRET_MISSILE:
        return generateMissileTurret;
    case UNIT_SHIP_PART_SHIELD_GENERATOR:
        return generateShieldGenerator;
    default:
        return generateDamageAbsorber;
    }
}

// The ends may come in either order, since for some statistics the better value is the smaller
// one: a range with min 9 and max 4 accepts 4 to 9, both ends included. NaN fails both comparisons
// and is refused.
bool within(float value, StatRange range) {
    return value >= std::min(range.min, range.max) && value <= std::max(range.min, range.max);
}

// Every number of the statistic block.
std::vector<float> numbersOf(const GeneratedPart& p) {
    // Comparing two of these lists is exact, number by number, so a statistic left out here
    // escapes both the equality and the finiteness checks.
    return {p.mass,           p.power,          p.size,         p.thrust,
            p.fireRate,       p.range,          p.damage,       p.score,
            p.scoreCap,       p.scoreMin,       p.partPrice,    p.unlockPrice,
            p.shieldStrength, p.absorberStrength, p.rechargeRate, p.fov,
            p.beamDuration,   static_cast<float>(p.barrelCount), p.turretScale};
}

}  // namespace

TEST_F(PartGeneratorsTest, AMediumReactorStartsAtTheWorstEndOfItsRanges) {
    loadShippedBalance();
    const PartBalance& b = partBalance();
    LogCapture capture;
    engine::gameSrand(7);
    const GeneratedPart reactor = generateReactor(256, 0.4f);
    EXPECT_EQ(reactor.unitType, UNIT_SHIP_PART_REACTOR);
    EXPECT_EQ(reactor.size, 256.0f);
    // The worst end is the greatest mass with the least energy, which is why the score below is
    // exactly 0 although 0.4 was asked for.
    EXPECT_EQ(reactor.mass, b.MEDIUM_REACTOR_MAX_MASS);
    EXPECT_EQ(reactor.power, b.MEDIUM_REACTOR_MIN_ENERGY);
    EXPECT_EQ(reactor.score, 0.0f);
    EXPECT_EQ(reactor.scoreMin, 0.0f);
    EXPECT_EQ(reactor.scoreCap, 1.0f);
    EXPECT_EQ(reactor.unlockPrice, static_cast<float>(b.MEDIUM_REACTOR_UPGRADE_COST_MIN));
    EXPECT_NEAR(reactor.partPrice, b.MEDIUM_REACTOR_MIN_PRICE, b.MEDIUM_REACTOR_MIN_PRICE * 0.1f + 0.001f);
    EXPECT_TRUE(capture.contains("FOUND REACTOR - TARGET_SCORE: 0.400000  REAL_SCORE: 0.000000"));

    // The price is the only drawn value: one draw, +10 % of the minimum at
    // draw 0 down to -10 % at 32767.
    engine::gameSrand(7);
    // The same seed replays the draw the generator took, which works because the price is the
    // first value drawn. A draw of 16384 gives a factor of about 1.0, so the minimum price itself.
    const int draw = engine::gameRand();
    const float expected = b.MEDIUM_REACTOR_MIN_PRICE * (1.1f - 0.2f * static_cast<float>(draw) / 32767.0f);
    EXPECT_NEAR(reactor.partPrice, expected, 0.01f);
    engine::gameSrand(7);
    // Comparing generator states catches an extra draw even when it leaves the part unchanged;
    // such a draw would shift everything generated later from the same seed.
    const uint32_t before = engine::threadRandom().state();
    generateReactor(256, 0.9f);
    engine::RandomGenerator oneDraw(before);
    oneDraw.next();
    EXPECT_EQ(engine::threadRandom().state(), oneDraw.state());
}

TEST_F(PartGeneratorsTest, TheTargetScoreChangesNothingButTheLog) {
    loadShippedBalance();
    for (const GeneratedKindSize& kind : generatedKindsAndSizes()) {
        SCOPED_TRACE(testing::Message() << kind.unitType << " at " << kind.sizePixels);
        engine::gameSrand(99);
        const GeneratedPart low = generatorOf(kind.unitType)(kind.sizePixels, 0.0f);
        // Seeded again so both calls get the same draws; otherwise the prices would differ and
        // hide whether the target score has an effect.
        engine::gameSrand(99);
        const GeneratedPart high = generatorOf(kind.unitType)(kind.sizePixels, 1000.0f);
        EXPECT_EQ(numbersOf(low), numbersOf(high));
    }
    const PartBalance& b = partBalance();
    // Two equal parts could both be wrong, so these lines pin single values to the balance. The
    // size class depends on the kind: 256 is medium for a shield generator, while 192 is already
    // large for an engine.
    EXPECT_EQ(generateMissileTurret(384, 0.0f).barrelCount, b.LARGE_MISSILE_MAX_MISSILE_COUNT);
    EXPECT_EQ(generateMissileTurret(128, 0.0f).fov, 0.0f);
    EXPECT_EQ(generateArtilleryTurret(64, 0.0f).barrelCount, 1);
    EXPECT_EQ(generateLaserTurret(128, 0.0f).beamDuration, b.MEDIUM_LASER_MIN_BEAM_DURATION);
    EXPECT_EQ(generateShieldGenerator(256, 0.0f).fov, b.MEDIUM_SHIELD_GENERATOR_MIN_ARC);
    EXPECT_EQ(generateDamageAbsorber(128, 0.0f).scoreCap, b.mediumAbsorberScores.highest);
    EXPECT_EQ(generateEngine(192, 0.0f).scoreMin, b.largeEngineScores.lowest);
}

TEST_F(PartGeneratorsTest, EveryKindAndSizeStaysInsideItsRangesOverManySeeds) {
    loadShippedBalance();
    const PartBalance& b = partBalance();
    for (const GeneratedKindSize& kind : generatedKindsAndSizes()) {
        // The result is dereferenced unchecked, so every listed kind and size must have ranges in
        // the balance.
        const PartRanges ranges = *partRanges(b, kind.unitType, kind.sizePixels);
        SCOPED_TRACE(testing::Message() << kind.unitType << " at " << kind.sizePixels);
        for (uint32_t seed = 1; seed <= 200; ++seed) {
            engine::gameSrand(seed);
            const GeneratedPart p = generatorOf(kind.unitType)(kind.sizePixels, 0.5f);
            for (float number : numbersOf(p)) {
                ASSERT_TRUE(std::isfinite(number)) << "seed " << seed;
            }
            ASSERT_TRUE(within(p.mass, ranges.mass));
            ASSERT_TRUE(within(p.power, ranges.power));
            ASSERT_GE(p.score, ranges.scores.lowest);
            ASSERT_LE(p.score, ranges.scores.highest);
            ASSERT_EQ(p.scoreMin, ranges.scores.lowest);
            ASSERT_EQ(p.scoreCap, ranges.scores.highest);
            // The price spreads around the minimum and does not run up to the maximum: a minimum
            // of 100 allows 90 to 110, with 0.001 more for float rounding.
            ASSERT_GE(p.partPrice, ranges.price.min * 0.9f - 0.001f);
            ASSERT_LE(p.partPrice, ranges.price.min * 1.1f + 0.001f);
            ASSERT_EQ(p.unlockPrice, std::floor(p.unlockPrice));
            ASSERT_GE(p.unlockPrice, static_cast<float>(ranges.upgradeCostMin));
            ASSERT_LE(p.unlockPrice, static_cast<float>(ranges.upgradeCostMax));
            // Only the statistics belonging to the kind are checked here; a reactor has none
            // beyond the mass and power tested above and takes the default.
            switch (kind.unitType) {
            case UNIT_SHIP_PART_ENGINE:
                ASSERT_TRUE(within(p.thrust, ranges.thrust));
                break;
            case UNIT_SHIP_PART_TURRET_BASIC:
            case UNIT_SHIP_PART_TURRET_LASER:
            case UNIT_SHIP_PART_TURRET_MISSILE:
                ASSERT_TRUE(within(p.damage, ranges.damage));
                ASSERT_TRUE(within(p.range, ranges.range));
                ASSERT_TRUE(within(p.fireRate, ranges.fireRate));
                ASSERT_GE(p.barrelCount, 1);
                break;
            case UNIT_SHIP_PART_SHIELD_GENERATOR:
                ASSERT_TRUE(within(p.shieldStrength, ranges.strength));
                ASSERT_TRUE(within(p.fov, ranges.arc));
                ASSERT_TRUE(within(p.rechargeRate, ranges.rechargeRate));
                break;
            case UNIT_SHIP_PART_DAMAGE_ABSORBER:
                ASSERT_TRUE(within(p.absorberStrength, ranges.strength));
                break;
            default:
                break;
            }
        }
    }
}

TEST_F(PartGeneratorsTest, AnEmptyBalanceStillGivesFiniteParts) {
    loadBalance(Json::Value(Json::objectValue));
    for (const GeneratedKindSize& kind : generatedKindsAndSizes()) {
        const GeneratedPart p = generatorOf(kind.unitType)(kind.sizePixels, 1.0f);
        for (float number : numbersOf(p)) {
            // Refuses NaN as well as infinity, the results a division by a range of zero width
            // would give.
            EXPECT_TRUE(std::isfinite(number)) << kind.unitType << " at " << kind.sizePixels;
        }
        // The spread is a share of the minimum price, so a minimum of 0 gives 0 whatever is drawn.
        EXPECT_EQ(p.partPrice, 0.0f);
    }
    // A size the kind is not generated at: zero statistics, logged.
    loadBalance(plainRanges());
    LogCapture capture;
    const GeneratedPart odd = generateReactor(128, 1.0f);
    EXPECT_EQ(odd.mass, 0.0f);
    EXPECT_EQ(odd.score, 0.0f);
    // 18 is the reactor's unit type; the call still returns a part, so the log is what tells the
    // caller's mistake.
    EXPECT_TRUE(capture.contains("NO PART OF TYPE 18 IS GENERATED AT SIZE 128"));
}

TEST_F(PartGeneratorsTest, TheFirstPartOfARunLoadsTheDecorImagesOnce) {
    std::vector<std::string> loaded;
    setPartDecorSpriteLoader([&loaded](const std::string& file) {
        loaded.push_back(file);
        // The autorelease pool keeps a reference to the object until it is cleared, which matters
        // for the count checked below.
        return engine::autoreleased(new engine::Object());
    });
    {
        LogCapture capture;
        // Constructing a part is enough to trigger the loading; no generator is called.
        GeneratedPart first;
        EXPECT_EQ(capture.lines(),
                  (std::vector<std::string>{"CREATING PART DECOR SPRITE: 0", "CREATING PART DECOR SPRITE: 1"}));
    }
    {
        LogCapture capture;
        GeneratedPart second;
        GeneratedPart copy = second;
        EXPECT_TRUE(capture.lines().empty());
    }
    // The loader holds a reference to the local list, so it must be taken out before the test
    // ends.
    setPartDecorSpriteLoader(nullptr);
    // Drops the pool's references first, so that the count of 1 below is the one held by the decor
    // sprites themselves.
    engine::AutoreleasePoolStack::instance()->currentPool()->clear();
    EXPECT_EQ(loaded, (std::vector<std::string>{"part_decor_hex_big.png", "part_decor_hex_small.png"}));
    ASSERT_EQ(partDecorSprites().size(), 2u);
    for (const auto& [key, sprite] : partDecorSprites()) {
        EXPECT_EQ(sprite->referenceCount(), 1) << "kept for the rest of the run";
    }
    engine::AutoreleasePoolStack::purge();
}
