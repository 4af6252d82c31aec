/*
 * Checks how a profile's fuel, metal, research points, rank, battle rewards and mission targets
 * change. The fixture opens one profile with two made-up resource panels and records each label
 * pulse, so tests can compare amounts, statistics, time stamps and pulses after a call. Reward
 * tests first install a balance with known minima and maxima, then compare the results with
 * hand-worked sums. Mission and tech tree tests replace further service hooks and observe which
 * pointers are passed to them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <tuple>
#include <vector>

#include "ProfileTestSupport.h"
#include "game/shell/ProfileProgression.h"
#include "support/LogCapture.h"

using namespace game;
using namespace profile_test;
using testing_support::LogCapture;

namespace {

// Never dereferenced here: the recording hook only stores the pointers, and the tests compare them
// to tell which panel was pulsed.
auto* const firstPanel = reinterpret_cast<ResourcePanel*>(0x100);
auto* const secondPanel = reinterpret_cast<ResourcePanel*>(0x200);

// One pulse of a resource panel label.
using Pulse = std::tuple<ResourcePanel*, ResourceChange, float>;

// Installs the pulse recorder before opening the profile, then attaches both panels. A test that
// needs other hooks sets them itself before the call under test.
class ProfileProgressionTest : public ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        profileServices().showResourceChange = [this](ResourcePanel* panel, ResourceChange change, float amount) {
            pulses.emplace_back(panel, change, amount);
        };
        profile = std::make_unique<PlayerProfile>("Ada", scheme());
        profile->resourcePanels = {firstPanel, secondPanel};
    }
    void TearDown() override {
        // Destroying a profile still calls service hooks, so it goes first, while the base
        // fixture's set-up is still in place.
        profile.reset();
        ProfileTest::TearDown();
    }

    std::unique_ptr<PlayerProfile> profile;
    // Kept in call order, which the comparisons rely on: the second panel is reported before the
    // first.
    std::vector<Pulse> pulses;
};

TEST_F(ProfileProgressionTest, AddingFuelAndMetalStopsAtTheCapButCountsEverything) {
    profile->fuelAmount = 980.0f;
    // 980 + 50 would be 1030, so the tank stops at the cap of 1000, while the statistic and both
    // pulses carry the full 50.
    profile->addFuel(50.0f);
    EXPECT_EQ(profile->fuelAmount, 1000.0f);
    EXPECT_EQ(profile->statistics[StatFuelCollected], 50.0f);
    EXPECT_EQ(pulses, (std::vector<Pulse>{{secondPanel, ResourceChange::Fuel, 50.0f},
                                          {firstPanel, ResourceChange::Fuel, 50.0f}}));
    // These time stamps start at -1, so any value from zero up means that the event was recorded.
    EXPECT_GE(profile->lastGainTimes[CounterFuelGained], 0.0f);

    pulses.clear();
    // A missing panel is skipped and the other one still gets its pulse.
    profile->resourcePanels = {firstPanel, nullptr};
    profile->resourceAmount = 2999.0f;
    profile->addResources(10.5f);
    EXPECT_EQ(profile->resourceAmount, 3000.0f);
    EXPECT_EQ(profile->displayedResources, (std::array<int32_t, 2>{3000, 3000}));
    EXPECT_EQ(profile->statistics[StatResourcesCollected], 10.5f);
    EXPECT_EQ(pulses, (std::vector<Pulse>{{firstPanel, ResourceChange::Metal, 10.5f}}));
}

TEST_F(ProfileProgressionTest, ZeroAndNegativeAmountsChangeCountersSilently) {
    profile->addResources(0.0f);
    EXPECT_GE(profile->lastGainTimes[CounterMetalGained], 0.0f) << "the time stamp is still set";
    // A negative amount is subtracted, 1000 - 100 = 900, and causes no pulse.
    profile->addFuel(-100.0f);
    EXPECT_EQ(profile->fuelAmount, 900.0f);
    profile->addResearchPoints(-1.0f);
    EXPECT_EQ(profile->researchPoints, -1.0f);
    EXPECT_TRUE(pulses.empty());

    profile->addResearchPoints(2.5f);
    EXPECT_EQ(profile->researchPoints, 1.5f) << "research points have no cap";
    // The total takes negative amounts too: -1 + 2.5 = 1.5. The two pulses below come from the
    // positive call alone, one for each panel.
    EXPECT_EQ(profile->statistics[StatResearchPointsTotal], 1.5f);
    EXPECT_EQ(pulses.size(), 2u);
}

TEST_F(ProfileProgressionTest, SpendingMoreThanHeldIsRefused) {
    // Half a unit more than the 1500 held. A refusal leaves both the amount and the time stamp as
    // they were, whereas spending exactly what is held succeeds and leaves zero.
    EXPECT_FALSE(profile->spendResources(1500.5f));
    EXPECT_EQ(profile->resourceAmount, 1500.0f);
    EXPECT_EQ(profile->lastGainTimes[CounterMetalSpent], -1.0f);
    EXPECT_TRUE(profile->spendResources(1500.0f));
    EXPECT_EQ(profile->resourceAmount, 0.0f);
    EXPECT_EQ(profile->displayedResources, (std::array<int32_t, 2>{0, 0}));

    EXPECT_FALSE(profile->spendFuel(1000.25f));
    EXPECT_TRUE(profile->spendFuel(1000.0f));
    EXPECT_EQ(profile->fuelAmount, 0.0f);
    EXPECT_GE(profile->lastGainTimes[CounterFuelSpent], 0.0f);
    // Neither refused nor successful spending pulses a label.
    EXPECT_TRUE(pulses.empty());
}

TEST_F(ProfileProgressionTest, RankUpCarriesTheSurplusAndRaisesLimitsWithinTheirMaxima) {
    // 130 against a cap of 100 leaves a surplus of 30 for the next rank. The part limits start at
    // 18 and 6, so the mother ship's ends at its maximum of 20 while the frigate's rises by 2.
    profile->xpProgress = 130.0f;
    profile->xpCap = 100.0f;
    profile->partCountLimitMother = 18;
    profile->partCountLimitFrigate = 6;
    profile->rankUp();
    EXPECT_EQ(profile->playerRank, 2);
    EXPECT_EQ(profile->rankPoints, 1);
    EXPECT_EQ(profile->xpProgress, 30.0f);
    EXPECT_EQ(profile->xpCap, 120.0f) << "100 + 25, at most 120";
    EXPECT_EQ(profile->partCountLimitMother, 20);
    EXPECT_EQ(profile->partCountLimitFrigate, 8);
    EXPECT_EQ(profile->statistics[StatRankPointsTotal], 1.0f);
    EXPECT_EQ(pulses, (std::vector<Pulse>{{secondPanel, ResourceChange::Rank, 1.0f},
                                          {firstPanel, ResourceChange::Rank, 1.0f}}));
    // rankUp does not compare progress with the cap itself: with 30 of 120 it still raises the
    // rank and leaves 30 - 120 = -90. Callers have to check for enough experience first.
    profile->rankUp();
    EXPECT_EQ(profile->playerRank, 3) << "one rank per call";
    EXPECT_EQ(profile->xpProgress, -90.0f);
    EXPECT_EQ(profile->partCountLimitFrigate, 10);
}

// Starts from the shared test balance and overrides only the reward ranges. Minima and maxima
// differ in every pair, so a result shows how far between them it was taken.
DifficultyBalance rewardBalance() {
    DifficultyBalance balance = testBalance();
    balance.BATTLE_REWARD_XP_DEFENSE_MIN = 10.0f;
    balance.BATTLE_REWARD_XP_DEFENSE_MAX = 50.0f;
    balance.BATTLE_REWARD_METAL_DEFENSE_MIN = 100.0f;
    balance.BATTLE_REWARD_METAL_DEFENSE_MAX = 500.0f;
    balance.BATTLE_REWARD_FUEL_DEFENSE_MIN = 20.0f;
    balance.BATTLE_REWARD_FUEL_DEFENSE_MAX = 60.0f;
    balance.BATTLE_REWARD_RESEARCH_WAVES_MIN = 5.0f;
    balance.BATTLE_REWARD_RESEARCH_WAVES_MAX = 25.0f;
    balance.BATTLE_REWARD_METAL_WAVES_MIN = 300.0f;
    balance.BATTLE_REWARD_METAL_WAVES_MAX = 700.0f;
    balance.BATTLE_REWARD_XP_QUEEN_KILL_MIN = 1.0f;
    balance.BATTLE_REWARD_XP_QUEEN_KILL_MAX = 3.0f;
    balance.BATTLE_REWARD_METAL_QUEEN_KILL_MIN = 10.0f;
    balance.BATTLE_REWARD_METAL_QUEEN_KILL_MAX = 30.0f;
    balance.BATTLE_REWARD_FUEL_QUEEN_KILL_MIN = 2.0f;
    balance.BATTLE_REWARD_FUEL_QUEEN_KILL_MAX = 4.0f;
    return balance;
}

TEST_F(ProfileProgressionTest, BattleRewardsGrowWithTheQueensScores) {
    difficultyBalance() = rewardBalance();
    struct Case {
        const char* what;
        std::vector<QueenRewardFacts> queens;
        // When true, queens that were not destroyed add their kill rewards as well.
        bool includeAll;
        int mode;
        // In the order experience, metal, fuel, research.
        BattleRewards expected;
    };
    // The score comes first, then whether the queen was destroyed.
    const QueenRewardFacts top{100.0f, false};
    const QueenRewardFacts killedWeak{0.0f, true};
    const std::vector<Case> cases = {
        {"no queens, conquest", {}, false, gameModeConquest, {10.0f, 100.0f, 20.0f, 0.0f}},
        {"no queens, waves", {}, false, gameModeWaves, {0.0f, 300.0f, 0.0f, 5.0f}},
        {"no queens, invalid mode pays as conquest", {}, false, 7, {10.0f, 100.0f, 20.0f, 0.0f}},
        // s = 1: the maxima, and each queen adds its kill maxima.
        {"four top queens, all counted",
         {top, top, top, top},
         true,
         gameModeConquest,
         {50.0f + 4 * 3.0f, 500.0f + 4 * 30.0f, 60.0f + 4 * 4.0f, 0.0f}},
        {"four top queens, none destroyed",
         {top, top, top, top},
         false,
         gameModeConquest,
         {50.0f, 500.0f, 60.0f, 0.0f}},
        // One weak destroyed queen: s = 0.125, kill rewards at b = 0.5.
        {"a destroyed weak queen in waves",
         {killedWeak},
         false,
         gameModeWaves,
         {2.0f, 300.0f + 50.0f + 20.0f, 3.0f, 7.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const BattleRewards rewards = computeBattleRewards(c.queens, c.includeAll, c.mode);
        EXPECT_FLOAT_EQ(rewards.experience, c.expected.experience);
        EXPECT_FLOAT_EQ(rewards.metal, c.expected.metal);
        EXPECT_FLOAT_EQ(rewards.fuel, c.expected.fuel);
        EXPECT_FLOAT_EQ(rewards.research, c.expected.research);
    }
}

TEST_F(ProfileProgressionTest, BattleRewardsReadGalaxyQueensThroughTheGalaxy) {
    difficultyBalance() = rewardBalance();
    auto* strong = reinterpret_cast<GalaxyQueen*>(0x10);
    auto* weak = reinterpret_cast<GalaxyQueen*>(0x20);
    profileServices().queenRewardFacts = [strong](const GalaxyQueen* queen) {
        return queen == strong ? QueenRewardFacts{100.0f, true} : QueenRewardFacts{0.0f, false};
    };
    // This overload takes no mode argument and reads the global instead, so it has to be set
    // before the call.
    GameMode = gameModeConquest;
    // The base share is s = 0.375, so experience is 10 + 15 + 3 = 28 and metal is 100 + 150 + 30 =
    // 280. The weak queen raises s although it adds no kill reward.
    const BattleRewards rewards = computeBattleRewards(std::vector<GalaxyQueen*>{strong, weak}, false);
    // s = 0.25 x (1.0 + 0.5); only the strong queen was destroyed.
    EXPECT_FLOAT_EQ(rewards.experience, 10.0f + 40.0f * 0.375f + 3.0f);
    EXPECT_FLOAT_EQ(rewards.metal, 100.0f + 400.0f * 0.375f + 30.0f);
}

TEST_F(ProfileProgressionTest, MissionTargetIsTheNearestSystemAndTheQueenOfItsId) {
    auto* farSystem = reinterpret_cast<StarSystemData*>(0x1);
    auto* nearSystem = reinterpret_cast<StarSystemData*>(0x2);
    auto* tiedSystem = reinterpret_cast<StarSystemData*>(0x3);
    auto* queen = reinterpret_cast<GalaxyQueen*>(0x4);
    std::vector<std::pair<StarSystemData*, int32_t>> markedSystems;
    std::vector<GalaxyQueen*> markedQueens;
    ProfileServices& services = profileServices();
    // Seen from the mission at (100, 100), the near and tied systems both lie 10 away, so list
    // order decides between them.
    services.starSystems = [=] {
        return std::vector<StarSystemFacts>{{farSystem, "far", {900.0f, 900.0f}, 0, 0.0f},
                                            {nearSystem, "near", {110.0f, 100.0f}, 0, 0.0f},
                                            {tiedSystem, "tied", {90.0f, 100.0f}, 0, 0.0f}};
    };
    // The queen is matched by id, not by place in the list: the first entry has id 3 and a null
    // pointer, and must be passed over.
    services.galaxyQueens = [=] { return std::vector<GalaxyQueenFacts>{{nullptr, 3, {}}, {queen, 7, {5.0f, 6.0f}}}; };
    services.markMissionSystem = [&](StarSystemData* system, int32_t type) {
        markedSystems.emplace_back(system, type);
    };
    services.markMissionQueen = [&](GalaxyQueen* q) { markedQueens.push_back(q); };

    profile->findMissionTarget();
    EXPECT_TRUE(markedSystems.empty()) << "no mission, nothing to find";

    GalaxyMission mission;
    mission.missionType = 2;
    mission.position = {100.0f, 100.0f};
    mission.queenId = 7;
    profile->missions = {mission};
    LogCapture capture;
    profile->findMissionTarget();
    EXPECT_EQ(profile->missions.front().targetSystem, nearSystem) << "the first of two equally near";
    EXPECT_EQ(markedSystems, (std::vector<std::pair<StarSystemData*, int32_t>>{{nearSystem, 2}}));
    EXPECT_EQ(profile->missions.front().targetQueen, queen);
    EXPECT_EQ(markedQueens, (std::vector<GalaxyQueen*>{queen}));
    EXPECT_TRUE(capture.contains("MISSION SYSTEM FOUND AT 110.000000 100.000000"));
    EXPECT_TRUE(capture.contains("MISSION QUEEN FOUND AT 5.000000 6.000000"));

    // Near the origin and without a queen id nothing is linked.
    GalaxyMission nearOrigin;
    // This point lies exactly 10 from the origin (6, 8, 10), which still counts as near, so no
    // system is linked although the list has some.
    nearOrigin.position = {6.0f, 8.0f};
    profile->missions = {nearOrigin};
    profile->findMissionTarget();
    EXPECT_EQ(profile->missions.front().targetSystem, nullptr);
    EXPECT_EQ(profile->missions.front().targetQueen, nullptr);
}

TEST_F(ProfileProgressionTest, TechTreeIsMadeOnceOnDemand) {
    int made = 0;
    auto* tree = reinterpret_cast<TechTree*>(0x77);
    profileServices().createTechTree = [&](PlayerProfile& owner) {
        EXPECT_EQ(&owner, profile.get());
        ++made;
        return tree;
    };
    int destroyed = 0;
    profileServices().destroyTechTree = [&](TechTree* t) {
        EXPECT_EQ(t, tree);
        ++destroyed;
    };
    profile->ensureTechTree();
    profile->ensureTechTree();
    EXPECT_EQ(profile->techTree, tree);
    EXPECT_EQ(made, 1);
    // Destroyed here rather than in TearDown, because the hook writes to a local counter that is
    // gone once the test body ends. The later reset then finds an empty pointer and does nothing.
    profile.reset();
    EXPECT_EQ(destroyed, 1);
}

TEST_F(ProfileProgressionTest, IdentityIsLogged) {
    // Starts after SetUp has opened the profile, so the lines must come from logIdentity and not
    // from construction.
    LogCapture capture;
    profile->seed = 31;
    profile->logIdentity();
    EXPECT_TRUE(capture.contains("NAME: Ada"));
    EXPECT_TRUE(capture.contains("SEED: 31"));
}

}  // namespace
