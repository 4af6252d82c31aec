// A new campaign's galaxy: generation with the save of every galaxy file
// (what the loading window does once per campaign), and loading GALAXY.glx
// (what it does every time the campaign is opened), at the three galaxy
// radii, and the save before every battle. Targets at radius 25000 in a
// Release build: generation and save under 0.5 s, loading under 0.2 s, the
// save before a battle under 0.5 s.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/base/Log.h"
#include "engine/platform/GamePath.h"
#include "engine/platform/Headless.h"
#include "game/catalogue/DifficultyBalance.h"
#include "game/galaxy/GalaxyData.h"
#include "game/galaxy/GalaxyGeneration.h"
#include "game/menus/BattlePreparation.h"
#include "game/shell/GameModes.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerProfile.h"

namespace {

namespace fs = std::filesystem;

// A game folder in the temporary folder with one profile, the shipped balance.
class BenchFolder {
public:
    BenchFolder() : path_(fs::temp_directory_path() / ("tessary_galaxy_bench_" + std::to_string(::getpid()))) {
        engine::setLogMuted(true);
        engine::setHeadless(true);
        fs::create_directories(path_ / "PLAYERS");
        std::ofstream(path_ / "PLAYERS" / "conf.cfg") << "{}";
        engine::setGameFolder(path_.string());
        game::GameState::instance().searchPath = path_.string();
        game::loadDifficultyValuesFrom(std::string(TESSARY_SOURCE_ASSETS) + "/BALANCE/DIFFICULTY.json");
        profile = std::make_unique<game::PlayerProfile>("Bench", game::ColorScheme{});
    }
    ~BenchFolder() {
        profile.reset();
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

    std::unique_ptr<game::PlayerProfile> profile;

private:
    fs::path path_;
};

void generateAndSave(benchmark::State& state) {
    BenchFolder folder;
    const auto radius = static_cast<int>(state.range(0));
    int seed = 1;
    for (auto _ : state) {
        folder.profile->galaxyPosition = {-100000.0f, -100000.0f};
        if (!game::createGalaxy(radius, seed++, *folder.profile)) {
            state.SkipWithError("the galaxy could not be saved");
            return;
        }
    }
}
BENCHMARK(generateAndSave)->Arg(15000)->Arg(20000)->Arg(25000)->Unit(benchmark::kMillisecond);

void loadGalaxy(benchmark::State& state) {
    BenchFolder folder;
    game::createGalaxy(static_cast<int>(state.range(0)), 7, *folder.profile);
    std::size_t systems = 0;
    for (auto _ : state) {
        game::GalaxyData galaxy;
        galaxy.load(*folder.profile);
        systems = galaxy.systems.size();
    }
    state.counters["systems"] = static_cast<double>(systems);
}
BENCHMARK(loadGalaxy)->Arg(15000)->Arg(20000)->Arg(25000)->Unit(benchmark::kMillisecond);

// The battle loading window's save before each battle: one more battle in
// the statistics, the player file and the galaxy files written as one set.
// Target at radius 25000 in a Release build: under 0.5 s from the window
// showing, of which this is nearly all.
void saveBeforeBattle(benchmark::State& state) {
    BenchFolder folder;
    game::createGalaxy(static_cast<int>(state.range(0)), 7, *folder.profile);
    game::GalaxyData galaxy;
    galaxy.load(*folder.profile);
    for (auto _ : state) {
        if (!game::saveBeforeBattle(*folder.profile, &galaxy, game::gameModeConquest)) {
            state.SkipWithError("the game could not be saved");
            return;
        }
    }
}
BENCHMARK(saveBeforeBattle)->Arg(15000)->Arg(25000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
