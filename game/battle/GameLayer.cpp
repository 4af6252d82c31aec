/*
 * Carries a battle from setup to teardown and owns its objects, pool, collision world, effects and
 * input queue. init publishes the layer and its pool through globals, and releaseBattleMemory
 * takes them back; the destructor calls it too, and a flag lets the work run once. In between, key
 * and mouse events go to the input queue together with the cursor position. Objects that leave the
 * battle are unlisted first and deleted later, and the worker threads must have stopped before the
 * remaining objects are deleted.
 */
#include "game/battle/GameLayer.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/platform/KeyCodes.h"
#include "engine/platform/PerformanceCounter.h"
#include "engine/scene/Director.h"
#include "game/battle/AIObject.h"
#include "game/battle/BattleEffects.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/BattleHud.h"
#include "game/battle/BattleInputQueue.h"
#include "game/battle/BattleServices.h"
#include "game/battle/BattleWorkers.h"
#include "game/battle/CollisionWorld.h"
#include "game/battle/GameObject.h"
#include "game/battle/MotionBody.h"
#include "game/battle/ObjectPool.h"
#include "game/battle/PathPlanner.h"
#include "game/battle/PhysicsMoment.h"
#include "game/battle/StateHasher.h"
#include "game/shell/AudioManager.h"
#include "game/shell/GameState.h"

namespace game {

using engine::logMessage;
using engine::Point;

int32_t freePositionDepth = 0;

GameLayer::GameLayer() {
    battleDecided = false;
    battleTutorialActive = false;
    planetStandoffDistance = 28000.0f;
    fleetFade = 1.0f;
    showFiringSectors = false;
    flickerSeries.fill(0.0f);
    // Held buttons are let go without calling the handlers.
    setTag(engine::Layer::silentReleaseTag);
}

GameLayer::~GameLayer() {
    logMessage("GAMELAYER RELEASED AND DESTROYED AFTER %d BATTLE TICKS", battleTicksRun);
    releaseBattleMemory();
}

GameLayer* GameLayer::create() {
    auto* layer = new GameLayer();
    if (layer->init()) {
        return engine::autoreleased(layer);
    }
    // A failed init has already set currentGameLayer; the destructor clears it again through
    // releaseBattleMemory.
    delete layer;
    return nullptr;
}

bool GameLayer::init() {
    // Noted before stockObjectPool or anything later in the battle can make objects, because
    // stateHash measures ids from here.
    firstObjectId_ = GameObject::nextObjectId;
    currentGameLayer = this;
    battleStarSystem = GameState::instance().currentStarSystem;
    enemyAiIndexCounter = 0;
    gameTime = battleClock = frozenClock = battleStartGameTime = 0.0f;
    if (!ManipulationLayer::init()) {
        return false;
    }
    setupPending = true;
    loadingFadeStart = 0.0f;
    thinkWindowStart = 0;
    deferredDeletes.reserve(100);
    inputQueue = std::make_unique<BattleInputQueue>();
    pool = std::make_unique<ObjectPool>();
    // The global is set before stockObjectPool runs, as that call is handed no pool.
    objectPool = pool.get();
    // The pooled kinds of the units make their new objects.
    if (battleServices().stockObjectPool) {
        battleServices().stockObjectPool();
    }
    players.clear();
    if (PlayerProfile* profile = GameState::instance().profile) {
        players.push_back(profile);
    }
    // The layer's origin is its position, so the camera's sums hold.
    setAnchorPoint(Point(0.0f, 0.0f));
    worldWidth = worldHeight = battleWorldSize;
    setContentSize(engine::Size(static_cast<float>(battleWorldSize), static_cast<float>(battleWorldSize)));
    sun = nullptr;

    // A step a previous battle left untaken must not reach this one.
    physicsPendingDt.reset();
    pathPendingDt.reset();
    // Without a fixed seed the tick count is divided down, so counts from 12000 to 12999 all give
    // seed 12. The noise gets the seed in both cases, but gameSrand is called only for a fixed
    // one; otherwise the game's random sequence runs on from where it was.
    const uint32_t seed = battleSeeding.fixed ? battleSeeding.seed : engine::tickCount() / 1000u;
    if (battleSeeding.fixed) {
        engine::gameSrand(battleSeeding.seed);
    }
    if (battleServices().createNoise) {
        battleNoise = battleServices().createNoise(seed);
    }

    BattleState = battleStateRunning;
    if (engine::Director* director = engine::Director::current()) {
        director->particlesPaused = false;
    }
    if (AudioManager* audio = AudioManager::current()) {
        audio->pauseBattleGroups(false);
        // A plain pointer to this layer, which releaseBattleMemory clears if it still points here.
        audio->battleView = this;
    }
    clearPanKeys();
    return true;
}

void GameLayer::onEnter() {
    ManipulationLayer::onEnter();
    if (battleServices().ensureTextureBank) {
        battleServices().ensureTextureBank();
    }
}

// Space starts a camera drag and still goes to the queue like other keys. Unlike onKeyUp, this
// handler does not pass the key to ManipulationLayer.
void GameLayer::onKeyDown(int gameKeyCode) {
    if (foldKeyCase(gameKeyCode) == engine::KeySpace) {
        startDrag();
    }
    // The queue exists from init until releaseBattleMemory; events outside that time are dropped.
    if (inputQueue != nullptr) {
        inputQueue->keyDown(gameKeyCode, cameraMouse());
    }
}

void GameLayer::onKeyUp(int gameKeyCode) {
    ManipulationLayer::onKeyUp(gameKeyCode);
    if (inputQueue != nullptr) {
        inputQueue->keyUp(gameKeyCode, cameraMouse());
    }
}

// Like the other three mouse handlers, reads the cursor at the event itself, so the queue gets the
// place of the click and not a later one.
void GameLayer::onLeftMouseDown() {
    if (inputQueue != nullptr) {
        inputQueue->leftDown(cameraMouse());
    }
}

void GameLayer::onRightMouseDown() {
    if (inputQueue != nullptr) {
        inputQueue->rightDown(cameraMouse());
    }
}

void GameLayer::onLeftMouseUp() {
    if (inputQueue != nullptr) {
        inputQueue->leftUp(cameraMouse());
    }
}

void GameLayer::onRightMouseUp() {
    if (inputQueue != nullptr) {
        inputQueue->rightUp(cameraMouse());
    }
}

void GameLayer::cameraMoved(const Point& displacement) {
    if (effects != nullptr) {
        effects->cameraMoved(displacement);
    }
}

void GameLayer::cameraScaled(float scale) {
    if (effects != nullptr) {
        effects->cameraScaled(scale, zoomOutLimit, zoomInLimit);
    }
}

void GameLayer::adoptCollisionWorld(std::unique_ptr<CollisionWorld> world) {
    // The assignment below destroys the old world, so the global must let go of it first. This
    // matters when another layer is current, because then the global is not set again afterwards.
    if (collisionWorld == world_.get()) {
        collisionWorld = nullptr;
    }
    world_ = std::move(world);
    if (currentGameLayer == this) {
        collisionWorld = world_.get();
    }
}

// Listing an object hands it to the layer, which deletes it in the end. objectsById is not filled
// here, and the rosters must be told of each change to the list.
void GameLayer::addObject(GameObject* object) {
    if (object != nullptr) {
        objects.push_back(object);
        rosters.invalidate();
    }
}

// The object must not be null, and the caller must not delete it: it moves to deferredDeletes,
// which owns it from here on. Entries are removed from the list by id, not by address.
void GameLayer::unlistObject(GameObject* object) {
    const int32_t id = object->objectId;
    std::erase_if(objects, [id](const GameObject* listed) { return listed->objectId == id; });
    rosters.invalidate();
    auto mapped = objectsById.find(id);
    // The map entry goes only if it is this very object; another one registered under the same id
    // stays.
    if (mapped != objectsById.end() && mapped->second == object) {
        objectsById.erase(mapped);
    }
    // Waits one tick: whatever refers to it in this tick still finds it.
    deferredDeletes.emplace_back(0, object);
}

// The map is asked first. The scan of the list catches objects that are listed but not mapped, and
// the result is null when neither has the id.
GameObject* GameLayer::findObject(int32_t objectId) const {
    auto mapped = objectsById.find(objectId);
    if (mapped != objectsById.end()) {
        return mapped->second;
    }
    auto listed = std::find_if(objects.begin(), objects.end(),
                               [objectId](const GameObject* object) { return object->objectId == objectId; });
    return listed != objects.end() ? *listed : nullptr;
}

// Objects are fed in list order, so two runs need the same order as well as the same values to be
// comparable. With a first id of 500, object 503 goes in as 3.
uint64_t GameLayer::stateHash() const {
    StateHasher hasher;
    hasher.addInt(BattleState);
    hasher.addFloat(battleClock);
    hasher.addFloat(gameTime);
    hasher.addInt(static_cast<int64_t>(objects.size()));
    for (const GameObject* object : objects) {
        // Ids keep growing across battles: two runs compare them from the
        // first id of their battle.
        hasher.addInt(static_cast<int64_t>(object->objectId) - firstObjectId_);
        object->hashState(hasher);
    }
    return hasher.digest();
}

Point GameLayer::battleToScreen(const Point& battlePoint) const {
    // The cast is needed because this method is const and localToWorldTransform is not;
    // cursorWorldPosition does the same for the opposite direction.
    return engine::pointApplyAffineTransform(battlePoint, const_cast<GameLayer*>(this)->localToWorldTransform());
}

engine::Size GameLayer::designSize() const {
    if (engine::Director* director = engine::Director::current()) {
        return {director->getDesignWidth(), director->getDesignHeight()};
    }
    return {};
}

Point GameLayer::cursorScreenPosition() const {
    return cameraMouse();
}

Point GameLayer::cursorWorldPosition() const {
    return const_cast<GameLayer*>(this)->toNodeSpace(cameraMouse());
}

void GameLayer::requestShipPath(GameObject& ship, const Point& from, const Point& to) {
    if (pathFinder == nullptr) {
        return;
    }
    const AIObject* unit = ship.asAIObject();
    // An AIObject brings its own obstacle snapshot; any other object is planned for with an empty
    // list.
    pathFinder->requestPath(ship, from, to, unit != nullptr ? unit->pathObstacleSnapshot() : std::vector<PathObstacle>{});
}

void GameLayer::addPlayerShip(AIObject* ship) {
    if (ship == nullptr) {
        return;
    }
    // The size is read before the push, so the first ship gets number 0 and the third gets 2.
    // playerShips does not own its ships; they are deleted through the object list.
    ship->deploymentNumber = static_cast<int32_t>(playerShips.size());
    playerShips.push_back(ship);
}

// Clocks and flags are copied, but playerUnits and missiles point at the live lists. The result is
// therefore valid only while this layer and its pool exist, and a change to those lists shows
// through it.
PhysicsMoment GameLayer::physicsMoment() const {
    PhysicsMoment moment;
    moment.battleClock = battleClock;
    moment.gameTime = gameTime;
    moment.battleState = BattleState;
    moment.noDamage = battleDecided;
    moment.battleStartTime = battleStartGameTime;
    moment.holdStamp = holdStamp;
    moment.playerUnits = &playerShips;
    moment.missiles = pool != nullptr ? &pool->missiles : nullptr;
    return moment;
}

void GameLayer::stopOwnWorkers() {
    // The workers may belong to another layer by now, and then neither they nor the pending steps
    // are touched. A second call also ends here, because the owner is null after the first.
    if (workersOwner() != this) {
        return;
    }
    if (stopPhysicsThread()) {
        logMessage("PHYS THREAD STOPPED AND ERASED");
    }
    if (stopPathThread()) {
        logMessage("PATH THREAD STOPPED AND ERASED");
    }
    setWorkersOwner(nullptr);
    physicsPendingDt.reset();
    pathPendingDt.reset();
}

// The order matters: sounds and workers let go of the objects, then the objects are deleted, then
// the world, the pool and the rest. A battle can be released ahead of the destructor, whose own
// call then only logs.
void GameLayer::releaseBattleMemory() {
    if (memoryReleased_) {
        logMessage("MEMEORY ALREADY CLEANED!");
        return;
    }
    // Another layer may have become current already; liveQueens and currentGameLayer are then left
    // to it.
    const bool current = currentGameLayer == this;
    if (AudioManager* audio = AudioManager::current()) {
        // Tracked sounds follow objects that are about to go.
        audio->clearSoundObjects();
        if (audio->battleView == this) {
            audio->battleView = nullptr;
        }
        logMessage("AUDO MANAGER CLEANED");
    }
    // Physics steps work from pointers to the player ships and missiles (see physicsMoment), so
    // the threads must end before the first delete below.
    stopOwnWorkers();

    const int count = static_cast<int>(objects.size());
    for (int i = 0; i < count; ++i) {
        logMessage("%d - %d   UNIT: %d", i, objects[i]->objectId, objects[i]->unitType);
    }
    // The escape point stays out of the object list; the layer keeps it.
    if (std::find(objects.begin(), objects.end(), escapePoint) != objects.end()) {
        // When it is listed after all, the loop below deletes it; the null turns the separate
        // delete further down into a no-op instead of a second delete of the same object.
        escapePoint = nullptr;
    }
    for (int i = 0; i < count; ++i) {
        GameObject* object = objects[i];
        logMessage("DELETING GAME OBJECT: %d  ID: %d  %d/%d", object->unitType, object->objectId, i, count);
        delete object;
        objects[i] = nullptr;
    }
    objects.clear();
    rosters.invalidate();
    // Objects already unlisted wait here for their second tick.
    for (auto& entry : deferredDeletes) {
        delete entry.second;
    }
    deferredDeletes.clear();
    objectsById.clear();
    planets.clear();
    playerShips.clear();
    delete escapePoint;
    sun = motherShip = warpGate = escapePoint = nullptr;
    // It may point at one of the objects just deleted.
    hoveredObject = nullptr;
    logMessage("ALL GAME OBJECTS DELETED");

    // The path finder may be part of the world destroyed below, and then the pointer has to go
    // first. One from elsewhere is kept.
    if (pathFinder != nullptr && world_ != nullptr && pathFinder == world_->getPathFinder()) {
        pathFinder = nullptr;
    }
    // Compared before clearing, since the global may already point at another layer's world; the
    // pool below is treated the same way.
    if (collisionWorld == world_.get()) {
        collisionWorld = nullptr;
    }
    world_.reset();
    if (current) {
        liveQueens.clear();
    }
    logMessage("COLLISION ENGINE DELETED");
    if (objectPool == pool.get()) {
        objectPool = nullptr;
    }
    pool.reset();
    effects.reset();
    inputQueue.reset();
    logMessage("INPUT MANAGER DELETED");
    battleNoise.reset();

    memoryReleased_ = true;
    if (current) {
        currentGameLayer = nullptr;
    }
    logMessage("GAME LAYER MEMORY CLEAN COMPLETE");
}

}  // namespace game
