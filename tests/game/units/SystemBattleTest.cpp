// A battle fought in a star system of the galaxy: what the battle's set-up
// reads of GameState's current system, and the sun, planets, moons and
// mission objectives the system builds in a headless battle.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "game/battle/BattlePlanet.h"
#include "game/battle/BattleServices.h"
#include "game/battle/EnemyStrain.h"
#include "game/battle/GameLayer.h"
#include "game/galaxy/BattlePreparation.h"
#include "game/galaxy/GalaxyData.h"
#include "game/galaxy/GalaxyQueen.h"
#include "game/galaxy/StarSystemData.h"
#include "game/graphics/TextureBankServices.h"
#include "game/hud/FleetPlacement.h"
#include "game/hud/GameHUDLayer.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerProfile.h"
#include "game/units/Planet.h"
#include "game/units/Sun.h"
#include "game/units/SystemBattle.h"
#include "support/BattleTestSupport.h"

namespace {

using engine::Point;
using game::PlanetData;

// Holds a galaxy with one system, one planet and three moons, and registers the galaxy's battle
// services after saving three service tables. Tests that need bodies change the system's data
// first and then tick, since the layer builds its bodies from that data.
class SystemBattleTest : public battle_test::BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        // Saved after the base SetUp and before the registration, so that TearDown can put back
        // what the base left before the base's own TearDown runs.
        savedBattle_ = game::battleServices();
        savedSheets_ = game::textureBankServices();
        savedLoading_ = game::battleLoadingServices();
        game::registerGalaxyBattleServices();
        system = new game::StarSystemData();
        system->owningGalaxy = &galaxy;
        galaxy.systems.push_back(system);
        // The fractions in this radius and the planet's, 12000.9, are there to be cut off: the
        // battle must show 30000 and 12000.
        system->sunRadius = 30000.7f;
        PlanetData planet;
        planet.position = {150000.0f, 0.0f};
        planet.radius = 12000.9f;
        planet.rotationSpeed = 1.5f;
        planet.planetColour = {10, 20, 30};
        planet.glowColour = {40, 50, 60};
        planet.outlineColour = {70, 80, 90};
        planet.missionObjective = 4;
        for (int i = 0; i < 3; ++i) {
            PlanetData moon;
            // Moon positions are in the system's frame, not relative to the planet: x runs 210000,
            // 270000, 330000, so the farthest moon is 180000 from the planet along x.
            moon.position = {150000.0f + 60000.0f * static_cast<float>(i + 1), 5000.0f};
            moon.radius = 3000.0f;
            planet.moons.push_back(moon);
        }
        // The list takes a copy, moons and all, so tests edit system->planets.front() and not this
        // local.
        system->planets.push_back(planet);
        game::GameState::instance().currentStarSystem = system;
    }
    void TearDown() override {
        // GameState outlives the fixture, so its pointer is cleared before the galaxy member goes.
        game::GameState::instance().currentStarSystem = nullptr;
        game::battleServices() = savedBattle_;
        game::textureBankServices() = savedSheets_;
        game::battleLoadingServices() = savedLoading_;
        BattleTest::TearDown();
    }

    game::GalaxyData galaxy;
    game::StarSystemData* system = nullptr;

private:
    game::BattleServices savedBattle_;
    game::TextureBankServices savedSheets_;
    game::BattleLoadingServices savedLoading_;
};

TEST_F(SystemBattleTest, TheBattleSystemCarriesTheQueensWarpGateMissionProtectionAndLook) {
    auto* first = new game::GalaxyQueen();
    first->position = {1490.0f, 10.0f};
    first->missionType = 2;
    first->queenStrain = std::make_unique<game::EnemyStrain>();
    // This queen has no strain, and the list of strains must still hold an entry for her.
    auto* second = new game::GalaxyQueen();
    for (game::GalaxyQueen* queen : {first, second}) {
        galaxy.queens.push_back(queen);
        system->queens.push_back(queen);
    }
    system->hasWarpGate = true;
    system->planetProtectionTime = 15;
    system->sunColour = {200, 120, 40};
    system->backgroundColourId = 3;
    const game::BattleSystem battle = game::battleServices().describeSystem();
    EXPECT_EQ(battle.queens, system->queens);
    EXPECT_TRUE(battle.hasWarpGate);
    EXPECT_EQ(battle.missionType, 2) << "the first queen's";
    EXPECT_EQ(battle.escapePoint, first->position) << "the first queen's recorded position";
    EXPECT_EQ(battle.planetProtectionMinutes, 15.0f);
    EXPECT_EQ(battle.starColor, (engine::RgbColor{200, 120, 40})) << "the star's light is the system's sun";
    EXPECT_EQ(battle.gasCloudColorId, 3) << "the star field's clouds are the system's background";
    const std::vector<game::QueenStrains> strains = game::textureBankServices().currentSystemQueens();
    ASSERT_EQ(strains.size(), 2u);
    EXPECT_EQ(strains[0].queen, first->queenStrain.get());

    // Both services must cope with no current system: one leaves the building function empty, the
    // other returns an empty list.
    game::GameState::instance().currentStarSystem = nullptr;
    EXPECT_FALSE(game::battleServices().describeSystem().createBattleObjects) << "no system, an empty battle";
    EXPECT_TRUE(game::textureBankServices().currentSystemQueens().empty());
}

TEST_F(SystemBattleTest, TheSystemBuildsItsSunPlanetAndMoonsWithTheMissionObjectivesHealth) {
    // Set before the tick, because the bodies and the health of the objectives are worked out from
    // the data as it runs.
    system->planets.front().moons[2].missionObjective = 4;
    tick();
    auto* sun = dynamic_cast<game::Sun*>(layer_->sun);
    ASSERT_NE(sun, nullptr);
    EXPECT_EQ(sun->starType, 30000) << "the sun radius, truncated";
    EXPECT_EQ(sun->heatRadius(), 30000.0f) << "ships burn within twice the system's sun radius, not the body's size " << sun->size;
    ASSERT_EQ(layer_->planets.size(), 1u) << "planets only: moons hang off their planet";
    auto* planet = dynamic_cast<game::Planet*>(layer_->planets.front());
    ASSERT_NE(planet, nullptr);
    EXPECT_EQ(planet->size, 12000.0f);
    EXPECT_EQ(planet->orbitObject, sun);
    EXPECT_EQ(planet->getPosition(), Point(150000.0f, 0.0f));
    EXPECT_EQ(planet->colourA, (engine::RgbColor{10, 20, 30}));
    EXPECT_EQ(planet->colourB, (engine::RgbColor{40, 50, 60}));
    EXPECT_EQ(planet->outlineColour, (engine::RgbColor{70, 80, 90}));
    ASSERT_EQ(planet->moons.size(), 3u);
    EXPECT_TRUE(planet->moons[0]->isMoon);
    EXPECT_EQ(planet->orbitDistances.size(), 3u);
    // Three moons: (3 + 2) x 10000 for each objective, the planet and the third moon.
    EXPECT_TRUE(planet->defended);
    EXPECT_EQ(planet->defendedMaxHealth, 50000.0f);
    EXPECT_FALSE(planet->moons[0]->defended);
    // Only the marked bodies count: 50000 for the planet and 50000 for the third moon.
    EXPECT_EQ(layer_->system.missionObjectiveHealth, 100000.0f);
}

TEST_F(SystemBattleTest, ASystemWithoutObjectivesGivesTheMissionPanelNoTotal) {
    // -1 means no objective. The sun is checked too, so that a zero total cannot come merely from
    // a system that was not built.
    system->planets.front().missionObjective = -1;
    tick();
    EXPECT_EQ(layer_->system.missionObjectiveHealth, 0.0f);
    EXPECT_NE(layer_->sun, nullptr);
}

// The battle loading window prepares the mission through the registered
// service: the planet is marked and the fleet starts beyond it, clear of the
// star at the origin, whose heat would burn a fleet left there.
TEST_F(SystemBattleTest, TheLoadingWindowsMissionPutsTheFleetBesideThePlanetNotInTheStar) {
    // Clears the fixture's mark, so the positive value checked below can only come from
    // createMissionData.
    system->planets.front().missionObjective = -1;
    game::PlayerProfile player("Ada", game::ColorScheme{});
    game::PlayerProfile* const before = game::currentPlayer;
    // The start point is written to the profile currentPlayer names, so a local one is put in for
    // the call and taken out again before it goes out of scope.
    game::currentPlayer = &player;
    ASSERT_TRUE(game::battleLoadingServices().createMissionData);
    game::battleLoadingServices().createMissionData(*system);
    game::currentPlayer = before;

    const PlanetData& planet = system->planets.front();
    EXPECT_GT(planet.missionObjective, 0) << "the planet to defend is marked";
    EXPECT_GT(system->planetProtectionTime, 0);
    // Distances run from centre to centre, hence the comparison with whole radii; the star sits at
    // (0, 0).
    const float fromPlanet = std::hypot(player.missionPoint.x - planet.position.x, player.missionPoint.y - planet.position.y);
    const float fromStar = std::hypot(player.missionPoint.x, player.missionPoint.y);
    EXPECT_GT(fromPlanet, planet.radius) << "outside the planet";
    EXPECT_GT(fromStar, 2.0f * system->sunRadius) << "out of the star's heat";
}

// The fleet placement zone of a real system, whose battle lists its planet
// with the moons hanging off it: the fleet's start beside the planet lies in
// it, with the moons far out and with no moon at all.
TEST_F(SystemBattleTest, TheFleetsStartLiesInThePlacementZoneWithOrWithoutMoons) {
    for (const bool moons : {true, false}) {
        SCOPED_TRACE(moons ? "three moons" : "no moon");
        if (!moons) {
            system->planets.front().moons.clear();
            // The first pass has already built the bodies, so dropping the moons from the data
            // needs a fresh battle.
            startBattle();
        }
        game::PlayerProfile player("Ada", game::ColorScheme{});
        game::PlayerProfile* const before = game::currentPlayer;
        game::currentPlayer = &player;
        system->createMissionData();
        game::currentPlayer = before;
        // The zone below is measured on the battle's own planets, which this tick builds, while
        // the start point comes from the system's data.
        tick();
        ASSERT_EQ(layer_->planets.size(), 1u);

        const game::FleetPlacementZone zone =
            game::makeFleetPlacementZone(game::placementBodies(layer_->planets), game::GameHUDLayer::planetClearance,
                                         game::GameHUDLayer::placementMargin);
        EXPECT_EQ(zone.home, Point(150000.0f, 0.0f));
        EXPECT_TRUE(zone.contains(player.missionPoint));
        // Each moon adds one keep-out; the planet is the zone's home and is not listed.
        EXPECT_EQ(zone.keepOuts.size(), moons ? 3u : 0u);
        if (moons) {
            // From the planet at (150000, 0) to the moon at (330000, 5000) is about 180069.
            EXPECT_FLOAT_EQ(zone.outerRadius, std::hypot(180000.0f, 5000.0f)) << "out to the farthest moon";
            // The point is 11000 above the moon's centre, 8000 clear of its surface, and is still
            // refused.
            EXPECT_FALSE(zone.contains(Point(210000.0f, 5000.0f + 3000.0f + 8000.0f))) << "beside a moon";
        }
    }
}

}  // namespace
