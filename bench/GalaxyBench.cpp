// A new campaign's galaxy: generation with the save of every galaxy file
// (what the loading window does once per campaign), and loading GALAXY.glx
// (what it does every time the campaign is opened), at the three galaxy
// radii, and the save before every battle. Targets at radius 25000 in a
// Release build: generation and save under 0.5 s, loading under 0.2 s, the
// save before a battle under 0.5 s. One end of turn of a radius-25000
// galaxy with 60 queens (strategy, routes, spawns, system rules) under 16 ms,
// one frame at 60 fps. Finding the map object under the mouse in that
// galaxy (pointedMapObject, every mouse move) under 0.2 ms.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "engine/base/Log.h"
#include "engine/platform/GamePath.h"
#include "engine/platform/Headless.h"
#include "game/battle/EnemyStrain.h"
#include "game/galaxy/BattlePreparation.h"
#include "game/galaxy/GalaxyData.h"
#include "game/galaxy/GalaxyGeneration.h"
#include "game/galaxy/GalaxyMapRules.h"
#include "game/galaxy/GalaxyQueen.h"
#include "game/galaxy/GalaxySprites.h"
#include "game/galaxy/HeadlessCampaign.h"
#include "game/galaxy/QueenIcon.h"
#include "game/galaxy/StarSystemData.h"
#include "game/graphics/EnemyShapeLibrary.h"
#include "game/shell/DifficultyBalance.h"
#include "game/shell/EnemyBalance.h"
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
    // What queens are generated from: the shipped enemy ranges and hull
    // pieces, no part catalogue, no icons, no sprites.
    void prepareQueens() {
        const std::string assets = TESSARY_SOURCE_ASSETS;
        fs::copy_file(assets + "/enemy_shapes.shp", path_ / "enemy_shapes.shp", fs::copy_options::overwrite_existing);
        game::ensureEnemyShapeLibrary();
        game::loadEnemyDifficultyRangesFrom(assets + "/BALANCE/DIFFICULTY.json");
        game::setQueenIconRenderer(nullptr);
        game::setGalaxySpriteLoader(nullptr);
        game::setStrainPartLookup([](int32_t) { return std::optional<game::StrainPartSpec>(); });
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

// One end of turn of a hard campaign: the turn played with frames of 1.1 s,
// so that each phase's work (the queens' strategy and routes, the player
// phase, resource ships, every system's turn rules with their spawns, the
// after-turn step) falls into one frame or two, with every map object
// updated in each. The queens are topped up to 60 before each turn; every
// ten turns the campaign starts afresh (not timed).
void endOfTurn(benchmark::State& state) {
    BenchFolder folder;
    folder.prepareQueens();
    constexpr std::size_t queenCount = 60;
    std::unique_ptr<game::HeadlessCampaign> campaign;
    int turns = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (campaign == nullptr || turns % 10 == 0) {
            campaign.reset();
            folder.profile = std::make_unique<game::PlayerProfile>("Bench", game::ColorScheme{});
            campaign = std::make_unique<game::HeadlessCampaign>(*folder.profile, static_cast<int>(state.range(0)), 7,
                                                                1.5f);
            campaign->frame = 1.1f;
            folder.profile->turnCap = 1 << 20;
        }
        game::GalaxyData& galaxy = campaign->galaxy();
        for (game::StarSystemData* system : galaxy.systems) {
            if (galaxy.queens.size() >= queenCount) {
                break;
            }
            if (system->queens.empty() && !system->isStartSystem) {
                system->spawnQueen();
            }
        }
        folder.profile->gameFailed = false;
        state.counters["queens"] = static_cast<double>(galaxy.queens.size());
        state.counters["systems"] = static_cast<double>(galaxy.systems.size());
        state.ResumeTiming();
        if (!campaign->playTurn()) {
            state.SkipWithError("the turn was refused");
            return;
        }
        ++turns;
    }
}
BENCHMARK(endOfTurn)->Arg(25000)->Iterations(60)->Unit(benchmark::kMillisecond);

// What the mouse points at on a radius-25000 galaxy with 60 queens on the
// map: one search per mouse move, the mouse sweeping the galaxy on a spiral
// so that it passes over systems, queens and empty space.
void pointedObject(benchmark::State& state) {
    BenchFolder folder;
    folder.prepareQueens();
    game::HeadlessCampaign campaign(*folder.profile, static_cast<int>(state.range(0)), 7, 1.5f);
    game::GalaxyData& galaxy = campaign.galaxy();
    for (game::StarSystemData* system : galaxy.systems) {
        if (galaxy.queens.size() >= 60) {
            break;
        }
        if (system->queens.empty() && !system->isStartSystem) {
            if (game::GalaxyQueen* queen = system->spawnQueen(); queen != nullptr) {
                campaign.flow().addMapObject(*queen);
            }
        }
    }
    std::vector<game::GalaxyObject*>& objects = campaign.flow().mapObjects;
    for (game::GalaxyObject* object : objects) {
        object->mapAlpha = 1.0f;
    }
    const float radius = static_cast<float>(state.range(0));
    int move = 0;
    int hits = 0;
    for (auto _ : state) {
        const float t = static_cast<float>(move++ % 5000) / 5000.0f;
        const float angle = t * 200.0f;
        const engine::Point mouse(std::cos(angle) * radius * t, std::sin(angle) * radius * t);
        const game::PointedObjects found = game::pointedObjects(objects, mouse, false);
        hits += found.nearest != nullptr ? 1 : 0;
        benchmark::DoNotOptimize(found);
    }
    state.counters["objects"] = static_cast<double>(objects.size());
    state.counters["queens"] = static_cast<double>(galaxy.queens.size());
    state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(std::max(move, 1));
}
BENCHMARK(pointedObject)->Arg(25000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
