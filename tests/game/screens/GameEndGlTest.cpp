// The end of a campaign: the end-of-game window (9) with its ten counting
// statistics and its way back to the main menu, and the end scene with the
// star field, "THE END" and its one button.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "MenuGlFixture.h"
#include "engine/platform/KeyCodes.h"
#include "engine/render/LabelBMFont.h"
#include "engine/scene/Director.h"
#include "engine/scene/TransitionFade.h"
#include "game/galaxy/GalaxyData.h"
#include "game/galaxy/GalaxyServices.h"
#include "game/gui/GuiButton.h"
#include "game/gui/GuiWindow.h"
#include "game/gui/TexturedLayer.h"
#include "game/hud/GasCloudsNode.h"
#include "game/gui/MouseCursor.h"
#include "game/hud/StarsLayer.h"
#include "game/menus/MainMenuManager.h"
#include "game/menus/MenuWindowId.h"
#include "game/menus/MenuWindowMakers.h"
#include "game/screens/GameEndScene.h"
#include "game/screens/GameEndWindow.h"
#include "game/screens/StatsNode.h"
#include "game/shell/GameSettings.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerProfile.h"
#include "support/KeptFogCases.h"
#include "support/KeptPictureCheck.h"
#include "support/LogCapture.h"
#include "support/PixelDifference.h"

using game::GameEndWindow;
using game::StatsNode;
using menus_test::MenuGlTest;
using testing_support::LogCapture;

namespace {

// Runs the real end window and end scene, with time stepped by hand, and checks texts, positions,
// saved files and drawn pixels. SetUp registers the maker of the end window and puts a fresh
// profile in the shared GameState, where tests write the statistics the rows will show.
// endWindow() then starts the menu on another window and hands back the end window still hidden;
// showResult sets its outcome and showMenuWindow brings it in. The end scene tests need no menu
// and put their scene under root_ themselves. TearDown clears the shared state, so no test
// inherits a galaxy, profile or save mode from the one before.
class GameEndTest : public MenuGlTest {
protected:
    void SetUp() override {
        MenuGlTest::SetUp();
        // A skip in the base SetUp only returns from that function, so without this check the
        // lines below would run on a fixture that was not set up.
        if (IsSkipped()) {
            return;
        }
        useTitleWindows();
        // Has to be registered before endWindow() asks the scene for this window.
        game::setMenuWindowMaker(game::MenuWindowGameEnd, [] { return GameEndWindow::create(); });
        game::registerGalaxyModelServices();
        // The fixture owns this profile and deletes it in TearDown. Its name is also the folder
        // name in the save path PLAYERS/Ada/GALAXY.glx.
        game::GameState::instance().profile = new game::PlayerProfile("Ada", game::ColorScheme{});
    }
    void TearDown() override {
        // Google Test calls TearDown after a skipped SetUp as well; deleting a null profile then
        // does nothing.
        game::GameState& state = game::GameState::instance();
        state.setGalaxyObjects(nullptr);
        delete state.profile;
        state.profile = nullptr;
        // The settings outlive the test. Left on, this mode would make a later test leave the
        // window without saving its galaxy.
        game::GameSettings::instance().debugSaveMode = false;
        MenuGlTest::TearDown();
    }

    // Starts on the main menu, so the end window exists but is not shown. The cast gives null when
    // the scene has no window under that id or one of another type, which is why callers assert
    // the result.
    GameEndWindow* endWindow() {
        scene_ = startMenuScene(game::MenuWindowMainMenu);
        run(0.5f, 0.1f);
        return dynamic_cast<GameEndWindow*>(scene_->getWindow(game::MenuWindowGameEnd));
    }
    // Rows go by statistic index: 4 is the resources collected and 9 the game time.
    static std::string value(GameEndWindow* window, int row) {
        return window->statsNodeByIndex.at(row)->valueLabel->getLabelText();
    }

    // Set by endWindow() and null in the tests that never call it.
    game::MainMenuManager* scene_ = nullptr;
};

// Moves the row's clock by hand and calls updateCount() directly, so no frame time blurs the
// limits. With a delay of 3 and a count of 5 seconds, the checks fall at 3, 5.5, 8 and 18 seconds.
TEST_F(GameEndTest, ARowCountsAfterItsDelayAndEndsOnTheTruncatedValue) {
    StatsNode* row = StatsNode::create();
    ASSERT_NE(row, nullptr);
    root_->addChild(row);
    EXPECT_EQ(row->valueLabel->getLabelText(), "11111");
    struct Case {
        float value;
        bool asTime;
        const char* final;
    };
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds, and the seconds are dropped. 360000
    // seconds are exactly 100 hours, so the hours may outgrow two digits. 1234.7 tells truncating
    // from rounding, which would give 1235.
    for (const Case& c : {Case{3725.0f, true, "01h : 02min"}, Case{360000.0f, true, "100h : 00min"},
                          Case{1234.7f, false, "1234"}, Case{7.0f, false, "7"}}) {
        // One row serves all four cases, so setStat must restart the clock. The case before leaves
        // it at 18 seconds, and a clock running on from there would show the final value where "0"
        // is expected.
        row->showAsTime = c.asTime;
        row->setStat("t", c.value, 3.0f, 5.0f);
        EXPECT_EQ(row->valueLabel->getLabelText(), "0");
        row->clock += 3.0f;
        row->updateCount();
        EXPECT_EQ(row->valueLabel->getLabelText(), "0") << "still waiting at the end of the delay";
        // 5.5 seconds is 2.5 into the count of 5. Only the start and end texts are ruled out, so
        // the check does not depend on the curve of the count.
        row->clock += 2.5f;
        row->updateCount();
        const std::string halfway = row->valueLabel->getLabelText();
        EXPECT_NE(halfway, "0") << c.final;
        EXPECT_NE(halfway, c.final) << "halfway through the count";
        row->clock += 2.5f;
        row->updateCount();
        EXPECT_EQ(row->valueLabel->getLabelText(), c.final);
        // Ten seconds past the end, the value must hold and not count on beyond its target.
        row->clock += 10.0f;
        row->updateCount();
        EXPECT_EQ(row->valueLabel->getLabelText(), c.final);
    }
}

TEST_F(GameEndTest, TheWindowFillsTenRowsAndItsClocksStandWhileItIsHidden) {
    game::PlayerProfile& profile = *game::GameState::instance().profile;
    // Zero and a negative number are the edge cases: both rows must still read "0" after the
    // count.
    profile.statistics[game::StatQueensKilled] = 0.0f;
    profile.statistics[game::StatEnemiesKilled] = -4.0f;
    profile.statistics[game::StatResourcesCollected] = 1234.7f;
    profile.statistics[game::StatGameTime] = 3725.0f;
    GameEndWindow* window = endWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->statsNodes.size(), 10u);
    EXPECT_FALSE(window->backButton->isVisible());
    // Four columns at fifths of the panel, lines 70 apart from its top.
    const engine::Size panel = window->panel->getContentSize();
    // Ten rows fill four columns as 4, 4 and 2. Index 9 is in the third line (9 / 4 = 2) and
    // second column (9 % 4 = 1), so it sits at two fifths of the width and 3 * 70 = 210 below the
    // top. Index 3 ends the first line at four fifths.
    EXPECT_EQ(window->statsNodeByIndex.at(9)->getPosition(), engine::Point(2.0f * panel.width / 5.0f, panel.height - 210.0f));
    EXPECT_EQ(window->statsNodeByIndex.at(3)->getPosition(), engine::Point(4.0f * panel.width / 5.0f, panel.height - 70.0f));

    // Outcome 1 is the victory; 0 is the defeat, checked in the saving test.
    window->showResult(1);
    EXPECT_EQ(window->outcomeLabel->getLabelText(), "victory");
    EXPECT_EQ(window->outcomeLabel->getColor(), (engine::RgbColor{0, 255, 0}));
    window->showResult(7);
    EXPECT_EQ(window->outcomeLabel->getLabelText(), "victory") << "an unknown outcome keeps the label";
    EXPECT_EQ(window->statsNodeByIndex.at(4)->titleLabel->getLabelText(), "resources collected");

    run(10.0f, 0.1f);  // hidden: nothing counts
    // Ten seconds outlast the whole delay and count, so a clock that ran while hidden would
    // already show the final value.
    EXPECT_EQ(window->statsNodeByIndex.at(4)->clock, 0.0f);
    EXPECT_EQ(value(window, 4), "0");

    game::showMenuWindow(scene_, game::MenuWindowGameEnd, 2.0f);
    // 2.8 seconds still lie within the delay, and the 8.8 reached below are past the end of the
    // count.
    run(2.8f, 0.1f);
    EXPECT_EQ(value(window, 4), "0") << "the full delay once shown";
    run(6.0f, 0.1f);
    EXPECT_EQ(value(window, 4), "1234");
    EXPECT_EQ(value(window, 9), "01h : 02min");
    EXPECT_EQ(value(window, 0), "0");
    EXPECT_EQ(value(window, 1), "0") << "a negative statistic shows 0";

    // Escape does nothing here.
    director_->dispatchKeyUp(engine::KeyEscape);
    // Gives a window change time to happen, so that its absence means something.
    run(1.0f, 0.1f);
    EXPECT_EQ(scene_->getCurrentWindow(), window);
}

// The end window keeps its picture while nothing on it changes: every frame,
// at 60 and at 5 frames a second, while it comes in, while its rows count up
// and once they stand, is the frame it draws afresh at that instant.
TEST_F(GameEndTest, TheKeptPictureIsTheWindowDrawnAfresh) {
    game::PlayerProfile& profile = *game::GameState::instance().profile;
    // Gives three rows a number to count up to, so the window's picture really changes during the
    // count.
    for (const game::ProfileStatistic row : {game::StatQueensKilled, game::StatEnemiesKilled, game::StatBattles}) {
        profile.statistics[row] = 1234.0f;
    }
    for (const int fps : {60, 5}) {
        SCOPED_TRACE(testing::Message() << fps << " frames a second");
        GameEndWindow* window = endWindow();
        ASSERT_NE(window, nullptr);
        // If the window did not keep its picture, both sides of the comparison would be fresh
        // drawings and would prove nothing.
        ASSERT_TRUE(window->isKeptWhileStill());
        window->showResult(1);
        game::showMenuWindow(scene_, game::MenuWindowGameEnd, 2.0f);
        const float dt = 1.0f / static_cast<float>(fps);
        // The check steps, draws and reads pixels through these callbacks; run() only passes time
        // between the compared stretches. Counted from the showing, those are seconds 0 to 1, 3 to
        // 4 and 14 to 15.
        testing_support::KeptPictureCheck check(
            *window, fps, [this](float seconds) { step(seconds); }, [this] { drawFrame(); },
            [this] { return window_->pixels(); });
        check.frames(1.0f);  // coming in
        run(2.0f, dt);
        check.frames(1.0f);  // the rows counting
        run(10.0f, dt);
        // Raised only for the last second, when the rows have finished counting.
        check.standing = true;
        check.frames(1.0f);
        check.standing = false;
        check.expectFaithful("end window");
        // Each frame rate gets its own scene, so the first one goes before the next pass builds
        // another.
        root_->removeChildNode(scene_, true);
        drainPool();
    }
}

TEST_F(GameEndTest, MainMenuSavesTheGalaxyOnceAndTheDebugModeNotAtAll) {
    auto* galaxy = new game::GalaxyData();
    galaxy->name = "ended";
    game::GameState::instance().setGalaxyObjects(galaxy);
    GameEndWindow* window = endWindow();
    ASSERT_NE(window, nullptr);
    window->showResult(0);
    EXPECT_EQ(window->outcomeLabel->getLabelText(), "defeat");
    game::showMenuWindow(scene_, game::MenuWindowGameEnd, 2.0f);
    run(2.5f, 0.1f);
    // Shows that there are layers to lose; otherwise the empty list checked after the release
    // would say nothing.
    ASSERT_FALSE(director_->getMouseLayers().empty());

    const std::string galaxyFile = folder_.file("PLAYERS/Ada/GALAXY.glx");
    window->widgetEvent(GameEndWindow::mainMenuTag, game::GuiEventReleased, nullptr);
    EXPECT_TRUE(std::filesystem::exists(galaxyFile));
    EXPECT_TRUE(director_->getMouseLayers().empty()) << "no layer of the old scene hears the mouse";
    EXPECT_NE(dynamic_cast<engine::TransitionFade*>(director_->getNextScene()), nullptr);
    // With the file gone, a second save would show itself by bringing it back.
    std::filesystem::remove(galaxyFile);
    window->widgetEvent(GameEndWindow::mainMenuTag, game::GuiEventReleased, nullptr);
    EXPECT_FALSE(std::filesystem::exists(galaxyFile)) << "a second release saves nothing more";

    game::GameSettings::instance().debugSaveMode = true;
    // The first window has already used its one release, so the debug mode needs a new one to show
    // that it is the mode that stops the save.
    GameEndWindow* again = GameEndWindow::create();
    ASSERT_NE(again, nullptr);
    LogCapture log;
    again->widgetEvent(GameEndWindow::mainMenuTag, game::GuiEventReleased, nullptr);
    EXPECT_TRUE(log.contains("IS IN DEBUG SAVE MODE SO GAME STATE NOT SAVED AFTER GAME COMPLETE"));
    EXPECT_FALSE(std::filesystem::exists(galaxyFile));
}

TEST_F(GameEndTest, TheEndSceneRunsItsStarsAndLeavesByItsButton) {
    auto* scene = game::GameEndScene::create();
    ASSERT_NE(scene, nullptr);
    root_->addChild(scene);
    step(0.0f);
    ASSERT_NE(scene->starField, nullptr);
    // The scene puts its own cursor into the shared GameState, so the test clears that pointer at
    // its end.
    EXPECT_EQ(game::GameState::instance().mouseCursor, scene->cursor);
    run(0.5f);
    EXPECT_EQ(scene->starField->stars.size(), 130u) << "built at the first frame";
    EXPECT_GT(scene->starField->clock, 0.4f);

    scene->screen->widgetEvent(game::GameEndScreen::mainMenuTag, game::GuiEventPressed, nullptr);
    EXPECT_EQ(director_->getNextScene(), nullptr) << "the release counts, not the press";
    scene->screen->widgetEvent(game::GameEndScreen::mainMenuTag, game::GuiEventReleased, nullptr);
    auto* fade = dynamic_cast<engine::TransitionFade*>(director_->getNextScene());
    ASSERT_NE(fade, nullptr);
    fade->getIncomingScene()->cleanup();  // the new menu never runs here: its schedules go
    game::GameState::instance().mouseCursor = nullptr;
}

// The end scene drawn straight into the window, its fog kept in pictures and
// its layer's picture kept, against the scene drawn through its target with
// the fog run and the layer drawn afresh at the same instant, every frame
// over a second at 60 and at 5 frames a second, the pictures at half and at
// full size (the menu's own comparison tells the tolerances).
TEST_F(GameEndTest, TheEndSceneDrawnStraightShowsTheFullDrawing) {
    auto* scene = game::GameEndScene::create();
    ASSERT_NE(scene, nullptr);
    scene->setShockwaveShader(false);
    root_->addChild(scene);
    step(0.0f);
    ASSERT_NE(scene->starField, nullptr);
    game::GasCloudsNode* clouds = scene->starField->gasClouds;
    ASSERT_NE(clouds, nullptr);
    // Zero turns the kept fog off for the reference drawing below, so the scene's own value is
    // remembered to turn it on again. It must be above zero, or both drawings would run the fog.
    const float kept = clouds->keptFogSeconds;
    ASSERT_GT(kept, 0.0f);
    run(1.0f);
    for (const auto& [half, fps, tolerance] : testing_support::keptFogCases) {
        SCOPED_TRACE(testing::Message() << fps << " frames a second, " << (half ? "half" : "full") << " size");
        clouds->keptFogHalfSize = half;
        int largest = 0;
        int cutFrames = 0;
        for (int i = 0; i < fps; ++i) {
            director_->setFrameShown(true);
            step(1.0f / static_cast<float>(fps));
            // Counts the frames that really took both shortcuts. The total must equal fps, or some
            // frames would compare one full drawing with another.
            cutFrames += clouds->showsKeptFog() && scene->drawsStraight() ? 1 : 0;
            drawFrame();
            const std::vector<testing_support::Rgba8> cut = window_->pixels();
            // No time passes between the two drawings: the fog is run again with a step of 0, then
            // the scene is drawn with all three shortcuts off.
            clouds->keptFogSeconds = 0.0f;
            clouds->renderClouds(0.0f);
            scene->setDrawnStraightWhenStill(false);
            game::layerTextureKeptWhileStill = false;
            drawFrame();
            const std::vector<testing_support::Rgba8> full = window_->pixels();
            // All three go back on before the next step, or the next frame's first picture would
            // be a full drawing too. The layer switch is global and would also reach later tests.
            clouds->keptFogSeconds = kept;
            scene->setDrawnStraightWhenStill(true);
            game::layerTextureKeptWhileStill = true;
            largest = std::max(largest, testing_support::largestChannelDifference(cut, full));
        }
        EXPECT_EQ(cutFrames, fps);
        EXPECT_LE(largest, tolerance);
        // Printed on success as well, so the distance to the tolerance can be read from a passing
        // run.
        std::printf("end scene kept fog (%s size), drawn straight, at %d frames a second: largest difference %d\n",
                    half ? "half" : "full", fps, largest);
    }
    game::GameState::instance().mouseCursor = nullptr;
}

}  // namespace
