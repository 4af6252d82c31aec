#pragma once
// Fixture of the director tests: the GL test context, a fake performance
// counter in microseconds that frames advance by hand, the director, and a
// check that every engine object is gone once the director has purged itself
// at the end of the test. Recording scenes and layers write what happens to
// them into one log.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace engine {
class Director;
class EGLView;
}  // namespace engine

namespace director_test {

using EventLog = std::vector<std::string>;

class DirectorTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Advances the clock by the seconds and runs one pass of the main loop.
    void frame(double seconds);
    // A view without a window, attached to the director, with the frame and
    // design sizes and the policy.
    engine::EGLView* attachView(float frameWidth, float frameHeight, float designWidth, float designHeight, int policy);

    engine::Director* director_ = nullptr;
    int64_t clock_ = 1000000;
    EventLog log_;

private:
    int64_t liveAtStart_ = 0;
};

class RecordingScene : public engine::Scene {
public:
    static RecordingScene* create(EventLog* log, std::string name);
    ~RecordingScene() override;

    void onEnter() override;
    void onEnterFinished() override;
    void onExitStarting() override;
    void onExit() override;
    void cleanup() override;
    void draw() override;

    int draws = 0;

private:
    EventLog* log_ = nullptr;
    std::string name_;
};

class RecordingLayer : public engine::Layer {
public:
    static RecordingLayer* create(EventLog* log, std::string name);
    ~RecordingLayer() override;

    void onLeftMouseDown() override;
    void onRightMouseDown() override;
    void onLeftMouseUp() override;
    void onRightMouseUp() override;
    void onMouseMoved() override;
    void onLeftDoubleClick() override;
    void onWheelUp(int delta) override;
    void onWheelDown(int delta) override;
    void onKeyDown(int code) override;
    void onKeyUp(int code) override;

    // Runs after the key-down entry is written.
    std::function<void(int code)> afterKeyDown;

private:
    void record(const std::string& what);

    EventLog* log_ = nullptr;
    std::string name_;
};

}  // namespace director_test
