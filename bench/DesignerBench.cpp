// The designer's power-line routing: every line of a 56-part mothership on
// the largest build area (20 x 26 squares) routed again, as placing or
// dropping a reactor does. Target: under 50 ms (Release).
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "game/battle/ShipDesignPart.h"
#include "game/designer/BuildGrid.h"
#include "game/designer/DesignModel.h"
#include "game/shell/UnitType.h"

namespace {

using engine::Point;

// A hull over nearly the whole area, 54 parts spread over its squares and
// two reactors near its ends.
std::unique_ptr<game::DesignModel> mothership(engine::RandomGenerator& random) {
    game::DesignModelServices services;
    services.gameClock = [] { return 10.0f; };
    services.random = &random;
    auto model = std::make_unique<game::DesignModel>(20, 26, services);
    const float axis = model->view().gridAnchor.x;
    for (const Point& point : {Point(axis, 1650.0f), Point(axis - 560.0f, 1560.0f), Point(axis - 630.0f, 900.0f),
                               Point(axis - 620.0f, 60.0f), Point(axis, 20.0f)}) {
        model->appendOutlinePoint(point);
    }
    const std::vector<game::BuildSquare*> inside = model->grid().hullSquares();
    auto place = [&](game::BuildSquare* square, int32_t unitType) {
        auto record = std::make_unique<game::ShipDesignPart>();
        record->unitType = unitType;
        record->squares = {Point(static_cast<float>(square->column), static_cast<float>(square->row))};
        record->position = square->centre();
        model->adoptOwnedPart(std::move(record));
    };
    place(inside[inside.size() / 8], game::UNIT_SHIP_PART_REACTOR);
    place(inside[inside.size() * 7 / 8], game::UNIT_SHIP_PART_REACTOR);
    const std::size_t stride = inside.size() / 56;
    int placed = 0;
    for (std::size_t k = 1; k < inside.size() && placed < 54; k += stride) {
        if (!inside[k]->occupied) {
            place(inside[k], game::UNIT_SHIP_PART_TURRET_BASIC);
            ++placed;
        }
    }
    return model;
}

void BM_RerouteEveryPowerLine(benchmark::State& state) {
    engine::setLogMuted(true);
    engine::RandomGenerator random(5);
    std::unique_ptr<game::DesignModel> model = mothership(random);
    for (auto _ : state) {
        model->routeAllPowerLines();
        benchmark::DoNotOptimize(model->parts().back()->powerLine.data());
    }
    state.counters["parts"] = static_cast<double>(model->parts().size());
    state.counters["inside_squares"] = static_cast<double>(model->grid().insideCount());
    model.reset();
    engine::setLogMuted(false);
}
BENCHMARK(BM_RerouteEveryPowerLine)->Unit(benchmark::kMillisecond);

}  // namespace
