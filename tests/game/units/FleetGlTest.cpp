// The mothership in the battle scene set up from the fixture fleet, on the
// test display: the green repair ring of repair mode (drawn in the HUD's
// overlay pass), the additive flash of its death, and the log line of each
// tenth of hull it loses. Pictures are kept in the build folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FixtureBattleGl.h"
#include "engine/render/Sprite.h"
#include "engine/scene/ActionManager.h"
#include "engine/scene/DrawNode.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/BattleWorkers.h"
#include "game/battle/GameLayer.h"
#include "game/battle/GameScene.h"
#include "game/battle/AbsorberGroup.h"
#include "game/battle/ShipDesign.h"
#include "game/battle/ShipDesignPart.h"
#include "game/units/MotherShip.h"
#include "support/LogCapture.h"

using gui_test::Rgba8;

namespace {

using engine::Point;

class FleetGlTest : public battle_gl_test::FixtureBattleGlTest {
protected:
    // The fixture battle, past the fleet positioning and running.
    game::GameLayer* startRunningBattle() {
        game::GameLayer* layer = startBattle();
        game::BattleState = game::battleStateRunning;
        return layer;
    }

    void runFor(game::GameLayer& layer, float seconds) {
        const float until = game::battleClock + seconds;
        for (int i = 0; i < 1200 && game::battleClock < until; ++i) {
            layer.battleTick(tickStep);
        }
        game::waitForPhysics();
    }
};

}  // namespace

TEST_F(FleetGlTest, RepairRingAndDeathFlash) {
    game::GameLayer* layer = startRunningBattle();
    ASSERT_NE(layer, nullptr);
    auto* mother = dynamic_cast<game::MotherShip*>(game::getMotherShip());
    ASSERT_NE(mother, nullptr);
    engine::DrawNode* overlay = engine::DrawNode::create();
    scene_->addChildWithZ(overlay, 50);

    // Repair mode: a ring of the repair reach, fully drawn after half a second.
    mother->setRepairMode(true);
    runFor(*layer, 0.6f);
    layer->setScale(0.08f);
    layer->centerViewOn(mother->getPosition());
    // The tick copies the camera's scale for the overlay.
    runTicks(*layer, 1);
    overlay->clearShapes();
    mother->drawHudPass2(overlay, overlay);
    std::vector<Rgba8> pixels = draw(scene_);
    savePng(pixels, "mothership_repair_ring.png");
    const Point centre = mother->getScreenPosition();
    const float ring = mother->repairRange * layer->getScale();
    const Rgba8 onRing = at(pixels, static_cast<int>(centre.x + ring), static_cast<int>(centre.y));
    EXPECT_GT(onRing.g, 150);
    EXPECT_LT(onRing.r, 80);
    const Rgba8 inside = at(pixels, static_cast<int>(centre.x + ring * 0.5f), static_cast<int>(centre.y + ring * 0.5f));
    EXPECT_LT(inside.g, 100) << "only the ring is drawn";

    // Death: a fifth of a second in, the flash covers the hull, brightest at its heart.
    overlay->clearShapes();
    mother->setRepairMode(false);
    mother->kill();
    runFor(*layer, 0.2f);
    ASSERT_NE(mother->deathFlash(), nullptr);
    layer->centerViewOn(mother->getPosition());
    pixels = draw(scene_);
    savePng(pixels, "mothership_death_flash.png");
    const Point heart = mother->getScreenPosition();
    const Rgba8 bright = at(pixels, static_cast<int>(heart.x), static_cast<int>(heart.y));
    EXPECT_GT(bright.r, 200);
    EXPECT_GT(bright.g, 180);
    const Rgba8 rim = at(pixels, static_cast<int>(heart.x + 60.0f), static_cast<int>(heart.y + 40.0f));
    EXPECT_LT(rim.g, bright.g);
    // Parked a quarter second in, dead a second in.
    runFor(*layer, 0.1f);
    EXPECT_TRUE(mother->deathFlashParked);
    runFor(*layer, 0.8f);
    EXPECT_TRUE(mother->isDead);
    // The flash's fade goes on (as an action) from where it stood at the death,
    // a second in: 1 - 0.75 x 0.5 of full; the scene is not running, so it stays there.
    engine::Sprite* flash = mother->deathFlash();
    EXPECT_NEAR(static_cast<float>(flash->getOpacity()), 255.0f * 0.625f, 4.0f);
    ASSERT_NE(flash->getActionManager(), nullptr);
    EXPECT_EQ(flash->getActionManager()->actionCountForTarget(flash), 1u);
}

TEST_F(FleetGlTest, HullMarksAreLoggedOnceEachAsTheHullFalls) {
    testing_support::LogCapture log;
    const auto marks = [&log] {
        std::vector<std::string> found;
        for (const std::string& line : log.lines()) {
            if (const auto at = line.find("MOTHERSHIP HULL BELOW "); at != std::string::npos) {
                found.push_back(line.substr(at + 22, line.find('%', at) - at - 22));
            }
        }
        return found;
    };
    // The fixture fleet's mothership comes into the battle at 75 %: its
    // first update logs the marks it is already below.
    game::GameLayer* layer = startRunningBattle();
    ASSERT_NE(layer, nullptr);
    auto* mother = dynamic_cast<game::MotherShip*>(game::getMotherShip());
    ASSERT_NE(mother, nullptr);
    ASSERT_NE(mother->design, nullptr);
    runTicks(*layer, 2);
    ASSERT_NEAR(mother->health / mother->maxHealth, 0.75f, 1e-4f);
    EXPECT_EQ(marks(), (std::vector<std::string>{"90", "80"}));

    // Every armour group set to the given share of its maximum.
    const auto hullAt = [&](float share) {
        for (const auto& group : mother->design->absorberGroups) {
            for (game::ShipDesignPart* member : group->members) {
                member->groupHealthLive = member->groupHealthMax * share;
            }
        }
        runTicks(*layer, 2);
    };
    // One hit past two marks logs both, in order.
    hullAt(0.55f);
    EXPECT_EQ(marks(), (std::vector<std::string>{"90", "80", "70", "60"}));
    // Repaired above the marks and hit again: no mark is logged twice, and
    // exactly 50 % is not below 50 %.
    hullAt(0.95f);
    hullAt(0.5f);
    EXPECT_EQ(marks(), (std::vector<std::string>{"90", "80", "70", "60"}));
    hullAt(0.49f);
    EXPECT_EQ(marks(), (std::vector<std::string>{"90", "80", "70", "60", "50"}));
}
