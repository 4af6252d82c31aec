#include <gtest/gtest.h>

#include <csignal>

#include "game/shell/CrashReporter.h"
#include "game/shell/GameState.h"
#include "support/TempDir.h"

using namespace game;
using testing_support::TempDir;

namespace {

const char* annName() { return "ann"; }
const char* dashShip() { return "-"; }
const char* realShip() { return "hammer"; }
bool threeQueenSystem(std::string& text) {
    text += "SYSTEM_NAME: sol  NUM_OF_QUEENS: 3  NUM_OF_MOONS: 1   IS_HIVE: 0  \n\n";
    return true;
}

class CrashReporterTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameState::instance().searchPath = dir_.path();
        dir_.write("log.txt", "LINE ONE\nLINE TWO\n");
    }
    void TearDown() override {
        crashDataSources() = CrashDataSources();
        GameState::instance().searchPath.clear();
        GameState::instance().profile = nullptr;
        GameState::instance().currentStarSystem = nullptr;
    }
    TempDir dir_;
};

}  // namespace

TEST_F(CrashReporterTest, WithoutAProfileTheReportStopsAfterTheGameState) {
    GameState::instance().batchBuildCount = 2;
    EXPECT_EQ(writeCrashData(), 1);
    const std::string data = dir_.read("CRASH_DATA.txt");
    EXPECT_EQ(data.rfind("------------ GAME STATE DATA ------------------\nPLAY_TIME: 0.000000 \n", 0), 0u);
    EXPECT_NE(data.find("BATCHES_CREATED: 2\n"), std::string::npos);
    EXPECT_NE(data.find("NO PLAYER SELECTED\n"), std::string::npos);
    EXPECT_EQ(data.find("PLAYER JSON DATA"), std::string::npos);
    EXPECT_NE(data.find("CPU: "), std::string::npos);
    EXPECT_NE(data.find("GPU_RENDER: "), std::string::npos);

    const std::string log = dir_.read("LOG_FOR_CRASH_REPORT.txt");
    EXPECT_NE(log.find("\n\n\nLINE ONE\nLINE TWO\n"), std::string::npos);
}

TEST_F(CrashReporterTest, ProfileMothershipAndSystemSections) {
    int stand_in = 0;
    GameState::instance().profile = reinterpret_cast<PlayerProfile*>(&stand_in);
    dir_.write("PLAYERS/ann/ann.plr", "{ \"player\" : {} }");
    dir_.write("PLAYERS/ann/SHIPS/players_ship.json", "{ \"ship\" : {} }");
    crashDataSources().playerName = annName;

    crashDataSources().currentShipName = dashShip;
    writeCrashData();
    std::string data = dir_.read("CRASH_DATA.txt");
    EXPECT_NE(data.find("ann\n--------------- PLAYER JSON DATA ----------------\n{ \"player\" : {} }\n\n"),
              std::string::npos);
    EXPECT_EQ(data.find("PLAYER CURRENT MOTHERSHIP"), std::string::npos);
    EXPECT_NE(data.find("--------------- NO CURRENT SYSTEM ----------------\n"), std::string::npos);

    crashDataSources().currentShipName = realShip;
    crashDataSources().appendStarSystem = threeQueenSystem;
    GameState::instance().currentStarSystem = reinterpret_cast<StarSystemData*>(&stand_in);
    writeCrashData();
    data = dir_.read("CRASH_DATA.txt");
    EXPECT_NE(data.find("--------------- PLAYER CURRENT MOTHERSHIP ----------------\n{ \"ship\" : {} }\n\n"),
              std::string::npos);
    EXPECT_NE(data.find("--------------- CURRENT SYSTEM ----------------\nSYSTEM_NAME: sol"), std::string::npos);
}

TEST_F(CrashReporterTest, AFatalSignalLeavesBothFilesAndStillEndsTheProcess) {
    GTEST_FLAG_SET(death_test_style, "fast");  // the child writes into this test's folder
    EXPECT_EXIT(
        {
            installCrashReporter();
            std::raise(SIGSEGV);
        },
        ::testing::KilledBySignal(SIGSEGV), "");
    EXPECT_NE(dir_.read("CRASH_DATA.txt").find("NO PLAYER SELECTED"), std::string::npos);
    EXPECT_FALSE(dir_.read("LOG_FOR_CRASH_REPORT.txt").empty());
}
