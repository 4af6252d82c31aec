/*
 * Plans one turn for the queen fleets, a fleet being the queens standing in one system.
 * runQueenStrategy visits the systems in shuffled order and judges each fleet by its front queen.
 * A fleet that has arrived on a metal system may go through trySplit, evolve and grow, in that
 * order, where a split rules out the other two; a fleet not yet there goes to moveOn. Moves change
 * the systems' queen lists during the run, so later systems see the results of earlier ones, and
 * queenHeadingHere makes the run skip a system.
 */
#include "game/galaxy/QueenStrategy.h"

#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "game/galaxy/GalaxyData.h"
#include "game/galaxy/GalaxyQueen.h"
#include "game/galaxy/GalaxyShuffle.h"
#include "game/galaxy/StarSystemData.h"
#include "game/shell/DifficultyBalance.h"
#include "game/shell/GameModes.h"
#include "game/shell/PlayerProfile.h"

namespace game {

using engine::logMessage;

namespace {

float drawFraction() {
    // A draw of 16384 gives about 0.5.
    return static_cast<float>(engine::gameRand()) / 32767.0f;
}

int32_t fleetSize(const StarSystemData& system) {
    return static_cast<int32_t>(system.queens.size());
}

bool isExtractionFort(const StarSystemData& system) {
    return system.fortificationType == FortificationExtraction;
}

// Counts systems holding a fleet, not queens: three queens in one system add 1. A fleet on a metal
// system counts only where an extraction fort stands.
int attackingFleets(const GalaxyData& galaxy) {
    int count = 0;
    for (const StarSystemData* system : galaxy.systems) {
        if (system->queens.empty()) {
            continue;
        }
        if (!system->isMetalSystem() || isExtractionFort(*system)) {
            ++count;
        }
    }
    return count;
}

void logFleet(const StarSystemData& system) {
    for (const GalaxyQueen* queen : system.queens) {
        logMessage("QUEEN: %d  ARRIVED_AT_TARGET: %d  TARGET_SYS: %d", queen->queenId, queen->arrivedAtTargetTurn,
                   queen->targetSystemId);
    }
}

// True when the fleet split (and so neither evolves nor grows this run).
bool trySplit(GalaxyData& galaxy, StarSystemData& system, const PlayerProfile& player, float splitChance,
              int attackCap, float splitAtStart) {
    // Drawn before the cap is looked at, so the number of draws does not depend on how many fleets
    // attack.
    float d = drawFraction();
    logMessage("split_prob: %f", static_cast<double>(d));
    const int attacking = attackingFleets(galaxy);
    logMessage("TOTAL NUMBER OF ATTACKING QUEENS: %d", attacking);
    if (attacking >= attackCap) {
        logMessage("TOO MANY ATTACKING FLEETS: %d", attacking);
        // No chance up to 1 is greater than 1, so this blocks the split through the ordinary test
        // below.
        d = 1.0f;
    }
    if (!(splitChance > d)) {
        return false;
    }
    logMessage("SPLITTING QUEEN FLEET AT: %s!  WATI: %d  PROB: %f", system.name.c_str(), 1,
               static_cast<double>(splitAtStart));
    // The last queen's route sets one destination for the whole group that leaves.
    GalaxyQueen* last = system.queens.back();
    StarSystemData* destination = last->computeRoute(last->targetSystem);
    const int32_t n = fleetSize(system);
    // Gives 1 to n - 1, so the split never asks the whole fleet to leave: with n = 3 it is 1 or 2.
    // A fleet of one would mean a remainder by zero, which the caller rules out by requiring more
    // than one queen.
    const int32_t k = 1 + engine::gameRand() % (n - 1);
    logMessage("SPLIT: %d QUEENS FROM: %d", k, n);
    GalaxyQueen* taken = nullptr;
    bool moved = false;
    for (int32_t i = 0; i < k && !system.queens.empty(); ++i) {
        taken = system.queens.back();
        taken->arrivedAtTargetTurn = player.turnCount;
        logMessage("SPLIT_QUEEN SYS_QUEENS: %d", fleetSize(system));
        if (destination != nullptr && fleetSize(*destination) < maxQueenFleetClass && taken->currentSystem != nullptr) {
            taken->moveTo(destination);
            moved = true;
        } else {
            // A queen that cannot leave stays where it is; the next one would be the same.
            break;
        }
    }
    // Reporting no split leaves evolution and growth open to the fleet this turn.
    if (!moved || taken == nullptr) {
        return false;
    }
    // The old target is wiped before a new one is chosen, with -1 standing for not arrived and for
    // no system. The choice is then passed on to the queens sharing her system.
    taken->arrivedAtTargetTurn = -1;
    taken->targetSystem = nullptr;
    taken->targetSystemId = -1;
    taken->chooseTarget(true);
    taken->shareTargetWithSystemQueens();
    logMessage("AFTER SPLIT CLEANUP AND TARGET DETERMINATION");
    return true;
}

void evolve(StarSystemData& system) {
    // Works on a copy, because replacing a queen can change the system's own list and would break
    // iterators into it.
    const std::vector<GalaxyQueen*> fleet = system.queens;
    for (auto at = fleet.rbegin(); at != fleet.rend(); ++at) {
        (*at)->replaceInPlace();
    }
    logMessage("EVOLVING QUEEN FLEET AT: %s", system.name.c_str());
    logMessage("QUEEN ARRIAVAL STATES AFTER EVOLUTION");
    logFleet(system);
}

void grow(StarSystemData& system, float growChance) {
    // Without an extraction fort the limit is 0 and any chance from 0 up succeeds, with no draw
    // made. With a fort the limit runs up to 2, so a chance of 0.5 succeeds for about a quarter of
    // evenly spread draws.
    const float limit = isExtractionFort(system) ? 2.0f * drawFraction() : 0.0f;
    logMessage("queen fleet increase prob: %f   increase_limit: %f", static_cast<double>(limit),
               static_cast<double>(growChance));
    if (!(growChance >= limit)) {
        return;
    }
    GalaxyQueen* first = system.queens.front();
    logMessage("QUEEN FLEET STATE BEFORE SIZE INCREASE  NUM: %d", fleetSize(system));
    logFleet(system);
    // Null when the system has reached its own spawn limit; the fleet then stays as it was.
    if (GalaxyQueen* grown = system.spawnQueen()) {
        grown->currentSystem = first->currentSystem;
    }
    // spawnQueen has let the new queen choose a target of her own; sharing brings her in line with
    // the fleet.
    first->shareTargetWithSystemQueens();
    logMessage("INCREASING QUEEN FLEET SIZE AT: %s   ARRIVED_AT_SYS: %d", system.name.c_str(),
               first->arrivedAtTargetTurn);
    logMessage("QUEEN FLEET STATE AFTER SIZE INCREASE  NUM: %d", fleetSize(system));
    logFleet(system);
}

void moveOn(StarSystemData& system) {
    GalaxyQueen* q = system.queens.front();
    if (q->currentSystem == nullptr) {
        return;
    }
    q->chooseTarget(false);
    // The whole fleet copies the front queen's target and arrival state, so it stays together even
    // when the move below does not happen.
    for (GalaxyQueen* queen : system.queens) {
        queen->targetSystem = q->targetSystem;
        queen->targetSystemId = q->targetSystemId;
        queen->targetType = q->targetType;
        queen->arrivedAtTargetTurn = q->arrivedAtTargetTurn;
    }
    StarSystemData* next = q->computeRoute(q->targetSystem);
    // A fleet enters only an empty system, so two fleets do not merge on the way.
    if (next == nullptr || !next->queens.empty()) {
        return;
    }
    logMessage("MOVING QUEEN FLEET FROM %s TO %s", system.name.c_str(), next->name.c_str());
    while (!system.queens.empty()) {
        const std::size_t before = system.queens.size();
        system.queens.back()->moveTo(next);
        // A queen that did not leave would be last again in the next round, so without this test
        // the loop would never end.
        if (system.queens.size() == before) {
            break;
        }
    }
}

}  // namespace

void runQueenStrategy(GalaxyData& galaxy, const PlayerProfile& player) {
    // A copy is shuffled, so the galaxy's own order of systems stays as it is.
    std::vector<StarSystemData*> order = galaxy.systems;
    shuffleWithDraws(order, engine::threadRandom());
    const DifficultyBalance& balance = difficultyBalance();
    // The cast rounds the cap down: a minimum of 2 and a maximum of 7 at a ramp of 0.5 give 4.5,
    // so 4.
    const int attackCap = static_cast<int>(
        static_cast<float>(balance.MAX_NUMBER_OF_ATTACKING_QUEEN_FLEETS_MIN) +
        static_cast<float>(balance.MAX_NUMBER_OF_ATTACKING_QUEEN_FLEETS_MAX -
                           balance.MAX_NUMBER_OF_ATTACKING_QUEEN_FLEETS_MIN) *
            difficultyRamp);
    const float splitChance =
        balance.QUEEN_FLEET_SPLIT_PROBABILITY_AT_START +
        (balance.QUEEN_FLEET_SPLIT_PROBABILITY_MAX - balance.QUEEN_FLEET_SPLIT_PROBABILITY_AT_START) * difficultyRamp;
    logMessage("SPLIT_PROB_MIN: %f SPLIT_PROB_MAX: %f SPLIT_PROB_CURRENT: %f",
               static_cast<double>(balance.QUEEN_FLEET_SPLIT_PROBABILITY_AT_START),
               static_cast<double>(balance.QUEEN_FLEET_SPLIT_PROBABILITY_MAX), static_cast<double>(splitChance));
    logMessage("SAFE_TURNS_AMOUNT: %d  MAX_NUM_OF_ATTACKING: %d MIN_NUM_OF_ATTACKING_QUEENS: %d  CURRENT_ATTACK_CAP: %d",
               balance.SAFE_TURNS_COUNT, balance.MAX_NUMBER_OF_ATTACKING_QUEEN_FLEETS_MAX,
               balance.MAX_NUMBER_OF_ATTACKING_QUEEN_FLEETS_MIN, attackCap);
    // Cleared for all systems in a pass of its own; clearing inside the main loop could wipe a
    // mark set earlier in the same run.
    for (StarSystemData* system : galaxy.systems) {
        system->queenHeadingHere = false;
    }
    for (StarSystemData* system : order) {
        if (system->queenHeadingHere) {
            logMessage("SKIPPING SYSTEM : %s", system->name.c_str());
            continue;
        }
        if (system->queens.empty()) {
            continue;
        }
        const GalaxyQueen* q = system->queens.front();
        // Worked out once, before any step. Evolution may replace the front queen, so q must not
        // be read again further down.
        const bool atTarget = q->arrivedAtTargetTurn >= 0 && system->isMetalSystem();
        bool split = false;
        if (atTarget && fleetSize(*system) >= maxQueenFleetClass && fleetSize(*system) > 1) {
            split = trySplit(galaxy, *system, player, splitChance, attackCap,
                             balance.QUEEN_FLEET_SPLIT_PROBABILITY_AT_START);
        }
        // The draw stands first in the condition, so each fleet visited uses one whether or not it
        // may evolve.
        if (drawFraction() <= balance.QUEEN_EVOLUTION_PROBABILITY_PER_TURN && atTarget && !split) {
            evolve(*system);
        }
        // The list is looked at again because the steps above may have changed it.
        if (!system->queens.empty() && fleetSize(*system) < maxQueenFleetClass && atTarget && !split) {
            grow(*system, balance.QUEEN_FLEET_SIZE_INCREASE_PROBABILITY_PER_TURN);
        }
        bool blocked = false;
        if (!system->drones.empty()) {
            logMessage("DRONE BLOCKS QUEEN MOVEMENT AT: %s", system->name.c_str());
            blocked = true;
        }
        if (isExtractionFort(*system)) {
            logMessage("EXTRACTOR FORT BLOCKS QUEEN MOVEMENT AT: %s", system->name.c_str());
            blocked = true;
        }
        if (!blocked && !atTarget && !system->queens.empty()) {
            moveOn(*system);
        }
    }
}

}  // namespace game
