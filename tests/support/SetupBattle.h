#pragma once
// A battle set up the way the game sets one up: the player "Ada" with the
// fixture designs saved and loaded by the profile (a mothership and two
// destroyers in fleet slots 0 and 1; slots 2 and 3 hold ships that do not
// fly: one with health ratio 0, one under construction), a star system of a
// sun, a planet with a moon and one queen, deployed by the battle layer's own
// first tick. Headless (no window, no GL) unless the caller gives a layer of
// a scene of its own.
//
// The queens are the game's own: galaxy queens generated for score 60 (types
// 5, 8, 6, 7 in turn, each from a seed of its own, with the shipped enemy
// ranges and shapes) and deployed as EnemyQueens. The fixture catalogue has no
// queen turret, so they carry none, unless asked to be armed: then they keep
// the turrets their generation placed, as the catalogue's queenGunPart.
// Their rewards and the destroyed mark are the game's.
//
// SetupQueen is a stand-in of the queen kind for tests that need a plain
// one: a round hull of radius 600 with 300 health.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Geometry.h"
#include "game/battle/BattlePlanet.h"
#include "game/battle/BattleQueen.h"
#include "game/galaxy/GalaxyQueen.h"

namespace battle_test {
class HeadlessBattle;
}
namespace design_fixture {
class DesignProfile;
}
namespace game {
class GameLayer;
class ShipDesign;
}  // namespace game

namespace battle_fixture {

// A circle of `points` points in outline coordinates (its box from (0, 0)).
std::vector<engine::Point> circleOutline(float radius, int points);
// Frames the layer's view on the box of the points with `margin` around it,
// in a window of `width` x `height` pixels.
void frameBox(game::GameLayer& layer, const std::vector<engine::Point>& points, float margin, int width, int height);
// The same on the player's ships, so the ships read.
void frameFleet(game::GameLayer& layer, float margin, int width, int height);

class SetupPlanet : public game::BattlePlanet {
public:
    SetupPlanet(float planetSize, engine::Point at);
};

class SetupQueen : public game::BattleQueen {
public:
    explicit SetupQueen(game::GalaxyQueen* galaxyRecord);
};

class SetupBattle {
public:
    static constexpr float tickStep = 1.0f / 120.0f;

    // Headless: a battle layer of its own with `queens` generated queens (1 to 8).
    explicit SetupBattle(uint32_t seed = 1234u, int queens = 1);
    ~SetupBattle();
    SetupBattle(const SetupBattle&) = delete;
    SetupBattle& operator=(const SetupBattle&) = delete;

    // The set-up tick and the loading-fade tick, and the wait for the physics
    // pass the second one handed off; then the battle runs.
    void start();
    void runTicks(int count);
    // Ticks until battleClock passes `seconds` (at most `limit` ticks).
    void runUntil(float seconds, int limit = 120 * 60);

    game::GameLayer& layer() const { return *layer_; }
    design_fixture::DesignProfile& player() const { return *player_; }
    game::ShipDesign* motherDesign() const;
    // The galaxy queens of the star system; changes before start() reach the battle.
    std::vector<std::unique_ptr<game::GalaxyQueen>>& queenRecords() { return queenRecords_; }

    SetupPlanet* planet = nullptr;
    SetupPlanet* moon = nullptr;
    SetupPlanet* sun = nullptr;

private:
    std::unique_ptr<battle_test::HeadlessBattle> headless_;
    std::unique_ptr<design_fixture::DesignProfile> player_;
    game::GameLayer* layer_ = nullptr;
    std::vector<std::unique_ptr<game::GalaxyQueen>> queenRecords_;
};

// Saves the fixture designs in the player's SHIPS folder, fills the fleet
// slots (see above) and has the profile load its ships.
void saveFixtureFleet(design_fixture::DesignProfile& player);
// Catalogue numbers armMotherShip adds: the gun of heavy swarm ships, the
// launcher, the laser.
inline constexpr int32_t swarmGunPart = 0;
inline constexpr int32_t missileLauncherPart = 7;
inline constexpr int32_t laserPart = 8;
// The mothership's big turret becomes a missile launcher (4 barrels, one
// salvo a second), its small one a laser, every part of it fires all round;
// the catalogue gains the three entries above, and the guns (the fixture's
// small turret and the swarm's) shoot 30 every half second.
void armMotherShip(design_fixture::DesignProfile& player, game::ShipDesign& mother);
// The queens' gun of armed queens (the game numbers it 1, which the fixture
// catalogue gives to its armour plate), and adding it to the catalogue: a
// single-square gun firing all round, as the game's reserved queen gun.
inline constexpr int32_t queenGunPart = 9;
void addQueenGun(design_fixture::DesignProfile& player);
// The galaxy queens of the set-up's star system (see above); `armed` keeps
// their generated turrets, numbered queenGunPart.
std::vector<std::unique_ptr<game::GalaxyQueen>> generateSetupQueens(int queens, bool armed = false);
// Registers the set-up's star system with `queens` generated queens (kept in
// `records`), the queen maker, the fleet and swarm services and the reward
// reader with the battle and profile services.
void registerSetupSystem(int queens, std::vector<std::unique_ptr<game::GalaxyQueen>>& records,
                         bool armedQueens = false);

}  // namespace battle_fixture
