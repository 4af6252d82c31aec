// A wheel notch's zoom follows time, not frames: any split of the same time
// into frames hands over the same change, a frame long after the notch still
// gets all of it, and a new notch starts again from the full rate.
#include <gtest/gtest.h>

#include <cmath>

#include "game/gui/WheelZoomEase.h"

namespace {

using game::WheelZoomEase;
using Curve = WheelZoomEase::Curve;

// The change handed over by frames of `frame` seconds from the notch at
// clock 2 until `seconds` later.
float zoomOver(WheelZoomEase ease, float frame, float seconds) {
    ease.start(2.0f);
    float total = 0.0f;
    const int frames = static_cast<int>(std::lround(seconds / frame));
    for (int i = 1; i <= frames; ++i) {
        total += ease.advance(2.0f + frame * static_cast<float>(i));
    }
    return total;
}

}  // namespace

TEST(WheelZoomEaseTest, OneLongFrameZoomsAsFarAsManyShortOnes) {
    for (const Curve curve : {Curve::Linear, Curve::Smootherstep}) {
        const WheelZoomEase ease(0.5f, 4.0f, curve);
        // Rate 4 easing to 0 over 0.5 s: half the area of the full rate.
        EXPECT_FLOAT_EQ(ease.wholeNotch(), 1.0f);
        const float sixtyShort = zoomOver(ease, 1.0f / 60.0f, 1.0f);
        EXPECT_NEAR(sixtyShort, ease.wholeNotch(), 1e-5f);
        EXPECT_NEAR(zoomOver(ease, 1.0f, 1.0f), sixtyShort, 1e-5f);
        EXPECT_NEAR(zoomOver(ease, 1.0f / 6.0f, 1.0f), sixtyShort, 1e-5f);
        // Part of the way: 0.25 s in one frame or in fifteen.
        EXPECT_NEAR(zoomOver(ease, 0.25f, 0.25f), zoomOver(ease, 1.0f / 60.0f, 0.25f), 1e-5f);
    }
}

TEST(WheelZoomEaseTest, TheEaseEndsAfterItsTimeAndANotchRestartsIt) {
    WheelZoomEase ease(0.25f, 2.0f, Curve::Linear);
    EXPECT_FALSE(ease.running());
    EXPECT_EQ(ease.advance(1.0f), 0.0f);
    // A notch at the clock's very start still runs.
    ease.start(0.0f);
    EXPECT_TRUE(ease.running());
    EXPECT_EQ(ease.startClock(), 0.0f);
    const float first = ease.advance(0.1f);
    EXPECT_GT(first, 0.0f);
    // A second notch: the full rate again, from its own clock.
    ease.start(0.1f);
    EXPECT_NEAR(ease.advance(0.2f), first, 1e-6f);
    EXPECT_NEAR(ease.advance(5.0f), ease.wholeNotch() - first, 1e-6f);
    EXPECT_FALSE(ease.running());
    EXPECT_EQ(ease.advance(6.0f), 0.0f);
    // A clock that went wrong changes nothing.
    ease.start(1.0f);
    EXPECT_EQ(ease.advance(std::nanf("")), 0.0f);
}
