// The fixture battle with the real worker threads: the mothership (its big
// turret a missile launcher, its small one a laser) and a destroyer against a
// generated queen and her swarms, set up the way the game does it and run for
// some seconds of battle time with the physics and path threads running
// beside the main thread. This program is also built with ThreadSanitizer,
// which fails the run on any race between the tick and the workers.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "engine/base/Array.h"
#include "engine/scene/Node.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/BattleWorkers.h"
#include "game/battle/GameLayer.h"
#include "game/battle/ObjectPool.h"
#include "game/battle/ShipDesign.h"
#include "game/battle/ShipDesignPart.h"
#include "game/catalogue/PartSpec.h"
#include "game/catalogue/TechTree.h"
#include "game/shell/UnitType.h"
#include "game/units/ShipModules.h"
#include "game/units/TurretLaser.h"
#include "support/DesignFixture.h"
#include "support/SetupBattle.h"

namespace {

// The longest the fight runs, in battle time.
constexpr float battleSeconds = 60.0f;
// Catalogue numbers the test adds: the queen's gun, the launcher, the laser.
constexpr int32_t enemyGunPart = 0;
constexpr int32_t missilePart = 7;
constexpr int32_t laserPart = 8;

// The mothership's big turret becomes a missile launcher, its small one a laser.
void armMotherShip(battle_fixture::SetupBattle& battle) {
    design_fixture::DesignProfile& player = battle.player();
    player.addEntry(enemyGunPart, game::UNIT_SHIP_PART_TURRET_BASIC, "PART_SIZE_ONE_SQUARE", 10.0f, 360.0f, 1500.0f);
    player.addEntry(missilePart, game::UNIT_SHIP_PART_TURRET_MISSILE, "PART_SIZE_TWO_BY_TWO", 50.0f, 360.0f,
                    6000.0f);
    player.addEntry(laserPart, game::UNIT_SHIP_PART_TURRET_LASER, "PART_SIZE_ONE_SQUARE", 20.0f, 360.0f, 5000.0f);
    game::PartSpec* launcher = player.catalogue().partSpec(missilePart);
    launcher->barrel_count = 4;
    launcher->fire_rate = 1.0f;
    launcher->projectile_damage = 40.0f;
    game::PartSpec* laser = player.catalogue().partSpec(laserPart);
    laser->projectile_damage = 60.0f;
    laser->beam_duration = 1.0f;
    laser->fire_rate = 2.0f;
    for (int32_t number : {enemyGunPart, int32_t{design_fixture::partSmallTurret}}) {
        game::PartSpec* gun = player.catalogue().partSpec(number);
        gun->projectile_speed = 2500.0f;
        gun->projectile_damage = 30.0f;
        gun->fire_rate = 0.5f;
        gun->fov = 360.0f;
    }
    for (auto& part : battle.motherDesign()->parts) {
        if (part->partId == design_fixture::partLargeTurret) {
            part->partId = missilePart;
            part->unitType = game::UNIT_SHIP_PART_TURRET_MISSILE;
        } else if (part->partId == design_fixture::partSmallTurret) {
            part->partId = laserPart;
            part->unitType = game::UNIT_SHIP_PART_TURRET_LASER;
        }
        part->fieldOfView = 360.0f;
    }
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
    armMotherShip(battle);
    game::registerShipModules();
    battle.start();
    game::GameLayer& layer = battle.layer();

    // The swarms reach the fleet after half a minute or so; the fight goes on
    // a few seconds after both weapons have fired.
    int beamTicks = 0;
    float bothFiredAt = -1.0f;
    for (int tick = 0; tick < 120 * 70 && game::battleClock < battleSeconds; ++tick) {
        // Like the game's frames: the next tick waits for the physics pass
        // this one handed off; the drawing runs beside it.
        layer.battleTick(battle_fixture::SetupBattle::tickStep);
        readSceneGraph(&layer);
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
    game::clearShipModules();

    EXPECT_FALSE(layer.pool->enemyShips.empty()) << "the queen launched no swarm";
    EXPECT_FALSE(layer.pool->missiles.empty()) << "the launcher fired no missile";
    EXPECT_GT(beamTicks, 0) << "the laser never fired";
}

}  // namespace
