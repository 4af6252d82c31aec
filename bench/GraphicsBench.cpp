// Generated graphics at battle start: the sprite-sheet packer lays out up to
// 500 unit and part pictures per sheet, hull outlines are assembled for every
// new queen, and noise is sampled every frame by glows, missiles and planets.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "game/battle/EnemyStrain.h"
#include "game/graphics/EnemyShapeLibrary.h"
#include "game/graphics/HullOutlines.h"
#include "game/graphics/PerlinNoise.h"
#include "game/graphics/RectPacker.h"

namespace {

// The fixed seed gives every run the same list, with widths from 16 to 315 and heights from 16 to
// 215. The first step takes the state from 5 to 1222621274; shifted right by 8 that is 4775864,
// whose remainder by 300 is 164, so the first width is 180.
std::vector<game::PackRect> sheetPictures(int count) {
    std::vector<game::PackRect> rects;
    uint32_t state = 5;
    auto next = [&state](int range) {
        // Unsigned arithmetic wraps at 32 bits by definition. The shift below drops the low bits,
        // which repeat after short cycles in this kind of generator.
        state = state * 1103515245u + 12345u;
        return static_cast<int>((state >> 8) % static_cast<uint32_t>(range));
    };
    for (int i = 0; i < count; ++i) {
        game::PackRect r;
        r.width = 16 + next(300);
        r.height = 16 + next(200);
        rects.push_back(r);
    }
    return rects;
}

void packSpriteSheet(benchmark::State& state) {
    const std::vector<game::PackRect> pictures = sheetPictures(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Each iteration packs a fresh copy, so no result of an earlier pack carries over. The
        // pointers stay valid because the copy is not resized after they are taken.
        std::vector<game::PackRect> rects = pictures;
        std::vector<game::PackRect*> pointers;
        for (game::PackRect& r : rects) {
            pointers.push_back(&r);
        }
        std::vector<game::PackBin> bins;
        benchmark::DoNotOptimize(game::RectPacker().pack(pointers, bins));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(packSpriteSheet)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);

void sampleNoise(benchmark::State& state) {
    const game::PerlinNoise noise(1234);
    double x = 0.0;
    for (auto _ : state) {
        // Moving x on each time keeps the samples from all falling on one point.
        benchmark::DoNotOptimize(noise.noise(x, x * 0.5, 1.25));
        x += 0.013;
    }
}
BENCHMARK(sampleNoise);

void buildQueenHull(benchmark::State& state) {
    engine::setLogMuted(true);
    // Loaded before the loop, so reading the shapes file is not timed.
    const game::EnemyShapeLibrary shapes(std::string(TESSARY_SOURCE_ASSETS) + "/enemy_shapes.shp");
    engine::RandomGenerator random(1);
    for (auto _ : state) {
        game::EnemyStrain queen;
        queen.enemyClass = 6;
        benchmark::DoNotOptimize(game::queenHullOutline(2400, queen, random, shapes));
    }
}
BENCHMARK(buildQueenHull)->Unit(benchmark::kMicrosecond);

}  // namespace
