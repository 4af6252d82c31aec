#pragma once
// Common ground of the galaxy model tests: the profile tests' game folder and
// balance, with the generation values of the shipped balance, the galaxy
// services registered, star systems numbered as in a fresh process, and small
// hand-made galaxies.

#include <memory>
#include <string>

#include "ProfileTestSupport.h"
#include "game/battle/EnemyStrain.h"
#include "game/galaxy/GalaxyData.h"
#include "game/galaxy/GalaxyQueen.h"
#include "game/galaxy/GalaxyServices.h"
#include "game/galaxy/GalaxySprites.h"
#include "game/galaxy/QueenGeneration.h"
#include "game/galaxy/QueenIcon.h"
#include "game/galaxy/StarSystemData.h"
#include "game/graphics/EnemyShapeLibrary.h"
#include "game/gui/MenuClock.h"
#include "game/shell/EnemyBalance.h"
#include "game/shell/WindowClose.h"

namespace galaxy_test {

// A system with one planet at `planetDistance` from its sun, in `galaxy`.
inline game::StarSystemData* addSystem(game::GalaxyData& galaxy, float x, float y, float planetDistance = 100000.0f) {
    auto* system = new game::StarSystemData();
    system->position = {x, y};
    system->name = "S_" + std::to_string(system->systemId);
    game::PlanetData planet;
    planet.position = {planetDistance, 0.0f};
    planet.radius = 12000.0f;
    system->planets.push_back(planet);
    system->owningGalaxy = &galaxy;
    galaxy.systems.push_back(system);
    galaxy.idMap[system->systemId] = system;
    return system;
}

inline void link(game::StarSystemData* a, game::StarSystemData* b) {
    a->addNeighbour(b, true);
    b->addNeighbour(a, true);
}

class GalaxyTest : public profile_test::ProfileTest {
protected:
    void SetUp() override {
        profile_test::ProfileTest::SetUp();
        game::DifficultyBalance& balance = game::difficultyBalance();
        balance.PERCENTAGE_OF_SYSTEMS_WITH_RESOURCES = 20.7f;
        balance.PROBABILITY_OF_FUEL_SYSTEM = 0.3f;
        balance.MIN_RESOURCE_METAL_PER_PLANET = 150.0f;
        balance.MAX_RESOURCE_METAL_PER_PLANET = 400.0f;
        balance.MIN_FUEL_PER_PLANET = 1.0f;
        balance.MAX_FUEL_PER_PLANET = 3.0f;
        balance.TURN_COUNT_TO_REACH = 70;
        game::registerGalaxyModelServices();
        game::StarSystemData::setSystemCounter(1);
    }
    void TearDown() override {
        game::GameState& state = game::GameState::instance();
        state.profile = nullptr;
        state.galaxy = nullptr;
        game::GameState::setObjectDestroyers(nullptr, nullptr);
        game::windowCloseServices() = game::WindowCloseServices{};
        profile_test::ProfileTest::TearDown();
    }

    // A galaxy read back from the player's files.
    static std::unique_ptr<game::GalaxyData> loaded(game::PlayerProfile& player) {
        auto galaxy = std::make_unique<game::GalaxyData>();
        galaxy->load(player);
        return galaxy;
    }

    std::string galaxyFile(const std::string& player = "Ada") const {
        return playerFolder(player) + "/GALAXY.glx";
    }
};

// The rules of queens, weapons, resource ships and systems on a hand-made
// galaxy: the player "Ada" in use (GameState's profile and the current
// player, owning the galaxy), the game clock, difficulty values and queen
// health range at known values, queens generated headless from the shipped
// hull pieces and enemy ranges, and every process-wide value put back.
class GalaxyRulesTest : public GalaxyTest {
protected:
    void SetUp() override {
        GalaxyTest::SetUp();
        savedClock_ = game::menuClock;
        savedRamp_ = game::difficultyRamp;
        savedFleetClass_ = game::maxQueenFleetClass;
        savedRanges_ = game::enemyBalance();
        const std::string assets = TESSARY_SOURCE_ASSETS;
        std::filesystem::copy_file(assets + "/enemy_shapes.shp", folder.file("enemy_shapes.shp"));
        game::ensureEnemyShapeLibrary();
        game::loadEnemyDifficultyRangesFrom(assets + "/BALANCE/DIFFICULTY.json");
        game::enemyBalance().QUEEN_HEALTH_MIN = 100.0f;
        game::enemyBalance().QUEEN_HEALTH_MAX = 300.0f;
        game::setQueenIconRenderer(nullptr);
        game::setGalaxySpriteLoader(nullptr);
        game::setStrainPartLookup([](int32_t) { return std::optional<game::StrainPartSpec>(); });
        game::DifficultyBalance& balance = game::difficultyBalance();
        balance.GALAXY_QUEEN_KILL_RESEARCH_POINTS_MIN = 10.0f;
        balance.GALAXY_QUEEN_KILL_RESEARCH_POINTS_MAX = 50.0f;
        balance.QUEEN_DMG_TO_HOME_MIN = 10.0f;
        balance.QUEEN_DMG_TO_HOME_MAX = 30.0f;
        balance.DRONE_LIFETIME = 5;
        game::menuClock = 100.0f;
        game::difficultyRamp = 0.0f;
        game::difficultyCeiling = 1.0f;
        game::maxQueenFleetClass = 2;
        player = std::make_unique<game::PlayerProfile>("Ada", scheme());
        game::GameState::instance().profile = player.get();
        game::currentPlayer = player.get();
        galaxy = std::make_unique<game::GalaxyData>();
        galaxy->owningPlayer = player.get();
    }
    void TearDown() override {
        galaxy.reset();
        game::GameState::instance().profile = nullptr;
        game::currentPlayer = nullptr;
        player.reset();
        game::setStrainPartLookup(nullptr);
        game::enemyBalance() = savedRanges_;
        game::maxQueenFleetClass = savedFleetClass_;
        game::difficultyRamp = savedRamp_;
        game::menuClock = savedClock_;
        GalaxyTest::TearDown();
    }

    // A queen without generation (no strains) sitting in the system, owned by the galaxy.
    game::GalaxyQueen* queenAt(game::StarSystemData* system, float health = 200.0f) {
        auto* queen = new game::GalaxyQueen();
        queen->owningGalaxy = galaxy.get();
        queen->position = system->position;
        queen->currentSystem = system;
        queen->health = health;
        system->addQueen(queen, true);
        galaxy->queens.push_back(queen);
        return queen;
    }
    // A queen strain of that score for the kill reward.
    static void giveStrainScore(game::GalaxyQueen& queen, float score) {
        queen.queenStrain = std::make_unique<game::EnemyStrain>();
        queen.queenStrain->strainScore = score;
    }
    // Sets the galaxy's home.
    game::StarSystemData* makeHome(game::StarSystemData* system) {
        system->isStartSystem = true;
        return system;
    }

    std::unique_ptr<game::PlayerProfile> player;
    std::unique_ptr<game::GalaxyData> galaxy;

private:
    float savedClock_ = 0.0f;
    float savedRamp_ = 0.0f;
    int32_t savedFleetClass_ = 0;
    game::EnemyBalance savedRanges_;
};

}  // namespace galaxy_test
