// The battle loading window's work before a battle, without the window: one
// more battle in the statistics and the game saved as one set, so that a
// kill at any instant of the save leaves the profile and its galaxy both old
// or both new; waves mode fights in the chosen system against the profile's
// wave queens.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>

#include "GalaxyTestSupport.h"
#include "game/galaxy/BattlePreparation.h"
#include "game/galaxy/GalaxyQueen.h"
#include "game/shell/SaveSlots.h"
#include "support/FileStepInjector.h"
#include "support/LogCapture.h"

using game::GalaxyData;
using game::StatBattles;
using galaxy_test::addSystem;
using galaxy_test::link;
using testing_support::FileStepInjector;
using testing_support::LogCapture;
using testing_support::SimulatedKill;

namespace {

class BattleSaveTest : public galaxy_test::GalaxyTest {
protected:
    void SetUp() override {
        galaxy_test::GalaxyTest::SetUp();
        player = std::make_unique<game::PlayerProfile>("Ada", scheme());
        galaxy = std::make_unique<GalaxyData>();
        link(addSystem(*galaxy, 0.0f, 0.0f), addSystem(*galaxy, 1500.0f, 0.0f));
        game::battleLoadingServices() = game::BattleLoadingServices{};
    }
    void TearDown() override {
        game::battleLoadingServices() = game::BattleLoadingServices{};
        game::GameState::instance().currentStarSystem = nullptr;
        galaxy.reset();
        player.reset();
        galaxy_test::GalaxyTest::TearDown();
    }

    // The galaxy carries the battle count it is saved with.
    bool save() {
        galaxy->name = "battles " + std::to_string(static_cast<int>(player->statistics[StatBattles]) + 1);
        return game::saveBeforeBattle(*player, galaxy.get(), game::gameModeConquest);
    }

    // The battle count the next start finds, when profile and galaxy agree.
    std::optional<int> startUp() {
        game::PlayerProfile restarted("Ada", scheme());
        const auto battles = static_cast<int>(restarted.statistics[StatBattles]);
        if (!restarted.galaxyCreated) {
            return std::nullopt;
        }
        const std::unique_ptr<GalaxyData> back = loaded(restarted);
        if (back->name != "battles " + std::to_string(battles) || back->systems.size() != 2) {
            return std::nullopt;
        }
        return battles;
    }

    std::unique_ptr<game::PlayerProfile> player;
    std::unique_ptr<GalaxyData> galaxy;
};

TEST_F(BattleSaveTest, CountsTheBattleAndSavesProfileAndGalaxyTogether) {
    LogCapture log;
    ASSERT_TRUE(save());
    EXPECT_EQ(player->statistics[StatBattles], 1.0f);
    EXPECT_EQ(log.count("GAME STATE SAVED"), 1);
    EXPECT_EQ(startUp(), 1);
    ASSERT_TRUE(save());
    EXPECT_EQ(startUp(), 2);
}

TEST_F(BattleSaveTest, AFailedSaveIsReportedAsNotSaved) {
    ASSERT_TRUE(save());
    LogCapture log;
    {
        FileStepInjector fail(1, FileStepInjector::Mode::Fail);
        EXPECT_FALSE(save());
    }
    EXPECT_EQ(log.count("GAME STATE SAVED"), 0);
    EXPECT_EQ(log.count("GAME STATE NOT SAVED"), 1);
    EXPECT_EQ(startUp(), 1);
}

TEST_F(BattleSaveTest, AKillAtAnyStepLeavesProfileAndGalaxyBothOldOrBothNew) {
    ASSERT_TRUE(save());
    int steps = 0;
    {
        FileStepInjector counter(0, FileStepInjector::Mode::Fail);
        ASSERT_TRUE(save());
        steps = counter.steps();
    }
    ASSERT_GT(steps, 5);
    int onDisk = 2;
    std::set<bool> outcomes;
    for (int killAt = 1; killAt <= steps + 1; ++killAt) {
        try {
            FileStepInjector kill(killAt, FileStepInjector::Mode::Kill);
            save();
        } catch (const SimulatedKill&) {
        }
        const std::optional<int> found = startUp();
        ASSERT_TRUE(found == onDisk || found == onDisk + 1) << "killed at step " << killAt;
        outcomes.insert(*found == onDisk + 1);
        onDisk = *found;
        // The next battle starts from what the disk holds.
        player->statistics[StatBattles] = static_cast<float>(onDisk);
    }
    EXPECT_EQ(outcomes.size(), 2u) << "both the old and the new set must have been seen";
}

TEST_F(BattleSaveTest, WavesModeFightsTheWaveQueensInTheChosenSystem) {
    game::GameState& state = game::GameState::instance();
    state.profile = player.get();
    state.galaxy = galaxy.get();
    std::vector<game::StarSystemData*> prepared;
    game::battleLoadingServices().createMissionData = [&prepared](game::StarSystemData& system) {
        prepared.push_back(&system);
    };
    std::vector<std::unique_ptr<game::GalaxyQueen>> queens;
    for (int i = 0; i < 2; ++i) {
        queens.push_back(std::make_unique<game::GalaxyQueen>());
        player->waveQueens.push_back(queens.back().get());
    }
    game::StarSystemData* chosen = galaxy->systems[1];
    chosen->queens.push_back(queens[0].get());  // whatever it held goes first
    player->selectedSystemIndex = 1;

    game::prepareBattle(game::gameModeWaves);
    EXPECT_EQ(state.currentStarSystem, chosen);
    EXPECT_EQ(chosen->queens, player->waveQueens);
    EXPECT_EQ(prepared, (std::vector<game::StarSystemData*>{chosen}));
    EXPECT_EQ(game::PlayerProfile("Ada", scheme()).statistics[StatBattles], 1.0f);

    // A system index the galaxy lacks prepares no system; another mode nothing.
    player->selectedSystemIndex = 7;
    game::prepareBattle(game::gameModeWaves);
    EXPECT_EQ(prepared.size(), 1u);
    game::prepareBattle(2);
    EXPECT_EQ(player->statistics[StatBattles], 2.0f);

    player->waveQueens.clear();
    chosen->queens.clear();
}

}  // namespace
