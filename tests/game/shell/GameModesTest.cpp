/*
 * Checks the rules that differ between game modes: starting metal, the size class of queen fleets
 * by turn, the queens of each wave, sandbox queens and the waves mode top-up. The fixture loads
 * small balance tables and replaces the queen services, so an order for a queen is recorded
 * instead of building one. Results come back partly in the profile and partly in globals such as
 * GameMode, difficultyRamp and maxQueenFleetClass, so a test sets the globals it depends on before
 * it calls the game code. Wave queens are drawn from the profile's seed and wave number, which
 * lets a test repeat the draws with its own generator.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ProfileTestSupport.h"
#include "support/LogCapture.h"

using namespace game;
using namespace profile_test;
using testing_support::LogCapture;

namespace {

class GameModesTest : public ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        DifficultyBalance& balance = difficultyBalance();
        balance.DIFFICULTY_MAX_REACH_TURN = 40.0f;
        balance.MAX_NUMBER_OF_QUEENS_PER_SYSTEM_AT_STRAT = 1;
        balance.TURN_NUMBER_WHEN_MAX_QUEEN_COUNT_INCREASED_TO_2 = 10;
        balance.TURN_NUMBER_WHEN_MAX_QUEEN_COUNT_INCREASED_TO_3 = 20;
        balance.TURN_NUMBER_WHEN_MAX_QUEEN_COUNT_INCREASED_TO_4 = 30;
        balance.WAVE_LIMIT_QUEEN_SCORE_MIN_REACHES_MAX = 20;
        balance.WAVE_LIMIT_QUEEN_SCORE_MAX_REACEHS_MAX = 10;
        // Keys are wave numbers and an entry holds from its wave onwards. Wave 3 therefore gets 2
        // queens and wave 6 or later 4, while the types add up: wave 3 may use 5 and 7, and wave 4
        // adds 6.
        balance.wavesQueenCountIncrease = {{1, 1}, {3, 2}, {6, 4}};
        balance.wavesQueenTypeIncrease = {{1, 5}, {2, 7}, {4, 6}};

        ProfileServices& services = profileServices();
        services.createWaveQueen = [this](const WaveQueenOrder& order) {
            orders.push_back(order);
            // Gives each queen a distinct pointer that is not null, 0x1008 for the first and
            // 0x1010 for the second. They point at nothing, so they may be stored and compared but
            // not dereferenced.
            return reinterpret_cast<GalaxyQueen*>(0x1000 + 8 * orders.size());
        };
        services.destroyGalaxyQueen = [this](GalaxyQueen* queen) { destroyed.push_back(queen); };
        profile = std::make_unique<PlayerProfile>("Ada", scheme());
    }
    void TearDown() override {
        // Members are destroyed in reverse order, so without this reset the profile would outlive
        // orders and destroyed, which the hooks write to.
        profile.reset();
        ProfileTest::TearDown();
    }

    std::unique_ptr<PlayerProfile> profile;
    std::vector<WaveQueenOrder> orders;
    std::vector<GalaxyQueen*> destroyed;
};

TEST_F(GameModesTest, ModeSetsTheStartingMetalOnlyOnce) {
    setGameMode(gameModeWaves, profile.get());
    EXPECT_EQ(GameMode, gameModeWaves);
    EXPECT_EQ(profile->resourceCap, 8000);
    EXPECT_EQ(profile->resourceAmount, 6000.0f);
    EXPECT_FALSE(profile->firstCreated);

    // Both values are changed so that the second call shows which one it writes: the amount stays
    // at 123 because firstCreated is now false, while the cap goes back to 8000.
    profile->resourceAmount = 123.0f;
    profile->resourceCap = 1;
    setGameMode(gameModeWaves, profile.get());
    EXPECT_EQ(profile->resourceAmount, 123.0f) << "a loaded profile keeps its metal";
    EXPECT_EQ(profile->resourceCap, 8000) << "a waves profile always gets the waves cap";

    setGameMode(gameModeConquest, profile.get());
    EXPECT_EQ(profile->resourceCap, 8000) << "conquest sets its cap only for a new profile";

    PlayerProfile conquest("Bob", scheme());
    setGameMode(gameModeConquest, &conquest);
    EXPECT_EQ(conquest.resourceCap, 3000);
    EXPECT_EQ(conquest.resourceAmount, 1200.0f);
}

TEST_F(GameModesTest, InvalidModeIsLoggedAndStoredWithoutResources) {
    LogCapture capture;
    setGameMode(7, profile.get());
    EXPECT_TRUE(capture.contains("GAME MODE SET TO: 7"));
    EXPECT_TRUE(capture.contains("NOT VALID GAME MODE!"));
    EXPECT_EQ(GameMode, 7);
    // 3000 and 1500 are what the new profile already had, so an unknown mode changes the global
    // and leaves the profile's metal alone.
    EXPECT_EQ(profile->resourceCap, 3000);
    EXPECT_EQ(profile->resourceAmount, 1500.0f);

    // Without a profile the call still has to set the global mode.
    setGameMode(gameModeWaves, nullptr);
    EXPECT_EQ(GameMode, gameModeWaves);
}

TEST_F(GameModesTest, QueenFleetClassFollowsTheTurnThresholds) {
    // A ceiling of 2.0 keeps the class given by the turn even though no system has a fleet or
    // fort. At 1.0 the same turns would fall back to the starting class, as the next test shows.
    difficultyCeiling = 2.0f;
    struct Case {
        int32_t turnAfter;
        int32_t fleetClass;
    };
    // Class 2 begins on the turn after its threshold, so turn 10 still gives 1 and turn 11 gives
    // 2, while classes 3 and 4 begin on turns 20 and 30 themselves.
    for (const Case& c : {Case{10, 1}, Case{11, 2}, Case{20, 3}, Case{29, 3}, Case{30, 4}, Case{80, 4}}) {
        SCOPED_TRACE(c.turnAfter);
        // updateMaxQueenFleetState advances the turn before it looks at the thresholds, so the
        // count starts one lower than the turn under test.
        profile->turnCount = c.turnAfter - 1;
        profile->nukeUsed = profile->droneUsed = profile->empUsed = true;
        updateMaxQueenFleetState(*profile);
        EXPECT_EQ(profile->turnCount, c.turnAfter);
        EXPECT_EQ(maxQueenFleetClass, c.fleetClass);
        EXPECT_FALSE(profile->nukeUsed || profile->droneUsed || profile->empUsed);
        // The ramp grows evenly up to turn 40 and then stays at the ceiling: turn 10 gives 2.0 *
        // 10 / 40 = 0.5, and turn 80 gives 2.0.
        EXPECT_FLOAT_EQ(difficultyRamp, 2.0f * std::min(static_cast<float>(c.turnAfter) / 40.0f, 1.0f));
    }
}

TEST_F(GameModesTest, LowDifficultyFallsBackToTheStartingClassWithoutAFleetOrFort) {
    difficultyCeiling = 1.0f;
    profile->turnCount = 35;
    LogCapture capture;
    updateMaxQueenFleetState(*profile);
    EXPECT_EQ(maxQueenFleetClass, 1);
    EXPECT_TRUE(capture.contains("MAX_QUEEN_FLEET_STATE_PAKOTETTU ARVOON: 1"));
    // Turn 35 becomes 36, and 36 / 40 of the ceiling 1.0 is 0.9. The fallback depends on the
    // ceiling and not on this ramp, since turn 11 under a ceiling of 2.0 has a ramp of only 0.55
    // and keeps its class.
    EXPECT_TRUE(capture.contains("TURN COUNT: 36  DIFFICULTY: 0.900000  MAX_QUEEN_FLEET_SIZE: 1"));
}

TEST_F(GameModesTest, TheFirstFleetOrFortInTheGalaxyDecides) {
    std::vector<StarSystemFacts> systems;
    // The lambda reads the local vector by reference, so assigning to systems in the loop below
    // swaps the whole galaxy for the next case.
    profileServices().starSystems = [&systems] { return systems; };
    const StarSystemFacts empty{nullptr, "Empty", {}, 0, 0.0f};
    const StarSystemFacts fleet{nullptr, "Fleet", {}, 2, 0.0f};
    const StarSystemFacts fort{nullptr, "Fort", {}, 0, 50.0f};
    // Counts as neither a fleet nor a fort, so the search goes on past it to the next system.
    const StarSystemFacts guardedFort{nullptr, "Guarded", {}, 1, 50.0f};
    struct Case {
        const char* what;
        std::vector<StarSystemFacts> systems;
        float ceiling;
        int32_t turn;
        int32_t fleetClass;
        const char* logged;
    };
    // The turn alone gives class 3 on turn 25 and class 1 on turn 5. The expected class differs
    // from that only where a fort raises it to 2 or where an easy game without a find drops it to
    // 1. List order matters, since in the second case the fort comes before the fleet and decides.
    const std::vector<Case> cases = {
        {"a fleet keeps the turn's class",
         {empty, fleet, fort},
         1.0f,
         25,
         3,
         "SURREMPI QUEEN FLEET JO OLEMASSA AT: Fleet"},
        {"a fort forces class 2", {empty, guardedFort, fort, fleet}, 1.0f, 5, 2, "QUEEN FLEET MAX SIZE PAKOTETTU 2"},
        {"a fort logs its system", {fort}, 1.0f, 5, 2, "PELAAJA ON JO BUILDANNUT FORTIN!: Fort"},
        {"an easy fort forces nothing", {fort}, 0.5f, 5, 1, "PELAAJA ON JO BUILDANNUT FORTIN!: Fort"},
        {"nothing found on easy", {empty, guardedFort}, 0.5f, 25, 1, "MAX_QUEEN_FLEET_STATE_PAKOTETTU ARVOON: 1"},
        {"nothing found on hard", {empty}, 1.5f, 25, 3, "TURN COUNT: 25"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        systems = c.systems;
        difficultyCeiling = c.ceiling;
        profile->turnCount = c.turn - 1;
        LogCapture capture;
        updateMaxQueenFleetState(*profile);
        EXPECT_EQ(maxQueenFleetClass, c.fleetClass);
        EXPECT_TRUE(capture.contains(c.logged));
    }
}

TEST_F(GameModesTest, NextWaveIsDrawnFromTheSeedAndTheWaveNumber) {
    difficultyCeiling = 1.0f;
    profile->seed = 4321;
    profile->waveCount = 3;
    profile->waveQueens = {reinterpret_cast<GalaxyQueen*>(0x99)};
    // The shared generator gets an unrelated seed to show that the wave does not depend on its
    // state, only on the profile's seed and wave number.
    engine::gameSrand(777);
    LogCapture capture;
    createNextWaveQueens(*profile);
    EXPECT_EQ(destroyed, (std::vector<GalaxyQueen*>{reinterpret_cast<GalaxyQueen*>(0x99)}));
    EXPECT_TRUE(capture.contains("NEXT WAVE QUEEN SCORE MIN: 15.000000 MAX: 33.500000"));
    EXPECT_TRUE(capture.contains("NEXT QUEEN WAVE QUEEN_COUNT: 2  QUEEN_TYPES_VEC_SIZE: 2"));

    // The same draws by hand: 300 skipped, then per queen the type and the score.
    engine::RandomGenerator expected(4321);
    // The skip is 100 draws per wave, so wave 3 starts at draw 300 and neighbouring waves do not
    // begin at the same point of the sequence.
    for (int i = 0; i < 300; ++i) {
        expected.next();
    }
    const std::vector<int> types = {5, 7};
    ASSERT_EQ(orders.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        const WaveQueenOrder& order = orders[static_cast<std::size_t>(i)];
        EXPECT_EQ(order.queenNumber, i);
        // The order of the draws is part of the rule: type first, then score, for one queen after
        // the other. Swapping them would give each saved seed different waves.
        EXPECT_EQ(order.queenType, types[static_cast<std::size_t>(expected.next()) % 2]);
        const float draw = static_cast<float>(expected.next());
        // 18.5 is the distance between the bounds 15 and 33.5, and a draw runs from 0 to 32767, so
        // the highest draw lands on the upper bound. The comparison is exact, so the expression
        // has to keep this form and not an equivalent one that rounds differently.
        EXPECT_EQ(order.score, 15.0f + draw / (32767.0f / 18.5f));
        EXPECT_EQ(order.fleetSize, 1);
        EXPECT_EQ(order.fleetFuel, 1);
        EXPECT_EQ(order.missionType, 4);
    }
    EXPECT_EQ(profile->waveQueens.size(), 2u);
    EXPECT_EQ(profile->queensCreated, 2);
    for (int32_t slot = 0; slot < 6; ++slot) {
        EXPECT_TRUE(profile->fleetSlots.at(slot).open) << slot;
    }

    // The same wave again gives the same queens, whatever was drawn meanwhile.
    const std::vector<WaveQueenOrder> first = orders;
    orders.clear();
    engine::gameSrand(5);
    createNextWaveQueens(*profile);
    ASSERT_EQ(orders.size(), first.size());
    for (std::size_t i = 0; i < orders.size(); ++i) {
        EXPECT_EQ(orders[i].queenType, first[i].queenType);
        EXPECT_EQ(orders[i].score, first[i].score);
    }
    // The placeholder queen went in the first call and the two queens of that call went in the
    // second, 1 + 2 = 3.
    EXPECT_EQ(destroyed.size(), 3u);
}

TEST_F(GameModesTest, AnyWaveNumberFromAFileIsSkippedToAtOnce) {
    difficultyCeiling = 0.5f;
    profile->seed = 9;
    // At 100 draws per wave this asks for 200,000,000,000 skipped draws, which does not fit in 32
    // bits and would take far too long one by one, so the generator has to jump ahead.
    profile->waveCount = 2000000000;
    createNextWaveQueens(*profile);
    ASSERT_EQ(orders.size(), 4u);
    for (const WaveQueenOrder& order : orders) {
        EXPECT_EQ(order.score, 100.0f) << "both bounds far beyond 100 are cut to it";
    }

    // A short skip computed at once matches drawing one by one.
    profile->waveCount = 7;
    orders.clear();
    createNextWaveQueens(*profile);
    engine::RandomGenerator expected(9);
    for (int i = 0; i < 700; ++i) {
        expected.next();
    }
    const std::vector<int> types = {5, 7, 6};
    ASSERT_FALSE(orders.empty());
    // By wave 7 all three types are allowed, so the first draw after the skip is taken modulo 3.
    EXPECT_EQ(orders.front().queenType, types[static_cast<std::size_t>(expected.next()) % 3]);
}

TEST_F(GameModesTest, WaveWithoutAnAllowedTypeTakesTheFirstTypeOfTheTable) {
    struct Case {
        std::map<int, int> typeTable;
        int expectedType;
    };
    const Case cases[] = {
        {{{1, 7}, {4, 6}}, 7},  // wave 0 lies below the table: its first entry
        {{}, 5},                // no table at all: the first queen type
    };
    for (const Case& c : cases) {
        difficultyBalance().wavesQueenTypeIncrease = c.typeTable;
        profile->waveCount = 0;
        orders.clear();
        LogCapture capture;
        createNextWaveQueens(*profile);
        ASSERT_EQ(orders.size(), 1u) << "the wave still gets its queen";
        EXPECT_EQ(orders[0].queenType, c.expectedType);
        EXPECT_TRUE(capture.contains("NO QUEEN TYPE ALLOWED FOR WAVE 0: USING THE FIRST QUEEN TYPE " +
                                     std::to_string(c.expectedType)));
        EXPECT_TRUE(profile->fleetSlots.at(5).open);
    }
}

TEST_F(GameModesTest, SandboxQueensLieBetweenTheClampedBounds) {
    // The factors become scores by multiplying by 100, so the maximum is 20 and the minimum 50.
    // When they are the wrong way round the maximum wins, and all scores are 20.
    createSandboxQueens(profile.get(), 3, 0.2f, 0.5f);
    ASSERT_EQ(orders.size(), 3u);
    for (const WaveQueenOrder& order : orders) {
        EXPECT_EQ(order.score, 20.0f) << "low is cut to high";
        EXPECT_TRUE(order.queenType == 5 || order.queenType == 7 || order.queenType == 6 || order.queenType == 8);
    }
    EXPECT_EQ(profile->shipSlotsOpen, 6);
    EXPECT_EQ(profile->queensCreated, 3);

    struct Case {
        float maxDifficulty;
        float minDifficulty;
        float low;
        float high;
    };
    // Bounds are kept between 1 and 100: 0.001 would be 0.1 and is raised to 1, while 3.0 and 2.0
    // would be 300 and 200 and are both cut to 100.
    for (const Case& c : {Case{0.1f, 0.05f, 5.0f, 10.0f}, Case{0.05f, 0.001f, 1.0f, 5.0f},
                          Case{3.0f, 2.0f, 100.0f, 100.0f}, Case{0.0f, 0.0f, 1.0f, 1.0f}}) {
        SCOPED_TRACE(c.maxDifficulty);
        orders.clear();
        createSandboxQueens(profile.get(), 20, c.maxDifficulty, c.minDifficulty);
        ASSERT_EQ(orders.size(), 20u);
        for (const WaveQueenOrder& order : orders) {
            EXPECT_GE(order.score, c.low);
            EXPECT_LE(order.score, c.high);
        }
    }
    // Five calls were made in all. The last 20 queens are still held by the profile, so only the
    // first 3 and three sets of 20 have been destroyed.
    EXPECT_EQ(destroyed.size(), 3u + 20u * 3u) << "each call replaces the queens";
}

TEST_F(GameModesTest, WavesTopUpRefillsMetalAndResearch) {
    std::vector<float> researchPulses;
    profileServices().showResourceChange = [&](ResourcePanel*, ResourceChange change, float amount) {
        if (change == ResourceChange::Research) {
            researchPulses.push_back(amount);
        }
    };
    // The list holds one panel and one null entry, so the single pulse expected below shows that
    // null panels are passed over.
    profile->resourcePanels = {reinterpret_cast<ResourcePanel*>(0x1), nullptr};
    profile->researchPoints = 49.5f;
    profile->resourceAmount = 2000.0f;
    currentPlayer = profile.get();
    topUpWavesModeResources();
    EXPECT_EQ(profile->researchPoints, 99.5f);
    EXPECT_EQ(profile->statistics[StatResearchPointsTotal], 50.0f);
    EXPECT_EQ(researchPulses, (std::vector<float>{50.0f}));
    // This profile never went through setGameMode and still has the cap of 3000, so 2000 + 2000 is
    // cut from 4000 to 3000.
    EXPECT_EQ(profile->resourceAmount, 3000.0f) << "2000 more, within the cap";
    EXPECT_EQ(profile->partCountLimitMother, 20);
    EXPECT_EQ(profile->partCountLimitFrigate, 10);

    // At 99.5 points and full metal a second top-up changes nothing, so repeated calls cannot pile
    // up resources.
    topUpWavesModeResources();
    EXPECT_EQ(profile->researchPoints, 99.5f);
    EXPECT_EQ(profile->resourceAmount, 3000.0f);

    // The global must not keep pointing at the profile, which TearDown frees. Clearing it also
    // sets up the last check, where the call only logs.
    currentPlayer = nullptr;
    LogCapture capture;
    topUpWavesModeResources();
    EXPECT_TRUE(capture.contains("NO CURRENT PLAYER"));
}

}  // namespace
