/*
 * Checks how a battle is taken down: its workers are joined, its objects freed and the global
 * pointers cleared, but only if those still belong to it. The tests run a battle for a few ticks,
 * release it, and then read the captured log, the thread flags and the globals. Because the
 * globals and the workers are shared by all battles, two tests create a second layer while the
 * first still exists. Such a layer is retained by the test, which must clean it up and release it
 * itself, as endBattle only ends the fixture's own.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "support/BattleTestSupport.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/BattleWorkers.h"
#include "game/battle/CollisionWorld.h"
#include "game/battle/GameLayer.h"
#include "game/battle/MotionBody.h"
#include "game/battle/PathPlanner.h"
#include "support/LogCapture.h"

using namespace battle_test;

namespace {

class BattleReleaseTest : public BattleTest {
protected:
    // Counts whole lines that equal the text; a line that merely contains it does not count.
    int occurrences(const testing_support::LogCapture& log, const std::string& line) const {
        return static_cast<int>(std::count(log.lines().begin(), log.lines().end(), line));
    }
};

}  // namespace

TEST_F(BattleReleaseTest, ReleaseJoinsBothWorkersThenFreesEveryObject) {
    for (int i = 0; i < 8; ++i) {
        ProbeObject* probe = addProbe("probe");
        probe->steering = engine::Point(50.0f, 0.0f);
    }
    ProbeObject* leaving = addProbe("leaving");
    ticks(5);
    // Both threads must really be running here, otherwise the flags and log lines checked after
    // the release would prove little.
    ASSERT_TRUE(game::physicsThreadRunning.load());
    ASSERT_TRUE(game::pathThreadRunning.load());
    leaving->unregister();  // still waiting in the deferred deletes

    // Capturing starts only now, so the log holds the lines of the release and none from the ticks
    // before.
    testing_support::LogCapture log;
    endBattle();
    EXPECT_EQ(occurrences(log, "PHYS THREAD STOPPED AND ERASED"), 1);
    EXPECT_EQ(occurrences(log, "PATH THREAD STOPPED AND ERASED"), 1);
    EXPECT_EQ(occurrences(log, "ALL GAME OBJECTS DELETED"), 1);
    EXPECT_EQ(occurrences(log, "GAME LAYER MEMORY CLEAN COMPLETE"), 1);
    // The threads are joined before the first object goes.
    const auto joined = std::find(log.lines().begin(), log.lines().end(), "PATH THREAD STOPPED AND ERASED");
    // rfind from position 0 matches only at the start of a line, so this finds the first deletion
    // whatever follows the prefix. If the join line were missing, joined would be the end of the
    // list and the comparison below would fail.
    const auto firstDelete = std::find_if(log.lines().begin(), log.lines().end(), [](const std::string& line) {
        return line.rfind("DELETING GAME OBJECT", 0) == 0;
    });
    EXPECT_LT(joined, firstDelete);
    EXPECT_FALSE(game::physicsThreadRunning.load());
    EXPECT_EQ(game::currentGameLayer, nullptr);
    EXPECT_EQ(game::collisionWorld, nullptr);
    EXPECT_EQ(game::pathFinder, nullptr);
    // Every object, the waiting one included, is gone (the fixture checks the count).
}

TEST_F(BattleReleaseTest, ASecondReleaseOnlyLogsAndLeavesTheGlobalsAlone) {
    addProbe("probe");
    tick();
    layer_->releaseBattleMemory();
    EXPECT_EQ(game::currentGameLayer, nullptr);

    // Another battle is current by the time the first layer is destroyed.
    game::GameLayer* next = game::GameLayer::create();
    next->retain();
    auto world = std::make_unique<RecordingWorld>();
    RecordingWorld* nextWorld = world.get();
    next->adoptCollisionWorld(std::move(world));
    // The first release is already over, so its completion line is not captured. The two later
    // ones, the direct call and the one within endBattle, each log that the memory was cleaned.
    testing_support::LogCapture log;
    layer_->releaseBattleMemory();
    endBattle();
    EXPECT_EQ(occurrences(log, "MEMEORY ALREADY CLEANED!"), 2);
    EXPECT_EQ(occurrences(log, "GAME LAYER MEMORY CLEAN COMPLETE"), 0);
    EXPECT_EQ(game::currentGameLayer, next);
    EXPECT_EQ(game::collisionWorld, nextWorld);
    next->cleanup();
    next->release();
}

TEST_F(BattleReleaseTest, FiftyBattlesStartedAndReleasedLeaveNothingBehind) {
    // Kept outside the loop so that ids are compared across battles too; -1 lets a first id of 0
    // pass.
    int32_t lastId = -1;
    for (int battle = 0; battle < 50; ++battle) {
        // Battles 4, 9, 14 and so on up to 49 run with synchronous workers, ten of the fifty, so
        // both modes follow each other in one process.
        game::setSynchronousWorkers(battle % 5 == 4);
        startBattle();
        for (int i = 0; i < 12; ++i) {
            ProbeObject* probe = addProbe("probe", i % 3 == 0 ? game::UNIT_ENEMY_RECON_SHIP : game::UNIT_FRIGATE_SHIP);
            probe->steering = engine::Point(static_cast<float>(i), 10.0f);
            EXPECT_GT(probe->objectId, lastId) << "ids keep growing across battles";
            lastId = probe->objectId;
        }
        ticks(3);
        // The cast is unchecked, so the object at index 1 has to be a probe. The path request, the
        // kill and the unregistering come just two ticks before the end, which gives the release
        // objects in different stages of leaving.
        layer_->requestShipPath(*static_cast<ProbeObject*>(layer_->objects[1]), engine::Point(), engine::Point(10.0f, 0.0f));
        layer_->objects[2]->kill();
        layer_->objects[3]->unregister();
        ticks(2);
        endBattle();
        EXPECT_FALSE(game::physicsThreadRunning.load());
        EXPECT_FALSE(game::pathThreadRunning.load());
        EXPECT_EQ(game::currentGameLayer, nullptr);
    }
    // The fixture checks that no battle or engine object is left.
}

TEST_F(BattleReleaseTest, AnOutgoingBattleReleasedLateLeavesTheIncomingOneRunning) {
    // Set here and not assumed: the test above ends with this mode at true, since 49 % 5 is 4.
    game::setSynchronousWorkers(false);
    addProbe("old");
    ticks(3);
    ASSERT_EQ(game::workersOwner(), layer_);

    // A new battle starts while the old layer still exists.
    game::GameLayer* next = game::GameLayer::create();
    next->retain();
    next->adoptCollisionWorld(std::make_unique<RecordingWorld>());
    next->battleTick(1.0f / 120.0f);  // its set-up takes the workers over
    EXPECT_EQ(game::workersOwner(), next);
    // Remembered before the old battle ends, to show that its release leaves the pointers of the
    // new one as they were.
    game::CollisionWorld* nextWorld = game::collisionWorld;
    game::PathPlanner* nextPaths = game::pathFinder;

    endBattle();  // the old battle goes now
    EXPECT_TRUE(game::physicsThreadRunning.load());
    EXPECT_TRUE(game::pathThreadRunning.load());
    EXPECT_EQ(game::currentGameLayer, next);
    EXPECT_EQ(game::collisionWorld, nextWorld);
    EXPECT_EQ(game::pathFinder, nextPaths);
    // One more tick after the old layer is gone shows that the new battle can still run with the
    // workers it took over.
    next->battleTick(1.0f / 120.0f);
    EXPECT_GT(game::gameTime, 0.0f);

    // Now the owner of the workers goes, so this time the physics thread has to stop.
    next->cleanup();
    next->release();
    EXPECT_FALSE(game::physicsThreadRunning.load());
}
