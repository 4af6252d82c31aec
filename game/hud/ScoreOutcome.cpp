/*
 * Copies a battle's result into a plain record and later writes that record into the profile and
 * the star system. recordBattleForScore needs the layer and its objects alive; applyContinue needs
 * just the record. The queen's id joins the two halves, as the battle's queen objects are not
 * reached again. Destroyer health goes to the profile while recording, but design damage states
 * wait for applyContinue.
 */
#include "game/hud/ScoreOutcome.h"

#include <cmath>
#include <vector>

#include "engine/base/Log.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/GameLayer.h"
#include "game/battle/ShipDesign.h"
#include "game/battle/SpaceShip.h"
#include "game/galaxy/GalaxyQueen.h"
#include "game/galaxy/StarSystemData.h"
#include "game/shell/AchievementStore.h"
#include "game/shell/DifficultyBalance.h"
#include "game/shell/GameModes.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/UnitType.h"
#include "game/units/EnemyQueen.h"
#include "game/units/QueenReactor.h"

namespace game {

using engine::logMessage;

ScoreRecord recordBattleForScore(const GameLayer* layer, PlayerProfile* profile, int32_t outcome, int32_t gameMode) {
    ScoreRecord record;
    // Set before the layer is tested, so a record without a layer still tells the outcome and
    // mode.
    record.outcome = outcome;
    record.gameMode = gameMode;
    if (layer == nullptr) {
        return record;
    }
    record.kills = layer->destroyedEnemyShips;
    record.shipsLost = layer->destroyersLost;
    record.cloudColorId = layer->system.gasCloudColorId;
    if (profile == nullptr || outcome != battleOutcomeVictory) {
        logMessage("DONT SAVE SHIP DAMAGE STATES");
        return record;
    }
    std::vector<FrigateHealth> destroyers;
    for (const GameObject* object : layer->objects) {
        const auto* ship = dynamic_cast<const SpaceShip*>(object);
        if (ship != nullptr && object->unitType == UNIT_FRIGATE_SHIP) {
            destroyers.push_back(FrigateHealth{ship->fleetSlot, ship->health, ship->maxHealth});
        }
    }
    profile->storeFrigateStates(destroyers);
    for (const GameObject* object : layer->objects) {
        const auto* queen = dynamic_cast<const EnemyQueen*>(object);
        if (queen == nullptr || queen->record == nullptr) {
            continue;
        }
        // A queen's health is that of her first reactor; one with no reactors counts as zero.
        const float reactorHealth = queen->reactors.empty() ? 0.0f : queen->reactors.front()->health;
        // Written as a negated comparison so that NaN counts as dead too. A queen flagged dead
        // with 40 left in the reactor is recorded as 0, though the log below shows 40.
        const bool dead = queen->isDead || !(reactorHealth > 0.0f);
        record.queenHealth[queen->record->queenId] = dead ? 0.0f : reactorHealth;
        logMessage("QUEEN HEALTH SET TO: %f", static_cast<double>(reactorHealth));
    }
    return record;
}

int32_t retreatExperience(int32_t gameMode) {
    return gameMode == gameModeConquest ? static_cast<int32_t>(difficultyBalance().RETREAT_XP_COST) : 0;
}

void applyContinue(const ScoreRecord& record, PlayerProfile& profile, StarSystemData* system) {
    if (record.outcome == battleOutcomeRetreat) {
        if (record.gameMode == gameModeConquest) {
            profile.pendingXp = static_cast<float>(retreatExperience(record.gameMode));
        } else {
            const float cost = difficultyBalance().RETREAT_METAL_COST;
            logMessage("DECREASE RESOURCES FROM RETREAT: %f", static_cast<double>(cost));
            // The absolute value makes the balance figure a charge whichever sign it is written
            // with.
            profile.spendResources(std::fabs(cost));
            profile.pendingXp = 0.0f;
        }
        profile.retreated = true;
    } else if (record.outcome == battleOutcomeDefeat) {
        // A defeat charges nothing here; it just sets the flag. A victory outside conquest matches
        // no branch and writes nothing.
        profile.retreated = true;
    } else if (record.outcome == battleOutcomeVictory && record.gameMode == gameModeConquest) {
        for (ShipDesign* design : profile.fleetShipList) {
            if (design != nullptr && !design->saveDamageState(&profile)) {
                // One design that fails to save is logged and the rest are still tried.
                logMessage("DAMAGE STATE NOT SAVED: %s", design->filePath.c_str());
            }
        }
        if (system != nullptr) {
            for (GalaxyQueen* queen : system->queens) {
                const auto found = record.queenHealth.find(queen->queenId);
                // A queen of the system missing from the record counts as zero. A health above
                // zero is unexpected after a victory, so it is logged, yet still stored.
                const float health = found != record.queenHealth.end() ? found->second : 0.0f;
                if (health > 0.0f) {
                    logMessage("ERROR! QUEENIN HEALTH EI OLE 0, mutta SILTI PELAJAA VOITTI PELIN! MIKSI??");
                }
                queen->health = health;
                queen->deathTime = 0.0f;
                queen->deathStarted = false;
                logMessage("QUEEN HEALTH SAVED AT: %f", static_cast<double>(health));
            }
        }
    }
}

int countVeteranVictory() {
    const int count = AchievementStore::instance().countToward(
        "VETERAN", difficultyBalance().ACHIEVEMENT_VETERAN_TARGET, GameState::instance().steamAvailable);
    logMessage("STEAM ACHIEVEMENT VETERAN: %d", count);
    return count;
}

}  // namespace game
