/*
 * Lets a key choose how the game starts and carries the choice out a moment later. onKeyDown turns
 * the key into a mode and choose records it with the current layerClock; tick advances that clock
 * and, once the pause is over, calls startChosenMode. Two latches guard the path: startModeChosen
 * closes the keyboard after the first accepted choice, and started_ limits the hand-over to a
 * single run.
 */
#include "game/screens/GameDemoScene.h"

#include "engine/base/Log.h"
#include "engine/platform/DesignSize.h"
#include "engine/render/LabelBMFont.h"
#include "engine/scene/ActionColors.h"
#include "engine/scene/ActionComposites.h"
#include "engine/scene/ActionTransforms.h"
#include "engine/scene/Director.h"
#include "engine/scene/TransitionFade.h"
#include "game/gui/InterfaceColors.h"
#include "game/gui/InterfaceSound.h"
#include "game/gui/NodeHelpers.h"
#include "game/menus/MainMenuManager.h"
#include "game/menus/MenuWindowId.h"
#include "game/shell/GameSettings.h"

namespace game {

using engine::logMessage;

bool startModeChosen = false;

namespace {

// The mode numbers are also the digits on the keys, since onKeyDown compares them with the typed
// digit. Changing one moves the option to another key, and the label texts in init have to follow.
constexpr int32_t modeMainMenu = 1;
constexpr int32_t modeTestBattle = 4;
constexpr int noticeZ = 100;

// The function object is built at the first call, so it exists however early a starter is
// registered. Returning a reference lets the setter and startChosenMode work on the same object.
std::function<void()>& testBattleStarter() {
    static std::function<void()> starter;
    return starter;
}

}  // namespace

// A later call replaces the earlier starter, and an empty function takes the registration back.
void setTestBattleStarter(std::function<void()> starter) { testBattleStarter() = std::move(starter); }

GameDemoLayer* GameDemoLayer::create() {
    auto* layer = new GameDemoLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    return engine::autoreleased(layer);
}

bool GameDemoLayer::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    const auto width = static_cast<float>(engine::designWidth);
    const auto height = static_cast<float>(engine::designHeight);
    engine::LabelBMFont* title = createLabel("futurism_24p.fnt", "CHOOSE HOW TO START", engine::Point(0.5f, 0.5f),
                                             engine::Point(width / 2.0f, height / 2.0f + 120.0f), this, noZOrder,
                                             1.0f);
    title->setColor(InterfaceColors::cyan);
    menuOptionLabel = createLabel("futurism_24p.fnt", "1 - main menu", engine::Point(0.5f, 0.5f),
                                  engine::Point(width / 2.0f, height / 2.0f + 30.0f), this, noZOrder, 1.0f);
    battleOptionLabel = createLabel("futurism_24p.fnt", "4 - test battle (def_player)", engine::Point(0.5f, 0.5f),
                                    engine::Point(width / 2.0f, height / 2.0f - 30.0f), this, noZOrder, 1.0f);
    registerMouseLayer();
    scheduleRepeating(&GameDemoLayer::tick, tickInterval);
    return true;
}

// Only records the choice; tick does the rest. Moving chosenMode off -1 is what arms tick, and
// choiceTime is the moment the pause is measured from.
void GameDemoLayer::choose(int32_t mode, engine::LabelBMFont* label) {
    if (label != nullptr) {
        label->setScale(1.2f);
    }
    chosenMode = mode;
    choiceTime = layerClock;
    startModeChosen = true;
    playInterfaceSound(SoundId::FuturisticButton);
}

void GameDemoLayer::onKeyDown(int gameKeyCode) {
    if (startModeChosen) {
        return;
    }
    logMessage("KEYBOARD KEY PRESS: %d", gameKeyCode);
    // '4' is 52 and '0' is 48, so the 4 key gives 4. Keys that give neither 1 nor 4 fall through
    // both branches without effect.
    const int digit = gameKeyCode - '0';
    if (digit == modeTestBattle) {
        const std::string player = GameSettings::instance().defaultPlayerName();
        logMessage("def_player: %s", player.c_str());
        // The refusal returns before choose, so startModeChosen stays false and the other option
        // can still be picked.
        if (player.empty()) {
            engine::LabelBMFont* notice = createLabel(
                "futurism_24p.fnt", "no def_player set in conf.cfg!", engine::Point(0.5f, 0.5f),
                engine::Point(static_cast<float>(engine::designWidth) / 2.0f, 150.0f), this, noticeZ, 4.0f);
            // The notice begins invisible at four times its size. It reaches normal size after 0.5
            // s, when the one-second fade is half done.
            notice->setOpacity(0);
            notice->startAction(engine::Spawn::createWithTwo(engine::FadeIn::create(1.0f),
                                                             engine::ScaleTo::create(0.5f, 1.0f)));
            playInterfaceSound(SoundId::FuturisticButton);
            return;
        }
        choose(modeTestBattle, battleOptionLabel);
    } else if (digit == modeMainMenu) {
        choose(modeMainMenu, menuOptionLabel);
    }
}

void GameDemoLayer::tick(float dt) {
    layerClock += dt;
    // The test for a chosen mode matters because choiceTime starts at 0: without it the hand-over
    // would fire half a second after the layer appears. A key pressed at 2.0 s starts its mode on
    // the first tick at or after 2.5 s.
    if (chosenMode >= 0 && !started_ && layerClock - choiceTime >= handOverSeconds) {
        // Set before the call, so a mode that could not be started is not tried again on every
        // following tick.
        started_ = true;
        startChosenMode();
    }
}

void GameDemoLayer::startChosenMode() {
    if (chosenMode == modeMainMenu) {
        MainMenuManager* menu = MainMenuManager::create(MenuWindowMainMenu);
        if (menu == nullptr) {
            logMessage("ERROR! THE MENU SCENE COULD NOT BE MADE");
            return;
        }
        menu->setShockwaveShader(false);
        engine::Director::instance()->replaceScene(engine::TransitionFade::create(1.0f, menu));
    } else if (chosenMode == modeTestBattle) {
        // This branch changes no scene itself; whatever the battle needs on screen is up to the
        // registered function.
        if (testBattleStarter()) {
            testBattleStarter()();
        } else {
            logMessage("NO TEST BATTLE TO START");
        }
    }
}

// The flag is global and outlives the scene that set it. Without this reset a second selection
// scene in the same run would ignore its keys.
GameDemoScene::GameDemoScene() { startModeChosen = false; }

GameDemoScene* GameDemoScene::create() {
    auto* scene = new GameDemoScene();
    if (!scene->init()) {
        scene->release();
        return nullptr;
    }
    return engine::autoreleased(scene);
}

bool GameDemoScene::init() {
    if (!engine::Scene::init()) {
        return false;
    }
    layer_ = GameDemoLayer::create();
    // A scene without its layer would have nothing to choose from, so the failure is passed on and
    // create returns null.
    if (layer_ == nullptr) {
        return false;
    }
    layer_->setAnchorPoint(engine::Point(0.0f, 0.0f));
    layer_->setPosition(engine::Point(0.0f, 0.0f));
    addChild(layer_);
    return true;
}

engine::Scene* createGameDemoScene() { return GameDemoScene::create(); }

}  // namespace game
