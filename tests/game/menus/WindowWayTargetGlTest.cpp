// The menu scene's target kept the window's way shows the picture of a
// target kept as every other: the same scene state drawn with its target
// made either way, shown by the blit and by the copy program, into a frame
// kept either way, with the panels' blur reading the target through its
// sprite. A sprite shows a texture kept top row first upright, flipped or
// not, and a copy between targets kept different ways keeps the picture.
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "MenuGlFixture.h"
#include "engine/base/Types.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/render/WindowWayStorage.h"
#include "engine/scene/Director.h"
#include "game/gui/AAScene.h"
#include "game/menus/BackgroundLayer.h"
#include "game/menus/MainMenuManager.h"
#include "game/menus/MainMenuWindow.h"
#include "game/menus/MenuWindowId.h"
#include "support/PixelDifference.h"

using game::MainMenuManager;
using game::MainMenuWindow;
using menus_test::MenuGlTest;
using testing_support::largestChannelDifference;
using testing_support::OffscreenTarget;
using testing_support::Rgba8;

namespace {

class WindowWayTargetTest : public MenuGlTest {
protected:
    void SetUp() override {
        MenuGlTest::SetUp();
        if (!engine::windowWayStorageAvailable()) {
            GTEST_SKIP() << "the driver cannot keep a framebuffer top row first";
        }
    }
    void TearDown() override {
        engine::targetsKeptWindowWay = true;
        game::sceneShownByBlit = true;
        MenuGlTest::TearDown();
    }

    static std::size_t litPixels(const std::vector<Rgba8>& pixels) {
        return static_cast<std::size_t>(
            std::count_if(pixels.begin(), pixels.end(), [](const Rgba8& p) { return p.r + p.g + p.b > 60; }));
    }
};

TEST_F(WindowWayTargetTest, TheMenuShowsTheSameFrameWithItsTargetKeptEitherWay) {
    MainMenuManager* scene = startBlurredMainMenu();
    ASSERT_NE(scene, nullptr);
    game::BackgroundLayer* backdrop = scene->getBackgroundLayer();
    MainMenuWindow* menu = scene->getWindow(game::MenuWindowMainMenu);

    // The scene's target made the asked way, drawn at this instant (no time
    // passes), then the panels' blur of it and the frame.
    const auto frame = [&](bool windowWay) {
        engine::targetsKeptWindowWay = windowWay;
        scene->remakeSceneTarget();
        drawFrame();
        menu->setBlurSource(backdrop->blurSource());
        menu->renderGuiBlur();
        drawFrame();
        return window_->pixels();
    };

    for (const auto rows : {OffscreenTarget::Rows::AsTargets, OffscreenTarget::Rows::WindowWay}) {
        window_ = std::make_unique<OffscreenTarget>(windowWidth, windowHeight, rows);
        for (const bool blit : {true, false}) {
            SCOPED_TRACE(testing::Message() << "frame kept the window's way: "
                                            << (rows == OffscreenTarget::Rows::WindowWay) << ", blit: " << blit);
            game::sceneShownByBlit = blit;
            const std::vector<Rgba8> asTargets = frame(false);
            EXPECT_FALSE(scene->getSceneTarget()->keptWindowWay());
            const std::vector<Rgba8> windowWay = frame(true);
            EXPECT_TRUE(scene->getSceneTarget()->keptWindowWay());
            EXPECT_EQ(scene->blittedLastShow(), blit);
            EXPECT_EQ(backdrop->blurSource(), scene->getSceneTarget());
            EXPECT_GT(litPixels(windowWay), 1000u) << "the menu over its clouds shows";
            EXPECT_LE(largestChannelDifference(asTargets, windowWay), 1);
        }
    }
}

// A target with a red band along its bottom and a green one along its top.
void drawBands(engine::RenderTexture& target, int width, int height) {
    target.beginCaptureWithClear(0.0f, 0.0f, 0.0f, 1.0f);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, width, height / 4);
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glScissor(0, height - height / 4, width, height / 4);
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    target.endCapture();
}

TEST_F(WindowWayTargetTest, ASpriteShowsATargetKeptTopRowFirstUpright) {
    const int width = windowWidth;
    const int height = windowHeight;
    engine::RenderTexture* usual = engine::RenderTexture::createWithSize(width, height);
    engine::RenderTexture* windowWay = engine::RenderTexture::createWindowWay(width, height);
    ASSERT_NE(usual, nullptr);
    ASSERT_NE(windowWay, nullptr);
    ASSERT_TRUE(windowWay->keptWindowWay());
    ASSERT_FALSE(usual->keptWindowWay());
    drawBands(*usual, width, height);
    drawBands(*windowWay, width, height);

    // Each shown through a sprite of its texture, upright and flipped.
    for (const bool flipped : {true, false}) {
        SCOPED_TRACE(testing::Message() << "sprite flipped: " << flipped);
        std::vector<std::vector<Rgba8>> shown;
        for (engine::RenderTexture* target : {usual, windowWay}) {
            engine::Sprite* sprite = engine::Sprite::createFromTexture(target->getTexture());
            sprite->setAnchorPoint(engine::Point(0.0f, 0.0f));
            sprite->setVerticalFlip(flipped);
            drawFrame();
            sprite->visit();
            shown.push_back(window_->pixels());
        }
        EXPECT_EQ(largestChannelDifference(shown[0], shown[1]), 0);
        // Upright: red at the bottom (read-backs run bottom row first).
        const Rgba8 bottom = shown[1][static_cast<std::size_t>(width) * 2 + 2];
        EXPECT_EQ(bottom.r > 128, flipped);
        EXPECT_EQ(bottom.g > 128, !flipped);
    }

    // Read back the same, and copied either way across the same.
    const auto readBack = [&](engine::RenderTexture& target) {
        engine::Image* image = target.readBackImage(false);
        std::vector<unsigned char> bytes;
        if (image != nullptr) {
            bytes.assign(image->getData(), image->getData() + std::size_t{4} * static_cast<std::size_t>(width) *
                                                                  static_cast<std::size_t>(height));
            image->release();
        }
        return bytes;
    };
    const std::vector<unsigned char> bands = readBack(*usual);
    ASSERT_FALSE(bands.empty());
    EXPECT_EQ(readBack(*windowWay), bands);
    engine::RenderTexture* copies[] = {engine::RenderTexture::createWithSize(width, height),
                                       engine::RenderTexture::createWindowWay(width, height)};
    for (engine::RenderTexture* copy : copies) {
        for (engine::RenderTexture* source : {usual, windowWay}) {
            ASSERT_TRUE(copy->beginCaptureFromCopy(*source));
            copy->endCapture();
            EXPECT_EQ(readBack(*copy), bands);
        }
    }
}

}  // namespace
