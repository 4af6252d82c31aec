// A flick's speed is read from the pointer's path over its last tenth of a
// second, whatever the frames: a release in the frame of its last moves
// counts the frame's length, never a zero interval, and a slow frame between
// the last move and the release is no rest.
#include <gtest/gtest.h>

#include <cmath>

#include "game/gui/PointerFlick.h"

namespace {

using engine::Point;
using game::PointerFlick;

constexpr float span = 0.1f;
constexpr float flickWindow = 0.2f;

// The grab at clock 1, then 12 frames of `frame` seconds, each with a move
// of 10 units to the right; returns the clock of the last frame's events.
float dragTenAFrame(PointerFlick& flick, float frame) {
    float clock = 1.0f;
    flick.begin(Point(100.0f, 100.0f), clock);
    for (int i = 1; i <= 12; ++i) {
        flick.frameEnded(frame);
        clock += frame;
        flick.moved(Point(100.0f + 10.0f * static_cast<float>(i), 100.0f), clock);
    }
    return clock;
}

}  // namespace

TEST(PointerFlickTest, AReleaseInTheFrameOfTheLastMoveGlidesAtTheDragsSpeed) {
    for (const float frame : {1.0f / 60.0f, 1.0f / 6.0f, 0.5f, 2.0f}) {
        SCOPED_TRACE(frame);
        PointerFlick flick(span);
        const float clock = dragTenAFrame(flick, frame);
        // The release comes with the last move, at the same clock.
        const Point v = flick.release(Point(220.0f, 100.0f), clock);
        EXPECT_NEAR(v.x, 10.0f / frame, 1e-3f * 10.0f / frame);
        EXPECT_EQ(v.y, 0.0f);
        EXPECT_FALSE(flick.rested(clock, flickWindow));
        // Let go in the next frame where the last move left the pointer: the
        // speed it moved at, however long that frame.
        flick.frameEnded(frame);
        const Point later = flick.release(Point(220.0f, 100.0f), clock + frame);
        EXPECT_NEAR(later.x, 10.0f / frame, 1e-3f * 10.0f / frame);
        EXPECT_FALSE(flick.rested(clock + frame, flickWindow));
    }
}

TEST(PointerFlickTest, AWholeDragInOneFrameTakesThatFramesTime) {
    PointerFlick flick(span);
    flick.frameEnded(0.25f);
    // Grab, moves and release all between two frames: one clock for all.
    flick.begin(Point(0.0f, 0.0f), 3.0f);
    flick.moved(Point(20.0f, 10.0f), 3.0f);
    flick.moved(Point(50.0f, 0.0f), 3.0f);
    const Point v = flick.release(Point(50.0f, 0.0f), 3.0f);
    EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
    EXPECT_FLOAT_EQ(v.x, 50.0f / 0.25f);

    // Before any frame was timed there is no speed to tell, and no grab no speed.
    PointerFlick untimed(span);
    untimed.begin(Point(), 0.0f);
    untimed.moved(Point(80.0f, 0.0f), 0.0f);
    EXPECT_EQ(untimed.release(Point(80.0f, 0.0f), 0.0f), Point());
    EXPECT_EQ(PointerFlick(span).release(Point(5.0f, 5.0f), 1.0f), Point());
}

TEST(PointerFlickTest, ARestNeedsItsTimeAndAWholeFrameWithoutAMove) {
    struct Case {
        float frame;
        int framesAfter;
        bool rested;
    };
    const Case cases[] = {
        {1.0f / 60.0f, 6, false},  // 0.1 s: still a flick
        {1.0f / 60.0f, 15, true},  // 0.25 s without a move
        {0.3f, 1, false},          // the next frame, however slow
        {0.3f, 2, true},           // a whole slow frame went by
        {0.05f, 2, false},         // two frames, but only 0.1 s
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frame << " x " << c.framesAfter);
        PointerFlick flick(span);
        float clock = dragTenAFrame(flick, c.frame);
        for (int i = 0; i < c.framesAfter; ++i) {
            flick.frameEnded(c.frame);
            clock += c.frame;
        }
        EXPECT_EQ(flick.rested(clock, flickWindow), c.rested);
    }
}
