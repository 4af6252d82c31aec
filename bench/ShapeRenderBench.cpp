// The cost of rendering one unit texture from its outline, by kind and size:
// a destroyer and a mothership hull (hex cells, inner glow, power lines,
// border), a queen of game size (hex cells shaded by her features, generated
// power lines) and a part's circuit decor. Each call ends with glFinish.
//
// Needs an X display (Xvfb works); Release figures:
//   DISPLAY=:NN build/release/bench/bench_game_shape_rendering
#include <benchmark/benchmark.h>

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "GlBenchStage.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Random.h"
#include "engine/render/Sprite.h"
#include "game/graphics/CircuitPattern.h"
#include "game/graphics/ShapeRendering.h"
#include "game/graphics/ShipDrawing.h"
#include "game/gui/PolygonCentroid.h"
#include "game/gui/Triangulation.h"
#include "game/shell/ColorSchemeTable.h"
#include "game/shell/UnitType.h"

namespace {

// An oval hull of the size with a bow.
std::vector<engine::Point> hull(float width, float height) {
    // The 32 points run once around the oval at steps of 11.25 degrees, inside a box whose corner
    // is at 0,0.
    std::vector<engine::Point> outline;
    for (int i = 0; i < 32; ++i) {
        const float a = static_cast<float>(i) * 2.0f * 3.14159265f / 32.0f;
        // The bow stretches just the half where the cosine is positive. At angle 0 it is 1.25, so
        // x is width / 2 * (1 + 1), the full width; at 180 degrees it is 1 and x is width / 2 * (1
        // - 0.8), a tenth of the width.
        const float bow = std::cos(a) > 0.0f ? 1.0f + 0.25f * std::cos(a) * std::cos(a) : 1.0f;
        outline.emplace_back(width / 2.0f * (1.0f + bow * std::cos(a) / 1.25f), height / 2.0f * (1.0f + std::sin(a)));
    }
    return outline;
}

// Builds a ship design and a queen's strain whatever the kind, then hands the renderer the one
// that fits unitType. That set-up stays outside the timed loop, which covers triangulation,
// rendering, the wait for the driver and the clean-up.
void renderHull(benchmark::State& state, float width, float height, int32_t unitType) {
    if (!bench_support::glStageReady()) {
        state.SkipWithError("no GL 4.1 compatibility context (needs an X display)");
        return;
    }
    const std::vector<engine::Point> outline = hull(width, height);
    game::ShipDrawing design;
    design.shipClass = unitType;
    game::StrainHull queen;
    queen.unitType = game::UNIT_ENEMY_QUEEN;
    queen.hasReactor = true;
    const engine::Point centre = game::polygonCentroid(outline.data(), static_cast<int>(outline.size()));
    // Set before the loop below, since each part's line starts at this point even in the ship
    // design. Reactor, parts, doors and turrets all sit 50 units further along both axes than the
    // outline's own coordinates.
    queen.layout.reactor = centre + engine::Point(50.0f, 50.0f);
    for (int i = 0; i < 4; ++i) {
        // Four columns at 20, 40, 60 and 80 percent of the width. For the 1800 wide queen x is
        // 410, 770, 1130 and 1490, and the child classes run 0, 1, 2, 0.
        const float x = width * (0.2f + 0.2f * static_cast<float>(i)) + 50.0f;
        design.parts.push_back({game::UNIT_SHIP_PART_TURRET_BASIC, i, engine::Point(x, height * 0.5f + 50.0f),
                                engine::Size(128.0f, 128.0f), 5,
                                {queen.layout.reactor, engine::Point(x, height * 0.5f + 50.0f)}});
        queen.layout.childClasses.push_back(i % 3);
        queen.layout.childDoors.emplace_back(x, height * 0.2f + 50.0f);
        queen.layout.turrets.emplace_back(x, height * 0.7f + 50.0f);
    }
    for (auto _ : state) {
        // Triangulated anew in every iteration, so its cost is part of the figure. The request
        // below holds just a pointer to the list, which therefore has to outlive the render call.
        std::vector<game::Triangle> triangles = game::triangulatePolygon(outline);
        game::ShapeTextureRequest request;
        request.outline = outline;
        request.triangles = &triangles;
        request.color = engine::RgbColor{60, 120, 200};
        request.unitType = unitType;
        request.centre = centre;
        request.size = engine::Size(width, height);
        request.scheme = &game::ColorSchemeTable::build()[1];
        // Exactly one of strain and design is filled in; both objects live outside the loop, so
        // the pointers hold for every iteration.
        if (unitType == game::UNIT_ENEMY_QUEEN) {
            request.strain = &queen;
        } else {
            request.design = &design;
        }
        game::ShapeTexture texture = game::renderShapeToTexture(request);
        // GL calls may return before their work is done; without this wait the work could slip
        // into a later iteration or out of the timing.
        glFinish();
        if (texture.sprite != nullptr) {
            texture.sprite->release();
        }
        bench_support::drainPool();
    }
}

void destroyerHull(benchmark::State& state) { renderHull(state, 360.0f, 220.0f, game::UNIT_FRIGATE_SHIP); }
void mothershipHull(benchmark::State& state) { renderHull(state, 650.0f, 400.0f, game::UNIT_MOTHER_SHIP); }
// The box is 2,700,000 square units, against 79,200 for the destroyer and 260,000 for the
// mothership.
void queenHull(benchmark::State& state) { renderHull(state, 1800.0f, 1500.0f, game::UNIT_ENEMY_QUEEN); }

void circuitDecor(benchmark::State& state) {
    if (!bench_support::glStageReady()) {
        state.SkipWithError("no GL 4.1 compatibility context (needs an X display)");
        return;
    }
    game::CircuitSource part;
    part.unitType = game::UNIT_SHIP_PART_TURRET_LASER;
    part.size = 256.0f;
    // A square with sides of 281 - 25 = 256, the same as the part's size.
    part.shape = {engine::Point(25, 25), engine::Point(25, 281), engine::Point(281, 281), engine::Point(281, 25)};
    // A fixed seed, set once per run of the case and not per iteration, so repeated runs start
    // from the same state.
    engine::RandomGenerator random(5);
    for (auto _ : state) {
        engine::Sprite* decor = game::renderCircuitPattern(part, random);
        glFinish();
        if (decor != nullptr) {
            decor->release();
        }
        bench_support::drainPool();
    }
}

}  // namespace

BENCHMARK(destroyerHull)->Unit(benchmark::kMillisecond);
BENCHMARK(mothershipHull)->Unit(benchmark::kMillisecond);
BENCHMARK(queenHull)->Unit(benchmark::kMillisecond);
BENCHMARK(circuitDecor)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
