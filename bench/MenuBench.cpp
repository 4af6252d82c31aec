// One frame of the menu scene at 1920 x 1080, as the main menu shows it: the
// menu tick (three cloud layers and their fog passes, the 150 stars, every
// window's update with the shown window's GUI blur and transition shader)
// and the draw of the scene through its post-process, ended by glFinish. The
// target is 16.7 ms (60 frames a second). The arguments switch the gas
// clouds and the GUI blur (1 on), to show where the time goes.
//
// Needs an X display of at least 1920 x 1080 (Xvfb works); Release figures:
//   DISPLAY=:NN build/release/bench/bench_game_menus
#include <benchmark/benchmark.h>

#include "GlBenchStage.h"
#include "game/menus/BackgroundLayer.h"
#include "game/menus/MainMenuManager.h"
#include "game/menus/MenuWindowId.h"
#include "game/screens/MenuServices.h"
#include "game/shell/GameSettings.h"

namespace {

constexpr int frameWidth = 1920;
constexpr int frameHeight = 1080;
constexpr float frameSeconds = 1.0f / 60.0f;

void menuFrame(benchmark::State& state) {
    const bool clouds = state.range(0) != 0;
    const bool blur = state.range(1) != 0;
    if (!bench_support::glStageReadyAt(frameWidth, frameHeight)) {
        state.SkipWithError("no GL 4.1 compatibility context (needs an X display)");
        return;
    }
    game::GameSettings& settings = game::GameSettings::instance();
    settings.renderGuiBlur = blur;
    settings.resWidth = frameWidth;
    settings.resHeight = frameHeight;
    game::registerMenuServices();
    game::MainMenuManager* scene = game::MainMenuManager::create(game::MenuWindowMainMenu);
    if (scene == nullptr) {
        state.SkipWithError("the menu scene could not be built");
        return;
    }
    scene->retain();
    scene->getBackgroundLayer()->cloudsEnabled = clouds;
    scene->setShockwaveShader(false);
    scene->onEnter();
    scene->onEnterFinished();
    auto frame = [&] { bench_support::drawSceneFrame(*scene, frameSeconds); };
    // Past the fade-in, with the stars made.
    for (int i = 0; i < 120; ++i) {
        frame();
    }
    for (auto _ : state) {
        frame();
    }
    bench_support::leaveScene(scene);
}
BENCHMARK(menuFrame)
    ->ArgNames({"clouds", "blur"})
    ->Args({1, 1})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
