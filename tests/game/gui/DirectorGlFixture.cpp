/*
 * Builds and takes down the surroundings in which a single node can be drawn and its pixels
 * compared. SetUp prepares the game folder and settings first, then the director, the render hooks
 * and the projection, all from the static width and height. A test then makes pictures with the
 * sprite helpers, renders them with draw() and reads single pixels with at(). TearDown ends the
 * director, puts the process-wide values back and compares the number of live engine objects with
 * the count taken at the start.
 */
#include "DirectorGlFixture.h"

#include <GL/glew.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/Object.h"
#include "engine/platform/DesignSize.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GamePath.h"
#include "engine/platform/Headless.h"
#include "engine/render/DrawingPrimitives.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/Image.h"
#include "engine/render/MatrixStack.h"
#include "engine/render/RenderHooks.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "game/shell/GameSettings.h"
#include "support/GlTestContext.h"

namespace gui_test {

void DirectorGlTest::SetUp() {
    REQUIRE_GL_CONTEXT();
    // The pool is emptied before the count is taken. Objects left in it by an earlier test would
    // otherwise raise the starting number and upset the comparison in TearDown.
    engine::AutoreleasePoolStack::purge();
    liveAtStart_ = engine::Object::liveObjectCount();
    folder_.write("PLAYERS/conf.cfg", "{}");
    engine::setGameFolder(folder_.path());
    engine::setLogFolder(folder_.path());
    engine::setHeadless(true);
    // Set before the settings are asked for below, so a rejected conf.cfg shows up as a test
    // failure.
    game::GameSettings::setExitHandler([] { ADD_FAILURE() << "conf.cfg was not usable"; });
    game::GameSettings& settings = game::GameSettings::instance();
    // Assigned on every run, so a test that changes these settings does not influence the next
    // one.
    settings.renderGuiBlur = true;
    settings.crtEffect = false;
    settings.bypassSceneShader = false;
    game::hudScale = -1.0f;

    director_ = engine::Director::instance();
    const auto windowWidth = static_cast<float>(width);
    const auto windowHeight = static_cast<float>(height);
    director_->setWinSize(engine::Size(windowWidth, windowHeight));
    director_->setDesignScale(1.0f, 1.0f, windowWidth, windowHeight);
    // The window the render targets assume, as the game's view provides it.
    engine::RenderHooks& hooks = engine::renderHooks();
    // The hooks can do without captures because width and height are static; they read the values
    // at the time of the call.
    hooks.windowSizeInPoints = [](float& w, float& h) {
        w = static_cast<float>(width);
        h = static_cast<float>(height);
    };
    hooks.setViewportInPoints = [](float x, float y, float w, float h) {
        glViewport(static_cast<GLint>(x), static_cast<GLint>(y), static_cast<GLsizei>(w), static_cast<GLsizei>(h));
    };
    hooks.reapplyProjection = [] {
        glViewport(0, 0, width, height);
        testing_support::usePixelProjection(width, height);
    };
    glViewport(0, 0, width, height);
    testing_support::usePixelProjection(width, height);
    engine::designWidth = width;
    engine::designHeight = height;
    engine::FileUtils::instance()->setSearchPaths({folder_.path() + "/", std::string(TESSARY_ASSETS_DIR) + "/"});
}

void DirectorGlTest::TearDown() {
    // current() may give null, for instance when SetUp was left early for want of a GL context.
    // The director has to be gone before the objects are counted below, or what it holds would
    // count as left over.
    if (engine::Director* director = engine::Director::current()) {
        director->end();
        director->mainLoop();
    }
    engine::releasePrimitivesProgram();
    testing_support::resetProjection();
    engine::invalidateGLStateCache();
    engine::designWidth = 0;
    engine::designHeight = 0;
    // These are static and outlive the fixture object, so a size chosen by one test class would
    // otherwise carry over to the next.
    width = 240;
    height = 160;
    game::GameSettings::setExitHandler(nullptr);
    engine::setGameFolder("");
    engine::setLogFolder("");
    // Without a GL context SetUp returns before director_ and liveAtStart_ are set, and there is
    // no starting count to compare with.
    if (director_ != nullptr) {
        EXPECT_EQ(engine::Object::liveObjectCount(), liveAtStart_);
    }
}

void DirectorGlTest::moveMouse(float x, float y) {
    // Flips y to the window's downward direction: at height 160, a point at y 30 is reported as
    // 130.
    director_->dispatchMouseMoved(static_cast<int>(x), static_cast<int>(static_cast<float>(height) - y));
}

std::vector<Rgba8> DirectorGlTest::draw(engine::Node* node) {
    testing_support::OffscreenTarget target(width, height);
    target.bind();
    testing_support::usePixelProjection(width, height);
    node->visit();
    // Read while the target still exists; it is local to this call, and only the copied pixels
    // leave it.
    std::vector<Rgba8> pixels = target.pixels();
    target.unbind();
    return pixels;
}

engine::Sprite* DirectorGlTest::pictureSprite(int w, int h, const std::function<Rgba8(int x, int y)>& paint) {
    // Texture rows are stored top row first; y counts from the bottom.
    std::vector<Rgba8> texels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // With h 4, the bottom row y 0 is stored in row 3 and the top row y 3 in row 0.
            texels[static_cast<std::size_t>(h - 1 - y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] =
                paint(x, y);
        }
    }
    auto* texture = new engine::Texture2D();
    texture->initWithData(texels.data(), engine::Texture2D::RGBA8888, static_cast<uint32_t>(w),
                          static_cast<uint32_t>(h), engine::Size(static_cast<float>(w), static_cast<float>(h)));
    texture->useNearestFiltering();
    engine::Sprite* sprite = engine::Sprite::createFromTexture(texture);
    // Gives up the reference from new; from here on the texture lives through the sprite that uses
    // it.
    texture->release();
    sprite->setAnchorPoint(engine::Point(0.0f, 0.0f));
    sprite->setPosition(engine::Point(0.0f, 0.0f));
    return sprite;
}

engine::Sprite* DirectorGlTest::patternSprite(int w, int h) {
    return pictureSprite(w, h, [](int x, int y) {
        // The pixel at (0, 0) is (0, 0, 0), its right neighbour (37, 13, 7) and the one above it
        // (11, 53, 0), so a picture shifted by one pixel or mirrored is noticed.
        return Rgba8{static_cast<uint8_t>((x * 37 + y * 11) % 256), static_cast<uint8_t>((x * 13 + y * 53) % 256),
                     static_cast<uint8_t>((x * y + 7 * x) % 256), 255};
    });
}

engine::Sprite* DirectorGlTest::solidSprite(int w, int h, Rgba8 colour) {
    return pictureSprite(w, h, [colour](int, int) { return colour; });
}

// Expects exactly width x height pixels, bottom row first as draw() returns them, and turns the
// rows over for the image, which takes the top row first.
void DirectorGlTest::savePng(const std::vector<Rgba8>& pixels, const std::string& path) {
    std::vector<Rgba8> flipped(pixels.size());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Rgba8 p = at(pixels, x, y);
            p.a = 255;  // shown over black
            flipped[static_cast<std::size_t>(height - 1 - y) * width + static_cast<std::size_t>(x)] = p;
        }
    }
    auto* image = new engine::Image();
    image->initWithRawData(flipped.data(), width, height);
    image->writeToFile(path);
    image->release();
}

}  // namespace gui_test
