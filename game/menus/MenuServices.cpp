/*
 * Plugs the menus into the battle, window-close and crash-report code by storing functions in
 * their service tables, and registers the makers of three menu windows. registerMenuServices has
 * to run before those entries are used; running it again stores the same ones.
 */
#include "game/menus/MenuServices.h"

#include "game/battle/BattleServices.h"
#include "game/menus/CreditsMenu.h"
#include "game/menus/MainMenu.h"
#include "game/menus/MainMenuManager.h"
#include "game/menus/MenuClock.h"
#include "game/menus/MenuWindowId.h"
#include "game/menus/MenuWindowMakers.h"
#include "game/menus/OptionsMenu.h"
#include "game/shell/CrashReporter.h"
#include "game/shell/WindowClose.h"

namespace game {

namespace {

// Read inside the crash handler: a plain load of a float.
float menuSceneClockValue() { return menuClock; }

}  // namespace

engine::Scene* createMainMenuScene() {
    MainMenuManager* scene = MainMenuManager::create(MenuWindowMainMenu);
    if (scene != nullptr) {
        scene->setShockwaveShader(false);
    }
    return scene;
}

void registerMenuServices() {
    // The lambdas run when a window is asked for, so registering builds no window.
    setMenuWindowMaker(MenuWindowMainMenu, [] { return MainMenu::create(); });
    setMenuWindowMaker(MenuWindowOptions, [] { return OptionsMenu::create(); });
    setMenuWindowMaker(MenuWindowCredits, [] { return CreditsMenu::create(); });
    battleServices().createMainMenuScene = createMainMenuScene;
    windowCloseServices().menuSceneClock = menuSceneClockValue;
    crashDataSources().menuSceneClock = menuSceneClockValue;
}

}  // namespace game
