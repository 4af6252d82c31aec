#pragma once
// The headless battle of the battle tests (HeadlessBattle) with a recording
// collision world whose bodies move by their force and velocity, a recording
// HUD, and probe objects that log what the tick does to them. At tear-down
// the layer is released and every battle object, engine object and worker
// thread must be gone.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/battle/BattleHud.h"
#include "game/battle/CollisionWorld.h"
#include "game/battle/GameObject.h"
#include "support/HeadlessBattle.h"

namespace game {
class GameLayer;
}

namespace battle_test {

using EventLog = std::vector<std::string>;

// A world that records the physics pass and integrates each body plainly:
// velocity += force * dt, position += velocity * dt.
class RecordingWorld : public game::CollisionWorld {
public:
    void physicsSubStep(float dt, int32_t battleState) override;
    void updateCollisionOutlines() override;
    void collisionPass() override;

    std::vector<float> subSteps;
    int outlinePasses = 0;
    int collisionPasses = 0;
    // Runs in the collision pass (physics thread): tests queue contacts here.
    std::function<void()> onCollisionPass;

protected:
    void integrateBody(game::MotionBody& body, float dt) override;
};

// An object that writes every slot the tick calls into a shared log as
// "<name> <slot>"; hooks run inside the slots.
class ProbeObject : public game::GameObject {
public:
    ProbeObject(EventLog* log, std::string name, int32_t type = game::UNIT_FRIGATE_SHIP);

    void update(float dt) override;
    void updateFrozen(float dt) override;
    void lateUpdate(float value) override;
    void physicsStep(float dt) override;
    void onBulletCollision(GameObject* partner) override;
    void serveRequest(const game::ObjectRequest& request) override;
    int32_t enemyThinkIndex() const override { return thinkIndex; }
    void runBatchThink() override;

    int32_t thinkIndex = -1;
    int killedHooks = 0;
    int leftBattleHooks = 0;
    // Physics thread: a constant steering force.
    engine::Point steering;
    std::function<void(ProbeObject&)> onUpdate;
    std::function<void(ProbeObject&)> onPhysicsStep;

protected:
    void onKilled() override { ++killedHooks; }
    void onLeaveBattle() override { ++leftBattleHooks; }

private:
    void record(const std::string& what);

    EventLog* log_;
    std::string name_;
};

// A HUD that records the replayed input.
class RecordingHud : public game::PlainBattleHud {
public:
    static RecordingHud* create(EventLog* log);
    void handleKeyPressed(int key) override;
    void handleKeyReleased(int key) override;
    void handleLeftMousePressed() override;
    void handleLeftMouseReleased() override;
    void handleRightMousePressed() override;
    void handleRightMouseReleased() override;
    void deferredWidgetEvent(engine::Node* sender, int widgetTag, int eventCode) override;
    // Counted, not logged: every tick updates the HUD.
    void updateHud(float dt) override {
        ++updates;
        updatedSeconds += dt;
    }

    int updates = 0;
    float updatedSeconds = 0.0f;
    // Runs after each record; tests raise further events from here.
    std::function<void(const std::string& entry)> afterEntry;

private:
    void record(const std::string& entry);
    EventLog* log_ = nullptr;
};

class BattleTest : public ::testing::Test {
protected:
    static constexpr float tickStep = 1.0f / 120.0f;

    void SetUp() override;
    void TearDown() override;

    // A fresh battle layer (the previous one, if any, is released first).
    void startBattle();
    // Releases the layer (its destructor releases the battle).
    void endBattle();
    // A probe listed in the battle; with a body when asked.
    ProbeObject* addProbe(const std::string& name, int32_t type = game::UNIT_FRIGATE_SHIP, bool withBody = true);
    // Runs the battle tick; the first call also runs the set-up tick. It
    // returns once the physics pass the tick handed off is done, so the test
    // may read and change bodies, the world and the object list before the
    // next tick, as the main thread may only while no pass runs.
    void tick(float dt = tickStep);
    void ticks(int count, float dt = tickStep);
    // The set-up tick, the deployment tick, then the battle runs.
    void run();

    game::GameLayer* layer_ = nullptr;
    RecordingWorld* world_ = nullptr;
    RecordingHud* hud_ = nullptr;
    EventLog log_;
    std::unique_ptr<HeadlessBattle> battle_;

private:
    int64_t engineObjectsAtStart_ = 0;
    int64_t battleObjectsAtStart_ = 0;
};

}  // namespace battle_test
