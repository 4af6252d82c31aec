/*
 * Polls on each update whether to leave for a battle or a save slot, and passes the choice to the
 * next scene through the globals transitionToBattle and transitionLoadsSaveSlot. updateWindow sets
 * both before it starts the fade, and the window's own two flags keep a path from starting twice
 * while the fade runs. Until the scene is replaced, the stars go on scrolling with the galaxy
 * camera.
 */
#include "game/screens/GameLoadingWindow.h"

#include "engine/base/Log.h"
#include "engine/render/LabelBMFont.h"
#include "engine/scene/Director.h"
#include "engine/scene/TransitionFade.h"
#include "game/galaxy/BattlePreparation.h"
#include "game/gui/GuiButton.h"
#include "game/menus/MainMenuManager.h"
#include "game/menus/MenuWindowId.h"
#include "game/screens/GameToGalaxyTransitionScene.h"
#include "game/shell/GameModes.h"
#include "game/shell/GameState.h"

namespace game {

namespace {

constexpr float starScrollShare = 0.25f;

void fadeIntoTransition() {
    GameToGalaxyTransitionScene* next = GameToGalaxyTransitionScene::create();
    if (next == nullptr) {
        engine::logMessage("ERROR! THE TRANSITION SCENE COULD NOT BE MADE");
        return;
    }
    engine::Director::instance()->replaceScene(engine::TransitionFade::create(GameLoadingWindow::fadeSeconds, next));
}

}  // namespace

GameLoadingWindow* GameLoadingWindow::create() {
    auto* window = new GameLoadingWindow();
    if (!window->init()) {
        window->release();
        return nullptr;
    }
    return engine::autoreleased(window);
}

bool GameLoadingWindow::init() {
    if (!MainMenuWindow::init()) {
        return false;
    }
    gameSaved = false;
    slotLoadStarted = false;
    titleLabel->setLabelText("");
    if (backButton != nullptr) {
        backButton->setDisabled(true);
        backButton->setVisible(false);
        backButton->setPosition(engine::Point(-1000.0f, -1000.0f));
    }
    return true;
}

void GameLoadingWindow::updateWindow(float dt) {
    MainMenuWindow::updateWindow(dt);
    if (!isShown) {
        return;
    }
    GameState& state = GameState::instance();
    // Slot 0 already counts as pending; -1 means none. The slot stays pending until the transition
    // scene has dealt with it, so slotLoadStarted is what stops a second fade, and it also blocks
    // the battle path below.
    if (state.pendingSaveSlot > -1 && !slotLoadStarted) {
        transitionToBattle = false;
        transitionLoadsSaveSlot = true;
        fadeIntoTransition();
        slotLoadStarted = true;
        return;
    }
    if (windowClock > battleDelay && !gameSaved && !slotLoadStarted) {
        prepareBattle(GameMode);
        transitionToBattle = true;
        transitionLoadsSaveSlot = false;
        fadeIntoTransition();
        gameSaved = true;
    }
    if (menuManager != nullptr) {
        const auto& offset = battleLoadingServices().galaxyCameraOffset;
        // The stars move by a quarter of the camera offset, so 40 becomes 10; with no offset
        // function set they get a zero offset.
        menuManager->scrollMenuStars(offset ? offset() * starScrollShare : engine::Point(0.0f, 0.0f));
    }
}

void showBattleLoadingWindow() {
    showMenuWindow(currentMenuManager, MenuWindowBattleLoading, MainMenuWindow::defaultTransitionSeconds);
}

}  // namespace game
