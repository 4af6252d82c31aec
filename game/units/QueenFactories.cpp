/*
 * Makes GalaxyQueen objects from a score and takes them apart again. A wave queen is built singly
 * from an order and belongs to the caller, while test queens are built in a numbered series and
 * handed to a galaxy and a star system. Both paths fill in the queen's fields first and generate
 * her from the score afterwards. The wave maker, the destroyer and the reward reader reach the
 * player profile through the services table filled at the end.
 */
#include "game/units/QueenFactories.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "game/battle/EnemyStrain.h"
#include "game/galaxy/GalaxyData.h"
#include "game/galaxy/GalaxyQueen.h"
#include "game/galaxy/QueenGeneration.h"
#include "game/galaxy/StarSystemData.h"
#include "game/graphics/EnemyShapeLibrary.h"
#include "game/shell/PlayerProfile.h"

namespace game {

using engine::logMessage;

GalaxyQueen* createWaveQueen(const WaveQueenOrder& order) {
    auto* queen = new GalaxyQueen();
    queen->fleetSize = order.fleetSize;
    queen->fleetFuel = order.fleetFuel;
    queen->missionType = order.missionType;
    queen->queenNumber = order.queenNumber;
    queen->queenType = order.queenType;
    // Generation draws on the shared shape library, so this has to come before it.
    ensureEnemyShapeLibrary();
    generateGalaxyQueen(*queen, order.score);
    queen->loadIcon();
    return queen;
}

void destroyGalaxyQueen(GalaxyQueen* queen) {
    if (queen == nullptr) {
        return;
    }
    queen->releaseIcon();
    delete queen;
}

QueenRewardFacts queenRewardFacts(const GalaxyQueen* queen) {
    QueenRewardFacts facts;
    if (queen != nullptr) {
        // A queen without a strain scores 0; for a null queen the facts stay as constructed.
        facts.strainScore = queen->queenStrain != nullptr ? queen->queenStrain->strainScore : 0.0f;
        facts.destroyedInBattle = queen->destroyedInBattle();
    }
    return facts;
}

std::vector<GalaxyQueen*> createTestBattleQueens(PlayerProfile& profile, int count, GalaxyData& galaxy,
                                                 StarSystemData& system) {
    logMessage("NUM_OF_QUEENS_TO_CREATE: %d  %d", count, count);
    static constexpr int32_t testQueenTypes[] = {5, 8, 6, 7};
    std::vector<GalaxyQueen*> queens;
    for (int i = 0; i < count; ++i) {
        auto* queen = new GalaxyQueen();
        queen->owningGalaxy = &galaxy;
        queen->fleetSize = 1;
        queen->fleetFuel = 1;
        queen->queenNumber = i;
        queen->missionType = 4;
        // The result is dropped, but the draw still advances the generator; without it, later
        // draws would give different numbers.
        engine::gameRand();
        // Also guards the table index: i = 3 takes type 7, i = 4 reads nothing.
        if (i < 4) {
            queen->queenType = testQueenTypes[i];
        }
        ensureEnemyShapeLibrary();
        generateGalaxyQueen(*queen, testBattleQueenScore);
        galaxy.queens.push_back(queen);
        system.addQueen(queen, true);
        queens.push_back(queen);
        profile.queensCreated += 1;
        logMessage("QUEEN_NUM %d CREATED", i);
    }
    return queens;
}

void registerGalaxyQueenServices() {
    ProfileServices& services = profileServices();
    services.createWaveQueen = createWaveQueen;
    services.destroyGalaxyQueen = destroyGalaxyQueen;
    services.queenRewardFacts = queenRewardFacts;
}

}  // namespace game
