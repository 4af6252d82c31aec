#pragma once
// The high-resolution clock that paces frames and times the director's steps,
// and the coarse tick count. Tests replace the high-resolution clock with a
// fake they advance by hand, so pacing and time steps run without the wall
// clock; the tick count can be replaced the same way.

#include <cstdint>
#include <functional>

namespace engine {

int64_t performanceCounter();
// Ticks per second of performanceCounter.
int64_t performanceFrequency();
// Milliseconds since the process started, wrapping at 32 bits.
uint32_t tickCount();
// Wall clock in 100-nanosecond ticks (the audio clock's unit).
int64_t wallClockTicks();

// Replaces the clock behind performanceCounter and performanceFrequency until
// resetPerformanceCounterSource. The frequency must be positive.
void setPerformanceCounterSource(std::function<int64_t()> counter, int64_t frequency);
void resetPerformanceCounterSource();
// Replaces the clock behind tickCount until resetTickCountSource (a tool
// that must draw the same pictures on every run holds it still).
void setTickCountSource(std::function<uint32_t()> ticks);
void resetTickCountSource();

}  // namespace engine
