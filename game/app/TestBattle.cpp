#include "game/app/TestBattle.h"

#include <memory>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"
#include "game/designer/ExampleDesigns.h"
#include "game/galaxy/GalaxyQueen.h"
#include "game/galaxy/QueenFactories.h"
#include "game/shell/ColorScheme.h"
#include "game/shell/GameSettings.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerProfile.h"
#include "game/app/SceneFactories.h"

namespace game {

using engine::logMessage;

namespace {

const engine::Point testBattleGalaxyPosition{-999999.0f, -999999.0f};
constexpr float testBattleFadeSeconds = 1.0f;

std::vector<std::unique_ptr<GalaxyQueen>>& heldQueens() {
    static std::vector<std::unique_ptr<GalaxyQueen>> queens;
    return queens;
}

}  // namespace

bool prepareTestBattleGalaxy(PlayerProfile& profile, int seed) {
    // The galaxy model takes over here: createGalaxy (radius 15000) with the
    // seed, load the galaxy with its queens and resource ships into
    // GameState, choose the first system whose first planet has more than
    // two moons (with mode_flag the first with a red 255, green >= 150 sun),
    // empty the system's queen list and add the queens below to it (handing
    // them to the galaxy), make the system's mission data and make it current.
    logMessage("TEST BATTLE GALAXY NOT CREATED (SEED %d): NO GALAXY GENERATOR YET", seed);
    profile.currentMissionType = 4;
    releaseTestBattleQueens();
    heldQueens() = createTestBattleQueens(profile, GameSettings::instance().numOfTestQueens);
    return false;
}

std::vector<GalaxyQueen*> testBattleQueens() {
    std::vector<GalaxyQueen*> queens;
    for (const std::unique_ptr<GalaxyQueen>& queen : heldQueens()) {
        queens.push_back(queen.get());
    }
    return queens;
}

void releaseTestBattleQueens() {
    for (std::unique_ptr<GalaxyQueen>& queen : heldQueens()) {
        queen->releaseIcon();
    }
    heldQueens().clear();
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
    // A profile that never designed a mothership flies the example one.
    giveExampleMothership(*profile);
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
