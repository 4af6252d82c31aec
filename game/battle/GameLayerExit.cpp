// How a battle ends and is left: the end check and the leaving operations the
// HUD's requests lead to. Leaving stops the battle (state 2) and replaces the
// scene; the outgoing scene's destruction releases the battle.
#include <algorithm>
#include <functional>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "engine/scene/ActionColors.h"
#include "engine/scene/ActionComposites.h"
#include "engine/scene/ActionInterval.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/BattleHud.h"
#include "game/battle/BattlePlanet.h"
#include "game/battle/BattleQueen.h"
#include "game/battle/BattleServices.h"
#include "game/battle/BattleWorkers.h"
#include "game/battle/GameLayer.h"
#include "game/battle/GameScene.h"
#include "game/battle/SpaceShip.h"
#include "game/shell/AudioManager.h"
#include "game/shell/GameModes.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/ProfileProgression.h"
#include "game/shell/UnitType.h"

namespace game {

using engine::logMessage;

namespace {

constexpr float gameEndFadeSeconds = 2.0f;
// Measured on battleClock: before its tenth second checkBattleEnd returns at once, so no outcome
// is declared there however the battle stands.
constexpr float endCheckGrace = 10.0f;
constexpr float endCheckInterval = 0.5f;
constexpr float declarationToScore = 5.0f;
// The curtain waits 4 s and fades in for 1 s, so it is fully black at 5 s, just as
// declarationToScore lets the score scene replace the battle. Change these three values together.
constexpr float curtainDelay = 4.0f;
constexpr float fadeSeconds = 1.0f;

using engine::Point;

}  // namespace

// The cast gives null both when there is no mothership and when the object is not a SpaceShip;
// either way the answer is false.
bool motherShipRetreating() {
    const auto* mother = dynamic_cast<const SpaceShip*>(getMotherShip());
    return mother != nullptr && mother->isRetreating();
}

float GameLayer::remainingBattleSeconds() const {
    // The limit is in minutes, the clocks in seconds: a limit of 2 at battleClock 110 with 5 held
    // seconds leaves 120 - 110 + 5 = 15. Without a limit the result is zero or negative, so
    // callers must test the limit first.
    return system.planetProtectionMinutes * 60.0f - battleClock + heldSeconds;
}

// Declaring and leaving are separate steps: a pass declares an outcome through triggerVictory or
// triggerDefeat, and a later call, more than 5 s of gameTime on, leaves to the score scene. Within
// one pass the order of the tests decides ties: no queens left beats a fallen planet, which beats
// queens that have left.
void GameLayer::checkBattleEnd() {
    if (battleClock < endCheckGrace || BattleState == battleStateLeavingVictory) {
        return;
    }
    // This stands before the half-second throttle, so it is tested on every call; the defeat's
    // counterpart below waits for the next full pass.
    if (victoryTime > 0.0f && gameTime - victoryTime > declarationToScore) {
        BattleState = battleStateLeavingVictory;
        if (shutdownTime <= 0.0f) {
            shutdownTime = gameTime;
        }
        battleOutcome = battleOutcomeVictory;
        leaveTo(battleServices().createScoreScene ? battleServices().createScoreScene() : nullptr, "SCORE");
    }
    // The rest walks the object list, so it runs at most once per half second of battleClock.
    if (battleClock - lastEndCheck < endCheckInterval) {
        return;
    }
    const auto queens = std::count_if(objects.begin(), objects.end(), [](const GameObject* object) {
        return object->unitType == UNIT_ENEMY_QUEEN && !isObjectGone(object);
    });
    if (queens <= 0 && victoryTime <= 0.0f) {
        triggerVictory();
    }
    bool fallen = false;
    // Falls back to the full object list when no planets are listed; asBattlePlanet then filters
    // out everything else.
    for (GameObject* object : planets.empty() ? objects : planets) {
        const BattlePlanet* planet = object->asBattlePlanet();
        // Moons are skipped here because they are tested through the moons list of their planet.
        if (planet == nullptr || planet->isMoon) {
            continue;
        }
        if (planet->defended && planet->defendedHealth <= 0.0f) {
            fallen = true;
            break;
        }
        for (const BattlePlanet* moon : planet->moons) {
            if (moon->defended && moon->defendedHealth <= 0.0f) {
                fallen = true;
            }
        }
    }
    if (fallen) {
        triggerDefeat();
    }
    // The limit is tested first because a system without one would otherwise count as run out of
    // time.
    if (system.planetProtectionMinutes > 0.0f && remainingBattleSeconds() <= 0.0f) {
        triggerDefeat();
    }
    if (motherShipRetreating()) {
        triggerDefeat();
    }
    // all_of is also true for an empty list, so an empty liveQueens counts as a victory. The call
    // has no effect if a defeat was declared earlier in this pass.
    if (std::all_of(liveQueens.begin(), liveQueens.end(), [](const AIObject* queen) {
            const auto* battleQueen = dynamic_cast<const BattleQueen*>(queen);
            return battleQueen != nullptr && battleQueen->leftBattle;
        })) {
        triggerVictory();
    }
    // The state test keeps a second scene change from starting: unlike the victory state, the
    // defeat state does not end the method at its top.
    if (defeatTime > 0.0f && gameTime - defeatTime > declarationToScore && BattleState != battleStateLeavingDefeat) {
        BattleState = battleStateLeavingDefeat;
        if (shutdownTime <= 0.0f) {
            shutdownTime = gameTime;
        }
        battleOutcome = battleOutcomeDefeat;
        // Retreat is read again at leaving time, so it replaces the plain defeat only if the
        // mothership is still there and retreating now.
        if (motherShipRetreating()) {
            logMessage("PLAYER IS RETREATING FROM BATTLE!");
            battleOutcome = battleOutcomeRetreat;
        }
        leaveTo(battleServices().createScoreScene ? battleServices().createScoreScene() : nullptr, "SCORE");
    }
    lastEndCheck = battleClock;
}

void GameLayer::triggerDefeat() {
    // Both stamps start at -1, so above 0 means declared. checkBattleEnd may call this several
    // times in one pass and relies on this guard to keep the first stamp, title and sound.
    if (victoryTime > 0.0f || defeatTime > 0.0f) {
        return;
    }
    defeatTime = gameTime;
    battleDecided = true;
    if (hud != nullptr) {
        hud->hideHud();
    }
    showEndTitle("defeat");
    playEndSound(defeatSound);
}

void GameLayer::triggerVictory() {
    if (victoryTime > 0.0f || defeatTime > 0.0f) {
        return;
    }
    victoryTime = gameTime;
    battleDecided = true;
    showEndTitle("victory");
    if (hud != nullptr) {
        hud->hideHud();
    }
    playEndSound(victorySound);
    // The guard above makes this run once per battle, so rewards are not stored twice.
    storeBattleRewards();
}

void GameLayer::storeBattleRewards() {
    PlayerProfile* profile = GameState::instance().profile;
    const BattleRewards rewards = computeBattleRewards(system.queens, false);
    // Without a profile the rewards are still computed and logged, but stored nowhere.
    if (profile != nullptr) {
        storeBattleRewardsInProfile(*profile, rewards, GameMode);
    }
    logMessage("GAME END SCORE XP: %f  METAL: %f FUEL: %f", static_cast<double>(rewards.experience),
               static_cast<double>(rewards.metal), static_cast<double>(rewards.fuel));
}

void GameLayer::showEndTitle(const char* text) {
    endTitleStart = gameTime;
    logMessage("END TITLE: %s AT BATTLE SECOND %.1f", text, static_cast<double>(battleClock));
    // Title and curtain go on the parent, not on this layer, so the camera's movement and scale do
    // not affect them.
    engine::Node* scene = getParent();
    if (scene == nullptr) {
        return;
    }
    const engine::Size window = engine::Director::instance()->getWinSize();
    const Point centre(window.width * 0.5f, window.height * 0.5f);
    if (engine::Sprite* curtain = engine::Sprite::createFromFile("black_sprite.png")) {
        curtain->setAnchorPoint(Point(0.5f, 0.5f));
        curtain->setPosition(centre);
        curtain->setScale(window.width * 0.0625f * 1.1f);
        curtain->setOpacity(0);
        // Z 115 lies above the title's 100, so the curtain covers the title too as it darkens.
        scene->addChildWithZ(curtain, 115);
        curtain->startAction(engine::Sequence::createWithTwo(engine::DelayTime::create(curtainDelay),
                                                           engine::FadeIn::create(fadeSeconds)));
    }
    endTitle = engine::LabelBMFont::createWithWidth(text, "futurism_60p.fnt", -1.0f, Point());
    if (endTitle != nullptr) {
        endTitle->setPosition(centre);
        endTitle->setOpacity(0);
        scene->addChildWithZ(endTitle, 100);
    }
}

void GameLayer::playEndSound(int sound) {
    if (AudioManager* audio = AudioManager::current()) {
        audio->playSound(static_cast<SoundId>(sound), AudioChannel::Hud);
    }
}

void GameLayer::leaveTo(engine::Scene* next, const char* what, float fadeSeconds) {
    // A factory that is unset or returns nothing ends here: the current scene stays and only the
    // log tells.
    if (next == nullptr) {
        logMessage("NO SCENE TO LEAVE THE BATTLE TO: %s", what);
        return;
    }
    engine::Director::instance()->replaceScene(engine::TransitionFade::create(fadeSeconds, next));
}

void GameLayer::stopBattle() {
    BattleState = battleStateStopped;
    // Keeps the first stamp when the shutdown had already begun, for instance on the way to the
    // score scene.
    if (shutdownTime <= 0.0f) {
        shutdownTime = gameTime;
    }
}

// The battle is stopped before the next scene is built, and the texture bank is ensured before the
// factory runs. A repeated request finds the state stopped and creates no second scene.
void GameLayer::leaveBattle(const std::function<engine::Scene*()>& createNext, const char* what,
                            float fadeSeconds) {
    if (BattleState == battleStateStopped) {
        return;
    }
    stopBattle();
    if (battleServices().ensureTextureBank) {
        battleServices().ensureTextureBank();
    }
    logMessage("DETACH TEXTURE FROM GAME LAYER");
    leaveTo(createNext ? createNext() : nullptr, what, fadeSeconds);
}

void GameLayer::quitToMainMenu() {
    leaveBattle(battleServices().createMainMenuScene, "MAIN MENU");
}

void GameLayer::leaveToGalaxy() {
    leaveBattle(battleServices().createGalaxyTransitionScene, "GALAXY");
}

void GameLayer::completeGame() {
    logMessage("THE GAME IS COMPLETE");
    leaveBattle(battleServices().createGameEndScene, "GAME END", gameEndFadeSeconds);
}

void GameLayer::restartBattle() {
    if (BattleState == battleStateStopped) {
        return;
    }
    logMessage("RESTART GAME");
    GameState::instance().setBatchSpritesEnabled(false);
    stopBattle();
    engine::Director* director = engine::Director::instance();
    // A local copy, because removing layers while walking the director's own list could invalidate
    // the iteration.
    const std::vector<engine::Layer*> layers = director->getMouseLayers();
    for (engine::Layer* layer : layers) {
        director->removeMouseLayer(layer);
    }
    const auto& create = battleServices().createRestartScene;
    // Unlike the other exits, a missing factory does not leave the player in the stopped battle: a
    // fresh GameScene takes its place.
    leaveTo(create ? create() : GameScene::create(), "RESTART");
}

void GameLayer::quitToDesktop() {
    stopBattle();
    // The workers are joined before the loop is told to end, so they no longer run while the
    // program shuts down.
    stopOwnWorkers();
    engine::Director::instance()->end();
}

}  // namespace game
