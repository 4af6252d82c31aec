// The battle HUD's tick on the sheet battle: selection circles, the ring
// canvas and its switch, the hover scan and box, the notification line and
// the stop button.
#include <gtest/gtest.h>

#include <string>

#include "HudBattleGl.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/scene/ActionManager.h"
#include "engine/scene/Director.h"
#include "engine/scene/DrawNode.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/GameLayer.h"
#include "game/battle/GameObject.h"
#include "game/battle/SpaceShip.h"
#include "game/hud/GameHUDLayer.h"
#include "game/hud/GameNotificationSystemPanel.h"
#include "game/hud/HoverInfoNode.h"
#include "game/hud/UnitCommandPanel.h"
#include "support/LogCapture.h"

namespace {

using engine::Point;

// The cases call the HUD's steps directly, such as drawFogOfWar, updateHover and
// deferredWidgetEvent, so each is checked without a whole battle tick. Globals and switches they
// change are set back for the next case.
class BattleHudTickGlTest : public hud_test::SharedHudBattleGlTest {};

// An object that writes three hover lines.
class ThreeLineObject : public game::GameObject {
public:
    // Each line break starts a new row in the hover box, so this text fills rows 0 to 2 and leaves
    // row 3 empty.
    std::string infoText() const override { return "QUEEN: 7\nhull: 50%\nunits: 3 / 9"; }
};

// Counts the strips that are shown, which must equal the number of rows with text.
int visibleStrips(const game::HoverInfoNode& node) {
    int count = 0;
    for (const engine::Sprite* strip : node.rowBackgrounds) {
        count += strip->isVisible() ? 1 : 0;
    }
    return count;
}

TEST_F(BattleHudTickGlTest, SelectionCircleRadiusFollowsTheZoom) {
    ASSERT_NE(positioningBattle(), nullptr);
    game::SpaceShip* mother = ship(0);
    hud_->selectShip(mother);
    // The ship's own radius is kept and put back later; the 10 set meanwhile makes the expected
    // circles independent of the ship's data.
    const float radius = mother->radius;
    mother->radius = 10.0f;
    struct Case {
        float scale;
        float circle;
    };
    // Doubling the zoom takes the circle from 20 to 30 and not to 40: it grows with the zoom but
    // not in proportion to it.
    for (const Case& c : {Case{1.0f, 20.0f}, Case{2.0f, 30.0f}}) {
        SCOPED_TRACE(c.scale);
        // The zoom is written straight to the global that the drawing uses; the layer's scale is
        // left alone.
        game::zoomLevel = c.scale;
        hud_->drawFogOfWar();
        EXPECT_FLOAT_EQ(mother->selectionCircleRadius, c.circle);
    }
    mother->radius = radius;
    EXPECT_GT(hud_->selectionDrawNode->vertexCount(), 0u);
    // With nothing selected the canvas is cleared and nothing is drawn.
    hud_->clearSelection();
    // The circles are redrawn from the current selection on each call, so this call is the one
    // that must leave the node empty.
    hud_->drawFogOfWar();
    EXPECT_EQ(hud_->selectionDrawNode->vertexCount(), 0u);
}

TEST_F(BattleHudTickGlTest, FogSwitchClearsTheRingCanvasAtOnce) {
    ASSERT_NE(positioningBattle(), nullptr);
    hud_->drawFogOfWar();
    ASSERT_NE(hud_->rangeCanvas, nullptr);
    EXPECT_TRUE(hud_->rangeCanvas->isVisible());
    EXPECT_GT(hud_->rangeDrawNode->vertexCount(), 0u) << "the queen's rings";
    // The two checks that follow come before any further draw, so the switch itself has to hide
    // the canvas and empty the node.
    hud_->setFogOfWarEnabled(false);
    EXPECT_FALSE(hud_->rangeCanvas->isVisible());
    EXPECT_EQ(hud_->rangeDrawNode->vertexCount(), 0u);
    hud_->drawFogOfWar();
    EXPECT_EQ(hud_->rangeDrawNode->vertexCount(), 0u) << "no rings while the switch is off";
    // Also leaves the switch on, as the case found it.
    hud_->setFogOfWarEnabled(true);
    EXPECT_TRUE(hud_->rangeCanvas->isVisible());
}

TEST_F(BattleHudTickGlTest, HoverScanSetsTheHoveredObjectAndFillsTheBox) {
    ASSERT_NE(positioningBattle(), nullptr);
    game::GameObject* flagship = game::getMotherShip();
    ASSERT_NE(flagship, nullptr);
    pointAt(hud_->toScreen(flagship->getPosition()));
    // No tick runs here, so the battle's clock is moved on by hand before each scan.
    game::gameTime += 0.01f;
    hud_->updateHover(0.01f);
    EXPECT_EQ(game::hoveredObject, flagship);
    // The hovered object is held twice, in the global and in the HUD, and the two must agree.
    EXPECT_EQ(hud_->hoveredObject, flagship);
    // Far from everything: nothing is hovered.
    game::gameTime += 0.01f;
    pointAt(Point(-100000.0f, -100000.0f));
    hud_->updateHover(0.01f);
    EXPECT_EQ(game::hoveredObject, nullptr);

    // Three rows, three strips, the first at the node's own height.
    game::HoverInfoNode* box = hud_->hoverInfo;
    ASSERT_NE(box, nullptr);
    // The object lives only as long as this case, so the box is hidden before the case ends.
    ThreeLineObject object;
    box->setTarget(&object);
    box->refresh();
    EXPECT_EQ(box->rows[0]->getLabelText(), "QUEEN: 7");
    EXPECT_EQ(box->rows[2]->getLabelText(), "units: 3 / 9");
    EXPECT_EQ(box->rows[3]->getLabelText(), "");
    EXPECT_EQ(visibleStrips(*box), 3);
    const engine::Sprite* first = box->rowBackgrounds[0];
    // The strip is placed by its middle, half a label's height below the node: a label 20 high
    // puts it at -10.
    EXPECT_FLOAT_EQ(first->getPositionY(), -box->rows[0]->getContentSize().height / 2.0f);
    // The strip is stretched by its scale, so its drawn width is the content width times the
    // scale. A label 100 wide needs a strip of 120.
    EXPECT_NEAR(first->getContentSize().width * first->getScaleX(), box->rows[0]->getContentSize().width + 20.0f,
                0.01f);
    box->hide();
    box->refresh();
    EXPECT_EQ(visibleStrips(*box), 0);
}

TEST_F(BattleHudTickGlTest, HoverBoxGoesAndStaysAwayOnceTheBattleIsDecided) {
    ASSERT_NE(positioningBattle(), nullptr);
    game::GameObject* flagship = game::getMotherShip();
    ASSERT_NE(flagship, nullptr);
    pointAt(hud_->toScreen(flagship->getPosition()));
    // A second scan on the same object opens its box.
    for (int scan = 0; scan < 2; ++scan) {
        game::gameTime += 0.01f;
        hud_->updateHover(0.01f);
    }
    ASSERT_EQ(hud_->hoverInfo->target, flagship);
    // The end title is up: the pointer still rests on the ship, but the
    // box closes and no later scan opens it again.
    game::battleDecided = true;
    // Opening takes two scans on the same object, so three scans are enough to show that the box
    // stays closed.
    for (int scan = 0; scan < 3; ++scan) {
        game::gameTime += 0.01f;
        hud_->updateHover(0.01f);
        EXPECT_EQ(hud_->hoverInfo->target, nullptr) << "scan " << scan;
        EXPECT_EQ(game::hoveredObject, nullptr) << "scan " << scan;
    }
    // A global, cleared so that the next case can hover again.
    game::battleDecided = false;
}

TEST_F(BattleHudTickGlTest, NotificationIsReadableForItsSecondsPlusTheFades) {
    ASSERT_NE(positioningBattle(), nullptr);
    game::GameNotificationSystemPanel* panel = hud_->notificationPanel;
    ASSERT_NE(panel, nullptr);
    // The panel's actions run only once it has entered, and the director does not run this scene.
    // The onExit at the end pairs with it.
    panel->onEnter();
    engine::LabelBMFont* label = panel->messageLabel;
    engine::ActionManager* actions = engine::Director::current()->getActionManager();
    panel->showNotification("core ready", 2.0f);
    EXPECT_EQ(label->getLabelText(), "core ready");
    // The frame that starts the fade counts as its time 0.
    actions->update(0.0f);
    // Opacity at each time from the start, in 0.05 s steps.
    float t = 0.0f;
    // Time carries over from one call to the next. The half step of 0.025 absorbs rounding in the
    // sum: for 0.5 it still steps at 0.45 and stops at about 0.50.
    const auto stepTo = [&](float until) {
        while (t + 0.025f < until) {
            actions->update(0.05f);
            t += 0.05f;
        }
    };
    stepTo(0.5f);
    // The message is fully lit from the end of the fade in at 0.5 s until 2.5 s, which is the 2
    // seconds asked for.
    for (float until : {0.5f, 1.5f, 2.5f}) {
        stepTo(until);
        EXPECT_EQ(label->getOpacity(), 255) << "at " << until;
    }
    // The fade out takes another half second and ends at 3.0 s; this is one step past it.
    stepTo(3.05f);
    EXPECT_EQ(label->getOpacity(), 0);
    EXPECT_EQ(label->getLabelText(), "core ready") << "the text stays while transparent";

    // A second message starts again from transparent.
    panel->showNotification("destroyer lost", 2.0f);
    actions->update(0.05f);
    // One step of 0.05 s in a fade of 0.5 s gives at most about 25 of 255, so a value under 60
    // shows that the fade began again from 0.
    EXPECT_LT(label->getOpacity(), 60);
    EXPECT_EQ(label->getLabelText(), "destroyer lost");
    panel->onExit();
}

TEST_F(BattleHudTickGlTest, StopActsOnTheReleaseOnly) {
    ASSERT_NE(positioningBattle(), nullptr);
    game::UnitCommandPanel* panel = hud_->unitCommandPanel;
    ASSERT_NE(panel, nullptr);
    std::vector<game::SpaceShip*> ships = {ship(0), ship(1), ship(2)};
    for (game::SpaceShip* each : ships) {
        hud_->selectShip(each);
        // Each ship gets an order, so that a stop can be told from doing nothing.
        each->waypoints = {Point(1000.0f, 1000.0f)};
    }
    testing_support::LogCapture log;
    // 1001 is the press and 1003 the release; both are handed to the HUD with the same tag.
    hud_->deferredWidgetEvent(nullptr, game::UnitCommandPanel::stopTag, 1001);
    for (const game::SpaceShip* each : ships) {
        EXPECT_EQ(each->waypoints.size(), 1u) << "a press alone does nothing";
    }
    hud_->deferredWidgetEvent(nullptr, game::UnitCommandPanel::stopTag, 1003);
    EXPECT_TRUE(log.contains("STOP UNITS"));
    for (const game::SpaceShip* each : ships) {
        EXPECT_TRUE(each->waypoints.empty());
    }
    // With nothing selected: nothing, not even the log line.
    hud_->clearSelection();
    // A new capture, because the first one already holds the line from the stop above.
    testing_support::LogCapture quiet;
    hud_->deferredWidgetEvent(nullptr, game::UnitCommandPanel::stopTag, 1003);
    EXPECT_FALSE(quiet.contains("STOP UNITS"));
}

}  // namespace
