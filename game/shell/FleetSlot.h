#pragma once
// One fleet slot of the player profile: slots 0 to 5 hold destroyers, slot
// 1000 the mothership. A slot says whether it is open, which design file it
// flies, how healthy its ship is and whether a ship is being built in it:
// no ship (health -1) -> under construction (health 0, start turn and
// duration set) -> built (health 1) -> damaged after battles -> repaired.
// A plain value record, copied freely.

#include <cstdint>
#include <string>
#include <string_view>

namespace game {

inline constexpr int32_t motherShipSlot = 1000;
inline constexpr int32_t destroyerSlotCount = 6;
// Object ids of loaded designs: the mothership's, and slot + 5003 for destroyers.
inline constexpr int32_t motherShipObjectId = 5023;
inline constexpr int32_t destroyerObjectIdBase = 5003;

struct FleetSlot {
    float healthRatio = -1.0f;
    bool open = false;
    int32_t slotNumber = -1;
    int32_t buildStartTurn = -1;
    int32_t buildDuration = -1;
    float buildCost = -1.0f;
    // Base name of the design file in the profile's SHIPS folder; "-" none.
    std::string shipFileName = "-";
    int32_t shipObjectId = -1;
    std::string shipIdString = "-";

    bool isUnderConstruction() const { return buildStartTurn >= 0; }
    // One turn of construction; on the last one the ship is whole and the
    // ship collection panel is told. A slot not being built is left alone.
    void advanceBuild();

    bool operator==(const FleetSlot&) const = default;
};

// Design file names come from the player file and end up in a path; only a
// plain base name may: not empty, no separators, no "..", no control
// characters. "-" (no design) passes.
bool isSafeShipFileName(std::string_view name);

}  // namespace game
