#pragma once
// GameSettings is the process-wide record of the game's configuration, read
// from the flat JSON object in PLAYERS/conf.cfg in the game folder. When that
// file is missing it is first copied from conf_org.cfg, the default copy that
// ships with the game (the copy never overwrites). A key missing from the file
// reads as 0, false or empty; a key of the wrong JSON type is logged and reads
// the same way. save() rewrites only the eleven keys the options change and
// keeps every other key of the player's file as it was.
//
// A conf.cfg that is not valid JSON (or not an object) is reported with a
// message box and ends the program through the exit handler; the file itself
// is left untouched. The default player name is checked before it can ever
// become a path: an invalid one is logged and dropped.
//
// A conf.cfg the game has just made for a window drawn by a software
// rasteriser starts with the battle's three heaviest effects off (glow,
// engine trails and shadows: with them a large battle draws far slower than
// its frame budget); the switches stay in the file for the player to turn on
// again.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Json {
class Value;
}

namespace game {

// Values derived from the file on every load.
// Scale of the interface for screens under 900 pixels high, else -1.0.
extern float hudScale;
extern bool devCheatsEnabled;
extern int32_t gameRulesValue;
extern bool wavesDebugOverlay;

class GameSettings {
public:
    // The settings, loaded from conf.cfg on first use.
    static GameSettings& instance();

    // What happens after a conf.cfg that cannot be used has been reported: by
    // default the process ends with exit code 1. The program entry replaces it
    // to stop its start-up in order; tests replace it too.
    static void setExitHandler(std::function<void()> handler);

    // A record with every field zero, false or empty; nothing is read.
    GameSettings() = default;

    // Reads conf.cfg into the fields. False after reporting a file that could
    // not be used (the exit handler has then run).
    bool load();
    // Rewrites the eleven option keys of conf.cfg; false (logged, file
    // untouched) when the file cannot be read as JSON or written.
    bool save() const;

    // Whether the last load made conf.cfg from the default copy.
    bool confMadeByLoad() const { return confMade_; }
    // Whether a GL renderer string names a software rasteriser (llvmpipe,
    // softpipe, lavapipe, SwiftShader, a "software rasterizer").
    static bool isSoftwareRenderer(const std::string& renderer);
    // Once the window's renderer is known: when the last load made conf.cfg
    // and the renderer is a software one, "render_glow", "render_shadows"
    // and "trail_quality" go off (0) here and in the file (logged once). True
    // when it switched them.
    bool startOnRenderer(const std::string& renderer);

    std::string defaultPlayerName() const { return defaultPlayer; }
    std::string getCrashReportServerAddress() const { return crashReportServerAddress; }

    // The resolved paths of the player's file and of the default copy.
    static std::string confPath();
    static std::string defaultConfPath();

    std::vector<std::pair<int32_t, int32_t>> availableResolutions;
    std::string defaultPlayer;
    std::string configVersion;
    bool enableCrashReporting = false;
    bool enableCrashTesting = false;
    bool crtEffect = false;
    bool vSync = false;
    bool bootToGame = false;
    bool bootToSelection = false;
    bool lowVramMode = false;
    bool devCheats = false;
    bool debugSaveMode = false;
    bool bypassSceneShader = false;
    bool fullScreen = false;
    bool renderShadows = false;
    bool renderGlow = false;
    bool renderGodrays = false;
    bool renderGuiBlur = false;
    bool showWinCursor = false;
    bool renderLensFlare = false;
    bool printToLog = false;
    bool enemyCount = false;
    bool modeFlag = false;
    bool disableEngineLog = false;
    bool disableGameTips = false;
    bool debugDraw = false;
    bool forceBattles = false;
    bool showFpsAndDrawCount = false;
    bool muteSounds = false;
    bool validityCheck = false;
    float trailerZoomLevel = 0.0f;
    float trailerScrollSpeed = 0.0f;
    int32_t gameRules = 0;
    int32_t queenStopDistType = 0;
    int32_t numOfTestQueens = 0;
    int32_t shadowDetail = 0;
    int32_t resWidth = 0;
    int32_t resHeight = 0;
    int32_t multisample = 0;
    int32_t trailQuality = 0;
    int32_t desktopWidth = 0;
    int32_t desktopHeight = 0;
    int32_t gameCompleteCounter = 0;
    float volumeSfx = 0.0f;
    float volumeAmbience = 0.0f;
    float volumeMaster = 0.0f;
    bool forceShowTutorial = false;
    bool useDefaultResolution = false;
    std::string crashReportServerAddress;
    int32_t achievementShipDesignCount = 0;
    int32_t achievementPartResearchCount = 0;
    int32_t achievementSystemsConqueredCount = 0;
    int32_t achievementBattleWinCount = 0;
    int32_t achievementShipsBuiltCount = 0;

private:
    bool reportUnusableFile();
    // conf.cfg as a JSON object; false (logged) when it is none.
    static bool readConfObject(Json::Value& root);

    bool confMade_ = false;
};

}  // namespace game
