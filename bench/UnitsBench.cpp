// Queen generation runs whenever the galaxy spawns a queen and for every queen
// of a new wave: each child strain searches 1000 candidates and each strain
// gets its hull. The icon (drawing) is left out here.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>

#include "engine/base/Log.h"
#include "game/battle/EnemyStrain.h"
#include "game/galaxy/GalaxyQueen.h"
#include "game/galaxy/QueenGeneration.h"
#include "game/graphics/EnemyShapeLibrary.h"
#include "game/shell/EnemyBalance.h"

namespace {

void generateQueen(benchmark::State& state) {
    engine::setLogMuted(true);
    const std::string assets = TESSARY_SOURCE_ASSETS;
    game::loadEnemyDifficultyRangesFrom(assets + "/BALANCE/DIFFICULTY.json");
    game::setStrainPartLookup([](int32_t) {
        return std::optional<game::StrainPartSpec>(game::StrainPartSpec{14, 7, 1500.0f});
    });
    const game::EnemyShapeLibrary shapes(assets + "/enemy_shapes.shp");
    engine::RandomGenerator random(1);
    const auto score = static_cast<float>(state.range(0));
    const auto type = static_cast<int32_t>(state.range(1));
    std::size_t hullPoints = 0;
    for (auto _ : state) {
        game::GalaxyQueen queen;
        queen.queenType = type;
        game::generateGalaxyQueen(queen, score, random, shapes);
        benchmark::DoNotOptimize(queen.childStrains.data());
        hullPoints = queen.queenStrain->outline.size();
    }
    // Shows that hulls were built (a missing shape file would make it 0).
    state.counters["queen_hull_points"] = static_cast<double>(hullPoints);
    game::setStrainPartLookup(nullptr);
}
// Two child strains; four and a supply strain.
BENCHMARK(generateQueen)->Args({20, 5})->Args({95, 8})->Unit(benchmark::kMillisecond);

}  // namespace
