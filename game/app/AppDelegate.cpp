/*
 * Brings the process from a bare window to the first scene. The working directory is made the game
 * folder and the log folder first, because the crash report, the log file and the search paths are
 * all set up from it. Names, balance tables, service registrations and interface values follow,
 * then logging and the director are set from GameSettings. showFirstScene comes last, and its
 * result is the return value of applicationDidFinishLaunching.
 */
#include "game/app/AppDelegate.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>

#include "engine/base/Configuration.h"
#include "engine/base/Log.h"
#include "engine/platform/EGLView.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GamePath.h"
#include "engine/render/RenderHooks.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/app/GameServices.h"
#include "game/app/TestBattle.h"
#include "game/catalogue/InitPartBalance.h"
#include "game/gui/InterfaceColors.h"
#include "game/gui/InterfaceMetrics.h"
#include "game/screens/GameBeginsScene.h"
#include "game/screens/GameDemoScene.h"
#include "game/shell/AudioManager.h"
#include "game/shell/CrashReporter.h"
#include "game/shell/DifficultyBalance.h"
#include "game/shell/GameSettings.h"
#include "game/shell/GameState.h"

namespace game {

using engine::logMessage;

namespace {

// Truncates log.txt and starts it with the local time; skipped when the file
// cannot be opened.
void startLogFile(const std::string& folder) {
    std::FILE* file = std::fopen((folder + "/log.txt").c_str(), "w");
    if (file == nullptr) {
        return;
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[64];
    // strftime returns 0 when the text does not fit and leaves the buffer's content unspecified,
    // so it is written only above 0. In the C locale the line takes 25 characters, well within the
    // 64.
    if (std::strftime(text, sizeof text, "%a %b %e %H:%M:%S %Y\n", &local) > 0) {
        std::fputs(text, file);
    }
    std::fclose(file);
}

// The start-mode selection scene when boot_to_selection is set, else the
// test battle when boot_to_game is set, else the start-up scene.
bool showFirstScene(const GameSettings& settings) {
    // When both flags are set, boot_to_selection wins. startTestBattle puts up its own battle, so
    // this branch returns its result and never reaches runWithScene below.
    if (!settings.bootToSelection && settings.bootToGame) {
        const bool started = startTestBattle();
        logMessage("APPDELEGATE applicationDidFinishLaunching");
        return started;
    }
    engine::Scene* firstScene = nullptr;
    if (settings.bootToSelection) {
        logMessage("SELECTOR SCENE ACTIVATED");
        firstScene = createGameDemoScene();
    } else {
        firstScene = createGameBeginsScene();
    }
    if (firstScene == nullptr) {
        logMessage("ERROR! THE FIRST SCENE COULD NOT BE MADE");
        return false;
    }
    engine::Director::instance()->runWithScene(firstScene);
    return true;
}

}  // namespace

bool AppDelegate::applicationDidFinishLaunching() {
    std::error_code error;
    // With an error_code argument, a working directory that cannot be read gives an empty path
    // instead of an exception, and start-up goes on with it.
    const std::string workingDirectory = std::filesystem::current_path(error).string();
    logMessage("SEARCHPATH_STRING: %s", workingDirectory.c_str());
    GameState& state = GameState::instance();
    state.searchPath = engine::normalizeSeparators(workingDirectory);
    logMessage("SEARCHPATH_SET_TO: %s", state.searchPath.c_str());
    engine::setGameFolder(state.searchPath);
    engine::setLogFolder(state.searchPath);
    // Crash reports go where the game folder now is.
    prepareCrashReport();

    state.fillUnitTypeNames();
    loadDifficultyValues();
    initPartBalance();
    registerGameServices();
    initInterfaceColors();
    initInterfaceMetrics();

    const GameSettings& settings = GameSettings::instance();
    engine::setLogMuted(settings.disableEngineLog);
    // Runs before file logging is switched on, since it opens log.txt with "w" and so empties it.
    startLogFile(state.searchPath);
    engine::setFileLogging(settings.printToLog);

    engine::Director* director = engine::Director::instance();
    director->setProjectionMode(engine::Projection2D);
    director->setView(engine::EGLView::instance());
    director->setDisplayStats(settings.showFpsAndDrawCount);
    director->setAnimationInterval(1.0 / 60.0);

    state.forceShowTutorial = settings.forceShowTutorial;
    // The search path is the directory as the system gave it, while the game and log folders got
    // the normalised form.
    engine::FileUtils::instance()->setSearchPaths({workingDirectory});
    logMessage("OPENGL VERSIO: %s", engine::Configuration::instance()->getCString("gl.version").c_str());

    // The lambda reads hudScale when the hook is called, not when it is set here.
    engine::renderHooks().hudScale = [] { return hudScale; };
    AudioManager::instance();

    return showFirstScene(settings);
}

void AppDelegate::enterBackground() {
    engine::Director::instance()->stopAnimation();
}

void AppDelegate::enterForeground() {
    engine::Director::instance()->startAnimation();
}

}  // namespace game
