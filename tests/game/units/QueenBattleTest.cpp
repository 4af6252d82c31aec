// The fixture battle of the swarm: the mothership alone against one
// generated queen with two child strains, set up and fought the way the game
// does it (headless, synchronous workers, a fixed seed) for 120 s of battle
// time. The battle must be decided by then, and the same seed must give the
// same state after every tick.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "game/battle/BattleGlobals.h"
#include "game/battle/EnemyStrain.h"
#include "game/battle/GameLayer.h"
#include "game/battle/ObjectPool.h"
#include "game/catalogue/PartSpec.h"
#include "game/catalogue/TechTree.h"
#include "game/galaxy/GalaxyQueen.h"
#include "game/shell/FleetSlot.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/UnitType.h"
#include "game/units/ShipModules.h"
#include "support/DesignFixture.h"
#include "support/SetupBattle.h"

namespace {

constexpr float battleSeconds = 120.0f;
// The catalogue number of the gun on heavy and supply strains.
constexpr int32_t enemyGunPart = 0;

struct BattleRun {
    std::vector<uint64_t> hashes;
    bool victory = false;
    bool defeat = false;
    float decidedAt = -1.0f;
    int shipsLaunched = 0;
};

BattleRun fight(uint32_t seed) {
    BattleRun run;
    battle_fixture::SetupBattle battle(seed, 1);
    // The mothership alone: no destroyer leaves its slot.
    for (auto& [number, slot] : battle.player().profile().fleetSlots) {
        slot.healthRatio = 0.0f;
    }
    auto& records = battle.queenRecords();
    EXPECT_EQ(records.size(), 1u);
    if (records.empty() || records.front()->childStrains.size() < 2) {
        ADD_FAILURE() << "the generated queen has fewer than two child strains";
        return run;
    }
    records.front()->childStrains.resize(2);
    // Guns that fire all round: the fixture catalogue's turrets get shots,
    // and the enemy gun the heavy strains mount is added.
    design_fixture::DesignProfile& player = battle.player();
    player.addEntry(enemyGunPart, game::UNIT_SHIP_PART_TURRET_BASIC, "PART_SIZE_ONE_SQUARE", 10.0f, 360.0f, 1500.0f);
    for (int32_t number :
         {enemyGunPart, int32_t{design_fixture::partSmallTurret}, int32_t{design_fixture::partLargeTurret}}) {
        game::PartSpec* gun = player.catalogue().partSpec(number);
        gun->projectile_speed = 2500.0f;
        gun->projectile_damage = 30.0f;
        gun->fire_rate = 0.5f;
        gun->fov = 360.0f;
    }
    game::registerShipModules();
    battle.start();
    game::GameLayer& layer = battle.layer();
    for (int tick = 0; tick < 120 * 130 && game::battleClock < battleSeconds; ++tick) {
        battle.runTicks(1);
        run.hashes.push_back(layer.stateHash());
        if (layer.victoryTime >= 0.0f || layer.defeatTime >= 0.0f) {
            break;
        }
    }
    game::clearShipModules();
    run.victory = layer.victoryTime >= 0.0f;
    run.defeat = layer.defeatTime >= 0.0f;
    run.decidedAt = game::battleClock;
    run.shipsLaunched = static_cast<int>(layer.pool->enemyShips.size());
    return run;
}

TEST(QueenBattleTest, MothershipAgainstAQueenIsDecidedWithinTwoMinutesTheSameWayTwice) {
    const BattleRun first = fight(2718u);
    EXPECT_TRUE(first.victory || first.defeat) << "undecided after " << first.decidedAt << " s";
    EXPECT_GT(first.shipsLaunched, 0);
    const BattleRun second = fight(2718u);
    ASSERT_EQ(second.hashes.size(), first.hashes.size());
    for (std::size_t i = 0; i < first.hashes.size(); ++i) {
        ASSERT_EQ(second.hashes[i], first.hashes[i]) << "tick " << i;
    }
    EXPECT_EQ(second.victory, first.victory);
}

}  // namespace
