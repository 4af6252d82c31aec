// The battle HUD's retreat control on the sheet battle: made off screen by
// the HUD, slid in when the battle starts, pressed through the HUD's own
// replay of widget events, driven by the HUD's tick, and the HUD's labels
// gone when the fleet is parked. The retreat's own timing is the panel's
// test (WarpControlsPanelGlTest).
#include <gtest/gtest.h>

#include <string>

#include "HudBattleGl.h"
#include "engine/render/LabelBMFont.h"
#include "engine/scene/ActionManager.h"
#include "engine/scene/Director.h"
#include "game/battle/GameLayer.h"
#include "game/battle/SpaceShip.h"
#include "game/gui/GuiButton.h"
#include "game/hud/GameHUDLayer.h"
#include "game/hud/GameNotificationSystemPanel.h"
#include "game/hud/WarpControlsPanel.h"

namespace {

using engine::Point;

class BattleHudRetreatGlTest : public hud_test::HudBattleGlTest {
protected:
    // The director's actions (the panels' slides) run on for `seconds`.
    static void slideFor(float seconds) {
        engine::ActionManager* actions = engine::Director::current()->getActionManager();
        for (float t = 0.0f; t < seconds; t += 0.05f) {
            actions->update(0.05f);
        }
    }
};

TEST_F(BattleHudRetreatGlTest, TheHudMakesSlidesDrivesAndHearsTheRetreatPanel) {
    ASSERT_NE(startHudBattle(), nullptr);
    game::WarpControlsPanel* panel = hud_->warpControlsPanel;
    ASSERT_NE(panel, nullptr);
    const float h = hud_->designSize().height;
    EXPECT_EQ(panel->getPosition(), Point(-390.0f, h - 10.0f)) << "off screen during fleet positioning";
    EXPECT_EQ(panel->shownPosition, Point(10.0f, h - 10.0f));
    EXPECT_FALSE(hud_->isRetreatCountdownRunning());
    // The test's scene is not run by the director: the panel's actions run
    // once it has entered.
    panel->onEnter();

    pressEnter();
    slideFor(1.1f);
    // The eased slide ends within a point or two of its target.
    EXPECT_LT(panel->getPosition().distanceTo(panel->shownPosition), 3.0f) << "slid in with the HUD";

    // The release reaches the panel through the battle's input queue; the
    // orders of the HUD's selection are cleared.
    game::SpaceShip* selected = ship(1);
    hud_->selectShip(selected);
    selected->waypoints = {Point(1000.0f, 1000.0f)};
    hud_->widgetEvent(game::WarpControlsPanel::retreatTag, 1003, panel->retreatButton());
    runTicks(*layer_, 1);
    EXPECT_TRUE(hud_->isRetreatCountdownRunning());
    EXPECT_TRUE(selected->waypoints.empty());

    // The HUD's tick runs the countdown.
    layer_->battleTime += 2.5f;
    runTicks(*layer_, 1);
    EXPECT_EQ(std::string(panel->timeLabel()->getLabelText()).substr(0, 3), "02:");

    // At 5 s the fleet fades and the HUD hides, the retreat panel with it.
    layer_->battleTime += 2.6f;
    runTicks(*layer_, 1);
    EXPECT_FALSE(hud_->hudShown);
    slideFor(1.1f);
    EXPECT_LT(panel->getPosition().distanceTo(Point(-390.0f, h - 10.0f)), 3.0f);

    // Parked at 7 s: the warning, the clock and the message line go.
    for (engine::Node* node : {static_cast<engine::Node*>(hud_->notificationPanel),
                               static_cast<engine::Node*>(hud_->outsideDefenseLabel),
                               static_cast<engine::Node*>(hud_->clockLabel)}) {
        node->setVisible(true);
    }
    layer_->battleTime += 2.0f;
    runTicks(*layer_, 1);
    EXPECT_FALSE(hud_->notificationPanel->isVisible());
    EXPECT_FALSE(hud_->outsideDefenseLabel->isVisible());
    EXPECT_FALSE(hud_->clockLabel->isVisible());
    EXPECT_TRUE(hud_->isRetreatCountdownRunning()) << "until the retreat flag at 9 s";
    panel->onExit();
}

}  // namespace
