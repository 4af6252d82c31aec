// The destroyers of the set-up battle: their place and speed, the announced
// loss a second after the kill, the fleet avoidance at speed, the health bar
// below half health, the orders, and the symbols' states.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FleetTestSupport.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/GameLayer.h"
#include "game/battle/MotionBody.h"
#include "game/battle/ShipDesignPart.h"
#include "game/shell/GameSettings.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/UnitType.h"
#include "game/units/FrigateShip.h"
#include "game/units/MotherShip.h"
#include "support/DesignFixture.h"

namespace {

using engine::Point;
using fleet_test::FleetTest;

using FrigateShipTest = FleetTest;

void setArmour(game::FrigateShip& ship, float health) {
    for (game::ShipDesignPart* part : ship.designParts) {
        if (part->unitType == game::UNIT_SHIP_PART_DAMAGE_ABSORBER) {
            part->groupHealthLive = health;
        }
    }
}

TEST_F(FrigateShipTest, BuiltFromItsSlotAtItsStartPoint) {
    EXPECT_EQ(frigate->unitType, game::UNIT_FRIGATE_SHIP);
    EXPECT_EQ(frigate->fleetIndex, 0);
    EXPECT_EQ(second->fleetIndex, 1);
    EXPECT_EQ(frigate->startPoint, frigate->homePosition);
    // Top speed 70 of the fixture design.
    EXPECT_FLOAT_EQ(frigate->maxVelocity, 1130.0f);
    ASSERT_NE(frigate->motionBody, nullptr);
    EXPECT_FLOAT_EQ(frigate->motionBody->rampTo, 1130.0f);
    EXPECT_FLOAT_EQ(frigate->motionBody->turnRate, 31.0f);
    // The fleet slot's ratio is not applied to a destroyer's health.
    EXPECT_FLOAT_EQ(second->maxHealth, 80.0f);
    EXPECT_EQ(frigate->hoverInfo().title, "DESTROYER 1");
    EXPECT_EQ(second->hoverInfo().title, "DESTROYER 2");
    // Running, it stands where it started, facing forward.
    runFor(0.1f);
    EXPECT_LT(frigate->getPosition().distanceTo(frigate->startPoint), 50.0f);
}

TEST_F(FrigateShipTest, LossIsAnnouncedOneSecondAfterTheKill) {
    frigate->kill();
    const float killedAt = game::battleClock;
    EXPECT_TRUE(frigate->isDying());
    runFor(0.5f);
    // Killing again within the second changes nothing.
    frigate->kill();
    battle->runUntil(killedAt + 0.95f);
    EXPECT_FALSE(frigate->isDead);
    EXPECT_TRUE(hud.messages.empty());
    EXPECT_EQ(battle->layer().destroyersLost, 0);
    battle->runUntil(killedAt + 1.02f);
    EXPECT_TRUE(frigate->isDead);
    EXPECT_EQ(hud.messages, std::vector<std::string>{"destroyer lost/2"});
    EXPECT_EQ(battle->layer().destroyersLost, 1);
    // Dead is dead: no second announcement, and the battle goes on.
    frigate->kill();
    runFor(0.1f);
    EXPECT_EQ(hud.messages.size(), 1u);
    EXPECT_LE(battle->layer().defeatTime, 0.0f);
}

TEST_F(FrigateShipTest, AvoidsTheFleetOnlyWhenFast) {
    game::MotionBody& body = *frigate->motionBody;
    body.speedLimit = 1000.0f;
    for (const auto& [share, avoids] : {std::pair{0.95f, 1}, {0.5f, 0}, {0.91f, 1}, {0.0f, 0}}) {
        SCOPED_TRACE(share);
        body.setVelocity(body.speedLimit * share, 0.0f);
        frigate->update(0.0f);
        EXPECT_EQ(frigate->avoidTypes[game::UNIT_MOTHER_SHIP], avoids);
        EXPECT_EQ(frigate->avoidTypes[game::UNIT_FRIGATE_SHIP], avoids);
        EXPECT_EQ(frigate->avoidTypes[game::UNIT_PLANET], 1);
    }
}

TEST_F(FrigateShipTest, HealthBarStaysShownBelowHalfUnlessModeOne) {
    game::GameSettings& settings = game::GameSettings::instance();
    const bool savedMode = settings.modeFlag;
    struct Case {
        float armour;
        bool modeOne;
        bool shown;
    };
    for (const Case& c : {Case{39.0f, false, true}, Case{40.0f, false, false}, Case{39.0f, true, false},
                          Case{80.0f, false, false}}) {
        SCOPED_TRACE(c.armour);
        settings.modeFlag = c.modeOne;
        setArmour(*frigate, c.armour);
        frigate->update(0.0f);
        EXPECT_EQ(frigate->showHealthBar, c.shown);
    }
    settings.modeFlag = savedMode;
}

TEST_F(FrigateShipTest, OrdersClearGuardAndFacing) {
    // Ctrl: the pointer's place is queued.
    hud.ctrlHeld = true;
    frigate->waypoints = {frigate->getPosition() + Point(3000.0f, 0.0f)};
    frigate->onMoveOrder();
    EXPECT_EQ(frigate->waypoints.size(), 2u);
    // Facing from the last waypoint; a left release drops it again.
    hud.dragDirection = Point(1.0f, 0.0f);
    frigate->onFacingOrder();
    EXPECT_EQ(frigate->facingPoint, frigate->waypoints.back() + Point(4.0f * frigate->radius, 0.0f));
    frigate->onLeftRelease();
    EXPECT_EQ(frigate->facingPoint, Point());
    // A plain move order ends guarding.
    hud.ctrlHeld = false;
    frigate->guardTarget = mother;
    frigate->onMoveOrder();
    EXPECT_EQ(frigate->guardTarget, nullptr);
    EXPECT_FLOAT_EQ(frigate->moveOrderTime, game::battleClock);
}

TEST_F(FrigateShipTest, RepairRangeIsKnownWhileSelectedAndRepaired) {
    battle->player().profile().resourceAmount = 1000.0f;
    setArmour(*frigate, 20.0f);
    frigate->updateHealthFromAbsorbers();
    const Point beside = mother->getPosition() + Point(mother->radius + frigate->radius + 500.0f, 0.0f);
    frigate->homePosition = beside;
    frigate->setPositionAndAngle(beside, 0.0f);
    frigate->selected = true;
    mother->setRepairMode(true);
    runFor(0.2f);
    EXPECT_TRUE(frigate->repairing);
    EXPECT_TRUE(frigate->inRepairRange);
    // Farther than one and a half repair reaches: out of range, though still listed until the next rebuild.
    const Point far = mother->getPosition() + Point(5000.0f, 0.0f);
    frigate->homePosition = far;
    frigate->setPositionAndAngle(far, 0.0f);
    runFor(0.05f);
    EXPECT_FALSE(frigate->inRepairRange);
}

}  // namespace
