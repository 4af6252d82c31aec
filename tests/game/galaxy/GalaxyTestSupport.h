#pragma once
// Common ground of the galaxy model tests: the profile tests' game folder and
// balance, with the generation values of the shipped balance, the galaxy
// services registered, star systems numbered as in a fresh process, and small
// hand-made galaxies.

#include <memory>
#include <string>

#include "ProfileTestSupport.h"
#include "game/galaxy/GalaxyData.h"
#include "game/galaxy/GalaxyServices.h"
#include "game/galaxy/StarSystemData.h"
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

}  // namespace galaxy_test
