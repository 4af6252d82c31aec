// The menu frame drawn the cheap way shows the picture of the full way: each
// cut is switched off and on over the same scene state and the two frames
// compared channel by channel.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <set>
#include <utility>

#include "MenuGlFixture.h"
#include "engine/render/MatrixStack.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "game/gui/AAScene.h"
#include "game/hud/GasCloudsNode.h"
#include "game/menus/BackgroundLayer.h"
#include "game/menus/MainMenuManager.h"
#include "game/menus/MainMenuWindow.h"
#include "game/menus/MenuStarField.h"
#include "game/menus/MenuWindowId.h"
#include "game/menus/TransitionProgram.h"
#include "support/KeptFogCases.h"
#include "support/KeptTargetCheck.h"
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
        game::transitionDrawnOverReachedRows = true;
        game::fadeOutDrawnNearItsPanels = true;
        game::transitionProgramReadsOnce = true;
        game::transitionRowsFromTable = true;
        game::menuBackdropCanvas = false;
        game::sceneShownByBlit = true;
        game::menuBackdropKeptPerStep = true;
        game::menuBackdropStepsWithFog = true;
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

// A window's transition program runs only where it can show anything: a
// window fading in over the rows the fade has reached (and its scan front
// lights), a window fading out alone around its panels, widened by the most
// its rows shake. Every frame of each fade, at 60 frames a second and at 5,
// against the same frame drawn over the whole screen; the rows left out get
// a front's glow of a third of a level at most, so only rounding may differ.
TEST_F(MenuFrameCutsTest, AFadeDrawnOnlyWhereItShowsLooksAsDrawnWhole) {
    struct Fade {
        int32_t shown;
        bool watchOutgoing;
        float step;
    };
    useTitleWindows();
    MainMenuManager* scene = startMenuScene(game::MenuWindowMainMenu, true);
    ASSERT_NE(scene, nullptr);
    run(1.0f, 0.1f);
    const auto cutsOn = [](bool on) {
        game::transitionDrawnOverReachedRows = on;
        game::fadeOutDrawnNearItsPanels = on;
    };
    const float screen = static_cast<float>(window_->width() * window_->height());
    int32_t before = game::MenuWindowMainMenu;
    for (const Fade& fade :
         {Fade{game::MenuWindowOptions, false, 1.0f / 60.0f}, Fade{game::MenuWindowMainMenu, false, 0.2f},
          Fade{game::MenuWindowOptions, true, 0.2f}, Fade{game::MenuWindowMainMenu, true, 1.0f / 60.0f}}) {
        MainMenuWindow* window = scene->getWindow(fade.watchOutgoing ? before : fade.shown);
        game::showMenuWindow(scene, fade.shown, 0.75f);
        before = fade.shown;
        ASSERT_NE(window, nullptr);
        int nowhere = 0;
        int part = 0;
        int whole = 0;
        float leastShown = screen;
        for (float t = 0.0f; t < 1.0f; t += fade.step) {
            SCOPED_TRACE(testing::Message()
                         << "window " << fade.shown << (fade.watchOutgoing ? " out" : " in") << ", " << t << " s in");
            cutsOn(false);
            const std::vector<testing_support::Rgba8> full = frame(window);
            const bool fading = showsTransitionProgram(window) && window->isVisible();
            EXPECT_TRUE(!fading || window->getShownBoxes().empty());
            cutsOn(true);
            const std::vector<testing_support::Rgba8> cut = frame(window);
            EXPECT_LE(largestChannelDifference(full, cut), 1);
            if (const std::vector<engine::Rect>& boxes = window->getShownBoxes(); fading) {
                ++(boxes.empty() ? whole : boxes.front().size.height > 0.0f ? part : nowhere);
                float shown = boxes.empty() ? screen : 0.0f;
                for (const engine::Rect& box : boxes) {
                    shown += box.size.width * box.size.height;
                }
                leastShown = std::min(leastShown, shown);
            }
            run(fade.step, fade.step);
        }
        EXPECT_GE(part, fade.step < 0.1f ? 20 : 2);
        if (fade.watchOutgoing) {
            // Beside its panels the window going out leaves a good part of
            // the screen to the clouds.
            EXPECT_EQ(whole, 0);
            EXPECT_LT(leastShown, screen * 0.7f);
        } else {
            // The fade's first frame shows nothing, then ever more rows, and
            // its last ones the whole screen.
            EXPECT_GE(nowhere, 1);
            EXPECT_GE(whole, 1);
        }
    }
}

// The transition program's cuts, each against the program without it: its
// read for the window at rest left out, its rows' values read from the row
// table rather than worked out on every pixel. Every frame of a fade each way
// (both windows through the program), at 60 frames a second and at 5, and a
// window at rest shown tinted, which keeps the program. The same values
// either way: only rounding may differ.
TEST_F(MenuFrameCutsTest, TheTransitionProgramsCutsDrawAsTheProgramWithoutThem) {
    useTitleWindows();
    MainMenuManager* scene = startMenuScene(game::MenuWindowMainMenu, true);
    ASSERT_NE(scene, nullptr);
    run(1.0f, 0.1f);
    MainMenuWindow* menu = scene->getWindow(game::MenuWindowMainMenu);
    MainMenuWindow* options = scene->getWindow(game::MenuWindowOptions);
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(options, nullptr);
    const engine::GLProgram* plain = engine::ShaderCache::instance()->programByName("ShaderPositionTextureColor");
    struct Cut {
        const char* name;
        bool* on;
    };
    for (const Cut& cut : {Cut{"read once", &game::transitionProgramReadsOnce},
                           Cut{"rows from the table", &game::transitionRowsFromTable}}) {
        SCOPED_TRACE(cut.name);
        // How many of the two windows show the program the other way with
        // the cut off, and the largest difference between the two ways.
        const auto compared = [&](int& otherWay) {
            *cut.on = false;
            menu->updateTransitionShader();
            const std::vector<testing_support::Rgba8> uncut = frame(options);
            otherWay = 0;
            for (MainMenuWindow* window : {menu, options}) {
                const engine::GLProgram* shown = window->getLayerTexture()->getSprite()->getShaderProgram();
                otherWay +=
                    window->isVisible() && shown != window->transitionPrograms.front() && shown != plain ? 1 : 0;
            }
            *cut.on = true;
            menu->updateTransitionShader();
            const std::vector<testing_support::Rgba8> cutFrame = frame(options);
            EXPECT_GT(
                std::count_if(cutFrame.begin(), cutFrame.end(), [](const auto& p) { return p.r + p.g + p.b > 60; }),
                1000);
            return largestChannelDifference(uncut, cutFrame);
        };
        int32_t shown = scene->getCurrentWindow() == menu ? game::MenuWindowMainMenu : game::MenuWindowOptions;
        for (const float step : {1.0f / 60.0f, 0.2f}) {
            for (const int32_t next : {game::MenuWindowOptions, game::MenuWindowMainMenu}) {
                if (next == shown) {
                    continue;
                }
                game::showMenuWindow(scene, next, 0.75f);
                int bothFading = 0;
                for (float t = 0.0f; t < 1.0f; t += step) {
                    SCOPED_TRACE(testing::Message()
                                 << shown << " to " << next << ", " << t << " s in, a step of " << step);
                    int otherWay = 0;
                    EXPECT_LE(compared(otherWay), 1);
                    bothFading += otherWay == 2 ? 1 : 0;
                    run(step, step);
                }
                shown = next;
                EXPECT_GE(bothFading, step < 0.1f ? 30 : 3);
            }
        }
        // At rest, tinted: the program stays on the window's sprite.
        MainMenuWindow* current = scene->getCurrentWindow();
        engine::Sprite* sprite = current->getLayerTexture()->getSprite();
        sprite->setOpacity(160);
        int otherWay = 0;
        EXPECT_LE(compared(otherWay), 1);
        EXPECT_EQ(otherWay, 1);
        sprite->setOpacity(255);
    }
}

// The row table is made and written in the middle of a frame's work (a
// window's update, a window made by the loading screen): it leaves what the
// drawing around it relies on as it found it (the matrices, the target, its
// viewport and scissor, unit 0 the active one), the first time and when it
// writes a new frame's values, and stays bound on its unit.
TEST_F(MenuFrameCutsTest, TheRowTableLeavesTheDrawingAroundItAsItFoundIt) {
    ASSERT_NE(startMenuScene(game::MenuWindowMainMenu, true), nullptr);
    engine::pushMatrix();
    engine::translateCurrentMatrix(12.0f, 34.0f, 0.0f);
    glEnable(GL_SCISSOR_TEST);
    glScissor(3, 4, 50, 60);
    const auto state = [] {
        std::vector<int> values(11, 0);
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &values[0]);
        glGetIntegerv(GL_VIEWPORT, &values[1]);
        glGetIntegerv(GL_SCISSOR_BOX, &values[5]);
        values[9] = glIsEnabled(GL_SCISSOR_TEST);
        glGetIntegerv(GL_ACTIVE_TEXTURE, &values[10]);
        return values;
    };
    const std::vector<int> before = state();
    const engine::Matrix4 modelView = engine::matrixStackTop(engine::MatrixMode::ModelView);
    const engine::Matrix4 projection = engine::matrixStackTop(engine::MatrixMode::Projection);
    game::TransitionRowTable table;
    for (const float time : {0.0f, 0.01f, 0.5f}) {
        SCOPED_TRACE(time);
        ASSERT_TRUE(table.readyFor(time));
        EXPECT_EQ(state(), before);
        EXPECT_EQ(engine::matrixStackTop(engine::MatrixMode::ModelView), modelView);
        EXPECT_EQ(engine::matrixStackTop(engine::MatrixMode::Projection), projection);
        GLint bound = 0;
        glActiveTexture(GL_TEXTURE0 + game::transitionRowTableUnit);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        glActiveTexture(GL_TEXTURE0);
        EXPECT_NE(bound, 0);
    }
    glDisable(GL_SCISSOR_TEST);
    engine::popMatrix();
}

TEST_F(MenuFrameCutsTest, TheBackdropDrawnStraightIntoTheSceneLooksAsThroughItsCanvas) {
    MainMenuManager* scene = startBlurredMainMenu();
    ASSERT_NE(scene, nullptr);
    game::BackgroundLayer* backdrop = scene->getBackgroundLayer();
    MainMenuWindow* menu = scene->getWindow(game::MenuWindowMainMenu);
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

// The clouds' fog kept in two pictures and mixed, and the scene's target
// shown by a blit, against the fog run and the target drawn through the copy
// program at the same instant, every frame over a second of drift, with the
// pictures at half size (the game's way) and at full size. At 60 frames a
// second the mixed fog stands between two pictures a tenth of a second
// apart: the clouds' soft edges move a few points in that time, and the mix
// of the two differs from the fog of the instant by a few levels there
// (measured 3 to 4 levels, at 640 x 360 and at 1920 x 1080, at either
// size). At 5 frames a second each frame draws its own picture: at full size
// rounding only; at half size the fog is worked out once for four pixels and
// filtered as it is scaled up, a few levels at the soft edges (measured 3 at
// both window sizes, as the battle's half-size fog). The two may fall on the
// same pixels: half size at 60 allows one level more than either.
TEST_F(MenuFrameCutsTest, TheKeptFogAndTheBlittedSceneShowTheFullDrawingAtSixtyAndFiveFramesASecond) {
    useTitleWindows();
    MainMenuManager* scene = startMenuScene(game::MenuWindowMainMenu, true);
    ASSERT_NE(scene, nullptr);
    run(1.0f, 0.1f);
    game::GasCloudsNode* clouds = scene->getBackgroundLayer()->getClouds();
    ASSERT_NE(clouds, nullptr);
    ASSERT_GT(clouds->keptFogSeconds, 0.0f) << "the menu keeps its fog";
    const float kept = clouds->keptFogSeconds;

    ASSERT_TRUE(clouds->keptFogHalfSize) << "the menu keeps its fog at half size";
    // The fog of every frame, not the backdrop kept between steps (below).
    game::menuBackdropKeptPerStep = false;
    for (const auto& [half, fps, tolerance] : testing_support::keptFogCases) {
        SCOPED_TRACE(testing::Message() << fps << " frames a second, " << (half ? "half" : "full") << " size");
        clouds->keptFogHalfSize = half;
        int largest = 0;
        std::ptrdiff_t translucent = 0;
        int keptFrames = 0;
        const int picturesBefore = clouds->keptPicturesDrawn();
        for (int i = 0; i < fps; ++i) {
            director_->setFrameShown(true);
            step(1.0f / static_cast<float>(fps));
            drawFrame();
            const std::vector<testing_support::Rgba8> cut = window_->pixels();
            // The target is opaque: the blit leaves the frame opaque, as the
            // program does over the game's opaque black frame.
            translucent += std::count_if(cut.begin(), cut.end(), [](const auto& p) { return p.a != 255; });
            keptFrames += clouds->showsKeptFog() && scene->blittedLastShow() ? 1 : 0;

            // The same instant drawn the full way.
            clouds->keptFogSeconds = 0.0f;
            game::sceneShownByBlit = false;
            clouds->renderClouds(0.0f);
            drawFrame();
            EXPECT_FALSE(scene->blittedLastShow());
            const std::vector<testing_support::Rgba8> full = window_->pixels();
            clouds->keptFogSeconds = kept;
            game::sceneShownByBlit = true;
            largest = std::max(largest, largestChannelDifference(cut, full));
        }
        EXPECT_EQ(keptFrames, fps);
        EXPECT_EQ(translucent, 0);
        EXPECT_LE(largest, tolerance);
        // One picture for each tenth of a second at 60, one a frame at 5.
        const int pictures = clouds->keptPicturesDrawn() - picturesBefore;
        if (fps == 60) {
            EXPECT_LE(pictures, 11);
        } else {
            EXPECT_EQ(pictures, fps);
        }
        std::printf("kept fog (%s size) and blit at %d frames a second: largest difference %d, %d pictures\n",
                    half ? "half" : "full", fps, largest, pictures);
    }

    // A scene moved from its place shows its target through the program.
    scene->setPosition(engine::Point(3.0f, 0.0f));
    drawFrame();
    EXPECT_FALSE(scene->blittedLastShow());
}

// The backdrop kept in the scene's target between steps of the clouds' clock
// against it drawn at every frame, over a second at 60 and at 5 frames a
// second: the same steps drawn either way (one picture a step, every frame at
// 5), and each kept frame within a few levels of that instant's drawing. The
// clouds drift about a level in a step; a twinkling star grows by up to 3.5 %
// of its size in one, which moves its rim's pixels by some levels: measured
// 8 to 11 levels at most, up to 68 pixels over 8 levels in the 60 frames (at
// 5 frames a second none: every frame draws).
TEST_F(MenuFrameCutsTest, TheBackdropStandsInTheSceneTargetBetweenStepsOfTheCloudsClock) {
    useTitleWindows();
    MainMenuManager* scene = startMenuScene(game::MenuWindowMainMenu, true);
    ASSERT_NE(scene, nullptr);
    run(3.0f, 0.1f);
    game::BackgroundLayer* backdrop = scene->getBackgroundLayer();
    game::GasCloudsNode* clouds = backdrop->getClouds();
    engine::RenderTexture* target = scene->getSceneTarget();
    ASSERT_NE(clouds, nullptr);
    ASSERT_NE(target, nullptr);
    ASSERT_TRUE(scene->getStarField()->hasStars());
    // The steps on the clock's own grid, then starting with the clouds'
    // kept pictures (as long, two a picture).
    for (const auto& [withFog, fps] :
         {std::pair{false, 60}, std::pair{false, 5}, std::pair{true, 60}, std::pair{true, 5}}) {
        SCOPED_TRACE(testing::Message() << fps << " frames a second, steps " << (withFog ? "with the fog" : "alone"));
        game::menuBackdropStepsWithFog = withFog;
        testing_support::KeptTargetCheck check(
            *target, game::menuBackdropKeptPerStep,
            [&] {
                clouds->renderClouds(0.0f);
                drawFrame();
            },
            [this] { return window_->pixels(); });
        const auto second = check.runSecond(
            fps,
            [this](float seconds) {
                director_->setFrameShown(true);
                step(seconds);
            },
            [this] { drawFrame(); }, [&] { return backdrop->targetDraws(); }, [&] { return backdrop->clockStep(); });
        ASSERT_TRUE(second.compared);
        const int draws = second.draws;
        const std::set<int64_t>& steps = second.steps;
        EXPECT_EQ(static_cast<std::size_t>(draws), steps.size());
        if (fps == 5) {
            EXPECT_EQ(draws, fps);
        } else {
            EXPECT_LE(draws, 21);
        }
        EXPECT_LE(check.largest, 24);
        EXPECT_LE(check.apart, 600u);
        std::printf(
            "backdrop kept per step (%s) at %d frames a second: %d draws, largest difference %d, %zu pixels "
            "over 8 levels\n",
            withFog ? "the fog's" : "its own", fps, draws, check.largest, check.apart);
    }
    game::menuBackdropStepsWithFog = true;

    // What the picture is drawn from changing within a step draws it at once.
    const int before = backdrop->targetDraws();
    drawFrame();
    EXPECT_EQ(backdrop->targetDraws(), before) << "nothing changed";
    backdrop->cloudsEnabled = false;
    drawFrame();
    EXPECT_EQ(backdrop->targetDraws(), before + 1) << "the clouds switched off";
    backdrop->cloudsEnabled = true;
    scene->scrollMenuStars(engine::Point(40.0f, 0.0f));
    drawFrame();
    EXPECT_EQ(backdrop->targetDraws(), before + 2) << "the clouds back, the stars moved";
}

}  // namespace
