/*
 * Sends mouse and finger events through the view's window procedure and checks the touches that
 * come out: their slot ids, their design coordinates and which presses are dropped. With a
 * TouchLayer the events travel from the view through the director's dispatcher to the layer; a
 * SetRecorder takes the dispatcher's place to show the sets the view itself hands over. Touch
 * slots are shared state, so each test must end or cancel the touches it began.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DirectorTestSupport.h"
#include "engine/base/Set.h"
#include "engine/platform/EGLTouchDelegate.h"
#include "engine/platform/EGLView.h"
#include "engine/platform/PlatformEvent.h"
#include "engine/platform/TouchSlots.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Touch.h"
#include "engine/scene/TouchDispatcher.h"

using namespace engine;
using director_test::DirectorTest;
using director_test::EventLog;
using Type = PlatformEvent::Type;

namespace {

PlatformEvent mouse(Type type, int x, int y) {
    PlatformEvent e;
    e.type = type;
    e.x = x;
    e.y = y;
    e.leftButtonOnly = type == Type::MouseMove;
    return e;
}

// Clears the flag that mouse() sets on moves and adds the id that ties a finger's press, moves and
// lift together.
PlatformEvent finger(Type type, int64_t id, int x, int y) {
    PlatformEvent e = mouse(type, x, y);
    e.leftButtonOnly = false;
    e.touchId = id;
    return e;
}

// A layer taking touches one at a time, as a layer in one-by-one mode does.
class TouchLayer : public Layer {
public:
    static TouchLayer* create(EventLog* log) {
        auto* layer = new TouchLayer();
        layer->log_ = log;
        layer->init();
        layer->setTouchMode(TouchModeOneByOne);
        layer->setTouchEnabled(true);
        return autoreleased(layer);
    }
    bool touchBegan(Touch* touch, Object*) override {
        began = touch;
        record("began", touch);
        // Claiming the touch is what brings its moves and its end back to this layer.
        return true;
    }
    void touchMoved(Touch* touch, Object*) override { record("moved", touch); }
    void touchEnded(Touch* touch, Object*) override {
        ended = touch;
        record("ended", touch);
    }

    // Kept for comparing identity only; neither pointer holds a reference.
    Touch* began = nullptr;
    Touch* ended = nullptr;

private:
    void record(const char* what, Touch* touch) {
        // The casts to int cut the fraction toward zero, so 6.67 is logged as 6.
        const Point p = touch->getLocationInView();
        log_->push_back(std::string(what) + " " + std::to_string(touch->getId()) + " " +
                        std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y)));
    }
    EventLog* log_ = nullptr;
};

// Takes the view's touch sets in place of the director's dispatcher.
class SetRecorder : public EGLTouchDelegate {
public:
    void touchesBegan(Set* touches, Object*) override { sizes.push_back("began " + count(touches)); }
    void touchesMoved(Set* touches, Object*) override { sizes.push_back("moved " + count(touches)); }
    void touchesEnded(Set* touches, Object*) override { sizes.push_back("ended " + count(touches)); }
    void touchesCancelled(Set* touches, Object*) override { sizes.push_back("cancelled " + count(touches)); }
    std::vector<std::string> sizes;

private:
    static std::string count(Set* touches) { return std::to_string(touches->count()); }
};

// A 1280 x 720 window showing a 640 x 480 design with borders (show all):
// the viewport is 960 x 720 from x = 160, so 1.5 pixels a point.
class TouchInputTest : public DirectorTest {
protected:
    void SetUp() override {
        DirectorTest::SetUp();
        // A skipped base SetUp() leaves view_ null, and TearDown() then leaves out its slot check.
        if (IsSkipped()) {
            return;
        }
        view_ = attachView(1280, 720, 640, 480, ResolutionShowAll);
    }
    void TearDown() override {
        if (view_ != nullptr) {
            // The slots belong to one shared instance, so a touch left here would take a slot from
            // the next test.
            EXPECT_EQ(TouchSlots::instance().occupiedCount(), 0) << "a touch was left in its slot";
        }
        DirectorTest::TearDown();
    }
    void send(const PlatformEvent& e) { view_->windowProc(e); }
    TouchLayer* runTouchLayer() {
        Scene* scene = Scene::create();
        TouchLayer* layer = TouchLayer::create(&log_);
        scene->addChild(layer);
        director_->runWithScene(scene);
        frame(0.016);
        return layer;
    }

    EGLView* view_ = nullptr;
};

}  // namespace

TEST_F(TouchInputTest, LeftClickInsideTheViewportIsTouchZeroFromPressToRelease) {
    TouchLayer* layer = runTouchLayer();
    // The position maps to (310 - 160) / 1.5 = 100 and 150 / 1.5 = 100; the move to 460, 300 gives
    // 200, 200 in the same way.
    send(mouse(Type::LeftDown, 310, 150));
    send(mouse(Type::MouseMove, 460, 300));
    send(mouse(Type::LeftUp, 460, 300));
    EXPECT_EQ(log_, (EventLog{"began 0 100,100", "moved 0 200,200", "ended 0 200,200"}));
    EXPECT_EQ(layer->began, layer->ended);
    EXPECT_EQ(TouchSlots::instance().occupiedCount(), 0);

    // The slot is free again; a press in the left border is not a touch and
    // neither is its release.
    log_.clear();
    send(mouse(Type::LeftDown, 100, 150));
    send(mouse(Type::LeftUp, 400, 150));
    // Here x becomes (1000 - 160) / 1.5 = 560, and y = 0 lies on the viewport's edge, which counts
    // as inside.
    send(mouse(Type::LeftDown, 1000, 0));
    send(mouse(Type::LeftUp, 1000, 0));
    EXPECT_EQ(log_, (EventLog{"began 0 560,0", "ended 0 560,0"}));
}

TEST_F(TouchInputTest, FingersTakeTheLowestFreeSlotsAndALiftOutsideTheViewportStillEndsThem) {
    runTouchLayer();
    send(finger(Type::TouchDown, 7001, 310, 150));
    send(finger(Type::TouchDown, 7002, 460, 300));
    send(finger(Type::TouchDown, 7003, 50, 300));  // in the border: dropped
    send(finger(Type::TouchMove, 7002, 460, 450));
    send(finger(Type::TouchUp, 7001, 10, 10));     // lifted over the border
    send(finger(Type::TouchDown, 7004, 160, 0));   // takes slot 0 again
    send(finger(Type::TouchUp, 7004, 160, 0));
    send(finger(Type::TouchUp, 7002, 460, 450));
    send(finger(Type::TouchUp, 7003, 50, 300));   // never began: nothing
    // The lift at 10, 10 maps to (10 - 160) / 1.5 = -100 and 10 / 1.5 = 6.67, cut to 6. Finger
    // 7004 lands on the viewport's corner, still inside, and gets slot 0 because 7001 freed it
    // while 7002 held slot 1.
    EXPECT_EQ(log_, (EventLog{"began 0 100,100", "began 1 200,200", "moved 1 200,300", "ended 0 -100,6",
                              "began 0 0,0", "ended 0 0,0", "ended 1 200,300"}));
}

TEST_F(TouchInputTest, ASixthTouchIsIgnoredButItsReleaseStillEndsThePhaseWithAnEmptySet) {
    SetRecorder recorder;
    view_->setTouchDelegate(&recorder);
    for (int64_t id = 1; id <= 5; ++id) {
        send(finger(Type::TouchDown, id, 400, 300));
    }
    EXPECT_EQ(TouchSlots::instance().occupiedCount(), 5);
    send(mouse(Type::LeftDown, 400, 300));  // the mouse's touch 0 finds no slot
    send(mouse(Type::MouseMove, 410, 300));
    // Only this release is reported, as "ended 0"; the press and the move add no entry.
    send(mouse(Type::LeftUp, 410, 300));
    const intptr_t ids[] = {1, 2};
    const float xs[] = {400.0f, 400.0f};
    const float ys[] = {300.0f, 300.0f};
    // Ids and positions are parallel arrays. One call yields one set of two, where the single
    // events above gave sets of one.
    view_->handleTouchesMove(2, ids, xs, ys);
    view_->handleTouchesCancel(2, ids, xs, ys);
    // The cancel freed the slots of 1 and 2; these lifts free the other three, as TearDown()
    // expects.
    for (int64_t id = 3; id <= 5; ++id) {
        send(finger(Type::TouchUp, id, 400, 300));
    }
    EXPECT_EQ(recorder.sizes, (std::vector<std::string>{"began 1", "began 1", "began 1", "began 1", "began 1",
                                                         "ended 0", "moved 2", "cancelled 2", "ended 1", "ended 1",
                                                         "ended 1"}));
    // The recorder is a local that is gone before TearDown() runs, so it must not stay the view's
    // delegate.
    view_->setTouchDelegate(director_->getTouchDispatcher());
}
