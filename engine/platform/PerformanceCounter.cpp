/*
 * Serves clock readings from the standard clocks unless a replacement function is installed.
 * Counter and frequency are replaced as a pair, so a difference of readings divided by the
 * frequency stays in seconds. The tick count has its own replacement, and the wall clock has none.
 */
#include "engine/platform/PerformanceCounter.h"

#include <chrono>
#include <utility>

namespace engine {

namespace {
// Set during static initialisation; tickCount measures from here, not from its first call.
const auto processStart = std::chrono::steady_clock::now();

struct CounterSource {
    std::function<int64_t()> counter;
    int64_t frequency = 0;
};

CounterSource& counterSource() {
    static CounterSource source;
    return source;
}

std::function<uint32_t()>& tickSource() {
    static std::function<uint32_t()> source;
    return source;
}
}  // namespace

int64_t performanceCounter() {
    // An empty function means no replacement, which is how the reset functions bring the real
    // clock back.
    if (const CounterSource& source = counterSource(); source.counter) {
        return source.counter();
    }
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int64_t performanceFrequency() {
    if (const CounterSource& source = counterSource(); source.counter) {
        return source.frequency;
    }
    return 1000000000;
}

uint32_t tickCount() {
    if (const std::function<uint32_t()>& source = tickSource(); source) {
        return source();
    }
    auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - processStart);
    // The cast keeps the low 32 bits, so the count wraps after about 49.7 days.
    return static_cast<uint32_t>(elapsed.count());
}

int64_t wallClockTicks() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
               .count() /
           100;
}

void setPerformanceCounterSource(std::function<int64_t()> counter, int64_t frequency) {
    // A frequency of zero or less becomes 1, so callers can divide by it.
    counterSource() = {std::move(counter), frequency > 0 ? frequency : 1};
}

void resetPerformanceCounterSource() {
    counterSource() = {};
}

void setTickCountSource(std::function<uint32_t()> ticks) {
    tickSource() = std::move(ticks);
}

void resetTickCountSource() {
    tickSource() = {};
}

}  // namespace engine
