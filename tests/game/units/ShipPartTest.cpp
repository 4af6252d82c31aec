// The shared module machinery (candidates, the four choice modes, arcs and
// reach, turning, disabling by broken armour) and the non-weapon modules.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "ModuleTestSupport.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/GameLayer.h"
#include "game/battle/ShieldEmitter.h"
#include "game/battle/ShipDesignPart.h"
#include "game/catalogue/PartSize.h"
#include "game/shell/UnitType.h"
#include "game/units/DamageAbsorber.h"
#include "game/units/Radar.h"
#include "game/units/ShieldGenerator.h"
#include "game/units/ShipEngine.h"
#include "game/units/ShipReactor.h"
#include "game/units/TurretBasic.h"
#include "support/BattleTestSupport.h"

namespace {

using engine::Point;
using module_test::TestShip;

// Each test builds its own ship. The gun is given the address of the member spec, so playerGun
// should not be called again while an earlier gun's values still matter.
class ShipPartTest : public battle_test::BattleTest {
protected:
    // A player ship at the origin facing +y with one gun.
    game::TurretBasic* playerGun(float fov = 360.0f, float range = 5000.0f, bool large = true) {
        ship = new TestShip(*layer_, game::UNIT_FIGHTER_SHIP, Point(0.0f, 0.0f));
        spec = module_test::gunSpec(20.0f, 2000.0f, 0.5f, range, fov, large);
        auto* gun = ship->mount(new game::TurretBasic(ship, &spec, Point(), 0.0f));
        // Tests call selection directly, without a tick, so the arc has to be set from the ship's
        // heading here.
        gun->updateArc();
        return gun;
    }
    // Health comes before hull here, the reverse of TestShip's constructor; a swapped pair still
    // compiles, as both are floats.
    TestShip* target(int32_t type, Point at, float health = 100.0f, float hull = 50.0f) {
        return new TestShip(*layer_, type, at, 0.0f, hull, health);
    }

    TestShip* ship = nullptr;
    game::PartSpec spec;
};

TEST_F(ShipPartTest, ChoiceModesPickByDistanceOrHealth) {
    game::TurretBasic* gun = playerGun();
    TestShip* strong = target(game::UNIT_ENEMY_RECON_SHIP, Point(0.0f, 1000.0f), 300.0f);
    TestShip* weak = target(game::UNIT_ENEMY_RECON_SHIP, Point(0.0f, 2000.0f), 100.0f);
    // This ship lies between the others both in distance, 1500, and in health, 200, so none of the
    // four modes may pick it.
    target(game::UNIT_ENEMY_RECON_SHIP, Point(1500.0f, 0.0f), 200.0f);
    // Not targets of a player gun: its own side and a planet.
    target(game::UNIT_FRIGATE_SHIP, Point(0.0f, 300.0f));
    target(game::UNIT_PLANET, Point(0.0f, 400.0f));
    const struct {
        int32_t mode;
        TestShip* expected;
    } table[] = {
        {game::TargetStrongest, strong},
        {game::TargetWeakest, weak},
        {game::TargetClosest, strong},
        {game::TargetFurthest, weak},
    };
    for (const auto& row : table) {
        gun->targetMode = row.mode;
        // An old choice time puts the gun past its retarget interval, so selectTarget chooses
        // afresh instead of keeping the last row's target.
        gun->lastTargetingTime = -10.0f;
        gun->selectTarget();
        EXPECT_EQ(gun->currentTarget, row.expected) << "mode " << row.mode;
        EXPECT_EQ(gun->candidates.size(), 3u);
    }
    // Within the retarget interval nothing changes; a dead target forces a choice.
    gun->targetMode = game::TargetClosest;
    // The last row left weak, the furthest, as target. The closest would be strong, but with the
    // time set to now the old choice stands.
    gun->lastTargetingTime = game::battleClock;
    gun->selectTarget();
    EXPECT_EQ(gun->currentTarget, weak);
    weak->kill();
    gun->selectTarget();
    EXPECT_EQ(gun->currentTarget, strong);
}

TEST_F(ShipPartTest, AttackOrdersNarrowTheChoiceOnlyWhenInReach) {
    game::TurretBasic* gun = playerGun();
    TestShip* near = target(game::UNIT_ENEMY_RECON_SHIP, Point(0.0f, 1000.0f));
    TestShip* ordered = target(game::UNIT_ENEMY_RECON_SHIP, Point(0.0f, 3000.0f));
    TestShip* faraway = target(game::UNIT_ENEMY_RECON_SHIP, Point(0.0f, 9000.0f));
    // The ordered ship at 3000 lies within the 5000 range and beats near at 1000, which is what
    // this gun picks below once no order counts.
    ship->attackList = {ordered};
    gun->lastTargetingTime = -10.0f;
    gun->selectTarget();
    EXPECT_EQ(gun->currentTarget, ordered);
    // 9000 is out of range, so the order is dropped and the choice falls back to the two ships in
    // reach rather than leaving the gun idle.
    ship->attackList = {faraway};
    gun->lastTargetingTime = -10.0f;
    gun->selectTarget();
    EXPECT_EQ(gun->currentTarget, near);
    EXPECT_EQ(gun->candidates.size(), 2u);
}

TEST_F(ShipPartTest, ReachUsesTheEdgeAndAStrictArc) {
    game::TurretBasic* gun = playerGun(90.0f, 5000.0f);
    // Edge inside range: 5100 away with radius 200.
    TestShip* edge = target(game::UNIT_ENEMY_RECON_SHIP, Point(0.0f, 5100.0f), 100.0f, 200.0f);
    // Exactly 45 degrees off a 90-degree arc: out; 44 degrees: in.
    const float r44 = 44.0f * 3.14159265f / 180.0f;
    target(game::UNIT_ENEMY_RECON_SHIP, Point(1000.0f, 1000.0f));
    // The minus sign puts this ship left of the facing, at about (-695, 719), so the arc is tested
    // on both sides.
    TestShip* inside = target(game::UNIT_ENEMY_RECON_SHIP, Point(-std::sin(r44), std::cos(r44)) * 1000.0f);
    edge->radius = 200.0f;
    gun->collectCandidates();
    // The lists are compared in order, so the ships must also come out as they were made: edge,
    // then inside.
    EXPECT_EQ(gun->inReach, (std::vector<game::GameObject*>{edge, inside}));
    // A point has no radius: 5001 is out, though the ship at 5100 is in because its edge is at
    // 5100 - 200 = 4900.
    EXPECT_TRUE(gun->isOutOfReach(Point(0.0f, 5001.0f)));
    EXPECT_TRUE(gun->isOutOfReach(Point(1000.0f, 10.0f)));
    EXPECT_FALSE(gun->isOutOfReach(Point(10.0f, 1000.0f)));
    gun->fieldOfView = 360.0f;
    gun->collectCandidates();
    EXPECT_EQ(gun->inReach.size(), 3u);
    // The arc turns with the ship: heading 90 (clockwise) faces +x.
    ship->setPositionAndAngle(Point(), 90.0f);
    // No tick runs here, so the arc is brought up to date by hand; heading 90 gives (sin 90, cos
    // 90) = (1, 0).
    gun->updateArc();
    EXPECT_NEAR(gun->facing.x, 1.0f, 1e-5f);
    EXPECT_NEAR(gun->facing.y, 0.0f, 1e-5f);
}

TEST_F(ShipPartTest, EnemyPartsTakeTheFirstInListAndSmallGunsSkipQueens) {
    TestShip* enemy = new TestShip(*layer_, game::UNIT_ENEMY_RECON_SHIP, Point(0.0f, 0.0f));
    spec = module_test::gunSpec(20.0f, 2000.0f, 0.5f, 5000.0f);
    auto* gun = enemy->mount(new game::TurretBasic(enemy, &spec, Point(), 0.0f));
    gun->selectsOwnTargets = true;
    gun->targetMode = game::TargetFurthest;
    // Made first, the frigate heads the list although the mother ship is nearer, 1000 against
    // 3000.
    TestShip* frigate = target(game::UNIT_FRIGATE_SHIP, Point(0.0f, 3000.0f));
    target(game::UNIT_MOTHER_SHIP, Point(0.0f, 1000.0f));
    gun->updateArc();
    gun->lastTargetingTime = -10.0f;
    gun->selectTarget();
    EXPECT_EQ(gun->currentTarget, frigate);
    // Left alive, this recon ship would be a valid target for the player gun below and spoil the
    // empty result.
    enemy->kill();

    // A one-square player gun with only a queen in reach chooses nothing.
    game::TurretBasic* small = playerGun(360.0f, 5000.0f, false);
    EXPECT_TRUE(small->ignoresQueens);
    target(game::UNIT_ENEMY_QUEEN, Point(500.0f, 0.0f));
    small->lastTargetingTime = -10.0f;
    small->selectTarget();
    EXPECT_EQ(small->currentTarget, nullptr);
}

TEST_F(ShipPartTest, TurningSlowsNearTheAimAndTakesTheShortWay) {
    game::TurretBasic* gun = playerGun();
    const float dt = 1.0f / 120.0f;
    const float off = 2.5f * 3.14159265f / 180.0f;
    float rotation = 0.0f;
    // Aim 2.5 degrees clockwise of +y: a turn of 100 * dt * 0.5.
    float error = gun->turnTowards(dt, rotation, Point(0.0f, 1.0f), Point(std::sin(off), std::cos(off)));
    // The return value is the error before the turn, in degrees, while rotation is changed in
    // place.
    EXPECT_NEAR(error, 2.5f, 1e-3f);
    EXPECT_NEAR(rotation, 0.41667f, 1e-4f);
    // Counter-clockwise aims turn the other way; opposite aims turn clockwise.
    rotation = 0.0f;
    gun->turnTowards(dt, rotation, Point(0.0f, 1.0f), Point(-1.0f, 0.0f));
    EXPECT_NEAR(rotation, -100.0f * dt, 1e-4f);
    rotation = 0.0f;
    // Both ways round are 180 degrees here, so one sign has to be chosen; positive is clockwise.
    error = gun->turnTowards(dt, rotation, Point(0.0f, 1.0f), Point(0.0f, -1.0f));
    EXPECT_NEAR(error, 180.0f, 1e-3f);
    EXPECT_GT(rotation, 0.0f);
    // Heavy guns turn at 180 a second; lasers slow down within 15 degrees.
    gun->playerControlled = true;
    rotation = 0.0f;
    gun->turnTowards(dt, rotation, Point(0.0f, 1.0f), Point(1.0f, 0.0f));
    EXPECT_NEAR(rotation, 1.5f, 1e-4f);
    // The laser's slowing comes from the unit type passed here, not from a subclass: 10 of 15
    // degrees gives two thirds of 0.8333, about 0.5556.
    game::ShipPart laser(ship, &spec, game::UNIT_SHIP_PART_TURRET_LASER, Point(), 0.0f);
    const float ten = 10.0f * 3.14159265f / 180.0f;
    rotation = 0.0f;
    laser.turnTowards(dt, rotation, Point(0.0f, 1.0f), Point(std::sin(ten), std::cos(ten)));
    EXPECT_NEAR(rotation, 100.0f * dt * 2.0f / 3.0f, 1e-4f);
}

TEST_F(ShipPartTest, BrokenArmourDisablesAGunForGood) {
    game::TurretBasic* gun = playerGun();
    game::PartSpec plateSpec = module_test::moduleSpec(game::UNIT_SHIP_PART_DAMAGE_ABSORBER, 0);
    auto* plate = ship->mount(new game::DamageAbsorber(ship, &plateSpec, Point(0.0f, -64.0f)));
    game::ShipDesignPart record;
    record.groupHealthMax = 100.0f;
    record.groupHealthLive = 50.0f;
    plate->designPart = &record;
    gun->linkedArmour = plate;
    run();
    EXPECT_FALSE(gun->disabled);
    // Opacity follows the health left: 50 of 100 is half of 255, 127.5, cut to 127.
    EXPECT_EQ(plate->overlayOpacity, 127);
    record.groupHealthLive = 0.0f;
    tick();
    EXPECT_TRUE(gun->disabled);
    EXPECT_EQ(plate->overlayOpacity, 0);
    // Refilling the group shows that the state is latched and not worked out anew from the health
    // each tick.
    record.groupHealthLive = 100.0f;
    tick();
    EXPECT_TRUE(gun->disabled);
}

TEST_F(ShipPartTest, ModulesAnimateAndSetTheShipsTrails) {
    ship = new TestShip(*layer_, game::UNIT_FIGHTER_SHIP, Point());
    game::PartSpec wide = module_test::moduleSpec(game::UNIT_SHIP_PART_ENGINE, game::PART_SIZE_THREE_BY_THREE);
    game::PartSpec narrow = module_test::moduleSpec(game::UNIT_SHIP_PART_ENGINE, game::PART_SIZE_TWO_BY_TWO);
    ship->mount(new game::ShipEngine(ship, &wide, Point(0.0f, -200.0f)));
    EXPECT_EQ(ship->trailWidth, 35);
    ASSERT_EQ(ship->trails.size(), 1u);
    // The trail sits at the engine's rear: 20 in from its back edge.
    EXPECT_FLOAT_EQ(ship->trails.front()->mount.y, -200.0f + 20.0f - 96.0f);
    ship->mount(new game::ShipEngine(ship, &narrow, Point(100.0f, -200.0f)));
    // The width is the ship's, not each trail's: the narrow engine mounted last takes it from 35
    // to 20.
    EXPECT_EQ(ship->trailWidth, 20);
    EXPECT_EQ(ship->trails.size(), 2u);

    game::PartSpec big = module_test::moduleSpec(game::UNIT_SHIP_PART_REACTOR, game::PART_SIZE_FOUR_BY_FOUR);
    game::PartSpec small = module_test::moduleSpec(game::UNIT_SHIP_PART_REACTOR, game::PART_SIZE_TWO_BY_TWO);
    auto* bigReactor = ship->mount(new game::ShipReactor(ship, &big, Point()));
    auto* smallReactor = ship->mount(new game::ShipReactor(ship, &small, Point()));
    EXPECT_FALSE(bigReactor->hasForwardSpinner);
    EXPECT_TRUE(smallReactor->hasForwardSpinner);

    game::PartSpec dishSpec = module_test::moduleSpec(game::UNIT_SHIP_PART_RADAR, 0);
    auto* radar = ship->mount(new game::Radar(ship, &dishSpec, Point()));
    game::PartSpec shieldSpec = module_test::moduleSpec(game::UNIT_SHIP_PART_SHIELD_GENERATOR, 0);
    shieldSpec.shield_max_value = 100.0f;
    auto* generator = ship->mount(new game::ShieldGenerator(ship, &shieldSpec, Point(), 0.0f));
    // Shields are made from the mounted generators, so this comes after the mount; it also gives
    // the generator its emitter.
    ship->createShields();
    ASSERT_NE(generator->shieldEmitter, nullptr);
    radar->setDisabled(true);
    // Disabling holds the small reactor at 0, while the disabled radar keeps turning.
    smallReactor->setDisabled(true);
    run();
    // Angles are compared as differences, since run() may already have moved them.
    const float dish = radar->dishAngle;
    const float spinner = generator->spinnerAngle;
    const float forward = bigReactor->forwardSpin;
    ticks(12);
    // 12 ticks of 1/120 s: the dish 18 degrees (also when disabled), the
    // spinner 36 while its shield holds, the reactor half a degree a tick.
    EXPECT_NEAR(radar->dishAngle - dish, 18.0f, 1e-3f);
    EXPECT_NEAR(generator->spinnerAngle - spinner, 36.0f, 1e-3f);
    EXPECT_NEAR(bigReactor->forwardSpin - forward, 6.0f, 1e-4f);
    EXPECT_FLOAT_EQ(smallReactor->forwardSpin, 0.0f);
    generator->shieldEmitter->switchedOff = true;
    ticks(12);
    // The spinner may make one more step after the shield goes: 36 / 12 = 3 degrees a tick, so 36
    // + 3 = 39 and a little for rounding.
    EXPECT_LE(generator->spinnerAngle - spinner, 39.01f);
}

}  // namespace
