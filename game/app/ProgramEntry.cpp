/*
 * Runs start-up passes in a loop until one ends without asking for a restart, and turns a failed
 * start-up into an exit code. The automation script is loaded before the first pass, because its
 * clock decides how the battle workers run and its presence decides which frame hooks a pass uses.
 * Within a pass, settings and resolution come first, then the window and the director, then the
 * crash reporter, the achievement store and the loop. A failure inside a pass travels as a
 * StartupAbort to runProgram, which tears down what is left and returns the code.
 */
#include "game/app/ProgramEntry.h"

#include <cstdio>

#include "engine/base/Configuration.h"
#include "engine/base/Log.h"
#include "engine/platform/DesignSize.h"
#include "engine/platform/EGLView.h"
#include "engine/platform/Headless.h"
#include "engine/platform/PlatformWindow.h"
#include "engine/scene/Director.h"
#include "game/app/AppDelegate.h"
#include "game/battle/BattleSeedSwitch.h"
#include "game/battle/BattleWorkers.h"
#include "game/graphics/StrainPictures.h"
#include "game/shell/AchievementStore.h"
#include "game/shell/AudioManager.h"
#include "game/shell/AutomationRunner.h"
#include "game/shell/CrashReporter.h"
#include "game/shell/DisplayResolutions.h"
#include "game/shell/GameSettings.h"
#include "game/shell/GameState.h"
#include "game/shell/StartupAutomation.h"
#include "game/shell/WindowClose.h"

namespace game {

using engine::logMessage;

// Zero throughout the first pass, which is how runStartupPass knows to install the crash handlers;
// it rises only after a pass has been torn down.
int32_t restartCount = 0;

namespace {

constexpr int exitSettingsUnusable = 1;
constexpr int exitNoCrashReporter = 1;
constexpr int exitNoWindow = 2;
constexpr int exitScriptFailed = 3;

// Thrown by the settings' exit handler: ends the start-up with the code.
struct StartupAbort {
    int exitCode;
};

enum class PassResult { Restart, Finished };

struct DesktopSize {
    int32_t width = 0;
    int32_t height = 0;
};

// Takes the maximum coordinates of the bounds, cut to whole numbers; they equal the desktop's size
// when the bounds start at the origin.
DesktopSize desktopSize() {
    const engine::Rect bounds = engine::desktopBounds();
    return {static_cast<int32_t>(bounds.getMaxX()), static_cast<int32_t>(bounds.getMaxY())};
}

// The achievement store stands in for the online statistics service.
void startAchievementStore() {
    AchievementStore& store = AchievementStore::instance();
    const bool available = store.init();
    logMessage("STEAM API INIT: %d", available ? 1 : 0);
    // The reset comes before requestCurrentStats, so the stats asked for are those after the wipe.
    if (available && devCheatsEnabled && isDeveloperBuild()) {
        store.resetAllStats();
    }
    if (available) {
        store.requestCurrentStats();
        GameState::instance().steamAvailable = true;
    } else {
        logMessage("STEAM IS DISABLED");
    }
}

// The chosen resolution is the design size in both modes; only the frame differs. In full screen
// the frame takes the desktop mode's size and the exact fit stretches each axis by itself:
// 1280x720 on a 1920x1200 screen is scaled by 1.5 across and about 1.67 up.
void setScreenGeometry(engine::EGLView* view, bool fullScreen, GameSettings& settings) {
    const auto width = static_cast<float>(settings.resWidth);
    const auto height = static_cast<float>(settings.resHeight);
    if (fullScreen) {
        const engine::DisplayMode screen = engine::desktopDisplayMode();
        logMessage("FULLSCREEN HEIGHT: %d", screen.height);
        logMessage("FULLSCREEN WIDTH: %d", screen.width);
        view->setFrameSize(static_cast<float>(screen.width), static_cast<float>(screen.height));
        view->setDesignResolutionSize(width, height, engine::ResolutionExactFit);
        // A refusal is only logged; the pass goes on with the frame size set above.
        const bool entered = view->enterFullscreen();
        logMessage("SCREEN: %s %d x %d", entered ? "FULL SCREEN" : "FULL SCREEN REFUSED", screen.width, screen.height);
        // Measured after the switch, so the settings hold the desktop as it is in full screen. The
        // windowed branch leaves these two fields alone.
        const DesktopSize desktop = desktopSize();
        settings.desktopWidth = desktop.width;
        settings.desktopHeight = desktop.height;
    } else {
        engine::Director::instance()->setView(view);
        view->setFrameSize(width, height);
        view->setDesignResolutionSize(width, height, engine::ResolutionExactFit);
        logMessage("SCREEN: WINDOWED %d x %d", settings.resWidth, settings.resHeight);
    }
}

// Once per process: the crash handlers, with the GPU the window got.
void startCrashReporter() {
    if (!installCrashReporter()) {
        std::printf("The crash reporter could not be installed: %s\n", crashReporterLastError().c_str());
        std::fflush(stdout);
        throw StartupAbort{exitNoCrashReporter};
    }
    const engine::Configuration* configuration = engine::Configuration::instance();
    setCrashGpuInfo(configuration->getCString("gl.vendor"), configuration->getCString("gl.renderer"));
}

// Ends what a run left standing when the start-up gave up before its loop.
void endLeftoverDirector() {
    // The strains' kept pictures are textures of this pass's GL context.
    StrainPictures::instance().clear();
    // This runs after a completed loop as well as after an abort, so the director and the window
    // are each checked for first. No loop is running by now, so one more turn is run by hand after
    // end().
    if (engine::Director* director = engine::Director::current()) {
        director->end();
        director->mainLoop();
    }
    // The window goes after the director, since the scenes the director lets go may hold textures
    // of the window's GL context.
    if (engine::EGLView::current() != nullptr) {
        engine::EGLView::resetInstance();
        logMessage("OPENGLVIEW POINTER RESETED");
    }
    // The battle layer stops its workers when it goes; one still running here
    // belongs to a layer that outlived its scene.
    if (stopLeftoverWorkers()) {
        logMessage("BATTLE WORKERS STILL RUNNING AFTER THE SCENES WENT: STOPPED");
    }
}

// Returns Restart only when the loop ended with restartRequested set; a failure leaves by
// throwing. The AppDelegate lives on this stack frame, so on an abort it is already destroyed when
// runProgram's cleanup starts, while on the normal path it is still alive during
// endLeftoverDirector.
PassResult runStartupPass() {
    GameSettings& settings = GameSettings::instance();
    if (!settings.load()) {
        throw StartupAbort{exitSettingsUnusable};
    }
    GameState& state = GameState::instance();
    state.versionString = "1.05";
    logMessage("VERSION STRING FROM CONF FILE: %s", state.versionString.c_str());

    bool fullScreen = settings.fullScreen;
    logMessage("RES_WIDTH: %d   RES_HEIGHT: %d", settings.resWidth, settings.resHeight);
    listDisplayResolutions();
    const DesktopSize desktop = desktopSize();
    // Asking for the default resolution also forces full screen, both for this pass's window and
    // in the settings.
    if (settings.useDefaultResolution) {
        const auto [width, height] =
            chooseDefaultResolution(settings.availableResolutions, desktop.width, desktop.height);
        fullScreen = true;
        settings.resWidth = width;
        settings.resHeight = height;
        settings.fullScreen = true;
    }
    // Catches a bad size from the settings as well as from the default choice above. One bad side
    // replaces both: 1920x0 becomes the full desktop size.
    if (settings.resWidth <= 0 || settings.resHeight <= 0) {
        // A design size of 0 would leave every screen without room.
        logMessage("NO USABLE RESOLUTION (%dx%d), USING THE DESKTOP SIZE %dx%d", settings.resWidth, settings.resHeight,
                   desktop.width, desktop.height);
        settings.resWidth = desktop.width;
        settings.resHeight = desktop.height;
    }

    AppDelegate application;
    // Window settings and the close handler are given before instance(), the call that opens the
    // window, so they hold from its creation.
    engine::EGLView::setWindowSettings({settings.vSync, fullScreen});
    engine::EGLView::setCloseHandler(handleWindowCloseRequest);
    engine::EGLView* view = engine::EGLView::instance();
    if (view == nullptr) {
        engine::showMessageBox("The game window could not be opened. OpenGL 4.1 is needed.", "Error");
        throw StartupAbort{exitNoWindow};
    }
    view->setViewName("Tessary");
    engine::setCursorVisible(settings.showWinCursor);
    engine::Director::instance()->setView(view);
    setScreenGeometry(view, fullScreen, settings);
    // Scripted runs keep the shipped switches: they measure the game as it
    // ships.
    if (!AutomationRunner::instance().active()) {
        settings.startOnRenderer(engine::Configuration::instance()->getCString("gl.renderer"));
    }

    logMessage("MAIN LOOP 1");
    // Later passes keep the handlers installed by the first; they stay until runProgram removes
    // them.
    if (restartCount == 0) {
        startCrashReporter();
    }
    logMessage("MAIN LOOP 2");
    startAchievementStore();
    logMessage("STARTING MAIN LOOP");
    logMessage("dW: %d dH: %d", engine::designWidth, engine::designHeight);

    StartupAutomation& automation = StartupAutomation::instance();
    AutomationRunner& runner = AutomationRunner::instance();
    if (runner.active()) {
        runner.beginPass(view);
    } else {
        automation.beginPass(view);
    }
    // With the fixed clock the audio manager is handed the script's own frame step, so sound
    // advances with the scripted frames.
    if (runner.active() && runner.clock() == AutomationRunner::Clock::Fixed) {
        application.setFrameTickCallback(
            [&runner] { AudioManager::instance()->frameTick(runner.frameStep()); });
    } else {
        application.setFrameTickCallback([] { AudioManager::instance()->frameTick(); });
    }
    // Both are told of each frame, whichever of them began the pass.
    application.setAfterFrameCallback([&automation, &runner] {
        automation.afterFrame();
        runner.afterFrame();
    });
    application.run();
    endLeftoverDirector();

    // GameState survives the pass, so the flag must be cleared here; left set, the next normal
    // exit would start yet another pass.
    if (state.restartRequested) {
        ++restartCount;
        state.restartRequested = false;
        return PassResult::Restart;
    }
    logMessage("NORMAL EXIT! NO RESTART");
    return PassResult::Finished;
}

}  // namespace

int runProgram() {
    // Throwing instead of exiting lets settings trouble inside a pass unwind to the catch below,
    // where the window and the crash reporter are taken down.
    GameSettings::setExitHandler([] { throw StartupAbort{exitSettingsUnusable}; });
    // A refused script ends the program before any window opens. StartupAutomation reads the
    // environment only when there is no script, so the two never both take their orders from it.
    switch (AutomationRunner::instance().loadFromEnvironment()) {
        case AutomationRunner::Load::Refused: return exitScriptFailed;
        case AutomationRunner::Load::NoScript: StartupAutomation::instance().loadFromEnvironment(); break;
        case AutomationRunner::Load::Loaded: break;
    }
    readBattleSeedSwitchFromEnvironment();
    if (AutomationRunner::instance().active() &&
        AutomationRunner::instance().clock() == AutomationRunner::Clock::Fixed) {
        // One script, one run: the battle's worker passes run inline, in the
        // same order on every machine.
        setSynchronousWorkers(true);
        logMessage("BATTLE WORKERS RUN INLINE (FIXED SCRIPT CLOCK)");
    }
    try {
        // The condition does all the work: each turn of the loop is one whole pass that asked for
        // another.
        while (runStartupPass() == PassResult::Restart) {
        }
    } catch (const StartupAbort& abort) {
        // The throw skipped the teardown at the end of runStartupPass, so it is done here, with
        // the crash reporter removed only afterwards.
        endLeftoverDirector();
        uninstallCrashReporter();
        logMessage("START-UP ABORTED, EXIT CODE %d", abort.exitCode);
        // The result is dropped: the abort's code takes precedence over the script's outcome.
        AutomationRunner::instance().finish();
        return abort.exitCode;
    }
    logMessage("GAME TERMINATED");
    // The audio manager is kept across restarts, so it goes only once no further pass will follow.
    AudioManager::destroyInstance();
    uninstallCrashReporter();
    return AutomationRunner::instance().finish() ? 0 : exitScriptFailed;
}

}  // namespace game
