// What a finished battle leaves to the score screen and what its continue
// button writes: the queens recorded after a victory and stored dead, the
// retreat's and the defeat's writes into the profile, and the damage states
// of the fleet's designs, each file whole whenever a kill stops the writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/battle/AbsorberGroup.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/GameLayer.h"
#include "game/battle/ShipDesign.h"
#include "game/battle/ShipDesignPart.h"
#include "game/galaxy/GalaxyQueen.h"
#include "game/galaxy/StarSystemData.h"
#include "game/hud/ScoreOutcome.h"
#include "game/shell/DifficultyBalance.h"
#include "game/shell/GameModes.h"
#include "game/shell/JsonIo.h"
#include "game/shell/PlayerProfile.h"
#include "game/units/EnemyQueen.h"
#include "support/DesignFixture.h"
#include "support/FileStepInjector.h"
#include "support/LogCapture.h"
#include "support/SetupBattle.h"

namespace {

using battle_fixture::SetupBattle;
using game::ScoreRecord;
using testing_support::LogCapture;

// The stored health of every armour part of a design file, in file order.
std::vector<double> storedHealth(const std::string& path) {
    // An unreadable file ends in an empty list. So does one without ship or parts, because a
    // missing key gives a null value with no member names. Callers can therefore take an empty
    // result as a file that lost its content.
    Json::Value root;
    if (!game::readJsonFile(path, root)) {
        return {};
    }
    std::vector<double> health;
    const Json::Value& parts = root["ship"]["parts"];
    // The order of the names depends only on the names themselves, so two reads of a design with
    // the same parts line up index by index, which the kill test's comparison needs.
    for (const std::string& name : parts.getMemberNames()) {
        if (parts[name].isMember("absorber_group_health_current")) {
            health.push_back(parts[name]["absorber_group_health_current"].asDouble());
        }
    }
    return health;
}

// Sets each group and all its members to the same number, so the health expected in the file is
// the same whichever of the two a write takes it from.
void setLiveHealth(game::ShipDesign& design, float health) {
    for (auto& group : design.absorberGroups) {
        for (game::ShipDesignPart* member : group->members) {
            member->groupHealthLive = health;
        }
        group->healthLive = health;
    }
}

TEST(ScoreOutcomeTest, AfterAVictoryEveryQueenOfTheSystemIsStoredDead) {
    SetupBattle battle(1234u, 2);
    battle.start();
    std::vector<game::EnemyQueen*> queens;
    for (game::GameObject* object : battle.layer().objects) {
        if (auto* queen = dynamic_cast<game::EnemyQueen*>(object)) {
            queens.push_back(queen);
        }
    }
    ASSERT_EQ(queens.size(), 2u);
    // Only the first queen dies. The second stays alive with health left, so the record holds one
    // zero and one positive value, and the continue has to treat both as destroyed.
    queens[0]->isDead = true;
    battle.layer().destroyedEnemyShips = 7;
    battle.layer().destroyersLost = 1;
    game::PlayerProfile& profile = battle.player().profile();
    const float xpBefore = profile.pendingXp;

    const ScoreRecord record =
        game::recordBattleForScore(&battle.layer(), &profile, game::battleOutcomeVictory, game::gameModeConquest);
    EXPECT_EQ(record.kills, 7);
    EXPECT_EQ(record.shipsLost, 1);
    ASSERT_EQ(record.queenHealth.size(), 2u);
    EXPECT_EQ(record.queenHealth.at(queens[0]->record->queenId), 0.0f);
    EXPECT_GT(record.queenHealth.at(queens[1]->record->queenId), 0.0f);

    // The system is put together by hand from the records the battle's queens already point to, so
    // what applyContinue writes is seen through those same records.
    game::StarSystemData system;
    for (game::EnemyQueen* queen : queens) {
        system.queens.push_back(queen->record);
    }
    LogCapture log;
    game::applyContinue(record, profile, &system);
    for (const game::GalaxyQueen* queen : system.queens) {
        EXPECT_EQ(queen->deathTime, 0.0f) << "destroyed";
    }
    EXPECT_EQ(system.queens[0]->health, 0.0f);
    EXPECT_EQ(log.count("ERROR! QUEENIN HEALTH"), 1) << "the one still alive is stored all the same";
    EXPECT_EQ(profile.pendingXp, xpBefore);
    EXPECT_FALSE(profile.retreated);
    // The records were only borrowed from the battle's queens, so the list is emptied before the
    // local system goes out of scope.
    system.queens.clear();

    // Without a profile nothing of the fleet or the queens is recorded.
    const ScoreRecord bare =
        game::recordBattleForScore(&battle.layer(), nullptr, game::battleOutcomeVictory, game::gameModeConquest);
    EXPECT_TRUE(bare.queenHealth.empty());
}

TEST(ScoreOutcomeTest, RetreatAndDefeatWriteTheProfileOnlyOnContinue) {
    design_fixture::DesignProfile player;
    game::PlayerProfile& profile = player.profile();
    const float xpCost = game::difficultyBalance().RETREAT_XP_COST;
    const float metalCost = std::fabs(game::difficultyBalance().RETREAT_METAL_COST);
    struct Case {
        int32_t outcome;
        int32_t mode;
        float metal;
        float xpAfter;
        float metalAfter;
        bool retreated;
    };
    // A conquest retreat replaces the pending 5 XP with the truncated cost rather than adding to
    // it. A retreat in mode 1 clears the XP and takes metal only when there is enough: cost + 10
    // leaves 10, while cost - 1 stays untouched instead of dropping to zero. A defeat keeps both
    // amounts but still marks the profile as retreated.
    const Case cases[] = {
        {game::battleOutcomeRetreat, game::gameModeConquest, 1000.0f, std::trunc(xpCost), 1000.0f, true},
        {game::battleOutcomeRetreat, 1, metalCost + 10.0f, 0.0f, 10.0f, true},
        {game::battleOutcomeRetreat, 1, metalCost - 1.0f, 0.0f, metalCost - 1.0f, true},
        {game::battleOutcomeDefeat, game::gameModeConquest, 1000.0f, 5.0f, 1000.0f, true},
    };
    for (const Case& c : cases) {
        // The two retreat rows of mode 1 share one trace number; only their metal tells them
        // apart.
        SCOPED_TRACE(c.outcome * 10 + c.mode);
        // The previous row's continue wrote to this same profile, so each row starts by setting
        // all three fields again.
        profile.pendingXp = 5.0f;
        profile.retreated = false;
        profile.resourceAmount = c.metal;
        const ScoreRecord record = game::recordBattleForScore(nullptr, &profile, c.outcome, c.mode);
        EXPECT_EQ(profile.pendingXp, 5.0f) << "opening the screen writes nothing";
        game::applyContinue(record, profile, nullptr);
        EXPECT_EQ(profile.pendingXp, c.xpAfter);
        EXPECT_EQ(profile.resourceAmount, c.metalAfter);
        EXPECT_EQ(profile.retreated, c.retreated);
    }
}

TEST(ScoreOutcomeTest, AKillDuringTheDamageWritesLeavesEachDesignFileWhole) {
    SetupBattle battle(1234u, 1);
    game::PlayerProfile& profile = battle.player().profile();
    // With at least two designs a kill can also fall between two files, leaving one renewed and
    // the next still old.
    ASSERT_GE(profile.fleetShipList.size(), 2u);
    std::vector<std::string> files;
    for (game::ShipDesign* design : profile.fleetShipList) {
        files.push_back(design->filePath);
    }
    ScoreRecord record;
    record.outcome = game::battleOutcomeVictory;
    record.gameMode = game::gameModeConquest;
    int steps = 0;
    {
        // This pass runs the writes to the end just to count their file steps; the loop below then
        // kills at each of those steps in turn.
        testing_support::FileStepInjector counter(0, testing_support::FileStepInjector::Mode::Fail);
        game::applyContinue(record, profile, nullptr);
        steps = counter.steps();
    }
    ASSERT_GE(steps, static_cast<int>(files.size()));
    for (int killAt = 1; killAt <= steps; ++killAt) {
        SCOPED_TRACE(killAt);
        // Each round has its own health, 11 for the first kill and 12 for the second, so a renewed
        // file can't be mistaken for one left from an earlier round. These small whole numbers are
        // exact as float and double, which allows the plain equality below.
        const float health = 10.0f + static_cast<float>(killAt);
        std::vector<std::vector<double>> before;
        for (std::size_t i = 0; i < files.size(); ++i) {
            // Read anew in each round, since the files are not restored and an earlier kill may
            // have left them at different rounds' values.
            before.push_back(storedHealth(files[i]));
            setLiveHealth(*profile.fleetShipList[i], health);
        }
        try {
            // The injector lives inside the try block, so it is gone before the files are read
            // back below.
            testing_support::FileStepInjector kill(killAt, testing_support::FileStepInjector::Mode::Kill);
            game::applyContinue(record, profile, nullptr);
        } catch (const testing_support::SimulatedKill&) {
        }
        for (std::size_t i = 0; i < files.size(); ++i) {
            const std::vector<double> after = storedHealth(files[i]);
            ASSERT_FALSE(after.empty()) << files[i] << " must read whole";
            const bool old = after == before[i];
            // Parts outside the armour groups keep their 0.
            bool renewed = after.size() == before[i].size();
            for (std::size_t k = 0; renewed && k < after.size(); ++k) {
                renewed = after[k] == static_cast<double>(health) || (after[k] == 0.0 && before[i][k] == 0.0);
            }
            // A file may be entirely old or entirely renewed, never a mixture: with 11, 11 stored
            // before the round of 12, both 11, 11 and 12, 12 pass, but 12, 11 fails.
            EXPECT_TRUE(old || renewed) << files[i] << " " << ::testing::PrintToString(after) << " was "
                                        << ::testing::PrintToString(before[i]);
        }
    }
}

}  // namespace
