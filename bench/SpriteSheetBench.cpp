// The cost of a battle's run-time sprite sheets: the whole eight-step build
// for a new profile's fleet and catalogue (a mothership, two destroyers, the
// part pictures of their parts) and one star system's queens (two queens of
// game size with three child strains each), the build of the next battle
// against the same queens (their pictures kept), and the one-call reload of
// the sheets of a build. Each build step is timed on its own as well, since a
// battle's loading ticks run one step each. Runs in a hidden window with a
// GL 4.1 compatibility context and waits for the driver (glFinish) at the end
// of every build.
//
// Needs an X display (Xvfb works); Release figures:
//   DISPLAY=:NN build/release/bench/bench_game_sprite_sheets
#include <benchmark/benchmark.h>

#include <GL/glew.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>

#include "GlBenchStage.h"
#include "SheetFixtures.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/render/Image.h"
#include "game/graphics/TextureBank.h"
#include "game/shell/GameState.h"

namespace {

// Steps the build to its end; the per-state times are added to `stepTimes`.
void runBuild(std::map<int32_t, double>& stepTimes) {
    game::TextureBank& bank = game::TextureBank::instance();
    int32_t state = game::BatchBuildStart;
    while (state < game::BatchBuildDone) {
        const int32_t step = state;
        const auto start = std::chrono::steady_clock::now();
        bank.buildBatchSheets(state);
        glFinish();
        stepTimes[step] += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        bench_support::drainPool();
    }
}

// Each step's mean time over the iterations, as a counter.
void reportSteps(benchmark::State& state, const std::map<int32_t, double>& stepTimes) {
    const auto iterations = static_cast<double>(state.iterations());
    for (const auto& [step, seconds] : stepTimes) {
        state.counters["step_" + std::to_string(step) + "_ms"] = seconds / iterations * 1000.0;
    }
}

void buildBothSheets(benchmark::State& state) {
    if (!bench_support::glStageReady()) {
        state.SkipWithError("no GL 4.1 compatibility context (needs an X display)");
        return;
    }
    std::map<int32_t, double> stepTimes;
    for (auto _ : state) {
        state.PauseTiming();
        auto scenario = std::make_unique<graphics_test::SheetScenario>(bench_support::stageFolder(), 2, 3, 1800, 1.8f);
        game::GameState::instance().createBatchSprites = true;
        state.ResumeTiming();
        runBuild(stepTimes);
        state.PauseTiming();
        scenario.reset();
        engine::AutoreleasePoolStack::purge();
        state.ResumeTiming();
    }
    reportSteps(state, stepTimes);
}

// The next battle against the same queens: a whole build again, the
// strains' pictures kept from the first.
void buildAgainstKeptQueens(benchmark::State& state) {
    if (!bench_support::glStageReady()) {
        state.SkipWithError("no GL 4.1 compatibility context (needs an X display)");
        return;
    }
    auto scenario = std::make_unique<graphics_test::SheetScenario>(bench_support::stageFolder(), 2, 3, 1800, 1.8f);
    std::map<int32_t, double> stepTimes;
    game::GameState::instance().createBatchSprites = true;
    runBuild(stepTimes);
    stepTimes.clear();
    for (auto _ : state) {
        game::GameState::instance().createBatchSprites = true;
        runBuild(stepTimes);
    }
    reportSteps(state, stepTimes);
    scenario.reset();
    engine::AutoreleasePoolStack::purge();
}

void reloadSheets(benchmark::State& state) {
    if (!bench_support::glStageReady()) {
        state.SkipWithError("no GL 4.1 compatibility context (needs an X display)");
        return;
    }
    auto scenario = std::make_unique<graphics_test::SheetScenario>(bench_support::stageFolder(), 2, 3, 1800, 1.8f);
    std::map<int32_t, double> unused;
    game::GameState::instance().createBatchSprites = true;
    runBuild(unused);
    // The sizes of the sheets this build wrote.
    game::TextureBank& bank = game::TextureBank::instance();
    const std::pair<const char*, std::string> sheets[] = {{"player", bank.lastPlayerPng}, {"enemy", bank.lastEnemyPng}};
    for (const auto& [name, path] : sheets) {
        auto* image = new engine::Image();
        if (image->initWithImageFile(path)) {
            state.counters[std::string(name) + "_sheet_width"] = image->getWidth();
            state.counters[std::string(name) + "_sheet_height"] = image->getHeight();
        }
        image->release();
    }
    for (auto _ : state) {
        game::GameState::instance().createBatchSprites = false;
        int32_t step = game::BatchBuildStart;
        game::TextureBank::instance().buildBatchSheets(step);
        glFinish();
        bench_support::drainPool();
    }
    scenario.reset();
    engine::AutoreleasePoolStack::purge();
}

}  // namespace

BENCHMARK(buildBothSheets)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(buildAgainstKeptQueens)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(reloadSheets)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
