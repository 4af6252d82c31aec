// Two armed ships with shields fight on the battle's real collision grid
// until one dies: the gun leads and fires, bullets fly and strike shields and
// hulls through the collision pass, the shields break, the weaker ship dies.
// The same seed gives the same fight, tick for tick.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "ModuleTestSupport.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/BattleQueen.h"
#include "game/battle/BattleWorkers.h"
#include "game/battle/CollisionQuadGrid.h"
#include "game/battle/GameLayer.h"
#include "game/battle/MotionBody.h"
#include "game/battle/ShieldEmitter.h"
#include "game/shell/UnitType.h"
#include "game/units/TurretBasic.h"
#include "support/FixtureUnits.h"
#include "support/HeadlessBattle.h"

namespace {

using engine::Point;
using module_test::TestShip;

// deathTick stays -1 when no ship dies in time or the layer never starts; playerWon and
// survivorHealth then mean nothing, so a caller must check it first.
struct FightResult {
    int deathTick = -1;
    bool playerWon = false;
    float survivorHealth = 0.0f;
    int shieldHits = 0;
    std::vector<uint64_t> hashes;
};

// A ring of `radius` about the ship, open polyline in the ship's frame.
std::vector<std::vector<Point>> ring(float radius) {
    std::vector<Point> line;
    // Steps of 10 degrees with both ends included give 37 points; the last falls back on the
    // first, within rounding, so the polyline closes without a flag.
    for (int i = 0; i <= 36; ++i) {
        const float a = static_cast<float>(i) * 3.14159265f / 18.0f;
        line.push_back(Point(std::cos(a), std::sin(a)) * radius);
    }
    return {line};
}

// Wires a shield by hand in the three places that know of it: the layer's objects, the ship's
// emitters and the motion body's shield sources with its flag. Strength starts at its maximum.
game::ShieldEmitter* shieldFor(game::GameLayer& layer, TestShip& ship, bool playerSide, float strength) {
    auto* emitter = new game::ShieldEmitter();
    emitter->ship = &ship;
    emitter->playerSide = playerSide;
    emitter->strength = emitter->maxStrength = strength;
    emitter->outlines = ring(180.0f);
    layer.addObject(emitter);
    ship.shieldEmitters.push_back(emitter);
    ship.motionBody->shieldSources.push_back(emitter);
    ship.motionBody->hasShieldBubbles = true;
    return emitter;
}

FightResult fight(uint32_t seed) {
    FightResult result;
    battle_test::HeadlessBattle battle(seed);
    // The setting is global and outlasts this function; the test turns it off again after both
    // fights.
    game::setSynchronousWorkers(true);
    game::GameLayer* layer =
        battle.startLayer(std::make_unique<game::CollisionQuadGrid>(game::GameLayer::battleWorldSize));
    EXPECT_NE(layer, nullptr);
    // An ASSERT cannot be used in a function that returns a value, so the failure is noted and an
    // empty result, deathTick -1, stops the caller.
    if (layer == nullptr) {
        return result;
    }
    // A queen far off keeps the battle undecided.
    auto* queen = new game::BattleQueen(nullptr);
    battle_fixture::setUpUnit(*queen, battle_fixture::roundOutline(300.0f, 16), *layer, Point(0.0f, -15000.0f),
                              0.0f);
    // The figures favour the player. Enemy: shield 40 and health 100 against 25 a bullet is 2 + 4
    // = 6 hits. Player: shield 30 and health 100 against 20 a bullet is 2 + 5 = 7 hits, before any
    // other effect on damage.
    game::PartSpec playerGun = module_test::gunSpec(25.0f, 2000.0f, 0.5f, 3000.0f, 360.0f, true);
    game::PartSpec enemyGun = module_test::gunSpec(20.0f, 2000.0f, 0.5f, 3000.0f, 360.0f, true);
    auto* player = new TestShip(*layer, game::UNIT_FIGHTER_SHIP, Point(0.0f, 0.0f), 0.0f, 100.0f, 100.0f);
    auto* enemy = new TestShip(*layer, game::UNIT_ENEMY_RECON_SHIP, Point(300.0f, 1500.0f), 180.0f, 100.0f, 100.0f);
    player->mount(new game::TurretBasic(player, &playerGun, Point(0.0f, 40.0f), 0.0f));
    auto* hostile = enemy->mount(new game::TurretBasic(enemy, &enemyGun, Point(0.0f, 40.0f), 0.0f));
    // What the ship factory does for an enemy owner.
    hostile->selectsOwnTargets = true;
    hostile->commanded = false;
    hostile->enemyOwned = true;
    hostile->targetKinds = {game::UNIT_MOTHER_SHIP, game::UNIT_FRIGATE_SHIP, game::UNIT_FIGHTER_SHIP};
    game::ShieldEmitter* playerShield = shieldFor(*layer, *player, true, 30.0f);
    game::ShieldEmitter* enemyShield = shieldFor(*layer, *enemy, false, 40.0f);

    layer->battleTick(1.0f / 120.0f);
    layer->battleTick(1.0f / 120.0f);
    game::BattleState = game::battleStateRunning;
    float lastPlayerShield = playerShield->strength;
    float lastEnemyShield = enemyShield->strength;
    // At most 4800 ticks of 1/120 s, forty seconds of battle; running out leaves deathTick at -1.
    for (int tick = 0; tick < 120 * 40; ++tick) {
        layer->battleTick(1.0f / 120.0f);
        // The hash and the strengths are read once the physics work is done, or they could catch a
        // tick half finished.
        game::waitForPhysics();
        result.hashes.push_back(layer->stateHash());
        // Counts ticks in which a shield lost strength, not bullets: two hits on one shield in the
        // same tick add one.
        result.shieldHits += playerShield->strength < lastPlayerShield ? 1 : 0;
        result.shieldHits += enemyShield->strength < lastEnemyShield ? 1 : 0;
        lastPlayerShield = playerShield->strength;
        lastEnemyShield = enemyShield->strength;
        if (player->isDead || enemy->isDead) {
            result.deathTick = tick;
            // If both die in one tick the player has not won, and the health kept is the dead
            // enemy's.
            result.playerWon = !player->isDead;
            result.survivorHealth = player->isDead ? enemy->health : player->health;
            break;
        }
    }
    EXPECT_TRUE(playerShield->isBroken() || player->isDead == false);
    EXPECT_TRUE(enemyShield->isBroken() || enemyShield->strength <= 0.0f);
    return result;
}

TEST(ShipFightTest, TwoArmedShipsFightUntilOneDiesTheSameWayEachTime) {
    const FightResult first = fight(4321u);
    ASSERT_GT(first.deathTick, 0) << "no ship died";
    EXPECT_TRUE(first.playerWon);
    EXPECT_GT(first.survivorHealth, 0.0f);
    EXPECT_LT(first.survivorHealth, 100.0f);
    EXPECT_GE(first.shieldHits, 2);
    const FightResult second = fight(4321u);
    EXPECT_EQ(second.deathTick, first.deathTick);
    // Exact equality, without a tolerance: the same seed must give the same bits, and the hash
    // lists must also agree in length.
    EXPECT_EQ(second.survivorHealth, first.survivorHealth);
    EXPECT_EQ(second.hashes, first.hashes);
    game::setSynchronousWorkers(false);
}

}  // namespace
