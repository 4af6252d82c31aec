#pragma once
// The statistics a player sets when researching a part, in the order the part
// generator's rows are kept, with the texts of their setting rows and result
// cells and how a result is written.

#include <cstdint>

namespace game {

enum PartStat : int32_t {
    PartStatDamage = 0,
    PartStatFireRate = 1,
    PartStatFieldOfFire = 2,
    PartStatRange = 3,
    PartStatMissileCount = 4,
    PartStatShieldStrength = 5,
    PartStatRechargeRate = 6,
    PartStatShieldArc = 7,
    PartStatArmorStrength = 8,
    PartStatMassEfficiency = 9,
    PartStatThrust = 10,
    PartStatPower = 11,
};
inline constexpr int partStatCount = 12;

struct PartStatText {
    // The setting row's title.
    const char* upgradeTitle;
    // The result cell's title.
    const char* valueTitle;
    // The cell shows one decimal ("%.1f") instead of a whole number ("%d").
    bool oneDecimal;
    // A smaller value is the better one.
    bool inverted;
};

// The texts of a statistic; null for a code outside 0 to 11.
const PartStatText* partStatText(int32_t stat);

}  // namespace game
