/*
 * Keeps the titles and display flags of the statistics in a constant table and hands out pointers
 * into it, which stay valid for the whole run.
 */
#include "game/catalogue/PartStat.h"

#include <array>

namespace game {

namespace {

// Indexed by PartStat, so the rows must keep the enum's order: row 9 is the mass, the one
// statistic where smaller is better.
constexpr std::array<PartStatText, partStatCount> texts = {{
    {"damage", "damage", false, false},
    {"fire rate", "fire rate", true, false},
    {"field of fire", "field of fire", false, false},
    {"range", "range", false, false},
    {"missile count", "missile count", false, false},
    {"shield strength", "shield strength", false, false},
    {"recharge rate", "recharge rate", true, false},
    {"shield arc", "arc", false, false},
    {"armor strength", "strength", false, false},
    {"mass efficiency", "mass", false, true},
    {"thrust", "thrust", false, false},
    {"power gen.", "power gen.", false, false},
}};

}  // namespace

const PartStatText* partStatText(int32_t stat) {
    if (stat < 0 || stat >= partStatCount) {
        return nullptr;
    }
    return &texts[static_cast<std::size_t>(stat)];
}

}  // namespace game
