#include "GuiGlFixture.h"

#include <GL/glew.h>

#include <ostream>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Configuration.h"
#include "engine/base/NotificationCenter.h"
#include "engine/platform/DesignSize.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/BMFontConfiguration.h"
#include "engine/render/DrawingPrimitives.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/Image.h"
#include "engine/render/RenderHooks.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ActionManager.h"
#include "engine/scene/SceneDrivers.h"
#include "engine/scene/Scheduler.h"
#include "game/shell/GameState.h"
#include "support/GlTestContext.h"

namespace gui_test {

void PrintTo(const WidgetEvent& event, std::ostream* out) { *out << '(' << event.tag << ", " << event.code << ')'; }

RecordingListener* RecordingListener::create() {
    auto* listener = new RecordingListener();
    listener->init();
    return engine::autoreleased(listener);
}

void RecordingListener::widgetEvent(int widgetTag, int eventCode, engine::Node* sender) {
    events.push_back({widgetTag, eventCode});
    if (onEvent) {
        onEvent(widgetTag, eventCode, sender);
    }
}

void GuiGlTest::SetUp() {
    REQUIRE_GL_CONTEXT();
    if (!engine::AutoreleasePoolStack::instance()->currentPool()) {
        engine::AutoreleasePoolStack::instance()->push();
    }
    startObjects_ = engine::Object::liveObjectCount();
    engine::FileUtils::instance()->setSearchPaths({std::string(TESSARY_ASSETS_DIR) + "/"});
    engine::designWidth = windowWidth;
    engine::designHeight = windowHeight;

    window_ = std::make_unique<testing_support::OffscreenTarget>(windowWidth, windowHeight);
    window_->bind();
    glEnable(GL_BLEND);
    engine::invalidateGLStateCache();
    testing_support::usePixelProjection(windowWidth, windowHeight);
    engine::RenderHooks& hooks = engine::renderHooks();
    hooks.windowSizeInPoints = [](float& w, float& h) {
        w = static_cast<float>(windowWidth);
        h = static_cast<float>(windowHeight);
    };
    hooks.setViewportInPoints = [](float x, float y, float w, float h) {
        glViewport(static_cast<GLint>(x), static_cast<GLint>(y), static_cast<GLsizei>(w), static_cast<GLsizei>(h));
    };
    hooks.reapplyProjection = [] {
        glViewport(0, 0, windowWidth, windowHeight);
        testing_support::usePixelProjection(windowWidth, windowHeight);
    };

    scheduler_ = new engine::Scheduler();
    actionManager_ = new engine::ActionManager();
    scheduler_->scheduleFrameUpdate(actionManager_, engine::Scheduler::actionManagerPriority, false);
    engine::setCurrentScheduler(scheduler_);
    engine::setCurrentActionManager(actionManager_);

    root_ = new engine::Node();
    root_->init();
    root_->onEnter();
    root_->onEnterFinished();
}

void GuiGlTest::TearDown() {
    if (root_ != nullptr) {
        root_->onExitStarting();
        root_->onExit();
        root_->cleanup();
        root_->release();
        root_ = nullptr;
    }
    game::GameState::instance().mouseCursor = nullptr;
    if (scheduler_ != nullptr) {
        engine::setCurrentScheduler(nullptr);
        engine::setCurrentActionManager(nullptr);
        actionManager_->removeAllActions();
        scheduler_->unscheduleAll();
        actionManager_->release();
        scheduler_->release();
        scheduler_ = nullptr;
        actionManager_ = nullptr;
    }
    if (window_) {
        window_->unbind();
        window_.reset();
    }
    if (IsSkipped()) {
        return;
    }
    engine::releasePrimitivesProgram();
    testing_support::resetProjection();
    engine::AutoreleasePoolStack::instance()->pop();
    engine::SpriteFrameCache::releaseInstance();
    engine::BMFontConfiguration::purgeCache();
    engine::TextureCache::releaseInstance();
    engine::ShaderCache::purge();
    engine::NotificationCenter::purge();
    engine::Configuration::purge();
    engine::FileUtils::destroyInstance();
    engine::invalidateGLStateCache();
    engine::designWidth = 0;
    engine::designHeight = 0;
    if (!skipLeakCheck_) {
        EXPECT_EQ(engine::Object::liveObjectCount(), startObjects_);
    }
}

void GuiGlTest::step(float dt) { scheduler_->update(dt); }

void GuiGlTest::steps(int count, float dt) {
    for (int i = 0; i < count; ++i) {
        step(dt);
    }
}

void GuiGlTest::drawFrame() {
    window_->bind();
    glClearColor(0.01f, 0.03f, 0.06f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    engine::invalidateGLStateCache();
    testing_support::usePixelProjection(windowWidth, windowHeight);
    root_->visit();
}

std::string GuiGlTest::saveScreenshot(const std::string& name) {
    const std::vector<testing_support::Rgba8> pixels = window_->pixels();
    std::vector<unsigned char> topDown(pixels.size() * 4);
    for (int y = 0; y < windowHeight; ++y) {
        for (int x = 0; x < windowWidth; ++x) {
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
    return path;
}

}  // namespace gui_test
