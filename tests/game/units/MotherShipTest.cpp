// The mothership in the set-up battle: the power core and its commands, the
// speed of its design, its starting health, repair mode paid in metal, the
// two-stage death, and the move and facing orders.
#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <string>
#include <vector>

#include "FleetTestSupport.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/CollisionWorld.h"
#include "game/battle/GameLayer.h"
#include "game/battle/MotionBody.h"
#include "game/battle/ShieldEmitter.h"
#include "game/battle/ShipDesign.h"
#include "game/battle/ShipDesignPart.h"
#include "game/battle/ShipPart.h"
#include "game/shell/FleetSlot.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/UnitType.h"
#include "game/units/FrigateShip.h"
#include "game/units/MotherShip.h"
#include "support/DesignFixture.h"

namespace {

using engine::Point;
using fleet_test::FleetTest;
using game::MotherShip;

using MotherShipTest = FleetTest;

TEST_F(MotherShipTest, CoreCommandsNeedAFullCoreThatRestsTwoSecondsAfterwards) {
    // Not yet full: refused, nothing spent, nothing told to the power panel.
    EXPECT_FALSE(mother->executeCoreCommand(MotherShip::commandShield));
    EXPECT_EQ(hud.messages, std::vector<std::string>{"core not charged!/3"});
    EXPECT_TRUE(hud.calls.empty());
    EXPECT_FLOAT_EQ(mother->lastCoreCommandTime, -1.0f);

    // Full after the recharge duration, announced once.
    runFor(coreSeconds + 0.05f);
    EXPECT_FLOAT_EQ(mother->coreCharge, 1.0f);
    EXPECT_EQ(hud.calls, std::vector<std::string>{"core ready"});

    // The shield command fills the weakened bubble and spends the core.
    game::ShieldEmitter& bubble = *mother->shieldEmitters.at(0);
    bubble.strength = 20.0f;
    hud.calls.clear();
    ASSERT_TRUE(mother->executeCoreCommand(MotherShip::commandShield));
    EXPECT_FLOAT_EQ(bubble.strength, bubble.maxStrength);
    EXPECT_EQ(hud.messages.back(), "shield charged/2");
    EXPECT_EQ(hud.calls, (std::vector<std::string>{"command 1", "hide reminder"}));
    EXPECT_FLOAT_EQ(mother->coreCharge, 0.0f);
    const float spentAt = game::battleClock;
    EXPECT_FLOAT_EQ(mother->lastCoreCommandTime, spentAt);
    EXPECT_FLOAT_EQ(battle->layer().lastCoreCommandTime, spentAt);

    // No charge during the 2 s after the command, then charging again.
    runFor(1.9f);
    EXPECT_FLOAT_EQ(mother->coreCharge, 0.0f);
    EXPECT_FALSE(mother->executeCoreCommand(MotherShip::commandEngines));
    runFor(0.3f);
    EXPECT_FLOAT_EQ(mother->lastCoreCommandTime, -1.0f);
    EXPECT_GT(mother->coreCharge, 0.0f);
    EXPECT_LT(mother->coreCharge, 0.15f);
}

TEST_F(MotherShipTest, EachCommandKindSpendsTheCoreItsOwnWay) {
    // The weapons command completes the turrets' charge regeneration.
    mother->coreCharge = 1.0f;
    ASSERT_TRUE(mother->executeCoreCommand(MotherShip::commandWeapons));
    int turrets = 0;
    for (const game::ShipPart* part : mother->parts) {
        if (part->isTurret()) {
            EXPECT_DOUBLE_EQ(part->chargeRegenProgress, static_cast<double>(part->chargeRegenDuration));
            ++turrets;
        }
    }
    EXPECT_EQ(turrets, 2);
    EXPECT_EQ(hud.messages.back(), "weapons charged/2");

    // The engines command stamps its time.
    mother->coreCharge = 1.0f;
    ASSERT_TRUE(mother->executeCoreCommand(MotherShip::commandEngines));
    EXPECT_FLOAT_EQ(mother->engineCommandTime, game::battleClock);
    EXPECT_EQ(hud.messages.back(), "engine hyperdrive/2");

    // A ship without shield bubbles keeps its charge on the shield command.
    mother->coreCharge = 1.0f;
    const std::vector<game::ShieldEmitter*> bubbles = mother->shieldEmitters;
    mother->shieldEmitters.clear();
    EXPECT_FALSE(mother->executeCoreCommand(MotherShip::commandShield));
    EXPECT_EQ(hud.messages.back(), "ship has no shield/2");
    EXPECT_FLOAT_EQ(mother->coreCharge, 1.0f);
    mother->shieldEmitters = bubbles;
    EXPECT_EQ(hud.calls, (std::vector<std::string>{"command 2", "hide reminder", "command 0", "hide reminder"}));
}

TEST_F(MotherShipTest, WarpCoreIsFullAfterTwentySeconds) {
    runFor(10.0f);
    EXPECT_NEAR(mother->warpCoreCharge, 0.5f, 0.01f);
    runFor(10.5f);
    EXPECT_FLOAT_EQ(mother->warpCoreCharge, 1.0f);
}

TEST_F(MotherShipTest, DeathWaitsOneSecondWithAFlashThenDeclaresDefeat) {
    const Point at = mother->getPosition();
    mother->kill();
    const float started = game::battleClock;
    EXPECT_TRUE(mother->isDying());
    EXPECT_FLOAT_EQ(mother->deathFlashTime, started);
    // A second kill within the second changes nothing.
    runFor(0.5f);
    mother->kill();
    EXPECT_FALSE(mother->isDead);
    EXPECT_FLOAT_EQ(mother->deathDelayStart, started);
    EXPECT_LE(battle->layer().defeatTime, 0.0f);
    // The hull left the map during the flash.
    EXPECT_TRUE(mother->deathFlashParked);
    EXPECT_GT(mother->getPosition().distanceTo(at), 10000.0f);
    EXPECT_EQ(mother->getPosition(), game::battleParkingPoint());
    // The fade reaches 0 a second after the first kill: dead, with the defeat.
    battle->runUntil(started + 1.02f);
    EXPECT_TRUE(mother->isDead);
    EXPECT_GT(battle->layer().defeatTime, 0.0f);
    for (const game::ShipPart* part : mother->parts) {
        EXPECT_TRUE(part->isDead);
    }
}

TEST_F(MotherShipTest, MoveAndFacingOrders) {
    // With Ctrl the pointer's place joins the waypoints.
    hud.ctrlHeld = true;
    mother->waypoints = {mother->getPosition() + Point(5000.0f, 0.0f)};
    mother->onMoveOrder();
    EXPECT_EQ(mother->waypoints.size(), 2u);
    EXPECT_EQ(mother->orderState, 2);

    // A facing order points from the last waypoint along the drag, four radii out.
    hud.dragDirection = Point(0.0f, 1.0f);
    mother->onFacingOrder();
    EXPECT_EQ(mother->facingPoint, mother->waypoints.back() + Point(0.0f, 4.0f * mother->radius));
    EXPECT_FLOAT_EQ(mother->facingArrowTime, game::gameTime);
    EXPECT_FALSE(mother->facingCleared);
    hud.dragDirection = Point();
    mother->onFacingOrder();
    EXPECT_TRUE(mother->facingCleared);

    // Without Ctrl the stored move target stays, the facing goes and the attack switch goes off.
    hud.ctrlHeld = false;
    mother->waypoints = {Point(1.0f, 2.0f)};
    mother->onMoveOrder();
    EXPECT_EQ(mother->waypoints, std::vector<Point>{Point(1.0f, 2.0f)});
    EXPECT_EQ(mother->facingPoint, Point());
    EXPECT_EQ(hud.calls.back(), "attack switch off");
}

TEST_F(MotherShipTest, HoverLinesShowHullShieldAndTheHoveredPart) {
    mother->health = 50.0f;
    mother->maxHealth = 200.0f;
    game::ShieldEmitter& bubble = *mother->shieldEmitters.at(0);
    bubble.strength = bubble.maxStrength;
    game::ShipHoverInfo info = mother->hoverInfo();
    EXPECT_EQ(info.title, "MOTHERSHIP");
    EXPECT_EQ(info.hull.text, "hull: 25%");
    EXPECT_EQ(info.shield.text, "shield: 100%");
    EXPECT_EQ(info.shield.color, (engine::RgbColor{0, 255, 0}));
    EXPECT_FALSE(info.partName.shown);

    game::ShipPart* turret = nullptr;
    game::ShipPart* plate = nullptr;
    for (game::ShipPart* part : mother->parts) {
        if (part->isTurret() && turret == nullptr) {
            turret = part;
        } else if (part->unitType == game::UNIT_SHIP_PART_DAMAGE_ABSORBER && plate == nullptr) {
            plate = part;
        }
    }
    ASSERT_NE(turret, nullptr);
    ASSERT_NE(plate, nullptr);
    struct Case {
        game::ShipPart* part;
        float highlight;
        bool disabled;
        const char* state;
    };
    plate->designPart->groupHealthLive = 40.0f;
    for (const Case& c : {Case{turret, 0.5f, false, nullptr}, Case{turret, 0.55f, false, "ACTIVE"},
                          Case{turret, 1.0f, true, "DISABLED"}, Case{plate, 1.0f, false, "40%"}}) {
        hud.hovered = c.part;
        hud.hoverHighlight = c.highlight;
        c.part->disabled = c.disabled;
        info = mother->hoverInfo();
        EXPECT_EQ(info.partState.shown, c.state != nullptr);
        EXPECT_EQ(info.partName.shown, c.state != nullptr);
        if (c.state != nullptr) {
            EXPECT_EQ(info.partState.text, c.state);
        }
    }
    EXPECT_EQ(mother->infoText(), "MOTHERSHIP\nhull: 25%\nshield: 100%\n" + info.partName.text + "\n40%");
    hud.hovered = nullptr;
}

// Repairs cost the ship's share of its fleet slot's build cost.
class MotherShipRepairTest : public FleetTest {
protected:
    void SetUp() override {
        FleetTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        game::PlayerProfile& profile = battle->player().profile();
        profile.fleetSlots[0].buildCost = 800.0f;
        // The destroyer of slot 0 beside the mothership, its one armour group at 20 of 80.
        const Point beside = mother->getPosition() + Point(mother->radius + frigate->radius + 500.0f, 0.0f);
        frigate->homePosition = beside;
        frigate->setPositionAndAngle(beside, 0.0f);
        for (game::ShipDesignPart* part : frigate->designParts) {
            if (part->unitType == game::UNIT_SHIP_PART_DAMAGE_ABSORBER) {
                part->groupHealthLive = 20.0f;
            }
        }
        frigate->updateHealthFromAbsorbers();
        ASSERT_FLOAT_EQ(frigate->health, 20.0f);
        ASSERT_FLOAT_EQ(frigate->maxHealth, 80.0f);
    }
};

TEST_F(MotherShipRepairTest, RepairFillsTheArmourAndCostsMetal) {
    game::PlayerProfile& profile = battle->player().profile();
    profile.resourceAmount = 1000.0f;
    mother->setRepairMode(true);
    EXPECT_TRUE(mother->repairMode);
    runFor(0.5f);
    ASSERT_EQ(mother->repairTargets.size(), 1u);
    EXPECT_EQ(mother->repairTargets.front(), frigate);
    EXPECT_TRUE(frigate->repairing);
    // 50 health a second: a full repair of 80 would cost the slot's 800.
    const float healed = frigate->health - 20.0f;
    EXPECT_NEAR(healed, 25.0f, 1.0f);
    EXPECT_NEAR(1000.0f - profile.resourceAmount, healed / 80.0f * 800.0f, 0.5f);
    // Whole again: the repair ends at the maximum, in the armour too.
    runFor(1.5f);
    EXPECT_FLOAT_EQ(frigate->health, 80.0f);
    EXPECT_FALSE(frigate->repairing);
    EXPECT_NEAR(profile.resourceAmount, 1000.0f - 600.0f, 0.5f);
    frigate->update(0.0f);
    EXPECT_FLOAT_EQ(frigate->health, 80.0f);
    // Before 5 s of battle the HUD has no repair switch to set.
    EXPECT_TRUE(std::find(hud.calls.begin(), hud.calls.end(), "repair switch on") == hud.calls.end());
}

TEST_F(MotherShipRepairTest, RepairsGoToTheMostDamagedArmourGroupFirst) {
    // The mothership's front group at 90 of 100, its rear group at 50 of 100.
    std::vector<game::ShipDesignPart*> front;
    std::vector<game::ShipDesignPart*> rear;
    for (game::ShipDesignPart* part : mother->designParts) {
        if (part->absorberGroupId == 1) {
            part->groupHealthLive = 90.0f;
            front.push_back(part);
        } else if (part->absorberGroupId == 2) {
            rear.push_back(part);
        }
    }
    ASSERT_EQ(front.size(), 2u);
    ASSERT_EQ(rear.size(), 2u);
    // Not being repaired: nothing changes.
    mother->repair(30.0f);
    EXPECT_FLOAT_EQ(rear[0]->groupHealthLive, 50.0f);
    mother->repairing = true;
    mother->repair(30.0f);
    for (const game::ShipDesignPart* part : rear) {
        EXPECT_FLOAT_EQ(part->groupHealthLive, 80.0f);
    }
    EXPECT_FLOAT_EQ(front[0]->groupHealthLive, 90.0f);
    EXPECT_FLOAT_EQ(mother->health, 170.0f);
    // 20 to the rear group, the rest to the front, nothing beyond the maxima.
    mother->repair(50.0f);
    for (const game::ShipDesignPart* part : front) {
        EXPECT_FLOAT_EQ(part->groupHealthLive, 100.0f);
    }
    EXPECT_FLOAT_EQ(rear[1]->groupHealthLive, 100.0f);
    EXPECT_FLOAT_EQ(mother->health, 200.0f);
    EXPECT_FALSE(mother->repairing);
}

TEST_F(MotherShipRepairTest, WithoutMetalRepairModeSwitchesOff) {
    game::PlayerProfile& profile = battle->player().profile();
    profile.resourceAmount = 30.0f;
    runFor(5.0f);
    mother->setRepairMode(true);
    EXPECT_EQ(hud.calls.back(), "repair switch on");
    runFor(1.0f);
    EXPECT_FALSE(mother->repairMode);
    EXPECT_FALSE(frigate->repairing);
    EXPECT_GE(profile.resourceAmount, 0.0f);
    EXPECT_LT(frigate->health, 80.0f);
    EXPECT_EQ(hud.messages.back(), "no resources for repair/2");
    EXPECT_EQ(hud.calls.back(), "repair switch off");
    // Switching to the same mode again changes nothing.
    const std::size_t calls = hud.calls.size();
    mother->setRepairMode(false);
    EXPECT_EQ(hud.calls.size(), calls);
}

TEST_F(MotherShipRepairTest, ShipsOutOfReachOrWholeAreNotRepaired) {
    battle->player().profile().resourceAmount = 1000.0f;
    const Point far = mother->getPosition() + Point(mother->radius + 6000.0f, 0.0f);
    frigate->homePosition = far;
    frigate->setPositionAndAngle(far, 0.0f);
    mother->setRepairMode(true);
    runFor(0.5f);
    EXPECT_TRUE(mother->repairTargets.empty());
    EXPECT_FLOAT_EQ(frigate->health, 20.0f);
    EXPECT_FLOAT_EQ(battle->player().profile().resourceAmount, 1000.0f);
}

// The design's top speed (a percentage) sets speed and turn thrust; the fleet
// slot's health ratio the starting health (the armour groups take over at the
// first update).
TEST(MotherShipBuildTest, TopSpeedAndHealthRatioOfTheDesign) {
    struct Case {
        int32_t topSpeed;
        float speed;
        float thrust;
    };
    for (const Case& c : {Case{0, 500.0f, 10.0f}, Case{100, 1400.0f, 40.0f}, Case{50, 950.0f, 25.0f},
                          Case{-1, 500.0f, 10.0f}}) {
        SCOPED_TRACE(c.topSpeed);
        EXPECT_FLOAT_EQ(game::PlayerShip::maxVelocityFor(c.topSpeed), c.speed);
        EXPECT_FLOAT_EQ(game::PlayerShip::thrustFor(c.topSpeed), c.thrust);
    }
    battle_fixture::SetupBattle battle;
    battle.start();
    game::ShipDesign& design = *battle.motherDesign();
    design.shipHealth = 400;
    battle.player().profile().fleetSlots[game::motherShipSlot].healthRatio = 0.5f;
    for (const Case& c : {Case{0, 500.0f, 10.0f}, Case{100, 1400.0f, 40.0f}}) {
        SCOPED_TRACE(c.topSpeed);
        design.topSpeed = c.topSpeed;
        const auto* mother = new MotherShip(&design);
        EXPECT_EQ(game::getMotherShip(), mother);
        EXPECT_EQ(mother->unitType, game::UNIT_MOTHER_SHIP);
        EXPECT_FLOAT_EQ(mother->maxVelocity, c.speed);
        ASSERT_NE(mother->motionBody, nullptr);
        EXPECT_FLOAT_EQ(mother->motionBody->rampTo, c.speed);
        EXPECT_FLOAT_EQ(mother->motionBody->turnRate, c.thrust);
        EXPECT_FLOAT_EQ(mother->maxHealth, 400.0f);
        EXPECT_FLOAT_EQ(mother->health, 200.0f);
    }
}

}  // namespace
