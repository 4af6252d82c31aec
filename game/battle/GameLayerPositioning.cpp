// Fleet positioning: the battle freezes once the loading screen starts to
// fade, the player places the fleet (warpShipsTo) and starts the battle.
// The HUD's labels, prompt and positioning nodes, the tutorial and the star
// field are reached through their seams; each may be missing.
#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "engine/scene/ActionColors.h"
#include "engine/scene/ActionComposites.h"
#include "engine/scene/Director.h"
#include "engine/scene/RGBAProtocol.h"
#include "game/battle/BattleEffects.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/BattleHud.h"
#include "game/battle/BattleServices.h"
#include "game/battle/GameLayer.h"
#include "game/battle/GameObject.h"
#include "game/battle/SpaceShip.h"
#include "game/shell/AudioManager.h"
#include "game/shell/GameModes.h"
#include "game/shell/PlayerProfile.h"

namespace game {

namespace {

constexpr float positioningGlideSeconds = 0.5f;
constexpr float blinkFadeSeconds = 1.0f;
// The HUD's nodes are asked for by index, here 0 to 2. beginFleetPositioning shows them and
// startBattle hides them, so both loops have to run over the same count or a node stays on screen.
constexpr int fleetPositioningNodeCount = 3;

void hideNode(engine::Node* node) {
    if (node != nullptr) {
        node->setVisible(false);
    }
}

// The first battle of a conquest game brings the battle tutorial.
bool isFirstConquestBattle(const std::vector<PlayerProfile*>& players) {
    const PlayerProfile* profile = players.empty() ? nullptr : players.front();
    // The counter has to stand at exactly 1 when positioning begins; at 0 or 2 the tutorial stays
    // shut.
    return profile != nullptr && profile->gameMode == gameModeConquest &&
           profile->statistics[StatBattles] == 1.0f;
}

void freezeParticlesAndSounds(bool frozen) {
    if (engine::Director* director = engine::Director::current()) {
        director->particlesPaused = frozen;
    }
    if (AudioManager* audio = AudioManager::current()) {
        audio->pauseBattleGroups(frozen);
    }
}

}  // namespace

// Runs from updateLoadingFade while loadingFadeStart is not yet above zero. Stamping it with
// gameTime sends the next tick into the fade itself, which keeps this method from running a second
// time.
void GameLayer::beginFleetPositioning() {
    loadingFadeStart = gameTime;
    battleStartGameTime = gameTime;
    auto* flagship = dynamic_cast<SpaceShip*>(getMotherShip());
    // A battle that is already won or lost keeps its state here, and its particles and sounds are
    // not stopped.
    if (victoryTime <= 0.0f && defeatTime <= 0.0f) {
        BattleState = battleStateFrozen;
        if (flagship != nullptr) {
            flagship->restartOutlineRing();
        }
        startPausedBlink();
        freezeParticlesAndSounds(true);
    }
    // Positioning is a freeze without the pause text: this cancels the blink started above and
    // leaves both labels at opacity 0.
    stopPausedBlink();
    if (GameObject* mother = getMotherShip()) {
        startCameraGlide(mother->getPosition(), positioningGlideSeconds);
    }
    if (hud != nullptr) {
        for (int i = 0; i < fleetPositioningNodeCount; ++i) {
            if (engine::Node* node = hud->fleetPositioningNode(i)) {
                node->setVisible(true);
            }
        }
    }
    if (isFirstConquestBattle(players)) {
        battleTutorialActive = true;
        if (hud != nullptr) {
            hud->hideHud();
        }
        if (battleServices().openBattleTutorial) {
            battleServices().openBattleTutorial(*this);
        }
        // Hidden only after the tutorial has been opened, so that opening it cannot leave these
        // three showing.
        if (hud != nullptr) {
            hideNode(hud->pausedLabel());
            hideNode(hud->pressEnterLabel());
            hideNode(hud->startPrompt());
        }
    }
    engine::logMessage("GAMELAYER FIRST TICK CALLED: %f", static_cast<double>(gameTime));
    if (GameObject* mother = getMotherShip()) {
        mother->firstTick();
    }
    if (effects != nullptr) {
        effects->initStars();
    }
    clearPanKeys();
}

void GameLayer::startBattle() {
    // Starts only out of the freeze, once beginFleetPositioning has stamped loadingFadeStart, and
    // only while the battle is undecided. In any other case the call changes nothing.
    if (BattleState != battleStateFrozen || loadingFadeStart <= 0.0f || victoryTime > 0.0f || defeatTime > 0.0f) {
        return;
    }
    BattleState = battleStateRunning;
    holdStamp = gameTime;
    // The start is stamped once. resumeBattle carries the same test, so whichever of the two runs
    // first sets the time and later pauses do not move it.
    if (battleStartTime <= 0.0f) {
        battleStartTime = gameTime;
    }
    freezeParticlesAndSounds(false);
    stopPausedBlink();
    if (hud != nullptr) {
        hideNode(hud->startPrompt());
        for (int i = 0; i < fleetPositioningNodeCount; ++i) {
            hideNode(hud->fleetPositioningNode(i));
        }
    }
}

// While the state is frozen, advanceClocks adds to frozenTime instead of battleTime. battleClock
// therefore stands still and gameTime runs on, so whatever is timed by battleClock waits without a
// check of its own.
void GameLayer::pauseBattle() {
    engine::logMessage("BATTLE PAUSED: %f", static_cast<double>(gameTime));
    BattleState = battleStateFrozen;
    if (auto* flagship = dynamic_cast<SpaceShip*>(getMotherShip())) {
        flagship->restartOutlineRing();
    }
    startPausedBlink();
    freezeParticlesAndSounds(true);
}

void GameLayer::resumeBattle() {
    engine::logMessage("BATTLE RESUMED: %f", static_cast<double>(gameTime));
    BattleState = battleStateRunning;
    if (hud != nullptr && hud->pausedLabel() != nullptr) {
        stopPausedBlink();
    }
    if (battleStartTime <= 0.0f) {
        battleStartTime = gameTime;
    }
    freezeParticlesAndSounds(false);
}

void GameLayer::startPausedBlink() {
    if (hud == nullptr) {
        return;
    }
    for (engine::Node* label : {hud->pausedLabel(), hud->pressEnterLabel()}) {
        if (label == nullptr) {
            continue;
        }
        // One blink takes two seconds, one for each fade, and repeats until stopPausedBlink
        // cancels it.
        label->startAction(engine::RepeatForever::create(engine::Sequence::createWithTwo(
            engine::FadeIn::create(blinkFadeSeconds), engine::FadeOut::create(blinkFadeSeconds))));
    }
}

void GameLayer::stopPausedBlink() {
    if (hud == nullptr) {
        return;
    }
    for (engine::Node* label : {hud->pausedLabel(), hud->pressEnterLabel()}) {
        if (label == nullptr) {
            continue;
        }
        label->cancelActions();
        // The HUD's labels are bitmap-font labels, not NodeRGBA: the opacity
        // is reached through the colour protocol, or a stopped blink stays lit.
        if (auto* coloured = dynamic_cast<engine::RGBAProtocol*>(label)) {
            coloured->setOpacity(0);
        }
    }
}

}  // namespace game
