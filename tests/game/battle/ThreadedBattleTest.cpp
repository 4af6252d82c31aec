// The fixture battle with the real worker threads: the mothership (its big
// turret a missile launcher, its small one a laser) and a destroyer against a
// generated queen and her swarms, set up the way the game does it and run for
// some seconds of battle time with the physics and path threads running
// beside the main thread. Between the ticks the test reads what drawing and
// the HUD read then (node transforms, every unit's route and face point).
// This program is also built with ThreadSanitizer, which fails the run on any
// race between the tick and the workers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Array.h"
#include "engine/scene/Node.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/BattleServices.h"
#include "game/battle/BattleWorkers.h"
#include "game/battle/GameLayer.h"
#include "game/battle/ObjectPool.h"
#include "game/battle/ShipDesign.h"
#include "game/units/ShipModules.h"
#include "game/units/TurretLaser.h"
#include "support/SetupBattle.h"

namespace {

// The longest the fight runs, in battle time.
constexpr float battleSeconds = 60.0f;
// Every few seconds each player ship gets a short route: a first waypoint it
// has reached already and a last one it is about to reach, so the physics
// pass finds waypoints reached and routes ended all through the fight.
void giveShortRoutes(game::GameLayer& layer, float& lastOrders) {
    if (game::battleClock - lastOrders < 2.0f) {
        return;
    }
    lastOrders = game::battleClock;
    for (game::AIObject* ship : layer.playerShips) {
        if (!game::isObjectGone(ship)) {
            const engine::Point here = ship->getPosition();
            ship->waypoints = {here + engine::Point(ship->radius * 0.5f, 0.0f),
                               here + engine::Point(0.0f, ship->radius * 0.1f)};
        }
    }
}

// What the HUD reads between two ticks, while the workers run: every unit's
// waypoints, path and face point (the order lines it draws). Returns how
// many points it read.
std::size_t readRoutes(const game::GameLayer& layer) {
    std::size_t points = 0;
    for (const game::GameObject* object : layer.objects) {
        for (const std::vector<engine::Point>* list : {&object->waypoints, &object->pathPoints}) {
            for (const engine::Point& p : *list) {
                points += std::isfinite(p.x + p.y) ? 1 : 0;
            }
        }
        points += object->facePoint != engine::Point() ? 1 : 0;
    }
    return points;
}

// What drawing a frame does between two ticks, while the workers run: every
// node's transform to the world.
void readSceneGraph(engine::Node* node) {
    node->localToWorldTransform();
    if (engine::Array* children = node->getChildren()) {
        for (engine::Object* child : *children) {
            readSceneGraph(static_cast<engine::Node*>(child));
        }
    }
}

TEST(ThreadedBattleTest, RealUnitsFightWithTheWorkerThreadsRunning) {
    battle_fixture::SetupBattle battle(4242u, 1);
    game::setSynchronousWorkers(false);
    ASSERT_EQ(battle.queenRecords().size(), 1u);
    battle_fixture::armMotherShip(battle.player(), *battle.motherDesign());
    game::registerShipModules();
    battle.start();
    game::GameLayer& layer = battle.layer();
    float lastOrders = 0.0f;
    game::battleServices().tickObserver = [&lastOrders](game::GameLayer& observed) {
        giveShortRoutes(observed, lastOrders);
    };

    // The swarms reach the fleet after half a minute or so; the fight goes on
    // a few seconds after both weapons have fired.
    int beamTicks = 0;
    std::size_t routePoints = 0;
    float bothFiredAt = -1.0f;
    for (int tick = 0; tick < 120 * 70 && game::battleClock < battleSeconds; ++tick) {
        // Like the game's frames: the next tick waits for the physics pass
        // this one handed off; the drawing runs beside it.
        layer.battleTick(battle_fixture::SetupBattle::tickStep);
        readSceneGraph(&layer);
        routePoints += readRoutes(layer);
        for (game::GameObject* object : layer.objects) {
            auto* laser = dynamic_cast<game::TurretLaser*>(object);
            beamTicks += laser != nullptr && laser->isBeamOn() ? 1 : 0;
        }
        if (bothFiredAt < 0.0f && beamTicks > 0 && !layer.pool->missiles.empty()) {
            bothFiredAt = game::battleClock;
        }
        const bool decided = layer.victoryTime >= 0.0f || layer.defeatTime >= 0.0f;
        if (decided || (bothFiredAt > 0.0f && game::battleClock > bothFiredAt + 5.0f)) {
            break;
        }
    }
    game::waitForPhysics();
    game::battleServices().tickObserver = nullptr;
    game::clearShipModules();
    EXPECT_GT(routePoints, 0u);

    EXPECT_FALSE(layer.pool->enemyShips.empty()) << "the queen launched no swarm";
    EXPECT_FALSE(layer.pool->missiles.empty()) << "the launcher fired no missile";
    EXPECT_GT(beamTicks, 0) << "the laser never fired";
}

// start() returns with no physics pass running: a unit the test adds at
// once (a planet here, whose body joins the collision grid) never meets the
// pass the loading tick handed off.
TEST(ThreadedBattleTest, StartReturnsOnceThePhysicsPassIsDone) {
    for (uint32_t round = 0; round < 4; ++round) {
        battle_fixture::SetupBattle battle(300u + round, 1);
        game::setSynchronousWorkers(false);
        battle.start();
        EXPECT_EQ(game::physicsPendingDt.get(), 0.0f) << round;
        auto* added = new battle_fixture::SetupPlanet(800.0f, engine::Point(30000.0f, 30000.0f));
        battle.runTicks(3);
        EXPECT_FALSE(game::isObjectGone(added));
    }
}

}  // namespace
