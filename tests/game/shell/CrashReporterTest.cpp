#include <csignal>

#include "ProfileTestSupport.h"
#include "game/shell/CrashReporter.h"

using namespace game;
using profile_test::readFile;

namespace {

bool threeQueenSystem(std::string& text) {
    text += "SYSTEM_NAME: sol  NUM_OF_QUEENS: 3  NUM_OF_MOONS: 1   IS_HIVE: 0  \n\n";
    return true;
}

class CrashReporterTest : public profile_test::ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        GameState::instance().searchPath = folder.path();
        folder.write("log.txt", "LINE ONE\nLINE TWO\n");
    }
    void TearDown() override {
        crashDataSources() = CrashDataSources();
        GameState::instance().searchPath.clear();
        GameState::instance().profile = nullptr;
        GameState::instance().currentStarSystem = nullptr;
        ProfileTest::TearDown();
    }
    std::string crashData() const { return readFile(folder.file("CRASH_DATA.txt")); }
};

}  // namespace

TEST_F(CrashReporterTest, WithoutAProfileTheReportStopsAfterTheGameState) {
    GameState::instance().batchBuildCount = 2;
    EXPECT_EQ(writeCrashData(), 1);
    const std::string data = crashData();
    EXPECT_EQ(data.rfind("------------ GAME STATE DATA ------------------\nPLAY_TIME: 0.000000 \n", 0), 0u);
    EXPECT_NE(data.find("BATCHES_CREATED: 2\n"), std::string::npos);
    EXPECT_NE(data.find("NO PLAYER SELECTED\n"), std::string::npos);
    EXPECT_EQ(data.find("PLAYER JSON DATA"), std::string::npos);
    EXPECT_NE(data.find("CPU: "), std::string::npos);
    EXPECT_NE(data.find("GPU_RENDER: "), std::string::npos);

    const std::string log = readFile(folder.file("LOG_FOR_CRASH_REPORT.txt"));
    EXPECT_NE(log.find("\n\n\nLINE ONE\nLINE TWO\n"), std::string::npos);
}

TEST_F(CrashReporterTest, ProfileMothershipAndSystemSections) {
    PlayerProfile profile("Ada", scheme());
    ASSERT_TRUE(profile.save());
    GameState::instance().profile = &profile;
    folder.write("PLAYERS/Ada/SHIPS/players_ship.json", "{ \"ship\" : {} }");

    profile.currentShipName = "-";
    writeCrashData();
    std::string data = crashData();
    const std::string playerSection = "Ada\n--------------- PLAYER JSON DATA ----------------\n" +
                                      readFile(playerFile("Ada")) + "\n\n";
    EXPECT_NE(data.find(playerSection), std::string::npos);
    EXPECT_EQ(data.find("PLAYER CURRENT MOTHERSHIP"), std::string::npos);
    EXPECT_NE(data.find("--------------- NO CURRENT SYSTEM ----------------\n"), std::string::npos);

    profile.currentShipName = "hammer";
    int standIn = 0;
    crashDataSources().appendStarSystem = threeQueenSystem;
    GameState::instance().currentStarSystem = reinterpret_cast<StarSystemData*>(&standIn);
    writeCrashData();
    data = crashData();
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
    EXPECT_NE(crashData().find("NO PLAYER SELECTED"), std::string::npos);
    EXPECT_FALSE(readFile(folder.file("LOG_FOR_CRASH_REPORT.txt")).empty());

    PlayerProfile profile("Ada", scheme());
    ASSERT_TRUE(profile.save());
    GameState::instance().profile = &profile;
    EXPECT_EXIT(
        {
            installCrashReporter();
            std::raise(SIGBUS);
        },
        ::testing::KilledBySignal(SIGBUS), "");
    EXPECT_NE(crashData().find(readFile(playerFile("Ada"))), std::string::npos);
}
