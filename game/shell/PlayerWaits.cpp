/*
 * Times two waits, each kept in its own slot of a file-wide array. Starting a wait stamps the wall
 * clock and the process CPU time and empties its list of logged stages; logging subtracts those
 * stamps from fresh readings, so stages are cumulative rather than measured from one another.
 */
#include "game/shell/PlayerWaits.h"

#include <time.h>

#include <array>
#include <chrono>
#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace game {

namespace {

using Clock = std::chrono::steady_clock;

struct WaitStart {
    bool running = false;
    Clock::time_point wall;
    double cpuSeconds = 0.0;
    std::vector<std::string> stagesLogged;
};

std::array<WaitStart, 2> waits;

double processCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

WaitStart& startOf(PlayerWait wait) { return waits[wait == PlayerWait::FleetToMap ? 0 : 1]; }

const char* nameOf(PlayerWait wait) { return wait == PlayerWait::FleetToMap ? "FLEET TO MAP" : "DEPLOY TO BATTLE"; }

}  // namespace

void startPlayerWait(PlayerWait wait) {
    WaitStart& start = startOf(wait);
    start.running = true;
    start.wall = Clock::now();
    start.cpuSeconds = processCpuSeconds();
    start.stagesLogged.clear();
}

void logPlayerWait(PlayerWait wait, const char* stage, bool last) {
    WaitStart& start = startOf(wait);
    if (!start.running) {
        return;
    }
    // Stages are matched by their text, not by pointer, so equal words from two different literals
    // count as one stage.
    for (const std::string& logged : start.stagesLogged) {
        if (logged == stage) {
            return;
        }
    }
    start.stagesLogged.emplace_back(stage);
    const auto wall = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start.wall).count();
    // Threads running at once add up, so 1.5 s of CPU within 1 s logs 1500 against 1000.
    const auto cpu = static_cast<long>((processCpuSeconds() - start.cpuSeconds) * 1000.0);
    engine::logMessage("WAIT DURATION %s %s: %ld MS WALL  %ld MS CPU", nameOf(wait), stage, static_cast<long>(wall),
                       cpu);
    if (last) {
        start.running = false;
    }
}

}  // namespace game
