/*
 * Keeps a loading picture on screen between two scenes and then makes a single switch, guarded by
 * a done flag. The transition scene reads the two global flags at the moment it switches, not when
 * it is created, and a slot to load wins over a battle. It counts scheduled time, while
 * RestartScene compares clock readings in draw. Both learn from onEnterFinished that the fade
 * bringing them in has ended. The clock and the battle maker can be replaced from outside; when
 * empty, the defaults apply.
 */
#include "game/screens/GameToGalaxyTransitionScene.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/platform/PerformanceCounter.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/TransitionFade.h"
#include "game/battle/GameScene.h"
#include "game/gui/NodeHelpers.h"
#include "game/menus/MainMenuManager.h"
#include "game/menus/MainMenuWindow.h"
#include "game/menus/MenuWindowId.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/PlayerWaits.h"
#include "game/shell/SaveSlots.h"

namespace game {

using engine::logMessage;
using engine::logMessageToFile;

bool transitionToBattle = false;
bool transitionLoadsSaveSlot = false;

namespace {

constexpr float tickInterval = 1.0f / 120.0f;
constexpr float refusalSeconds = 4.0f;

// A static inside a function is built on first use, so setting the clock does not depend on the
// order in which files initialize their globals. battleMaker works the same way.
std::function<uint32_t()>& restartClock() {
    static std::function<uint32_t()> clock;
    return clock;
}

uint32_t wallClock() { return restartClock() ? restartClock()() : engine::tickCount(); }

std::function<engine::Scene*()>& battleMaker() {
    static std::function<engine::Scene*()> maker;
    return maker;
}

engine::Scene* makeBattleScene() {
    return battleMaker() ? battleMaker()() : static_cast<engine::Scene*>(GameScene::create());
}

void addLoadingScreen(engine::Scene* scene) {
    if (engine::Sprite* loading = createLoadingScreen("loading")) {
        scene->addChild(loading);
    }
}

}  // namespace

// skipTitleWindows has to be up before the menu is made, and goes down again on failure so that it
// does not leak into a later menu scene. The returned scene is already on its way in, which lets
// loadSaveSlot still put a message on it.
engine::Scene* fadeToGalaxyMenu() {
    skipTitleWindows = true;
    MainMenuManager* menu = MainMenuManager::create(MenuWindowGalaxyLoading);
    if (menu == nullptr) {
        skipTitleWindows = false;
        logMessage("ERROR! THE MENU SCENE COULD NOT BE MADE");
        return nullptr;
    }
    menu->setShockwaveShader(true);
    engine::Director::instance()->replaceScene(
        engine::TransitionFade::create(GameToGalaxyTransitionScene::galaxyFadeSeconds, menu));
    return menu;
}

GameToGalaxyTransitionScene* GameToGalaxyTransitionScene::create() {
    auto* scene = new GameToGalaxyTransitionScene();
    if (!scene->init()) {
        scene->release();
        return nullptr;
    }
    return engine::autoreleased(scene);
}

bool GameToGalaxyTransitionScene::init() {
    if (!engine::Scene::init()) {
        return false;
    }
    addLoadingScreen(this);
    scheduleRepeating(&GameToGalaxyTransitionScene::tick, tickInterval);
    return true;
}

// A battle can start on the first tick after the fade: at 1.1 s with entered set, battleMayStart
// is true. The other two journeys wait at that moment until elapsed has passed 3 s.
void GameToGalaxyTransitionScene::tick(float dt) {
    elapsed += dt;
    logMessage("GALAXY_TRANSITION_TIME: %f", static_cast<double>(elapsed));
    // Into a battle, once the fade is over (the switch's 3 s at the latest).
    const bool battleMayStart =
        battleFollowsTheFade && entered && transitionToBattle && !transitionLoadsSaveSlot;
    if (done || (elapsed <= switchSeconds && !battleMayStart)) {
        return;
    }
    // Set before the work, so that ticks arriving while the next scene fades in cannot switch
    // again.
    done = true;
    if (transitionLoadsSaveSlot) {
        loadSaveSlot();
    } else if (!transitionToBattle) {
        returnToGalaxy();
    } else {
        startBattle();
    }
}

void GameToGalaxyTransitionScene::onEnterFinished() {
    engine::Scene::onEnterFinished();
    entered = true;
}

// Without a profile the restore is not tried and counts as refused. Either way the galaxy menu
// follows; a refusal can be shown only after that, because the message belongs to a window of the
// new menu scene.
void GameToGalaxyTransitionScene::loadSaveSlot() {
    GameState& state = GameState::instance();
    logMessageToFile("LOADING GAME FROM SAVED STATE AND OVERWRITING OLD DATA FOR PLAYER: %s",
                     state.playerNameToLoad.c_str());
    clearImageCaches();
    const bool restored = state.profile != nullptr && restoreSaveSlot(state.pendingSaveSlot, *state.profile);
    if (!restored) {
        logMessage("SAVE SLOT %d NOT RESTORED: THE PROFILE STAYS AS IT WAS", state.pendingSaveSlot);
    }
    engine::Scene* menu = fadeToGalaxyMenu();
    if (!restored) {
        if (auto* manager = dynamic_cast<MainMenuManager*>(menu)) {
            if (MainMenuWindow* loading = manager->getWindow(MenuWindowGalaxyLoading)) {
                loading->showInfoMessage("the saved game could not be loaded!", refusalSeconds,
                                         MainMenuWindow::infoSoundAutomatic);
            }
        }
    }
    // Cleared whatever the outcome: the next battle loading window would otherwise find the slot
    // still pending and load it instead of preparing a battle.
    state.pendingSaveSlot = -1;
    state.returningFromBattle = false;
}

void GameToGalaxyTransitionScene::returnToGalaxy() {
    clearImageCaches();
    fadeToGalaxyMenu();
    logMessageToFile("GALAXY VIEW REPALCED");
}

void GameToGalaxyTransitionScene::startBattle() {
    engine::Scene* battle = makeBattleScene();
    transitionToBattle = false;
    logPlayerWait(PlayerWait::DeployToBattle, "BATTLE SCENE MADE", false);
    if (battle == nullptr) {
        logMessage("ERROR! THE BATTLE SCENE COULD NOT BE MADE");
        return;
    }
    engine::Director::instance()->replaceScene(battle);
}

RestartScene* RestartScene::create() {
    auto* scene = new RestartScene();
    if (!scene->init()) {
        scene->release();
        return nullptr;
    }
    return engine::autoreleased(scene);
}

bool RestartScene::init() {
    if (!engine::Scene::init()) {
        return false;
    }
    createdAt = wallClock();
    addLoadingScreen(this);
    return true;
}

void RestartScene::draw() {
    engine::Scene::draw();
    // Unsigned subtraction survives the counter's wrap: created at 4294967000 and read at 1800,
    // the difference is 2096, which is past the wait of 2000.
    if (done || !entered || wallClock() - createdAt <= waitMilliseconds) {
        return;
    }
    done = true;
    engine::Scene* battle = makeBattleScene();
    if (battle == nullptr) {
        logMessage("ERROR! THE BATTLE SCENE COULD NOT BE MADE");
        return;
    }
    engine::Director::instance()->replaceScene(battle);
}

void RestartScene::onEnterFinished() {
    engine::Scene::onEnterFinished();
    entered = true;
}

// Set the clock before creating a scene, since createdAt is compared with later readings and both
// must come from the same clock.
void RestartScene::setClock(std::function<uint32_t()> clock) { restartClock() = std::move(clock); }

void setBattleSceneMaker(std::function<engine::Scene*()> maker) { battleMaker() = std::move(maker); }

}  // namespace game
