/*
 * Reads the settings from conf.cfg into one shared object and writes the player's options back.
 * The first call of instance() runs load(), which copies the default file if there is none, parses
 * it, fills the members and sets the process-wide values such as hudScale from them. A file that
 * cannot be used ends in a message box and the exit handler. save() and startOnRenderer() both
 * read the file again and change only their own keys, so everything else in it survives.
 */
#include "game/shell/GameSettings.h"

#include <json/value.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/platform/GamePath.h"
#include "engine/platform/Headless.h"
#include "engine/platform/SafeFile.h"
#include "game/shell/JsonIo.h"
#include "game/shell/PlayerName.h"

namespace game {

using engine::logMessage;
using engine::logMessageToFile;

float hudScale = -1.0f;
bool devCheatsEnabled = false;
int32_t gameRulesValue = 0;
bool wavesDebugOverlay = false;

namespace {
// A local static exists from its first use, so a handler can be set at any point of start-up. The
// default ends the process; a replacement may return or be empty, and then load() returns false.
std::function<void()>& exitHandler() {
    static std::function<void()> handler = [] { std::exit(1); };
    return handler;
}

// A float widened to double prints as 0.800000011920929; the shortest text
// that reads back as the same float keeps conf.cfg readable.
Json::Value realValue(float value) {
    // to_chars writes no terminating zero, hence the string built up to result.ptr. For 0.8f the
    // text is "0.8", which strtod turns into the double nearest 0.8.
    char text[32];
    auto result = std::to_chars(text, text + sizeof text, value);
    return Json::Value(std::strtod(std::string(text, result.ptr).c_str(), nullptr));
}
}  // namespace

GameSettings& GameSettings::instance() {
    static GameSettings settings;
    // Initialised once, after settings is constructed, so the file is read on the first call only.
    // load() must not call instance(), since that would re-enter this unfinished initialisation. A
    // failed load whose handler returns leaves the object in use with the values it was
    // constructed with.
    static const bool loaded = settings.load();
    (void)loaded;
    return settings;
}

// To cover the first load, this has to be called before the first instance().
void GameSettings::setExitHandler(std::function<void()> handler) { exitHandler() = std::move(handler); }

std::string GameSettings::confPath() { return engine::resolveGamePath("\\PLAYERS\\conf.cfg"); }

std::string GameSettings::defaultConfPath() { return engine::resolveGamePath("\\conf_org.cfg"); }

bool GameSettings::reportUnusableFile() {
    engine::showMessageBox("Your conf.cfg file is not valid JSON-file!", "Error");
    if (exitHandler()) {
        exitHandler()();
    }
    // Reached only when the handler returns or is empty; load() passes the false on to its caller.
    return false;
}

bool GameSettings::load() {
    namespace fs = std::filesystem;
    const std::string path = confPath();
    // The error_code overloads report file system failures here instead of throwing, so a missing
    // folder leads to the copy below rather than an exception.
    std::error_code error;
    const bool exists = fs::is_regular_file(path, error);
    confMade_ = false;
    logMessageToFile("CHECKING IF CONF FILE EXISTS: %s  STATE: %d", path.c_str(), exists ? 1 : 0);
    // A save cut short by a kill left its temporary file beside conf.cfg.
    engine::removeInterruptedWrites(fs::path(path).parent_path().string());
    if (!exists) {
        fs::create_directories(fs::path(path).parent_path(), error);
        // After a successful copy the function carries on and reads the new file like any other.
        if (fs::copy_file(defaultConfPath(), path, fs::copy_options::none, error)) {
            logMessageToFile("DEFAUL CONF FILE COPIED");
            // Remembered for startOnRenderer(), which adjusts only a file made by this load.
            confMade_ = true;
        } else {
            logMessageToFile("ERROR! CONF FILE MISSING AND NOT COPIED FROM %s: %s", defaultConfPath().c_str(),
                             error.message().c_str());
            engine::showMessageBox("Your conf.cfg file is missing and conf_org.cfg could not be copied!", "Error");
            if (exitHandler()) {
                exitHandler()();
            }
            return false;
        }
    }

    std::string text;
    Json::Value root;
    std::string errors;
    bool usable = false;
    if (!engine::readWholeFile(path, text)) {
        errors = "the file cannot be read";
    } else if (parseJson(text, root, &errors)) {
        usable = root.isObject();
        // Valid JSON such as a bare list is refused too, because the settings are looked up by
        // key.
        errors = usable ? "" : "the top level is not an object";
    }
    if (!usable) {
        logMessageToFile("ERROR IN READING CONF.CFG!: %s", errors.c_str());
        return reportUnusableFile();
    }

    // Reset first, as it is set again only for low resolutions; a repeated load would otherwise
    // keep the old scale.
    hudScale = -1.0f;
    resWidth = jsonInt(root, "res_w");
    resHeight = jsonInt(root, "res_h");
    fullScreen = jsonBool(root, "full_screen");
    multisample = jsonInt(root, "multisample");
    renderShadows = jsonBool(root, "render_shadows");
    renderGlow = jsonBool(root, "render_glow");
    renderLensFlare = jsonBool(root, "render_lens_flare");
    shadowDetail = jsonInt(root, "shadow_detail");
    showWinCursor = jsonBool(root, "show_win_cursor");
    renderGodrays = jsonBool(root, "render_godrays");
    renderGuiBlur = jsonBool(root, "render_gui_blur");
    bootToGame = jsonBool(root, "boot_to_game");
    bootToSelection = jsonBool(root, "boot_to_selection");
    vSync = jsonBool(root, "v_sync");
    crtEffect = jsonBool(root, "crt_effect");
    trailQuality = jsonInt(root, "trail_quality");
    bypassSceneShader = jsonBool(root, "bypass_scene_shader");
    defaultPlayer = jsonString(root, "def_player");
    // An empty name is accepted as it is. An invalid one is dropped without failing the load, so
    // the remaining settings still apply.
    if (!defaultPlayer.empty() && !isValidPlayerName(defaultPlayer)) {
        logMessage("INVALID DEFAULT PLAYER NAME IN CONF.CFG IGNORED");
        defaultPlayer.clear();
    }
    enemyCount = jsonBool(root, "enemy_count");
    disableEngineLog = jsonBool(root, "disable_engine_log");
    debugDraw = jsonBool(root, "debug_draw");
    showFpsAndDrawCount = jsonBool(root, "show_fps_and_draw_count");
    numOfTestQueens = jsonInt(root, "num_of_test_queens");
    trailerZoomLevel = jsonFloat(root, "trailer_zoom_lvl");
    trailerScrollSpeed = jsonFloat(root, "trailer_scroll_spd");
    queenStopDistType = jsonInt(root, "queen_stop_dist_type");
    volumeSfx = jsonFloat(root, "volume_sfx");
    volumeMaster = jsonFloat(root, "volume_master");
    volumeAmbience = jsonFloat(root, "volume_ambience");
    muteSounds = jsonBool(root, "mute_sounds");
    gameRules = jsonInt(root, "game_rules");
    validityCheck = jsonBool(root, "validity_check");
    printToLog = jsonBool(root, "print_to_log");
    forceShowTutorial = jsonBool(root, "force_show_tutorial");
    lowVramMode = jsonBool(root, "low_v_ram_mode");
    devCheats = jsonBool(root, "dev_cheats");
    debugSaveMode = jsonBool(root, "debug_save_mode");
    forceBattles = jsonBool(root, "force_battles");
    useDefaultResolution = jsonBool(root, "use_default_resolution");
    crashReportServerAddress = jsonString(root, "crash_report_server_address");
    enableCrashReporting = jsonBool(root, "enable_crash_reporting");
    disableGameTips = jsonBool(root, "disable_game_tips");
    enableCrashTesting = jsonBool(root, "enable_crash_TESTING");
    gameCompleteCounter = jsonInt(root, "game_complete_counter");
    configVersion = jsonString(root, "version");
    achievementShipDesignCount = jsonInt(root, "ACHIEVEMENT_STATS_SHIP_DESIGN_COUNT");
    achievementPartResearchCount = jsonInt(root, "ACHIEVEMENT_STATS_PART_RESEARCH_COUNT");
    achievementSystemsConqueredCount = jsonInt(root, "ACHIEVEMENT_STATS_SYSTEMS_CONQUERED_COUNT");
    achievementBattleWinCount = jsonInt(root, "ACHIEVEMENT_STATS_BATTLE_WIN_COUNT");
    achievementShipsBuiltCount = jsonInt(root, "ACHIEVEMENT_STATS_SHIPS_BUILT_COUNT");
    logMessage(
        "stats_ship_design_count: %d\n stats_part_reserach_count: %d\n stats_systems_conquered: %d\n  "
        "stats_battle_wins: %d\n stats_ships_built: %d\n",
        achievementShipDesignCount, achievementPartResearchCount, achievementSystemsConqueredCount,
        achievementBattleWinCount, achievementShipsBuiltCount);

    // These globals are copies taken at load time: changing gameRules or devCheats on the object
    // later does not reach them.
    wavesDebugOverlay = false;
    gameRulesValue = gameRules;
    devCheatsEnabled = devCheats;
    logMessage("DEV CHEATS ENABLED: %d", devCheatsEnabled ? 1 : 0);
    desktopWidth = -1;
    desktopHeight = -1;
    modeFlag = jsonInt(root, "mode") == 1;
    // The HUD shrinks in proportion below 900 lines: a height of 720 gives 0.8. From 900 up
    // hudScale stays at -1.
    if (static_cast<float>(resHeight) < 900.0f) {
        hudScale = static_cast<float>(resHeight) / 900.0f;
        logMessage("HUD SACLER SET TO: %f", static_cast<double>(hudScale));
    }
    return true;
}

// Shared by save() and startOnRenderer(). Unlike load(), it only logs a failure, so a file damaged
// while the game runs neither opens a message box nor calls the exit handler.
bool GameSettings::readConfObject(Json::Value& root) {
    std::string text;
    if (!engine::readWholeFile(confPath(), text) || !parseJson(text, root) || !root.isObject()) {
        logMessage("ERROR IN READING SETTINGS FILE!");
        return false;
    }
    return true;
}

bool GameSettings::save() const {
    const std::string path = confPath();
    Json::Value root;
    // Starting from the file's present content keeps the keys not set below, including those this
    // class does not know. It also means that nothing is saved when the file is missing or
    // damaged.
    if (!readConfObject(root)) {
        return false;
    }
    root["res_w"] = resWidth;
    root["res_h"] = resHeight;
    root["full_screen"] = fullScreen;
    root["use_default_resolution"] = useDefaultResolution;
    root["volume_sfx"] = realValue(volumeSfx);
    root["volume_master"] = realValue(volumeMaster);
    root["volume_ambience"] = realValue(volumeAmbience);
    root["mute_sounds"] = muteSounds;
    root["disable_game_tips"] = disableGameTips;
    root["low_v_ram_mode"] = lowVramMode;
    root["game_complete_counter"] = gameCompleteCounter;
    logMessage("SAVING SETTINGS TO: %s", path.c_str());
    if (!writeJsonFile(path, root)) {
        return false;
    }
    // What conf.cfg now holds of what the options panels change (volumes in
    // whole per cent, as the sliders show them).
    const auto percent = [&](const char* key) { return static_cast<int>(root[key].asDouble() * 100.0); };
    // TIPS is logged the other way round from its key: 1 means that tips are shown.
    logMessage("SETTINGS SAVED: MASTER %d%% SFX %d%% AMBIENCE %d%% MUTE %d TIPS %d", percent("volume_master"),
               percent("volume_sfx"), percent("volume_ambience"), root["mute_sounds"].asBool() ? 1 : 0,
               root["disable_game_tips"].asBool() ? 0 : 1);
    return true;
}

bool GameSettings::isSoftwareRenderer(const std::string& renderer) {
    std::string lower = renderer;
    // tolower is undefined for negative values other than EOF, so each character passes through
    // unsigned char.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // The names are searched for inside the lower-cased text, so "LLVMpipe (256 bits)" matches.
    // New entries must be written in lower case.
    for (const char* name : {"llvmpipe", "softpipe", "lavapipe", "swiftshader", "software rasterizer"}) {
        if (lower.find(name) != std::string::npos) {
            return true;
        }
    }
    return false;
}

bool GameSettings::startOnRenderer(const std::string& renderer) {
    // A conf.cfg that was there before this run is left alone, even on a software renderer, so a
    // player's own choices stay.
    if (!confMade_ || !isSoftwareRenderer(renderer)) {
        return false;
    }
    // Cleared so that a second call changes nothing, even if the player has switched the effects
    // back on.
    confMade_ = false;
    renderGlow = false;
    renderShadows = false;
    trailQuality = 0;
    logMessage("SOFTWARE RENDERER (%s): THE NEW CONF.CFG STARTS WITH GLOW, TRAILS AND SHADOWS OFF", renderer.c_str());
    Json::Value root;
    // Written here directly because save() does not include these three keys. If the file cannot
    // be read or written, the effects are still off for this run and the result is still true.
    if (readConfObject(root)) {
        root["render_glow"] = false;
        root["render_shadows"] = false;
        root["trail_quality"] = 0;
        writeJsonFile(confPath(), root);
    }
    return true;
}

}  // namespace game
