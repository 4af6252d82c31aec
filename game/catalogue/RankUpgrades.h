#pragma once
// The rank upgrades the player buys with rank points (one is earned per
// rank): another fleet slot, more fortified systems, more drones, more
// resource storage and faster construction. Each upgrade type has a level
// table in the difficulty balance (rankUpgradeTable): row i is level i + 1,
// with its cost in rank points and the value it grants. The profile keeps the
// levels bought and the values granted. Pure rules on the profile; the rank
// badge's menu shows them.

#include <array>
#include <cstdint>

namespace game {

class PlayerProfile;

// One row of the rank-upgrade menu, top to bottom.
struct RankUpgradeMenuRow {
    int type;
    const char* title;
    const char* tooltip;
    const char* icon;
    int buttonTag;
};

inline constexpr std::size_t rankUpgradeMenuRowCount = 5;

// Fleet slots (0), fortified systems (6), drone cap (7), resource storage (1),
// construction speed (8).
const std::array<RankUpgradeMenuRow, rankUpgradeMenuRowCount>& rankUpgradeMenuRows();
// The row of a type; null for a type the menu does not offer.
const RankUpgradeMenuRow* findRankUpgradeRow(int type);

// The profile's count of levels bought of a type the menu offers; null for
// any other type.
int32_t* rankUpgradeLevel(PlayerProfile& profile, int type);

// The experience gathered toward the next rank, 0 to 1 (more once the rank-up
// is due); 0 while the cap is not above 0.
float experienceShare(const PlayerProfile& profile);

enum class RankPurchase {
    Bought,
    NotEnoughPoints,
    // Every level is bought already (or the type has no levels at all).
    AllBought,
};

// Buys the next level of a type: its cost comes off the rank points (never
// below 0), the level count grows and the level's value is granted (whole
// numbers but the construction speed; a new fleet-slot count also opens the
// slots below it). Nothing changes unless the answer is Bought.
RankPurchase buyRankUpgrade(PlayerProfile& profile, int type);

}  // namespace game
