// Where galaxy queens come from on the map: spawned in a system (the hive,
// the strategy, the first queens of a campaign, a replacement), generated at
// a system, and loaded queens put back into their systems.
#include <chrono>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "game/galaxy/GalaxyData.h"
#include "game/galaxy/GalaxyMapHost.h"
#include "game/galaxy/GalaxyQueen.h"
#include "game/galaxy/QueenGeneration.h"
#include "game/galaxy/StarSystemData.h"
#include "game/graphics/EnemyShapeLibrary.h"
#include "game/gui/MenuClock.h"
#include "game/shell/GameModes.h"
#include "game/shell/PlayerProfile.h"

namespace game {

using engine::logMessage;

namespace {

// The queen types a spawned queen may have at the player's turn, in order.
std::vector<int32_t> spawnTypesAtTurn(int32_t turn) {
    // The type is picked by index, so the order within each list matters: swapping entries would
    // change which queen a given draw produces.
    if (turn <= 15) {
        return {5};
    }
    if (turn <= 24) {
        return {5, 7};
    }
    if (turn <= 34) {
        return {5, 7, 6};
    }
    return {5, 6, 7, 8};
}

float clampScore(float score) {
    // fmax returns its other operand for not a number, so such a score becomes 1.
    return std::fmin(std::fmax(score, 1.0f), 100.0f);
}

}  // namespace

// Creates a queen here with a score drawn from a range that widens with difficultyRamp. Returns
// null when the system has no galaxy or is full, so callers must check.
GalaxyQueen* StarSystemData::spawnQueen() {
    if (owningGalaxy == nullptr) {
        logMessage("SYSTEM %s BELONGS TO NO GALAXY: NO QUEEN SPAWNED", name.c_str());
        return nullptr;
    }
    const float d = difficultyRamp;
    // A ramp of 0 gives 1 to 1, 0.5 gives 11 to 50.5 and 1 gives 21 to 100.
    const float low = clampScore(20.0f * d + 1.0f);
    const float high = clampScore(99.0f * d + 1.0f);
    const std::vector<int32_t> types = spawnTypesAtTurn(currentPlayer != nullptr ? currentPlayer->turnCount : 0);
    // Tested before the draws, so a full system uses up no random numbers.
    if (static_cast<int>(queens.size()) >= maxSpawnedQueensPerSystem) {
        return nullptr;
    }
    engine::RandomGenerator& random = engine::threadRandom();
    const float score = random.nextBetween(low, high);
    const int32_t queenType = types[static_cast<std::size_t>(random.next()) % types.size()];

    // The score loses its fraction here: 37.9 is generated as 37.
    GalaxyQueen* queen = owningGalaxy->createQueenAtSystem(static_cast<int>(score), queenType, *this);
    queen->loadIcon();
    queen->spawnTime = menuClock;
    if (GalaxyMapHost* host = galaxyMapHost()) {
        host->addMapObject(*queen);
    }
    queen->chooseTarget(false);
    queen->mapAlpha = 1.0f;
    queen->appearanceTime = menuClock;
    return queen;
}

// Builds the queen and enters her in both the system's fleet and the galaxy's list. Target, icon
// sprite and map object are left to the caller, as spawnQueen shows.
GalaxyQueen* GalaxyData::createQueenAtSystem(int score, int queenType, StarSystemData& system) {
    auto* queen = new GalaxyQueen();
    queen->owningGalaxy = this;
    queen->position = system.position;
    queen->moveStartPosition = system.position;
    queen->originPosition = system.position;
    queen->currentSystem = &system;
    if (PlayerProfile* player = currentPlayer) {
        // The queen takes the count as it stood before the increase. Without a profile her number
        // keeps its initial value.
        queen->queenNumber = player->queensCreated;
        player->queensCreated += 1;
    }
    queen->fleetSize = 1;
    queen->fleetFuel = 1;
    queen->queenType = queenType;
    // Gives 10 to 29.
    queen->returnHomeCounter = engine::gameRand() % 20 + 10;
    queen->queenObjective = 0;
    system.addQueen(queen, true);

    // The shapes must be ready before generation reads them; doing it before the clock starts also
    // keeps loading out of the logged duration.
    ensureEnemyShapeLibrary();
    const auto started = std::chrono::steady_clock::now();
    generateGalaxyQueen(*queen, static_cast<float>(score));
    const auto took =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
    logMessage("CREATED QUEEN SCORE: %d DURATION: %ld ms", score, static_cast<long>(took));
    queens.push_back(queen);
    return queen;
}

// Second step after loading, which leaves currentSystem unset and targets known only by id.
void GalaxyData::placeQueens() {
    logMessage("INITING GALAXY QUEENS!");
    ensureEnemyShapeLibrary();
    for (GalaxyQueen* queen : queens) {
        if (queen->targetType == 1) {
            queen->targetSystem = systemById(queen->targetSystemId);
            if (queen->targetSystem == nullptr) {
                logMessage("QUEEN %d TARGETS SYSTEM %d, WHICH DOES NOT EXIST: NO TARGET", queen->queenId,
                           queen->targetSystemId);
            }
        }
        // The queens file stores no current system, so it is found again from the position.
        StarSystemData* nearest = nearestSystem(queen->position);
        if (nearest == nullptr) {
            logMessage("NO SYSTEM FOUND FOR QUEEN!");
            continue;
        }
        queen->currentSystem = nearest;
        nearest->addQueen(queen, true);
        // This only reports the crowding; the queen stays in the system.
        if (static_cast<int32_t>(nearest->queens.size()) >= 4) {
            logMessage("TOO MANY QUEENS ON SYSTEM!: %d", static_cast<int>(nearest->queens.size()));
        }
    }
}

}  // namespace game
