// The battle's slide show and options panel as the menus register them with
// the HUD: the first conquest battle opens the slides in start mode and holds
// the battle; closing them from the last slide clears the tutorial flag and
// fades the positioning labels in, and Enter starts the battle without the
// "paused" labels. Screenshots at 1920 x 1080 of the slides over the battle
// and of the options panel stay in the build folder.
#include <gtest/gtest.h>

#include <vector>

#include "HudBattleGl.h"
#include "engine/platform/KeyCodes.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "engine/scene/ActionManager.h"
#include "game/app/TutorialServices.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/GameLayer.h"
#include "game/battle/GameScene.h"
#include "game/gui/GuiButton.h"
#include "game/gui/GuiSwitch.h"
#include "game/gui/GuiWidget.h"
#include "game/hud/GameHUDLayer.h"
#include "game/hud/ShipPowerPanel.h"
#include "game/menus/GameOptionsPanel.h"
#include "game/menus/TutorialPanel.h"
#include "game/menus/VolumeAdjustDialog.h"
#include "game/shell/GameModes.h"
#include "game/shell/GameSettings.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerProfile.h"
#include "support/DesignFixture.h"

using gui_test::Rgba8;

namespace {

class BattleTutorialGlTest : public hud_test::HudBattleGlTest {
protected:
    BattleTutorialGlTest() {
        windowWidth = 1920;
        windowHeight = 1080;
    }
    void SetUp() override {
        HudBattleGlTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        game::registerBattleTutorialPanels();
    }
    void TearDown() override {
        game::battleHudPanelMakers() = game::BattleHudPanelMakers{};
        HudBattleGlTest::TearDown();
    }
    // The first battle of a conquest game, its slides open in start mode
    // (nullptr when the battle or its slides are missing).
    game::TutorialPanel* openFirstConquestBattle() {
        player->profile().gameMode = game::gameModeConquest;
        player->profile().statistics[game::StatBattles] = 1.0f;
        game::GameState::instance().forceShowTutorial = true;
        if (startHudBattle() == nullptr) {
            return nullptr;
        }
        return dynamic_cast<game::TutorialPanel*>(hud_->tutorialPanel);
    }
    // Bright pixels (interface lines and text) in a square about a point.
    static int litNear(const std::vector<Rgba8>& pixels, engine::Point centre, int reach) {
        int count = 0;
        for (int dy = -reach; dy <= reach; ++dy) {
            for (int dx = -reach; dx <= reach; ++dx) {
                const Rgba8 p = at(pixels, static_cast<int>(centre.x) + dx, static_cast<int>(centre.y) + dy);
                count += p.r + p.g + p.b > 120 ? 1 : 0;
            }
        }
        return count;
    }
};

TEST_F(BattleTutorialGlTest, FirstConquestBattleOpensTheSlidesInStartModeAndClosingStartsPositioning) {
    game::TutorialPanel* slides = openFirstConquestBattle();
    ASSERT_NE(slides, nullptr);
    EXPECT_TRUE(slides->isOpen);
    EXPECT_TRUE(slides->startMode);
    EXPECT_TRUE(game::battleTutorialActive);
    EXPECT_EQ(game::BattleState, game::battleStateFrozen);
    EXPECT_FALSE(slides->dismissButton->isVisible());
    runTicks(*layer_, 90);
    // Where the slide-in ends (the ticks run no actions).
    slides->cancelActions();
    slides->setPosition(engine::Point(960.0f, 540.0f));
    slides->update(0.0f);
    const std::vector<Rgba8> pixels = draw(scene_);
    savePng(pixels, "battle_tutorial_start.png");
    EXPECT_GT(litNear(pixels, engine::Point(960.0f, 540.0f), 200), 2000) << "the slide over the battle";

    // A click on the slides is no placement, even where the zone (not
    // drawn while they are open) would take the fleet.
    const engine::Point inZone(40000.0f, 0.0f);
    const engine::Point startTarget = ship(0)->warpTargetPosition;
    identityView();
    pointAt(inZone);
    hud_->handleLeftMousePressed();
    EXPECT_EQ(ship(0)->warpTargetPosition, startTarget);

    // Past the countdown on the last slide the start button appears.
    layer_->elapsedTime = slides->openedAt + game::TutorialPanel::startCountdownSeconds + 0.1f;
    slides->widgetEvent(game::TutorialPanel::firstToggleTag + 7, game::GuiEventReleased, nullptr);
    runTicks(*layer_, 1);
    ASSERT_NE(slides->startButton, nullptr);
    EXPECT_TRUE(slides->startButton->isVisible());
    EXPECT_EQ(slides->countdownLabel->getLabelText(), "00:00");
    slides->widgetEvent(game::TutorialPanel::dismissTag, game::GuiEventReleased, slides->startButton);
    EXPECT_FALSE(game::battleTutorialActive);
    EXPECT_FALSE(game::GameState::instance().forceShowTutorial);
    EXPECT_FALSE(hud_->pauseMenuOpen) << "start mode goes on to positioning, not to the pause menu";
    for (int i = 0; i < 3; ++i) {
        engine::Node* label = hud_->fleetPositioningNode(i);
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(label->isVisible());
        EXPECT_GT(label->getActionManager()->actionCountForTarget(label), 0u) << "label " << i << " fades in";
    }
    identityView();
    pointAt(inZone);
    hud_->handleLeftMousePressed();
    EXPECT_EQ(ship(0)->warpTargetPosition, inZone) << "once they are closed, the click places the fleet";
}

// The slides hold the battle with "paused" and "press enter" blinking; once
// Enter has started it, neither label may stay lit where its blink stopped.
TEST_F(BattleTutorialGlTest, EnterAfterTheSlidesStartsTheBattleWithThePausedLabelsGone) {
    game::TutorialPanel* slides = openFirstConquestBattle();
    ASSERT_NE(slides, nullptr);
    ASSERT_EQ(game::BattleState, game::battleStateFrozen);
    auto* paused = dynamic_cast<engine::LabelBMFont*>(hud_->pausedLabel());
    auto* pressEnterLabel = dynamic_cast<engine::LabelBMFont*>(hud_->pressEnterLabel());
    ASSERT_NE(paused, nullptr);
    ASSERT_NE(pressEnterLabel, nullptr);
    // The hold blinks both labels; the ticks run no actions, so the blink's
    // light is set by hand, as a frame part way into its fade-in leaves it.
    for (engine::LabelBMFont* label : {paused, pressEnterLabel}) {
        ASSERT_GT(label->getActionManager()->actionCountForTarget(label), 0u) << label->getLabelText();
        label->setOpacity(180);
    }

    layer_->elapsedTime = slides->openedAt + game::TutorialPanel::startCountdownSeconds + 0.1f;
    slides->widgetEvent(game::TutorialPanel::firstToggleTag + 7, game::GuiEventReleased, nullptr);
    runTicks(*layer_, 1);
    slides->widgetEvent(game::TutorialPanel::dismissTag, game::GuiEventReleased, slides->startButton);
    pressEnter();
    EXPECT_EQ(game::BattleState, game::battleStateRunning);
    for (engine::LabelBMFont* label : {paused, pressEnterLabel}) {
        EXPECT_EQ(static_cast<int>(label->getOpacity()), 0) << label->getLabelText();
        EXPECT_EQ(label->getActionManager()->actionCountForTarget(label), 0u) << label->getLabelText();
    }
}

TEST_F(BattleTutorialGlTest, OptionsPanelInBattleSlidesInAndHidesTwoSecondsAfterItsDismissal) {
    ASSERT_NE(startHudBattle(), nullptr);
    pressEnter();
    auto* options = dynamic_cast<game::GameOptionsPanel*>(hud_->optionsPanel);
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->host, game::OptionsHostBattleHud);
    hud_->handleKeyPressed(engine::KeyEscape);
    hud_->deferredWidgetEvent(nullptr, game::GameHUDLayer::TagOptions, game::GuiEventReleased);
    runTicks(*layer_, 1);
    options->cancelActions();
    options->setPosition(engine::Point(960.0f, 540.0f));
    options->volumeDialog->update(game::VolumeAdjustDialog::loadAfterSeconds + 0.1f);
    const std::vector<Rgba8> pixels = draw(scene_);
    savePng(pixels, "battle_options_panel.png");
    EXPECT_GT(litNear(pixels, engine::Point(960.0f, 540.0f), 120), 2000) << "the options panel";
    EXPECT_TRUE(options->isVisible());
    EXPECT_EQ(options->hideTime, -1.0f);

    // The tips switch shows and hides the HUD's help arrows: the power
    // panel's reminder (this flagship has no heavy weapon to hint at).
    ASSERT_NE(hud_->powerPanel, nullptr);
    ASSERT_FALSE(hud_->helpArrows.empty());
    EXPECT_EQ(hud_->helpArrows.front(), static_cast<engine::Node*>(hud_->powerPanel->reminder.arrow()));
    for (const bool on : {false, true}) {
        options->tipsSwitch->setOnInstant(on);
        options->widgetEvent(game::GameOptionsPanel::tipsSwitchTag, game::GuiEventReleased, options->tipsSwitch);
        EXPECT_EQ(game::GameSettings::instance().disableGameTips, !on);
        for (engine::Node* arrow : hud_->helpArrows) {
            EXPECT_EQ(arrow->isVisible(), on);
        }
    }

    hud_->deferredWidgetEvent(nullptr, game::GameOptionsPanel::dismissTag, game::GuiEventReleased);
    EXPECT_TRUE(hud_->pauseMenuOpen);
    EXPECT_EQ(options->saveCount(), 1);
    layer_->elapsedTime = options->hideTime + game::GameOptionsPanel::battleHideSeconds + 0.1f;
    runTicks(*layer_, 1);
    EXPECT_FALSE(options->isVisible());
    EXPECT_EQ(options->hideTime, -1.0f);
}

}  // namespace
