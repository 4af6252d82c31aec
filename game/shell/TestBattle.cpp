#include "game/shell/TestBattle.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/shell/ColorScheme.h"
#include "game/shell/GameSettings.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/SceneFactories.h"

namespace game {

using engine::logMessage;

namespace {
const engine::Point testBattleGalaxyPosition{-999999.0f, -999999.0f};
}

bool prepareTestBattleGalaxy(PlayerProfile&, int seed) {
    // The galaxy model takes over here: createGalaxy (radius 15000) with the
    // seed, load the galaxy with its queens and resource ships into
    // GameState, choose the first system whose first planet has more than
    // two moons (with mode_flag the first with a red 255, green >= 150 sun),
    // set mission type 4, empty the system's queen list, then add to it (and
    // hand to the galaxy) the queens of createTestBattleQueens (profile,
    // num_of_test_queens) from game/galaxy/QueenFactories.h, make the
    // system's mission data and make it current.
    logMessage("TEST BATTLE GALAXY NOT CREATED (SEED %d): NO GALAXY GENERATOR YET", seed);
    return false;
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
    if (previous != nullptr && previous != profile) {
        if (currentPlayer == previous) {
            currentPlayer = nullptr;
        }
        delete previous;
    }

    const int seed = static_cast<int>(engine::currentTimeSeconds());
    engine::gameSrand(static_cast<uint32_t>(seed));
    profile->seed = seed;
    logMessage("CREATING GALAXY WITH SEED: %d", seed);
    prepareTestBattleGalaxy(*profile, seed);
    profile->loadShips();

    engine::Scene* scene = createGameScene();
    if (scene == nullptr) {
        logMessage("ERROR! THE BATTLE SCENE COULD NOT BE MADE");
        return false;
    }
    engine::Director::instance()->runWithScene(scene);
    return true;
}

}  // namespace game
