/*
 * Generates galaxy queens from a score, a type and a seed and checks the queen strain, its child
 * strains and the log lines that come with them. The fixture loads the shipped balance and shapes
 * and sets the process-wide state (profile, texture counter, part lookup, icon renderer) to a
 * known start. The tests read the same live balance as the generator, so expected values follow
 * the balance file instead of being copied from it. Later tests change that balance, the scores or
 * the shapes to reach the limits, and the fixture puts the balance back after each test.
 */
#include <gtest/gtest.h>
#include <json/value.h>

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ProfileTestSupport.h"
#include "game/battle/EnemyStrain.h"
#include "game/galaxy/GalaxyQueen.h"
#include "game/galaxy/QueenGeneration.h"
#include "game/galaxy/QueenIcon.h"
#include "game/graphics/EnemyShapeLibrary.h"
#include "game/gui/ColorHelpers.h"
#include "game/shell/EnemyBalance.h"
#include "game/shell/FileValueRanges.h"
#include "game/shell/JsonIo.h"
#include "support/LogCapture.h"

using engine::Point;
using game::EnemyClass;
using game::EnemyStrain;
using game::GalaxyQueen;
using testing_support::LogCapture;

namespace {

const std::string shippedAssets = TESSARY_SOURCE_ASSETS;

// The shipped enemy ranges and shapes, no profile, the texture counter at 0,
// no icon renderer, and a catalogue that knows the queens' turrets.
class QueenGenerationTest : public profile_test::ProfileTest {
protected:
    // Google Test builds a new fixture for each test, so the shape file is read anew each time,
    // before SetUp runs.
    QueenGenerationTest() : shapes_(shippedAssets + "/enemy_shapes.shp") {}

    // The balance is copied before the shipped file is loaded over it; in the other order TearDown
    // would restore the loaded values. A missing key is a fatal failure, and then Google Test
    // skips the test body but still runs TearDown.
    void SetUp() override {
        profile_test::ProfileTest::SetUp();
        savedRanges_ = game::enemyBalance();
        ASSERT_TRUE(
            game::loadEnemyDifficultyRangesFrom(shippedAssets + "/BALANCE/DIFFICULTY.json").missingKeys.empty());
        game::GameState::instance().profile = nullptr;
        game::setQueenTextureCounter(0);
        game::setQueenIconRenderer(nullptr);
        // Part 1 answers with 14 as its first value and every other id with 15, so a lookup in
        // these tests never comes back empty.
        game::setStrainPartLookup([](int32_t partId) {
            return std::optional<game::StrainPartSpec>(game::StrainPartSpec{partId == 1 ? 14 : 15, 7, 1500.0f});
        });
    }
    // Undoes the global state. Clearing the profile here matters when an ASSERT leaves a test
    // early: the test's own profile is a local and is already destroyed, so the global pointer
    // must not outlive it into the next test.
    void TearDown() override {
        game::setStrainPartLookup(nullptr);
        game::GameState::instance().profile = nullptr;
        game::enemyBalance() = savedRanges_;
        profile_test::ProfileTest::TearDown();
    }

    // Each call starts its own generator, so one queen's draws do not shift the next one's. The
    // type is set before generation because it decides whether a supply strain is added. The
    // texture counter is not reset here: without a profile, successive calls get ids 100 apart.
    std::unique_ptr<GalaxyQueen> generate(float score, int queenType, uint32_t seed = 7) {
        auto queen = std::make_unique<GalaxyQueen>();
        queen->queenType = queenType;
        engine::RandomGenerator random(seed);
        game::generateGalaxyQueen(*queen, score, random, shapes_);
        return queen;
    }

    // The queen strain and every child strain as the queens file stores them.
    static std::string strainsJson(const GalaxyQueen& queen) {
        Json::Value all(Json::arrayValue);
        // A new object for each strain, so that no key written by one can remain in the next. The
        // queen strain comes first and the children follow in list order, which makes the order
        // part of the comparison.
        Json::Value object(Json::objectValue);
        queen.queenStrain->writeJson(object);
        all.append(object);
        for (const auto& child : queen.childStrains) {
            Json::Value childObject(Json::objectValue);
            child->writeJson(childObject);
            all.append(childObject);
        }
        return game::writeJsonString(all);
    }

    // Looks for NaN and infinity in these ten statistics and in the hull's points. An empty
    // outline passes, so tests that need a hull check its size as well.
    static bool finite(const EnemyStrain& s) {
        for (float v : {s.strainScore, s.maxSpeed, s.health, s.bulletDamage, s.fireRate, s.attackRange, s.supplyAmount,
                        s.batchInterval, s.swarmGroupSize, s.swarmGroupAvoidanceDistance}) {
            if (!std::isfinite(v)) {
                return false;
            }
        }
        for (const Point& p : s.outline) {
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
                return false;
            }
        }
        return true;
    }

    game::EnemyShapeLibrary shapes_;

private:
    game::EnemyBalance savedRanges_;
};

// The three-term score of light and heavy ships, from its definition.
float swarmScore(const EnemyStrain& s, EnemyClass c) {
    // The terms are worth at most 2, 4 and 2, together 8. A short interval is good, hence the 1
    // minus. With the interval halfway, the batch size at a quarter and the attack range at its
    // maximum the score is 1 + 1 + 2 = 4. Each range must have a MAX above its MIN, or the
    // division is by zero. Any class but Light is measured against the heavy ranges, so supply
    // strains must not be passed in.
    const game::EnemyBalance& b = game::enemyBalance();
    const bool light = c == EnemyClass::Light;
    const float biMin = light ? b.ENEMY_BATCH_INTERVAL_MIN_LIGHT : b.ENEMY_BATCH_INTERVAL_MIN_HEAVY;
    const float biMax = light ? b.ENEMY_BATCH_INTERVAL_MAX_LIGHT : b.ENEMY_BATCH_INTERVAL_MAX_HEAVY;
    const auto bsMin = static_cast<float>(light ? b.ENEMY_BATCH_SIZE_MIN_LIGHT : b.ENEMY_BATCH_SIZE_MIN_HEAVY);
    const auto bsMax = static_cast<float>(light ? b.ENEMY_BATCH_SIZE_MAX_LIGHT : b.ENEMY_BATCH_SIZE_MAX_HEAVY);
    const float arMin = light ? b.ENEMY_ATTACK_RANGE_MIN_LIGHT : b.ENEMY_ATTACK_RANGE_MIN_HEAVY;
    const float arMax = light ? b.ENEMY_ATTACK_RANGE_MAX_LIGHT : b.ENEMY_ATTACK_RANGE_MAX_HEAVY;
    return 2.0f * (1.0f - (s.batchInterval - biMin) / (biMax - biMin)) +
           4.0f * (static_cast<float>(s.batchSize) - bsMin) / (bsMax - bsMin) +
           2.0f * (s.attackRange - arMin) / (arMax - arMin);
}

}  // namespace

// Type 5 adds no supply strain, so the length of the child list equals the count that the score
// gives.
TEST_F(QueenGenerationTest, ScoreDecidesChildStrainsAndTurrets) {
    struct Case {
        float score;
        int children;
        int turrets;
    };
    // The pairs stand on either side of each step: a third child strain comes at 25 and a fourth
    // at 75, while the turret count changes between 33 and 34 and between 66 and 67. Scores 1 and
    // 100 are the ends of the range.
    for (const Case& c : {Case{24, 2, 1}, Case{25, 3, 1}, Case{74.9f, 3, 3}, Case{75, 4, 3}, Case{33, 3, 1},
                          Case{34, 3, 2}, Case{66, 3, 2}, Case{67, 3, 3}, Case{1, 2, 1}, Case{100, 4, 3}}) {
        SCOPED_TRACE(c.score);
        const auto queen = generate(c.score, 5);
        const EnemyStrain& strain = *queen->queenStrain;
        // The count is checked in three places that have to agree: the function, the number stored
        // in the strain and the list that was really built.
        EXPECT_EQ(game::childStrainCountForScore(c.score), c.children);
        EXPECT_EQ(strain.childStrainCount, c.children);
        EXPECT_EQ(static_cast<int>(queen->childStrains.size()), c.children);
        EXPECT_EQ(strain.turretCount, c.turrets);
        EXPECT_EQ(static_cast<int>(strain.turretPlacements.size()), c.turrets);
        EXPECT_EQ(strain.designParts.size(), strain.turretPlacements.size());
        // Two or three child strains use three doors, four use five.
        EXPECT_EQ(strain.doorPoints.size(), c.children == 4 ? 5u : 3u);
    }
}

TEST_F(QueenGenerationTest, QueenOfTypeSixHasThreeChildStrainsAndASupplyStrainAtTheRearDoor) {
    // Created before the queen, so that it catches the lines logged while she is generated.
    LogCapture log;
    const auto queen = generate(50.0f, 6);
    const EnemyStrain& strain = *queen->queenStrain;
    const game::EnemyBalance& b = game::enemyBalance();

    // Score 50 lies from 25 up to 75 and gives three child strains; type 6 adds the supply strain
    // as the fourth and last.
    ASSERT_EQ(queen->childStrains.size(), 4u);
    ASSERT_EQ(strain.childStrains.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        // The queen owns the child strains through unique pointers, while the queen strain holds
        // plain pointers to the same objects. Those pointers are good only as long as the queen's
        // list keeps its strains.
        EXPECT_EQ(strain.childStrains[i], queen->childStrains[i].get()) << "the queen strain lists the queen's strains";
        EXPECT_EQ(queen->childStrains[i]->unitType, 10);
        EXPECT_EQ(queen->childStrains[i]->strainScore, 50.0f);
    }
    const EnemyStrain& first = *queen->childStrains[0];
    const EnemyStrain& second = *queen->childStrains[1];
    const EnemyStrain& third = *queen->childStrains[2];
    const EnemyStrain& supply = *queen->childStrains[3];
    EXPECT_EQ(first.enemyClass, static_cast<int>(EnemyClass::Light));
    EXPECT_EQ(supply.enemyClass, static_cast<int>(EnemyClass::Supply));
    EXPECT_EQ(first.spawnPoint, strain.doorPoints[1]);
    EXPECT_EQ(second.spawnPoint, strain.doorPoints[1]) << "with three child strains the first two share door 1";
    EXPECT_EQ(third.spawnPoint, strain.doorPoints[2]);
    EXPECT_EQ(supply.spawnPoint, strain.doorPoints[0]);

    EXPECT_EQ(supply.attackRange, b.ENEMY_ATTACK_RANGE_MIN_SUPPLY);
    EXPECT_TRUE(log.contains("STRAIN ATTACK RANGE: 0.000000"));
    EXPECT_GE(supply.supplyAmount, b.ENEMY_SUPPLY_AMOUNT_MIN);
    EXPECT_LE(supply.supplyAmount, b.ENEMY_SUPPLY_AMOUNT_MAX);
    EXPECT_EQ(supply.turretPlacements.size(), 1u);
    EXPECT_EQ(supply.turretPlacements[0].partId, 0);
    EXPECT_TRUE(first.turretPlacements.empty()) << "light ships carry no turret";

    EXPECT_EQ(strain.unitType, 22);
    EXPECT_EQ(strain.enemyClass, 6);
    EXPECT_EQ(strain.color, game::colorFromHsl(15, 100, 50));
    EXPECT_EQ(strain.reactorPositions.size(), 1u);
    EXPECT_EQ(strain.enginePositions.size(), 1u);
    EXPECT_EQ(queen->health, strain.health);
    // The score counts as a share of 100, so 50 gives exactly half of the range. Counting from 1
    // would give (50 - 1) / 99, about 0.495, and fail here. With a range of 100 to 300 the health
    // would be 200.
    EXPECT_FLOAT_EQ(strain.health, (b.QUEEN_HEALTH_MAX - b.QUEEN_HEALTH_MIN) * 0.5f + b.QUEEN_HEALTH_MIN);
    EXPECT_FLOAT_EQ(queen->galaxyAttack,
                    (b.QUEEN_GALAXY_ATTACK_MAX - b.QUEEN_GALAXY_ATTACK_MIN) * 0.5f + b.QUEEN_GALAXY_ATTACK_MIN);
    EXPECT_EQ(queen->queenScore, 50.0f);
    EXPECT_EQ(queen->spriteName, "-") << "no renderer, no icon";
    EXPECT_TRUE(log.contains("QUEEN CREATION DURATION:"));
}

// Score 20 is below 25 and gives two child strains, so a supply strain makes three. It is added at
// the end, which is why looking at the last entry is enough to tell.
TEST_F(QueenGenerationTest, OnlyTypesSixAndEightGetASupplyStrain) {
    for (int type : {5, 6, 7, 8}) {
        const auto queen = generate(20.0f, type);
        const bool supply = type == 6 || type == 8;
        ASSERT_EQ(queen->childStrains.size(), supply ? 3u : 2u) << type;
        // Compares two truth values, so it also fails when a type without a supply strain ends in
        // one.
        EXPECT_EQ(queen->childStrains.back()->enemyClass == static_cast<int>(EnemyClass::Supply), supply);
    }
}

TEST_F(QueenGenerationTest, TextureIdsFollowTheCountOfCreatedQueens) {
    game::PlayerProfile profile("Ada", scheme());
    profile.queensCreated = 3;
    game::GameState::instance().profile = &profile;
    const auto queen = generate(80.0f, 8);
    // The id is 9000 plus 100 for each queen created before: 3 gives 9300. The child strains take
    // the ids after it, and the step of 100 keeps them clear of the next queen's.
    EXPECT_EQ(queen->queenStrain->textureId, 9300);
    EXPECT_EQ(queen->queenStrain->textureFileName, "QUEEN_TEXTURE_9300.png");
    // Score 80 gives four child strains and type 8 adds the supply strain, so the ids run from
    // 9301 to 9305.
    ASSERT_EQ(queen->childStrains.size(), 5u);
    for (std::size_t i = 0; i < queen->childStrains.size(); ++i) {
        EXPECT_EQ(queen->childStrains[i]->textureId, 9301 + static_cast<int>(i));
        EXPECT_EQ(queen->childStrains[i]->textureFileName, "ENEMY_TEXTURE_" + std::to_string(9301 + i) + ".png");
    }

    // A count from a damaged player file that would overflow the ids numbers
    // with the process counter instead.
    profile.queensCreated = std::numeric_limits<int32_t>::max();
    // 2147483647 times 100 does not fit in 32 bits. The answer of 9000 also shows that the queen
    // numbered by the profile left the process counter at 0; this call then moves it on to 1.
    EXPECT_EQ(game::nextQueenTextureId(), 9000);

    // Without a profile the process-wide counter numbers them.
    game::GameState::instance().profile = nullptr;
    // The call above used up 9000, so the two queens here get the next two ids, in this order.
    EXPECT_EQ(generate(50.0f, 5)->queenStrain->textureId, 9100);
    EXPECT_EQ(generate(50.0f, 5)->queenStrain->textureId, 9200);
}

TEST_F(QueenGenerationTest, OneSeedGivesOneQueen) {
    for (int type : {5, 8}) {
        // The counter goes back to 0 before each queen, so that all three get the same texture
        // ids. Otherwise the ids would differ from queen to queen, and the last comparison could
        // pass without the seed having changed anything.
        game::setQueenTextureCounter(0);
        const auto first = generate(63.0f, type, 4242);
        game::setQueenTextureCounter(0);
        const auto second = generate(63.0f, type, 4242);
        EXPECT_EQ(strainsJson(*first), strainsJson(*second));
        game::setQueenTextureCounter(0);
        const auto other = generate(63.0f, type, 4243);
        EXPECT_NE(strainsJson(*first), strainsJson(*other));
    }
}

// Runs five scores with three seeds each. Type 8 is used so that every queen also has a supply
// strain. The seeds are fixed, so a failure comes back on each run, and the trace names the score,
// seed and class.
TEST_F(QueenGenerationTest, ChildStrainsStayInTheirRangesAndNearTheirTargetScore) {
    const game::EnemyBalance& b = game::enemyBalance();
    for (float score : {1.0f, 30.0f, 55.0f, 80.0f, 100.0f}) {
        for (uint32_t seed : {1u, 2u, 3u}) {
            const auto queen = generate(score, 8, seed);
            EXPECT_EQ(queen->childStrains.front()->enemyClass, 0) << "the first child strain is always light";
            for (const auto& child : queen->childStrains) {
                const EnemyStrain& s = *child;
                const auto c = static_cast<EnemyClass>(s.enemyClass);
                SCOPED_TRACE(testing::Message() << "score " << score << " seed " << seed << " class " << s.enemyClass);
                ASSERT_TRUE(finite(s));
                EXPECT_GE(s.swarmGroupSize, 5.0f);
                EXPECT_LE(s.swarmGroupSize, 50.0f);
                EXPECT_GE(s.swarmGroupAvoidanceDistance, 200.0f);
                EXPECT_LE(s.swarmGroupAvoidanceDistance, 2000.0f);
                EXPECT_EQ(s.bulletLifeTime, 5.0f);
                EXPECT_EQ(s.lineWidth, 5);
                EXPECT_EQ(s.swarmGroupRadius, 1000.0f);
                EXPECT_GE(s.outline.size(), 3u);
                if (c == EnemyClass::Light) {
                    EXPECT_GE(s.bulletDamage, b.ENEMY_LASER_DAMAGE_MIN_LIGHT);
                    EXPECT_LE(s.bulletDamage, b.ENEMY_LASER_DAMAGE_MAX_LIGHT);
                    EXPECT_GE(s.targetSize, static_cast<int>(b.ENEMY_SIZE_MIN_LIGHT));
                    // Target sizes are whole numbers, so the limits from the balance are truncated
                    // before comparing. At score 100 the size must be the maximum itself and not
                    // merely lie below it.
                    EXPECT_LE(s.targetSize, static_cast<int>(b.ENEMY_SIZE_MAX_LIGHT));
                    if (score == 100.0f) {
                        EXPECT_EQ(s.targetSize, static_cast<int>(b.ENEMY_SIZE_MAX_LIGHT));
                    }
                }
                if (c == EnemyClass::Heavy) {
                    EXPECT_GE(s.bulletDamage, b.ENEMY_BULLET_DAMAGE_MIN_HEAVY);
                    EXPECT_LE(s.bulletDamage, b.ENEMY_BULLET_DAMAGE_MAX_HEAVY);
                    EXPECT_GE(s.health, b.ENEMY_HEALTH_MIN_HEAVY);
                    EXPECT_LE(s.health, b.ENEMY_HEALTH_MAX_HEAVY);
                }
                // Supply strains are kept out of the score check below, since swarmScore knows
                // only the light and heavy ranges.
                if (c == EnemyClass::Supply) {
                    EXPECT_EQ(s.attackRange, b.ENEMY_ATTACK_RANGE_MIN_SUPPLY);
                    EXPECT_GE(s.batchInterval, b.ENEMY_BATCH_INTERVAL_MIN_SUPPLY);
                    EXPECT_LE(s.batchInterval, b.ENEMY_BATCH_INTERVAL_MAX_SUPPLY);
                    if (score == 100.0f) {
                        EXPECT_EQ(s.targetSize, static_cast<int>(b.ENEMY_SIZE_MAX_SUPPLY));
                    }
                } else if (score <= 80.0f) {
                    // The best of 1000 candidates lies close to the target
                    // between the worst (0) and the best (8) score; the
                    // truncated batch size all but never reaches its maximum,
                    // so the top scores stay out of reach.
                    EXPECT_NEAR(swarmScore(s, c), 8.0f * score / 100.0f, 0.6f);
                }
                // The number of batches grows with the score between the light MIN and MAX, for
                // every class, and is then truncated. With a range of 2 to 10, score 30 gives 8 *
                // 30 / 100 + 2 = 4.4, so 4.
                const int multiplier = static_cast<int>(static_cast<float>(b.ENEMY_BATCH_COUNT_IN_STRAIN_MAX_LIGHT -
                                                                           b.ENEMY_BATCH_COUNT_IN_STRAIN_MIN_LIGHT) *
                                                            score / 100.0f +
                                                        static_cast<float>(b.ENEMY_BATCH_COUNT_IN_STRAIN_MIN_LIGHT));
                // The cap may come from a batch size whose fraction has not been cut yet, so it is
                // held between two products. With 4 batches and a stored size of 7, caps from 28
                // to 31 pass.
                EXPECT_GE(s.unitCap, multiplier * s.batchSize);
                EXPECT_LT(s.unitCap, multiplier * (s.batchSize + 1));
            }
        }
    }
}

TEST_F(QueenGenerationTest, SupplyScoreWeighsEachStatisticAgainstTheHeavyRanges) {
    const game::EnemyBalance& b = game::enemyBalance();
    // The batch interval comes last and runs the other way: the shortest interval belongs to the
    // best strain, so MIN is passed here and MAX for the worst.
    const float best = game::supplyStrainScore(b.ENEMY_SUPPLY_AMOUNT_MAX, b.ENEMY_BULLET_DAMAGE_MAX_HEAVY,
                                               b.ENEMY_BULLET_FIRE_RATE_MAX_HEAVY, b.ENEMY_HEALTH_MAX_HEAVY,
                                               b.ENEMY_BATCH_SIZE_MAX_HEAVY, b.ENEMY_VELOCITY_MAX_HEAVY,
                                               b.ENEMY_BATCH_INTERVAL_MIN_HEAVY);
    const float worst = game::supplyStrainScore(b.ENEMY_SUPPLY_AMOUNT_MIN, b.ENEMY_BULLET_DAMAGE_MIN_HEAVY,
                                                b.ENEMY_BULLET_FIRE_RATE_MIN_HEAVY, b.ENEMY_HEALTH_MIN_HEAVY,
                                                b.ENEMY_BATCH_SIZE_MIN_HEAVY, b.ENEMY_VELOCITY_MIN_HEAVY,
                                                b.ENEMY_BATCH_INTERVAL_MAX_HEAVY);
    EXPECT_FLOAT_EQ(best, 26.0f);
    EXPECT_FLOAT_EQ(worst, 0.0f);
    // Half the supply range alone is worth 5.
    const float half = game::supplyStrainScore((b.ENEMY_SUPPLY_AMOUNT_MIN + b.ENEMY_SUPPLY_AMOUNT_MAX) / 2.0f,
                                               b.ENEMY_BULLET_DAMAGE_MIN_HEAVY, b.ENEMY_BULLET_FIRE_RATE_MIN_HEAVY,
                                               b.ENEMY_HEALTH_MIN_HEAVY, b.ENEMY_BATCH_SIZE_MIN_HEAVY,
                                               b.ENEMY_VELOCITY_MIN_HEAVY, b.ENEMY_BATCH_INTERVAL_MAX_HEAVY);
    // All the other statistics stand at their worst and add 0, so the full supply range is worth
    // 10 and the other six share the remaining 16 of the 26.
    EXPECT_FLOAT_EQ(half, 5.0f);
}

TEST_F(QueenGenerationTest, ParametersAndChildStrainsRefuseScoresOutsideTheRange) {
    GalaxyQueen queen;
    // Both functions are called without the full generation, so the queen strain is made by hand.
    // The health of 123 is a marker: it must still be there after all the refusals.
    queen.queenStrain = std::make_unique<EnemyStrain>();
    queen.queenStrain->health = 123.0f;
    engine::RandomGenerator random(3);
    // 0.99 and 100.5 lie just outside the accepted 1 to 100. NaN needs its own case because every
    // ordered comparison with it is false, so a check for below 1 or above 100 alone would let it
    // through.
    for (float score : {0.0f, 0.99f, 100.5f, -4.0f, std::numeric_limits<float>::quiet_NaN()}) {
        LogCapture log;
        // An unchanged generator state means that a refused call does not shift the random
        // sequence for whatever is generated next.
        const uint32_t before = random.state();
        EXPECT_EQ(game::computeQueenParameters(queen, score, random), -1.0f);
        EXPECT_TRUE(log.contains("ERROR IN QUEEN SCORE"));
        game::generateChildStrain(queen, EnemyClass::Light, {1.0f, 2.0f}, score, random, shapes_);
        EXPECT_TRUE(log.contains("ERROR IN STRAIN SCORE!"));
        EXPECT_EQ(random.state(), before) << "a refusal draws nothing";
    }
    EXPECT_EQ(queen.queenStrain->health, 123.0f);
    EXPECT_TRUE(queen.childStrains.empty());
    // The lowest accepted score returns 0, so callers can tell success from the -1 of a refusal.
    EXPECT_EQ(game::computeQueenParameters(queen, 1.0f, random), 0.0f);
}

// The full generation does not refuse such scores as its two steps do. It logs them and moves them
// to the nearer end of the range, with NaN going to 1.
TEST_F(QueenGenerationTest, ScoresOutsideTheRangeStillGiveACompleteQueen) {
    struct Case {
        float score;
        float generatedFor;
    };
    for (const Case& c :
         {Case{0.0f, 1.0f}, Case{-50.0f, 1.0f}, Case{250.0f, 100.0f},
          Case{std::numeric_limits<float>::quiet_NaN(), 1.0f}, Case{std::numeric_limits<float>::infinity(), 100.0f}}) {
        SCOPED_TRACE(c.score);
        LogCapture log;
        const auto queen = generate(c.score, 6);
        EXPECT_TRUE(log.contains("OUTSIDE 1 TO 100"));
        EXPECT_EQ(queen->queenScore, c.generatedFor);
        EXPECT_EQ(queen->queenStrain->strainScore, c.generatedFor);
        EXPECT_GT(queen->health, 0.0f);
        EXPECT_GE(queen->queenStrain->outline.size(), 3u);
        // Score 1 gives two child strains and score 100 gives four; the supply strain of type 6
        // makes them 3 and 5.
        EXPECT_EQ(queen->childStrains.size(), c.generatedFor == 1.0f ? 3u : 5u);
        EXPECT_TRUE(finite(*queen->queenStrain));
        for (const auto& child : queen->childStrains) {
            EXPECT_TRUE(finite(*child));
        }
    }
}

TEST_F(QueenGenerationTest, EmptyBalanceRangesGiveFiniteValues) {
    // Every MAX equal to its MIN: each statistic takes that value and every
    // normalised term counts 0 instead of dividing by zero.
    game::EnemyBalance& b = game::enemyBalance();
    // These writes go through a reference into the live balance that the generator reads. TearDown
    // puts the saved copy back.
    b.QUEEN_SIZE_MAX = b.QUEEN_SIZE_MIN;
    b.QUEEN_VELOCITY_MAX = b.QUEEN_VELOCITY_MIN;
    b.QUEEN_HEALTH_MAX = b.QUEEN_HEALTH_MIN;
    b.ENEMY_BATCH_INTERVAL_MAX_LIGHT = b.ENEMY_BATCH_INTERVAL_MIN_LIGHT;
    b.ENEMY_BATCH_SIZE_MAX_LIGHT = b.ENEMY_BATCH_SIZE_MIN_LIGHT;
    b.ENEMY_ATTACK_RANGE_MAX_LIGHT = b.ENEMY_ATTACK_RANGE_MIN_LIGHT;
    b.ENEMY_SIZE_MAX_LIGHT = b.ENEMY_SIZE_MIN_LIGHT;
    b.ENEMY_BATCH_INTERVAL_MAX_HEAVY = b.ENEMY_BATCH_INTERVAL_MIN_HEAVY;
    b.ENEMY_BATCH_SIZE_MAX_HEAVY = b.ENEMY_BATCH_SIZE_MIN_HEAVY;
    b.ENEMY_BULLET_DAMAGE_MAX_HEAVY = b.ENEMY_BULLET_DAMAGE_MIN_HEAVY;
    b.ENEMY_BULLET_FIRE_RATE_MAX_HEAVY = b.ENEMY_BULLET_FIRE_RATE_MIN_HEAVY;
    b.ENEMY_HEALTH_MAX_HEAVY = b.ENEMY_HEALTH_MIN_HEAVY;
    b.ENEMY_VELOCITY_MAX_HEAVY = b.ENEMY_VELOCITY_MIN_HEAVY;
    b.ENEMY_SUPPLY_AMOUNT_MAX = b.ENEMY_SUPPLY_AMOUNT_MIN;

    const auto queen = generate(70.0f, 8);
    EXPECT_EQ(queen->queenStrain->targetSize, static_cast<int>(b.QUEEN_SIZE_MIN));
    EXPECT_EQ(queen->queenStrain->maxSpeed, b.QUEEN_VELOCITY_MIN);
    EXPECT_EQ(queen->queenStrain->health, b.QUEEN_HEALTH_MIN);
    EXPECT_TRUE(finite(*queen->queenStrain));
    for (const auto& child : queen->childStrains) {
        EXPECT_TRUE(finite(*child));
        if (child->enemyClass == static_cast<int>(EnemyClass::Light)) {
            EXPECT_EQ(child->batchInterval, b.ENEMY_BATCH_INTERVAL_MIN_LIGHT);
            EXPECT_EQ(child->targetSize, static_cast<int>(b.ENEMY_SIZE_MIN_LIGHT));
        }
    }
    // With the heavy and supply ranges collapsed, these arguments need not match any range. The
    // value of the result does not matter here, only that no term became infinite or NaN.
    EXPECT_TRUE(std::isfinite(game::supplyStrainScore(1, 2, 3, 4, 5, 6, 7)));
    EXPECT_EQ(game::queenIconSize(static_cast<float>(queen->queenStrain->targetSize)), 64.0f);

    // A balance never read (all zero) is as finite.
    b = game::EnemyBalance{};
    // The reference still names the live balance, so this queen is generated from the emptied
    // values and not from a local copy.
    const auto unread = generate(40.0f, 6);
    EXPECT_TRUE(finite(*unread->queenStrain));
    for (const auto& child : unread->childStrains) {
        EXPECT_TRUE(finite(*child));
    }
}

TEST_F(QueenGenerationTest, WithoutShapesTheQueenIsGeneratedWithoutHulls) {
    testing_support::TempDir dir;
    // The temporary folder holds no such file, so the library stays empty. The fixture's generate
    // always uses the shipped shapes, which is why the queen is built step by step here.
    const game::EnemyShapeLibrary empty(dir.file("missing.shp"));
    auto queen = std::make_unique<GalaxyQueen>();
    queen->queenType = 6;
    engine::RandomGenerator random(9);
    LogCapture log;
    game::generateGalaxyQueen(*queen, 60.0f, random, empty);
    EXPECT_TRUE(log.contains("EMPTY SHAPE SET"));
    EXPECT_TRUE(queen->queenStrain->outline.empty());
    EXPECT_TRUE(queen->queenStrain->doorPoints.empty());
    // Score 60 and type 6 still give three child strains and a supply strain: the missing hulls
    // cost no strain. Without doors each one spawns at the origin.
    ASSERT_EQ(queen->childStrains.size(), 4u);
    for (const auto& child : queen->childStrains) {
        EXPECT_EQ(child->spawnPoint, Point(0.0f, 0.0f));
        EXPECT_TRUE(child->outline.empty());
    }
    EXPECT_GT(queen->health, 0.0f);
}

TEST_F(QueenGenerationTest, IconGoesThroughTheRegisteredRenderer) {
    std::vector<int> rendered;
    // The renderer gets a queen whose texture id is already set, and it sets the sprite name
    // itself. It holds a reference to the local vector, so it is unregistered before the test
    // ends.
    game::setQueenIconRenderer([&rendered](GalaxyQueen& queen) {
        rendered.push_back(queen.queenStrain->textureId);
        queen.spriteName = "drawn.png";
        return std::string("PLAYERS/x/QUEEN_ICONS/drawn.png");
    });
    const auto queen = generate(45.0f, 7);
    // Comparing the whole vector also proves that the renderer ran exactly once; 9000 is the first
    // id of a counter at 0.
    EXPECT_EQ(rendered, std::vector<int>{9000});
    EXPECT_EQ(queen->spriteName, "drawn.png");
    game::setQueenIconRenderer(nullptr);
}

TEST_F(QueenGenerationTest, AFileOfABillionTurretCountsGeneratesQueensWithAFewLogLines) {
    // The balance file as shipped but for the turret range's start.
    std::string text = profile_test::readFile(shippedAssets + "/BALANCE/DIFFICULTY.json");
    const std::string key = "\"QUEEN_TURRETS_MIN\"";
    const std::size_t at = text.find(key);
    ASSERT_NE(at, std::string::npos);
    // The value ends at the first comma, line break or closing brace after the key. That character
    // is kept, so the replaced text is still valid JSON around the new number.
    const std::size_t valueEnd = text.find_first_of(",\n}", at + key.size());
    text.replace(at, valueEnd - at, key + ": -1e9");
    folder.write("DIFFICULTY.json", text);

    // Lines are counted as they come: past a bound the generation is stopped
    // rather than left to run for hours.
    int turretLines = 0;
    // Only matching lines are counted, as the increment stands behind the &&. The exception leaves
    // the generator through the log call and turns an endless loop into a failed EXPECT_NO_THROW.
    engine::setLogSink([&turretLines](const std::string& line) {
        if (line.find("POSSIBLE TURRET COUNT") != std::string::npos && ++turretLines > 1000) {
            throw std::runtime_error("turret counts without end");
        }
    });
    const game::BalanceLoadReport report = game::loadEnemyDifficultyRangesFrom(folder.file("DIFFICULTY.json"));
    // The reader names the key whose value it had to hold and stores 0 in place of -1e9.
    EXPECT_EQ(report.heldKeys, std::vector<std::string>{"QUEEN_TURRETS_MIN"});
    EXPECT_EQ(game::enemyBalance().QUEEN_TURRETS_MIN, 0);
    EXPECT_NO_THROW(generate(50.0f, 6));
    // 0 and 2 of the range 0 to 3.
    EXPECT_EQ(turretLines, 2);

    // A range set past the reader is listed no further than a queen's turrets.
    game::enemyBalance().QUEEN_TURRETS_MIN = -1000000000;
    // The distance from -1000000000 to 2147483647 is 3147483647, more than a 32-bit int can hold,
    // so this pair also tries the arithmetic on the range.
    game::enemyBalance().QUEEN_TURRETS_MAX = 2147483647;
    turretLines = 0;
    EXPECT_NO_THROW(generate(50.0f, 6));
    // The sink refers to the local turretLines and must be gone before that variable is.
    engine::setLogSink(nullptr);
    EXPECT_GT(turretLines, 0);
    // Possible counts go up in steps of two, so a list that ends at the largest part count has
    // about half as many lines; the 2 leaves room at the ends.
    EXPECT_LE(turretLines, game::maxQueenPartCount / 2 + 2);
}
