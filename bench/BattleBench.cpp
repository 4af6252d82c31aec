// The battle's speed with the game's own units: the fixture battle
// (tests/support/BattleFixture.h: the armed mothership, 5 destroyers, 2
// generated queens whose bays keep the swarm flying, 300 pooled bullets) at
// 250 to 4,000 swarm ships over 60 s of battle time in synchronous mode, tick
// by tick; and the collision pass alone at 250 to 2,000 bodies of constant
// density, which must grow about linearly.
//
//   build/release/bench/bench_game_battle --benchmark_counters_tabular=true
//
// Per tick, in microseconds of one 1/120 s tick (8,333 us): the main thread
// (the tick without the worker passes), the physics pass and the path pass,
// each as median, 99th percentile and worst; "main+physics" is what the
// frame waits for (the path thread is never waited for), to be compared with
// the budget: 12.5% (1,042 us) at 1,000 ships, 25% (2,083 us) at 2,000.
// over_budget counts the ticks whose main+physics took longer than a whole
// tick (cpu_over_budget: whose whole tick took more CPU time than that).
// rss_MB is the process's peak resident size so far (the cases run from the
// smallest up). The phase columns are means per tick. cpu_* is the
// whole tick (main, physics and path, one thread in synchronous mode) in the
// thread's own CPU time: on a busy machine it leaves out the time the thread
// waited for a core, which the wall-clock columns count.
// TESSARY_BENCH_SECONDS shortens the battle; TESSARY_BENCH_SPIKES=N prints
// the N slowest ticks phase by phase. swarm_mean is the mean number of live
// swarm ships over the battle (sampled every 30 ticks): the scenes of two
// sizes compare when it stays at the size asked for.
//
// Instructions per tick, which a busy machine cannot spoil: under callgrind,
// TESSARY_BENCH_COUNT=E/L counts the ticks of L-tick windows, one every E
// ticks of the battle (the rest runs uninstrumented), e.g. at 1,000 ships
//
//   TESSARY_BENCH_COUNT=600/60 valgrind --tool=callgrind --instr-atstart=no
//     --collect-atstart=no build/release/bench/bench_game_battle
//     --benchmark_filter='BM_Battle/1000/iterations:1$'
//
// (one command line), and the totals divided by counted_ticks are instructions per tick
// (callgrind_annotate --inclusive=yes tells where they go).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <time.h>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define TESSARY_BENCH_CALLGRIND 1
#endif

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "game/battle/AIObject.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/BattleProfile.h"
#include "game/battle/CollisionQuadGrid.h"
#include "game/battle/GameLayer.h"
#include "game/battle/GameObject.h"
#include "game/battle/MotionBody.h"
#include "game/battle/ObjectPool.h"
#include "game/battle/PathFinder.h"
#include "support/BattleFixture.h"

namespace {

using battle_fixture::BattleFixture;
using battle_fixture::FixtureScenario;
using game::BattlePhase;

// TESSARY_BENCH_SECONDS shortens the battle (for profiling runs).
int battleSecondsToRun() {
    const char* seconds = std::getenv("TESSARY_BENCH_SECONDS");
    const int wanted = seconds != nullptr ? std::atoi(seconds) : 0;
    return wanted > 0 ? wanted : 60;
}
constexpr int ticksPerSecond = 120;
constexpr double tickMicroseconds = 1e6 / ticksPerSecond;

struct TickSample {
    double main = 0.0;
    double physics = 0.0;
    double path = 0.0;
    double cpu = 0.0;
    // Each phase's share of the tick, in microseconds (BattlePhase order).
    std::array<double, static_cast<std::size_t>(BattlePhase::Count)> phases{};
};

// TESSARY_BENCH_SPIKES=N prints the N slowest ticks (main+physics) with
// their phases to stderr: where single slow ticks spend their time.
void printSpikes(const std::vector<TickSample>& samples, int swarmShips) {
    const char* wanted = std::getenv("TESSARY_BENCH_SPIKES");
    const int count = wanted != nullptr ? std::atoi(wanted) : 0;
    if (count <= 0) {
        return;
    }
    std::vector<std::size_t> order(samples.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    const auto waited = [&](std::size_t i) { return samples[i].main + samples[i].physics; };
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return waited(a) > waited(b); });
    static constexpr const char* names[] = {"tick", "objects", "think", "substeps", "outlines", "collide",
                                            "path", "views", "world_outlines", "queens"};
    for (std::size_t k = 0; k < order.size() && k < static_cast<std::size_t>(count); ++k) {
        const TickSample& s = samples[order[k]];
        std::fprintf(stderr, "%d ships, tick %zu: main+physics %.0f us, cpu %.0f us:", swarmShips, order[k],
                     waited(order[k]), s.cpu);
        for (std::size_t p = 1; p < s.phases.size(); ++p) {
            std::fprintf(stderr, " %s %.0f", names[p], s.phases[p]);
        }
        std::fprintf(stderr, "\n");
    }
}

double threadCpuMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

// The windows of ticks counted under callgrind (TESSARY_BENCH_COUNT=E/L: the
// first L ticks of every E); nothing is counted without it.
class CountWindows {
public:
    CountWindows() {
        const char* wanted = std::getenv("TESSARY_BENCH_COUNT");
        if (wanted == nullptr || std::sscanf(wanted, "%d/%d", &every_, &length_) != 2 || every_ <= 0 ||
            length_ <= 0) {
            every_ = length_ = 0;
        }
    }
    // Around one tick of the battle, tick `i` from 0.
    void beforeTick(int i) {
        if (!counts(i)) {
            return;
        }
#ifdef TESSARY_BENCH_CALLGRIND
        if (i % every_ == 0) {
            CALLGRIND_START_INSTRUMENTATION;
        }
        CALLGRIND_TOGGLE_COLLECT;
#endif
        ++counted_;
    }
    void afterTick(int i, int ticks) {
        if (!counts(i)) {
            return;
        }
#ifdef TESSARY_BENCH_CALLGRIND
        CALLGRIND_TOGGLE_COLLECT;
        if (i % every_ == length_ - 1 || i == ticks - 1) {
            CALLGRIND_STOP_INSTRUMENTATION;
        }
#else
        (void)ticks;
#endif
    }
    int counted() const { return counted_; }

private:
    bool counts(int i) const { return every_ > 0 && i % every_ < length_; }

    int every_ = 0;
    int length_ = 0;
    int counted_ = 0;
};

struct Crowding {
    int64_t samples = 0;
    int64_t ships = 0;
    int64_t neighbours = 0;
    int64_t contacts = 0;

    void sample() {
        if (game::objectPool == nullptr) {
            return;
        }
        ++samples;
        for (const game::AIObject* ship : game::objectPool->enemyShips) {
            if (!game::isObjectGone(ship)) {
                ++ships;
                neighbours += ship->neighbourCount;
                contacts += ship->contactCount;
            }
        }
    }
    double meanNeighbours() const { return ships > 0 ? static_cast<double>(neighbours) / static_cast<double>(ships) : 0.0; }
    double meanContacts() const { return ships > 0 ? static_cast<double>(contacts) / static_cast<double>(ships) : 0.0; }
    double meanShips() const { return samples > 0 ? static_cast<double>(ships) / static_cast<double>(samples) : 0.0; }
};

double percentile(std::vector<double> values, double p) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(std::ceil(p * static_cast<double>(values.size()))) - 1;
    return values[std::min(index, values.size() - 1)];
}

double peakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

int64_t totalOf(const game::BattleProfile& profile, std::initializer_list<BattlePhase> phases) {
    int64_t sum = 0;
    for (BattlePhase phase : phases) {
        sum += profile.total(phase);
    }
    return sum;
}

void reportSpread(benchmark::State& state, const char* name, const std::vector<double>& values) {
    state.counters[std::string(name) + "_med"] = percentile(values, 0.5);
    state.counters[std::string(name) + "_p99"] = percentile(values, 0.99);
    state.counters[std::string(name) + "_max"] = percentile(values, 1.0);
}

void BM_Battle(benchmark::State& state) {
    engine::setLogMuted(true);
    FixtureScenario scenario;
    scenario.swarmShips = static_cast<int>(state.range(0));
    scenario.bullets = 300;
    scenario.destroyers = 5;
    scenario.queens = 2;
    scenario.synchronous = true;
    const int battleSeconds = battleSecondsToRun();
    const int ticks = battleSeconds * ticksPerSecond;
    game::BattleProfile profile;
    std::vector<TickSample> samples;
    int64_t pairs = 0;
    int64_t cells = 0;
    int32_t liveAtEnd = 0;
    int64_t searches = 0;
    // How crowded the swarm is: its ships' neighbour and contact lists,
    // sampled every 30 ticks (outside the tick's own figures).
    Crowding crowding;
    CountWindows counting;
    for (auto _ : state) {
        state.PauseTiming();
        auto fixture = std::make_unique<BattleFixture>(scenario);
        fixture->start();
        profile.reset();
        samples.clear();
        samples.reserve(static_cast<std::size_t>(ticks));
        pairs = cells = 0;
        game::battleProfile.store(&profile);
        state.ResumeTiming();

        for (int i = 0; i < ticks; ++i) {
            const int64_t tickBefore = profile.total(BattlePhase::Tick);
            const int64_t physicsBefore =
                totalOf(profile, {BattlePhase::PhysicsSubSteps, BattlePhase::Outlines, BattlePhase::CollisionPass});
            const int64_t pathBefore = profile.total(BattlePhase::PathPass);
            std::array<int64_t, static_cast<std::size_t>(BattlePhase::Count)> phasesBefore{};
            for (std::size_t p = 0; p < phasesBefore.size(); ++p) {
                phasesBefore[p] = profile.total(static_cast<BattlePhase>(p));
            }
            const double cpuBefore = threadCpuMicroseconds();
            counting.beforeTick(i);
            fixture->tick();
            counting.afterTick(i, ticks);
            const double cpu = threadCpuMicroseconds() - cpuBefore;
            const double tick = static_cast<double>(profile.total(BattlePhase::Tick) - tickBefore) / 1000.0;
            const double physics = static_cast<double>(totalOf(profile, {BattlePhase::PhysicsSubSteps,
                                                                         BattlePhase::Outlines,
                                                                         BattlePhase::CollisionPass}) -
                                                       physicsBefore) /
                                   1000.0;
            const double path = static_cast<double>(profile.total(BattlePhase::PathPass) - pathBefore) / 1000.0;
            TickSample sample{tick - physics - path, physics, path, cpu, {}};
            for (std::size_t p = 0; p < phasesBefore.size(); ++p) {
                sample.phases[p] =
                    static_cast<double>(profile.total(static_cast<BattlePhase>(p)) - phasesBefore[p]) / 1000.0;
            }
            samples.push_back(sample);
            pairs += fixture->grid().lastPass().pairsTested;
            cells += fixture->grid().lastPass().cellsUsed;
            if (i % 30 == 0) {
                crowding.sample();
            }
        }

        state.PauseTiming();
        game::battleProfile.store(nullptr);
        liveAtEnd = fixture->liveSwarmShips();
        searches = fixture->pathFinder() != nullptr ? fixture->pathFinder()->searchCount() : 0;
        fixture.reset();
        state.ResumeTiming();
    }
    engine::setLogMuted(false);
    printSpikes(samples, scenario.swarmShips);

    std::vector<double> main;
    std::vector<double> physics;
    std::vector<double> path;
    std::vector<double> waited;
    std::vector<double> cpu;
    int overBudget = 0;
    int cpuOverBudget = 0;
    for (const TickSample& s : samples) {
        cpuOverBudget += s.cpu > tickMicroseconds ? 1 : 0;
        cpu.push_back(s.cpu);
        main.push_back(s.main);
        physics.push_back(s.physics);
        path.push_back(s.path);
        waited.push_back(s.main + s.physics);
        overBudget += s.main + s.physics > tickMicroseconds ? 1 : 0;
    }
    reportSpread(state, "main", main);
    reportSpread(state, "physics", physics);
    reportSpread(state, "path", path);
    reportSpread(state, "main+physics", waited);
    reportSpread(state, "cpu", cpu);
    const auto perTick = [&](BattlePhase phase) { return static_cast<double>(profile.total(phase)) / 1000.0 / ticks; };
    state.counters["budget_%"] = 100.0 * percentile(waited, 0.5) / tickMicroseconds;
    state.counters["over_budget"] = overBudget;
    state.counters["cpu_over_budget"] = cpuOverBudget;
    state.counters["rss_MB"] = peakResidentMegabytes();
    state.counters["objects_us"] = perTick(BattlePhase::ObjectPass);
    state.counters["think_us"] = perTick(BattlePhase::ThinkBatch);
    state.counters["substeps_us"] = perTick(BattlePhase::PhysicsSubSteps);
    state.counters["outlines_us"] = perTick(BattlePhase::Outlines);
    state.counters["collide_us"] = perTick(BattlePhase::CollisionPass);
    state.counters["views_us"] = perTick(BattlePhase::SpriteViews) + perTick(BattlePhase::WorldOutlines);
    state.counters["queens_us"] = perTick(BattlePhase::QueenPasses);
    state.counters["pairs/pass"] = static_cast<double>(pairs) / ticks;
    state.counters["cells/pass"] = static_cast<double>(cells) / ticks;
    state.counters["searches/s"] = static_cast<double>(searches) / battleSeconds;
    state.counters["swarm_alive"] = static_cast<double>(liveAtEnd);
    state.counters["swarm_mean"] = crowding.meanShips();
    state.counters["counted_ticks"] = counting.counted();
    state.counters["neighbours/ship"] = crowding.meanNeighbours();
    state.counters["contacts/ship"] = crowding.meanContacts();
    // Where the worst tick fell (0: the first after the start).
    state.counters["worst_tick"] = static_cast<double>(
        std::max_element(waited.begin(), waited.end()) - waited.begin());
}
BENCHMARK(BM_Battle)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)->Iterations(1)->Unit(benchmark::kMillisecond);

// N bodies of constant density (one per 900 x 900 units): mostly swarm
// ships, with player ships and bullets among them, outlines placed once.
void BM_CollisionPass(benchmark::State& state) {
    engine::setLogMuted(true);
    const auto count = static_cast<int>(state.range(0));
    const float side = 900.0f * std::sqrt(static_cast<float>(count));
    engine::RandomGenerator random(99);
    game::CollisionQuadGrid grid(game::GameLayer::battleWorldSize);
    std::vector<std::unique_ptr<game::GameObject>> owners;
    const std::vector<engine::Point> hull = {{0.0f, 0.0f}, {70.0f, 0.0f}, {35.0f, 90.0f}};
    for (int i = 0; i < count; ++i) {
        owners.push_back(std::make_unique<game::GameObject>());
        game::GameObject* owner = owners.back().get();
        owner->unitType = i % 20 == 0 ? game::UNIT_FRIGATE_SHIP
                          : i % 7 == 0 ? game::UNIT_ENEMY_BULLET
                                       : game::UNIT_ENEMY_RECON_SHIP;
        game::MotionBody* body = grid.addBody(owner);
        body->setLocalOutline(hull);
        body->position = {random.nextFraction() * side - side / 2.0f, random.nextFraction() * side - side / 2.0f};
        body->heading = random.nextFraction() * 360.0f;
        body->velocity = {1.0f, 0.0f};
    }
    grid.captureSpriteViews();
    grid.updateCollisionOutlines();
    for (auto _ : state) {
        grid.collisionPass();
        for (auto& owner : owners) {
            owner->hitQueue.clear();
        }
    }
    engine::setLogMuted(false);
    state.SetComplexityN(count);
    state.counters["pairs"] = static_cast<double>(grid.lastPass().pairsTested);
    state.counters["cells"] = static_cast<double>(grid.lastPass().cellsUsed);
    state.counters["us/body"] = benchmark::Counter(static_cast<double>(count),
                                                   benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}
BENCHMARK(BM_CollisionPass)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMicrosecond)->Complexity();

}  // namespace
