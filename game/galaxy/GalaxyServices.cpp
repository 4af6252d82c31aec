/*
 * Connects the shell's service tables to the galaxy model. Registration only stores functions;
 * those that need the current galaxy or profile ask GameState when they are called, so they follow
 * whichever one is held at that moment. The destroyers handle the end of an object's life, while
 * the list queries return small fact records for the shell to read.
 */
#include "game/galaxy/GalaxyServices.h"

#include "game/galaxy/FleetBuilding.h"
#include "game/galaxy/GalaxyData.h"
#include "game/galaxy/GalaxyQueen.h"
#include "game/galaxy/StarSystemData.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/ProfileServices.h"
#include "game/shell/WindowClose.h"

namespace game {

namespace {

void destroyGalaxy(GalaxyData* galaxy) {
    // The profile's reference and the battle's system must not outlive the galaxy.
    GameState& state = GameState::instance();
    if (PlayerProfile* profile = state.profile; profile != nullptr && profile->galaxy == galaxy) {
        profile->galaxy = nullptr;
    }
    // A system that belongs to no galaxy, or to another one, stays the battle's system. The test
    // reads the system, so it has to come before the delete.
    if (state.currentStarSystem != nullptr && state.currentStarSystem->owningGalaxy == galaxy) {
        state.currentStarSystem = nullptr;
    }
    delete galaxy;
}

void destroyStarSystem(StarSystemData* system) {
    delete system;
}

// The records copy name, position and counts, but their pointers refer to the live systems and are
// good only as long as those exist.
std::vector<StarSystemFacts> heldStarSystems() {
    std::vector<StarSystemFacts> facts;
    if (const GalaxyData* galaxy = GameState::instance().galaxy) {
        facts.reserve(galaxy->systems.size());
        for (StarSystemData* system : galaxy->systems) {
            facts.push_back({system, system->name, system->position, static_cast<int32_t>(system->queens.size()),
                             system->maxMetalExtraction});
        }
    }
    return facts;
}

std::vector<GalaxyQueenFacts> heldGalaxyQueens() {
    std::vector<GalaxyQueenFacts> facts;
    if (const GalaxyData* galaxy = GameState::instance().galaxy) {
        facts.reserve(galaxy->queens.size());
        for (GalaxyQueen* queen : galaxy->queens) {
            facts.push_back({queen, queen->queenId, queen->position});
        }
    }
    return facts;
}

}  // namespace

void registerGalaxyModelServices() {
    GameState::setObjectDestroyers(destroyGalaxy, destroyStarSystem);

    ProfileServices& services = profileServices();
    services.starSystems = heldStarSystems;
    services.galaxyQueens = heldGalaxyQueens;
    // This callback and the two mission ones use their pointer without a test, so callers must
    // pass an existing object.
    services.starSystemPosition = [](const StarSystemData* system) { return system->position; };
    services.markMissionSystem = [](StarSystemData* system, int32_t missionType) {
        // For a system this field takes the mission type, not just a yes or no as for a queen.
        system->isMissionTarget = missionType;
    };
    services.markMissionQueen = [](GalaxyQueen* queen) { queen->isMissionTarget = true; };
    services.galaxySaveFileIsSound = GalaxyData::isSoundSaveFile;
    // The profile is looked up when the build finishes, not at registration; without one nothing
    // happens.
    services.shipBuildComplete = [](int32_t slot) {
        if (PlayerProfile* profile = GameState::instance().profile) {
            completeShipBuild(*profile, slot);
        }
    };

    windowCloseServices().saveGalaxy = [](GalaxyData& galaxy, PlayerProfile& player) { galaxy.saveAll(player); };
}

}  // namespace game
