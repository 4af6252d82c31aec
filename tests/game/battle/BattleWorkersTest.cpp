/*
 * Drives whole battles tick by tick to check the hand-offs between the main thread and the physics
 * and path workers. The same skirmish runs with and without threads, and the state hashes taken
 * after each tick must match. Path requests go out in one tick and come back in a later one,
 * matched to the ship by a ticket, and a blocked planner must not hold up the battle clock.
 * Leftovers are checked too: an untaken step must not reach the next battle, and threads still
 * running can be joined.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "support/BattleTestSupport.h"
#include "engine/base/Random.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/BattleServices.h"
#include "game/battle/BattleWorkers.h"
#include "game/battle/GameLayer.h"
#include "game/battle/MotionBody.h"
#include "game/battle/PathFinder.h"
#include "game/battle/PathPlanner.h"

using namespace battle_test;
using game::BattleState;

namespace {

class BattleWorkersTest : public BattleTest {
protected:
    // The two ticks run before the state turns to running, so an observer set earlier sees them
    // too: 360 ticks asked for give 362 hashes.
    void deployAndStart() {
        tick();
        tick();
        BattleState = game::battleStateRunning;
    }

    // A small battle whose every moving part crosses a thread: the main
    // thread steers from the game generator, the physics pass integrates,
    // queues contacts between close bodies and asks for a kill when a body
    // strays; the hashes of every tick are returned.
    std::vector<uint64_t> runSkirmish(bool synchronous, int tickCount) {
        game::setSynchronousWorkers(synchronous);
        startBattle();
        std::vector<ProbeObject*> probes;
        for (int i = 0; i < 24; ++i) {
            ProbeObject* probe = addProbe('p' + std::to_string(i));
            // Six columns and four rows, 300 apart: probe 8 starts at (600, 300). That is wider
            // than the 120 units at which a contact is queued, so contacts come only from
            // movement.
            probe->motionBody->position = engine::Point(static_cast<float>(i % 6) * 300.0f, static_cast<float>(i / 6) * 300.0f);
            probe->onUpdate = [](ProbeObject& self) {
                // The x draw is lopsided: for a non-negative random number it runs from -2200 to
                // 3800, while y runs from -3000 to 3000. The average push to +x carries probes
                // over the limit at 2500, where they ask for the kill.
                self.steering = engine::Point(static_cast<float>(engine::gameRand() % 6001 - 2200),
                                              static_cast<float>(engine::gameRand() % 6001 - 3000));
            };
            probe->onPhysicsStep = [](ProbeObject& self) {
                if (self.motionBody->position.x > 2500.0f) {
                    self.queueRequest({game::ObjectRequestKind::Kill});
                }
            };
            probes.push_back(probe);
        }
        // The list is captured by value because world_ keeps this callback after runSkirmish has
        // returned and its local vector is gone.
        world_->onCollisionPass = [probes] {
            for (std::size_t i = 0; i < probes.size(); ++i) {
                for (std::size_t j = i + 1; j < probes.size(); ++j) {
                    const game::MotionBody* a = probes[i]->motionBody;
                    const game::MotionBody* b = probes[j]->motionBody;
                    if (a->isSkipped || b->isSkipped || a->position.distanceTo(b->position) > 120.0f) {
                        continue;
                    }
                    probes[i]->queueHit(probes[j], a->position);
                    probes[j]->queueHit(probes[i], a->position);
                }
            }
        };
        std::vector<uint64_t> hashes;
        game::battleServices().tickObserver = [&hashes](game::GameLayer& layer) { hashes.push_back(layer.stateHash()); };
        deployAndStart();
        ticks(tickCount);
        // The observer writes to the local hashes by reference, so it has to go before the
        // function returns; a later tick would otherwise write into a dead vector.
        game::battleServices().tickObserver = nullptr;
        return hashes;
    }
};

// Plans nothing until the test opens the gate.
class GatedPlanner : public game::PathPlanner {
public:
    // Once open, the gate stays open. The flag is set under the lock, so a planner about to wait
    // either sees it or gets the notification.
    void open() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            open_ = true;
        }
        opened_.notify_all();
    }

protected:
    std::vector<engine::Point> planPath(const game::PathRequest& request) override {
        std::unique_lock<std::mutex> lock(mutex_);
        // The predicate covers a gate opened before the wait began as well as spurious wake-ups.
        // The wait blocks whichever thread plans, so this planner suits threaded mode only: with
        // synchronous workers the test would wait on itself.
        opened_.wait(lock, [this] { return open_; });
        return PathPlanner::planPath(request);
    }

private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
};

}  // namespace

TEST_F(BattleWorkersTest, ThreadedAndSynchronousBattlesAgreeAfterEveryTick) {
    const std::vector<uint64_t> synchronous = runSkirmish(true, 360);
    const std::vector<uint64_t> threaded = runSkirmish(false, 360);
    const std::vector<uint64_t> again = runSkirmish(false, 360);
    // Two deployment ticks plus 360. The assertion also keeps front() and back() below off an
    // empty list.
    ASSERT_EQ(synchronous.size(), 362u);
    EXPECT_EQ(threaded, synchronous);
    EXPECT_EQ(again, synchronous);
    // The battle did change: bodies moved and some strayed and died.
    EXPECT_NE(synchronous.front(), synchronous.back());
    int dead = 0;
    for (const game::GameObject* object : layer_->objects) {
        dead += object->isDead ? 1 : 0;
    }
    EXPECT_GT(dead, 0);
}

TEST_F(BattleWorkersTest, PathsReachTheirShipsThroughTheMailbox) {
    game::setSynchronousWorkers(true);
    startBattle();
    ProbeObject* ship = addProbe("ship");
    ProbeObject* wreck = addProbe("wreck");
    deployAndStart();
    ASSERT_NE(game::pathFinder, nullptr);

    // A second request before the path pass replaces the first.
    layer_->requestShipPath(*ship, engine::Point(0.0f, 0.0f), engine::Point(100.0f, 0.0f));
    layer_->requestShipPath(*ship, engine::Point(0.0f, 0.0f), engine::Point(0.0f, 400.0f));
    layer_->requestShipPath(*wreck, engine::Point(0.0f, 0.0f), engine::Point(50.0f, 0.0f));
    EXPECT_EQ(game::pathFinder->getRequests().size(), 2u);
    wreck->kill();
    tick();  // planned at the hand-off
    EXPECT_FALSE(ship->pathReady);
    tick();  // handed over
    ASSERT_TRUE(ship->pathReady);
    // The end at (0, 400) shows that the second request won; the first would have ended at (100,
    // 0). The straight leg comes back with its midpoint.
    const std::vector<engine::Point> straight = {{0.0f, 0.0f}, {0.0f, 200.0f}, {0.0f, 400.0f}};
    EXPECT_EQ(ship->pathPoints, straight);
    EXPECT_FALSE(wreck->pathReady) << "a dead ship gets no path";

    // A result the ship no longer waits for is dropped.
    ship->pathReady = false;
    layer_->requestShipPath(*ship, engine::Point(0.0f, 0.0f), engine::Point(10.0f, 0.0f));
    // The plan made in this tick carries the ticket of its request; once the ship's ticket has
    // moved on by one, the next tick finds them unequal.
    tick();
    ++ship->pathTicket;  // the ship asked again meanwhile
    tick();
    EXPECT_FALSE(ship->pathReady);
}

TEST_F(BattleWorkersTest, PathThreadIsNeverWaitedFor) {
    game::setSynchronousWorkers(false);
    startBattle();
    auto planner = std::make_unique<GatedPlanner>();
    GatedPlanner* gate = planner.get();
    world_->adoptPathFinder(std::move(planner));
    std::vector<ProbeObject*> ships;
    for (int i = 0; i < 20; ++i) {
        ships.push_back(addProbe("ship"));
    }
    deployAndStart();
    for (ProbeObject* ship : ships) {
        layer_->requestShipPath(*ship, engine::Point(), engine::Point(1000.0f, 0.0f));
    }
    // The path thread blocks on the first request; the battle goes on.
    const float before = game::battleClock;
    ticks(30);
    // 30 ticks of 1/120 s make 0.25 s, so the clock ran on in full while the planner was blocked.
    EXPECT_NEAR(game::battleClock - before, 30.0f / 120.0f, 1e-4f);
    for (const ProbeObject* ship : ships) {
        // An expectation, not an assertion that would leave the test: open() below has to be
        // reached, or the path thread stays in its wait.
        EXPECT_FALSE(ship->pathReady);
    }
    gate->open();
    int delivered = 0;
    // Results are handed over inside tick(), so the loop must keep ticking. With 1 ms of sleep a
    // try, it gives up after 2 seconds at the earliest.
    for (int attempt = 0; attempt < 2000 && delivered < 20; ++attempt) {
        tick();
        delivered = static_cast<int>(std::count_if(ships.begin(), ships.end(), [](const ProbeObject* s) { return s->pathReady; }));
        if (delivered < 20) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    EXPECT_EQ(delivered, 20);
}

TEST_F(BattleWorkersTest, ANewBattleDropsAStepTheLastOneLeftUntaken) {
    // No worker runs: the wait does not block and the step stays...
    game::physicsPendingDt.post({0.05f, game::battleStateRunning, world_, nullptr, {}});
    game::waitForPhysics();
    EXPECT_EQ(game::physicsPendingDt.get(), 0.05f);
    // ...until a battle starts, which must not integrate another's step.
    startBattle();
    EXPECT_EQ(game::physicsPendingDt.get(), 0.0f);
}

TEST_F(BattleWorkersTest, LeftoverWorkersAreJoinedAndHandedBackAtTheEnd) {
    game::setSynchronousWorkers(false);
    startBattle();
    deployAndStart();
    tick();
    ASSERT_NE(game::physicsThread, nullptr);
    ASSERT_NE(game::pathThread, nullptr);
    // The layer still stands, as one that outlived its scene would.
    EXPECT_TRUE(game::stopLeftoverWorkers());
    EXPECT_EQ(game::physicsThread, nullptr);
    EXPECT_EQ(game::pathThread, nullptr);
    EXPECT_FALSE(game::physicsThreadRunning.load());
    EXPECT_FALSE(game::pathThreadRunning.load());
    EXPECT_EQ(game::workersOwner(), nullptr);
    EXPECT_FALSE(game::stopLeftoverWorkers());
}

TEST_F(BattleWorkersTest, TwentySearchesAroundAPlanetArriveWhileTheBattleTicksOn) {
    game::setSynchronousWorkers(false);
    startBattle();
    std::vector<ProbeObject*> ships;
    for (int i = 0; i < 20; ++i) {
        ships.push_back(addProbe("ship"));
    }
    deployAndStart();
    auto* finder = dynamic_cast<game::PathFinder*>(game::pathFinder);
    ASSERT_NE(finder, nullptr) << "the battle plans with the path finder";
    game::PathObstacle planet;
    planet.position = engine::Point(0.0f, 0.0f);
    planet.radius = 6000.0f;
    planet.margin = 2000.0f;
    for (int i = 0; i < 20; ++i) {
        // Start and goal mirror each other through the origin: ship 5 goes from (-20000, 1500) to
        // (20000, -1500). Each straight line thus runs through the planet's centre and needs a
        // detour.
        const auto offset = static_cast<float>(i * 300);
        finder->requestPath(*ships[static_cast<std::size_t>(i)], engine::Point(-20000.0f, offset),
                            engine::Point(20000.0f, -offset), {planet});
    }
    int delivered = 0;
    for (int attempt = 0; attempt < 4000 && delivered < 20; ++attempt) {
        tick();
        delivered = static_cast<int>(std::count_if(ships.begin(), ships.end(), [](const ProbeObject* s) { return s->pathReady; }));
        if (delivered < 20) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
    ASSERT_EQ(delivered, 20);
    EXPECT_GE(finder->searchCount(), 20);
    for (const ProbeObject* ship : ships) {
        EXPECT_GT(ship->pathPoints.size(), 3u) << "around the planet, not through it";
    }
}
