// The battle HUD's tick over a big battle: GameHUDLayer::updateHud with its
// tactical overlay, circle canvases and hover scan, at 1920 x 1080, over the
// fixture battle (tests/support/BattleFixture.h) with 1,000 swarm ships and
// 8 ships selected, each with two waypoints (order lines). The battle ticks
// between the samples are not timed. The target is under 1 ms a tick.
//
// Needs an X display of at least 1920 x 1080 (Xvfb works); Release figures:
//   DISPLAY=:NN build/release/bench/bench_game_hud
// hud_us is the call's wall time per tick, cpu_us its thread CPU time.
//
// panelsFirstTick times the battle's first tick's share of the HUD: every
// panel built (createPanels, the flagship's ship state panel) and the first
// HUD update over them, on a fresh HUD each iteration; the target is under
// 33 ms. first_tick_ms is its median wall time (cold_first_tick_ms the first
// iteration's, with nothing kept from an earlier HUD); create_panels_ms,
// ship_state_ms and first_update_ms split it. hud_setup_ms is the making of
// the HUD with the battle scene, before that tick. Untimed by the framework,
// each panel of createPanels is also made on its own (retreat_ms ...
// fleet_ms), and so are the slide show and the options panel, which the HUD
// makes only when the player first opens them (on_open_slides_ms,
// on_open_options_ms).
#include <benchmark/benchmark.h>
#include <time.h>

#include <GL/glew.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "GlBenchStage.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "game/app/TutorialServices.h"
#include "game/battle/AIObject.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/GameLayer.h"
#include "game/battle/ObjectPool.h"
#include "game/battle/SpaceShip.h"
#include "game/hud/GameHUDLayer.h"
#include "game/hud/GameNotificationSystemPanel.h"
#include "game/hud/MissionInfoNode.h"
#include "game/hud/SelectedUnitsPanel.h"
#include "game/hud/ShipPowerPanel.h"
#include "game/hud/UnitCommandPanel.h"
#include "game/hud/WarpControlsPanel.h"
#include "game/hud/WeaponSystemPanel.h"
#include "support/BattleFixture.h"

namespace {

constexpr int frameWidth = 1920;
constexpr int frameHeight = 1080;

double threadCpuMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

void hudTick(benchmark::State& state) {
    if (!bench_support::glStageReadyAt(frameWidth, frameHeight)) {
        state.SkipWithError("no GL 4.1 compatibility context (needs an X display)");
        return;
    }
    battle_fixture::FixtureScenario scenario;
    scenario.destroyers = 6;
    scenario.swarmShips = static_cast<int>(state.range(0));
    battle_fixture::BattleFixture fixture(scenario);
    fixture.start();
    fixture.runTicks(120);
    game::GameLayer& layer = fixture.layer();

    engine::Scene* scene = engine::Scene::create();
    scene->retain();
    game::GameHUDLayer* hud = game::GameHUDLayer::create();
    if (hud == nullptr) {
        state.SkipWithError("the HUD could not be built");
        scene->release();
        return;
    }
    scene->addChildWithZ(hud, 10);
    hud->setBattleLayer(&layer);
    hud->createOverlayDrawNodes();
    engine::RenderTexture* canvas = engine::RenderTexture::createWithSize(frameWidth, frameHeight);
    scene->addChildWithZ(canvas, 4);
    hud->setOverlayCanvas(canvas);
    hud->createPanels();
    hud->showHud();

    // The fleet and one swarm ship selected: 8 ships with order lines.
    std::vector<game::SpaceShip*> chosen;
    for (game::AIObject* ship : layer.playerShips) {
        chosen.push_back(dynamic_cast<game::SpaceShip*>(ship));
    }
    for (game::AIObject* ship : game::objectPool->enemyShips) {
        if (chosen.size() < 8 && !ship->isDead) {
            chosen.push_back(dynamic_cast<game::SpaceShip*>(ship));
        }
    }
    layer.setScale(layer.zoomOutLimit);
    if (game::GameObject* flagship = game::getMotherShip()) {
        layer.centerViewOn(flagship->getPosition());
    }
    hud->mousePosition = engine::Point(frameWidth / 2.0f, frameHeight / 2.0f);
    const float dt = battle_fixture::BattleFixture::tickStep;
    // Past the HUD's quiet first half second.
    hud->updateHud(1.0f);

    std::vector<double> wall;
    std::vector<double> cpu;
    for (auto _ : state) {
        state.PauseTiming();
        fixture.tick(dt);
        for (game::SpaceShip* ship : chosen) {
            if (ship != nullptr) {
                hud->selectShip(ship);
                const engine::Point at = ship->getPosition();
                ship->waypoints = {at + engine::Point(3000.0f, 1000.0f), at + engine::Point(6000.0f, -500.0f)};
            }
        }
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = threadCpuMicroseconds();
        hud->updateHud(dt);
        cpu.push_back(threadCpuMicroseconds() - cpuStart);
        wall.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        state.PauseTiming();
        glFinish();
        bench_support::drainPool();
        state.ResumeTiming();
    }
    const auto median = [](std::vector<double> values) {
        if (values.empty()) {
            return 0.0;
        }
        std::nth_element(values.begin(), values.begin() + static_cast<long>(values.size() / 2), values.end());
        return values[values.size() / 2];
    };
    state.counters["hud_us"] = median(wall);
    state.counters["cpu_us"] = median(cpu);
    state.counters["selected"] = static_cast<double>(hud->selectedShips.size());
    state.counters["swarm"] = static_cast<double>(fixture.liveSwarmShips());
    hud->clearSelection();
    scene->cleanup();
    scene->release();
    bench_support::drainPool();
}

BENCHMARK(hudTick)->Arg(1000)->Iterations(600)->Unit(benchmark::kMicrosecond);

// Wall milliseconds of named steps, one sample per iteration each.
class StepTimes {
public:
    template <typename Step>
    void time(const char* name, Step&& step) {
        const auto start = std::chrono::steady_clock::now();
        step();
        add(name, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    void add(const char* name, double milliseconds) { samples_[name].push_back(milliseconds); }
    void report(benchmark::State& state) const {
        for (const auto& [name, values] : samples_) {
            state.counters[name + "_ms"] = medianOf(values);
        }
    }
    static double medianOf(std::vector<double> values) {
        if (values.empty()) {
            return 0.0;
        }
        std::nth_element(values.begin(), values.begin() + static_cast<long>(values.size() / 2), values.end());
        return values[values.size() / 2];
    }

private:
    std::map<std::string, std::vector<double>> samples_;
};

// A HUD as the battle scene sets it up (timed as hud_setup when `steps` is
// given).
game::GameHUDLayer* freshHud(engine::Scene& scene, game::GameLayer& layer, StepTimes* steps = nullptr) {
    const auto start = std::chrono::steady_clock::now();
    game::GameHUDLayer* hud = game::GameHUDLayer::create();
    if (hud == nullptr) {
        return nullptr;
    }
    scene.addChildWithZ(hud, 10);
    hud->setBattleLayer(&layer);
    hud->createOverlayDrawNodes();
    if (steps != nullptr) {
        steps->add("hud_setup", std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    // Past the HUD's quiet first half second, as on a battle's first tick.
    hud->hudAge = 1.0f;
    return hud;
}

void panelsFirstTick(benchmark::State& state) {
    if (!bench_support::glStageReadyAt(frameWidth, frameHeight)) {
        state.SkipWithError("no GL 4.1 compatibility context (needs an X display)");
        return;
    }
    battle_fixture::FixtureScenario scenario;
    scenario.destroyers = 6;
    scenario.swarmShips = 250;
    battle_fixture::BattleFixture fixture(scenario);
    fixture.start();
    fixture.runTicks(120);
    game::GameLayer& layer = fixture.layer();
    engine::Scene* scene = engine::Scene::create();
    scene->retain();
    const float dt = battle_fixture::BattleFixture::tickStep;
    // The slide show and the options panel, as the game registers them.
    game::registerBattleTutorialPanels();
    const game::BattleHudPanelMakers& makers = game::battleHudPanelMakers();
    std::vector<double> wall;
    StepTimes steps;
    for (auto _ : state) {
        state.PauseTiming();
        game::GameHUDLayer* hud = freshHud(*scene, layer, &steps);
        if (hud == nullptr) {
            state.SkipWithError("the HUD could not be built");
            break;
        }
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        steps.time("create_panels", [&] { hud->createPanels(); });
        steps.time("ship_state", [&] { hud->createShipStatePanel(); });
        steps.time("first_update", [&] { hud->updateHud(dt); });
        wall.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        state.PauseTiming();
        glFinish();
        scene->removeChildNode(hud, true);
        bench_support::drainPool();

        // The split of createPanels, each panel made on a HUD of its own
        // step, and the two panels made when the player first opens them.
        game::GameHUDLayer* parts = freshHud(*scene, layer);
        if (parts != nullptr) {
            const float h = static_cast<float>(frameHeight);
            steps.time("retreat", [&] { game::createWarpControlsPanel(parts, h); });
            steps.time("notifications", [&] { game::GameNotificationSystemPanel::create(); });
            steps.time("mission", [&] { game::MissionInfoNode::create(parts); });
            steps.time("power", [&] { game::ShipPowerPanel::create(parts); });
            steps.time("weapons", [&] { game::WeaponSystemPanel::create(parts); });
            steps.time("unit_commands", [&] { game::UnitCommandPanel::create(parts); });
            steps.time("fleet", [&] { game::SelectedUnitsPanel::create(parts); });
            steps.time("on_open_slides", [&] { makers.createTutorialPanel(*parts); });
            steps.time("on_open_options", [&] { makers.createOptionsPanel(*parts); });
            glFinish();
            scene->removeChildNode(parts, true);
            bench_support::drainPool();
        }
        state.ResumeTiming();
    }
    state.counters["first_tick_ms"] = StepTimes::medianOf(wall);
    // The process's first HUD: nothing of it kept yet (programs, pictures).
    state.counters["cold_first_tick_ms"] = wall.empty() ? 0.0 : wall.front();
    steps.report(state);
    game::battleHudPanelMakers() = game::BattleHudPanelMakers{};
    scene->cleanup();
    scene->release();
    bench_support::drainPool();
}

BENCHMARK(panelsFirstTick)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
