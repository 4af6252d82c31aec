// End-to-end runs of the real tessary program in a fresh game folder made
// from the build's assets. TESSARY_AUTOMATION closes the window or asks for a
// restart after a number of frames and logs what the window showed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>

#include "support/ProgramRun.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

using RunResult = testing_support::ProgramRun;

int occurrences(const std::string& text, const std::string& what) {
    int count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++count;
    }
    return count;
}

class ProgramRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (display == nullptr || display[0] == '\0') {
            GTEST_SKIP() << "no DISPLAY: the program needs an X display (tools/test.sh starts Xvfb)";
        }
        for (const auto& entry : fs::directory_iterator(TESSARY_ASSETS_DIR)) {
            if (entry.path().filename() != "PLAYERS") {
                fs::copy(entry.path(), fs::path(game_.path()) / entry.path().filename(), fs::copy_options::recursive);
            }
        }
    }

    // `environment` is put before the command: "NAME=value ...".
    RunResult run(const std::string& automation, const std::string& environment = "") const {
        return testing_support::runProgram("cd '" + game_.path() + "' && " + environment +
                                           " TESSARY_HEADLESS=1 TESSARY_AUTOMATION='" + automation +
                                           "' timeout 300 '" + TESSARY_BINARY + "'",
                                           game_.path());
    }

    std::string defaults() const { return game_.read("conf_org.cfg"); }

    testing_support::TempDir game_;
};

}  // namespace

TEST_F(ProgramRunTest, FreshGameFolderOpensTheWindowShowsTheFirstSceneAndClosesCleanly) {
    const RunResult result = run("close:20");
    EXPECT_EQ(result.exitCode, 0) << result.output;
    ASSERT_TRUE(fs::exists(fs::path(game_.path()) / "PLAYERS" / "conf.cfg"));
    EXPECT_EQ(game_.read("PLAYERS/conf.cfg"), defaults());
    EXPECT_EQ(occurrences(result.output, "DEFAUL CONF FILE COPIED"), 1);
    // The window: the title and the size conf_org.cfg asks for; the start-up
    // scene has looked at the graphics processor and still shows the logo.
    EXPECT_EQ(occurrences(result.output, "AUTOMATION PROBE: TITLE Tessary SIZE 1600x900 PIXEL"), 1)
        << result.output;
    EXPECT_EQ(occurrences(result.output, "GPU_TYPE: "), 1);
    EXPECT_EQ(occurrences(result.output, "GAME BEGINS SCENE TEXTURE CHACE CLEARED"), 1);
    EXPECT_EQ(occurrences(result.output, "SHOW MENU: "), 0);
    EXPECT_NE(result.output.find("NO PLAYER SELECTED SO NO NEED TO SAVE!"), std::string::npos);
    EXPECT_NE(result.output.find("NORMAL EXIT! NO RESTART"), std::string::npos);
    EXPECT_NE(result.output.find("GAME TERMINATED"), std::string::npos);
    // log.txt was started afresh in the game folder and took the lines after it.
    const std::string log = game_.read("log.txt");
    EXPECT_NE(log.find("NO PLAYER SELECTED SO NO NEED TO SAVE!"), std::string::npos);
    EXPECT_EQ(log.find("SEARCHPATH_STRING"), std::string::npos);
}

TEST_F(ProgramRunTest, RestartRunsTheWholeStartUpAgainInTheSameProcess) {
    const RunResult result = run("restart:5,close:5");
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(occurrences(result.output, "MAIN LOOP 1"), 2) << result.output;
    EXPECT_EQ(occurrences(result.output, "SEARCHPATH_SET_TO"), 2);
    EXPECT_EQ(occurrences(result.output, "AUTOMATION PROBE: TITLE Tessary SIZE 1600x900 PIXEL"), 2);
    // The automation restarts as the options do: the second pass skips the
    // logo and opens the menu scene on its first tick, with its ambience.
    EXPECT_EQ(occurrences(result.output, "GAME BEGINS SCENE TEXTURE CHACE CLEARED"), 1);
    EXPECT_EQ(occurrences(result.output, "SHOW MENU: 0"), 1);
    EXPECT_EQ(occurrences(result.output, "BG TRACK STARTED!"), 1);
    EXPECT_LT(result.output.find("GL CONTEXT DESTROYED"), result.output.find("SHOW MENU: 0"));
    EXPECT_EQ(occurrences(result.output, "GL CONTEXT DESTROYED"), 2);
    // The settings are read twice on the first pass and once on the second.
    EXPECT_EQ(occurrences(result.output, "CHECKING IF CONF FILE EXISTS"), 3);
    EXPECT_EQ(occurrences(result.output, "NORMAL EXIT! NO RESTART"), 1);
    // What lives across a restart: the crash handlers and the audio manager.
    EXPECT_EQ(occurrences(result.output, "CRASH REPORTER INSTALLED"), 1);
    EXPECT_EQ(occurrences(result.output, "RELEASING FMOD AUDIO MANAGER"), 1);
    EXPECT_LT(result.output.find("MAIN LOOP 1", result.output.find("GL CONTEXT DESTROYED")),
              result.output.find("NO PLAYER SELECTED"));
}

TEST_F(ProgramRunTest, UnusableSettingsStopTheProgramWithAMessageAndAFailureCode) {
    struct Case {
        const char* name;
        bool keepDefaults;
        const char* conf;  // null: no conf.cfg
        const char* message;
    };
    const Case cases[] = {
        {"invalid JSON", true, "{ \"res_w\": 1600,", "MESSAGE BOX [Error]: Your conf.cfg file is not valid JSON-file!"},
        {"not an object", true, "[1, 2]", "MESSAGE BOX [Error]: Your conf.cfg file is not valid JSON-file!"},
        {"no conf.cfg and no default", false, nullptr, "MESSAGE BOX [Error]: Your conf.cfg file is missing"},
    };
    for (const Case& c : cases) {
        fs::remove_all(fs::path(game_.path()) / "PLAYERS");
        if (!c.keepDefaults) {
            fs::remove(fs::path(game_.path()) / "conf_org.cfg");
        }
        if (c.conf != nullptr) {
            game_.write("PLAYERS/conf.cfg", c.conf);
        }
        const RunResult result = run("close:5");
        EXPECT_NE(result.exitCode, 0) << c.name << "\n" << result.output;
        EXPECT_NE(result.exitCode, -1) << c.name << ": the program must end by itself";
        EXPECT_NE(result.output.find(c.message), std::string::npos) << c.name << "\n" << result.output;
        EXPECT_EQ(result.output.find("MAIN LOOP 1"), std::string::npos) << c.name;
        if (c.conf != nullptr) {
            EXPECT_EQ(game_.read("PLAYERS/conf.cfg"), c.conf) << c.name << ": the file is left as it was";
        }
    }
}

TEST_F(ProgramRunTest, KeysOfTheWrongTypeReadAsMissing) {
    // A size given as text reads as 0, and a 0 size falls back to the desktop.
    std::string conf = defaults();
    conf = std::regex_replace(conf, std::regex("\"res_w\" : 1600"), "\"res_w\" : \"1600\"");
    conf = std::regex_replace(conf, std::regex("\"mute_sounds\" : false"), "\"mute_sounds\" : {}");
    game_.write("PLAYERS/conf.cfg", conf);
    const RunResult result = run("close:5");
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(result.output.find("JSON VALUE \"res_w\" IS NOT"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("JSON VALUE \"mute_sounds\" IS NOT"), std::string::npos);
    std::smatch desktop;
    const std::regex fallback("USING THE DESKTOP SIZE (\\d+)x(\\d+)");
    ASSERT_TRUE(std::regex_search(result.output, desktop, fallback)) << result.output;
    EXPECT_NE(result.output.find("AUTOMATION PROBE: TITLE Tessary SIZE " + desktop[1].str() + "x" + desktop[2].str()),
              std::string::npos)
        << result.output;
}

TEST_F(ProgramRunTest, WindowThatCannotBeOpenedStopsTheProgramWithAMessage) {
    // SDL's dummy video driver has no OpenGL.
    const RunResult result = run("close:5", "SDL_VIDEODRIVER=dummy");
    EXPECT_NE(result.exitCode, 0) << result.output;
    EXPECT_NE(result.exitCode, -1) << result.output;
    EXPECT_NE(result.output.find("MESSAGE BOX [Error]: The game window could not be opened."), std::string::npos)
        << result.output;
    EXPECT_EQ(result.output.find("MAIN LOOP 1"), std::string::npos);
}
