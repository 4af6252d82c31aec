// The battle's speed: the fixture battle of 1,000 swarm ships, 300 bullets, 6
// player ships and 2 queens over 60 s of battle time in synchronous mode,
// split into the tick's phases; and the collision pass alone at 250 to 2,000
// bodies of constant density, which must grow about linearly.
//
//   build/bench/bench/bench_game_battle --benchmark_counters_tabular=true
//
// Per-tick figures are microseconds of one 1/120 s tick; "main+physics" is
// the whole tick without the path pass (which runs on its own thread in a
// real battle), to be compared with 25% of the tick (2083 us).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "game/battle/BattleProfile.h"
#include "game/battle/CollisionQuadGrid.h"
#include "game/battle/GameLayer.h"
#include "game/battle/GameObject.h"
#include "game/battle/MotionBody.h"
#include "game/battle/PathFinder.h"
#include "support/BattleFixture.h"

namespace {

using battle_fixture::BattleFixture;
using battle_fixture::FixtureScenario;
using game::BattlePhase;

constexpr int battleSeconds = 60;
constexpr int ticksPerSecond = 120;

double perTick(const game::BattleProfile& profile, BattlePhase phase, int ticks) {
    return static_cast<double>(profile.total(phase)) / 1000.0 / ticks;
}

void BM_FixtureBattle(benchmark::State& state) {
    engine::setLogMuted(true);
    FixtureScenario scenario;
    scenario.swarmShips = static_cast<int>(state.range(0));
    scenario.supplyShips = scenario.swarmShips / 40;
    scenario.bullets = 300;
    scenario.missiles = 0;
    scenario.destroyers = 5;
    scenario.queens = 2;
    scenario.synchronous = true;
    const int ticks = battleSeconds * ticksPerSecond;
    game::BattleProfile profile;
    int64_t pairs = 0;
    int64_t cells = 0;
    int64_t bodies = 0;
    int32_t liveAtEnd = 0;
    int64_t searches = 0;
    int64_t searchMicroseconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto fixture = std::make_unique<BattleFixture>(scenario);
        fixture->onTick = [&](game::GameLayer&) {
            const auto& pass = fixture->grid().lastPass();
            pairs += pass.pairsTested;
            cells += pass.cellsUsed;
            bodies += pass.bodiesEntered;
        };
        fixture->start();
        profile.reset();
        pairs = cells = bodies = 0;
        game::battleProfile.store(&profile);
        state.ResumeTiming();

        fixture->runTicks(ticks);

        state.PauseTiming();
        game::battleProfile.store(nullptr);
        liveAtEnd = fixture->liveSwarmShips();
        searches = fixture->pathFinder()->searchCount();
        searchMicroseconds = fixture->pathFinder()->searchMicroseconds();
        fixture.reset();
        state.ResumeTiming();
    }
    engine::setLogMuted(false);

    const double tick = perTick(profile, BattlePhase::Tick, ticks);
    const double path = perTick(profile, BattlePhase::PathPass, ticks);
    state.counters["tick_us"] = tick;
    state.counters["main+physics_us"] = tick - path;
    state.counters["objects_us"] = perTick(profile, BattlePhase::ObjectPass, ticks);
    state.counters["think_us"] = perTick(profile, BattlePhase::ThinkBatch, ticks);
    state.counters["substeps_us"] = perTick(profile, BattlePhase::PhysicsSubSteps, ticks);
    state.counters["outlines_us"] = perTick(profile, BattlePhase::Outlines, ticks);
    state.counters["collide_us"] = perTick(profile, BattlePhase::CollisionPass, ticks);
    state.counters["views_us"] = perTick(profile, BattlePhase::SpriteViews, ticks) +
                                 perTick(profile, BattlePhase::WorldOutlines, ticks);
    state.counters["paths_us"] = path;
    state.counters["pairs/pass"] = static_cast<double>(pairs) / ticks;
    state.counters["cells/pass"] = static_cast<double>(cells) / ticks;
    state.counters["bodies/pass"] = static_cast<double>(bodies) / ticks;
    state.counters["searches/s"] = static_cast<double>(searches) / battleSeconds;
    state.counters["us/search"] = searches > 0 ? static_cast<double>(searchMicroseconds) / static_cast<double>(searches) : 0.0;
    state.counters["swarm_alive"] = static_cast<double>(liveAtEnd);
    state.counters["budget_%"] = 100.0 * (tick - path) / (1e6 / ticksPerSecond);
}
BENCHMARK(BM_FixtureBattle)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);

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
