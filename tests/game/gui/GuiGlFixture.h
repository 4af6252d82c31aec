#pragma once
// The frame of the GUI display tests: a GL context, the director with a view
// of 800 x 600 pixels (or another size a fixture sets) and the same design size (so render targets, drawing
// and the mouse-layer dispatch behave as in the game) drawing into an
// off-screen "window", the build's assets folder on the search path, and a
// running root node to which tests add what they want polled and animated.
// Time goes through the director's scheduler by hand. Tear-down ends the
// director, purges every cache and checks that no engine object is left.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "support/OffscreenTarget.h"

namespace engine {
class ActionManager;
class Director;
class Scheduler;
}  // namespace engine

namespace game {
class GuiMenu;
}  // namespace game

namespace gui_test {

class GuiGlTest : public ::testing::Test {
protected:
    // The window and design size; a fixture may change it before SetUp
    // (TearDown puts the default back).
    static inline int windowWidth = 800;
    static inline int windowHeight = 600;

    void SetUp() override;
    void TearDown() override;

    // One frame of the director's scheduler with the time step.
    void step(float dt);
    // `count` frames; only the last counts as shown (Director::isFrameShown),
    // so the ones before it skip the passes that only feed the picture.
    void steps(int count, float dt);
    // What the director does after each frame: the pool lets go of what was
    // created during it.
    static void drainPool();
    // Draws the root into the window target.
    void drawFrame();
    // The window procedure's side: the pointer to a design point (y up), and
    // the left button, through the director's mouse-layer dispatch.
    void moveMouse(engine::Point at);
    void pressLeft();
    void releaseLeft();
    // Writes the window target as a PNG file under the build's test folder;
    // returns the path.
    std::string saveScreenshot(const std::string& name);

    // Set by a test that leaves process-wide holders alive on purpose.
    bool skipLeakCheck_ = false;
    engine::Node* root_ = nullptr;
    engine::Director* director_ = nullptr;
    engine::Scheduler* scheduler_ = nullptr;
    engine::ActionManager* actionManager_ = nullptr;
    std::unique_ptr<testing_support::OffscreenTarget> window_;

private:
    int64_t startObjects_ = 0;
    int64_t clock_ = 1000000;
};

// What a listener panel receives: (tag, code) in order.
struct WidgetEvent {
    int tag;
    int code;
    bool operator==(const WidgetEvent&) const = default;
};

void PrintTo(const WidgetEvent& event, std::ostream* out);

// A panel standing in for the game's: records every widget event and runs
// an optional hook inside it.
class RecordingListener : public engine::Node {
public:
    static RecordingListener* create();
    void widgetEvent(int widgetTag, int eventCode, engine::Node* sender) override;

    std::vector<WidgetEvent> events;
    std::function<void(int tag, int code, engine::Node* sender)> onEvent;
};

// A panel with a menu at its origin reporting to a recording listener, as
// every screen builds them.
class MenuPanelGlTest : public GuiGlTest {
protected:
    void SetUp() override;

    RecordingListener* listener_ = nullptr;
    game::GuiMenu* menu_ = nullptr;
};

}  // namespace gui_test
