// The ship designer window's frame with a built mothership shown (the
// display tests' 56-part scenario on the largest build area): the main
// thread's time in updateWindow at 1920 x 1080, 600 frames at 60 frames a
// second with the mouse resting on a part, the driver waited for (glFinish)
// between frames but not inside them. Target: a median under 4 ms (Release);
// the median, the mean and the slowest tenth are logged and reported as
// counters.
//
// Needs an X display (Xvfb works); Release figures:
//   DISPLAY=:NN build/release/bench/bench_game_designer_window
#include <benchmark/benchmark.h>

#include <GL/glew.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <numeric>
#include <vector>

#include "GlBenchStage.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "game/battle/ShipDesignPart.h"
#include "game/catalogue/DifficultyBalance.h"
#include "game/catalogue/TechTree.h"
#include "game/designer/DesignModel.h"
#include "game/designer/DesignerController.h"
#include "game/designer/ShipBuilder.h"
#include "game/menus/MenuClock.h"
#include "game/shell/PlayerProfile.h"
#include "support/DesignFixture.h"
#include "support/DesignerScenario.h"

namespace {

constexpr int frames = 600;
constexpr float frameSeconds = 1.0f / 60.0f;

void designerWindowFrame(benchmark::State& state) {
    if (!bench_support::glStageReadyAt(1920, 1080)) {
        state.SkipWithError("no GL 4.1 compatibility context (needs an X display)");
        return;
    }
    game::loadDifficultyValuesFrom(std::string(TESSARY_ASSETS_DIR) + "/BALANCE/DIFFICULTY.json");
    design_fixture::DesignProfile player;
    game::PlayerProfile& profile = player.profile();
    design_fixture::addScenarioParts(player.catalogue());
    profile.motherShipMaxWidth = 20;
    profile.motherShipMaxHeight = 26;
    profile.partCountLimitMother = 80;
    game::menuClock = 10.0f;

    game::ShipBuilder* window = game::ShipBuilder::create();
    if (window == nullptr) {
        state.SkipWithError("the designer window could not be built");
        return;
    }
    window->retain();
    window->showWindow();
    game::DesignModel& model = window->model();
    const int32_t parts = design_fixture::buildSampleMothership(model, player.catalogue());
    window->mousePosition = model.view().toScreen(model.parts()[12]->position);

    std::vector<double> times;
    times.reserve(frames);
    for (auto _ : state) {
        times.clear();
        for (int i = 0; i < frames; ++i) {
            game::menuClock += frameSeconds;
            const auto start = std::chrono::steady_clock::now();
            window->updateWindow(frameSeconds);
            times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            glFinish();
            bench_support::drainPool();
        }
    }
    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted[sorted.size() / 2];
    const double mean = std::accumulate(sorted.begin(), sorted.end(), 0.0) / static_cast<double>(sorted.size());
    const double slowTenth = sorted[sorted.size() * 9 / 10];
    engine::setLogMuted(false);
    engine::logMessage("DESIGNER WINDOW FRAME (%d PARTS): MEDIAN %.3f MS  MEAN %.3f MS  90TH PERCENTILE %.3f MS",
                       parts, median, mean, slowTenth);
    engine::setLogMuted(true);
    state.counters["parts"] = parts;
    state.counters["median_ms"] = median;
    state.counters["mean_ms"] = mean;
    state.counters["p90_ms"] = slowTenth;

    window->release();
    engine::AutoreleasePoolStack::purge();
}
BENCHMARK(designerWindowFrame)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
