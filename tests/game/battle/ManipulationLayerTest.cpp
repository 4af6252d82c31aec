/*
 * Feeds the battle camera keys, mouse moves and wheel notches without a window and checks how the
 * view pans, coasts, flings, glides and zooms. The pointer lives in a plain layer linked as the
 * HUD: moveMouse writes it there and then tells the camera, while held keys are entries in the
 * camera's table of press times. The camera compares its elapsed time with the start times of
 * coasts and glides, so the tests set or step that clock themselves. Cases in a loop share one
 * camera, so each first resets the fields it depends on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Object.h"
#include "engine/platform/KeyCodes.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/ManipulationLayer.h"

using engine::Point;
using game::ManipulationLayer;

namespace {

constexpr float tickStep = 1.0f / 120.0f;
constexpr float windowWidth = 1280.0f;
constexpr float windowHeight = 720.0f;
const Point windowCentre(640.0f, 360.0f);

// The camera alone, on a director without a window; its pointer is a plain
// layer's stored mouse, as the HUD's would be. step() advances the camera's
// clock after its update, as the battle tick does.
class ManipulationLayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::AutoreleasePoolStack::purge();
        // The pools are purged first, so objects still waiting from an earlier test do not enter
        // the count that TearDown compares with.
        liveAtStart_ = engine::Object::liveObjectCount();
        engine::Director* director = engine::Director::instance();
        director->setWinSize(engine::Size(windowWidth, windowHeight));
        camera_ = ManipulationLayer::create();
        camera_->retain();
        // As the battle places it: the layer's origin is its position.
        camera_->setAnchorPoint(Point(0.0f, 0.0f));
        hud_ = engine::Layer::create();
        hud_->retain();
        camera_->hudLink = hud_;
        // The middle of the window is far from every edge, so no edge scrolling disturbs a test
        // that does not ask for it.
        hud_->mousePosition = windowCentre;
        game::battleTutorialActive = false;
    }

    void TearDown() override {
        camera_->cleanup();
        camera_->release();
        // The HUD layer is released after the camera, whose link points at it.
        hud_->release();
        if (engine::Director* director = engine::Director::current()) {
            // The director is ended and given one more turn of its loop before the count, so that
            // what it holds is gone by then and only a real leak changes the number.
            director->end();
            director->mainLoop();
        }
        EXPECT_EQ(engine::Object::liveObjectCount(), liveAtStart_);
    }

    void step(int count = 1) {
        for (int i = 0; i < count; ++i) {
            camera_->tick(tickStep);
            camera_->elapsedTime += tickStep;
        }
    }
    void moveMouse(const Point& to) {
        hud_->mousePosition = to;
        camera_->onMouseMoved();
    }
    // The battle point shown at a window point.
    Point battlePointAt(const Point& window) { return camera_->toNodeSpace(window); }

    ManipulationLayer* camera_ = nullptr;
    engine::Layer* hud_ = nullptr;

private:
    int64_t liveAtStart_ = 0;
};

}  // namespace

TEST_F(ManipulationLayerTest, HeldKeysPanTheViewAtPanSpeed) {
    struct Case {
        const char* name;
        std::vector<int> keys;
        Point moved;  // after 12 ticks (0.1 s at 1000 units per second)
    };
    const Case cases[] = {
        {"W", {87}, {0.0f, -100.0f}},
        {"S", {83}, {0.0f, 100.0f}},
        {"A", {65}, {100.0f, 0.0f}},
        {"D", {68}, {-100.0f, 0.0f}},
        {"Up", {engine::KeyUp}, {0.0f, -100.0f}},
        {"Left", {engine::KeyLeft}, {100.0f, 0.0f}},
        {"W and D", {87, 68}, {-100.0f, -100.0f}},
        {"W and S cancel", {87, 83}, {0.0f, 0.0f}},
        {"W and Up count once", {87, engine::KeyUp}, {0.0f, -100.0f}},
    };
    // The layer moves against the view, so W lowers its y: 12 ticks of 1/120 s at 1000 units per
    // second are 100 units. Each axis is worked out for itself, so W with D gives the full 100 on
    // both and the diagonal is not shortened.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        camera_->setPosition(Point(0.0f, 0.0f));
        camera_->keyPressTimes.clear();
        for (int key : c.keys) {
            // A nonzero press time marks the key as held; the value itself does not matter here.
            camera_->keyPressTimes[key] = 1.0f;
        }
        step(12);
        EXPECT_NEAR(camera_->getPosition().x, c.moved.x, 1e-3f);
        EXPECT_NEAR(camera_->getPosition().y, c.moved.y, 1e-3f);
    }
}

TEST_F(ManipulationLayerTest, ReleasedPanKeyCoastsForThreeQuartersOfASecond) {
    // Zero in coastStartAt means that no coast is running, so the clock has to be past zero when
    // the key is released.
    camera_->elapsedTime = 2.0f;
    camera_->onKeyUp('w');  // lower case folds to W
    ASSERT_EQ(camera_->coastStartAt, 2.0f);
    // 89 ticks are 0.742 s, just inside the coast, and the two after them reach 0.758 s, just past
    // its end.
    step(89);
    EXPECT_GT(camera_->coastStartAt, 0.0f);
    step(2);
    EXPECT_EQ(camera_->coastStartAt, 0.0f) << "the coast ends after 0.75 s";
    // The view moves on about 1000 x 0.75 / 3 units (a little more in steps).
    EXPECT_NEAR(camera_->getPosition().y, -250.0f, 5.0f);
    EXPECT_EQ(camera_->getPosition().x, 0.0f);
    const Point stopped = camera_->getPosition();
    // Another quarter of a second shows that the view has really stopped and is not just moving
    // slowly.
    step(30);
    EXPECT_EQ(camera_->getPosition(), stopped);
}

TEST_F(ManipulationLayerTest, EdgeScrollingWaitsForTheFirstSecondAndTheFirstMouseMove) {
    struct Case {
        const char* name;
        float elapsed;
        bool mouseMoved;
        Point mouse;
        Point moved;  // after 12 ticks
    };
    const Case cases[] = {
        {"left edge", 2.0f, true, {5.0f, 360.0f}, {100.0f, 0.0f}},
        {"top right corner", 2.0f, true, {1275.0f, 715.0f}, {-100.0f, -100.0f}},
        {"bottom edge", 2.0f, true, {640.0f, 10.0f}, {0.0f, 100.0f}},
        {"inside the margin", 2.0f, true, {11.0f, 360.0f}, {0.0f, 0.0f}},
        {"first second", 0.5f, true, {5.0f, 360.0f}, {0.0f, 0.0f}},
        {"mouse never moved", 2.0f, false, {5.0f, 360.0f}, {0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        camera_->setPosition(Point(0.0f, 0.0f));
        // -1 means that the mouse has not moved yet. The edge speed and the coast are cleared as
        // well, or the movement of one case would carry on into the next.
        camera_->firstMouseMoveAt = -1.0f;
        camera_->edgeVelocity = Point();
        camera_->coastStartAt = 0.0f;
        camera_->elapsedTime = c.elapsed;
        // The other branch puts the pointer at the edge without telling the camera, so its
        // position alone must not start a scroll. The table also brackets the margin: 10 units
        // from an edge scrolls and 11 does not.
        if (c.mouseMoved) {
            moveMouse(c.mouse);
        } else {
            hud_->mousePosition = c.mouse;
        }
        // The clock is held still so the first-second case stays in it.
        for (int i = 0; i < 12; ++i) {
            camera_->tick(tickStep);
        }
        EXPECT_NEAR(camera_->getPosition().x, c.moved.x, 1e-3f);
        EXPECT_NEAR(camera_->getPosition().y, c.moved.y, 1e-3f);
    }
}

TEST_F(ManipulationLayerTest, LeavingTheEdgeCoastsUnlessTheRightButtonIsHeld) {
    for (bool rightHeld : {false, true}) {
        SCOPED_TRACE(rightHeld);
        // Past the first second, in which edge scrolling is held back.
        camera_->elapsedTime = 3.0f;
        camera_->coastStartAt = 0.0f;
        moveMouse(Point(5.0f, 360.0f));
        // A few ticks at the left edge give the camera an edge speed, without which leaving the
        // edge would have nothing to carry on.
        step(3);
        camera_->rightButtonHeld = rightHeld;
        moveMouse(windowCentre);
        step(1);
        EXPECT_EQ(camera_->edgeVelocity, Point());
        EXPECT_EQ(camera_->coastStartAt > 0.0f, !rightHeld);
        if (!rightHeld) {
            // The left edge moves the layer to the right, and the coast keeps that direction at
            // the full pan speed.
            EXPECT_GT(camera_->coastDirection.x, 0.0f);
            EXPECT_EQ(camera_->coastSpeed, game::panSpeed);
        }
        camera_->rightButtonHeld = false;
    }
}

TEST_F(ManipulationLayerTest, SpaceDragMovesTheViewAndAFastReleaseFlings) {
    struct Case {
        const char* name;
        float releaseAt;
        Point dragTo;
        bool flings;
        float speed;
    };
    // The release speed is the distance over the time since the first sample: 200 / 0.3 is about
    // 667 and flings, while 2 / 0.3 is about 7 and does not. The last case covers 200 units but in
    // only 0.02 s, too short a time to count as a fling.
    const Case cases[] = {
        {"fast", 1.3f, {300.0f, 100.0f}, true, 200.0f / 0.3f},
        {"slow", 1.3f, {102.0f, 100.0f}, false, 0.0f},
        {"too short", 1.02f, {300.0f, 100.0f}, false, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        camera_->setPosition(Point(0.0f, 0.0f));
        camera_->coastStartAt = 0.0f;
        hud_->mousePosition = Point(100.0f, 100.0f);
        camera_->elapsedTime = 1.0f;
        // Space has to be down in both places: the table marks it as held, and onKeyDown starts
        // the drag.
        camera_->keyPressTimes[engine::KeySpace] = 1.0f;
        camera_->onKeyDown(engine::KeySpace);
        moveMouse(Point(100.0f, 100.0f));  // takes the first velocity sample
        camera_->elapsedTime = c.releaseAt;
        moveMouse(c.dragTo);
        // The view moves one unit for each unit of the pointer, at once and without a tick.
        EXPECT_EQ(camera_->getPosition(), c.dragTo - Point(100.0f, 100.0f)) << "the view follows the pointer";
        camera_->onKeyUp(engine::KeySpace);
        camera_->keyPressTimes[engine::KeySpace] = 0.0f;
        EXPECT_EQ(camera_->dragPressedAt, 0.0f);
        EXPECT_EQ(camera_->coastStartAt > 0.0f, c.flings);
        if (c.flings) {
            EXPECT_NEAR(camera_->coastSpeed, c.speed, 0.1f);
            EXPECT_EQ(camera_->coastDirection, Point(1.0f, 0.0f));
        }
    }
    // Without Space held the pointer moves nothing.
    const Point still = camera_->getPosition();
    moveMouse(Point(600.0f, 600.0f));
    EXPECT_EQ(camera_->getPosition(), still);
}

TEST_F(ManipulationLayerTest, WheelZoomsInAboutTheMouseAndOutAboutTheCentre) {
    struct Case {
        const char* name;
        bool in;
        float limit;
        Point anchor;       // the window point whose battle point must stay put
        float scaleFactor;  // of one notch
        float tolerance;
    };
    const Case cases[] = {
        {"in, free", true, 10.0f, {300.0f, 200.0f}, 2.57f, 0.02f},
        {"in, stopped by the limit", true, 1.5f, {300.0f, 200.0f}, 1.5f, 1e-6f},
        {"out, free", false, 0.01f, windowCentre, 0.38f, 0.01f},
        // Zooming out may end one step below the limit.
        {"out, at the limit", false, 0.9f, windowCentre, 0.9f, 0.03f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        camera_->setScale(1.0f);
        // A position off the origin makes the anchor test count, since a zoom about the layer's
        // origin would now shift the anchored point.
        camera_->setPosition(Point(-150.0f, 80.0f));
        camera_->zoomInImpulse = camera_->zoomOutImpulse = 0.0f;
        // The limit of the other direction is opened wide, so only the one under test can stop the
        // zoom.
        camera_->zoomInLimit = c.in ? c.limit : 10.0f;
        camera_->zoomOutLimit = c.in ? 0.01f : c.limit;
        // When zooming out the mouse is put away from the centre, so that a zoom about the mouse
        // would show up as a shift.
        hud_->mousePosition = c.in ? c.anchor : Point(900.0f, 100.0f);
        const Point anchored = battlePointAt(c.anchor);
        if (c.in) {
            camera_->onWheelUp(120);
        } else {
            camera_->onWheelDown(-120);
        }
        // Eighty ticks, two thirds of a second, are enough for one notch to play out within the
        // tolerances.
        step(80);
        EXPECT_NEAR(camera_->getScale(), c.scaleFactor, c.tolerance);
        const Point now = battlePointAt(c.anchor);
        EXPECT_NEAR(now.x, anchored.x, 0.05f);
        EXPECT_NEAR(now.y, anchored.y, 0.05f);
    }
    // These lines read what the last case left behind, so that case has to stay at the end of the
    // table. The scale may lie under the limit of 0.9 by less than 0.9 x 0.0625 x 0.5, about
    // 0.028.
    EXPECT_GE(camera_->zoomOutLimit - camera_->getScale(), 0.0f);
    EXPECT_LT(camera_->zoomOutLimit - camera_->getScale(), 0.9f * 0.0625f * 0.5f);
}

TEST_F(ManipulationLayerTest, ANotchAtTheLimitWaitsUntilTheOppositeNotch) {
    camera_->zoomInLimit = 1.0f;
    camera_->setScale(1.0f);
    camera_->onWheelUp(120);
    // Far longer than a free notch needs, so an impulse that faded with time would be gone by now.
    step(200);
    EXPECT_EQ(camera_->zoomInImpulse, 0.5f) << "the impulse stays pending at the limit";
    camera_->onWheelDown(-120);
    EXPECT_EQ(camera_->zoomInImpulse, 0.0f);
}

TEST_F(ManipulationLayerTest, GlideRestartedEveryTickStillArrivesAtItsTarget) {
    camera_->setScale(0.5f);
    camera_->setPosition(Point(0.0f, 0.0f));
    const Point target(5000.0f, -3000.0f);
    float lastDistance = battlePointAt(windowCentre).distanceTo(target);
    // As the battle's intro does: a 0.5 s glide started anew every tick.
    for (int i = 0; i < 30; ++i) {
        camera_->tick(tickStep);
        camera_->startCameraGlide(target, 0.5f);
        // The clock is advanced by hand because the restart has to fall between the tick and the
        // clock's step, which step() leaves no room for.
        camera_->elapsedTime += tickStep;
        const float distance = battlePointAt(windowCentre).distanceTo(target);
        // Equal distances are allowed, since a glide may not move the view in the tick it starts;
        // moving away from the target is not.
        EXPECT_LE(distance, lastDistance);
        lastDistance = distance;
    }
    // The last restart needs 0.5 s, and 70 ticks are 0.583 s. After that the start time is back at
    // -1, which marks that no glide runs.
    step(70);
    EXPECT_EQ(camera_->glideStartAt, -1.0f);
    const Point centre = battlePointAt(windowCentre);
    EXPECT_NEAR(centre.x, target.x, 0.5f);
    EXPECT_NEAR(centre.y, target.y, 0.5f);
}

TEST_F(ManipulationLayerTest, LockedCameraAndTheTutorialHoldTheViewStill) {
    // W stays held through the whole test, so the view would move in each step if nothing stopped
    // it. The last step proves that, as the same key moves the view once both holds are off.
    camera_->keyPressTimes[87] = 1.0f;
    camera_->locked = true;
    step(10);
    EXPECT_EQ(camera_->getPosition(), Point());
    camera_->locked = false;
    game::battleTutorialActive = true;
    step(10);
    EXPECT_EQ(camera_->getPosition(), Point());
    game::battleTutorialActive = false;
    step(1);
    EXPECT_NE(camera_->getPosition(), Point());
}

TEST(KeyCaseTest, LettersFoldAndNamedKeysNeverReachTheLibrary) {
    EXPECT_EQ(game::foldKeyCase('w'), 87);
    EXPECT_EQ(game::foldKeyCase(87), 87);
    // The last letter is checked as well as one from the middle, so the range must include its
    // end.
    EXPECT_EQ(game::foldKeyCase('z'), 90);
    // The C library's case functions are defined only for EOF and values that fit an unsigned
    // char, so codes such as 1010, 100000 and -5 must come back unchanged without being passed on.
    EXPECT_EQ(game::foldKeyCase(engine::KeySpace), engine::KeySpace);
    EXPECT_EQ(game::foldKeyCase(1010), 1010);
    EXPECT_EQ(game::foldKeyCase(100000), 100000);
    EXPECT_EQ(game::foldKeyCase(-5), -5);
}
