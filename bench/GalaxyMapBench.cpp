// The CPU side of one galaxy map frame for the largest galaxy (radius
// 25000): the map window's per-frame update (turn phases, culling, every map
// object's update, camera) and the building of its draw nodes (links, system
// rings and schematics, rim, routes, trails, crosshair), without rendering
// them into the map texture. The target is a quarter of a 60 fps frame,
// 4 ms. The argument is the zoom in thousandths (the whole galaxy at 25,
// the default 100, close in at 500).
//
// Needs an X display (Xvfb works); Release figures:
//   DISPLAY=:NN build/release/bench/bench_game_galaxy_map
#include <benchmark/benchmark.h>

#include <string>

#include "GlBenchStage.h"
#include "game/catalogue/DifficultyBalance.h"
#include "game/galaxy/GalaxyData.h"
#include "game/galaxy/GalaxyGeneration.h"
#include "game/galaxy/GalaxyServices.h"
#include "game/galaxy/GalaxyViewWindow.h"
#include "game/galaxy/StarSystemData.h"
#include "game/menus/MenuClock.h"
#include "game/shell/ColorScheme.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerProfile.h"

namespace {

void mapFrame(benchmark::State& state) {
    if (!bench_support::glStageReadyAt(1920, 1080)) {
        state.SkipWithError("no GL 4.1 compatibility context (needs an X display)");
        return;
    }
    game::loadDifficultyValuesFrom(std::string(TESSARY_ASSETS_DIR) + "/BALANCE/DIFFICULTY.json");
    game::registerGalaxyModelServices();
    game::GameState& gameState = game::GameState::instance();
    auto* player = new game::PlayerProfile("Bench", game::ColorScheme{});
    gameState.profile = player;
    game::currentPlayer = player;
    if (!game::createGalaxy(25000, 7, *player)) {
        state.SkipWithError("the galaxy could not be generated");
        return;
    }
    auto* galaxy = new game::GalaxyData();
    galaxy->load(*player);
    gameState.setGalaxyObjects(galaxy);
    gameState.galaxyLoaded = true;

    game::GalaxyViewWindow* window = game::GalaxyViewWindow::create();
    if (window == nullptr) {
        state.SkipWithError("the map window could not be made");
        return;
    }
    window->retain();
    window->renderTargets = false;
    window->showWindow();
    window->startFadeIn();
    window->camera.zoom = static_cast<float>(state.range(0)) / 1000.0f;
    const float dt = 1.0f / 60.0f;
    // Past the opening glide.
    for (int i = 0; i < 60; ++i) {
        game::menuClock += dt;
        window->updateWindow(dt);
    }
    for (auto _ : state) {
        game::menuClock += dt;
        window->updateWindow(dt);
        benchmark::ClobberMemory();
    }
    state.counters["systems"] = static_cast<double>(galaxy->systems.size());
    state.counters["map_objects"] = static_cast<double>(window->flow.mapObjects.size());
    window->release();
    bench_support::drainPool();
    gameState.setGalaxyObjects(nullptr);
    game::currentPlayer = nullptr;
    gameState.profile = nullptr;
    delete player;
}

BENCHMARK(mapFrame)->Arg(25)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
