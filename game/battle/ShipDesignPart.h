#pragma once
// One placed module of a ship design or of an enemy strain: what part of the
// player's catalogue it is, where it sits and how it is turned, and the values
// copied from the catalogue entry when the record is made. Ship designs own
// their records; an enemy strain owns the records built from its turret
// placements. Battle modules keep a pointer to the record they were built
// from. Plain data; the design file reader lives with ShipDesign, the
// pulses' movement in PowerLinePulse.cpp.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "game/battle/PowerLinePulse.h"

namespace game {

class ShipDesignPart {
public:
    // Takes the next serial number (the counter advances by 2; the first
    // record gets 2).
    ShipDesignPart();
    ShipDesignPart(const ShipDesignPart&) = delete;
    ShipDesignPart& operator=(const ShipDesignPart&) = delete;

    // UNIT_TYPE of the module (14, 15, 17, 18, 21, 27, 28 or 29).
    int32_t unitType = 0;
    // Part number in the player's catalogue.
    int32_t partId = 0;
    // Centre of the module: design coordinates, or sprite coordinates on a strain.
    engine::Point position;
    // Degrees.
    float rotation = 0.0f;
    // Firing arc in degrees, from the catalogue entry.
    float fieldOfView = -20.0f;
    float range = 1000.0f;
    // Process-wide unique; links battle modules to armour-group members.
    int32_t serial = 0;
    // PartSize code, and the copy handed to the battle module.
    int32_t sizeCode = 0;
    int32_t moduleSizeCode = 0;
    bool playerControlled = false;
    std::string title = "TURRET TITLE";
    // Index of the part in its design file ("part_%d"), -1 when not from a file.
    int32_t partCounter = -1;
    // Armour group of an armour module, -1 for none, and the group's health:
    // as stored, during a battle, and at most.
    int32_t absorberGroupId = -1;
    float groupHealthStored = 0.0f;
    float groupHealthLive = 0.0f;
    float groupHealthMax = 0.0f;
    // Build-grid squares (column, row) the module occupies.
    std::vector<engine::Point> squares;
    // The module's power line.
    std::vector<engine::Point> powerLine;
    // Pulses running along the power line (updatePowerLine).
    std::vector<PowerLinePulse> pulses;
};

}  // namespace game
