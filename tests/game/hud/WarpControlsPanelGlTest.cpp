// The battle's retreat panel on the test display at 1920 x 1080: the layout
// with the countdown mid-way (screenshots warp_controls_countdown.png and
// warp_controls_closed.png in the build folder), the arrow that slides the panel to the screen edge and
// back, the arrow's silence while the retreat runs, and the test battle's
// refusal that leaves the countdown hidden, and the retreat button's hint
// that leaves when the countdown drops the arrow beside it
// (warp_controls_countdown_pointer_on_button.png).
#include <gtest/gtest.h>

#include <string>

#include "CataloguePanelGlFixture.h"
#include "engine/render/LabelBMFont.h"
#include "engine/scene/Node.h"
#include "game/battle/BattleGlobals.h"
#include "game/gui/GuiButton.h"
#include "game/gui/GuiWindow.h"
#include "game/gui/MouseCursor.h"
#include "game/hud/WarpControlsPanel.h"
#include "game/shell/GameState.h"

namespace {

using engine::Point;
using game::WarpControlsPanel;

class WarpControlsPanelGlTest : public catalogue_test::CataloguePanelGlTest {
protected:
    void SetUp() override {
        CataloguePanelGlTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        game::battleClock = 12.0f;
        game::GameState::instance().testBattle = false;
        panel_ = game::createWarpControlsPanel(root_, static_cast<float>(windowHeight));
        ASSERT_NE(panel_, nullptr);
        // The HUD slides its panels in; the panel's update runs every frame
        // and the battle clock runs with the frames.
        panel_->setPosition(panel_->shownPosition);
        onFrame = [this](float dt) {
            game::battleClock += dt;
            panel_->update(dt);
        };
        // The HUD's slide in; the menu takes the pointer from its first poll on.
        advance(0.1f);
    }
    void TearDown() override {
        game::battleClock = 0.0f;
        game::GameState::instance().testBattle = false;
        CataloguePanelGlTest::TearDown();
    }
    void release(int tag) { panel_->deferredWidgetEvent(nullptr, tag, game::GuiEventReleased); }
    std::string timeText() const { return panel_->timeLabel()->getLabelText(); }

    WarpControlsPanel* panel_ = nullptr;
};

TEST_F(WarpControlsPanelGlTest, CountdownMidWay) {
    game::battleClock = 12.0f;
    EXPECT_EQ(timeText(), "00:00");
    EXPECT_GT(panel_->countdownBox()->toWorldSpace(Point()).y, static_cast<float>(windowHeight))
        << "the countdown box waits off screen";
    EXPECT_NE(panel_->retreatButton()->getImage(), nullptr) << "a missing warp icon shows the empty symbol";

    click(panel_->retreatButton());
    ASSERT_TRUE(panel_->isCountdownRunning());
    const float pressedAt = panel_->sequence().start();
    advance(2.5f - (game::battleClock - pressedAt));
    EXPECT_EQ(timeText(), "02:50");
    const Point box = panel_->countdownBox()->getPosition();
    EXPECT_NEAR(box.x, panel_->panelWidth + 10.0f, 1.0f);
    EXPECT_NEAR(box.y, panel_->panelHeight, 1.0f);
    EXPECT_TRUE(layoutProblems(visibleLabels(panel_), engine::Rect(0.0f, 0.0f, 1920.0f, 1080.0f)).empty());
    drawFrame();
    saveScreenshot("warp_controls_countdown");

    advance(2.6f);
    EXPECT_EQ(timeText(), "0.0");
}

TEST_F(WarpControlsPanelGlTest, TheRetreatHintLeavesWhenTheCountdownDropsTheArrowBesideTheButton) {
    // The cursor the battle HUD keeps on top, following the pointer.
    game::MouseCursor* cursor = game::MouseCursor::create();
    ASSERT_NE(cursor, nullptr);
    root_->addChildWithZ(cursor, 100);
    game::GameState::instance().mouseCursor = cursor;
    cursor->update(0.5f);  // show and hide times are cursor-clock readings above 0
    root_->removeChildNode(panel_, true);
    panel_ = game::createWarpControlsPanel(root_, static_cast<float>(windowHeight));
    ASSERT_NE(panel_, nullptr);
    panel_->setPosition(panel_->shownPosition);
    onFrame = [this, cursor](float dt) {
        game::battleClock += dt;
        panel_->update(dt);
        cursor->update(dt);
    };
    game::GuiButton* retreat = panel_->retreatButton();
    const engine::Size size = retreat->getContentSize();
    const Point pointer = retreat->toWorldSpace(Point(size.width / 2.0f, size.height / 2.0f));
    cursor->setPosition(pointer);
    moveMouse(pointer);
    advance(0.5f);
    ASSERT_TRUE(retreat->isHovered());
    ASSERT_GT(cursor->tooltipAlpha, 200.0f) << "the hint shows before the press";
    EXPECT_EQ(cursor->getTooltipLabel()->getLabelText(), "retreat from battle");

    click(retreat);
    ASSERT_TRUE(panel_->isCountdownRunning());
    advance(0.6f);
    EXPECT_TRUE(retreat->isHovered()) << "the pointer has not moved";
    EXPECT_LT(cursor->tooltipAlpha, 1.0f) << "the hint would cover the dropped arrow";
    drawFrame();
    saveScreenshot("warp_controls_countdown_pointer_on_button");

    // Leaving and coming back shows it again.
    moveMouse(Point(900.0f, 500.0f));
    advance(0.2f);
    moveMouse(pointer);
    advance(0.5f);
    EXPECT_GT(cursor->tooltipAlpha, 200.0f);
}

TEST_F(WarpControlsPanelGlTest, ArrowSlidesThePanelToTheEdgeAndBackButNotDuringTheRetreat) {
    const Point shown = panel_->shownPosition;
    click(panel_->arrowButton());
    advance(0.6f);
    EXPECT_FALSE(panel_->isOpen());
    EXPECT_NEAR(panel_->getPosition().x, -panel_->panelWidth, 1.0f);
    EXPECT_LT(panel_->arrowButton()->getImage()->getScaleX(), -0.5f);
    const Point arrow = panel_->arrowButton()->toWorldSpace(Point());
    EXPECT_GE(arrow.x, -5.0f) << "the arrow stays at the left edge";
    EXPECT_LT(arrow.x, 60.0f);
    drawFrame();
    saveScreenshot("warp_controls_closed");

    click(panel_->arrowButton());
    advance(0.6f);
    EXPECT_TRUE(panel_->isOpen());
    EXPECT_NEAR(panel_->getPosition().x, shown.x, 1.0f);
    EXPECT_GT(panel_->arrowButton()->getImage()->getScaleX(), 0.5f);

    release(WarpControlsPanel::retreatTag);
    ASSERT_TRUE(panel_->isCountdownRunning());
    release(WarpControlsPanel::arrowTag);
    advance(0.6f);
    EXPECT_TRUE(panel_->isOpen()) << "the arrow is inert while the retreat runs";
    EXPECT_NEAR(panel_->getPosition().x, shown.x, 1.0f);
}

TEST_F(WarpControlsPanelGlTest, ATestBattleOnlyRefuses) {
    game::GameState::instance().testBattle = true;
    const Point hidden = panel_->countdownBox()->getPosition();
    release(WarpControlsPanel::retreatTag);
    advance(0.6f);
    EXPECT_FALSE(panel_->isCountdownRunning());
    EXPECT_EQ(panel_->countdownBox()->getPosition(), hidden);
    EXPECT_EQ(timeText(), "00:00");
}

}  // namespace
