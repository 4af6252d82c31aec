/*
 * Drives a director test from a hand-set clock and turns the callbacks of scenes and layers into
 * lines of text. SetUp has to run first: it installs the counter source that frame() advances and
 * takes the object count that TearDown compares against. The recording classes append to a log
 * they only point to, from creation up to their destructors, so the log must outlive them.
 */
#include "DirectorTestSupport.h"

#include <cmath>

#include "engine/base/AutoreleasePool.h"
#include "engine/platform/EGLView.h"
#include "engine/platform/PerformanceCounter.h"
#include "engine/scene/Director.h"
#include "support/GlTestContext.h"

using namespace engine;

namespace director_test {

void DirectorTest::SetUp() {
    REQUIRE_GL_CONTEXT();
    // Purged before the count, so objects that go with the old pools are not part of the baseline.
    AutoreleasePoolStack::purge();
    liveAtStart_ = Object::liveObjectCount();
    // The lambda reads clock_ through this, so TearDown resets the source before the fixture is
    // gone. At 1000000 ticks a second one tick is a microsecond.
    setPerformanceCounterSource([this] { return clock_; }, 1000000);
    director_ = Director::instance();
    director_->setProjectionMode(Projection2D);
}

void DirectorTest::TearDown() {
    if (Director* director = Director::current()) {
        // end() needs one more pass of the main loop before current() is expected to be null.
        director->end();
        director->mainLoop();
    }
    EXPECT_EQ(Director::current(), nullptr);
    resetPerformanceCounterSource();
    // Still null if SetUp stopped early, and then liveAtStart_ holds no baseline to compare with.
    if (director_ != nullptr) {
        EXPECT_EQ(Object::liveObjectCount(), liveAtStart_);
    }
}

void DirectorTest::frame(double seconds) {
    // Rounded, not truncated: 0.0166667 seconds add 16667.
    clock_ += std::llround(seconds * 1000000.0);
    Director::instance()->mainLoop();
}

EGLView* DirectorTest::attachView(float frameWidth, float frameHeight, float designWidth, float designHeight,
                                  int policy) {
    auto* view = new EGLView();
    director_->setView(view);
    view->setFrameSize(frameWidth, frameHeight);
    view->setDesignResolutionSize(designWidth, designHeight, policy);
    return view;
}

RecordingScene* RecordingScene::create(EventLog* log, std::string name) {
    auto* scene = new RecordingScene();
    // Log and name are set before init(), so anything recorded from there on finds both.
    scene->log_ = log;
    scene->name_ = std::move(name);
    scene->init();
    return autoreleased(scene);
}

RecordingScene::~RecordingScene() {
    log_->push_back(name_ + " destroyed");
}

void RecordingScene::onEnter() {
    // Written before the base call, so entries which that call leads to come after this one.
    log_->push_back(name_ + " enter");
    Scene::onEnter();
}

void RecordingScene::onEnterFinished() {
    log_->push_back(name_ + " enterFinished");
    Scene::onEnterFinished();
}

void RecordingScene::onExitStarting() {
    log_->push_back(name_ + " exitStarting");
    Scene::onExitStarting();
}

void RecordingScene::onExit() {
    log_->push_back(name_ + " exit");
    Scene::onExit();
}

void RecordingScene::cleanup() {
    log_->push_back(name_ + " cleanup");
    Scene::cleanup();
}

void RecordingScene::draw() {
    ++draws;
}

RecordingLayer* RecordingLayer::create(EventLog* log, std::string name) {
    auto* layer = new RecordingLayer();
    layer->log_ = log;
    layer->name_ = std::move(name);
    layer->init();
    return autoreleased(layer);
}

RecordingLayer::~RecordingLayer() {
    log_->push_back(name_ + " destroyed");
}

void RecordingLayer::record(const std::string& what) {
    log_->push_back(name_ + " " + what);
}

void RecordingLayer::onLeftMouseDown() {
    record("leftDown");
}

void RecordingLayer::onRightMouseDown() {
    record("rightDown");
}

void RecordingLayer::onLeftMouseUp() {
    record("leftUp");
}

void RecordingLayer::onRightMouseUp() {
    record("rightUp");
}

void RecordingLayer::onMouseMoved() {
    record("moved");
}

void RecordingLayer::onLeftDoubleClick() {
    record("doubleClick");
}

void RecordingLayer::onWheelUp(int delta) {
    record("wheelUp " + std::to_string(delta));
}

void RecordingLayer::onWheelDown(int delta) {
    record("wheelDown " + std::to_string(delta));
}

void RecordingLayer::onKeyDown(int code) {
    record("keyDown " + std::to_string(code));
    // Empty by default, and calling an empty std::function throws.
    if (afterKeyDown) {
        afterKeyDown(code);
    }
}

void RecordingLayer::onKeyUp(int code) {
    record("keyUp " + std::to_string(code));
}

}  // namespace director_test
