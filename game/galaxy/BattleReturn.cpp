/*
 * Brings the fleet back to the galaxy map and settles what the battle left behind. afterBattle()
 * pays out pending fuel and metal, then either makes fleeing queens retreat or, when the player
 * fled, picks a system with chooseRetreatSystem() and starts the flight with retreatTo(). The
 * profile's retreat flag links these steps: it selects the branch and also tells retreatTo()
 * whether to set the experience cost. The campaign is saved at the end, once the outcome has been
 * applied.
 */
#include "game/galaxy/BattleReturn.h"

#include <cmath>
#include <limits>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "game/galaxy/GalaxyData.h"
#include "game/galaxy/GalaxyQueen.h"
#include "game/galaxy/GalaxyTurnFlow.h"
#include "game/galaxy/PlayerWarp.h"
#include "game/galaxy/StarSystemData.h"
#include "game/shell/DifficultyBalance.h"
#include "game/shell/PlayerProfile.h"

namespace game {

using engine::logMessage;

StarSystemData* chooseRetreatSystem(GalaxyTurnFlow& flow) {
    StarSystemData* at = flow.currentSystem;
    if (at == nullptr || at->neighbours.empty() || flow.galaxy() == nullptr) {
        logMessage("ERROR! NO SYSTEM TO RETREAT TO, THE FLEET STAYS");
        return nullptr;
    }
    // The flow must have a player by now; afterBattle() checks that before it calls.
    const PlayerProfile& player = *flow.player();
    const StarSystemData* previous = nullptr;
    if (player.previousSystemId > 0) {
        logMessage("PLAYER RETREATING TO: %d", player.previousSystemId);
        previous = flow.galaxy()->systemById(player.previousSystemId);
    }
    if (previous == nullptr) {
        logMessage("PLAYER HAS NO PREVIOUS SYSTEM");
        // The list was found not empty above, so the remainder never divides by zero.
        return at->neighbours[static_cast<std::size_t>(engine::gameRand()) % at->neighbours.size()];
    }
    StarSystemData* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    // If the previous system is itself a neighbour, its distance is 0 and it wins. On a tie the
    // earlier neighbour stays, because the comparison is strict.
    for (StarSystemData* neighbour : at->neighbours) {
        const float d = std::hypot(neighbour->position.x - previous->position.x,
                                   neighbour->position.y - previous->position.y);
        if (d < best) {
            best = d;
            nearest = neighbour;
        }
    }
    return nearest;
}

void retreatTo(GalaxyTurnFlow& flow, PlayerWarp& warp, StarSystemData& target) {
    PlayerProfile& player = *flow.player();
    logMessage("PLAYER RETREATING ROM: %d   TO: %d", flow.currentSystem ? flow.currentSystem->systemId : -1,
               target.systemId);
    // Keeps both start times above zero even when the window clock still reads 0.
    const float now = flow.windowClock > 0.0f ? flow.windowClock : 1e-6f;
    flow.turnToTargetStart = now;
    flow.moveStartTime = now;
    flow.warpTarget = &target;
    warp.moveTargetPoint = PlayerWarp::arrivalPoint(target, player.galaxyPosition);
    warp.moveStartPoint = player.galaxyPosition;
    const engine::Point d = warp.moveTargetPoint - warp.moveStartPoint;
    const float length = std::hypot(d.x, d.y);
    // A target at the fleet's own position keeps the old heading and avoids a division by zero.
    if (length > 0.0f) {
        player.fleetMarkerRotation = mapHeading({d.x / length, d.y / length});
    }
    // Assigned, not added, so it replaces any pending value. After a forced retreat the flag is
    // still set and the battle's own experience result stays untouched.
    if (!player.retreated) {
        player.pendingXp = difficultyBalance().RETREAT_XP_COST;
    }
    warp.straightMove = true;
    warp.arrivalFacingStart = -1.0f;
}

bool afterBattle(GalaxyTurnFlow& flow, PlayerWarp& warp) {
    GalaxyData* galaxy = flow.galaxy();
    PlayerProfile* player = flow.player();
    if (galaxy == nullptr || player == nullptr) {
        return false;
    }
    // Done first because the branch for queens that fled reads the current system's queen list.
    galaxy->assignQueensToSystems();
    logMessage("AFTER BATTLE");
    // Experience is only logged here and stays pending, unlike fuel and metal below, which are
    // zeroed so that they cannot be paid twice.
    if (player->pendingXp != 0.0f) {
        logMessage("XP_TO_ADD: %f", static_cast<double>(player->pendingXp));
    }
    if (player->pendingFuel > 0.0f) {
        logMessage("FUEL_TO_ADD: %f", static_cast<double>(player->pendingFuel));
        player->addFuel(player->pendingFuel);
        player->pendingFuel = 0.0f;
    }
    if (player->pendingResources > 0.0f) {
        logMessage("RESOUREC_TO_ADD: %f", static_cast<double>(player->pendingResources));
        player->addResources(player->pendingResources);
        player->pendingResources = 0.0f;
    }
    bool fled = false;
    if (!player->retreated) {
        if (flow.currentSystem != nullptr) {
            // Works on a copy, so the loop stays valid even if a retreat changes the system's own
            // list.
            const std::vector<GalaxyQueen*> queens = flow.currentSystem->queens;
            for (auto at = queens.rbegin(); at != queens.rend(); ++at) {
                if ((*at)->health > 0.0f && (*at)->queenRetreated > 0.0f) {
                    (*at)->retreat();
                }
            }
        }
    } else {
        if (StarSystemData* target = chooseRetreatSystem(flow)) {
            retreatTo(flow, warp, *target);
            fled = true;
        }
        // Cleared only after retreatTo(), which would otherwise charge a forced retreat as a
        // chosen one. It is cleared even when no system was found, so the retreat is not tried
        // again on the next return.
        player->retreated = false;
    }
    player->showBattlePrompt = false;
    // Saved last, so the emptied pending amounts and the cleared flag are stored together with the
    // payout.
    flow.saveCampaign();
    return fled;
}

}  // namespace game
