// Ships built from designs: shields, armour groups and the routing of hits,
// weapon range, heading, path trimming, following the mothership, death with
// the modules, and the queen's hull bubble.
#include <gtest/gtest.h>

#include <cmath>

#include "game/battle/AbsorberGroup.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/BattleHud.h"
#include "game/battle/EnemyStrain.h"
#include "game/battle/GameLayer.h"
#include "game/battle/MotionBody.h"
#include "game/battle/ShieldEmitter.h"
#include "game/battle/ShipDesign.h"
#include "game/battle/ShipDesignPart.h"
#include "game/battle/ShipPart.h"
#include "game/battle/SteeringMath.h"
#include "game/shell/UnitType.h"
#include "game/units/EnemyQueen.h"
#include "game/units/FrigateShip.h"
#include "game/units/MotherShip.h"
#include "game/units/QueenReactor.h"
#include "support/DesignFixture.h"
#include "support/SetupBattle.h"

namespace {

using battle_fixture::SetupBattle;
using engine::Point;

// Starts a small battle from the fixture designs and checks how its ships behave: how their
// shields are built, which armour takes a hit, and how orders, waypoints and bullets change their
// state. SetUp picks out the mothership and a frigate, and the tests then call a ship's methods
// directly or let the battle run some ticks. Plates of one armour group share one live health,
// which the ship, its turrets and the defeat check depend on. Both ship pointers only borrow from
// the battle and end with it.
class SpaceShipTest : public ::testing::Test {
protected:
    void SetUp() override {
        battle = std::make_unique<SetupBattle>();
        battle->start();
        // The mothership is expected first in the list and the frigate second. A ship of another
        // kind gives null from the cast, and a fatal failure in SetUp keeps the test body from
        // running.
        mother = dynamic_cast<game::MotherShip*>(battle->layer().playerShips.at(0));
        frigate = dynamic_cast<game::FrigateShip*>(battle->layer().playerShips.at(1));
        ASSERT_NE(mother, nullptr);
        ASSERT_NE(frigate, nullptr);
    }
    void TearDown() override { battle.reset(); }

    // Keeps the order of the ship's module list, on which the hit test relies: plate 0 is in the
    // front group, plates 2 and 3 in the rear one.
    std::vector<game::ShipPart*> armour(const game::SpaceShip& ship) const {
        std::vector<game::ShipPart*> found;
        for (game::ShipPart* module : ship.parts) {
            if (module->unitType == game::UNIT_SHIP_PART_DAMAGE_ABSORBER) {
                found.push_back(module);
            }
        }
        return found;
    }

    std::unique_ptr<SetupBattle> battle;
    game::MotherShip* mother = nullptr;
    game::FrigateShip* frigate = nullptr;
};

TEST_F(SpaceShipTest, ShieldArcsFollowTheirGenerators) {
    ASSERT_EQ(mother->shieldEmitters.size(), 1u);
    const game::ShieldEmitter& bubble = *mother->shieldEmitters.front();
    EXPECT_TRUE(bubble.playerSide);
    EXPECT_FLOAT_EQ(bubble.strength, 200.0f);
    EXPECT_FLOAT_EQ(bubble.rechargeRate, 5.0f);
    ASSERT_EQ(bubble.outlines.size(), 1u);
    // fov 90, range 300: 18 points at 300 from the generator, from 45 degrees
    // on one side of its facing to 40 on the other.
    const std::vector<Point>& arc = bubble.outlines.front();
    // From 45 degrees on one side to 40 on the other is 85 degrees, or 17 gaps of 5. A point at
    // the far 45 would be the nineteenth and is left out.
    ASSERT_EQ(arc.size(), 18u);
    const Point generator(0.0f, 220.0f);
    for (const Point& p : arc) {
        EXPECT_NEAR(p.distanceTo(generator), 300.0f, 0.05f);
    }
    const Point facing(0.0f, 1.0f);
    EXPECT_NEAR(game::angleBetweenDegrees(arc.front() - generator, facing), 45.0f, 0.01f);
    EXPECT_NEAR(game::angleBetweenDegrees(arc.back() - generator, facing), 40.0f, 0.01f);
    EXPECT_TRUE(mother->motionBody->hasShieldBubbles);
    EXPECT_EQ(mother->motionBody->shieldSources.size(), 1u);
    // No generator, no bubble, and the flag all the same.
    EXPECT_TRUE(frigate->shieldEmitters.empty());
    EXPECT_TRUE(frigate->motionBody->hasShieldBubbles);
}

TEST_F(SpaceShipTest, HitsGoToTheNearestGroupWithHealth) {
    const std::vector<game::ShipPart*> plates = armour(*mother);
    ASSERT_EQ(plates.size(), 4u);
    // The rear group (50) takes a hit of 30 at its first plate, then 30 more: 0, not -10.
    mother->lastHitPoint = plates[2]->getWorldPosition();
    mother->takeDamage(30.0f, nullptr);
    // The hit was at plate 2 but is read at plate 3, which shows that the two share one health: 50
    // - 30 = 20.
    EXPECT_FLOAT_EQ(plates[3]->designPart->groupHealthLive, 20.0f);
    mother->takeDamage(30.0f, nullptr);
    EXPECT_FLOAT_EQ(plates[2]->designPart->groupHealthLive, 0.0f);
    EXPECT_FLOAT_EQ(plates[3]->designPart->groupHealthLive, 0.0f);
    // An empty group draws no more hits: the next lands on the front group.
    mother->takeDamage(10.0f, nullptr);
    // 100 - 10 = 90. The 10 left over from the second rear hit were dropped and not passed on, or
    // this would read 80.
    EXPECT_FLOAT_EQ(plates[0]->designPart->groupHealthLive, 90.0f);
    mother->updateHealthFromAbsorbers();
    // The ship's health is the sum over its groups, 90 + 0, and its maximum the sum of theirs,
    // 200.
    EXPECT_FLOAT_EQ(mother->health, 90.0f);
    EXPECT_FLOAT_EQ(mother->maxHealth, 200.0f);

    // Turrets link to the nearest armour plate; a turret whose armour is gone is disabled.
    for (game::ShipPart* module : mother->parts) {
        if (module->isTurret()) {
            ASSERT_NE(module->linkedArmour, nullptr);
        }
    }
    // The modules set their disabled flag as the battle runs, so a few ticks have to pass before
    // it is read.
    battle->runTicks(2);
    for (game::ShipPart* module : mother->parts) {
        if (module->isTurret()) {
            EXPECT_EQ(module->disabled, module->linkedArmour->designPart->groupHealthLive <= 0.0f);
        }
    }

    // The last group emptied: a second later the ship dies with its modules.
    mother->takeDamage(1000.0f, nullptr);
    // After one tick the ship is dying but not dead; the 121 ticks that follow carry it past the
    // second it takes to die.
    battle->runTicks(1);
    EXPECT_TRUE(mother->isDying());
    EXPECT_FALSE(mother->isDead);
    battle->runTicks(121);
    EXPECT_TRUE(mother->isDead);
    for (const game::ShipPart* module : mother->parts) {
        EXPECT_TRUE(module->isDead);
    }
    EXPECT_GT(battle->layer().defeatTime, 0.0f);
}

TEST_F(SpaceShipTest, WeaponRangeHeadingAndPathTrimming) {
    // The large turret's range; a ship with small turrets only gets 8000.
    EXPECT_FLOAT_EQ(mother->minWeaponRange, 2400.0f);
    EXPECT_FALSE(mother->noQueenWeapons);
    game::ShipDesignPart* large = nullptr;
    for (game::ShipDesignPart* part : mother->designParts) {
        if (part->partId == design_fixture::partLargeTurret) {
            large = part;
        }
    }
    ASSERT_NE(large, nullptr);
    // The range is worked out from the part numbers of the design. With the large turret turned
    // into a small one no weapon is left that can attack queens, so the range falls back to 8000
    // and the flag is set.
    large->partId = design_fixture::partSmallTurret;
    mother->computeMinWeaponRange();
    EXPECT_FLOAT_EQ(mother->minWeaponRange, 8000.0f);
    EXPECT_TRUE(mother->noQueenWeapons);
    large->partId = design_fixture::partLargeTurret;

    // Heading 0 points along +y and 90 along +x, so headings turn clockwise.
    for (auto [heading, expected] : {std::pair{0.0f, Point(0.0f, 1.0f)}, {90.0f, Point(1.0f, 0.0f)}}) {
        frigate->setPositionAndAngle(frigate->getPosition(), heading);
        // The facing vector is renewed in update; a step of zero time does that without moving the
        // ship on.
        frigate->update(0.0f);
        EXPECT_NEAR(frigate->facingVector.x, expected.x, 1e-5f);
        EXPECT_NEAR(frigate->facingVector.y, expected.y, 1e-5f);
    }

    // Radius 40: 19 away is passed, 21 stays unless 160 further behind than the ship.
    frigate->radius = 40.0f;
    const Point at = frigate->getPosition();
    frigate->pathPoints = {at + Point(19.0f, 0.0f), at + Point(0.0f, 21.0f), at + Point(0.0f, 1000.0f)};
    frigate->advanceWaypoints();
    ASSERT_EQ(frigate->pathPoints.size(), 2u);
    EXPECT_EQ(frigate->pathPoints.front(), at + Point(0.0f, 21.0f));
    // This point is 170 away, too far to be passed by nearness. But from it to the next point is
    // 1170 and from the ship only 1000, a difference of 170, which is more than 160, so the ship
    // has already gone by.
    frigate->pathPoints = {at + Point(0.0f, -170.0f), at + Point(0.0f, 1000.0f)};
    frigate->advanceWaypoints();
    EXPECT_EQ(frigate->pathPoints.size(), 1u);
}

TEST_F(SpaceShipTest, OrdersAgainstAQueen) {
    struct Messages : game::PlainBattleHud {
        void showBattleMessage(const std::string& text, float) override { shown.push_back(text); }
        std::vector<std::string> shown;
    } hud;
    battle->layer().hud = &hud;
    game::BattleQueen* queen = dynamic_cast<game::BattleQueen*>(game::liveQueens.front());
    ASSERT_NE(queen, nullptr);
    // Far away: an attack order sends the ship to a point within reach.
    frigate->noQueenWeapons = true;
    frigate->attackPointedEnemy(queen);
    EXPECT_EQ(frigate->escortTarget, queen);
    EXPECT_EQ(frigate->orderState, 0);
    ASSERT_EQ(frigate->waypoints.size(), 1u);
    // The reach is measured from the queen's edge, so her radius is added to the weapon range.
    EXPECT_LT(frigate->waypoints.front().distanceTo(queen->getPosition()), queen->radius + frigate->minWeaponRange);
    ASSERT_EQ(hud.shown.size(), 1u);
    EXPECT_EQ(hud.shown.front(), "this ship has no weapons that can attack queens!");
    EXPECT_EQ(queen->attackers.size(), 1u);
    // Already in reach: no move, no warning.
    frigate->clearOrders();
    EXPECT_TRUE(queen->attackers.empty());
    // 100 beyond the queen's edge lies well within weapon range, so the order needs no waypoint.
    frigate->setPositionAndAngle(queen->getPosition() + Point(queen->radius + 100.0f, 0.0f), 0.0f);
    frigate->attackPointedEnemy(queen);
    EXPECT_TRUE(frigate->waypoints.empty());
    EXPECT_EQ(hud.shown.size(), 1u);
    // The message recorder is a local of this test while the battle lives until TearDown, so the
    // layer must let go of it first.
    battle->layer().hud = nullptr;
}

TEST_F(SpaceShipTest, HitsRecordTheShooterAndBulletsThatStruckAreIgnored) {
    // A bullet reduced to what the ships ask of it: its type, who fired it and when it struck. A
    // negative time means that it has not struck yet.
    struct Shot : game::GameObject {
        Shot(int32_t type, game::GameObject* by, float struck) : shooter(by), hitAt(struck) { unitType = type; }
        game::GameObject* shooterOf() const override { return shooter; }
        float bulletHitTime() const override { return hitAt; }
        game::GameObject* shooter;
        float hitAt;
    };
    game::SpaceShip* queen = dynamic_cast<game::SpaceShip*>(game::liveQueens.front());
    ASSERT_NE(queen, nullptr);
    Shot enemyShot(game::UNIT_ENEMY_BULLET, queen, -1.0f);
    frigate->onBulletCollision(&enemyShot);
    EXPECT_TRUE(frigate->hitFlag);
    EXPECT_EQ(frigate->hitAttacker, queen);
    Shot ourShot(game::UNIT_FRIENDLY_BULLET, frigate, -1.0f);
    queen->onBulletCollision(&ourShot);
    EXPECT_EQ(queen->hitAttacker, frigate);
    // The queen takes the damage into her reactor, unless the bullet already struck.
    auto* enemyQueen = dynamic_cast<game::EnemyQueen*>(queen);
    ASSERT_NE(enemyQueen, nullptr);
    ASSERT_FALSE(enemyQueen->reactors.empty());
    const float before = enemyQueen->reactors.front()->health;
    Shot spent(game::UNIT_FRIENDLY_BULLET, frigate, 3.0f);
    // This bullet struck at time 3, so its damage is ignored and the reactor keeps its health.
    queen->takeDamage(10.0f, &spent);
    EXPECT_EQ(enemyQueen->reactors.front()->health, before);
    // The same shot has already been through onBulletCollision, but its hit time is still -1, so
    // the full 10 count.
    queen->takeDamage(10.0f, &ourShot);
    EXPECT_EQ(enemyQueen->reactors.front()->health, before - 10.0f);
}

TEST_F(SpaceShipTest, FollowingTheMothershipMovesTrailsToo) {
    frigate->createEngineTrail(0.0f, -90.0f);
    ASSERT_EQ(frigate->trails.size(), 1u);
    EXPECT_EQ(frigate->trails.front()->points.size(), 70u);
    const Point before = frigate->getPosition() - mother->getPosition();
    // Turned away from 0 first, so that the angle check below shows that the move sets the heading
    // back.
    frigate->setPositionAndAngle(frigate->getPosition(), 33.0f);
    frigate->moveWithMotherShip(1000.0f, 2000.0f);
    // The arguments are the mothership's new place, and the frigate keeps its old offset from her.
    EXPECT_EQ(frigate->getPosition(), before + Point(1000.0f, 2000.0f));
    EXPECT_EQ(frigate->getAngle(), 0.0f);
    for (const Point& p : frigate->trails.front()->points) {
        // All 70 trail points are gathered at the ship, or the trail would stretch across the
        // whole jump.
        EXPECT_EQ(p, frigate->getPosition());
    }
}

TEST_F(SpaceShipTest, QueenBubbleFollowsTheHull) {
    game::EnemyStrain strain;
    strain.health = 2000.0f;
    auto* queen = new battle_fixture::SetupQueen(nullptr);
    queen->strain = &strain;
    queen->createShields();
    ASSERT_EQ(queen->shieldEmitters.size(), 1u);
    const game::ShieldEmitter& bubble = *queen->shieldEmitters.front();
    EXPECT_FLOAT_EQ(bubble.strength, 500.0f);
    EXPECT_FLOAT_EQ(bubble.maxStrength, 500.0f);
    EXPECT_FLOAT_EQ(bubble.rechargeRate, 0.0f);
    EXPECT_FALSE(bubble.playerSide);
    ASSERT_FALSE(bubble.outlines.empty());
    // About 170 beyond the hull (radius 600 about its centre), open near its start.
    std::size_t points = 0;
    for (const std::vector<Point>& line : bubble.outlines) {
        for (const Point& p : line) {
            // 600 of hull plus about 170 gives 770; the tolerance of 25 allows for an outline that
            // follows the hull only roughly.
            EXPECT_NEAR(std::hypot(p.x, p.y), 770.0f, 25.0f);
            ++points;
        }
    }
    // Without this the loop above would pass even if the outlines held hardly any points.
    EXPECT_GT(points, 20u);
    const std::vector<Point>& line = bubble.outlines.front();
    EXPECT_GT(line.front().distanceTo(line.back()), 1.0f);
    // The strain is a local of this test, so the queen must not keep pointing at it once the test
    // ends.
    queen->strain = nullptr;
}

}  // namespace
