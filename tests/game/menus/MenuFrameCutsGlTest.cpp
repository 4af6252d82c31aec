// The menu frame drawn the cheap way shows the picture of the full way: each
// cut is switched off and on over the same scene state and the two frames
// compared channel by channel.
#include <gtest/gtest.h>

#include <algorithm>

#include "MenuGlFixture.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "game/menus/BackgroundLayer.h"
#include "game/menus/MainMenuManager.h"
#include "game/menus/MainMenuWindow.h"
#include "game/menus/MenuStarField.h"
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
        game::menuBackdropCanvas = false;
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

TEST_F(MenuFrameCutsTest, TheBackdropDrawnStraightIntoTheSceneLooksAsThroughItsCanvas) {
    useTitleWindows();
    MainMenuManager* scene = startMenuScene(game::MenuWindowMainMenu, true);
    ASSERT_NE(scene, nullptr);
    run(1.0f, 0.1f);
    game::BackgroundLayer* backdrop = scene->getBackgroundLayer();
    MainMenuWindow* menu = scene->getWindow(game::MenuWindowMainMenu);
    ASSERT_NE(menu->getCaptureTexture(), nullptr) << "the GUI blur is on";
    director_->setFrameShown(true);
    // The backdrop of this instant (no time passes) and the panels' blur of it.
    const auto blurredFrame = [&] {
        menu->setBlurSource(backdrop->blurSource());
        menu->renderGuiBlur();
        drawFrame();
        return window_->pixels();
    };

    game::menuBackdropCanvas = true;
    backdrop->renderBackground(0.0f, scene->getStarField()->getBatch(), menu, nullptr);
    const std::vector<testing_support::Rgba8> canvas = blurredFrame();
    EXPECT_EQ(backdrop->blurSource(), backdrop->getCanvas());

    game::menuBackdropCanvas = false;
    backdrop->renderBackground(0.0f, scene->getStarField()->getBatch(), menu, nullptr);
    drawFrame();  // the scene's target now holds the backdrop the blur reads
    const std::vector<testing_support::Rgba8> straight = blurredFrame();
    EXPECT_EQ(backdrop->blurSource(), scene->getSceneTarget());

    EXPECT_GT(std::count_if(straight.begin(), straight.end(), [](const auto& p) { return p.r + p.g + p.b > 60; }),
              1000);
    EXPECT_LE(largestChannelDifference(canvas, straight), 1);
}

}  // namespace
