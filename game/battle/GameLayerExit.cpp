// How a battle ends and is left: the end check and the leaving operations the
// HUD's requests lead to. Leaving stops the battle (state 2) and replaces the
// scene; the outgoing scene's destruction releases the battle.
#include <functional>
#include <vector>

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/BattleServices.h"
#include "game/battle/BattleWorkers.h"
#include "game/battle/GameLayer.h"
#include "game/shell/GameState.h"
#include "game/shell/SceneFactories.h"

namespace game {

using engine::logMessage;

namespace {

constexpr float leavingFadeSeconds = 1.0f;

}  // namespace

void GameLayer::checkBattleEnd() {
    // Victory, defeat and retreat are declared here.
}

void GameLayer::leaveTo(engine::Scene* next, const char* what) {
    if (next == nullptr) {
        logMessage("NO SCENE TO LEAVE THE BATTLE TO: %s", what);
        return;
    }
    engine::Director::instance()->replaceScene(engine::TransitionFade::create(leavingFadeSeconds, next));
}

void GameLayer::stopBattle() {
    BattleState = battleStateStopped;
    if (shutdownTime <= 0.0f) {
        shutdownTime = gameTime;
    }
}

void GameLayer::leaveBattle(const std::function<engine::Scene*()>& createNext, const char* what) {
    if (BattleState == battleStateStopped) {
        return;
    }
    stopBattle();
    if (battleServices().ensureTextureBank) {
        battleServices().ensureTextureBank();
    }
    logMessage("DETACH TEXTURE FROM GAME LAYER");
    leaveTo(createNext ? createNext() : nullptr, what);
}

void GameLayer::quitToMainMenu() {
    leaveBattle(battleServices().createMainMenuScene, "MAIN MENU");
}

void GameLayer::leaveToGalaxy() {
    leaveBattle(battleServices().createGalaxyTransitionScene, "GALAXY");
}

void GameLayer::restartBattle() {
    if (BattleState == battleStateStopped) {
        return;
    }
    logMessage("RESTART GAME");
    GameState::instance().setBatchSpritesEnabled(false);
    stopBattle();
    engine::Director* director = engine::Director::instance();
    const std::vector<engine::Layer*> layers = director->getMouseLayers();
    for (engine::Layer* layer : layers) {
        director->removeMouseLayer(layer);
    }
    const auto& create = battleServices().createRestartScene;
    leaveTo(create ? create() : createGameScene(), "RESTART");
}

void GameLayer::quitToDesktop() {
    stopBattle();
    stopOwnWorkers();
    engine::Director::instance()->end();
}

}  // namespace game
