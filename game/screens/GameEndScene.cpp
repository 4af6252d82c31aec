/*
 * Shows the closing screen over a moving star field and leads back to the menu when its button is
 * released. GameEndScene stacks the star field, the GameEndScreen layer and the cursor, while
 * createGameEndScene is the way in for outside callers. Two separate schedules run at the same
 * rate: the scene's draws the stars, and the layer's carries the scene's cursor to the mouse
 * position the layer holds.
 */
#include "game/screens/GameEndScene.h"

#include "engine/base/Log.h"
#include "engine/platform/DesignSize.h"
#include "engine/render/LabelBMFont.h"
#include "engine/scene/Director.h"
#include "engine/scene/TransitionFade.h"
#include "game/gui/GuiButton.h"
#include "game/gui/GuiMenu.h"
#include "game/gui/InterfaceColors.h"
#include "game/gui/MouseCursor.h"
#include "game/gui/NodeHelpers.h"
#include "game/hud/GasCloudsNode.h"
#include "game/hud/StarsLayer.h"
#include "game/menus/MainMenuManager.h"
#include "game/menus/MenuWindowId.h"
#include "game/shell/GameState.h"

namespace game {

using engine::Point;

// Read once, in GameEndScene::init, so a change takes effect with the next end scene that is
// built.
bool endSceneDrawnStraight = true;

namespace {

constexpr float tickInterval = 1.0f / 120.0f;

}  // namespace

GameEndScreen* GameEndScreen::create() {
    auto* layer = new GameEndScreen();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    return engine::autoreleased(layer);
}

bool GameEndScreen::init() {
    if (!engine::Layer::init() || !TexturedLayer::init()) {
        return false;
    }
    setPostProcessBypass(true);
    // A label and a button: most frames show the picture drawn before.
    setKeptWhileStill(true);
    const auto width = static_cast<float>(engine::designWidth);
    const auto height = static_cast<float>(engine::designHeight);
    createLabel("whiteGlowSmall.fnt", "THE END", Point(0.5f, 0.5f), Point(width / 2.0f, height / 2.0f), this,
                noZOrder, 1.0f);
    // Both widgets are made before either is attached, so one test covers them and a failure
    // leaves the layer without half a menu. The button carries mainMenuTag, which is what
    // widgetEvent looks for.
    GuiMenu* menu = GuiMenu::create(this);
    GuiButton* button = GuiButton::create(mainMenuTag, GuiButton::KindStandard, InterfaceColors::cyan, 110, 30,
                                          InterfaceColors::panelFill);
    if (menu == nullptr || button == nullptr) {
        return false;
    }
    menu->setPosition(Point(0.0f, 0.0f));
    menu->setAnchorPoint(Point(0.0f, 0.0f));
    addChild(menu);
    button->setAnchorPoint(Point(0.5f, 0.0f));
    button->setPosition(Point(width / 2.0f, 40.0f));
    menu->addWidget(button);
    scheduleRepeating(&GameEndScreen::updateCursor, tickInterval);
    registerMouseLayer();
    inputDisabled = false;
    return true;
}

void GameEndScreen::updateCursor(float) {
    // Both tests are needed: scene is null until GameEndScene::init has set it, and cursor stays
    // null when MouseCursor::create fails, which init tolerates.
    if (scene != nullptr && scene->cursor != nullptr) {
        scene->cursor->setPosition(mousePosition);
    }
}

void GameEndScreen::widgetEvent(int widgetTag, int eventCode, engine::Node*) {
    if (widgetTag != mainMenuTag || eventCode != GuiEventReleased || leaving) {
        return;
    }
    // The scene stays up during the one-second fade, so the button could be released again; the
    // latch keeps that from building a second menu.
    leaving = true;
    MainMenuManager* menu = MainMenuManager::create(MenuWindowMainMenu);
    if (menu == nullptr) {
        engine::logMessage("ERROR! THE MENU SCENE COULD NOT BE MADE");
        return;
    }
    menu->setShockwaveShader(false);
    engine::Director::instance()->replaceScene(engine::TransitionFade::create(leaveFadeSeconds, menu));
}

GameEndScene* GameEndScene::create() {
    auto* scene = new GameEndScene();
    if (!scene->init()) {
        scene->release();
        return nullptr;
    }
    return engine::autoreleased(scene);
}

// The star field and the cursor are optional, and later uses test their pointers. The screen is
// not: it holds the button that leads out, so without it init fails.
bool GameEndScene::init() {
    if (!AAScene::init()) {
        return false;
    }
    starFieldCloudColorId = 0;
    // The mode is a global switched on just around StarsLayer::create and put back at once, so
    // that a star field made later elsewhere does not pick it up. The cloud colour set above it is
    // not put back and stays 0.
    starFieldEndOfGameMode = true;
    starField = StarsLayer::create();
    starFieldEndOfGameMode = false;
    if (starField != nullptr) {
        addChildWithZ(starField, 0);
        // Its clouds come first over the frame's opaque black.
        if (starField->gasClouds != nullptr) {
            starField->gasClouds->keptFogSeconds = stillFogKeptSeconds;
            starField->gasClouds->keptFogHalfSize = stillFogKeptAtHalfSize;
            starField->gasClouds->keptFogOverBlack = true;
        }
    }
    setDrawnStraightWhenStill(endSceneDrawnStraight);
    scheduleRepeating(&GameEndScene::updateStars, tickInterval);

    screen = GameEndScreen::create();
    if (screen == nullptr) {
        return false;
    }
    screen->setAnchorPoint(Point(0.0f, 0.0f));
    screen->setPosition(Point(0.0f, 0.0f));
    addChild(screen);
    screen->scene = this;

    cursor = MouseCursor::create();
    if (cursor != nullptr) {
        cursor->setAnchorPoint(Point(0.0f, 0.0f));
        cursor->setPostProcessBypass(true);
        addChildWithZ(cursor, cursorZ);
        // Code that reaches the cursor through GameState now finds this scene's one.
        GameState::instance().mouseCursor = cursor;
    }
    return true;
}

// Passes the elapsed time on, so the field can move by time and not by number of calls.
void GameEndScene::updateStars(float dt) {
    if (starField != nullptr) {
        starField->renderStars(dt);
    }
}

// The shader is switched off only once init has succeeded; a null scene is handed straight back
// for the caller to test.
engine::Scene* createGameEndScene() {
    GameEndScene* scene = GameEndScene::create();
    if (scene != nullptr) {
        scene->setShockwaveShader(false);
    }
    return scene;
}

}  // namespace game
