/*
 * Sets up a battle from nothing and shows it. startTestBattle installs a fresh profile,
 * prepareTestBattleGalaxy generates, saves and reloads a galaxy for it and fills one system with
 * queens, and testBattleSystem picks that system. The results meet in GameState, which holds the
 * profile, the galaxy and the current star system. The game generator must be seeded before the
 * queens are made, because they are drawn from it.
 */
#include "game/app/TestBattle.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"
#include "game/app/SceneFactories.h"
#include "game/designer/ExampleDesigns.h"
#include "game/galaxy/GalaxyData.h"
#include "game/galaxy/GalaxyGeneration.h"
#include "game/galaxy/StarSystemData.h"
#include "game/shell/ColorScheme.h"
#include "game/shell/GameSettings.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerProfile.h"
#include "game/units/QueenFactories.h"

namespace game {

using engine::logMessage;

namespace {

const engine::Point testBattleGalaxyPosition{-999999.0f, -999999.0f};
constexpr int testGalaxyRadius = 15000;
constexpr int32_t destroyMission = 4;
constexpr float testBattleFadeSeconds = 1.0f;

// Only the first planet counts. A system without planets has 0 moons, which also keeps front() off
// an empty list.
std::size_t moonsOf(const StarSystemData& system) {
    return system.planets.empty() ? 0 : system.planets.front().moons.size();
}

}  // namespace

StarSystemData* testBattleSystem(const GalaxyData& galaxy, bool modeFlag) {
    if (modeFlag) {
        for (StarSystemData* system : galaxy.systems) {
            if (system->sunColour.r == 255 && system->sunColour.g >= 150) {
                return system;
            }
        }
    }
    StarSystemData* most = nullptr;
    for (StarSystemData* system : galaxy.systems) {
        if (moonsOf(*system) > 2) {
            return system;
        }
        // The strict comparison keeps the earliest system on a tie: with moon counts 1, 2, 2 the
        // second one wins. The null test admits the first system even with 0 moons, so the result
        // is null only when there are no systems.
        if (most == nullptr || moonsOf(*system) > moonsOf(*most)) {
            most = system;
        }
    }
    if (most != nullptr) {
        logMessage("NO PLANET WITH THREE MOONS: THE TEST BATTLE TAKES %s WITH %d", most->name.c_str(),
                   static_cast<int>(moonsOf(*most)));
    }
    return most;
}

bool prepareTestBattleGalaxy(PlayerProfile& profile, int seed) {
    if (!createGalaxy(testGalaxyRadius, seed, profile)) {
        logMessage("TEST BATTLE GALAXY NOT SAVED (SEED %d): NO BATTLE SYSTEM", seed);
        return false;
    }
    GameState& state = GameState::instance();
    auto* galaxy = new GalaxyData();
    const bool loaded = galaxy->load(profile);
    // Handed over before the load result is checked, so the failure return below does not leave
    // the galaxy without a holder.
    state.setGalaxyObjects(galaxy);
    if (!loaded) {
        logMessage("TEST BATTLE GALAXY NOT LOADED (SEED %d): NO BATTLE SYSTEM", seed);
        return false;
    }
    galaxy->loadQueens(profile);
    galaxy->placeQueens();
    galaxy->loadResourceShips(profile);

    StarSystemData* system = testBattleSystem(*galaxy, GameSettings::instance().modeFlag);
    if (system == nullptr) {
        logMessage("TEST BATTLE GALAXY HAS NO SYSTEM (SEED %d)", seed);
        return false;
    }
    profile.currentMissionType = destroyMission;
    system->queens.clear();
    createTestBattleQueens(profile, GameSettings::instance().numOfTestQueens, *galaxy, *system);
    // Runs once the mission type and the test queens are in place.
    system->createMissionData();
    state.setCurrentStarSystem(system);
    return true;
}

bool startTestBattle() {
    logMessage("def_player: %s", GameSettings::instance().defaultPlayerName().c_str());
    logMessage("TEST BATTLE PLAYER: %s", testBattlePlayerName);
    auto* profile = new PlayerProfile(testBattlePlayerName, ColorScheme{});
    profile->logIdentity();
    profile->ensureTechTree();
    profile->turnCount = 0;
    profile->galaxyPosition = testBattleGalaxyPosition;

    GameState& state = GameState::instance();
    PlayerProfile* previous = state.profile;
    state.profile = profile;
    currentPlayer = profile;
    // GameState and currentPlayer both point to the new profile by now, so neither is left with
    // the deleted one.
    if (previous != nullptr && previous != profile) {
        delete previous;
    }

    // Cut to whole seconds, so two starts within the same second share a seed. The one number
    // serves the game generator, the profile and the galaxy.
    const int seed = static_cast<int>(engine::currentTimeSeconds());
    engine::gameSrand(static_cast<uint32_t>(seed));
    profile->seed = seed;
    logMessage("CREATING GALAXY WITH SEED: %d", seed);
    prepareTestBattleGalaxy(*profile, seed);
    // A profile that never designed a mothership flies the example one.
    giveExampleMothership(*profile);
    // Comes after the example mothership is given, so that a design just added can be loaded too.
    profile->loadShips();

    engine::Scene* scene = createGameScene();
    if (scene == nullptr) {
        logMessage("ERROR! THE BATTLE SCENE COULD NOT BE MADE");
        return false;
    }
    // From the start-mode selection a scene is running already.
    engine::Director* director = engine::Director::instance();
    if (director->getRunningScene() != nullptr) {
        director->replaceScene(engine::TransitionFade::create(testBattleFadeSeconds, scene));
    } else {
        director->runWithScene(scene);
    }
    return true;
}

}  // namespace game
