// Spawning a queen on the galaxy map, as the hive and the strategy do during
// a turn: the score and type draws, the queen's generation (strains and
// hull), the drawing of her icon into the player's QUEEN_ICONS folder, the
// icon's loading as a sprite and the choice of her target. The target is one
// frame at 60 frames a second (16 ms). The argument is the difficulty ramp
// (0 gives the lowest scores, 1 the highest). Each spawned queen is taken off
// again, its icon file removed, outside the timing.
//
// Needs an X display (Xvfb works); Release figures:
//   DISPLAY=:NN build/release/bench/bench_game_queen_spawn
#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>
#include <string>

#include "GlBenchStage.h"
#include "engine/base/Random.h"
#include "game/battle/EnemyStrain.h"
#include "game/galaxy/GalaxyData.h"
#include "game/galaxy/GalaxyQueen.h"
#include "game/galaxy/GalaxySprites.h"
#include "game/galaxy/QueenIcon.h"
#include "game/galaxy/StarSystemData.h"
#include "game/shell/ColorScheme.h"
#include "game/shell/EnemyBalance.h"
#include "game/shell/GameModes.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerProfile.h"
#include "game/units/QueenFactories.h"

namespace {

game::StarSystemData* addSystem(game::GalaxyData& galaxy, float x) {
    auto* system = new game::StarSystemData();
    system->position = {x, 0.0f};
    system->owningGalaxy = &galaxy;
    galaxy.systems.push_back(system);
    galaxy.idMap[system->systemId] = system;
    return system;
}

// The balance, strain parts and icon drawing the queen factory needs.
void prepareQueenMaking() {
    game::loadEnemyDifficultyRangesFrom(std::string(TESSARY_ASSETS_DIR) + "/BALANCE/DIFFICULTY.json");
    game::setStrainPartLookup([](int32_t) {
        return std::optional<game::StrainPartSpec>(game::StrainPartSpec{14, 7, 1500.0f});
    });
    game::registerQueenIconGraphics();
}

void releaseQueenMaking() {
    game::currentPlayer = nullptr;
    game::GameState::instance().profile = nullptr;
    game::setQueenIconRenderer(nullptr);
    game::setGalaxySpriteLoader(nullptr);
    game::setStrainPartLookup(nullptr);
}

void spawnQueen(benchmark::State& state) {
    if (!bench_support::glStageReady()) {
        state.SkipWithError("no GL 4.1 compatibility context (needs an X display)");
        return;
    }
    prepareQueenMaking();
    game::PlayerProfile player("Bench", game::ColorScheme{});
    game::GameState::instance().profile = &player;
    game::currentPlayer = &player;
    player.turnCount = 40;
    game::difficultyRamp = static_cast<float>(state.range(0)) / 100.0f;
    engine::gameSrand(7);

    game::GalaxyData galaxy;
    game::StarSystemData* home = addSystem(galaxy, 0.0f);
    home->isStartSystem = true;
    game::StarSystemData* hive = addSystem(galaxy, 5000.0f);
    int64_t icons = 0;
    for (auto _ : state) {
        game::GalaxyQueen* queen = hive->spawnQueen();
        state.PauseTiming();
        if (queen == nullptr) {
            state.SkipWithError("no queen was spawned");
            break;
        }
        icons += queen->icon != nullptr && queen->spriteName != "-" ? 1 : 0;
        const std::string iconFile = bench_support::stageFolder() + "/PLAYERS/Bench/QUEEN_ICONS/" + queen->spriteName;
        hive->removeQueen(queen);
        std::erase(galaxy.queens, queen);
        delete queen;
        std::error_code ignored;
        std::filesystem::remove(iconFile, ignored);
        bench_support::drainPool();
        state.ResumeTiming();
    }
    // Shows that every queen had her own icon drawn and loaded.
    state.counters["queens_with_icon"] =
        benchmark::Counter(static_cast<double>(icons), benchmark::Counter::kAvgIterations);

    releaseQueenMaking();
}
BENCHMARK(spawnQueen)->ArgName("ramp_percent")->Arg(0)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

// The waves window's "generate" of five queens at difficulty 1.0 (the
// highest scores): the draws, each queen's generation, her icon drawn and
// loaded. Target: under 0.5 s. The queens are released outside the timing.
void generateWave(benchmark::State& state) {
    if (!bench_support::glStageReady()) {
        state.SkipWithError("no GL 4.1 compatibility context (needs an X display)");
        return;
    }
    prepareQueenMaking();
    game::registerGalaxyQueenServices();
    game::PlayerProfile player("Bench", game::ColorScheme{});
    game::GameState::instance().profile = &player;
    game::currentPlayer = &player;
    engine::gameSrand(7);
    int64_t icons = 0;
    for (auto _ : state) {
        game::createSandboxQueens(&player, 5, 1.0f, 1.0f);
        state.PauseTiming();
        for (const game::GalaxyQueen* queen : player.waveQueens) {
            icons += queen->icon != nullptr ? 1 : 0;
        }
        player.releaseWaveQueens();
        std::error_code ignored;
        std::filesystem::remove_all(bench_support::stageFolder() + "/PLAYERS/Bench/QUEEN_ICONS", ignored);
        bench_support::drainPool();
        state.ResumeTiming();
    }
    state.counters["queens_with_icon"] =
        benchmark::Counter(static_cast<double>(icons), benchmark::Counter::kAvgIterations);
    releaseQueenMaking();
}
BENCHMARK(generateWave)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
