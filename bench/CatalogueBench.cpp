// A new profile's catalogue: the 19 parts of the staged generation, each
// with its outlines, keys, layer pictures and both icons, the whole
// generation as the galaxy loading window drives it. Runs in a hidden window
// with a GL 4.1 compatibility context and waits for the driver (glFinish) at
// the end of every catalogue.
//
// Needs an X display (Xvfb works); Release figures:
//   DISPLAY=:NN build/release/bench/bench_game_catalogue
// With TESSARY_BENCH_UNCUT=1 the glows blur at full size and every picture
// is flushed to disk as it is written, as before those cuts.
#include <benchmark/benchmark.h>

#include <GL/glew.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "GlBenchStage.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Random.h"
#include "engine/platform/GamePath.h"
#include "game/catalogue/PartShapeLibrary.h"
#include "game/catalogue/TechTree.h"
#include "game/graphics/LineRendering.h"
#include "game/graphics/PartGraphicsServices.h"
#include "game/graphics/TextureTools.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerProfile.h"

namespace {

namespace fs = std::filesystem;

// The stage's game folder with the shipped part balance and shapes; the
// painter and icon renderer of the game registered.
bool prepareStage() {
    if (!bench_support::glStageReady()) {
        return false;
    }
    static const bool prepared = [] {
        const fs::path folder = bench_support::stageFolder();
        fs::create_directories(folder / "BALANCE");
        std::error_code error;
        fs::copy_file(fs::path(TESSARY_ASSETS_DIR) / "BALANCE" / "SHIP_PART_SPECS.json",
                      folder / "BALANCE" / "SHIP_PART_SPECS.json", fs::copy_options::overwrite_existing, error);
        engine::setGameFolder(TESSARY_ASSETS_DIR);
        game::PartShapeLibrary::instance();
        engine::setGameFolder(folder.string());
        game::GameState::instance().searchPath.clear();
        game::registerTechTreeServices();
        game::registerPartGraphics();
        const char* uncut = std::getenv("TESSARY_BENCH_UNCUT");
        const bool cut = uncut == nullptr || std::string(uncut) != "1";
        game::partGlowsAtHalfSize = cut;
        game::picturesFlushedLater = cut;
        return true;
    }();
    return prepared;
}

// Generates a whole catalogue for a new profile, stage by stage.
void generateCatalogue(benchmark::State& state) {
    if (!prepareStage()) {
        state.SkipWithError("no GL 4.1 compatibility context (needs an X display)");
        return;
    }
    int parts = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::error_code error;
        fs::remove_all(fs::path(bench_support::stageFolder()) / "PLAYERS" / "Bench", error);
        engine::gameSrand(20);
        game::PlayerProfile profile("Bench", game::ColorScheme{});
        state.ResumeTiming();
        float clock = 0.0f;
        while (profile.techTreeProgress < 100 && profile.advanceTechTreeGeneration(clock)) {
            clock += 0.05f;
            bench_support::drainPool();
        }
        glFinish();
        parts = profile.techTree != nullptr ? static_cast<int>(profile.techTree->parts().size()) : 0;
        state.PauseTiming();
        engine::AutoreleasePoolStack::purge();
        state.ResumeTiming();
    }
    state.counters["parts"] = parts;
}
BENCHMARK(generateCatalogue)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
