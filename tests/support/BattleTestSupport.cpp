/*
 * Drives a battle layer tick by tick for a test and turns what the layer does into counters and
 * log entries. startBattle hands a recording world over to the battle, keeps a plain pointer to it
 * and attaches a recording HUD. Probes and the HUD append to one shared log, so their entries
 * stand in the order they were made. SetUp counts live objects before the battle is built, and
 * TearDown compares against those counts once it is gone.
 */
#include "support/BattleTestSupport.h"

#include <cstdio>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/Object.h"
#include "engine/platform/GamePath.h"
#include "engine/platform/Headless.h"
#include "engine/scene/Director.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/BattleServices.h"
#include "game/battle/BattleWorkers.h"
#include "game/battle/GameLayer.h"
#include "game/battle/MotionBody.h"
#include "game/shell/GameSettings.h"

namespace battle_test {

using game::GameLayer;

void RecordingWorld::physicsSubStep(float dt, int32_t battleState) {
    subSteps.push_back(dt);
    CollisionWorld::physicsSubStep(dt, battleState);
}

// Counted in place of the base class's work, so no outlines are updated in this world.
void RecordingWorld::updateCollisionOutlines() {
    ++outlinePasses;
}

// The count goes up before the hook runs, so a hook in the first pass already reads 1.
void RecordingWorld::collisionPass() {
    ++collisionPasses;
    if (onCollisionPass) {
        onCollisionPass();
    }
}

// Velocity changes first and the position uses the new value, so a body at rest moves in the same
// step: force 10 over 0.5 s gives velocity 5 and a shift of 2.5. Mass plays no part.
void RecordingWorld::integrateBody(game::MotionBody& body, float dt) {
    body.velocity = body.velocity + body.force * dt;
    body.position = body.position + body.velocity * dt;
}

ProbeObject::ProbeObject(EventLog* log, std::string name, int32_t type) : log_(log), name_(std::move(name)) {
    unitType = type;
}

// A null log is allowed and leaves the probe silent.
void ProbeObject::record(const std::string& what) {
    if (log_ != nullptr) {
        log_->push_back(name_ + " " + what);
    }
}

void ProbeObject::update(float dt) {
    record("update");
    GameObject::update(dt);
    if (onUpdate) {
        onUpdate(*this);
    }
}

void ProbeObject::updateFrozen(float) {
    record("updateFrozen");
}

void ProbeObject::lateUpdate(float) {
    record("lateUpdate");
}

// The steering is added anew in each sub-step, before the hook. Nothing is logged here: the log is
// a plain vector without a lock.
void ProbeObject::physicsStep(float) {
    addForce(steering.x, steering.y);
    if (onPhysicsStep) {
        onPhysicsStep(*this);
    }
}

// A partner that is null or not a probe is logged as "hit ?", since the cast gives null for both.
void ProbeObject::onBulletCollision(GameObject* partner) {
    const auto* probe = dynamic_cast<const ProbeObject*>(partner);
    record("hit " + (probe != nullptr ? probe->name_ : std::string("?")));
}

void ProbeObject::serveRequest(const game::ObjectRequest& request) {
    record("request " + std::to_string(static_cast<int>(request.kind)));
    GameObject::serveRequest(request);
}

void ProbeObject::runBatchThink() {
    record("think");
}

// The HUD comes back autoreleased, so a caller who needs it beyond the next clearing of the pool
// must retain it. If init fails it is deleted directly, as no pool holds it yet.
RecordingHud* RecordingHud::create(EventLog* log) {
    auto* hud = new RecordingHud();
    hud->log_ = log;
    if (!hud->init()) {
        delete hud;
        return nullptr;
    }
    return engine::autoreleased(hud);
}

// The hook runs after the entry is stored, so events it raises are logged behind the one that
// caused them.
void RecordingHud::record(const std::string& entry) {
    log_->push_back(entry);
    if (afterEntry) {
        afterEntry(entry);
    }
}

void RecordingHud::handleKeyPressed(int key) {
    record("key down " + std::to_string(key));
}
void RecordingHud::handleKeyReleased(int key) {
    record("key up " + std::to_string(key));
}
void RecordingHud::handleLeftMousePressed() {
    record("left down");
}
void RecordingHud::handleLeftMouseReleased() {
    record("left up");
}
void RecordingHud::handleRightMousePressed() {
    record("right down");
}
void RecordingHud::handleRightMouseReleased() {
    record("right up");
}
void RecordingHud::deferredWidgetEvent(engine::Node*, int widgetTag, int eventCode) {
    record("widget " + std::to_string(widgetTag) + " " + std::to_string(eventCode));
}

void BattleTest::SetUp() {
    // Emptied before counting, so objects left waiting by earlier tests don't raise the starting
    // counts.
    engine::AutoreleasePoolStack::purge();
    engineObjectsAtStart_ = engine::Object::liveObjectCount();
    battleObjectsAtStart_ = game::GameObject::liveCount();
    battle_ = std::make_unique<HeadlessBattle>(1234u, [] { ADD_FAILURE() << "conf.cfg was not usable"; });
    startBattle();
}

void BattleTest::TearDown() {
    endBattle();
    battle_.reset();
    EXPECT_FALSE(game::physicsThreadRunning.load());
    EXPECT_FALSE(game::pathThreadRunning.load());
    EXPECT_EQ(game::physicsThread, nullptr);
    EXPECT_EQ(game::pathThread, nullptr);
    EXPECT_EQ(game::GameObject::liveCount(), battleObjectsAtStart_) << "battle objects leaked";
    EXPECT_EQ(engine::Object::liveObjectCount(), engineObjectsAtStart_) << "engine objects leaked";
}

void BattleTest::run() {
    tick();
    tick();
    game::BattleState = game::battleStateRunning;
}

void BattleTest::startBattle() {
    endBattle();
    auto world = std::make_unique<RecordingWorld>();
    // Taken before the move, which leaves the unique pointer empty.
    world_ = world.get();
    layer_ = battle_->startLayer(std::move(world));
    ASSERT_NE(layer_, nullptr);
    hud_ = RecordingHud::create(&log_);
    hud_->retain();
    layer_->hud = hud_;
    layer_->hudLink = hud_;
    hud_->mousePosition = engine::Point(640.0f, 360.0f);
}

// May be called repeatedly, or before a battle exists. The layer ends before the HUD is released
// because it was given pointers to it. Clearing the pool last frees objects still waiting there,
// which the counts in TearDown would otherwise include. The log keeps its entries across a
// restart.
void BattleTest::endBattle() {
    if (battle_ != nullptr) {
        battle_->endLayer();
    }
    layer_ = nullptr;
    world_ = nullptr;
    if (hud_ != nullptr) {
        hud_->release();
        hud_ = nullptr;
    }
    if (engine::AutoreleasePool* pool = engine::AutoreleasePoolStack::instance()->currentPool()) {
        pool->clear();
    }
}

ProbeObject* BattleTest::addProbe(const std::string& name, int32_t type, bool withBody) {
    auto* probe = new ProbeObject(&log_, name, type);
    if (withBody) {
        world_->addBody(probe);
    }
    layer_->addObject(probe);
    return probe;
}

void BattleTest::tick(float dt) {
    layer_->battleTick(dt);
}

void BattleTest::ticks(int count, float dt) {
    for (int i = 0; i < count; ++i) {
        tick(dt);
    }
}

}  // namespace battle_test
