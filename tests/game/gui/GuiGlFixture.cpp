/*
 * Runs a GUI test as a small game without a real window: input goes in through the director, time
 * through its scheduler, and the picture ends up in an off-screen target. SetUp creates the
 * target, the director with its view, and a root node that is already entered, so what a test adds
 * to it can run at once. A test then alternates moveMouse(), pressLeft() and releaseLeft() with
 * step() or steps(), and calls drawFrame() before it looks at pixels. TearDown undoes this from
 * the root outwards and counts the engine objects last.
 */
#include "GuiGlFixture.h"

#include <GL/glew.h>

#include <ostream>

#include "engine/base/AutoreleasePool.h"
#include "engine/platform/EGLView.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/PerformanceCounter.h"
#include "engine/render/BMFontConfiguration.h"
#include "engine/render/DrawingPrimitives.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/Image.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"
#include "game/gui/GuiMenu.h"
#include "game/shell/GameState.h"
#include "support/GlTestContext.h"

namespace gui_test {

// GoogleTest finds this overload through the namespace of WidgetEvent and uses it to print events
// when a comparison fails.
void PrintTo(const WidgetEvent& event, std::ostream* out) { *out << '(' << event.tag << ", " << event.code << ')'; }

RecordingListener* RecordingListener::create() {
    auto* listener = new RecordingListener();
    listener->init();
    return engine::autoreleased(listener);
}

void RecordingListener::widgetEvent(int widgetTag, int eventCode, engine::Node* sender) {
    // Recorded before the hook runs, so the hook already finds its own event at the end of the
    // list.
    events.push_back({widgetTag, eventCode});
    if (onEvent) {
        onEvent(widgetTag, eventCode, sender);
    }
}

void GuiGlTest::SetUp() {
    REQUIRE_GL_CONTEXT();
    engine::AutoreleasePoolStack::purge();
    startObjects_ = engine::Object::liveObjectCount();
    // The counter reads clock_, which the fixture never moves on, so the speed of the machine does
    // not show in what is measured with it.
    engine::setPerformanceCounterSource([this] { return clock_; }, 1000000);

    window_ = std::make_unique<testing_support::OffscreenTarget>(windowWidth, windowHeight);
    window_->bind();
    glEnable(GL_BLEND);
    // glEnable above went straight to GL, past the state cache, so the cache must forget what it
    // believes is set.
    engine::invalidateGLStateCache();

    director_ = engine::Director::instance();
    auto* view = new engine::EGLView();
    director_->setView(view);
    view->setFrameSize(static_cast<float>(windowWidth), static_cast<float>(windowHeight));
    view->setDesignResolutionSize(static_cast<float>(windowWidth), static_cast<float>(windowHeight),
                                  engine::ResolutionExactFit);
    director_->setProjectionMode(engine::Projection2D);
    scheduler_ = director_->getScheduler();
    actionManager_ = director_->getActionManager();
    engine::FileUtils::instance()->setSearchPaths({std::string(TESSARY_ASSETS_DIR) + "/"});

    root_ = new engine::Node();
    root_->init();
    // The root belongs to no scene, so nobody else sends it the enter calls; TearDown sends the
    // matching exit calls.
    root_->onEnter();
    root_->onEnterFinished();
}

void GuiGlTest::TearDown() {
    if (root_ != nullptr) {
        // The root leaves and is released while the director, whose scheduler and action manager
        // serve its nodes, still exists.
        root_->onExitStarting();
        root_->onExit();
        root_->cleanup();
        root_->release();
        root_ = nullptr;
    }
    // GameState outlives the test and must not keep pointing at a cursor that went away with the
    // root.
    game::GameState::instance().mouseCursor = nullptr;
    if (window_) {
        window_->unbind();
        window_.reset();
    }
    if (engine::Director* director = engine::Director::current()) {
        director->end();
        director->mainLoop();
    }
    engine::resetPerformanceCounterSource();
    windowWidth = 800;
    windowHeight = 600;
    // A skipped test has set up nothing further, so the caches stay untouched; the default window
    // size is already back by then.
    if (IsSkipped()) {
        return;
    }
    engine::releasePrimitivesProgram();
    engine::SpriteFrameCache::releaseInstance();
    engine::BMFontConfiguration::purgeCache();
    engine::TextureCache::releaseInstance();
    engine::ShaderCache::purge();
    engine::invalidateGLStateCache();
    // The caches hold engine objects, so they are released first and the pool is emptied last,
    // just before the count.
    engine::AutoreleasePoolStack::purge();
    if (!skipLeakCheck_) {
        EXPECT_EQ(engine::Object::liveObjectCount(), startObjects_);
    }
}

void GuiGlTest::step(float dt) { scheduler_->update(dt); }

void GuiGlTest::steps(int count, float dt) {
    // Only the last of the frames can be seen: the ones before it leave out
    // the passes that only feed the picture, as a game frame that is not
    // drawn does.
    for (int i = 0; i < count; ++i) {
        director_->setFrameShown(i + 1 == count);
        step(dt);
    }
    // Also covers a count of 0, where the loop never sets the flag.
    director_->setFrameShown(true);
}

void GuiGlTest::drainPool() {
    if (engine::AutoreleasePool* pool = engine::AutoreleasePoolStack::instance()->currentPool()) {
        pool->clear();
    }
}

void GuiGlTest::moveMouse(engine::Point at) {
    // The fraction is cut off before the flip: at height 600, y 30.7 becomes 570.
    director_->dispatchMouseMoved(static_cast<int>(at.x), windowHeight - static_cast<int>(at.y));
}

void GuiGlTest::pressLeft() { director_->dispatchLeftMouseDown(); }

void GuiGlTest::releaseLeft() { director_->dispatchLeftMouseUp(); }

void GuiGlTest::drawFrame() {
    window_->bind();
    glClearColor(0.01f, 0.03f, 0.06f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // The clear colour and the bound target were changed directly, and a test may have drawn
    // elsewhere before, so the cached state and the projection are both set up afresh.
    engine::invalidateGLStateCache();
    director_->setProjectionMode(engine::Projection2D);
    root_->visit();
}

std::string GuiGlTest::saveScreenshot(const std::string& name) {
    const std::vector<testing_support::Rgba8> pixels = window_->pixels();
    std::vector<unsigned char> topDown(pixels.size() * 4);
    for (int y = 0; y < windowHeight; ++y) {
        for (int x = 0; x < windowWidth; ++x) {
            // Target rows run bottom up and image rows top down, so row 0 of the file is row
            // windowHeight - 1 of the target.
            const testing_support::Rgba8& p =
                pixels[static_cast<std::size_t>(windowHeight - 1 - y) * windowWidth + static_cast<std::size_t>(x)];
            unsigned char* out = topDown.data() + (static_cast<std::size_t>(y) * windowWidth + x) * 4;
            out[0] = p.r;
            out[1] = p.g;
            out[2] = p.b;
            out[3] = 255;
        }
    }
    auto* image = new engine::Image();
    const std::string path = name + ".png";
    if (image->initWithRawData(topDown.data(), windowWidth, windowHeight)) {
        image->writeToFile(path);
    }
    image->release();
    // The name is returned even if the image could not be made and no file was written.
    return path;
}

void MenuPanelGlTest::SetUp() {
    GuiGlTest::SetUp();
    // A skip in the base SetUp returns only from that function, so it has to be asked for again
    // before root_ is used.
    if (IsSkipped()) {
        return;
    }
    listener_ = RecordingListener::create();
    root_->addChild(listener_);
    menu_ = game::GuiMenu::create(listener_);
    ASSERT_NE(menu_, nullptr);
    listener_->addChild(menu_);
    step(0.0f);  // a new timer only starts its clock at its first frame
}

}  // namespace gui_test
