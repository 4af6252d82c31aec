#pragma once
// A whole battle without window or GL, built from plain data, shared by the
// battle tests and the battle benchmark: a sun, a planet with a moon, the
// player's mothership and destroyers from the fixture catalogue, queens with
// reactors and their swarms (strains with fixed values, some supply ships),
// missiles and bullets in pools, a shield bubble on the mothership, on the
// battle's real collision grid and path finder. A commander object keeps the
// battle going: it fires the pooled bullets and missiles, brings dead swarm
// ships back at their queen after 4 s and sends the fleet between patrol
// points on either side of the planet.
//
// Units are the stand-ins of FixtureUnits.h. Everything random comes from
// the battle's seeded generator, so two fixtures of one scenario run the same
// battle; events (hits, kills, blasts, shield hits) go to an event log.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "support/FixtureUnits.h"
#include "support/HeadlessBattle.h"

namespace game {
class CollisionQuadGrid;
class GameLayer;
class PathFinder;
}  // namespace game

namespace battle_fixture {

struct FixtureScenario {
    uint32_t seed = 1234u;
    int destroyers = 5;
    int queens = 2;
    // Swarm ships in all, shared between the queens; supply ships among them.
    int swarmShips = 60;
    int supplyShips = 4;
    // Half friendly, half enemy.
    int bullets = 60;
    int missiles = 4;
    bool shield = true;
    // Workers inline (reproducible) or on their threads.
    bool synchronous = true;
};

class BattleFixture {
public:
    static constexpr float tickStep = 1.0f / 120.0f;

    // `grid` makes the collision world (a test may watch it); empty: the
    // battle's CollisionQuadGrid.
    explicit BattleFixture(const FixtureScenario& scenario = {},
                           const std::function<std::unique_ptr<game::CollisionQuadGrid>()>& grid = {});
    ~BattleFixture();
    BattleFixture(const BattleFixture&) = delete;
    BattleFixture& operator=(const BattleFixture&) = delete;

    // The deployment and loading-fade ticks; the battle then runs (state 0).
    void start();
    void tick(float dt = tickStep);
    // The ticks; then waits for the last physics pass, so that what the pass
    // writes (bodies, the grid's figures) may be read.
    void runTicks(int count, float dt = tickStep);

    game::GameLayer& layer() const { return *layer_; }
    game::CollisionQuadGrid& grid() const { return *grid_; }
    game::PathFinder* pathFinder() const;
    const EventLog& events() const { return events_; }
    const FixtureScenario& scenario() const { return scenario_; }
    // Every battle object of the fixture's units, main thread.
    int32_t liveSwarmShips() const;

    // Runs at the end of every tick, before the hand-off (the tick observer).
    std::function<void(game::GameLayer&)> onTick;

    FixtureShip* mothership = nullptr;
    // The mothership first, then the destroyers.
    std::vector<FixtureShip*> fleet;
    std::vector<FixtureQueen*> queens;
    std::vector<FixtureSwarmShip*> swarm;
    std::vector<FixtureMissile*> missiles;
    std::vector<FixtureBullet*> bullets;
    FixturePlanet* sun = nullptr;
    FixturePlanet* planet = nullptr;
    FixturePlanet* moon = nullptr;
    FixtureShield* shield = nullptr;
    std::vector<std::unique_ptr<game::EnemyStrain>> strains;

private:
    void deploy();
    void deploySystem();
    void deployFleet();
    void deployQueens();

    FixtureScenario scenario_;
    std::unique_ptr<battle_test::HeadlessBattle> headless_;
    game::GameLayer* layer_ = nullptr;
    game::CollisionQuadGrid* grid_ = nullptr;
    EventLog events_;
    FixtureContext context_;
};

}  // namespace battle_fixture
