#pragma once
// The high-resolution clock that paces frames, and the coarse tick count.

#include <cstdint>

namespace engine {

int64_t performanceCounter();
int64_t performanceFrequency();
// Milliseconds since the process started, wrapping at 32 bits.
uint32_t tickCount();
// Wall clock in 100-nanosecond ticks (the audio clock's unit).
int64_t wallClockTicks();

}  // namespace engine
