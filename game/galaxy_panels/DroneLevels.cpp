/*
 * Reads the profile's drone level as a row of the current difficulty's table and sells the next
 * row, touching the level only once the payment has gone through.
 */
#include "game/galaxy_panels/DroneLevels.h"

#include "game/shell/DifficultyBalance.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/UpgradeLevel.h"

namespace game {

namespace {

constexpr float messageSeconds = 3.0f;

}  // namespace

const UpgradeLevel* droneLevelRow(const PlayerProfile& profile) {
    const DroneLevelTable& levels = difficultyBalance().droneLevels;
    if (profile.droneLevel < 0 || static_cast<std::size_t>(profile.droneLevel) >= levels.size()) {
        return nullptr;
    }
    return &levels[static_cast<std::size_t>(profile.droneLevel)];
}

PanelAction upgradeDroneLevel(PlayerProfile& profile) {
    const DroneLevelTable& levels = difficultyBalance().droneLevels;
    const auto next = static_cast<std::size_t>(profile.droneLevel + 1);
    // With five rows, level 4 gives next = 5 and is refused. Level -1 would give next = 0, which
    // passes the size test, hence the separate sign check.
    if (profile.droneLevel < 0 || next >= levels.size()) {
        return {false, "drone fully upgraded", messageSeconds};
    }
    if (!profile.spendResources(static_cast<float>(levels[next].cost))) {
        return {false, "insufficient funds", messageSeconds};
    }
    profile.droneLevel += 1;
    return {true, "", 0.0f};
}

}  // namespace game
