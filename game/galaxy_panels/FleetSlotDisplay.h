#pragma once
// How the fleet manager shows its slots, apart from the panel: the label
// under a slot (build progress "done/total", health "%", or "-") with its
// colour from red to green, the scale that fits the mothership's icon in the
// panel, and whether a fleet slot is still locked. Plain functions, no GL.

#include <cstdint>
#include <string>

#include "engine/base/Types.h"

namespace game {

struct FleetSlot;
class PlayerProfile;

struct SlotLabel {
    std::string text;
    engine::RgbColor color{255, 255, 255};
};

// The label of a slot at the profile's current turn.
SlotLabel fleetSlotLabel(const FleetSlot& slot, int32_t currentTurn);
// The mothership icon's scale for a picture of that size: 180 / width for a
// wide one, else 350 / height but never wider than 180.
float motherShipIconScale(float width, float height);
// Slot number n (fleet slot + 1) is locked while fewer slots are open.
bool isFleetSlotLocked(const PlayerProfile& profile, int32_t n);

}  // namespace game
