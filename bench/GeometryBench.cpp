// Triangulating generated outlines: part shapes, queens and planets are cut
// into triangles when they are built, a few hundred points at a time.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "game/gui/Triangulation.h"

using engine::Point;

namespace {

// A star of `tips` spikes: every other corner concave, 2 * tips points.
std::vector<Point> star(int tips, float outer, float inner) {
    std::vector<Point> ring;
    for (int i = 0; i < tips * 2; ++i) {
        const double angle = M_PI * i / tips;
        const double radius = i % 2 == 0 ? outer : inner;
        ring.push_back({static_cast<float>(radius * std::cos(angle)),
                        static_cast<float>(radius * std::sin(angle))});
    }
    return ring;
}

void triangulateOutline(benchmark::State& state) {
    const std::vector<Point> outline = star(static_cast<int>(state.range(0)) / 2, 250.0f, 180.0f);
    for (auto _ : state) {
        benchmark::DoNotOptimize(game::triangulatePolygon(outline));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(outline.size()));
}
BENCHMARK(triangulateOutline)->Arg(100)->Arg(300)->Arg(600);

void triangulateRing(benchmark::State& state) {
    const std::vector<Point> outline = star(static_cast<int>(state.range(0)) / 2, 250.0f, 180.0f);
    const std::vector<Point> hole = star(static_cast<int>(state.range(0)) / 4, 120.0f, 90.0f);
    for (auto _ : state) {
        benchmark::DoNotOptimize(game::triangulatePolygonWithHole(outline, hole));
    }
    state.SetItemsProcessed(state.iterations() *
                            static_cast<int64_t>(outline.size() + hole.size()));
}
BENCHMARK(triangulateRing)->Arg(300);

}  // namespace
