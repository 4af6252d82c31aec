// The battle tick: GameLayer::battleTick and the passes it runs over the
// objects. See GameLayer.h for the order and BattleWorkers.h for the hand-off.
#include <GL/glew.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/platform/PerformanceCounter.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "game/battle/BattleEffects.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/BattleHud.h"
#include "game/battle/BattleInputQueue.h"
#include "game/battle/BattleProfile.h"
#include "game/battle/BattleServices.h"
#include "game/battle/BattleWorkers.h"
#include "game/battle/CollisionWorld.h"
#include "game/battle/GameLayer.h"
#include "game/battle/GameObject.h"
#include "game/battle/MotionBody.h"
#include "game/battle/ObjectPool.h"
#include "game/battle/PathPlanner.h"
#include "game/battle/UnitTypePredicates.h"
#include "game/gui/Easing.h"
#include "game/shell/AudioManager.h"
#include "game/shell/PlayerWaits.h"
#include "game/shell/GameSettings.h"

namespace game {

using engine::logMessage;
using engine::logMessageToFile;
using engine::Point;

namespace {

// Measured on battleClock, so the window opens after three seconds of running battle, not counting
// freezes. Each tick inside it starts the glide anew toward where the mothership is by then.
constexpr float introGlideFrom = 3.0f;
constexpr float introGlideTo = 3.25f;
constexpr float introGlideDuration = 0.5f;
constexpr float supplyCheckInterval = 1.0f;
const engine::BlendFunc additiveBlend{GL_ONE, GL_ONE};

// The added half moves a noise value of 0 to 0.5, the same value updateFlicker uses when there is
// no noise.
float flickerAt(const BattleNoise& noise, double x) {
    return static_cast<float>(noise.noise(x, 0.0, 0.0) + 0.5);
}

}  // namespace

// Splits a long frame into equal ticks no longer than longestTick. With a longest tick of 0.05 and
// at most 4 ticks, a frame of 0.12 gives three of 0.04. A frame of 1.0 plays only 0.2 seconds, as
// four of 0.05, and the rest of its time is dropped.
GameLayer::FrameTicks GameLayer::ticksForFrame(float dt) {
    FrameTicks ticks;
    // The negated test also catches a NaN, which then becomes a step of 0 like a negative time.
    if (!(dt > longestTick)) {
        ticks.step = dt > 0.0f ? dt : 0.0f;
        return ticks;
    }
    const float played = std::min(dt, longestTick * static_cast<float>(mostTicksPerFrame));
    // The upper bound is applied again because rounding in the division can lift a quotient of 4
    // just above it, and ceil would then give 5.
    ticks.count = std::min(static_cast<int>(std::ceil(played / longestTick)), mostTicksPerFrame);
    ticks.step = played / static_cast<float>(ticks.count);
    return ticks;
}

void GameLayer::tick(float dt) {
    // Until the sheets are built and the first tick is done, a frame gets a single tick with its
    // full time.
    if (batchBuildStep < batchBuildDone || setupPending) {
        battleTick(dt);
        return;
    }
    const FrameTicks ticks = ticksForFrame(dt);
    // The current battle is tested before each tick, because the one before may have brought in
    // another.
    for (int i = 0; i < ticks.count && currentGameLayer == this; ++i) {
        moreTicksThisFrame_ = i + 1 < ticks.count;
        battleTick(ticks.step);
    }
    // Left set, it would make the next single tick skip its picture passes.
    moreTicksThisFrame_ = false;
}

void GameLayer::battleTick(float dt) {
    // A battle that is no longer the current one (a new battle scene is on
    // its way in) does nothing more; its release frees it.
    if (currentGameLayer != this) {
        return;
    }
    // The picture's passes run in the frame's last tick, over the time of
    // all its ticks.
    const bool picture = !moreTicksThisFrame_;
    // Ticks without a picture add up their time here: three ticks of 0.04 hand 0.12 to the effects
    // and the HUD in the last one.
    const float pictureSeconds = frameTicksSeconds_ + dt;
    frameTicksSeconds_ = picture ? 0.0f : pictureSeconds;
    if (batchBuildStep < batchBuildDone) {
        runSpriteSheetPhase();
        return;
    }
    const ScopedBattlePhase wholeTick(BattlePhase::Tick);
    // Nothing below may touch bodies, steering state, the collision world,
    // hit queues or requests before the last physics pass is done.
    waitForPhysics();
    rosters.invalidate();

    if (shutdownTime <= 0.0f) {
        blendWarpIn();
    }
    animateEndTitle();
    // A stopped battle still has its end title animated, but its clocks no longer advance.
    if (BattleState == battleStateStopped) {
        return;
    }
    checkEnemySupply();
    updateFlicker();
    if (collisionWorld == nullptr) {
        return;
    }

    ManipulationLayer::tick(dt);
    if (introGlideFrom < battleClock && battleClock < introGlideTo) {
        if (GameObject* flagship = getMotherShip()) {
            startCameraGlide(flagship->getPosition(), introGlideDuration);
        }
    }
    mouseOverHud = hud != nullptr && hud->isMouseOverPanel();
    // The passes above still saw the previous tick's clocks; from here on the new values hold.
    advanceClocks(dt);
    ++battleTicksRun;

    // The first tick and the loading fade exclude each other, so the fade starts one tick after
    // the set-up.
    if (setupPending) {
        firstTick();
        logMessage("GAME LAYER FIRST TICK DONE TIME: %f", static_cast<double>(gameTime));
        logPlayerWait(PlayerWait::DeployToBattle, "FIRST TICK", true);
        setupPending = false;
        if (hud != nullptr) {
            hud->createPanels();
        }
    } else {
        updateLoadingFade();
    }
    checkBattleEnd();
    // The state is read again because checkBattleEnd may just have changed it.
    if (picture && BattleState != battleStateStopped && effects != nullptr) {
        const ScopedBattlePhase phase(BattlePhase::EffectPasses);
        effects->updateEffects(pictureSeconds);
    }
    if (picture && effects != nullptr) {
        effects->drawPlanetOutlines();
    }
    if (inputQueue != nullptr) {
        inputQueue->replay(BattleState, hud);
    }
    applyPathResults();
    // The replayed input or the path results may have ended this battle or released its world, and
    // the passes below need both.
    if (currentGameLayer != this || collisionWorld == nullptr) {
        inputQueue.reset();
        return;
    }

    // Once a winner is known, the objects are neither culled nor updated any more.
    const bool decided = victoryTime > 0.0f || defeatTime > 0.0f;
    if (BattleState != battleStateStopped && !decided) {
        cullObjects();
    }
    if (BattleState == battleStateRunning) {
        const ScopedBattlePhase phase(BattlePhase::ThinkBatch);
        runEnemyThinkBatch();
    }
    if (BattleState != battleStateStopped && !decided) {
        const ScopedBattlePhase phase(BattlePhase::ObjectPass);
        updateObjects(dt);
    }
    // Comes after the object pass, so no object is deleted while updateObjects is still walking
    // the list.
    processDeferredDeletes();
    {
        const ScopedBattlePhase phase(BattlePhase::QueenPasses);
        manageQueenSwarms();
    }
    if (picture && hud != nullptr) {
        const ScopedBattlePhase phase(BattlePhase::HudUpdate);
        hud->updateHud(pictureSeconds);
    }
    if (gameTime > 0.5f) {
        warmUpFactorA = 1.0f;
        warmUpFactorB = 1.0f;
    }
    {
        const ScopedBattlePhase phase(BattlePhase::WorldOutlines);
        collisionWorld->updateWorldOutlines();
    }
    updateAudioListener();
    if (picture && BattleState != battleStateStopped && effects != nullptr && GameSettings::instance().renderGlow) {
        const ScopedBattlePhase phase(BattlePhase::GlowPasses);
        effects->renderGlow();
    }
    if (sun != nullptr) {
        sunScreenPosition = engine::pointApplyAffineTransform(sun->getPosition(), localToWorldTransform());
    }

    // After a quit or a restart the tick stops short of the hand-off, so the workers get no new
    // work from a battle that is being left.
    bool tickEnds = false;
    serveHudRequests(tickEnds);
    if (tickEnds) {
        return;
    }
    {
        const ScopedBattlePhase phase(BattlePhase::QueenPasses);
        updateGuardPoints();
    }
    applyStarDamage();

    if (battleServices().tickObserver) {
        battleServices().tickObserver(*this);
    }
    // The hand-off is the tick's last act: nothing of the battle changes on
    // the main thread from here until the next tick's wait.
    lastTickEnd = static_cast<uint64_t>(engine::wallClockTicks());
    handOffToWorkers({dt, BattleState, collisionWorld, pathFinder, physicsMoment()});
}

// Does one step per tick so that the loading screen can be drawn between steps. battleTick does
// nothing else until batchBuildStep has reached batchBuildDone.
void GameLayer::runSpriteSheetPhase() {
    const int64_t started = engine::wallClockTicks();
    if (batchBuildStep == 0) {
        logMessageToFile("GENERATING SPRITE BATCH FOR GAMELAYER");
    }
    BattleServices& services = battleServices();
    if (services.ensureTextureBank) {
        services.ensureTextureBank();
    }
    if (services.buildBatchSheetsStep) {
        services.buildBatchSheetsStep(*this);
    } else {
        logMessage("NO NEED TO CREATE BATCH SPRITE");
        // Without a builder there is nothing to wait for, and the batches below are made in this
        // same call.
        batchBuildStep = batchBuildDone;
    }
    // Reached once: with the step at batchBuildDone, battleTick no longer calls this method.
    if (batchBuildStep >= batchBuildDone) {
        explosionBatch = engine::SpriteBatchNode::createFromFile("exp_triangle.png");
        if (explosionBatch != nullptr) {
            // Both factors are one, so the sprites add their light to what is behind them and
            // overlapping ones get brighter.
            explosionBatch->setBlendFunc(additiveBlend);
            addChildWithZ(explosionBatch, 2000);
        } else {
            logMessage("EXPLOSION BATCH NOT CREATED: exp_triangle.png");
        }
        bulletBatch = engine::SpriteBatchNode::createFromFile("bullets_and_flames.png");
        if (bulletBatch != nullptr) {
            bulletBatch->setBlendFunc(additiveBlend);
            bulletBatch->setAnchorPoint(Point(0.0f, 0.0f));
            bulletBatch->setPosition(Point(0.0f, 0.0f));
            addChild(bulletBatch);
            engine::SpriteFrameCache::instance()->addFramesFromFileWithTexture("bullets_and_flames.plist",
                                                                               "bullets_and_flames.png");
        } else {
            logMessage("BULLET BATCH NOT CREATED: bullets_and_flames.png");
        }
    }
    // 10000 ticks make one millisecond.
    const long elapsedMs = static_cast<long>((engine::wallClockTicks() - started) / 10000);
    logMessageToFile("BATCH COMPLETION: %d - DURATION: %ld", batchBuildStep, elapsedMs);
}

void GameLayer::animateEndTitle() {
    if (endTitleStart <= 0.0f || endTitle == nullptr) {
        return;
    }
    // Over 1.25 seconds the title shrinks from four times its size to its own while it fades in.
    // Halfway, s is 0.5, the scale 2.5 and the opacity 127.
    const float s = smootherstep(std::min(gameTime - endTitleStart, 1.25f) / 1.25f);
    endTitle->setScale((1.0f - s) * 3.0f + 1.0f);
    endTitle->setOpacity(static_cast<uint8_t>(s * 255.0f));
}

// Looks once per second of battle time. The first count of zero sets enemySupplyDisabled, and the
// test above then keeps the count from being taken again.
void GameLayer::checkEnemySupply() {
    if (battleClock - lastSupplyCheck <= supplyCheckInterval || enemySupplyDisabled) {
        return;
    }
    if (countQueensWithSupply() == 0) {
        enemySupplyDisabled = true;
        logMessage("ENEMY SUPPLY BEHAVIOR DISABLED: %f", static_cast<double>(battleClock));
    }
    lastSupplyCheck = battleClock;
}

void GameLayer::updateFlicker() {
    if (battleNoise == nullptr) {
        flickerA = flickerB = flickerMedium = 0.5f;
        flickerSeries.fill(0.5f);
        return;
    }
    const double t = static_cast<double>(gameTime);
    flickerA = flickerAt(*battleNoise, 12.0 * t);
    flickerB = flickerA;
    flickerMedium = flickerAt(*battleNoise, 6.0 * t);
    for (std::size_t i = 0; i < flickerSeries.size(); ++i) {
        // Each entry reads the same noise two seconds further on than the one before, so the
        // entries flicker out of step. Entry 0 equals flickerA.
        flickerSeries[i] = flickerAt(*battleNoise, 12.0 * (t + 2.0 * static_cast<double>(i)));
    }
}

// elapsedTime grows in any state, the other two only in their own. Five seconds frozen and eight
// running give a frozenClock of 5, a battleClock of 8 and a gameTime of 13. The public copies are
// written here together, so the passes of one tick agree on the time.
void GameLayer::advanceClocks(float dt) {
    if (BattleState == battleStateFrozen) {
        frozenTime += dt;
    }
    if (BattleState == battleStateRunning) {
        battleTime += dt;
    }
    elapsedTime += dt;
    frozenClock = frozenTime;
    battleClock = battleTime;
    gameTime = elapsedTime;
    zoomLevel = getScale();
}

void GameLayer::applyPathResults() {
    if (pathFinder == nullptr) {
        return;
    }
    // Results name their object by id and not by pointer, so each is looked up afresh at the
    // moment it is applied.
    pathFinder->applyResults([this](int32_t objectId) { return findObject(objectId); });
}

void GameLayer::updateObjects(float dt) {
    // Objects added during the pass wait for the next tick. The second bound in the loop covers a
    // list that has become shorter meanwhile.
    const std::size_t count = objects.size();
    for (std::size_t i = 0; i < count && i < objects.size(); ++i) {
        // An object's update can stop the battle, and the rest of the list then stays untouched.
        if (BattleState == battleStateStopped) {
            return;
        }
        // The objects lie all over memory: ask for the ones a few places
        // ahead (their first line, then their request list) before their turn.
        if (i + 4 < objects.size()) {
            __builtin_prefetch(objects[i + 4]);
        }
        if (i + 2 < objects.size()) {
            __builtin_prefetch(&objects[i + 2]->requests);
        }
        GameObject* object = objects[i];
        if (isObjectGone(object)) {
            // What was queued for a parked object belongs to its past life.
            object->requests.clear();
            object->hitQueue.clear();
            continue;
        }
        object->serveRequests();
        // Serving its requests can remove the object itself, so it is tested again before hits are
        // applied to it.
        if (isObjectGone(object)) {
            object->hitQueue.clear();
            continue;
        }
        object->drainHitQueue();
        // Entered in the index when the object gets its first tick; bullets are left out.
        if (object->firstTickPending && !isBulletType(object->unitType)) {
            objectsById[object->objectId] = object;
        }
        if (BattleState == battleStateFrozen) {
            object->frozenTime += dt;
            object->updateFrozen(dt);
        } else {
            object->aliveTime += dt;
            object->update(dt);
        }
        object->lateUpdate(dt);

        const MotionBody* body = object->motionBody;
        if (body != nullptr) {
            // Bullets and bodies in movement mode 3 keep the rotation their sprites already have;
            // for the others it follows the body's heading.
            const bool keepRotation = isBulletType(object->unitType) || body->movementMode == 3;
            for (engine::Sprite* s : {object->sprite, object->getSecondarySprite()}) {
                if (s == nullptr) {
                    continue;
                }
                // Done after the updates, so the sprites show where the body stands at the end of
                // this tick.
                s->setPosition(body->position);
                if (!keepRotation) {
                    s->setRotation(body->heading);
                }
            }
        }
        object->viewPosition = object->getPosition();
    }
}

void GameLayer::cullObjects() {
    const engine::Size window = windowSize();
    const engine::AffineTransform toLayer = worldToLocalTransform();
    // The window's corners are brought into the layer's space once, which spares converting each
    // object to the screen.
    const Point a = engine::pointApplyAffineTransform(Point(0.0f, 0.0f), toLayer);
    const Point b = engine::pointApplyAffineTransform(Point(window.width, window.height), toLayer);
    for (GameObject* object : objects) {
        if (isObjectGone(object) || object->motionBody == nullptr) {
            continue;
        }
        const float r = object->radius;
        const Point p = object->motionBody->position;
        // The radius widens the test. With the left edge at 0, an object of radius 50 at x = -40
        // reaches in and counts as visible, while at x = -60 it does not.
        object->onScreen = p.x - r < b.x && a.x < p.x + r && p.y - r < b.y && a.y < p.y + r;
    }
}

// Spreads the thinking over several ticks. With batches of 10 and a highest index of 25, the
// windows start at 0, 10 and 20; the next start, 30, lies past 25 and becomes 0.
void GameLayer::runEnemyThinkBatch() {
    const int32_t windowEnd = thinkWindowStart + thinkBatchSize;
    // The scans of the batch look up the swarm ships near them here.
    static const std::vector<AIObject*> noShips;
    // The index is a snapshot of the swarm ships, rebuilt for each batch. It is marked active only
    // for the loop below, as it no longer fits once the ships move.
    if (battleScanShortcuts) {
        swarmIndex_.build(objects, pool != nullptr ? pool->enemyShips : noShips);
        swarmIndexActive_ = true;
    }
    for (GameObject* object : objects) {
        if (object->unitType != UNIT_ENEMY_RECON_SHIP || isObjectGone(object)) {
            continue;
        }
        const int32_t index = object->enemyThinkIndex();
        if (index >= thinkWindowStart && index < windowEnd) {
            object->runBatchThink();
        }
    }
    swarmIndexActive_ = false;
    thinkWindowStart += thinkBatchSize;
    if (thinkWindowStart > enemyAiIndexCounter) {
        thinkWindowStart = 0;
    }
}

// An entry outlives one full pass: the first only counts it as waited, the second deletes the
// object. Pointers taken in the tick of its removal so have time to be dropped.
void GameLayer::processDeferredDeletes() {
    for (auto& [waited, object] : deferredDeletes) {
        if (object == nullptr) {
            continue;
        }
        if (waited < 1) {
            ++waited;
            continue;
        }
        // The body belongs to the collision world and is only marked for freeing. Both links are
        // cut first, so the body does not point to a deleted owner.
        if (MotionBody* body = object->motionBody) {
            body->freeRequested = true;
            body->owner = nullptr;
            object->motionBody = nullptr;
        }
        delete object;
        object = nullptr;
    }
    if (collisionWorld != nullptr) {
        collisionWorld->freeRequestedBodies();
    }
    if (deferredDeletes.size() > 1) {
        std::erase_if(deferredDeletes, [](const auto& entry) { return entry.second == nullptr; });
    }
}

void GameLayer::updateAudioListener() {
    AudioManager* audio = AudioManager::current();
    if (audio == nullptr) {
        return;
    }
    const engine::Size window = windowSize();
    // The sound is heard from the middle of the window in battle coordinates, so it follows the
    // camera.
    const Point listener = toNodeSpace(Point(window.width / 2.0f, window.height / 2.0f));
    audio->applyBattleFeed(listener, zoomLevel);
}

void GameLayer::serveHudRequests(bool& tickEnds) {
    // One request is served per tick, quitting before restarting before leaving for the galaxy.
    // The flags are cleared after the calls, so the layer must still exist when those return.
    if (quitToMenuRequested) {
        quitToMainMenu();
        quitToMenuRequested = false;
        tickEnds = true;
    } else if (restartRequested) {
        restartBattle();
        restartRequested = false;
        tickEnds = true;
    } else if (toGalaxyRequested) {
        leaveToGalaxy();
        toGalaxyRequested = false;
    }
}

void GameLayer::applyStarDamage() {
    // Timed by battleClock, so ships near the star take no damage during a pause or while the
    // fleet is being placed.
    if (battleClock - lastStarDamage <= starDamageInterval) {
        return;
    }
    damageShipsNearStar();
    lastStarDamage = battleClock;
}

}  // namespace game
