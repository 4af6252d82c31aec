#pragma once
// The high-resolution clock that paces frames and times the director's steps,
// and the coarse tick count. Tests replace the high-resolution clock with a
// fake they advance by hand, so pacing and time steps run without the wall
// clock.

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

}  // namespace engine
