#include "engine/platform/PerformanceCounter.h"

#include <chrono>

namespace engine {

namespace {
const auto processStart = std::chrono::steady_clock::now();
}

int64_t performanceCounter() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int64_t performanceFrequency() { return 1000000000; }

uint32_t tickCount() {
    auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - processStart);
    return static_cast<uint32_t>(elapsed.count());
}

int64_t wallClockTicks() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
               .count() /
           100;
}

}  // namespace engine
