/*
 * Holds the menu's list of upgrades and the rules for paying for them. The other functions are
 * keyed by upgrade type: one finds the menu row, one finds the level counter in the profile, and
 * buyRankUpgrade joins that counter with the type's table to charge points and apply the new
 * value. The profile is changed in memory only; saving is left to the caller.
 */
#include "game/catalogue/RankUpgrades.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "game/shell/DifficultyBalance.h"
#include "game/shell/FleetSlot.h"
#include "game/shell/PlayerProfile.h"

namespace game {

namespace {

// The menu shows the rows from top to bottom in this order. The number closing each entry is the
// button tag that PlayerRankNode::widgetEvent switches on.
const std::array<RankUpgradeMenuRow, rankUpgradeMenuRowCount> menuRows = {{
    {UpgradeFleetSlots, "unlock new fleet slot", "add fleet slot", "add_ship_slot_symbol.png", 245},
    {UpgradeFortifiedSystems, "increase max number of fortified systems", "increase max number of fortified systems",
     "shieldsymbol_64.png", 253},
    {UpgradeDroneCap, "increase max number of drones", "increase drone cap", "drone_button_symbol.png", 249},
    {UpgradeResourceStorage, "increase resource storage", "increase resource storage", "resource_cap_increase.png",
     247},
    {UpgradeBuildSpeed, "increase construction speed", "increase construction speed", "add_ship_slot_symbol.png", 252},
}};

// Cuts toward zero, as the row's value label does, so 3.9 is both shown and granted as 3.
int32_t wholeValue(float value) {
    return static_cast<int32_t>(std::trunc(value));
}

// The value replaces the old one and is not added to it, so the table has to hold totals.
void grant(PlayerProfile& profile, int type, float value) {
    switch (type) {
        case UpgradeFleetSlots:
            profile.shipSlotsOpen = wholeValue(value);
            // A value of 3 opens slots 0, 1 and 2. The loop stops at destroyerSlotCount to stay
            // within that range, and slots past the value are left as they are.
            for (int32_t slot = 0; slot < destroyerSlotCount && slot < profile.shipSlotsOpen; ++slot) {
                FleetSlot& record = profile.fleetSlots[slot];
                record.slotNumber = slot;
                record.open = true;
            }
            break;
        case UpgradeFortifiedSystems:
            profile.maxFortifiedSystems = wholeValue(value);
            break;
        case UpgradeDroneCap:
            profile.droneCap = wholeValue(value);
            break;
        case UpgradeResourceStorage:
            profile.resourceCap = wholeValue(value);
            break;
        case UpgradeBuildSpeed:
            // The one value kept with its fraction: 1.5 is stored as 1.5, though the row shows 1.
            profile.shipConstructSpeed = value;
            break;
        default:
            break;
    }
}

}  // namespace

const std::array<RankUpgradeMenuRow, rankUpgradeMenuRowCount>& rankUpgradeMenuRows() {
    return menuRows;
}

const RankUpgradeMenuRow* findRankUpgradeRow(int type) {
    for (const RankUpgradeMenuRow& row : menuRows) {
        if (row.type == type) {
            return &row;
        }
    }
    return nullptr;
}

// Points into the profile, so buyRankUpgrade can raise the level through it; null for an unknown
// type.
int32_t* rankUpgradeLevel(PlayerProfile& profile, int type) {
    switch (type) {
        case UpgradeFleetSlots:
            return &profile.upgradeLevelFleetSize;
        case UpgradeFortifiedSystems:
            return &profile.upgradeLevelFortified;
        case UpgradeDroneCap:
            return &profile.upgradeLevelDroneCap;
        case UpgradeResourceStorage:
            return &profile.upgradeLevelResource;
        case UpgradeBuildSpeed:
            return &profile.upgradeLevelBuildSpeed;
        default:
            return nullptr;
    }
}

float experienceShare(const PlayerProfile& profile) {
    // Written as a negation so that a NaN cap is caught along with zero and negative ones.
    if (!(profile.xpCap > 0.0f)) {
        return 0.0f;
    }
    const float share = profile.xpProgress / profile.xpCap;
    // NaN, infinite and negative shares become 0. There is no upper limit: 150 of 100 returns 1.5.
    return std::isfinite(share) && share > 0.0f ? share : 0.0f;
}

// Both refusals return before anything is written, so the profile changes only with Bought. At
// level 1 with 3 points and a cost of 2, entry 1 is paid for: 1 point is left, the level becomes 2
// and the value of entry 1 is granted.
RankPurchase buyRankUpgrade(PlayerProfile& profile, int type) {
    int32_t* level = rankUpgradeLevel(profile, type);
    const UpgradeTable table = rankUpgradeTable(type);
    if (level == nullptr || *level < 0 || static_cast<std::size_t>(*level) >= table.size()) {
        engine::logMessage("RANK UPGRADE %d HAS NO LEVEL LEFT TO BUY", type);
        return RankPurchase::AllBought;
    }
    const UpgradeLevel& next = table[static_cast<std::size_t>(*level)];
    if (profile.rankPoints < next.cost) {
        return RankPurchase::NotEnoughPoints;
    }
    profile.rankPoints = std::max(profile.rankPoints - next.cost, 0);
    *level += 1;
    // next still refers to the entry paid for, although the level has already moved on.
    grant(profile, type, next.value);
    engine::logMessage("RANK UPGRADE %d BOUGHT: LEVEL %d, %d RANK POINTS LEFT", type, *level, profile.rankPoints);
    return RankPurchase::Bought;
}

}  // namespace game
