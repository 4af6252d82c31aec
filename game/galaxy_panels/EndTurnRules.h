#pragma once
// The plain rules behind the galaxy map's end-turn panels: the warp panel's
// refusals in their order, the turn panel's 2 s guard, the fuel a warp to a
// point would cost and the hue of the turn number. No GL, no window: the
// panels gather the facts and show what these decide.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/base/Geometry.h"

namespace game {

class GalaxyData;

// What the warp panel checks before it ends a turn.
struct EndTurnFacts {
    std::string motherShipName;
    // A drone that has not yet come within reach of its parking slot.
    bool droneInFlight = false;
    bool turnFinished = true;
    bool battlePromptShown = false;
    bool motherShipUnderConstruction = false;
    // A warp target has been chosen (turn-to-target start above 0).
    bool warpTargetChosen = false;
};

struct EndTurnRefusal {
    std::string message;
    float seconds = 3.0f;
};

// The first refusal that applies, or none: no mothership (a name shorter
// than three characters), a drone still flying, the previous turn still
// playing, the battle prompt open, the mothership under construction with a
// warp target chosen.
std::optional<EndTurnRefusal> warpPanelEndTurnRefusal(const EndTurnFacts& facts);

// Whether any drone of the galaxy has not reached its parking slot yet.
bool droneStillFlying(const GalaxyData& galaxy);

// The turn panel's guard: a release counts once 2 s of menuClock passed since
// the panel last ended a turn.
inline constexpr float turnPanelRepeatSeconds = 2.0f;
bool turnPanelAcceptsRelease(float now, float lastEndTurn);

// Fuel of a warp from the fleet to a map point: a fifth of the distance.
float warpFuelCost(engine::Point from, engine::Point to);

// The turn number's hue: 60 (yellow) at the first turn to 120 (green) at the
// cap; 60 for a cap of 0.
int turnNumberHue(int32_t turnCount, int32_t turnCap);

}  // namespace game
