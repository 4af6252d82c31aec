/*
 * Keeps a queen listed in liveQueens from construction to destruction, and reports her death to
 * the galaxy side through an optional service.
 */
#include "game/battle/BattleQueen.h"

#include <algorithm>

#include "game/battle/BattleGlobals.h"
#include "game/battle/BattleServices.h"
#include "game/shell/UnitType.h"

namespace game {

BattleQueen::BattleQueen(GalaxyQueen* galaxyRecord) : record(galaxyRecord) {
    unitType = UNIT_ENEMY_QUEEN;
    aiMode = modeQueen;
    liveQueens.push_back(this);
}

// Erasing shifts the later entries, so a loop over liveQueens must not delete a queen while it
// holds iterators.
BattleQueen::~BattleQueen() { liveQueens.erase(std::remove(liveQueens.begin(), liveQueens.end(), this), liveQueens.end()); }

engine::Point BattleQueen::chooseAttackPosition(GameObject*, const std::vector<engine::Point>&,
                                                engine::Point groupSpawn) {
    attackPosition = groupSpawn;
    return attackPosition;
}

void BattleQueen::supply(float, GameObject*) {}

void BattleQueen::onKilled() {
    explode();
    // The service may be unset; the death then leaves the galaxy record unmarked.
    if (const auto& mark = battleServices().markQueenDestroyed) {
        mark(record);
    }
}

}  // namespace game
