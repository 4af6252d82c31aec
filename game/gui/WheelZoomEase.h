#pragma once
// The zoom one wheel notch gives, driven by time: from the notch the zoom
// changes at a rate that starts at `startRate` (natural-log units a second)
// and eases to nothing over `seconds`, along a straight line or smootherstep;
// a new notch restarts the ease. Each call hands over the change for the time
// since the previous call (or the notch), the integral of the rate over it,
// so one long frame zooms exactly as far as many short ones covering the same
// time, and a frame that comes after the ease is over still gets all of it.
// Plain values; the clock is whatever the owner times its view by.

namespace game {

class WheelZoomEase {
public:
    enum class Curve { Linear, Smootherstep };

    WheelZoomEase(float seconds, float startRate, Curve curve)
        : seconds_(seconds), startRate_(startRate), curve_(curve) {}

    // A notch at `clock`: the ease starts again from its full rate.
    void start(float clock);
    void stop() { running_ = false; }
    bool running() const { return running_; }
    // The clock of the running ease's notch; 0 when none runs.
    float startClock() const { return running_ ? start_ : 0.0f; }

    // The zoom's change in natural-log units (0 or more; the owner picks the
    // direction) from the last call to `clock`. The ease ends once `clock`
    // is `seconds` past the notch.
    float advance(float clock);

    // The whole change of one notch.
    float wholeNotch() const { return startRate_ * eased(seconds_); }

private:
    // The integral of the eased rate's shape (1 at the notch, 0 at the end)
    // from the notch to `elapsed` seconds after it.
    float eased(float elapsed) const;

    float seconds_;
    float startRate_;
    Curve curve_;
    bool running_ = false;
    float start_ = 0.0f;
    float applied_ = 0.0f;  // eased() already handed over
};

}  // namespace game
