// The CPU side of one galaxy map frame for the largest galaxy (radius
// 25000): the map window's per-frame update (turn phases, culling, every map
// object's update, camera) and the building of its draw nodes (links, system
// rings and schematics, rim, routes, trails, crosshair), without rendering
// them into the map texture. The target is a quarter of a 60 fps frame,
// 4 ms. The argument is the zoom in thousandths (the whole galaxy at 25,
// the default 100, close in at 500), about the home system. The galaxy
// and the window are made once and kept to the end of the program.
//
// Needs an X display (Xvfb works); Release figures:
//   DISPLAY=:NN build/release/bench/bench_game_galaxy_map
#include <benchmark/benchmark.h>

#include <string>

#include "GlBenchStage.h"
#include "game/galaxy/GalaxyData.h"
#include "game/galaxy/GalaxyGeneration.h"
#include "game/galaxy/GalaxyServices.h"
#include "game/galaxy/StarSystemData.h"
#include "game/galaxy_map/GalaxyViewWindow.h"
#include "game/gui/MenuClock.h"
#include "game/shell/ColorScheme.h"
#include "game/shell/DifficultyBalance.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerProfile.h"

namespace {

// One galaxy and one map window for every run of the program (Google
// Benchmark calls the function several times); null when they cannot be made.
game::GalaxyViewWindow* mapStage() {
    static game::GalaxyViewWindow* window = [] () -> game::GalaxyViewWindow* {
        game::loadDifficultyValuesFrom(std::string(TESSARY_ASSETS_DIR) + "/BALANCE/DIFFICULTY.json");
        game::registerGalaxyModelServices();
        game::GameState& gameState = game::GameState::instance();
        auto* player = new game::PlayerProfile("Bench", game::ColorScheme{});
        gameState.profile = player;
        game::currentPlayer = player;
        if (!game::createGalaxy(25000, 7, *player)) {
            return nullptr;
        }
        auto* galaxy = new game::GalaxyData();
        galaxy->load(*player);
        gameState.setGalaxyObjects(galaxy);
        gameState.galaxyLoaded = true;
        game::GalaxyViewWindow* made = game::GalaxyViewWindow::create();
        if (made == nullptr) {
            return nullptr;
        }
        made->retain();
        made->renderTargets = false;
        made->showWindow();
        made->startFadeIn();
        return made->bound() ? made : nullptr;
    }();
    return window;
}

void mapFrame(benchmark::State& state) {
    if (!bench_support::glStageReadyAt(1920, 1080)) {
        state.SkipWithError("no GL 4.1 compatibility context (needs an X display)");
        return;
    }
    game::GalaxyViewWindow* window = mapStage();
    if (window == nullptr) {
        state.SkipWithError("the galaxy or its map window could not be made");
        return;
    }
    const float dt = 1.0f / 60.0f;
    // Past the opening glide, then at the zoom asked for, about home.
    for (int i = 0; i < 60; ++i) {
        game::menuClock += dt;
        window->updateWindow(dt);
    }
    window->camera.zoom = static_cast<float>(state.range(0)) / 1000.0f;
    if (const game::StarSystemData* home = window->flow.home(); home != nullptr) {
        window->camera.offset = engine::Point(960.0f, 540.0f) - home->position * window->camera.zoom;
    }
    for (auto _ : state) {
        game::menuClock += dt;
        window->updateWindow(dt);
        benchmark::ClobberMemory();
    }
    state.counters["systems"] = static_cast<double>(window->galaxy()->systems.size());
    state.counters["map_objects"] = static_cast<double>(window->flow.mapObjects.size());
    int visible = 0;
    for (const game::GalaxyObject* object : window->flow.mapObjects) {
        visible += object->visible ? 1 : 0;
    }
    state.counters["visible"] = visible;
    bench_support::drainPool();
}

BENCHMARK(mapFrame)->Arg(25)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
