#pragma once
// The speed of a flick: a drag let go while the pointer still moves glides
// on at the speed the pointer had over the last stretch of its path. The
// owner hands over the grab, every move of the drag and the end of every
// frame; the release reads the velocity over the path's last `span` seconds
// (from the newest position at least that much older, or the grab for a
// shorter drag) up to where the path ends: the release, when the pointer
// went on to it, else the last move. Whether the pointer had come to rest
// before the release is a separate question (rested).
//
// Events are timed by the owner's clock as it stood when they came, so all
// the events of one frame carry the same time. A release in the frame of the
// moves it is measured against took the frame's time (the last frame's
// length stands in for it), never a zero interval; a drag that cannot be
// timed at all gives no speed. Likewise a pointer counts as rested before its
// release only when a whole frame went by without a move, so a slow frame
// between the last move and the release does not cancel the glide.
// Plain values, no GL.

#include <deque>

#include "engine/base/Geometry.h"

namespace game {

class PointerFlick {
public:
    explicit PointerFlick(float span) : span_(span) {}

    // The grab: the path starts here.
    void begin(engine::Point at, float clock);
    void moved(engine::Point at, float clock);
    // The owner's frame is over; `dt` is its length.
    void frameEnded(float dt);

    // The velocity (units a second) of a release at `at` and `clock`; zero
    // before a grab or when no time can be told.
    engine::Point release(engine::Point at, float clock) const;
    // Whether the pointer rested more than `seconds` before `clock`: its
    // last move is that old and a whole frame passed without one.
    bool rested(float clock, float seconds) const;

    bool grabbed() const { return !path_.empty(); }

private:
    struct Sample {
        engine::Point at;
        float clock = 0.0f;
    };
    // Samples the release may still be measured from: every one from the
    // newest at least `span` old (or the grab) on.
    static constexpr std::size_t mostSamples = 256;

    float span_;
    std::deque<Sample> path_;
    float lastFrameSeconds_ = 0.0f;
    int framesSinceMove_ = 0;
};

}  // namespace game
