/*
 * Gets the game ready to enter a battle in conquest or waves mode. prepareBattle() takes the
 * profile and galaxy from GameState, counts the battle and saves, loads the ships, and last hands
 * a star system to the mission data maker. Conquest uses the current star system, while waves mode
 * first looks up the chosen one and fills it with the profile's wave queens. The maker is a
 * replaceable entry in one shared services object, and missing pieces are logged rather than
 * stopping the battle.
 */
#include "game/galaxy/BattlePreparation.h"

#include "engine/base/Log.h"
#include "game/galaxy/GalaxyData.h"
#include "game/galaxy/StarSystemData.h"
#include "game/shell/GameModes.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/PlayerWaits.h"

namespace game {

using engine::logMessage;

namespace {

void createMissionData(StarSystemData* system) {
    if (system == nullptr) {
        logMessage("NO STAR SYSTEM FOR THE BATTLE: NO MISSION DATA");
        return;
    }
    // Calling an empty std::function would throw, so the entry is tested first.
    if (const auto& create = battleLoadingServices().createMissionData) {
        create(*system);
    } else {
        logMessage("NO MISSION DATA MAKER: THE BATTLE GOES WITHOUT ONE");
    }
}

// The star system the waves window chose, holding the profile's wave queens.
StarSystemData* wavesBattleSystem(PlayerProfile& profile, GalaxyData* galaxy) {
    const int32_t index = profile.selectedSystemIndex;
    if (galaxy == nullptr || index < 0 || static_cast<std::size_t>(index) >= galaxy->systems.size()) {
        logMessage("NO STAR SYSTEM %d FOR THE WAVE BATTLE", index);
        return nullptr;
    }
    StarSystemData* system = galaxy->systems[static_cast<std::size_t>(index)];
    GameState::instance().setCurrentStarSystem(system);
    // Emptied first, so queens left from an earlier battle here do not add to the new set.
    system->queens.clear();
    for (GalaxyQueen* queen : profile.waveQueens) {
        system->addQueen(queen, true);
    }
    return system;
}

}  // namespace

BattleLoadingServices& battleLoadingServices() {
    static BattleLoadingServices services;
    return services;
}

bool saveBeforeBattle(PlayerProfile& profile, GalaxyData* galaxy, int32_t gameMode) {
    // Counted before the save so that the written profile already includes this battle.
    profile.statistics[StatBattles] += 1.0f;
    // Logged first, so that a run can be stopped while the files are written.
    logMessage("SAVING THE GAME BEFORE THE BATTLE");
    // A conquest battle without a galaxy falls through to the plain profile save.
    const bool saved = gameMode == gameModeConquest && galaxy != nullptr ? galaxy->saveAll(profile) : profile.save();
    logMessage(saved ? "GAME STATE SAVED" : "GAME STATE NOT SAVED");
    logPlayerWait(PlayerWait::DeployToBattle, "SAVED", false);
    return saved;
}

void prepareBattle(int32_t gameMode) {
    if (gameMode != gameModeConquest && gameMode != gameModeWaves) {
        return;
    }
    GameState& state = GameState::instance();
    PlayerProfile* profile = state.profile;
    if (profile == nullptr) {
        logMessage("NO PROFILE TO TAKE INTO THE BATTLE");
        return;
    }
    // The result is not needed here, as a failed save does not hold the battle back. Wave queens
    // are put into their system only after this save.
    saveBeforeBattle(*profile, state.galaxy, gameMode);
    profile->loadShips();
    if (gameMode == gameModeConquest) {
        createMissionData(state.currentStarSystem);
    } else {
        createMissionData(wavesBattleSystem(*profile, state.galaxy));
    }
}

}  // namespace game
