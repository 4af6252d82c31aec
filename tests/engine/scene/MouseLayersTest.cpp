/*
 * Feeds made-up window events into a view and checks what reaches the layers registered with the
 * director. An event goes through send() into the view's window procedure; the outcome is read
 * from the shared log and from the layers' own fields, such as positions, held buttons and key
 * times. Layers hear an event in the order they registered, so A's entry comes before B's. Because
 * the log also holds "moved" entries, tests often move the pointer first and clear the log before
 * the events they are about.
 */
#include <gtest/gtest.h>

#include "DirectorTestSupport.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/EGLView.h"
#include "engine/platform/KeyCodes.h"
#include "engine/platform/PlatformEvent.h"
#include "engine/scene/Director.h"

using namespace engine;
using director_test::DirectorTest;
using director_test::EventLog;
using director_test::RecordingLayer;
using Type = PlatformEvent::Type;

namespace {

PlatformEvent event(Type type, int x = 0, int y = 0) {
    PlatformEvent e;
    e.type = type;
    e.x = x;
    e.y = y;
    return e;
}

PlatformEvent key(Type type, int virtualKey, bool repeat = false) {
    PlatformEvent e = event(type);
    e.key = virtualKey;
    e.repeat = repeat;
    return e;
}

PlatformEvent wheel(int delta) {
    PlatformEvent e = event(Type::Wheel);
    e.wheelDelta = delta;
    return e;
}

// Two layers registered A then B on a 1280 × 720 window showing a 640 × 360
// design (two pixels a point).
class MouseLayersTest : public DirectorTest {
protected:
    void SetUp() override {
        DirectorTest::SetUp();
        // A skip in the base SetUp returns from that call only, so it is tested here before a view
        // is made.
        if (IsSkipped()) {
            return;
        }
        view_ = attachView(1280, 720, 640, 360, ResolutionExactFit);
        a_ = RecordingLayer::create(&log_, "A");
        b_ = RecordingLayer::create(&log_, "B");
        a_->registerMouseLayer();
        b_->registerMouseLayer();
        // Otherwise the pool would keep a layer alive after its pointer is reset, and the tests
        // that destroy B would fail.
        AutoreleasePoolStack::instance()->currentPool()->clear();  // the pointers here hold the layers
    }
    void TearDown() override {
        // Released before the base teardown counts live objects, since a reference held here would
        // keep the layer among them.
        a_ = nullptr;
        b_ = nullptr;
        DirectorTest::TearDown();
    }
    void send(const PlatformEvent& e) { view_->windowProc(e); }

    EGLView* view_ = nullptr;
    RefPtr<RecordingLayer> a_;
    RefPtr<RecordingLayer> b_;
};

}  // namespace

TEST_F(MouseLayersTest, HeldKeyReachesEachLayerOnceUntilReleased) {
    // 'W' is 87 in ASCII. The two repeats add no entries, while the press after the release counts
    // as a new one.
    send(key(Type::KeyDown, 'W'));
    send(key(Type::KeyDown, 'W', true));
    send(key(Type::KeyDown, 'W', true));
    send(key(Type::KeyUp, 'W'));
    send(key(Type::KeyDown, 'W'));
    EXPECT_EQ(log_,
              (EventLog{"A keyDown 87", "B keyDown 87", "A keyUp 87", "B keyUp 87", "A keyDown 87", "B keyDown 87"}));
    EXPECT_GT(a_->keyPressTimes[87], 0.0f);

    log_.clear();
    send(key(Type::KeyUp, vk::Escape));  // a release never pressed still arrives
    EXPECT_EQ(log_, (EventLog{"A keyUp 1002", "B keyUp 1002"}));
    EXPECT_EQ(a_->keyPressTimes[KeyEscape], 0.0f);
}

TEST_F(MouseLayersTest, KeysArriveAsGameKeyCodes) {
    // With only A left, a case expects one entry or none.
    Director::instance()->removeMouseLayer(b_.get());
    struct Case {
        PlatformEvent event;
        const char* expected;  // null: swallowed
    };
    // Window keys may share a game code: Insert and Minus both arrive as 45, the ASCII '-'. Alt is
    // passed on from system key events like an ordinary key, whereas F4 (F1 + 3) and F10 sent that
    // way are swallowed.
    const Case cases[] = {
        {key(Type::KeyDown, vk::Insert), "A keyDown 45"},      {key(Type::KeyDown, vk::Minus), "A keyDown 45"},
        {key(Type::KeyDown, vk::Period), "A keyDown 46"},      {key(Type::KeyDown, vk::Delete), "A keyDown 1013"},
        {key(Type::SystemKeyDown, vk::Alt), "A keyDown 1007"}, {key(Type::SystemKeyUp, vk::Alt), "A keyUp 1007"},
        {key(Type::SystemKeyDown, vk::F1 + 3), nullptr},       {key(Type::SystemKeyDown, vk::F10), nullptr},
    };
    for (const Case& c : cases) {
        log_.clear();
        // Insert and Minus share code 45, so each case starts with no key on record as pressed.
        a_->keyPressTimes.clear();
        send(c.event);
        if (c.expected == nullptr) {
            EXPECT_TRUE(log_.empty()) << c.event.key;
        } else {
            EXPECT_EQ(log_, EventLog{c.expected}) << c.event.key;
        }
    }
}

TEST_F(MouseLayersTest, ClicksAndDoubleClicksArriveInOrder) {
    // Puts the pointer where the clicks will be, so they add no "moved" entries.
    send(event(Type::MouseMove, 100, 100));
    log_.clear();
    // What the window reports for a double click: the second press comes as
    // the double click, and its release finds no press to end.
    send(event(Type::LeftDown, 100, 100));
    send(event(Type::LeftUp, 100, 100));
    send(event(Type::LeftDoubleClick, 100, 100));
    send(event(Type::LeftUp, 100, 100));
    send(event(Type::RightDown, 100, 100));
    send(event(Type::RightUp, 100, 100));
    EXPECT_EQ(log_, (EventLog{"A leftDown", "B leftDown", "A leftUp", "B leftUp", "A doubleClick", "B doubleClick",
                              "A rightDown", "B rightDown", "A rightUp", "B rightUp"}));
    EXPECT_FALSE(view_->isMouseCaptured());

    log_.clear();
    send(wheel(120));
    // The sign picks the handler, and the delta reaches it with the sign still on.
    send(wheel(-240));
    EXPECT_EQ(log_, (EventLog{"A wheelUp 120", "B wheelUp 120", "A wheelDown -240", "B wheelDown -240"}));
}

TEST_F(MouseLayersTest, MousePositionsAreInDesignSpaceWithYUp) {
    b_->setPosition(Point(100, 50));  // a layer's position is its origin
    struct Case {
        int x, y;
        Point design;
    };
    // Window y runs down and design y up, at two pixels a point: x / 2 and (720 - y) / 2. So y = 0
    // gives 360 and y = 719 gives 0.5.
    const Case cases[] = {{0, 0, {0, 360}}, {0, 719, {0, 0.5f}}, {1279, 719, {639.5f, 0.5f}}, {640, 360, {320, 180}}};
    for (const Case& c : cases) {
        send(event(Type::MouseMove, c.x, c.y));
        EXPECT_EQ(a_->mousePosition, c.design) << c.x << "," << c.y;
        EXPECT_EQ(b_->mousePosition, c.design - Point(100, 50)) << c.x << "," << c.y;
        // The director keeps the position in window pixels, without scaling or flipping.
        EXPECT_EQ(Director::instance()->getMouseX(), c.x);
        EXPECT_EQ(Director::instance()->getMouseY(), c.y);
    }
    send(event(Type::LeftDown, 640, 360));
    EXPECT_EQ(a_->pressPosition, Point(320, 180));
    EXPECT_TRUE(a_->leftButtonHeld);
}

TEST_F(MouseLayersTest, DisabledLayerKeepsItsStateButHearsOnlyKeysWheelAndDoubleClicks) {
    b_->inputDisabled = true;
    send(event(Type::MouseMove, 200, 100));
    send(event(Type::LeftDown, 200, 100));
    send(event(Type::RightDown, 200, 100));
    send(key(Type::KeyDown, 'Q'));
    send(wheel(120));
    send(event(Type::LeftDoubleClick, 200, 100));
    EXPECT_EQ(log_, (EventLog{"A moved", "A leftDown", "A rightDown", "A keyDown 81", "B keyDown 81", "A wheelUp 120",
                              "B wheelUp 120", "A doubleClick", "B doubleClick"}));
    // (200, 100) becomes (100, (720 - 100) / 2), so B follows the pointer although its handler was
    // not called.
    EXPECT_EQ(b_->mousePosition, Point(100, 310));
    EXPECT_TRUE(b_->leftButtonHeld);
    EXPECT_TRUE(b_->rightButtonHeld);
    // Unlike the held flags, the press position is not recorded while input is disabled.
    EXPECT_EQ(b_->pressPosition, Point(0, 0));

    // Releasing held buttons calls the handlers, unless the tag says not to.
    log_.clear();
    a_->releaseHeldMouseButtons();
    b_->setTag(Layer::silentReleaseTag);
    b_->releaseHeldMouseButtons();
    EXPECT_EQ(log_, (EventLog{"A leftUp", "A rightUp"}));
    EXPECT_FALSE(b_->leftButtonHeld);
    EXPECT_FALSE(b_->rightButtonHeld);
}

TEST_F(MouseLayersTest, LeftPressOutsideTheViewportReachesNoLayer) {
    // Show-all letterboxes 1280 × 720 into a 1280 × 800 frame: 40-pixel bands.
    view_->setFrameSize(1280, 800);
    view_->setDesignResolutionSize(1280, 720, ResolutionShowAll);
    // y = 10 is inside the top band, which covers 0 to 40; y = 400 further down is inside the
    // picture.
    send(event(Type::MouseMove, 500, 10));
    log_.clear();
    send(event(Type::LeftDown, 500, 10));
    send(event(Type::LeftUp, 500, 10));
    EXPECT_TRUE(log_.empty());
    EXPECT_FALSE(a_->leftButtonHeld);
    send(event(Type::LeftDown, 500, 400));
    send(event(Type::LeftUp, 500, 400));
    // The press at y = 400 is away from the last move at y = 10, hence the "moved" entries before
    // it.
    EXPECT_EQ(log_, (EventLog{"A moved", "B moved", "A leftDown", "B leftDown", "A leftUp", "B leftUp"}));
}

TEST_F(MouseLayersTest, AButtonEventAwayFromTheLastMoveFirstMovesThePointerThere) {
    send(event(Type::MouseMove, 100, 100));
    log_.clear();
    send(event(Type::LeftDown, 100, 100));
    EXPECT_EQ(log_, (EventLog{"A leftDown", "B leftDown"}));
    // The release and a right click come with positions of their own.
    send(event(Type::LeftUp, 300, 200));
    // (300, 200) becomes (150, (720 - 200) / 2) = (150, 260).
    EXPECT_EQ(a_->mousePosition, Point(150, 260));
    send(event(Type::RightDown, 640, 360));
    EXPECT_EQ(a_->mousePosition, Point(320, 180));
    send(event(Type::RightUp, 640, 360));
    // The right release adds no "moved", as it comes at the position of the press.
    EXPECT_EQ(log_, (EventLog{"A leftDown", "B leftDown", "A moved", "B moved", "A leftUp", "B leftUp", "A moved",
                              "B moved", "A rightDown", "B rightDown", "A rightUp", "B rightUp"}));
}

TEST_F(MouseLayersTest, LayersRegisterOnceAndLeaveWhenDestroyed) {
    a_->registerMouseLayer();
    EXPECT_EQ(Director::instance()->getMouseLayers().size(), 2u);
    EXPECT_TRUE(b_->isMouseLayer);
    b_ = nullptr;  // destroyed
    // The list holds plain pointers, so a destroyed layer has to leave it or a dangling one would
    // remain.
    EXPECT_EQ(Director::instance()->getMouseLayers(), (std::vector<Layer*>{a_.get()}));
    Director::instance()->removeMouseLayer(a_.get());
    EXPECT_FALSE(a_->isMouseLayer);
    Director::instance()->removeMouseLayer(a_.get());  // absent: nothing happens
    EXPECT_TRUE(Director::instance()->getMouseLayers().empty());
}

TEST_F(MouseLayersTest, HandlersMayRegisterAndDestroyLayersDuringADispatch) {
    RefPtr<RecordingLayer> c(RecordingLayer::create(&log_, "C"));
    c->registerMouseLayer();
    RefPtr<RecordingLayer> added;
    // Changes the list while the key is being passed along A, B, C: B must be skipped, C must
    // still be reached after two removals, and D, added at the end, must wait.
    a_->afterKeyDown = [&](int) {
        b_ = nullptr;                                      // destroys a layer that has yet to hear the key
        Director::instance()->removeMouseLayer(a_.get());  // and leaves itself
        added = RecordingLayer::create(&log_, "D");
        added->registerMouseLayer();  // hears the next key, not this one
    };
    send(key(Type::KeyDown, 'K'));
    EXPECT_EQ(log_, (EventLog{"A keyDown 75", "B destroyed", "C keyDown 75"}));

    log_.clear();
    // The lambda refers to the local `added`, which ends with this test body, while A lives on
    // until TearDown.
    a_->afterKeyDown = nullptr;
    send(key(Type::KeyDown, 'L'));
    EXPECT_EQ(log_, (EventLog{"C keyDown 76", "D keyDown 76"}));
}

TEST(LayerTest, FreshLayerReportsTheDefaultMousePosition) {
    RefPtr<Layer> layer(Layer::create());
    EXPECT_EQ(layer->getMousePosition(), Point(700, 400));
    EXPECT_FALSE(layer->isMouseLayer);
    // No fixture cleans up here, so a director that exists by now is ended by hand; otherwise the
    // next test would find it.
    if (Director* director = Director::current()) {
        director->end();
        director->mainLoop();
    }
}
