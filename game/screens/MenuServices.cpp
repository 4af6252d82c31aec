/*
 * Hands the menu windows and scenes to other subsystems as functions, so that those can ask for a
 * window by its id or a scene by its service member without naming the class. Registering builds
 * nothing; an object is made only when its maker is called.
 */
#include "game/screens/MenuServices.h"

#include "game/battle/BattleServices.h"
#include "game/gui/MenuClock.h"
#include "game/menus/MainMenuManager.h"
#include "game/menus/MenuWindowId.h"
#include "game/menus/MenuWindowMakers.h"
#include "game/screens/CharacterCreator.h"
#include "game/screens/CreditsMenu.h"
#include "game/screens/GameEndScene.h"
#include "game/screens/GameEndWindow.h"
#include "game/screens/GameLoadingWindow.h"
#include "game/screens/GameToGalaxyTransitionScene.h"
#include "game/screens/MainMenu.h"
#include "game/screens/OptionsMenu.h"
#include "game/shell/CrashReporter.h"
#include "game/shell/WindowClose.h"

namespace game {

namespace {

// Read inside the crash handler: a plain load of a float.
float menuSceneClockValue() { return menuClock; }

}  // namespace

engine::Scene* createMainMenuScene() {
    MainMenuManager* scene = MainMenuManager::create(MenuWindowMainMenu);
    // The shockwave is switched off here, while fadeToGalaxyMenu switches it on for its menu.
    if (scene != nullptr) {
        scene->setShockwaveShader(false);
    }
    return scene;
}

void registerMenuServices() {
    setMenuWindowMaker(MenuWindowMainMenu, [] { return MainMenu::create(); });
    setMenuWindowMaker(MenuWindowOptions, [] { return OptionsMenu::create(); });
    setMenuWindowMaker(MenuWindowCredits, [] { return CreditsMenu::create(); });
    setMenuWindowMaker(MenuWindowFleetCreation, [] { return CharacterCreator::create(); });
    setMenuWindowMaker(MenuWindowBattleLoading, [] { return GameLoadingWindow::create(); });
    setMenuWindowMaker(MenuWindowGameEnd, [] { return GameEndWindow::create(); });
    // These members are plainly assigned, so running the registration again just writes the same
    // functions.
    BattleServices& battle = battleServices();
    battle.createMainMenuScene = createMainMenuScene;
    battle.createGalaxyTransitionScene = [] { return static_cast<engine::Scene*>(GameToGalaxyTransitionScene::create()); };
    battle.createRestartScene = [] { return static_cast<engine::Scene*>(RestartScene::create()); };
    battle.createGameEndScene = createGameEndScene;
    // Both readers get a function and not a number, so they see menuClock as it is when they ask,
    // not as it was at registration.
    windowCloseServices().menuSceneClock = menuSceneClockValue;
    crashDataSources().menuSceneClock = menuSceneClockValue;
}

}  // namespace game
