#pragma once
// A battle set up the way the game sets one up: the player "Ada" with the
// fixture designs saved and loaded by the profile (a mothership and two
// destroyers in fleet slots 0 and 1; slots 2 and 3 hold ships that do not
// fly: one with health ratio 0, one under construction), a star system of a
// sun, a planet with a moon and one queen, deployed by the battle layer's own
// first tick. Headless (no window, no GL) unless the caller gives a layer of
// a scene of its own.
//
// The queen is a stand-in of the queen kind: a round hull of radius 600 with
// 300 health that holds its place; its galaxy record is an opaque handle the
// registered reward reader answers for (score 60, destroyed once its battle
// unit died).

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Geometry.h"
#include "game/battle/BattlePlanet.h"
#include "game/battle/BattleQueen.h"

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
// Frames the layer's view on the box of the player's ships with `margin`
// around it, in a window of `width` x `height` pixels, so the ships read.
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

    // Headless: a battle layer of its own. `queens` stand-in queens (1 to 8).
    explicit SetupBattle(uint32_t seed = 1234u, int queens = 1);
    ~SetupBattle();
    SetupBattle(const SetupBattle&) = delete;
    SetupBattle& operator=(const SetupBattle&) = delete;

    // The set-up tick and the loading-fade tick; then the battle runs.
    void start();
    void runTicks(int count);
    // Ticks until battleClock passes `seconds` (at most `limit` ticks).
    void runUntil(float seconds, int limit = 120 * 60);

    game::GameLayer& layer() const { return *layer_; }
    design_fixture::DesignProfile& player() const { return *player_; }
    game::ShipDesign* motherDesign() const;

    SetupPlanet* planet = nullptr;
    SetupPlanet* moon = nullptr;
    SetupPlanet* sun = nullptr;

private:
    std::unique_ptr<battle_test::HeadlessBattle> headless_;
    std::unique_ptr<design_fixture::DesignProfile> player_;
    game::GameLayer* layer_ = nullptr;
    std::vector<char> queenRecords_;
};

// Saves the fixture designs in the player's SHIPS folder, fills the fleet
// slots (see above) and has the profile load its ships.
void saveFixtureFleet(design_fixture::DesignProfile& player);
// Registers the set-up's star system, its stand-in queens (one opaque record
// each, kept in `records`) and the reward reader with the battle and profile
// services.
void registerSetupSystem(int queens, std::vector<char>& records);

}  // namespace battle_fixture
