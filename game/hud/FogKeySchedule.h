#pragma once
// When the gas clouds' kept fog pictures are drawn again, and how the two are
// mixed. The fog is drawn for two instants of the clouds' clock, an earlier
// and a later one at most `interval` apart, and each frame between them shows
// the two mixed by where the clock stands: the clouds' slow turning is
// interpolated, never stepped. The later picture is drawn ahead of the clock
// (the clouds' turn at any instant is known), so a frame never waits for one.
//
// At each shown frame step(now) says what to draw first:
// - Show: both pictures hold; nothing to draw.
// - Advance: the clock passed the later instant by at most one interval; the
//   later picture becomes the earlier, and the new later one is due at
//   `later()` (one more interval on).
// - Restart: the first frame, a jump of the clock (a catch-up, a frame longer
//   than the interval) or after invalidate(): one picture is due now, and it
//   stands for both (the frame shows it alone).
// At most one picture is drawn a frame. Plain values; any thread.

namespace game {

class FogKeySchedule {
public:
    enum class Step { Show, Advance, Restart };

    explicit FogKeySchedule(double interval) : interval_(interval) {}

    Step step(double now);
    // Whether step(now) would say Show.
    bool holds(double now) const { return valid_ && now >= earlier_ && now <= later_; }
    // The pictures are stale (the clouds moved otherwise than by turning, or
    // changed colour): the next step restarts.
    void invalidate() { valid_ = false; }

    double earlier() const { return earlier_; }
    double later() const { return later_; }
    // How far `now` stands from the earlier instant to the later one, 0 to 1;
    // 0 while both are one.
    float weight(double now) const;

private:
    double interval_;
    double earlier_ = 0.0;
    double later_ = 0.0;
    bool valid_ = false;
};

}  // namespace game
