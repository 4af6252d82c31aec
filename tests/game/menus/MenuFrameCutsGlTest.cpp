// The menu frame drawn the cheap way shows the picture of the full way: each
// cut is switched off and on over the same scene state and the two frames
// compared channel by channel.
#include <gtest/gtest.h>

#include <algorithm>

#include "MenuGlFixture.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "game/menus/MainMenuManager.h"
#include "game/menus/MainMenuWindow.h"
#include "game/menus/MenuWindowId.h"
#include "support/PixelDifference.h"

using game::MainMenuManager;
using game::MainMenuWindow;
using menus_test::MenuGlTest;
using testing_support::largestChannelDifference;

namespace {

class MenuFrameCutsTest : public MenuGlTest {
protected:
    void TearDown() override {
        game::plainProgramAtRest = true;
        MenuGlTest::TearDown();
    }

    // The frame of the scene as it stands, the window's programs chosen again.
    std::vector<testing_support::Rgba8> frame(MainMenuWindow* window) {
        window->updateTransitionShader();
        drawFrame();
        return window_->pixels();
    }

    static bool showsTransitionProgram(MainMenuWindow* window) {
        return window->getLayerTexture()->getSprite()->getShaderProgram() == window->transitionPrograms.front();
    }
};

TEST_F(MenuFrameCutsTest, AWindowAtRestLooksTheSameThroughThePlainProgram) {
    useTitleWindows();
    MainMenuManager* scene = startMenuScene(game::MenuWindowMainMenu, true);
    ASSERT_NE(scene, nullptr);
    run(1.0f, 0.1f);
    MainMenuWindow* menu = scene->getWindow(game::MenuWindowMainMenu);
    ASSERT_EQ(menu->transitionPrograms.size(), 1u);

    game::plainProgramAtRest = false;
    const std::vector<testing_support::Rgba8> full = frame(menu);
    EXPECT_TRUE(showsTransitionProgram(menu));
    game::plainProgramAtRest = true;
    const std::vector<testing_support::Rgba8> plain = frame(menu);
    EXPECT_FALSE(showsTransitionProgram(menu));
    EXPECT_GT(std::count_if(plain.begin(), plain.end(), [](const auto& p) { return p.r + p.g + p.b > 60; }), 1000)
        << "the menu over its clouds shows";
    // The same texels in both: only rounding may differ.
    EXPECT_LE(largestChannelDifference(full, plain), 1);

    // A fade runs through the transition program, in both windows.
    game::showMenuWindow(scene, game::MenuWindowOptions, 0.75f);
    run(0.3f, 0.1f);
    EXPECT_TRUE(showsTransitionProgram(menu));
    EXPECT_TRUE(showsTransitionProgram(scene->getWindow(game::MenuWindowOptions)));
    run(1.0f, 0.1f);
    EXPECT_FALSE(showsTransitionProgram(scene->getWindow(game::MenuWindowOptions)));
}

}  // namespace
