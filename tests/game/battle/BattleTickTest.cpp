/*
 * Plays a battle layer tick by tick and checks what a tick does, in which order, and how that
 * changes while the battle is running, frozen or stopped. Probe objects write their calls to a
 * shared log, while a recording collision world and HUD keep the steps they receive. The battle
 * state and clocks are globals, so tests set the state directly to change phase. Physics may run
 * on its own thread, so its records are read after waitForPhysics.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "support/BattleTestSupport.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"
#include "game/battle/BattleServices.h"
#include "support/LogCapture.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/BattleWorkers.h"
#include "game/battle/GameLayer.h"
#include "game/battle/MotionBody.h"

using namespace battle_test;
using game::BattleState;

namespace {

// The fixture's tick(dt) is one battle tick, 1/120 s by default, whereas layer_->tick(frame) takes
// a whole frame and may cut it into several. That is why 0.1 s through the fixture reaches physics
// as sub-steps of 0.03 s and not as ticks of at most 0.025 s.
class BattleTickTest : public BattleTest {
protected:
    // The set-up tick, then the loading-fade tick that freezes the battle for
    // fleet positioning, then the start the HUD would give.
    void deployAndStart() {
        tick();
        tick();
        // A failed ASSERT leaves this helper but not the calling test, which would then go on with
        // a battle that was never set running.
        ASSERT_EQ(BattleState, game::battleStateFrozen);
        BattleState = game::battleStateRunning;
    }

    int count(const std::string& entry) const { return static_cast<int>(std::count(log_.begin(), log_.end(), entry)); }
};

}  // namespace

// The step is used up in pieces of 0.03 s with the remainder last, so 0.061 s gives 0.03, 0.03 and
// 0.001. Contacts are handled once per tick, not once per piece, and both worker modes must agree.
TEST_F(BattleTickTest, PhysicsPassSplitsTheStepIntoSubStepsOfAtMostThreeHundredths) {
    struct Case {
        float dt;
        std::vector<float> subSteps;
    };
    const Case cases[] = {
        {0.1f, {0.03f, 0.03f, 0.03f, 0.01f}},
        {0.03f, {0.03f}},
        {1.0f / 120.0f, {1.0f / 120.0f}},
        {0.061f, {0.03f, 0.03f, 0.001f}},
    };
    for (bool synchronous : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << (synchronous ? "synchronous" : "threaded") << " dt " << c.dt);
            game::setSynchronousWorkers(synchronous);
            startBattle();
            deployAndStart();
            game::waitForPhysics();
            world_->subSteps.clear();
            const int collisions = world_->collisionPasses;
            tick(c.dt);
            game::waitForPhysics();
            ASSERT_EQ(world_->subSteps.size(), c.subSteps.size());
            float total = 0.0f;
            for (std::size_t i = 0; i < c.subSteps.size(); ++i) {
                EXPECT_NEAR(world_->subSteps[i], c.subSteps[i], 1e-6f) << "sub-step " << i;
                total += world_->subSteps[i];
            }
            EXPECT_FLOAT_EQ(total, c.dt);
            EXPECT_EQ(world_->collisionPasses, collisions + 1);
        }
    }
}

// The count is the frame over 0.025 s, rounded up and held between 1 and 8, with the time shared
// equally: 0.03 s makes 1.2, so two ticks of 0.015 s. Beyond 0.2 s the step stays at 0.025 s and
// the rest is dropped, so a slow machine plays slower instead of taking longer steps.
TEST_F(BattleTickTest, AFrameIsCutIntoShortTicksAtMostEightAndThePictureFollowsOnce) {
    struct Case {
        float frame;
        int count;
        float step;
    };
    const Case cases[] = {
        {1.0f / 60.0f, 1, 1.0f / 60.0f},       // 60 frames a second: one tick, as ever
        {0.025f, 1, 0.025f},                   // 40 a second
        {0.03f, 2, 0.015f},                    // a little slower: two ticks
        {1.0f / 6.0f, 7, 1.0f / 6.0f / 7.0f},  // 6 a second: all of its time
        {0.2f, 8, 0.025f},                     // 5 a second: all of its time
        {0.5f, 8, 0.025f},                     // 2 a second: 0.2 s of battle
        {0.0f, 1, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        const game::GameLayer::FrameTicks ticks = game::GameLayer::ticksForFrame(c.frame);
        EXPECT_EQ(ticks.count, c.count);
        EXPECT_NEAR(ticks.step, c.step, 1e-6f);
    }
    // A frame time that is not a number must give a zero step, since adding it to a clock would
    // leave the clock NaN for good.
    EXPECT_EQ(game::GameLayer::ticksForFrame(std::nanf("")).step, 0.0f);

    // A running battle given one frame of half a second: eight ticks of
    // 0.025 s, each a physics step of its own; the HUD once, over 0.2 s.
    game::setSynchronousWorkers(true);
    startBattle();
    deployAndStart();
    game::waitForPhysics();
    world_->subSteps.clear();
    hud_->updates = 0;
    hud_->updatedSeconds = 0.0f;
    const float game0 = game::gameTime;
    const float battle0 = game::battleClock;
    layer_->tick(0.5f);
    game::waitForPhysics();
    EXPECT_NEAR(game::gameTime - game0, 0.2f, 1e-5f);
    EXPECT_NEAR(game::battleClock - battle0, 0.2f, 1e-5f);
    // Each 0.025 s tick is under the sub-step limit and arrives whole. The same 0.2 s in one lump
    // would have come as six pieces of 0.03 and one of 0.02.
    EXPECT_EQ(world_->subSteps, std::vector<float>(8, 0.025f));
    EXPECT_EQ(hud_->updates, 1);
    EXPECT_NEAR(hud_->updatedSeconds, 0.2f, 1e-5f);
    // A frame of 60 a second is one tick.
    world_->subSteps.clear();
    layer_->tick(1.0f / 60.0f);
    game::waitForPhysics();
    EXPECT_EQ(world_->subSteps, std::vector<float>{1.0f / 60.0f});
    EXPECT_EQ(hud_->updates, 2);
}

// Time handed to physics while frozen is thrown away, not saved up, so bodies do not leap by the
// frozen time when the battle runs again.
TEST_F(BattleTickTest, FrozenBattleClearsThePendingStepWithoutSubStepsOrContacts) {
    tick();  // set-up: the workers start
    game::waitForPhysics();  // a threaded pass may still be recording
    world_->subSteps.clear();
    tick();  // the loading fade freezes the battle
    ASSERT_EQ(BattleState, game::battleStateFrozen);
    game::waitForPhysics();
    world_->subSteps.clear();
    const int outlines = world_->outlinePasses;
    const int collisions = world_->collisionPasses;
    tick(0.1f);
    game::waitForPhysics();
    EXPECT_EQ(game::physicsPendingDt.get(), 0.0f);
    EXPECT_TRUE(world_->subSteps.empty());
    EXPECT_EQ(world_->outlinePasses, outlines + 1) << "the outlines follow in every state";
    EXPECT_EQ(world_->collisionPasses, collisions);
}

// gameTime runs in both the frozen and the running battle, battleClock while running, frozenClock
// while frozen. Twelve ticks of 1/120 s make 0.1 s per phase, so gameTime has gained 0.2 s after
// two phases.
TEST_F(BattleTickTest, ClocksAdvanceByState) {
    tick();
    tick();  // frozen from here
    const float game0 = game::gameTime;
    const float battle0 = game::battleClock;
    const float frozen0 = game::frozenClock;
    ticks(12);
    EXPECT_NEAR(game::gameTime - game0, 0.1f, 1e-5f);
    EXPECT_EQ(game::battleClock, battle0);
    EXPECT_NEAR(game::frozenClock - frozen0, 0.1f, 1e-5f);

    BattleState = game::battleStateRunning;
    ticks(12);
    EXPECT_NEAR(game::battleClock - battle0, 0.1f, 1e-5f);
    EXPECT_NEAR(game::gameTime - game0, 0.2f, 1e-5f);

    BattleState = game::battleStateStopped;
    const float stoppedAt = game::gameTime;
    ticks(12);
    EXPECT_EQ(game::gameTime, stoppedAt) << "a stopped battle's tick ends before the clocks";
}

// One object goes through all its steps before the next begins, so a's request and hit are dealt
// with before b updates. Freezing swaps update for updateFrozen, but lateUpdate still runs.
TEST_F(BattleTickTest, ObjectPassServesRequestsThenHitsThenUpdates) {
    ProbeObject* a = addProbe("a");
    ProbeObject* b = addProbe("b");
    deployAndStart();
    log_.clear();
    a->queueRequest({game::ObjectRequestKind::UnitSpecific, 7});
    a->queueHit(b, engine::Point(1.0f, 2.0f));
    tick();
    const EventLog expected = {"a request 5", "a hit b", "a update", "a lateUpdate", "b update", "b lateUpdate"};
    EXPECT_EQ(log_, expected);
    EXPECT_TRUE(a->hitQueue.empty());
    EXPECT_TRUE(a->requests.empty());
    EXPECT_EQ(a->lastHitPoint, engine::Point(1.0f, 2.0f));

    log_.clear();
    BattleState = game::battleStateFrozen;
    tick();
    const EventLog frozen = {"a updateFrozen", "a lateUpdate", "b updateFrozen", "b lateUpdate"};
    EXPECT_EQ(log_, frozen);
    EXPECT_GT(a->frozenTime, 0.0f);
}

// kill() marks the object dead and parks its body at once, yet the object stays in the layer:
// later ticks empty its hit queue without updating it.
TEST_F(BattleTickTest, KilledObjectIsParkedAndSkipped) {
    ProbeObject* alive = addProbe("alive");
    ProbeObject* doomed = addProbe("doomed");
    deployAndStart();
    doomed->motionBody->position = engine::Point(500.0f, 500.0f);
    doomed->kill();
    doomed->kill();
    EXPECT_EQ(doomed->killedHooks, 1) << "a second kill changes nothing";
    EXPECT_EQ(doomed->leftBattleHooks, 1);
    EXPECT_TRUE(doomed->isDead);
    EXPECT_TRUE(doomed->motionBody->isSkipped);
    EXPECT_EQ(doomed->motionBody->position, game::battleParkingPoint());

    // What the physics pass left for it before it died is dropped.
    doomed->queueHit(alive, engine::Point());
    log_.clear();
    ticks(3);
    EXPECT_EQ(std::count(log_.begin(), log_.end(), "doomed update"), 0);
    EXPECT_EQ(count("alive update"), 3);
    EXPECT_TRUE(doomed->hitQueue.empty());
    // The skipped body is not stepped: a steering force does not move it.
    doomed->steering = engine::Point(1000.0f, 0.0f);
    ticks(3);
    game::waitForPhysics();
    EXPECT_EQ(doomed->motionBody->position, game::battleParkingPoint());
}

TEST_F(BattleTickTest, KillRequestOfThePhysicsPassIsServedOnTheMainThreadAtTheNextUpdate) {
    ProbeObject* rammer = addProbe("rammer");
    deployAndStart();
    int steps = 0;
    // A tick of 1/120 s is a single sub-step, so the second call falls in the second tick, after
    // that tick's requests were served. The kill is queued because this callback may run on the
    // physics thread.
    rammer->onPhysicsStep = [&steps](ProbeObject& self) {
        if (++steps == 2) {
            self.queueRequest({game::ObjectRequestKind::Kill});
        }
    };
    ticks(2);
    game::waitForPhysics();
    EXPECT_FALSE(rammer->isDead) << "the physics pass only asks";
    log_.clear();
    tick();
    EXPECT_TRUE(rammer->isDead);
    const EventLog expected = {"rammer request 0"};
    EXPECT_EQ(log_, expected);
}

// unregister() takes the object off the layer's list at once but puts off the delete: it outlives
// the next tick and goes, with its body, in the one after. A second call must not queue it again,
// or it would be deleted twice.
TEST_F(BattleTickTest, UnregisteredObjectIsDeletedOneTickLaterWithItsBody) {
    ProbeObject* leaving = addProbe("leaving");
    addProbe("staying");
    deployAndStart();
    const int64_t live = game::GameObject::liveCount();
    const std::size_t bodies = world_->getBodies().size();
    // Noted now, because the pointer dangles once the second tick has deleted the object.
    const int32_t id = leaving->objectId;
    leaving->unregister();
    leaving->unregister();
    EXPECT_EQ(layer_->objects.size(), 1u);
    EXPECT_EQ(layer_->deferredDeletes.size(), 1u);
    tick();
    EXPECT_EQ(game::GameObject::liveCount(), live) << "still there in the tick it left";
    tick();
    EXPECT_EQ(game::GameObject::liveCount(), live - 1);
    EXPECT_EQ(world_->getBodies().size(), bodies - 1);
    EXPECT_EQ(layer_->findObject(id), nullptr);
}

// The window moves on by ten indices a tick and starts over once its start has passed the enemy
// count. With 25 enemies the running ticks cover [10, 20), [20, 30) with five in it, then [0, 10)
// again. With 20, the window [20, 30) is still visited and finds nobody. The tick that freezes the
// battle does not move the window.
TEST_F(BattleTickTest, EnemiesThinkInWindowsOfTen) {
    struct Case {
        int enemies;
        std::vector<int> thinkersPerTick;
    };
    const Case cases[] = {
        // The set-up tick already thought for [0, 10).
        {25, {10, 5, 10, 10}},
        {20, {10, 0, 10, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.enemies);
        startBattle();
        for (int i = 0; i < c.enemies; ++i) {
            ProbeObject* enemy = addProbe("enemy", game::UNIT_ENEMY_RECON_SHIP);
            enemy->thinkIndex = i;
        }
        // It shares index 0 with an enemy, so its unit type is what keeps it from thinking.
        ProbeObject* other = addProbe("other", game::UNIT_FRIGATE_SHIP);
        other->thinkIndex = 0;
        game::enemyAiIndexCounter = c.enemies;
        deployAndStart();
        for (int expected : c.thinkersPerTick) {
            log_.clear();
            tick();
            EXPECT_EQ(count("enemy think"), expected);
            EXPECT_EQ(count("other think"), 0);
        }
    }
}

TEST_F(BattleTickTest, CullFlagsObjectsWithinTheVisibleRectangle) {
    ProbeObject* inside = addProbe("inside");
    ProbeObject* touching = addProbe("touching");
    ProbeObject* outside = addProbe("outside");
    ProbeObject* bodiless = addProbe("bodiless", game::UNIT_FRIGATE_SHIP, false);
    bodiless->onScreen = true;
    deployAndStart();
    // The window (1280 x 720) shows the battle from (-500, -500) at scale 0.5.
    layer_->setScale(0.5f);
    layer_->setPosition(engine::Point(250.0f, 250.0f));
    // The visible rectangle ends at x = (1280 - 250) / 0.5 = 2060. The object at 2100 reaches back
    // to 1950 with its radius of 150 and counts as visible; the one at -800 reaches to -700, short
    // of the left edge at -500.
    inside->motionBody->position = engine::Point(0.0f, 0.0f);
    touching->motionBody->position = engine::Point(2100.0f, 0.0f);
    touching->radius = 150.0f;
    outside->motionBody->position = engine::Point(-800.0f, 0.0f);
    outside->radius = 100.0f;
    layer_->cullObjects();
    EXPECT_TRUE(inside->onScreen);
    EXPECT_TRUE(touching->onScreen);
    EXPECT_FALSE(outside->onScreen);
    EXPECT_TRUE(bodiless->onScreen) << "objects without a body keep their flag";
}

TEST_F(BattleTickTest, TickWithoutCollisionWorldEndsEarly) {
    ProbeObject* probe = addProbe("probe", game::UNIT_FRIGATE_SHIP, false);
    layer_->adoptCollisionWorld(nullptr);
    // The layer no longer has this world, so the fixture's own pointer to it is cleared as well.
    world_ = nullptr;
    ticks(3);
    EXPECT_TRUE(layer_->setupPending) << "no set-up without a world";
    EXPECT_EQ(probe->aliveTime, 0.0f);
    EXPECT_EQ(game::gameTime, 0.0f);
}

// A layer that is not the current one ignores its ticks, so an old battle still being faded out
// cannot change the globals of the new one.
TEST_F(BattleTickTest, OutgoingBattleNoLongerTicks) {
    ProbeObject* probe = addProbe("probe");
    deployAndStart();
    const float alive = probe->aliveTime;
    game::currentGameLayer = nullptr;  // what a new battle scene does
    ticks(3);
    EXPECT_EQ(probe->aliveTime, alive);
    game::currentGameLayer = layer_;
}

// The first tick and the sixty after it make 61/120 s, just past the half second. The battle
// freezes on the second of them, so the warm-up goes on counting while frozen.
TEST_F(BattleTickTest, WarmUpFactorsTurnOnAfterHalfASecond) {
    game::warmUpFactorA = game::warmUpFactorB = 0.0f;
    tick();
    EXPECT_EQ(game::warmUpFactorA, 0.0f);
    ticks(60);
    EXPECT_EQ(game::warmUpFactorA, 1.0f);
    EXPECT_EQ(game::warmUpFactorB, 1.0f);
}

// With two requests pending, the menu is served and the restart stays set. Serving stops the
// battle even when there is no scene to go to, and a stopped battle neither serves requests nor
// leaves again, so the test sets it running before each new attempt.
TEST_F(BattleTickTest, HudRequestsAreServedOnePerTickAndStopTheBattle) {
    int scenesMade = 0;
    game::battleServices().createRestartScene = [&scenesMade] {
        ++scenesMade;
        return engine::Scene::create();
    };
    deployAndStart();
    testing_support::LogCapture log;
    layer_->restartRequested = true;
    layer_->quitToMenuRequested = true;
    tick();
    EXPECT_FALSE(layer_->quitToMenuRequested);
    EXPECT_TRUE(layer_->restartRequested) << "one request per tick, the menu first";
    EXPECT_EQ(BattleState, game::battleStateStopped);
    EXPECT_TRUE(log.contains("NO SCENE TO LEAVE THE BATTLE TO: MAIN MENU"));
    tick();
    EXPECT_EQ(scenesMade, 0) << "a stopped battle's tick ends before the requests";
    layer_->restartBattle();
    EXPECT_EQ(scenesMade, 0) << "leaving a stopped battle does nothing";

    BattleState = game::battleStateRunning;
    layer_->restartRequested = false;
    layer_->toGalaxyRequested = true;
    // The tick that serves a request still advances the clocks; it is the following ticks that end
    // early.
    const float before = game::gameTime;
    tick();
    EXPECT_FALSE(layer_->toGalaxyRequested);
    EXPECT_EQ(BattleState, game::battleStateStopped);
    EXPECT_GT(game::gameTime, before);
    BattleState = game::battleStateRunning;
    layer_->restartBattle();
    layer_->restartBattle();
    EXPECT_EQ(scenesMade, 1);
    EXPECT_GT(layer_->shutdownTime, 0.0f);
}

TEST_F(BattleTickTest, ACompletedGameLeavesForTheEndSceneOnceThroughATwoSecondFade) {
    int scenesMade = 0;
    game::battleServices().createGameEndScene = [&scenesMade] {
        ++scenesMade;
        return engine::Scene::create();
    };
    deployAndStart();
    testing_support::LogCapture log;
    layer_->completeGame();
    EXPECT_TRUE(log.contains("THE GAME IS COMPLETE"));
    EXPECT_EQ(BattleState, game::battleStateStopped);
    // The director is handed the fade and not the end scene itself, so the length of the
    // transition can be read here.
    auto* fade = dynamic_cast<engine::TransitionFade*>(engine::Director::instance()->getNextScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), 2.0f);
    layer_->completeGame();
    EXPECT_EQ(scenesMade, 1) << "a stopped battle leaves once";

    // Without an end scene the battle stays where it stopped, and says so.
    game::battleServices().createGameEndScene = nullptr;
    BattleState = game::battleStateRunning;
    layer_->completeGame();
    EXPECT_TRUE(log.contains("NO SCENE TO LEAVE THE BATTLE TO: GAME END"));
}

TEST_F(BattleTickTest, QuitToDesktopJoinsTheWorkersAndEndsTheLoop) {
    deployAndStart();
    // Makes sure there is a running thread to join, as the checks below would otherwise pass
    // without quitToDesktop doing anything to the workers.
    ASSERT_TRUE(game::physicsThreadRunning.load());
    layer_->quitToDesktop();
    EXPECT_FALSE(game::physicsThreadRunning.load());
    EXPECT_FALSE(game::pathThreadRunning.load());
    EXPECT_EQ(game::physicsThread, nullptr);
    EXPECT_TRUE(engine::Director::instance()->isPurgeRequested());
    EXPECT_EQ(BattleState, game::battleStateStopped);
}
