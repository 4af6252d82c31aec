// The drone level: each upgrade paid with the next level's cost, exactly
// down to no metal, up to the last level and no further.
#include <gtest/gtest.h>

#include <memory>

#include "ProfileFolder.h"
#include "game/galaxy_panels/DroneLevels.h"
#include "game/shell/DifficultyBalance.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/UpgradeLevel.h"

namespace {

using namespace game;

// With the costs set to 100, 200, 300 and 400 for levels 0 to 3, going from level 0 to 1 costs
// 200, the entry of the level reached.
TEST(DroneLevelsTest, UpToTheLastLevel) {
    // The balance is global, so it is copied here and put back at the end for other tests.
    const DifficultyBalance saved = difficultyBalance();
    difficultyBalance().droneLevels.assign(4, UpgradeLevel{});
    for (int i = 0; i < 4; ++i) {
        difficultyBalance().droneLevels[static_cast<std::size_t>(i)].cost = 100 * (i + 1);
    }
    panels_test::ProfileFolder folder;
    PlayerProfile* profile = &folder.profile();
    profile->resourceAmount = 200.0f;
    PanelAction action = upgradeDroneLevel(*profile);
    EXPECT_TRUE(action.done);
    EXPECT_EQ(profile->droneLevel, 1);
    EXPECT_FLOAT_EQ(profile->resourceAmount, 0.0f) << "exact cost leaves nothing";
    // Level 2 would cost 300 and nothing is left, so the level stays at 1.
    action = upgradeDroneLevel(*profile);
    EXPECT_FALSE(action.done);
    EXPECT_EQ(action.message, "insufficient funds");
    EXPECT_EQ(profile->droneLevel, 1);
    // Level 3 is the last of four entries; plenty of metal shows that the level, not the price,
    // refuses.
    profile->droneLevel = 3;
    profile->resourceAmount = 10000.0f;
    action = upgradeDroneLevel(*profile);
    EXPECT_EQ(action.message, "drone fully upgraded");
    EXPECT_EQ(profile->droneLevel, 3);
    EXPECT_FLOAT_EQ(profile->resourceAmount, 10000.0f);
    difficultyBalance() = saved;
}

}  // namespace
