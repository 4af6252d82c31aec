// The battle's effects at 1920 x 1080: one frame (a battle tick with its
// effect passes, then the scene drawn into an off-screen target) of the
// sheet battle of the display tests with 1,000 swarm ships before the fleet,
// with every effect off, each conf.cfg switch on alone, and all of them on.
// Needs an X display (Xvfb will do) and the test build's assets; run a
// Release build for figures:
//
//   build/release/bench/bench_game_effects --benchmark_counters_tabular=true
//
// The battle is set up as the display tests set it up (their fixture, run
// outside a test), once per switch; only the frames are timed. With
// TESSARY_BENCH_PASSES=<depth> each benchmark then prints where 20 more
// frames spent their time, node by node down to that depth (PassTimes.h).
// With TESSARY_BENCH_SHOTS=<folder> each benchmark writes its last frame
// there as <benchmark>.png, to look at what the figures were taken of.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "BenchBattle.h"
#include "PassTimes.h"
#include "engine/base/Log.h"

namespace {

using bench_battle::BenchBattle;
using hud_test::EffectSwitches;

void timeFrames(benchmark::State& state, const char* name, const EffectSwitches& switches) {
    engine::setLogMuted(true);
    BenchBattle battle;
    if (!battle.begin(switches, false)) {
        state.SkipWithError("no battle (is there an X display?)");
        battle.end();
        return;
    }
    for (auto _ : state) {
        battle.frame();
    }
    // TESSARY_BENCH_PASSES=<depth>: where the frames' time goes, node by node.
    if (const char* depth = std::getenv("TESSARY_BENCH_PASSES")) {
        constexpr int frames = 20;
        bench_passes::PassTimes times;
        for (int i = 0; i < frames; ++i) {
            battle.profiledFrame(times, std::atoi(depth));
        }
        times.print(name, frames);
    }
    if (const char* folder = std::getenv("TESSARY_BENCH_SHOTS")) {
        battle.saveFrame(std::string(folder) + "/" + name + ".png");
    }
    battle.end();
}

EffectSwitches only(bool glow, bool shadows, bool godRays, bool lensFlare, int trailQuality) {
    EffectSwitches switches;
    switches.glow = glow;
    switches.shadows = shadows;
    switches.godRays = godRays;
    switches.lensFlare = lensFlare;
    switches.trailQuality = trailQuality;
    return switches;
}

void BM_EffectsOff(benchmark::State& state) { timeFrames(state, "BM_EffectsOff", EffectSwitches{}); }
void BM_Glow(benchmark::State& state) { timeFrames(state, "BM_Glow", only(true, false, false, false, 0)); }
void BM_Shadows(benchmark::State& state) { timeFrames(state, "BM_Shadows", only(false, true, false, false, 0)); }
void BM_GodRays(benchmark::State& state) { timeFrames(state, "BM_GodRays", only(false, false, true, false, 0)); }
void BM_LensFlare(benchmark::State& state) { timeFrames(state, "BM_LensFlare", only(false, false, false, true, 0)); }
void BM_Trails(benchmark::State& state) { timeFrames(state, "BM_Trails", only(false, false, false, false, 2)); }
void BM_AllOn(benchmark::State& state) { timeFrames(state, "BM_AllOn", EffectSwitches::allOn()); }

}  // namespace

BENCHMARK(BM_EffectsOff)->Unit(benchmark::kMillisecond)->Iterations(60)->UseRealTime();
BENCHMARK(BM_Glow)->Unit(benchmark::kMillisecond)->Iterations(60)->UseRealTime();
BENCHMARK(BM_Shadows)->Unit(benchmark::kMillisecond)->Iterations(60)->UseRealTime();
BENCHMARK(BM_GodRays)->Unit(benchmark::kMillisecond)->Iterations(60)->UseRealTime();
BENCHMARK(BM_LensFlare)->Unit(benchmark::kMillisecond)->Iterations(60)->UseRealTime();
BENCHMARK(BM_Trails)->Unit(benchmark::kMillisecond)->Iterations(60)->UseRealTime();
BENCHMARK(BM_AllOn)->Unit(benchmark::kMillisecond)->Iterations(60)->UseRealTime();

BENCHMARK_MAIN();
