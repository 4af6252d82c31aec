// A new profile's catalogue: the 19 parts of the staged generation, each
// with its outlines, keys and (with a GL context) its layer pictures and
// icons, the whole generation as the galaxy loading window drives it.
//
//   build/test/bench/bench_game_catalogue
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/platform/GamePath.h"
#include "engine/platform/Headless.h"
#include "game/catalogue/TechTree.h"
#include "game/graphics/PartShapeLibrary.h"
#include "game/shell/GameSettings.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerProfile.h"

namespace {

namespace fs = std::filesystem;

// A game folder of its own with the shipped part balance; the shape library
// is read once from the shipped file.
class BenchGameFolder {
public:
    BenchGameFolder() : path_(fs::temp_directory_path() / ("tessary_catalogue_bench_" + std::to_string(::getpid()))) {
        engine::setLogMuted(true);
        engine::setGameFolder(TESSARY_SOURCE_ASSETS);
        game::PartShapeLibrary::instance();
        fs::create_directories(path_ / "PLAYERS");
        fs::create_directories(path_ / "BALANCE");
        std::ofstream(path_ / "PLAYERS" / "conf.cfg") << "{}";
        fs::copy_file(fs::path(TESSARY_SOURCE_ASSETS) / "BALANCE" / "SHIP_PART_SPECS.json",
                      path_ / "BALANCE" / "SHIP_PART_SPECS.json", fs::copy_options::overwrite_existing);
        engine::setGameFolder(path_.string());
        engine::setHeadless(true);
        game::GameState::instance().searchPath.clear();
        game::registerTechTreeServices();
    }
    ~BenchGameFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    BenchGameFolder(const BenchGameFolder&) = delete;
    BenchGameFolder& operator=(const BenchGameFolder&) = delete;

    void removePlayer(const std::string& name) const {
        std::error_code ignored;
        fs::remove_all(path_ / "PLAYERS" / name, ignored);
    }

private:
    fs::path path_;
};

// Generates a whole catalogue for a new profile, stage by stage.
void generateCatalogue(benchmark::State& state) {
    static BenchGameFolder folder;
    int parts = 0;
    for (auto _ : state) {
        state.PauseTiming();
        folder.removePlayer("Bench");
        engine::gameSrand(20);
        game::PlayerProfile profile("Bench", game::ColorScheme{});
        state.ResumeTiming();
        float clock = 0.0f;
        while (profile.techTreeProgress < 100 && profile.advanceTechTreeGeneration(clock)) {
            clock += 0.05f;
        }
        parts = profile.techTree != nullptr ? static_cast<int>(profile.techTree->parts().size()) : 0;
    }
    state.counters["parts"] = parts;
}
BENCHMARK(generateCatalogue)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
