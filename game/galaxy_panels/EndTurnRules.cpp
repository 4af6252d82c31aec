/*
 * Decides from gathered facts and plain numbers whether a turn may end, what a warp costs and
 * which hue the turn number gets, keeping no state of its own.
 */
#include "game/galaxy_panels/EndTurnRules.h"

#include <cmath>

#include "game/galaxy/GalaxyData.h"
#include "game/galaxy/GalaxyWeapon.h"

namespace game {

std::optional<EndTurnRefusal> warpPanelEndTurnRefusal(const EndTurnFacts& facts) {
    if (facts.motherShipName.size() < 3) {
        return EndTurnRefusal{"build mothership first", 3.0f};
    }
    if (facts.droneInFlight) {
        return EndTurnRefusal{"wait for the drone to reach its destination", 3.0f};
    }
    if (!facts.turnFinished) {
        return EndTurnRefusal{"wait for the previous turn to end", 3.0f};
    }
    if (facts.battlePromptShown) {
        return EndTurnRefusal{"resolve battle first", 3.0f};
    }
    // Construction alone does not hold up the turn; it takes a chosen warp target as well.
    if (facts.motherShipUnderConstruction && facts.warpTargetChosen) {
        return EndTurnRefusal{"mothership is under construction", 2.0f};
    }
    return std::nullopt;
}

bool droneStillFlying(const GalaxyData& galaxy) {
    for (const GalaxyWeapon* weapon : galaxy.weapons) {
        if (weapon != nullptr && weapon->type == GalaxyWeaponDrone && !weapon->dockedApproach) {
            return true;
        }
    }
    return false;
}

bool turnPanelAcceptsRelease(float now, float lastEndTurn) { return now - lastEndTurn >= turnPanelRepeatSeconds; }

// From (0, 0) to (30, 40) the distance is 50, so the warp costs 10.
float warpFuelCost(engine::Point from, engine::Point to) { return std::hypot(to.x - from.x, to.y - from.y) / 5.0f; }

int turnNumberHue(int32_t turnCount, int32_t turnCap) {
    if (turnCap == 0) {
        return 60;
    }
    // Turn 25 of 100 gives 75. The result is not clamped: a count beyond the cap goes above 120.
    return static_cast<int>(60.0f + 60.0f * static_cast<float>(turnCount) / static_cast<float>(turnCap));
}

}  // namespace game
