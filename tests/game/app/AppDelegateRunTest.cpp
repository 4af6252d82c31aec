// Runs of the real tessary program that look at what the application
// delegate prepares: log.txt, the balance files, the crash reporter and the
// choice of the first scene (told apart by what it logs).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <utility>

#include "support/ProgramRun.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// The search resumes one character after each hit, so overlapping matches count: "aa" is found
// twice in "aaa".
int occurrences(const std::string& text, const std::string& what) {
    int count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++count;
    }
    return count;
}

// Each test gets its own fixture object and with it a fresh game folder, filled from the assets
// before the body runs. Tests then write their own files into it and start the program there
// through run().
class AppDelegateRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (display == nullptr || display[0] == '\0') {
            GTEST_SKIP() << "no DISPLAY: the program needs an X display (tools/test.sh starts Xvfb)";
        }
        for (const auto& entry : fs::directory_iterator(TESSARY_ASSETS_DIR)) {
            // PLAYERS stays out of the copy, so player files from the assets folder cannot
            // influence a test.
            if (entry.path().filename() != "PLAYERS") {
                fs::copy(entry.path(), fs::path(game_.path()) / entry.path().filename(), fs::copy_options::recursive);
            }
        }
    }

    // The program's output; `exitCode` gets its exit code.
    std::string run(const std::string& automation, int& exitCode) const {
        // The automation text sits inside single quotes in the shell command, so it must not
        // contain one itself. A program still running after 300 seconds is ended by timeout, which
        // then exits with 124 rather than 0.
        testing_support::ProgramRun result = testing_support::runProgram(
            "cd '" + game_.path() + "' && TESSARY_HEADLESS=1 TESSARY_AUTOMATION='" + automation +
            "' timeout 300 '" + TESSARY_BINARY + "'",
            game_.path());
        exitCode = result.exitCode;
        return std::move(result.output);
    }

    // conf_org.cfg with some values replaced ("key" : value).
    std::string confWith(const std::vector<std::pair<std::string, std::string>>& values) const {
        std::string conf = game_.read("conf_org.cfg");
        for (const auto& [key, value] : values) {
            // The match runs from the quoted key to the next comma or line end, so a value must
            // not contain a comma. String values bring their own quotes, as "\"Pilot\"" does. A
            // key that is not found leaves the text unchanged without an error.
            conf = std::regex_replace(conf, std::regex("\"" + key + "\" : [^,\\n]*"), "\"" + key + "\" : " + value);
        }
        return conf;
    }

    testing_support::TempDir game_;
};

}  // namespace

TEST_F(AppDelegateRunTest, EveryPassStartsLogTxtAfreshLoadsTheBalanceButInstallsTheCrashReporterOnce) {
    // A marker planted before the start; its absence from the log at the end shows that old
    // content was dropped.
    game_.write("log.txt", "LINES OF AN EARLIER RUN\n");
    int exitCode = -1;
    const std::string output = run("restart:5,close:5", exitCode);
    EXPECT_EQ(exitCode, 0) << output;
    // The enemy ranges and the economy values of the difficulty file, on each pass.
    EXPECT_EQ(occurrences(output, "DIFFICULTY VALUES LOADED: "), 4) << output;
    // One line for each of the two passes that the restart produces, while the crash reporter line
    // below may appear only once in the whole output.
    EXPECT_EQ(occurrences(output, "SHIP PART VALUES LOADED: "), 2) << output;
    EXPECT_EQ(occurrences(output, "ERROR IN LOADING PART VALUES!"), 0);
    EXPECT_EQ(occurrences(output, "CRASH REPORTER INSTALLED"), 1);
    EXPECT_EQ(occurrences(output, "OPENGL VERSIO: "), 2);

    // The second pass truncated the log again: it starts with the local time
    // as asctime writes it and holds only what came after.
    const std::string log = game_.read("log.txt");
    // The day takes a leading space or digit because asctime pads it to two places: day 5 is a
    // space and a 5.
    const std::regex stamp("^(Mon|Tue|Wed|Thu|Fri|Sat|Sun) [A-Z][a-z]{2} [ 123][0-9] \\d\\d:\\d\\d:\\d\\d \\d{4}\n");
    EXPECT_TRUE(std::regex_search(log, stamp)) << log.substr(0, 80);
    EXPECT_EQ(log.find("LINES OF AN EARLIER RUN"), std::string::npos);
    EXPECT_EQ(occurrences(log, "MAIN LOOP 1"), 0) << "only the second pass's lines after its delegate ran";
    EXPECT_NE(log.find("GAME TERMINATED"), std::string::npos);
}

TEST_F(AppDelegateRunTest, BootSwitchesChooseTheFirstScene) {
    struct Case {
        const char* name;
        const char* selection;
        const char* game;
        const char* logLine;
    };
    // All four combinations of the two switches; the second row shows that selection takes
    // priority when both are on.
    const Case cases[] = {
        {"selection", "true", "false", "SELECTOR SCENE ACTIVATED"},
        {"selection wins over the test battle", "true", "true", "SELECTOR SCENE ACTIVATED"},
        {"test battle", "false", "true", "GAME SCENE DESTRUCTOR"},
        {"start-up scene", "false", "false", "GPU_TYPE: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built from conf_org.cfg again for each case, so no switch carries over from the case
        // before, although all cases share one game folder.
        game_.write("PLAYERS/conf.cfg", confWith({{"boot_to_selection", c.selection}, {"boot_to_game", c.game}}));
        int exitCode = -1;
        const std::string output = run("close:5", exitCode);
        EXPECT_EQ(exitCode, 0) << output;
        EXPECT_EQ(occurrences(output, c.logLine), 1);
    }
}

TEST_F(AppDelegateRunTest, TestBattleUsesItsOwnProfileAndLeavesTheDefaultPlayersCampaignAlone) {
    game_.write("PLAYERS/conf.cfg", confWith({{"boot_to_game", "true"}, {"def_player", "\"Pilot\""}}));
    // Compared as raw text at the end, so even a rewrite with the same values but different
    // spacing would fail.
    const std::string campaign = "{ \"player\" : { \"turn_count\" : 17 } }\n";
    game_.write("PLAYERS/Pilot/Pilot.plr", campaign);
    int exitCode = -1;
    const std::string output = run("close:5", exitCode);
    EXPECT_EQ(exitCode, 0) << output;
    // Shows that the program did read Pilot as the default player; without this, the untouched
    // file would prove little.
    EXPECT_NE(output.find("def_player: Pilot"), std::string::npos) << output;
    EXPECT_NE(output.find("CREATING GALAXY WITH SEED: "), std::string::npos);
    EXPECT_TRUE(fs::exists(fs::path(game_.path()) / "PLAYERS" / "TEST_BATTLE" / "TEST_BATTLE.plr"));
    EXPECT_EQ(game_.read("PLAYERS/Pilot/Pilot.plr"), campaign);
    // Counts the entries of the Pilot folder: one means that Pilot.plr is still alone and the run
    // put nothing beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(game_.path()) / "PLAYERS" / "Pilot"),
                            fs::directory_iterator()),
              1);
}
