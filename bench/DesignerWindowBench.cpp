// The ship designer window with a built mothership (the display tests'
// 56-part scenario on the largest build area): its frame, saving, and the
// window's set-up.
//
// The frame: the main thread's time in updateWindow at 1920 x 1080, 600
// frames at 60 frames a second with the mouse resting on a part, the driver
// waited for (glFinish) between frames but not inside them. Target: a median
// under 4 ms of the main thread's own (CPU) time (Release). Wall time is
// reported beside it: with a software GL driver it also holds the
// rasteriser's work on other threads, which a graphics card does in
// parallel. The medians, means and slowest tenths are logged and reported as
// counters.
//
// Needs an X display (Xvfb works); Release figures:
//   DISPLAY=:NN build/release/bench/bench_game_designer_window
#include <benchmark/benchmark.h>

#include <GL/glew.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <numeric>
#include <vector>

#include "GlBenchStage.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"
#include "game/battle/ShipDesignPart.h"
#include "game/catalogue/TechTree.h"
#include "game/designer/DesignFiles.h"
#include "game/designer/DesignModel.h"
#include "game/designer/DesignerController.h"
#include "game/designer/ShipBuilder.h"
#include "game/gui/FramePictures.h"
#include "game/gui/GuiWindow.h"
#include "game/gui/MenuClock.h"
#include "game/shell/DifficultyBalance.h"
#include "game/shell/PlayerProfile.h"
#include "support/DesignFixture.h"
#include "support/DesignerScenario.h"

namespace {

constexpr int frames = 600;
constexpr float frameSeconds = 1.0f / 60.0f;

// The calling thread's CPU time in milliseconds.
double threadMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1.0e6;
}

// The process's CPU time (all its threads) in milliseconds.
double processMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1.0e6;
}

struct Spread {
    double median = 0.0;
    double mean = 0.0;
    double slowTenth = 0.0;
};

Spread spreadOf(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    Spread spread;
    spread.median = times[times.size() / 2];
    spread.mean = std::accumulate(times.begin(), times.end(), 0.0) / static_cast<double>(times.size());
    spread.slowTenth = times[times.size() * 9 / 10];
    return spread;
}

// The GL stage at 1920 x 1080, made before any profile so that the game
// folder and its settings are the stage's; false (the run skipped with the
// reason) without a display.
bool stageReady(benchmark::State& state) {
    if (!bench_support::glStageReadyAt(1920, 1080)) {
        state.SkipWithError("no GL 4.1 compatibility context (needs an X display)");
        return false;
    }
    return true;
}

// The designer window shown on the stage for a profile with room for the
// sample mothership; null (the run skipped with the reason) when it cannot be
// built. The caller releases it.
game::ShipBuilder* openDesigner(benchmark::State& state, design_fixture::DesignProfile& player) {
    game::loadDifficultyValuesFrom(std::string(TESSARY_ASSETS_DIR) + "/BALANCE/DIFFICULTY.json");
    game::PlayerProfile& profile = player.profile();
    design_fixture::addScenarioParts(player.catalogue());
    profile.motherShipMaxWidth = 20;
    profile.motherShipMaxHeight = 26;
    profile.partCountLimitMother = 80;
    game::menuClock = 10.0f;

    game::ShipBuilder* window = game::ShipBuilder::create();
    if (window == nullptr) {
        state.SkipWithError("the designer window could not be built");
        return nullptr;
    }
    window->retain();
    window->showWindow();
    return window;
}

void designerWindowFrame(benchmark::State& state) {
    if (!stageReady(state)) {
        return;
    }
    design_fixture::DesignProfile player;
    game::ShipBuilder* window = openDesigner(state, player);
    if (window == nullptr) {
        return;
    }
    game::DesignModel& model = window->model();
    const int32_t parts = design_fixture::buildSampleMothership(model, player.catalogue());
    window->mousePosition = model.view().toScreen(model.parts()[12]->position);

    std::vector<double> cpu;
    std::vector<double> wall;
    for (auto _ : state) {
        cpu.clear();
        wall.clear();
        for (int i = 0; i < frames; ++i) {
            game::menuClock += frameSeconds;
            const double cpuStart = threadMilliseconds();
            const auto start = std::chrono::steady_clock::now();
            window->updateWindow(frameSeconds);
            wall.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            cpu.push_back(threadMilliseconds() - cpuStart);
            glFinish();
            bench_support::drainPool();
        }
    }
    const Spread main = spreadOf(cpu);
    const Spread clock = spreadOf(wall);
    engine::setLogMuted(false);
    engine::logMessage("DESIGNER WINDOW FRAME (%d PARTS): MAIN THREAD MEDIAN %.3f MS  MEAN %.3f MS  90TH PERCENTILE "
                       "%.3f MS; WALL MEDIAN %.3f MS",
                       parts, main.median, main.mean, main.slowTenth, clock.median);
    engine::setLogMuted(true);
    state.counters["parts"] = parts;
    state.counters["cpu_median_ms"] = main.median;
    state.counters["cpu_mean_ms"] = main.mean;
    state.counters["cpu_p90_ms"] = main.slowTenth;
    state.counters["wall_median_ms"] = clock.median;

    window->release();
    engine::AutoreleasePoolStack::purge();
}
BENCHMARK(designerWindowFrame)->Unit(benchmark::kMillisecond)->Iterations(1);

// Saving the same mothership from the designer window, as the save button
// does (DesignFiles::constructShipForPlayer): validation, the design file,
// its three pictures (rendered and read back), the slot listed and the
// player file written, every file atomically into the stage's game folder.
// Target: under 300 ms a save (Release). Each iteration is one save, its wall
// time the figure (the pictures wait for the GL driver).
void mothershipSave(benchmark::State& state) {
    if (!stageReady(state)) {
        return;
    }
    design_fixture::DesignProfile player;
    game::ShipBuilder* window = openDesigner(state, player);
    if (window == nullptr) {
        return;
    }
    const int32_t parts = design_fixture::buildSampleMothership(window->model(), player.catalogue());
    bool saved = true;
    for (auto _ : state) {
        // Saves are a few seconds apart in play (the ENGINEER count too).
        game::menuClock += 20.0f;
        saved = window->files().constructShipForPlayer() && saved;
        glFinish();
        bench_support::drainPool();
    }
    if (!saved) {
        state.SkipWithError("a save failed");
    }
    state.counters["parts"] = parts;
    window->release();
    engine::AutoreleasePoolStack::purge();
}
BENCHMARK(mothershipSave)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

// The designer window's set-up, as the galaxy loading makes it: the window,
// its canvas and every panel with its frame, for a profile with a catalogue.
// The panel frames' glows are shared through the texture cache, which a new
// game starts empty: it is emptied before each set-up. Argument 1: the glows
// made in two render targets (as the game does), 0: in four (the old way);
// neither keeps whole frames' pictures (a first set-up). Argument 2: as 1,
// taking the frames' pictures the earlier set-ups kept (a set-up after a
// battle).
// Wall time per set-up, the driver waited for; the process's CPU time (every
// thread's, the software rasteriser's included) is logged beside it.
void designerWindowSetUp(benchmark::State& state) {
    if (!stageReady(state)) {
        return;
    }
    const bool wasInTwo = game::windowGlowInTwoTargets;
    const bool wasKept = game::framePicturesKept;
    game::windowGlowInTwoTargets = state.range(0) >= 1;
    game::framePicturesKept = state.range(0) == 2;
    design_fixture::DesignProfile player;
    if (game::framePicturesKept) {
        // The first set-up keeps them.
        if (game::ShipBuilder* first = openDesigner(state, player)) {
            first->release();
            bench_support::drainPool();
        }
    }
    double cpu = 0.0;
    for (auto _ : state) {
        engine::TextureCache::instance()->removeAllTextures();
        const double cpuStart = processMilliseconds();
        game::ShipBuilder* window = openDesigner(state, player);
        glFinish();
        cpu += processMilliseconds() - cpuStart;
        if (window == nullptr) {
            break;
        }
        window->release();
        bench_support::drainPool();
    }
    game::windowGlowInTwoTargets = wasInTwo;
    game::framePicturesKept = wasKept;
    const double perSetUp = cpu / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    engine::setLogMuted(false);
    engine::logMessage("DESIGNER WINDOW SET-UP, GLOWS IN %s TARGETS%s: PROCESS CPU %.1f MS A SET-UP",
                       state.range(0) >= 1 ? "TWO" : "FOUR", state.range(0) == 2 ? ", FRAMES KEPT" : "",
                       perSetUp);
    engine::setLogMuted(true);
    state.counters["process_cpu_ms"] = perSetUp;
    engine::AutoreleasePoolStack::purge();
}
BENCHMARK(designerWindowSetUp)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
