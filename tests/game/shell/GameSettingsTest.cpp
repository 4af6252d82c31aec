/*
 * Checks how the settings are read from PLAYERS/conf.cfg, turned into members and globals, and
 * written back. Each test gets its own temporary game folder, writes a configuration there, loads
 * it, and often loads the saved result into a second GameSettings to prove that the file and not
 * just the object is right. The exit handler is replaced by a counter, so a load that would end
 * the game can be observed. Throughout, the player's file must survive: unknown keys are kept, a
 * corrupt file is not overwritten, and odd numbers must not produce a file that cannot be read
 * again.
 */
#include <gtest/gtest.h>

#include <json/value.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/platform/GamePath.h"
#include "engine/platform/Headless.h"
#include "game/shell/GameSettings.h"
#include "game/shell/JsonIo.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using namespace game;
using testing_support::LogCapture;
using testing_support::TempDir;

namespace {

// Reads in binary mode so that line endings are not translated and files can be compared byte for
// byte. A file that cannot be opened gives an empty string.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every key the game reads from conf.cfg.
const char* const confKeys[] = {
    "res_w", "res_h", "full_screen", "multisample", "render_shadows", "render_glow", "render_lens_flare",
    "shadow_detail", "show_win_cursor", "render_godrays", "render_gui_blur", "boot_to_game", "boot_to_selection",
    "v_sync", "crt_effect", "trail_quality", "bypass_scene_shader", "def_player", "enemy_count",
    "disable_engine_log", "debug_draw", "show_fps_and_draw_count", "num_of_test_queens", "trailer_zoom_lvl",
    "trailer_scroll_spd", "queen_stop_dist_type", "volume_sfx", "volume_master", "volume_ambience", "mute_sounds",
    "game_rules", "validity_check", "print_to_log", "force_show_tutorial", "low_v_ram_mode", "dev_cheats",
    "debug_save_mode", "force_battles", "use_default_resolution", "crash_report_server_address",
    "enable_crash_reporting", "disable_game_tips", "enable_crash_TESTING", "game_complete_counter", "version",
    "ACHIEVEMENT_STATS_SHIP_DESIGN_COUNT", "ACHIEVEMENT_STATS_PART_RESEARCH_COUNT",
    "ACHIEVEMENT_STATS_SYSTEMS_CONQUERED_COUNT", "ACHIEVEMENT_STATS_BATTLE_WIN_COUNT",
    "ACHIEVEMENT_STATS_SHIPS_BUILT_COUNT", "mode",
};

class GameSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setGameFolder(folder.path());
        engine::setLogFolder(folder.path());
        // Headless mode turns the error box into a log line, which the tests look for; a real box
        // would wait for a click.
        engine::setHeadless(true);
        // Counts instead of ending the process, so load comes back after a fatal error and has to
        // return false by itself.
        GameSettings::setExitHandler([this] { ++exits; });
    }
    void TearDown() override {
        // The handler holds a pointer to this fixture, so it has to be removed before the fixture
        // is destroyed.
        GameSettings::setExitHandler(nullptr);
        engine::setGameFolder("");
        engine::setLogFolder("");
    }

    std::string conf() const { return folder.file("PLAYERS/conf.cfg"); }
    void writeConf(const std::string& text) const { folder.write("PLAYERS/conf.cfg", text); }

    TempDir folder;
    int exits = 0;
};

TEST_F(GameSettingsTest, MissingConfIsCopiedFromTheShippedDefaults) {
    // Uses the real defaults from the source tree, so a key added to the game or to conf_org.cfg
    // alone makes this test fail.
    const std::string shipped = readFile(TESSARY_SOURCE_ASSETS_DIR "/conf_org.cfg");
    folder.write("conf_org.cfg", shipped);
    LogCapture capture;
    GameSettings settings;
    ASSERT_TRUE(settings.load());
    EXPECT_TRUE(capture.contains("DEFAUL CONF FILE COPIED"));
    EXPECT_EQ(readFile(conf()), shipped);

    // The default copy carries every key the game reads, and nothing else.
    Json::Value root;
    ASSERT_TRUE(parseJson(shipped, root));
    for (const char* key : confKeys) {
        EXPECT_TRUE(root.isMember(key)) << key;
    }
    // Together with the loop above, the equal count rules out extra keys: each listed key is
    // present, so one more in the file would make the sizes differ.
    EXPECT_EQ(root.size(), std::size(confKeys));
    EXPECT_EQ(settings.resWidth, 1600);
    EXPECT_EQ(settings.resHeight, 900);
    EXPECT_FLOAT_EQ(hudScale, -1.0f);
    EXPECT_GT(settings.volumeMaster, 0.0f);
    EXPECT_GT(settings.volumeSfx, 0.0f);
    EXPECT_EQ(settings.configVersion, "1.05");
    EXPECT_EQ(settings.desktopWidth, -1);

    // A second load never copies over the player's file.
    writeConf(R"({"res_w": 1280})");
    ASSERT_TRUE(settings.load());
    EXPECT_EQ(settings.resWidth, 1280);
    EXPECT_EQ(exits, 0);
}

// Only the conf.cfg this run made, and only on a software rasteriser, starts
// with glow, trails and shadows off; the switches stay in the file.
TEST_F(GameSettingsTest, ANewConfOnASoftwareRendererStartsWithTheHeaviestEffectsOff) {
    folder.write("conf_org.cfg", readFile(TESSARY_SOURCE_ASSETS_DIR "/conf_org.cfg"));
    struct Case {
        const char* renderer;
        bool confExisted;
        bool switched;
    };
    // The renderer name is searched for known software renderers. A real graphics card, an empty
    // name or a conf.cfg that was already there leaves the effects on.
    for (const Case& c : {Case{"llvmpipe (LLVM 15.0.7, 256 bits)", false, true},
                          Case{"Software Rasterizer", false, true},
                          Case{"Google SwiftShader", false, true},
                          Case{"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false, false},
                          Case{"", false, false},
                          Case{"llvmpipe (LLVM 15.0.7, 256 bits)", true, false}}) {
        SCOPED_TRACE(testing::Message() << c.renderer << (c.confExisted ? ", conf.cfg there" : ", new conf.cfg"));
        // The previous case left a conf.cfg behind, and without this removal only the first case
        // would count as a new one.
        std::filesystem::remove(conf());
        if (c.confExisted) {
            writeConf(R"({"render_glow": true, "render_shadows": true, "render_godrays": true, "trail_quality": 2})");
        }
        GameSettings settings;
        ASSERT_TRUE(settings.load());
        EXPECT_EQ(settings.confMadeByLoad(), !c.confExisted);
        LogCapture capture;
        EXPECT_EQ(settings.startOnRenderer(c.renderer), c.switched);
        EXPECT_EQ(settings.renderGlow, !c.switched);
        EXPECT_EQ(settings.renderShadows, !c.switched);
        EXPECT_EQ(settings.trailQuality, c.switched ? 0 : 2);
        // Only glow, shadows and trails are switched off, so the rays stay as the file has them
        // even on a software renderer.
        EXPECT_TRUE(settings.renderGodrays);
        EXPECT_EQ(capture.contains("THE NEW CONF.CFG STARTS WITH GLOW, TRAILS AND SHADOWS OFF"), c.switched);
        EXPECT_FALSE(settings.startOnRenderer(c.renderer)) << "once";

        // A second object reads the file again to prove that startOnRenderer saved its change. It
        // found an existing file, so its own call further down must do nothing.
        GameSettings reloaded;
        ASSERT_TRUE(reloaded.load());
        EXPECT_EQ(reloaded.renderGlow, !c.switched);
        EXPECT_EQ(reloaded.renderShadows, !c.switched);
        EXPECT_EQ(reloaded.trailQuality, c.switched ? 0 : 2);
        Json::Value root;
        ASSERT_TRUE(readJsonFile(conf(), root));
        EXPECT_TRUE(root.isMember("render_glow") && root.isMember("render_shadows") && root.isMember("trail_quality"));
        EXPECT_FALSE(reloaded.startOnRenderer(c.renderer)) << "a conf.cfg of an earlier run is left alone";
    }
}

TEST_F(GameSettingsTest, EmptyObjectReadsAsZeros) {
    writeConf("{}");
    GameSettings settings;
    // These are set beforehand to show that load writes each of them: a missing key resets the
    // volume to 0 and does not keep the old value, and the desktop size goes back to -1.
    settings.volumeSfx = 0.7f;
    settings.desktopWidth = 1920;
    ASSERT_TRUE(settings.load());
    EXPECT_EQ(settings.resWidth, 0);
    EXPECT_EQ(settings.resHeight, 0);
    EXPECT_FLOAT_EQ(settings.volumeSfx, 0.0f);
    EXPECT_FALSE(settings.fullScreen);
    EXPECT_TRUE(settings.defaultPlayer.empty());
    EXPECT_EQ(settings.desktopWidth, -1);
    EXPECT_EQ(settings.desktopHeight, -1);
    // The scale is the height divided by 900, so a height of 0 gives 0.
    EXPECT_FLOAT_EQ(hudScale, 0.0f);
}

TEST_F(GameSettingsTest, DerivedValuesFollowTheFile) {
    struct Case {
        const char* json;
        bool modeFlag;
        float hudScale;
        bool devCheats;
    };
    // Below a height of 900 the HUD scale is height / 900, so 720 gives 0.8. From 900 upwards it
    // is -1. The mode flag is set for mode 1 only, not for any other number.
    const Case cases[] = {
        {R"({"mode": 1, "res_h": 1080})", true, -1.0f, false},
        {R"({"mode": 2, "res_h": 900})", false, -1.0f, false},
        {R"({"mode": 0, "res_h": 720, "dev_cheats": true})", false, 0.8f, true},
        {R"({"res_h": 899, "game_rules": 3})", false, 899.0f / 900.0f, false},
    };
    for (const Case& c : cases) {
        writeConf(c.json);
        GameSettings settings;
        // Set to true in each round so that the check at the end proves load turns it off.
        wavesDebugOverlay = true;
        ASSERT_TRUE(settings.load()) << c.json;
        EXPECT_EQ(settings.modeFlag, c.modeFlag) << c.json;
        EXPECT_FLOAT_EQ(hudScale, c.hudScale) << c.json;
        EXPECT_EQ(devCheatsEnabled, c.devCheats) << c.json;
        EXPECT_EQ(gameRulesValue, settings.gameRules) << c.json;
        EXPECT_FALSE(wavesDebugOverlay);
    }
}

TEST_F(GameSettingsTest, SaveRewritesTheOptionKeysAndKeepsTheRest) {
    // "custom" belongs to no setting. It can only survive if save changes single keys in the
    // parsed file and does not build a new one from the members.
    writeConf(R"({
        // the player's own notes survive as data, not as comments
        "res_w": 1920, "res_h": 1080, "dev_cheats": true, "volume_sfx": 0.5,
        "ACHIEVEMENT_STATS_BATTLE_WIN_COUNT": 4, "custom": {"kept": [1, 2]}
    })");
    GameSettings settings;
    ASSERT_TRUE(settings.load());
    settings.resWidth = 2560;
    settings.resHeight = 1440;
    settings.fullScreen = true;
    settings.useDefaultResolution = true;
    settings.volumeSfx = 0.8f;
    settings.volumeMaster = 0.3f;
    settings.volumeAmbience = 0.45f;
    settings.muteSounds = true;
    settings.disableGameTips = true;
    settings.lowVramMode = true;
    settings.gameCompleteCounter = 2;
    settings.devCheats = false;                  // never written back
    settings.achievementBattleWinCount = 99;     // counters neither
    LogCapture capture;
    ASSERT_TRUE(settings.save());
    EXPECT_TRUE(capture.contains("SAVING SETTINGS TO: " + conf()));

    GameSettings reloaded;
    ASSERT_TRUE(reloaded.load());
    EXPECT_EQ(reloaded.resWidth, 2560);
    EXPECT_EQ(reloaded.resHeight, 1440);
    EXPECT_TRUE(reloaded.fullScreen && reloaded.useDefaultResolution && reloaded.muteSounds &&
                reloaded.disableGameTips && reloaded.lowVramMode);
    EXPECT_FLOAT_EQ(reloaded.volumeSfx, 0.8f);
    EXPECT_FLOAT_EQ(reloaded.volumeMaster, 0.3f);
    EXPECT_FLOAT_EQ(reloaded.volumeAmbience, 0.45f);
    EXPECT_EQ(reloaded.gameCompleteCounter, 2);
    // The file still says true and 4, although the object held false and 99 when it was saved.
    // Code that changes these members cannot rely on save to store them.
    EXPECT_TRUE(reloaded.devCheats);
    EXPECT_EQ(reloaded.achievementBattleWinCount, 4);

    Json::Value root;
    ASSERT_TRUE(readJsonFile(conf(), root));
    EXPECT_EQ(root["custom"]["kept"][1].asInt(), 2);
    // A float 0.8 widened to double would print as 0.800000011920929, so the writer has to shorten
    // it. The line break follows directly because keys are sorted and volume_sfx comes last,
    // without a comma.
    EXPECT_NE(readFile(conf()).find("\"volume_sfx\" : 0.8\n"), std::string::npos) << "short reals: " << readFile(conf());
}

TEST_F(GameSettingsTest, CorruptConfIsReportedAndLeftUntouched) {
    // Defaults are available here, so load could replace the broken file with them. The test shows
    // that it does so only when conf.cfg is missing.
    folder.write("conf_org.cfg", "{}");
    // The inputs are a file cut off in the middle, valid JSON whose top level is an array and not
    // an object, and plain text. All three have to be refused alike.
    for (const char* corrupt : {"{ \"res_w\": 1920, ", "[1, 2, 3]", "not json at all"}) {
        writeConf(corrupt);
        exits = 0;
        LogCapture capture;
        GameSettings settings;
        EXPECT_FALSE(settings.load()) << corrupt;
        EXPECT_EQ(exits, 1) << corrupt;
        EXPECT_TRUE(capture.contains("ERROR IN READING CONF.CFG!")) << corrupt;
        EXPECT_TRUE(capture.contains("Your conf.cfg file is not valid JSON-file!")) << corrupt;
        EXPECT_EQ(readFile(conf()), corrupt) << "the player's file is never replaced";

        // save reads the file again to keep foreign keys, so it fails as well when that file
        // cannot be parsed, and it must give up before writing.
        EXPECT_FALSE(settings.save());
        EXPECT_TRUE(capture.contains("ERROR IN READING SETTINGS FILE!"));
        EXPECT_EQ(readFile(conf()), corrupt);
    }
}

TEST_F(GameSettingsTest, MissingConfWithoutDefaultsStopsInOrder) {
    LogCapture capture;
    GameSettings settings;
    // There is neither a conf.cfg nor a conf_org.cfg to copy, so load asks to exit once and leaves
    // no empty file behind.
    EXPECT_FALSE(settings.load());
    EXPECT_EQ(exits, 1);
    EXPECT_TRUE(capture.contains("MESSAGE BOX [Error]"));
    EXPECT_FALSE(std::filesystem::exists(conf()));
}

TEST_F(GameSettingsTest, DefaultPlayerMustBeAValidName) {
    struct Case {
        const char* json;
        const char* expected;
        bool logged;
    };
    // The name is used in paths, so separators and dot names give an empty result and a log line.
    // An empty name is an ordinary "no default player" and is not logged.
    const Case cases[] = {
        {R"({"def_player": "ann"})", "ann", false},
        {R"({"def_player": ""})", "", false},
        {R"({"def_player": "../../etc"})", "", true},
        {R"({"def_player": "a/b"})", "", true},
        {R"({"def_player": ".."})", "", true},
        {R"({"def_player": 42})", "", true},
    };
    for (const Case& c : cases) {
        writeConf(c.json);
        LogCapture capture;
        GameSettings settings;
        ASSERT_TRUE(settings.load());
        EXPECT_EQ(settings.defaultPlayerName(), c.expected) << c.json;
        EXPECT_EQ(capture.contains("IGNORED") || capture.contains("IS NOT A STRING"), c.logged) << c.json;
    }
}

TEST_F(GameSettingsTest, KeysOfTheWrongTypeReadAsZeroAndAreLogged) {
    // Conversion is lenient where the value still fits: 1080.0 is a whole number and reads as
    // 1080, and 1 reads as true. Text in place of a number gives 0 and logs the key.
    writeConf(R"({"res_w": "wide", "res_h": 1080.0, "full_screen": 1, "volume_sfx": "loud", "v_sync": true})");
    LogCapture capture;
    GameSettings settings;
    ASSERT_TRUE(settings.load());
    EXPECT_EQ(settings.resWidth, 0);
    EXPECT_EQ(settings.resHeight, 1080);
    EXPECT_TRUE(settings.fullScreen);
    EXPECT_FLOAT_EQ(settings.volumeSfx, 0.0f);
    EXPECT_TRUE(settings.vSync);
    EXPECT_TRUE(capture.contains("\"res_w\""));
    EXPECT_TRUE(capture.contains("\"volume_sfx\""));
}

TEST_F(GameSettingsTest, OutOfRangeValuesNeverMakeTheSavedFileUnreadable) {
    // A volume beyond what a float holds, a key with a zero character and
    // 64-bit numbers: read as missing, and what is saved loads again.
    writeConf(R"({"volume_sfx": 1e300, "volume_master": -3e38, "full_screen": 18446744073709551615,
                  "def_player": "ann", "def_player\u0000x": "bob", "game_complete_counter": 9223372036854775808})");
    GameSettings settings;
    ASSERT_TRUE(settings.load());
    // A float ends near 3.4e38, so 1e300 reads as 0 while -3e38 still fits. The counter in the
    // file is 2 to the power 63, too large for its type, and reads as 0 as well.
    EXPECT_FLOAT_EQ(settings.volumeSfx, 0.0f);
    EXPECT_FLOAT_EQ(settings.volumeMaster, -3e38f);
    EXPECT_TRUE(settings.fullScreen);
    // A key compared only up to its zero character would look like "def_player" and could bring in
    // "bob". The check after the reload covers the same mix-up when writing.
    EXPECT_EQ(settings.defaultPlayerName(), "ann");
    EXPECT_EQ(settings.gameCompleteCounter, 0);
    // JSON has no way to write infinity, so save must store something readable, and the value
    // comes back as 0.
    settings.volumeMaster = std::numeric_limits<float>::infinity();
    ASSERT_TRUE(settings.save());

    GameSettings again;
    ASSERT_TRUE(again.load()) << folder.read("PLAYERS/conf.cfg");
    EXPECT_EQ(again.defaultPlayerName(), "ann");
    EXPECT_FLOAT_EQ(again.volumeMaster, 0.0f);
    EXPECT_EQ(exits, 0);
}

TEST_F(GameSettingsTest, SixteenDigitRealsAreSavedAndReadBack) {
    // 1e15 to 1e16 once printed as "1000000000000000." and the writer threw.
    writeConf(R"({"volume_sfx": 1e15, "custom": 1234567890123456.0, "negative": -1e15})");
    GameSettings settings;
    ASSERT_TRUE(settings.load());
    ASSERT_TRUE(settings.save());
    Json::Value root;
    ASSERT_TRUE(readJsonFile(conf(), root)) << readFile(conf());
    // Read as a double and not through a float member, because a float keeps only about seven
    // digits and would lose most of these sixteen.
    EXPECT_DOUBLE_EQ(root["custom"].asDouble(), 1234567890123456.0);
    EXPECT_DOUBLE_EQ(root["negative"].asDouble(), -1e15);
    // The digit after the point is needed: JSON does not allow a number to end in a point.
    EXPECT_NE(readFile(conf()).find("\"negative\" : -1000000000000000.0"), std::string::npos) << readFile(conf());
    GameSettings again;
    EXPECT_TRUE(again.load());
    EXPECT_FLOAT_EQ(again.volumeSfx, 1e15f);
}

TEST_F(GameSettingsTest, ALeftoverOfAnInterruptedSaveIsRemovedWhenTheSettingsAreRead) {
    writeConf("{}");
    folder.write("PLAYERS/conf.cfg.tmp", "{ \"res_w\" : 19");
    // The cleanup goes by the .tmp ending and not by the settings' own file name, so another
    // file's leftover in the same folder goes too.
    folder.write("PLAYERS/ACHIEVEMENTS.json.tmp", "{");
    folder.write("PLAYERS/notes.txt", "kept");
    folder.write("PLAYERS/Ada/Ada.plr.tmp", "left to the profile");
    LogCapture capture;
    GameSettings settings;
    ASSERT_TRUE(settings.load());
    EXPECT_FALSE(std::filesystem::exists(folder.file("PLAYERS/conf.cfg.tmp")));
    EXPECT_FALSE(std::filesystem::exists(folder.file("PLAYERS/ACHIEVEMENTS.json.tmp")));
    EXPECT_TRUE(std::filesystem::exists(folder.file("PLAYERS/notes.txt")));
    EXPECT_TRUE(std::filesystem::exists(folder.file("PLAYERS/Ada/Ada.plr.tmp"))) << "only the settings' own folder";
    // Two removals are logged, for conf.cfg.tmp and ACHIEVEMENTS.json.tmp. A third would mean that
    // the cleanup had entered a player's folder or taken an ordinary file.
    EXPECT_EQ(capture.count("LEFTOVER OF AN INTERRUPTED WRITE REMOVED"), 2);
}

}  // namespace
