// The fixture battle of the game's own units end to end: a seeded battle
// repeats exactly, and the invariants of the tick and the collision pass hold
// after every tick.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "engine/base/Object.h"
#include "game/battle/AIObject.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/CollisionQuadGrid.h"
#include "game/battle/GameLayer.h"
#include "game/battle/MotionBody.h"
#include "game/battle/ObjectPool.h"
#include "game/battle/PathFinder.h"
#include "support/BattleFixture.h"

using battle_fixture::BattleFixture;
using battle_fixture::FixtureScenario;
using engine::Point;

namespace {

constexpr int ticksPerSecond = 120;

// A grid that checks every collision pass: hit queues are empty when it
// starts (the object pass drained them), and afterwards every partner is on
// the other's queue exactly once.
class CheckedGrid : public game::CollisionQuadGrid {
public:
    CheckedGrid() : CollisionQuadGrid(game::GameLayer::battleWorldSize) {}

    void collisionPass() override {
        std::set<game::GameObject*> owners;
        for (game::MotionBody* body : getBodies()) {
            if (body->owner != nullptr && !body->isSkipped) {
                owners.insert(body->owner);
                for (const game::ShieldView& shield : body->shieldViews) {
                    owners.insert(shield.bubble);
                }
            }
        }
        for (game::GameObject* owner : owners) {
            if (!owner->hitQueue.empty()) {
                ++queuesNotDrained;
            }
        }
        CollisionQuadGrid::collisionPass();
        for (game::GameObject* owner : owners) {
            std::map<game::GameObject*, int> partners;
            for (game::GameObject* partner : owner->hitQueue) {
                ++partners[partner];
            }
            for (const auto& [partner, times] : partners) {
                const auto back = std::count(partner->hitQueue.begin(), partner->hitQueue.end(), owner);
                if (times != 1 || back != 1) {
                    ++asymmetricContacts;
                }
            }
        }
        contacts += lastPass().contacts;
        pairsTested += lastPass().pairsTested;
    }

    int queuesNotDrained = 0;
    int asymmetricContacts = 0;
    int64_t contacts = 0;
    int64_t pairsTested = 0;
};

struct BattleRun {
    std::vector<uint64_t> hashes;
    int invariantFailures = 0;
    int queuesNotDrained = 0;
    int asymmetricContacts = 0;
    int64_t contacts = 0;
    int64_t kills = 0;
    int64_t releasedAgain = 0;
    std::size_t missiles = 0;
    int64_t searches = 0;
};

// Per tick: positions are numbers, health stays within its bounds, dead
// objects are parked and skipped, and the object pass left no hit queued.
int countInvariantFailures(const game::GameLayer& layer) {
    int failures = 0;
    const Point parking = game::battleParkingPoint();
    for (const game::GameObject* object : layer.objects) {
        const Point p = object->getPosition();
        if (std::isnan(p.x) || std::isnan(p.y)) {
            ++failures;
        }
        if (const game::AIObject* unit = object->asAIObject()) {
            if (!(unit->health >= 0.0f && unit->health <= unit->maxHealth)) {
                ++failures;
            }
        }
        if (object->isDead && object->motionBody != nullptr &&
            (!object->motionBody->isSkipped || !(object->motionBody->position == parking))) {
            ++failures;
        }
        if (!object->hitQueue.empty()) {
            ++failures;
        }
    }
    return failures;
}

BattleRun runBattle(const FixtureScenario& scenario, int ticks) {
    BattleRun run;
    CheckedGrid* grid = nullptr;
    {
        BattleFixture fixture(scenario, [&grid] {
            auto made = std::make_unique<CheckedGrid>();
            grid = made.get();
            return made;
        });
        fixture.onTick = [&run](game::GameLayer& layer) {
            run.hashes.push_back(layer.stateHash());
            run.invariantFailures += countInvariantFailures(layer);
        };
        fixture.start();
        fixture.runTicks(ticks);
        run.queuesNotDrained = grid->queuesNotDrained;
        run.asymmetricContacts = grid->asymmetricContacts;
        run.contacts = grid->contacts;
        run.kills = fixture.layer().destroyedEnemyShips;
        run.releasedAgain = fixture.releasedAgain();
        run.missiles = game::objectPool->missiles.size();
        run.searches = fixture.pathFinder() != nullptr ? fixture.pathFinder()->searchCount() : 0;
    }
    return run;
}

}  // namespace

TEST(BattleFixtureTest, SeededBattleRepeatsTickByTick) {
    const FixtureScenario scenario;
    const int ticks = 30 * ticksPerSecond;
    const int64_t engineObjects = engine::Object::liveObjectCount();
    const BattleRun first = runBattle(scenario, ticks);
    const BattleRun second = runBattle(scenario, ticks);
    EXPECT_EQ(engine::Object::liveObjectCount(), engineObjects) << "engine objects leaked";
    EXPECT_EQ(game::GameObject::liveCount(), 0);

    // The two loading ticks and the settling tick of the start are hashed too.
    ASSERT_EQ(first.hashes.size(), static_cast<std::size_t>(ticks + 3));
    EXPECT_EQ(first.hashes, second.hashes);
    EXPECT_EQ(first.kills, second.kills);

    // The battle was a battle: ships met, fired, died and came back.
    EXPECT_GT(first.contacts, 100);
    EXPECT_GT(first.kills, 10);
    EXPECT_GT(first.releasedAgain, 10);
    EXPECT_GT(first.missiles, 0u) << "the launcher fired";
    EXPECT_GT(first.searches, 0) << "paths were planned";
    EXPECT_EQ(first.invariantFailures, 0);
    EXPECT_EQ(first.queuesNotDrained, 0);
    EXPECT_EQ(first.asymmetricContacts, 0);
}

TEST(BattleFixtureTest, ThreadedBattleKeepsTheInvariantsAndPlansPaths) {
    FixtureScenario scenario;
    scenario.synchronous = false;
    const BattleRun run = runBattle(scenario, 10 * ticksPerSecond);
    EXPECT_EQ(run.invariantFailures, 0);
    EXPECT_EQ(run.queuesNotDrained, 0);
    EXPECT_EQ(run.asymmetricContacts, 0);
    EXPECT_GT(run.contacts, 0);
    EXPECT_GT(run.searches, 0);
}

// The scans that many units run each tick take shortcuts (the object rosters,
// the think batch's swarm index); with them off the scans walk every object.
// A crowded battle runs the same either way, tick by tick.
TEST(BattleFixtureTest, ScanShortcutsChangeNothing) {
    FixtureScenario scenario;
    scenario.swarmShips = 240;
    const int ticks = 8 * ticksPerSecond;
    const BattleRun quick = runBattle(scenario, ticks);
    game::battleScanShortcuts = false;
    const BattleRun walked = runBattle(scenario, ticks);
    game::battleScanShortcuts = true;
    EXPECT_GT(quick.contacts, 0);
    EXPECT_EQ(quick.hashes, walked.hashes);
}
