/*
 * Gives the shell tests a fixture that redirects process-wide state to a temporary folder, plus
 * helpers to read and write files there. SetUp swaps in the test balance, empty services, the
 * clock and the folders before it counts the live engine objects, and TearDown compares that count
 * before it undoes the swaps. A derived fixture that overrides TearDown has to call this one as
 * well, because the folder paths and the saved balance are put back only here.
 */
#pragma once
// Common ground of the profile tests: a temporary game folder with a usable
// conf.cfg, a small known difficulty balance, no registered services, a fixed
// save clock and the process-wide mode values at their starting values. All
// of it is restored after each test.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/Object.h"
#include "engine/base/Random.h"
#include "engine/platform/GamePath.h"
#include "engine/platform/Headless.h"
#include "game/shell/DifficultyBalance.h"
#include "game/shell/GameModes.h"
#include "game/shell/GameSettings.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerFile.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/ProfileServices.h"
#include "support/TempDir.h"

namespace profile_test {

// A file that cannot be opened reads as an empty string, so a missing file shows up in a test as a
// failed comparison and not as an exception. Binary mode keeps the bytes as they are on disk.
inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The folder macro has to be a string literal, since it is joined with the slash at compile time.
inline std::string fixture(const std::string& name) {
    return readFile(TESSARY_SHELL_FIXTURES_DIR "/" + name);
}

// A balance with round, recognisable starting values and short tables.
inline game::DifficultyBalance testBalance() {
    game::DifficultyBalance balance;
    balance.START_BUILD_SPEED = 3;
    balance.START_PART_COUNT_LIMIT = 12;
    balance.START_PART_COUNT_LIMIT_FRIGATE = 6;
    balance.START_FORTIFIED_SYSTEMS_CAP = 2;
    balance.START_DRONE_CAP = 1;
    balance.START_MOTHERSHIP_HEIGHT = 9;
    balance.START_MOTHERSHIP_WIDTH = 7;
    balance.START_FRIGATE_WIDTH = 5;
    balance.startFrigateHeight = 5;
    balance.HOME_SYSTEM_RESOURCE_TARGET = 20000;
    balance.HOME_SYSTEM_RESOURCE_START = 5000.5f;
    balance.START_FLEET_SIZE = 2;
    balance.START_FUEL_CAP = 1000;
    balance.START_RESOURCE_CAP_CONQUEST = 3000;
    balance.START_RESOURCE_CAP_WAVES = 8000;
    balance.START_RESOURCE_VALUE_CONQUEST = 1200;
    balance.START_RESOURCE_VALUE_WAVES = 6000;
    balance.XP_CAP_INC = 25.0f;
    balance.MAX_XP_CAP = 120.0f;
    balance.PART_COUNT_MAX_LIMIT = 20;
    balance.PART_COUNT_MAX_LIMIT_FRIGATE = 10;
    for (float value : {4000.0f, 6000.0f, 9000.0f, 12000.5f}) {
        game::UpgradeLevel level;
        level.cost = 1;
        level.value = value;
        balance.rankUpgradeTables[game::UpgradeResourceStorage].push_back(level);
    }
    for (float value : {2.0f, 3.0f, 5.0f}) {
        game::UpgradeLevel level;
        level.cost = 1;
        level.value = value;
        balance.rankUpgradeTables[game::UpgradeDroneCap].push_back(level);
    }
    return balance;
}

class ProfileTest : public ::testing::Test {
protected:
    // The configuration file is written before the settings are first asked for, because they look
    // for it in the game folder set here.
    void SetUp() override {
        folder.write("PLAYERS/conf.cfg", "{}");
        engine::setGameFolder(folder.path());
        engine::setLogFolder(folder.path());
        engine::setHeadless(true);
        game::GameSettings::setExitHandler([] { ADD_FAILURE() << "conf.cfg was not usable"; });
        game::GameSettings::instance().modeFlag = false;
        // Copied before the next line overwrites it; TearDown writes this copy back.
        savedBalance_ = game::difficultyBalance();
        game::difficultyBalance() = testBalance();
        game::profileServices() = game::ProfileServices{};
        game::GameState::instance().searchPath.clear();
        game::GameState::instance().versionString = "-";
        game::PlayerFile::setClock([] { return int64_t{1700000000}; });
        game::GameMode = game::gameModeConquest;
        game::difficultyCeiling = 0.0f;
        game::currentPlayer = nullptr;
        engine::gameSrand(1);
        // Counted last, so that objects created by the set-up itself belong to the baseline.
        startObjects_ = engine::Object::liveObjectCount();
    }

    // Locals of the test body are already destroyed when this runs, so a profile on the stack does
    // not count. One object left over makes the count one higher than at the start and fails the
    // test.
    void TearDown() override {
        EXPECT_EQ(engine::Object::liveObjectCount(), startObjects_);
        game::currentPlayer = nullptr;
        game::PlayerFile::setClock(nullptr);
        game::profileServices() = game::ProfileServices{};
        game::difficultyBalance() = savedBalance_;
        game::GameSettings::setExitHandler(nullptr);
        engine::setGameFolder("");
        engine::setLogFolder("");
    }

    std::string playerFolder(const std::string& name) const { return folder.file("PLAYERS/" + name); }
    // The name is both folder and file name: "Ada" gives PLAYERS/Ada/Ada.plr.
    std::string playerFile(const std::string& name) const {
        return folder.file("PLAYERS/" + name + "/" + name + ".plr");
    }
    void writePlayerFile(const std::string& name, const std::string& text) const {
        folder.write("PLAYERS/" + name + "/" + name + ".plr", text);
    }
    static game::ColorScheme scheme() { return game::ColorScheme{}; }

    testing_support::TempDir folder;

private:
    game::DifficultyBalance savedBalance_;
    int64_t startObjects_ = 0;
};

}  // namespace profile_test
