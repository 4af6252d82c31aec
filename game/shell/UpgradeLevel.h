#pragma once
// One row of a level table of the difficulty balance: a rank-upgrade level, a
// drone level or a fortification level. Every field starts at -1; each table
// fills only the fields it uses (a field the table uses but the file lacks
// reads as 0), so -1 marks a field that means nothing for that table.

#include <cstdint>

namespace game {

struct UpgradeLevel {
    // Rank points for a rank upgrade, metal for a drone level.
    std::int32_t cost = -1;
    // Fortification levels: the strengths a repaired fortification gets.
    float extractionFortStrength = -1.0f;
    float defenceFortStrength = -1.0f;
    // Single-value rank upgrades: the new cap, count or speed.
    float value = -1.0f;
    // Drone levels: metal and fuel per drone, its fighting values, the count shown.
    float priceResource = -1.0f;
    float priceFuel = -1.0f;
    float defense = -1.0f;
    float attack = -1.0f;
    float range = -1.0f;
    std::int32_t count = -1;
    // The two build-area upgrades: the new columns and rows.
    float sizeX = -1.0f;
    float sizeY = -1.0f;

    bool operator==(const UpgradeLevel&) const = default;
};

}  // namespace game
