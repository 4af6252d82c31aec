// Screenshots of the start-up logo, the title windows and a transition between
// two of them at 1920 x 1080, left
// in the test's build folder (menu_*.png) to be looked at: text inside its
// frames, sliders showing their values, the tooltip whole.
#include <gtest/gtest.h>

#include <filesystem>

#include "MenuGlFixture.h"
#include "engine/scene/Director.h"
#include "game/gui/GuiButton.h"
#include "game/gui/GuiSlider.h"
#include "game/gui/MouseCursor.h"
#include "game/gui/TextInputLabel.h"
#include "game/menus/MainMenuManager.h"
#include "game/menus/MenuHUD.h"
#include "game/menus/MenuWindowId.h"
#include "game/menus/MenuWindowMakers.h"
#include "game/menus/VolumeAdjustDialog.h"
#include "game/screens/CharacterCreator.h"
#include "game/screens/GameBeginsScene.h"
#include "game/screens/GameEndScene.h"
#include "game/screens/GameEndWindow.h"
#include "game/screens/GameToGalaxyTransitionScene.h"
#include "game/screens/OptionsMenu.h"
#include "game/shell/DifficultyBalance.h"
#include "game/shell/GameSettings.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerProfile.h"

using menus_test::MenuGlTest;

namespace {

// Brings the screens of the game up one after another at full size and writes a picture of each. A
// test builds a scene, runs it to a chosen moment and calls shoot(), which draws, saves and checks
// only that the picture is not nearly black; the layout is left to the eye. Scenes are removed and
// the pool drained before the next one is added, so no picture shows two of them. The tests also
// lend a profile, cursor and balance values to shared state and must take them back.
class MenuScreenshotTest : public MenuGlTest {
protected:
    // The constructor runs before SetUp, so the size already stands when the base class sets up.
    MenuScreenshotTest() {
        windowWidth = 1920;
        windowHeight = 1080;
    }
    void SetUp() override {
        MenuGlTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        useTitleWindows();
        game::GameSettings& settings = game::GameSettings::instance();
        // Three different values, so that the options picture shows each slider at its own place.
        settings.volumeMaster = 0.35f;
        settings.volumeSfx = 0.8f;
        settings.volumeAmbience = 0.6f;
    }

    // Draws the frame and writes it; the picture must not be all one colour.
    void shoot(const std::string& name) {
        drawFrame();
        const std::string path = saveScreenshot(name);
        EXPECT_TRUE(std::filesystem::exists(path)) << path;
        const std::vector<testing_support::Rgba8> pixels = window_->pixels();
        int lit = 0;
        for (const testing_support::Rgba8& p : pixels) {
            // The three channels together must exceed 120: a grey of 41 counts (123), one of 40
            // does not (120).
            lit += p.r + p.g + p.b > 120 ? 1 : 0;
        }
        // 1000 of the 2,073,600 pixels is about 0.05 percent, enough to catch a black picture but
        // not a faulty layout. The check does not abort, so the remaining pictures are still
        // taken.
        EXPECT_GT(lit, 1000) << name << " shows next to nothing";
    }
};

TEST_F(MenuScreenshotTest, LogoMainMenuOptionsAndCredits) {
    game::GameBeginsScene* logo = game::GameBeginsScene::create("Mesa");
    root_->addChild(logo);
    step(0.0f);
    // 45 steps of a thirtieth put the logo 1.5 seconds in.
    steps(45, 1.0f / 30.0f);
    shoot("menu_logo");
    root_->removeChildNode(logo, true);
    drainPool();

    // Frames of a tenth of a second: the screen at this size is dear to draw.
    const float frame = 0.1f;
    game::MainMenuManager* scene = startMenuScene(game::MenuWindowMainMenu, true);
    run(1.0f, frame);
    shoot("menu_main");

    game::showMenuWindow(scene, game::MenuWindowOptions, 0.75f);
    // 0.3 of the 0.75 seconds is 40 percent of the change, so both windows are in the picture. The
    // 0.7 seconds run after the shot carry it past its end.
    run(0.3f, frame);
    shoot("menu_transition");  // options coming in behind the scan front, the main menu going
    run(0.7f, frame);
    auto* options = dynamic_cast<game::OptionsMenu*>(scene->getWindow(game::MenuWindowOptions));
    ASSERT_NE(options, nullptr);
    options->volumeDialog->update(3.0f);  // past its load of the stored volumes
    // The message is asked for 3 seconds and the picture follows 0.6 seconds later, while it still
    // shows.
    options->showInfoMessage("settings saved!", 3.0f, game::MainMenuWindow::infoSoundSilent);
    const engine::Point arrow = options->nextResolutionButton->getPosition() + engine::Point(20.0f, 0.0f);
    moveMouse(arrow);
    game::GameState::instance().mouseCursor->showTooltip("the next display mode");
    run(0.6f, frame);
    shoot("menu_options");

    // Tooltip and pointer are cleared away first, so that neither covers the credits.
    game::GameState::instance().mouseCursor->hideTooltip();
    moveMouse(engine::Point(60.0f, 60.0f));
    game::showMenuWindow(scene, game::MenuWindowCredits, 0.75f);
    run(1.0f, frame);
    shoot("menu_credits");
}

TEST_F(MenuScreenshotTest, FleetScreenLoadingScreenEndWindowAndTheEnd) {
    // Both makers must be registered before the scene is started, as it opens on the first window
    // and is asked for the second later.
    game::setMenuWindowMaker(game::MenuWindowFleetCreation, [] { return game::CharacterCreator::create(); });
    game::setMenuWindowMaker(game::MenuWindowGameEnd, [] { return game::GameEndWindow::create(); });
    // Loading replaces the shared balance values, so a copy is held and written back at the end of
    // the test.
    const game::DifficultyBalance keptBalance = game::difficultyBalance();
    game::loadDifficultyValuesFrom(std::string(TESSARY_ASSETS_DIR) + "/BALANCE/DIFFICULTY.json");
    const char* fleets[][2] = {{"ALPHA1", "1.0"}, {"NOVA", "1.4"}, {"BRAVO7", "0.7"}};
    for (const auto& [name, difficulty] : fleets) {
        // Each fleet has a folder and a .plr file of the same name, written before the scene
        // starts. The difficulty goes in without quotes, so the text "1.4" becomes a JSON number.
        folder_.write(std::string("PLAYERS/") + name + "/" + name + ".plr",
                      std::string("{\"player\":{\"seed\":1234,\"turn_count\":12,\"game_complete\":false,") +
                          "\"game_failed\":false,\"game_mode\":0,\"difficulty_factor\":" + difficulty + "}}");
    }
    const float frame = 0.1f;
    game::MainMenuManager* scene = startMenuScene(game::MenuWindowFleetCreation, true);
    run(1.0f, frame);
    shoot("menu_fleet_row");

    auto* creator = dynamic_cast<game::CharacterCreator*>(scene->getWindow(game::MenuWindowFleetCreation));
    ASSERT_NE(creator, nullptr);
    creator->openForm();
    // The name is typed through the director, so it takes the form's own key handling. The
    // characters serve directly as key codes, hence capitals and digits only.
    for (const char key : std::string("ECHO9")) {
        director_->dispatchKeyDown(key);
        director_->dispatchKeyUp(key);
    }
    creator->seedField->setText("20260");
    creator->difficultySlider->setValue(0.8f);
    run(0.6f, frame);
    // The survival button's own tooltip, under the pointer resting on it.
    moveMouse(creator->survivalButton->toWorldSpace(engine::Point(60.0f, 15.0f)));
    run(0.5f, frame);
    shoot("menu_fleet_form");
    // Takes the pointer off the button, so its tooltip does not stay for the pictures that follow.
    moveMouse(engine::Point(60.0f, 60.0f));
    run(0.2f, frame);

    game::PlayerProfile* profile = new game::PlayerProfile("ALPHA1", game::ColorScheme{});
    // GameState only borrows this profile: the test clears the pointer and then deletes the object
    // once the picture is taken.
    game::GameState::instance().profile = profile;
    const float stats[] = {3, 412, 17, 58, 20450.5f, 1300, 5200, 41, 236, 3725};
    for (int i = 0; i < 10; ++i) {
        // Pairs each number with its statistic by position and not by enum value: stats[4],
        // 20450.5, is the resources collected and stats[9], 3725 seconds, the game time. Both
        // lists must keep the same order.
        const game::ProfileStatistic rows[] = {
            game::StatQueensKilled,      game::StatEnemiesKilled,    game::StatSystemsCaptured, game::StatBattles,
            game::StatResourcesCollected, game::StatRankPointsTotal, game::StatResearchPointsTotal,
            game::StatPartsResearched,   game::StatShipsBuilt,       game::StatGameTime};
        profile->statistics[rows[i]] = stats[i];
    }
    auto* end = dynamic_cast<game::GameEndWindow*>(scene->getWindow(game::MenuWindowGameEnd));
    ASSERT_NE(end, nullptr);
    end->showResult(1);
    game::showMenuWindow(scene, game::MenuWindowGameEnd, 2.0f);
    // Ten seconds cover the window's coming in, the delay and the count, so the rows show their
    // final values.
    run(10.0f, frame);
    shoot("menu_game_end");
    game::GameState::instance().profile = nullptr;
    delete profile;
    root_->removeChildNode(scene, true);
    drainPool();

    auto* loading = game::GameToGalaxyTransitionScene::create();
    root_->addChild(loading);
    step(0.0f);
    run(0.5f, frame);
    shoot("menu_loading");
    root_->removeChildNode(loading, true);
    drainPool();

    engine::Scene* theEnd = game::createGameEndScene();  // with its copy post-process, as the battle makes it
    root_->addChild(theEnd);
    step(0.0f);
    run(2.0f, frame);
    shoot("menu_the_end");
    // The end scene's cursor goes with the scene, so the shared pointer must not outlast it.
    game::GameState::instance().mouseCursor = nullptr;
    game::difficultyBalance() = keptBalance;
}

}  // namespace
