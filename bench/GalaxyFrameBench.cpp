// One whole frame of the galaxy map at 1920 x 1080 as the player sees it:
// the menu scene's tick (gas clouds, stars, the map window's update with its
// star-map, overlay glow and map textures, the panels' GUI blur) and the draw
// of the scene through its post-process, ended by glFinish. The target is
// 16.7 ms (60 frames a second). The argument switches the GUI blur (1 on);
// the gas clouds are on, as in the game. The galaxy (radius 25000) is made
// once; the map sits at its default zoom about the home system.
//
// Needs an X display of at least 1920 x 1080 (Xvfb works); Release figures:
//   DISPLAY=:NN build/release/bench/bench_game_galaxy_frame
// Where the time goes (single-thread rasteriser, rows per node):
//   DISPLAY=:NN LP_NUM_THREADS=0 TESSARY_BENCH_PASSES=3 build/release/bench/bench_game_galaxy_frame
#include <benchmark/benchmark.h>

#include <GL/glew.h>

#include <cstdlib>
#include <string>

#include "GlBenchStage.h"
#include "PassTimes.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"
#include "game/app/GameServices.h"
#include "game/galaxy/GalaxyData.h"
#include "game/galaxy/GalaxyGeneration.h"
#include "game/galaxy_map/GalaxyViewWindow.h"
#include "game/menus/MainMenuManager.h"
#include "game/menus/MenuWindowId.h"
#include "game/shell/ColorScheme.h"
#include "game/shell/DifficultyBalance.h"
#include "game/shell/GameSettings.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerProfile.h"

namespace {

constexpr int frameWidth = 1920;
constexpr int frameHeight = 1080;
constexpr float frameSeconds = 1.0f / 60.0f;

// The galaxy every run of the program shares; false when it cannot be made.
bool galaxyReady() {
    static const bool ready = [] {
        game::registerGameServices();
        game::loadDifficultyValuesFrom(std::string(TESSARY_ASSETS_DIR) + "/BALANCE/DIFFICULTY.json");
        game::GameState& gameState = game::GameState::instance();
        auto* player = new game::PlayerProfile("Bench", game::ColorScheme{});
        gameState.profile = player;
        game::currentPlayer = player;
        if (!game::createGalaxy(25000, 7, *player)) {
            return false;
        }
        auto* galaxy = new game::GalaxyData();
        galaxy->load(*player);
        gameState.setGalaxyObjects(galaxy);
        gameState.galaxyLoaded = true;
        return true;
    }();
    return ready;
}

void galaxyFrame(benchmark::State& state) {
    if (!bench_support::glStageReadyAt(frameWidth, frameHeight)) {
        state.SkipWithError("no GL 4.1 compatibility context (needs an X display)");
        return;
    }
    game::GameSettings& settings = game::GameSettings::instance();
    settings.renderGuiBlur = state.range(0) != 0;
    settings.resWidth = frameWidth;
    settings.resHeight = frameHeight;
    if (!galaxyReady()) {
        state.SkipWithError("the galaxy could not be made");
        return;
    }
    game::MainMenuManager* scene = game::MainMenuManager::create(game::MenuWindowMainMenu);
    if (scene == nullptr) {
        state.SkipWithError("the menu scene could not be built");
        return;
    }
    scene->retain();
    scene->setShockwaveShader(false);
    scene->onEnter();
    scene->onEnterFinished();
    engine::Scheduler* scheduler = engine::Director::instance()->getScheduler();
    // The menu's clock must have started for the title window to finish
    // hiding (as it has in the game, where the map comes after loading).
    for (int i = 0; i < 30; ++i) {
        scheduler->update(frameSeconds);
    }
    scene->createGalaxyWindows();
    if (scene->getWindow(game::MenuWindowGalaxyMap) == nullptr) {
        state.SkipWithError("the map window could not be made");
        scene->release();
        return;
    }
    game::showMenuWindow(scene, game::MenuWindowGalaxyMap, 0.5f);
    auto frame = [&] { bench_support::drawSceneFrame(*scene, frameSeconds); };
    // Past the cross-fade and the map's opening glide.
    for (int i = 0; i < 300; ++i) {
        frame();
    }
    for (auto _ : state) {
        frame();
    }
    // TESSARY_BENCH_PASSES=<depth>: where the frames' time goes, node by node
    // (the tick, with the map's and the blur's off-screen passes, as one row).
    if (const char* depth = std::getenv("TESSARY_BENCH_PASSES")) {
        constexpr int frames = 20;
        bench_passes::PassTimes times;
        for (int i = 0; i < frames; ++i) {
            times.begin();
            scheduler->update(frameSeconds);
            times.end("menu tick (clouds, map textures, GUI blur passes)");
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glClear(GL_COLOR_BUFFER_BIT);
            times.visitScene(*scene, std::atoi(depth));
            glFinish();
            bench_support::drainPool();
        }
        times.print(state.range(0) != 0 ? "galaxy map, blur on" : "galaxy map, blur off", frames);
    }
    bench_support::leaveScene(scene);
}
BENCHMARK(galaxyFrame)->ArgName("blur")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
