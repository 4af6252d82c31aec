// The menu scene: windows from their makers, switching, the tick over every
// window, the star field, removal, the ambience loop and the way back to the
// main menu through the loader.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "MenuGlFixture.h"
#include "engine/platform/DesignSize.h"
#include "engine/platform/KeyCodes.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/TransitionFade.h"
#include "game/gui/MenuClock.h"
#include "game/menus/MainMenuManager.h"
#include "game/menus/MainMenuManagerLoader.h"
#include "game/menus/MenuStarField.h"
#include "game/menus/MenuWindowId.h"
#include "game/menus/MenuWindowMakers.h"
#include "game/shell/GameModes.h"
#include "support/LogCapture.h"

using game::MainMenuManager;
using game::MainMenuWindow;
using menus_test::MenuGlTest;
using menus_test::TestWindow;

namespace {

// Ids with a window of their own. 2 is left out, and 10 has a maker here but is only built in
// waves mode.
const std::vector<int> allWindows = {0, 1, 3, 4, 5, 6, 7, 8, 9, 10};

// Adds nothing to the base and only gives these tests their own suite name.
class MainMenuManagerTest : public MenuGlTest {};

TEST_F(MainMenuManagerTest, WindowsComeFromTheirMakersAndMissingOnesStayNull) {
    // Ids 1, 3, 4, 9 and 10 get no maker at all, while 7 below gets one that fails. Both ways must
    // end in a null window.
    registerTestWindows({0, 5, 6, 8});
    // The cast makes the lambda return a window pointer; a bare nullptr would give it the type
    // std::nullptr_t.
    game::setMenuWindowMaker(7, [] { return static_cast<MainMenuWindow*>(nullptr); });
    // Opened before the scene is built, since the lines about window 0 and window 7 are written
    // during the start.
    testing_support::LogCapture log;
    MainMenuManager* scene = startMenuScene(game::MenuWindowMainMenu);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(game::currentMenuManager, scene);
    for (const int id : allWindows) {
        const bool made = id == 0 || id == 5 || id == 6 || id == 8;
        EXPECT_EQ(scene->getWindow(id) != nullptr, made) << id;
        if (made) {
            EXPECT_EQ(scene->getWindow(id)->windowId, id);
            EXPECT_EQ(scene->getWindow(id)->menuManager, scene);
        }
    }
    EXPECT_EQ(scene->getCurrentWindow(), scene->getWindow(0));
    EXPECT_TRUE(scene->getWindow(0)->isShown);
    EXPECT_FALSE(scene->getWindow(6)->isShown);
    EXPECT_TRUE(log.contains("SHOW MENU: 0"));
    EXPECT_TRUE(log.contains("MENU WINDOW 7 COULD NOT BE MADE"));

    // An id without a window (2 never has one, 7 failed) changes nothing.
    for (const int id : {2, 7}) {
        // A new capture for each id, so that the line has to come from this very call. The request
        // is logged even though no window can be shown.
        testing_support::LogCapture shown;
        game::showMenuWindow(scene, id, 0.75f);
        EXPECT_TRUE(shown.contains("SHOW MENU: " + std::to_string(id)));
        EXPECT_EQ(scene->getCurrentWindow(), scene->getWindow(0));
        EXPECT_EQ(scene->getPreviousWindow(), nullptr);
    }
}

TEST_F(MainMenuManagerTest, SwitchingFadesTheOldWindowOutOverThreeQuartersOfASecond) {
    registerTestWindows(allWindows);
    MainMenuManager* scene = startMenuScene(game::MenuWindowMainMenu);
    MainMenuWindow* menu = scene->getWindow(0);
    MainMenuWindow* options = scene->getWindow(6);
    // Lets the opening of the main menu finish. The sounds it made are then dropped, so only those
    // of the switch are counted.
    run(1.0f);
    takeSounds();

    game::showMenuWindow(scene, 6, 3.5f);
    EXPECT_EQ(scene->getCurrentWindow(), options);
    EXPECT_EQ(scene->getPreviousWindow(), menu);
    // The duration passed in belongs to the window coming in; the one going out keeps its 0.75 s.
    EXPECT_FLOAT_EQ(options->transitionDuration, 3.5f);
    EXPECT_FLOAT_EQ(menu->transitionDuration, 0.75f);
    EXPECT_TRUE(options->isShown);
    EXPECT_EQ(options->getPosition(), engine::Point(0.0f, 0.0f));
    EXPECT_TRUE(menu->inputDisabled);
    EXPECT_EQ(takeSounds(), (std::vector<int>{10, 10})) << "both transitions sound";
    EXPECT_NE(options->getCaptureTexture(), nullptr) << "the new window blurs the background";

    // 0.7 s and then 0.8 s after the switch, one on each side of the 0.75 s fade-out.
    run(0.7f);
    EXPECT_TRUE(menu->isVisible());
    run(0.1f);
    EXPECT_FALSE(menu->isVisible());
    EXPECT_FALSE(menu->isShown);

    // Showing the current window again is ignored: it stays open.
    game::showMenuWindow(scene, 6, 0.75f);
    // Had the call been taken, the options window would have become its own previous window and
    // started to fade out.
    EXPECT_EQ(scene->getPreviousWindow(), menu);
    // Longer than the 0.75 s passed above, so a fade-out started by mistake would have ended by
    // now.
    run(1.0f);
    EXPECT_TRUE(options->isShown);
    EXPECT_TRUE(options->isVisible());
    EXPECT_TRUE(takeSounds().empty());
}

TEST_F(MainMenuManagerTest, EscapeGoesBackOnlyFromWindowsThatHaveABackWindow) {
    registerTestWindows(allWindows);
    MainMenuManager* scene = startMenuScene(game::MenuWindowMainMenu);
    // Only the options window gets a way back; the others keep what the test window starts with.
    scene->getWindow(6)->backWindowId = 0;
    run(0.1f);
    // 8 comes first: Escape leaves it open, and the next round opens 6 from there. Each second of
    // running lets the transition end before the next key or switch.
    for (const int id : {8, 6}) {
        game::showMenuWindow(scene, id, 0.75f);
        run(1.0f);
        director_->dispatchKeyUp(engine::KeyEscape);
        // The battle loading window has no back window; options go to the main menu.
        EXPECT_EQ(scene->getCurrentWindow()->windowId, id == 8 ? 8 : 0) << id;
        run(1.0f);
    }
    EXPECT_FLOAT_EQ(scene->getWindow(0)->transitionDuration, 0.75f);
}

TEST_F(MainMenuManagerTest, TheTickAdvancesTheClockAndUpdatesEveryWindowInIdOrder) {
    registerTestWindows(allWindows);
    MainMenuManager* scene = startMenuScene(game::MenuWindowMainMenu);
    // The galaxy windows must exist before the loop below hands out the log, or their ids would be
    // absent from it.
    scene->createGalaxyWindows();
    std::vector<int> order;
    for (const auto& [id, window] : scene->getWindows()) {
        if (window != nullptr) {
            // The cast is valid because every window here comes from registerTestWindows. The null
            // check before it covers ids whose window was not made.
            static_cast<TestWindow*>(window)->updateLog = &order;
        }
    }
    run(0.05f);
    EXPECT_NEAR(game::menuClock, 0.05f, 1e-4f);
    // The clock that the windows read is the scene's own clock, passed on by the tick.
    EXPECT_FLOAT_EQ(game::menuClock, scene->getSceneClock());
    ASSERT_GE(order.size(), 9u);
    // A run can take several frames, and each adds the ids once more, so only the first nine
    // entries are compared.
    EXPECT_EQ(std::vector<int>(order.begin(), order.begin() + 9), (std::vector<int>{0, 1, 3, 4, 5, 6, 7, 8, 9}))
        << "hidden windows are updated too; 10 only exists in waves mode";
    EXPECT_EQ(scene->getWindow(10), nullptr);
    EXPECT_FLOAT_EQ(scene->getWindow(3)->windowClock, scene->getWindow(0)->windowClock);
    EXPECT_EQ(game::menuFlickerValues.size(), 4u);
    EXPECT_EQ(game::menuFlickerValues[2], game::menuFlickerValues[3]);

    // The mode is a global. It is put back right after the windows are made, before the ASSERT
    // that could leave the test early.
    const int32_t savedMode = game::GameMode;
    game::GameMode = game::gameModeWaves;
    scene->createGalaxyWindows();
    game::GameMode = savedMode;
    ASSERT_NE(scene->getWindow(10), nullptr);
    EXPECT_EQ(scene->getWindow(10)->windowId, 10);
}

TEST_F(MainMenuManagerTest, StarsAppearAfterATenthOfASecondAndOnlyEveryFifthTwinkles) {
    registerTestWindows({0});
    MainMenuManager* scene = startMenuScene(game::MenuWindowMainMenu);
    // 0.09 s lies just before the stars are due; the next 0.03 s brings the clock to 0.12 s.
    run(0.09f);
    EXPECT_FALSE(scene->getStarField()->hasStars());
    run(0.03f);
    // A reference, so the checks further down see the positions after the scroll without asking
    // for the list again.
    const std::vector<game::MenuStar>& stars = scene->getStarField()->getStars();
    ASSERT_EQ(stars.size(), 150u);
    std::vector<float> scales;
    for (const game::MenuStar& star : stars) {
        EXPECT_EQ(star.sprite->getPosition(), star.basePosition) << "offset (0, 0) keeps the stars in place";
        // Keeps each size in list order, to be compared by index after the stars have had time to
        // twinkle.
        scales.push_back(star.sprite->getScale());
    }
    run(0.4f);
    for (std::size_t i = 0; i < stars.size(); ++i) {
        EXPECT_EQ(stars[i].twinkles, i % 5 == 0);
        // Compares two truth values: a twinkling star must have changed its size and every other
        // star must not have. Indexes 0, 5, 10 and so on twinkle, which makes 30 of 150.
        EXPECT_EQ(stars[i].sprite->getScale() != scales[i], stars[i].twinkles) << i;
        EXPECT_EQ(stars[i].sprite->getPosition(), stars[i].basePosition);
    }

    // An offset moves each star by its depth, wrapped into the screen.
    scene->scrollMenuStars(engine::Point(-100000.0f, 250.0f));
    const auto width = static_cast<float>(engine::designWidth);
    for (const game::MenuStar& star : stars) {
        const engine::Point at = star.sprite->getPosition();
        EXPECT_GE(at.x, 0.0f);
        EXPECT_LT(at.x, width);
        // fmod keeps the sign of its first argument, so one pass can leave a negative place.
        // Adding the width and wrapping again brings it into the screen: with a width of 1920,
        // -49900 gives -1900, then 20.
        const float expectedX = std::fmod(std::fmod(star.basePosition.x - 100000.0f * star.depth, width) + width, width);
        // Floats near 100000 are about 0.008 apart, so the wrapped places cannot be expected to
        // match exactly.
        EXPECT_NEAR(at.x, expectedX, 0.05f);
    }
}

TEST_F(MainMenuManagerTest, RemovingTheCurrentWindowLeavesNoDanglingReference) {
    registerTestWindows(allWindows);
    MainMenuManager* scene = startMenuScene(game::MenuWindowMainMenu);
    // Makes 6 the current window and 0 the previous one, so the two removals hit both references,
    // and do so during the switch.
    game::showMenuWindow(scene, 6, 0.75f);
    scene->removeMenuWindow(6);
    scene->removeMenuWindow(0);
    EXPECT_EQ(scene->getWindow(6), nullptr);
    EXPECT_EQ(scene->getCurrentWindow(), nullptr);
    EXPECT_EQ(scene->getPreviousWindow(), nullptr);
    run(1.0f);  // the tick and the background draw only what is left
    // A switch must also work when there is no current window to fade out.
    game::showMenuWindow(scene, 7, 0.75f);
    EXPECT_EQ(scene->getCurrentWindow(), scene->getWindow(7));
}

TEST_F(MainMenuManagerTest, SkippingTheTitleWindowsLastsOneScene) {
    registerTestWindows(allWindows);
    // Set before the scene is built, because the start both reads the flag and clears it.
    game::skipTitleWindows = true;
    MainMenuManager* back = startMenuScene(game::MenuWindowGalaxyLoading);
    for (const int id : {0, 3, 6, 7}) {
        EXPECT_EQ(back->getWindow(id), nullptr) << id;
    }
    EXPECT_NE(back->getWindow(5), nullptr);
    EXPECT_FALSE(game::skipTitleWindows);
    // Taking the scene out and draining the pool destroys it here, and its end must reset the two
    // globals checked below.
    root_->removeChildNode(back, true);
    drainPool();
    EXPECT_EQ(game::currentMenuManager, nullptr);
    EXPECT_EQ(game::menuClock, 0.0f);

    // With the flag used up, the next scene has its title windows again.
    MainMenuManager* full = startMenuScene(game::MenuWindowMainMenu);
    EXPECT_NE(full->getWindow(0), nullptr);
}

TEST_F(MainMenuManagerTest, AmbienceLoopStartsOnlyWhileSoundsAreAudible) {
    registerTestWindows({0});
    for (const float volume : {1.0f, 0.0f}) {
        SCOPED_TRACE(volume);
        // The volume must be in place before the scene starts, since the loop is started or left
        // out during the start.
        audio_->zoomVolume = volume;
        testing_support::LogCapture log;
        // Drops earlier sounds, so the count covers this scene alone.
        takeSounds();
        MainMenuManager* scene = startMenuScene(game::MenuWindowMainMenu);
        const std::vector<int> played = takeSounds();
        EXPECT_EQ(std::count(played.begin(), played.end(), 0), volume > 0.01f ? 1 : 0);
        // The line is logged in the silent round as well, so only the played sounds tell whether
        // the loop has started.
        EXPECT_TRUE(log.contains("BG TRACK STARTED!"));
        root_->removeChildNode(scene, true);
        drainPool();
    }
}

TEST_F(MainMenuManagerTest, LoaderWaitsThreeSecondsThenFadesIntoANewMenuOnce) {
    registerTestWindows({0});
    game::MainMenuManagerLoader* loader = game::MainMenuManagerLoader::create();
    root_->addChild(loader);
    step(0.0f);
    // 2.95 s is just short of the wait; the 0.1 s after it leads past three seconds.
    run(2.95f);
    EXPECT_EQ(director_->getNextScene(), nullptr);
    run(0.1f);
    auto* fade = dynamic_cast<engine::TransitionFade*>(director_->getNextScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_TRUE(loader->done);
    // The pointer is kept to show that a further second does not put a second fade in its place.
    const engine::Scene* first = director_->getNextScene();
    run(1.0f);
    EXPECT_EQ(director_->getNextScene(), first) << "only once";
    // The new menu already exists while its fade is only the next scene, with the registered
    // window 0 inside.
    ASSERT_NE(game::currentMenuManager, nullptr);
    EXPECT_NE(game::currentMenuManager->getWindow(0), nullptr);
}

}  // namespace
