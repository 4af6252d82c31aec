#pragma once
// The player's drone level: the row of the drone level table that the
// weapon panel's drones are launched with, and the upgrade to the next level
// the drone upgrade panel sells for metal. Plain model code.

#include "game/galaxy_panels/PanelAction.h"

namespace game {

class PlayerProfile;
struct UpgradeLevel;

// The drone row of the player's level, or null outside the table.
const UpgradeLevel* droneLevelRow(const PlayerProfile& profile);
// Raises the drone level by one, paid with the next level's cost.
PanelAction upgradeDroneLevel(PlayerProfile& profile);

}  // namespace game
