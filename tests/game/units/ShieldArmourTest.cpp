// Shield bubbles (recharge, the 10 s break, hit rules by side, the queen's
// pass-through, switching off) and armour groups (ids, coverage, strength).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <list>
#include <memory>

#include "ModuleTestSupport.h"
#include "game/battle/AbsorberGroup.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/BattleQueen.h"
#include "game/battle/GameLayer.h"
#include "game/battle/ObjectPool.h"
#include "game/battle/ShieldEmitter.h"
#include "game/battle/ShipDesignPart.h"
#include "game/shell/UnitType.h"
#include "game/units/Bullet.h"
#include "game/units/ShieldGenerator.h"
#include "support/BattleTestSupport.h"
#include "support/FixtureUnits.h"

namespace {

using engine::Point;
using module_test::TestShip;

// Supplies shields and bullets for the tests below, which mostly call the collision handler
// directly instead of flying a bullet into a shield. That way each hit is exact in its damage, and
// time passes only where a test ticks.
class ShieldArmourTest : public battle_test::BattleTest {
protected:
    // Starts the shield full, with strength equal to its maximum. With the default rate of 0 it
    // doesn't recharge, so a change in strength comes from hits or switching off. The emitter is
    // added to the layer, and the tests keep a plain pointer to it.
    game::ShieldEmitter* bubble(game::SpaceShip& ship, bool playerSide, float strength, float rate = 0.0f) {
        auto* emitter = new game::ShieldEmitter();
        emitter->ship = &ship;
        emitter->playerSide = playerSide;
        emitter->strength = emitter->maxStrength = strength;
        emitter->rechargeRate = rate;
        layer_->addObject(emitter);
        return emitter;
    }
    game::Bullet* bullet(game::GameObject* shooter, int32_t kind, float damage) {
        game::BulletOrder order;
        order.shooter = shooter;
        order.kind = kind;
        order.damage = damage;
        order.velocity = Point(0.0f, 100.0f);
        // The pool needs its factory before it can hand out a bullet, so it is set on each call.
        // The cast gives null if the pool returns some other type.
        game::objectPool->makeBullet = game::makeBattleBullet;
        return dynamic_cast<game::Bullet*>(game::objectPool->acquireBullet(order));
    }
};

TEST_F(ShieldArmourTest, PlayerShieldBreaksForTenSecondsThenRecharges) {
    auto* player = new TestShip(*layer_, game::UNIT_FIGHTER_SHIP, Point());
    auto* enemy = new TestShip(*layer_, game::UNIT_ENEMY_RECON_SHIP, Point(0.0f, 3000.0f));
    game::ShieldEmitter* shield = bubble(*player, true, 30.0f, 10.0f);
    // A queen keeps the battle undecided past its first 10 s.
    auto* queen = new game::BattleQueen(nullptr);
    battle_fixture::setUpUnit(*queen, battle_fixture::roundOutline(300.0f, 16), *layer_, Point(0.0f, -9000.0f), 0.0f);
    run();
    // The player's own bullets pass; an enemy bullet of 40 breaks a shield of 30.
    shield->onBulletCollision(bullet(player, 1, 40.0f));
    EXPECT_FLOAT_EQ(shield->strength, 30.0f);
    // The damage beyond the strength is lost: 30 - 40 ends at 0 and not at -10.
    shield->onBulletCollision(bullet(enemy, 1, 40.0f));
    EXPECT_FLOAT_EQ(shield->strength, 0.0f);
    EXPECT_TRUE(shield->isBroken());
    const float broke = game::battleClock;
    // Broken: no recharge and no absorption for 10 s.
    while (game::battleClock - broke < 9.9f) {
        tick();
    }
    EXPECT_FLOAT_EQ(shield->strength, 0.0f);
    EXPECT_FLOAT_EQ(shield->shieldCharge(), 0.0f);
    // A hit during the break leaves the strength at 0 and must not push it below.
    shield->onBulletCollision(bullet(enemy, 1, 5.0f));
    EXPECT_FLOAT_EQ(shield->strength, 0.0f);
    // A second has 120 ticks, so 24 ticks are 0.2 s and lead from 9.9 s to about 10.1 s. The
    // shield has then recharged for about 0.1 s at 10 per second, which is some 1 point and so
    // under the limit of 2.
    ticks(24);
    EXPECT_FALSE(shield->isBroken());
    const float restarted = shield->strength;
    EXPECT_LT(restarted, 2.0f);
    // One full second at a rate of 10 adds 10. Measuring from the restarted value keeps the exact
    // tick of the restart out of the sum.
    ticks(120);
    EXPECT_NEAR(shield->strength - restarted, 10.0f, 0.01f);
    EXPECT_GT(shield->shieldCharge(), 0.0f);

    // Ramming costs 50: 120 leaves 70.
    shield->strength = 120.0f;
    shield->maxStrength = 200.0f;
    // The ship itself is passed as the thing that hit, which is how ramming differs from a bullet.
    shield->onBulletCollision(enemy);
    EXPECT_FLOAT_EQ(shield->strength, 70.0f);
}

TEST_F(ShieldArmourTest, AShieldArcHasAPointEveryFiveDegreesAndAFullTurnAtMost) {
    struct Case {
        float fov;
        std::size_t points;
    };
    // An arc of 2e8 degrees (a damaged catalogue) once stepped 5 degrees at
    // a time toward it, and at that size a float step stands still.
    const Case cases[] = {{90.0f, 18u}, {92.0f, 19u}, {360.0f, 72u}, {0.0f, 0u}, {2.0e8f, 72u}, {std::nanf(""), 0u}};
    // A list and not a vector, because each generator is given the address of its spec, and a
    // growing vector would move the earlier ones.
    std::list<game::PartSpec> specs;
    for (const Case& c : cases) {
        auto* ship = new TestShip(*layer_, game::UNIT_FIGHTER_SHIP, Point());
        game::PartSpec& spec = specs.emplace_back(module_test::moduleSpec(game::UNIT_SHIP_PART_SHIELD_GENERATOR, 0));
        spec.fov = c.fov;
        spec.range = 300.0f;
        spec.shield_max_value = 100.0f;
        auto* generator = ship->mount(new game::ShieldGenerator(ship, &spec, Point(), 0.0f));
        // Comes after the mounting, since the emitter is made for a generator the ship already
        // carries.
        ship->createShields();
        ASSERT_NE(generator->shieldEmitter, nullptr);
        ASSERT_EQ(generator->shieldEmitter->outlines.size(), 1u);
        EXPECT_EQ(generator->shieldEmitter->outlines.front().size(), c.points) << c.fov;
    }
}

TEST_F(ShieldArmourTest, RatioSaturatesAtFiveHundredAndSwitchedOffIsEmpty) {
    auto* player = new TestShip(*layer_, game::UNIT_FIGHTER_SHIP, Point());
    // Half full, yet its ratio is 1: from 500 points on a shield counts as full. The small one
    // stays below that and shows its plain share, 50 / 200 = 0.25.
    game::ShieldEmitter* big = bubble(*player, true, 2000.0f);
    big->strength = 1000.0f;
    game::ShieldEmitter* small = bubble(*player, true, 200.0f);
    small->strength = 50.0f;
    run();
    EXPECT_FLOAT_EQ(big->ratio, 1.0f);
    EXPECT_FLOAT_EQ(small->ratio, 0.25f);
    big->switchedOff = true;
    // The flag alone changes nothing that is checked here; it takes a tick to empty the strength
    // and the ratio.
    tick();
    EXPECT_FLOAT_EQ(big->strength, 0.0f);
    EXPECT_FLOAT_EQ(big->ratio, 0.0f);
}

TEST_F(ShieldArmourTest, EnemyAndQueenShieldsByBulletKind) {
    auto* player = new TestShip(*layer_, game::UNIT_FIGHTER_SHIP, Point());
    auto* enemy = new TestShip(*layer_, game::UNIT_ENEMY_RECON_SHIP, Point(0.0f, 3000.0f));
    auto* queen = new game::BattleQueen(nullptr);
    battle_fixture::setUpUnit(*queen, battle_fixture::roundOutline(300.0f, 16), *layer_, Point(0.0f, -3000.0f), 0.0f);
    queen->health = queen->maxHealth = 500.0f;
    // The share of the damage that the queen is spared, so a quarter of each normal hit reaches
    // her health: 500 - 10 = 490.
    queen->reserveRatio = 0.75f;
    game::ShieldEmitter* enemyShield = bubble(*enemy, false, 100.0f);
    game::ShieldEmitter* queenShield = bubble(*queen, false, 100.0f);
    run();
    // Small bullets do nothing to either.
    enemyShield->onBulletCollision(bullet(player, 0, 40.0f));
    queenShield->onBulletCollision(bullet(player, 0, 40.0f));
    EXPECT_FLOAT_EQ(enemyShield->strength, 100.0f);
    EXPECT_FLOAT_EQ(queen->health, 500.0f);
    // A normal bullet of 40 costs an enemy shield 40; through a queen's shield
    // it hurts the queen by (1 - 0.75) x 40 and leaves the shield whole.
    enemyShield->onBulletCollision(bullet(player, 1, 40.0f));
    queenShield->onBulletCollision(bullet(player, 1, 40.0f));
    EXPECT_FLOAT_EQ(enemyShield->strength, 60.0f);
    EXPECT_FLOAT_EQ(queen->health, 490.0f);
    EXPECT_FLOAT_EQ(queenShield->strength, 100.0f);
    // Enemy bullets pass their own side's shields.
    enemyShield->onBulletCollision(bullet(enemy, 1, 40.0f));
    EXPECT_FLOAT_EQ(enemyShield->strength, 60.0f);
}

TEST_F(ShieldArmourTest, ArmourGroupsCountCoverAndSum) {
    game::AbsorberGroup first;
    game::AbsorberGroup second;
    // Ids are handed out in order of construction, so two groups made one after the other differ
    // by exactly 1.
    EXPECT_EQ(second.id, first.id + 1);
    game::ShipDesignPart a;
    a.squares = {Point(2.0f, 2.0f)};
    a.position = Point(0.0f, 0.0f);
    game::ShipDesignPart b;
    b.squares = {Point(3.0f, 2.0f)};
    b.position = Point(64.0f, 0.0f);
    // One part of 100 reports 100, not 99.
    first.addPart(&a, 100.0f);
    EXPECT_FLOAT_EQ(first.strength, 100.0f);
    EXPECT_EQ(a.absorberGroupId, first.id);
    // A part covers its own square and the eight around it, here columns 1 to 3 and rows 1 to 3.
    EXPECT_EQ(first.coveredSquares.size(), 9u);
    first.addPart(&b, 50.0f);
    EXPECT_FLOAT_EQ(first.strength, 150.0f);
    EXPECT_FLOAT_EQ(first.fullStrength, 150.0f);
    // The plain midpoint of the two part positions, 0 and 64. The strengths of 100 and 50 don't
    // pull it toward the stronger part.
    EXPECT_EQ(first.centre, Point(32.0f, 0.0f));
    // Two neighbouring squares: a 4 x 3 block, each square once.
    EXPECT_EQ(first.coveredSquares.size(), 12u);
    for (int c = 1; c <= 4; ++c) {
        for (int r = 1; r <= 3; ++r) {
            EXPECT_EQ(std::count(first.coveredSquares.begin(), first.coveredSquares.end(),
                                 Point(static_cast<float>(c), static_cast<float>(r))),
                      1)
                << c << "," << r;
        }
    }
    // Squares off the grid are not covered.
    game::ShipDesignPart corner;
    corner.squares = {Point(0.0f, 0.0f)};
    second.addPart(&corner, 10.0f);
    // Of the 3 x 3 block around (0, 0) only columns 0 and 1 and rows 0 and 1 lie on the grid,
    // which leaves 4.
    EXPECT_EQ(second.coveredSquares.size(), 4u);
    EXPECT_EQ(game::AbsorberGroup::squareKey(1, 2), 8);
}

}  // namespace
