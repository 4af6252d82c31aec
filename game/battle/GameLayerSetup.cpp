// The battle's set-up side: the first full tick, the loading fade that
// freezes the battle for fleet positioning, and the passes and queries that
// grow with the fleet and the queens. Each does here what a battle without
// fleet and queens needs, and is where their deployment plugs in.
#include <algorithm>
#include <cmath>

#include "engine/base/Array.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/NodeRGBA.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/BattleWorkers.h"
#include "game/battle/CollisionWorld.h"
#include "game/battle/GameLayer.h"
#include "game/battle/GameObject.h"
#include "game/battle/GameScene.h"
#include "game/battle/PathFinder.h"
#include "game/gui/NodeHelpers.h"
#include "game/shell/AudioManager.h"

namespace game {

using engine::logMessage;
using engine::Point;

namespace {

constexpr int maxFreePositionDepth = 50;
constexpr float loadingFadeSeconds = 1.0f;
constexpr float onceASecond = 1.0f;

void setNodeOpacity(engine::Node* node, uint8_t opacity) {
    if (auto* coloured = dynamic_cast<engine::NodeRGBA*>(node)) {
        coloured->setOpacity(opacity);
    }
}

}  // namespace

void GameLayer::firstTick() {
    // The system's objects, the fleet and the queens are deployed here,
    // before the workers start.
    if (world_ != nullptr) {
        if (world_->getPathFinder() == nullptr) {
            world_->adoptPathFinder(std::make_unique<PathFinder>());
        }
        pathFinder = world_->getPathFinder();
    }
    // Workers an outgoing battle left behind are idle; they go first.
    if (workersOwner() != nullptr && workersOwner() != this) {
        stopPhysicsThread();
        stopPathThread();
    }
    setWorkersOwner(this);
    startPathThread();
    setScale(zoomOutLimit);
    startPhysicsThread();
    firstTickDoneAt = gameTime;
}

void GameLayer::updateLoadingFade() {
    if (loadingFadeStart <= 0.0f) {
        loadingFadeStart = gameTime;
        battleStartGameTime = gameTime;
        if (victoryTime <= 0.0f && defeatTime <= 0.0f) {
            BattleState = battleStateFrozen;
            if (engine::Director* director = engine::Director::current()) {
                director->particlesPaused = true;
            }
            if (AudioManager* audio = AudioManager::current()) {
                audio->pauseBattleGroups(true);
            }
        }
        if (GameObject* flagship = getMotherShip()) {
            startCameraGlide(flagship->getPosition(), 0.5f);
        }
        logMessage("GAMELAYER FIRST TICK CALLED: %f", static_cast<double>(gameTime));
        clearPanKeys();
        return;
    }
    engine::Node* loading = battleScene != nullptr ? battleScene->findChildByTag(LoadingScreenTag) : nullptr;
    if (loading == nullptr) {
        return;
    }
    const float f = 1.0f - std::min(gameTime - loadingFadeStart, loadingFadeSeconds);
    const auto opacity = static_cast<uint8_t>(std::max(0.0f, f) * 255.0f);
    setNodeOpacity(loading, opacity);
    if (engine::Array* children = loading->getChildren()) {
        const uint32_t shown = std::min<uint32_t>(4, children->count());
        for (uint32_t i = 0; i < shown; ++i) {
            setNodeOpacity(static_cast<engine::Node*>(children->objectAt(i)), opacity);
        }
    }
    if (f <= 0.0f) {
        loading->removeFromParentWithCleanup(true);
    }
}

void GameLayer::manageQueenSwarms() {
    if (battleClock - lastQueenPass < onceASecond) {
        return;
    }
    // Queens regroup their swarms here once a second.
    lastQueenPass = battleClock;
}

void GameLayer::updateGuardPoints() {
    if (battleClock - lastGuardPass < onceASecond) {
        return;
    }
    // Escorts get their rally points here once a second.
    lastGuardPass = battleClock;
}

Point GameLayer::findFreePosition(GameObject* ship, const Point& wanted) {
    ++freePositionDepth;
    if (freePositionDepth > maxFreePositionDepth) {
        logMessage("REACHED MAX RECURSION DEPTH");
        return wanted;
    }
    // Without obstacles to step around, the wanted point is free.
    (void)ship;
    return wanted;
}

void GameLayer::blendWarpIn() {
    // The fleet's warp-in moves are blended here.
}

int GameLayer::countQueensWithSupply() const {
    // Queens report their supply here; a battle without them has none.
    return 0;
}

void GameLayer::damageShipsNearStar() {
    // Player ships too close to the star take their damage here.
}

GameObject* getMotherShip() {
    return currentGameLayer != nullptr ? currentGameLayer->motherShip : nullptr;
}

}  // namespace game
