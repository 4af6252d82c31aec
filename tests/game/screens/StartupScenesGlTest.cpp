// The start-up scene (logo, refusal of Intel graphics, the restart after the
// options) and the start-mode selection scene.
#include <gtest/gtest.h>

#include "MenuGlFixture.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/TransitionFade.h"
#include "game/menus/MainMenuManager.h"
#include "game/screens/GameBeginsScene.h"
#include "game/screens/GameDemoScene.h"
#include "game/shell/GameSettings.h"
#include "game/shell/GameState.h"
#include "support/LogCapture.h"

using game::GameBeginsScene;
using menus_test::MenuGlTest;

namespace {

// Runs the start-up scene and the start-mode scene frame by frame and checks when they hand over
// to the menu, start a battle or end the program. The outcome is read from the director, as a next
// scene or a purge request, and from the current menu manager. The vendor text is passed in by the
// test, so both graphics paths run on whatever card is present. Flags such as restartedByOptions
// must be set before the scene is made, which then uses them up.
class StartupScenesTest : public MenuGlTest {
protected:
    GameBeginsScene* begin(const std::string& vendor) {
        GameBeginsScene* scene = GameBeginsScene::create(vendor);
        root_->addChild(scene);
        // A frame of zero length, so that a test can look at the scene before its clock has moved.
        step(0.0f);
        return scene;
    }
    // Frames of the start-up scene's 1/30 s tick.
    void ticks(float seconds) { steps(static_cast<int>(seconds * 30.0f + 0.5f), 1.0f / 30.0f); }
};

TEST_F(StartupScenesTest, OnlyIntelVendorsAreRefusedInAnyLetterCase) {
    struct Case {
        const char* vendor;
        bool intel;
    };
    // "xintelx" shows that the name may stand anywhere in the text; an empty vendor is not
    // refused.
    const Case cases[] = {{"INTEL Open Source Technology Center", true}, {"Intel", true}, {"xintelx", true},
                          {"Mesa", false}, {"NVIDIA Corporation", false}, {"AMD", false}, {"", false}};
    for (const Case& c : cases) {
        EXPECT_EQ(game::isIntelVendor(c.vendor), c.intel) << c.vendor;
    }
}

TEST_F(StartupScenesTest, IntelCountsDownFromFifteenSecondsAndEndsWithoutAMenu) {
    registerTestWindows({0});
    testing_support::LogCapture log;
    GameBeginsScene* scene = begin("INTEL Inc.");
    EXPECT_TRUE(log.contains("GPU_TYPE: intel inc."));
    EXPECT_TRUE(log.contains("PLAYER USING INTEL GPU!"));
    ASSERT_TRUE(scene->unsupportedGraphics);
    EXPECT_EQ(scene->logoSprite, nullptr);
    // A single tick. 15 s less 1/30 s is 14.97, which reads 15.0 at one decimal; 150 ticks later
    // 9.97 reads 10.0.
    ticks(1.0f / 30.0f);
    EXPECT_EQ(scene->countdownLabel->getLabelText(), "EXITING IN: 15.0");
    ticks(5.0f);
    EXPECT_EQ(scene->countdownLabel->getLabelText(), "EXITING IN: 10.0");
    // 297 ticks bring the total to 448, or 14.93 s, just short of the end. The 6 after them make
    // 15.13 s, and the purge must have been requested.
    ticks(9.9f);
    EXPECT_FALSE(director_->isPurgeRequested());
    ticks(0.2f);
    EXPECT_TRUE(director_->isPurgeRequested());
    EXPECT_EQ(director_->getNextScene(), nullptr);
    EXPECT_EQ(game::currentMenuManager, nullptr);
}

TEST_F(StartupScenesTest, LogoThenTheMenuFadesInFromFourAndAHalfSeconds) {
    registerTestWindows({0});
    testing_support::LogCapture log;
    GameBeginsScene* scene = begin("NVIDIA Corporation");
    EXPECT_TRUE(log.contains("PLAYER USING NVIDIA OR AMD GPU"));
    ASSERT_NE(scene->logoSprite, nullptr);
    EXPECT_EQ(scene->logoSprite->getOpacity(), 0);
    ticks(1.0f);
    EXPECT_EQ(scene->logoSprite->getOpacity(), 255);
    ticks(2.6f);
    EXPECT_EQ(scene->logoSprite->getOpacity(), 0);
    // The logo grows by 5 % over 4 s, so after 3.6 s its scale is 1.045.
    EXPECT_NEAR(scene->logoSprite->getScale(), 1.0f + 0.05f * 3.6f / 4.0f, 0.01f);
    // Ends at 4.4 s, before the switch; the next 0.2 s reach 4.6 s and pass the 4.5 s mark.
    ticks(0.8f);
    EXPECT_EQ(director_->getNextScene(), nullptr);
    ticks(0.2f);
    auto* fade = dynamic_cast<engine::TransitionFade*>(director_->getNextScene());
    ASSERT_NE(fade, nullptr);
    ASSERT_NE(game::currentMenuManager, nullptr);
    EXPECT_EQ(game::currentMenuManager->getCurrentWindow(), game::currentMenuManager->getWindow(0));
    // The pointer is kept because a second switch would put another scene in its place.
    const engine::Scene* next = director_->getNextScene();
    ticks(1.0f);
    EXPECT_EQ(director_->getNextScene(), next) << "the switch happens once";
}

TEST_F(StartupScenesTest, AfterAnOptionsRestartTheMenuComesAtOnce) {
    registerTestWindows({0});
    game::GameState::instance().restartedByOptions = true;
    GameBeginsScene* scene = begin("AMD");
    EXPECT_TRUE(scene->restarted);
    EXPECT_FALSE(game::GameState::instance().restartedByOptions) << "one restart skips one logo";
    EXPECT_EQ(scene->logoSprite, nullptr);
    EXPECT_EQ(director_->getNextScene(), nullptr);
    // The first tick that moves the clock is enough; the frame of zero length in begin was not.
    ticks(1.0f / 30.0f);
    EXPECT_NE(dynamic_cast<engine::TransitionFade*>(director_->getNextScene()), nullptr);
}

TEST_F(StartupScenesTest, StartModeNeedsADefaultPlayerForTheTestBattle) {
    registerTestWindows({0});
    game::GameSettings::instance().defaultPlayer.clear();
    int battles = 0;
    // Counts the starts in place of running a battle. The function holds a reference to a local
    // variable, so it is taken out again before the test ends.
    game::setTestBattleStarter([&battles] { ++battles; });
    game::GameDemoScene* scene = game::GameDemoScene::create();
    root_->addChild(scene);
    step(0.0f);
    game::GameDemoLayer* layer = scene->getLayer();
    testing_support::LogCapture log;
    director_->dispatchKeyDown('4');
    director_->dispatchKeyUp('4');
    // The key was let go in between, so this is a second press. Both are refused for want of a
    // player name, and each logs one notice.
    director_->dispatchKeyDown('4');
    EXPECT_EQ(layer->chosenMode, -1);
    EXPECT_FALSE(game::startModeChosen);
    int notices = 0;
    for (const std::string& line : log.lines()) {
        notices += line.find("def_player: ") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(notices, 2);

    game::GameSettings::instance().defaultPlayer = "PILOT";
    // Ends the press still held from the refused attempt, so the next key down is a new one.
    director_->dispatchKeyUp('4');
    director_->dispatchKeyDown('4');
    EXPECT_EQ(layer->chosenMode, 4);
    EXPECT_FLOAT_EQ(layer->battleOptionLabel->getScale(), 1.2f);
    director_->dispatchKeyUp('1');
    director_->dispatchKeyDown('1');
    EXPECT_EQ(layer->chosenMode, 4) << "one choice per scene";
    // 40 frames are 0.67 s, enough for the delay between the choice and the battle to run out.
    steps(40, 1.0f / 60.0f);
    EXPECT_EQ(battles, 1);
    game::setTestBattleStarter(nullptr);
    game::GameSettings::instance().defaultPlayer.clear();
}

TEST_F(StartupScenesTest, StartModeOneOpensTheMenu) {
    registerTestWindows({0});
    game::GameDemoScene* scene = game::GameDemoScene::create();
    root_->addChild(scene);
    step(0.0f);
    director_->dispatchKeyDown('1');
    EXPECT_EQ(scene->getLayer()->chosenMode, 1);
    // The choice is taken at once but the fade to the menu comes later, within the 0.67 s that
    // follow.
    EXPECT_EQ(director_->getNextScene(), nullptr);
    steps(40, 1.0f / 60.0f);
    EXPECT_NE(dynamic_cast<engine::TransitionFade*>(director_->getNextScene()), nullptr);
}

}  // namespace
