#pragma once
// The fixture battle, shared by the battle tests and the battle benchmark: a
// whole battle of the game's own units without window or GL, set up the way
// the game sets one up. The player "Ada" brings the fixture mothership (its
// big turret a missile launcher, its small one a laser) and up to six
// destroyers, all with armour that lasts the battle; the star system has a
// sun, a planet the queens go for (defended, with health that lasts too) and
// a moon, and generated queens (their types 5, 8, 6, 7 in turn, from the
// shipped enemy ranges and shapes) deployed as EnemyQueens. Their bays
// release the swarm: the fixture keeps `swarmShips` of them flying. The
// first wave starts around the fleet as if it had flown in (one ship per 300
// x 300 units, from 6,000 out, 5 s old), and the bays release ships again as
// they die (at most ten a tick), which fly in from the queens. Bullets are
// pooled up front.
//
// Everything random comes from the battle's seeded generator, so two
// fixtures of one scenario run the same battle (GameLayer::stateHash after
// every tick). The stand-in units of FixtureUnits.h remain for tests that
// need units to hold still.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace battle_test {
class HeadlessBattle;
}
namespace design_fixture {
class DesignProfile;
}
namespace game {
class AIObject;
class CollisionQuadGrid;
class GalaxyQueen;
class GameLayer;
class PathFinder;
class QueenShipSpawner;
}  // namespace game

namespace battle_fixture {

struct FixtureScenario {
    uint32_t seed = 1234u;
    // Fleet slots 0 to destroyers - 1 fly (at most 6).
    int destroyers = 5;
    // Generated queens, 1 to 8.
    int queens = 2;
    // Swarm ships kept flying, shared between the queens' bays.
    int swarmShips = 60;
    // Pooled before the start, half each side.
    int bullets = 60;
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

    // The set-up and loading-fade ticks and the wait for their physics pass;
    // then the swarm is launched, one tick settles it, and the battle runs
    // (state 0).
    void start();
    void tick(float dt = tickStep);
    // The ticks; then waits for the last physics pass, so that what the pass
    // writes (bodies, the grid's figures) may be read.
    void runTicks(int count, float dt = tickStep);

    game::GameLayer& layer() const { return *layer_; }
    game::CollisionQuadGrid& grid() const { return *grid_; }
    game::PathFinder* pathFinder() const;
    const FixtureScenario& scenario() const { return scenario_; }
    // Swarm ships neither dead nor removed (main thread).
    int32_t liveSwarmShips() const;
    // Swarm ships the bays released again after one died.
    int64_t releasedAgain() const { return releasedAgain_; }

    // Runs at the end of every tick, before the hand-off (the tick observer).
    std::function<void(game::GameLayer&)> onTick;

private:
    void keepSwarmFlying();
    void launchSwarm();
    void poolBullets();

    FixtureScenario scenario_;
    std::unique_ptr<battle_test::HeadlessBattle> headless_;
    std::unique_ptr<design_fixture::DesignProfile> player_;
    std::vector<std::unique_ptr<game::GalaxyQueen>> queenRecords_;
    game::GameLayer* layer_ = nullptr;
    game::CollisionQuadGrid* grid_ = nullptr;
    // The queens' bays of swarm (not supply) ships, released from in turn.
    std::vector<game::QueenShipSpawner*> bays_;
    std::size_t nextBay_ = 0;
    bool launched_ = false;
    int64_t releasedAgain_ = 0;
};

}  // namespace battle_fixture
