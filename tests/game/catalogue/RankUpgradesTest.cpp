/*
 * Tests the purchase rules for rank upgrades without any menu, using small tables of known costs
 * and values. buyRankUpgrade() looks at the next level of a type, takes its cost from the
 * profile's rank points and applies its value to the profile, or returns the reason for refusing.
 * The tables sit in the shared difficultyBalance(), so the fixture sets the ones it needs before
 * each test.
 */
#include <gtest/gtest.h>

#include <memory>

#include "ProfileTestSupport.h"
#include "game/catalogue/RankUpgrades.h"

using namespace game;
using namespace profile_test;

namespace {

// Each pair is cost, then value, and the order of the pairs is the order in which the levels are
// bought.
UpgradeTable levels(std::initializer_list<std::pair<int32_t, float>> rows) {
    UpgradeTable table;
    for (const auto& [cost, value] : rows) {
        UpgradeLevel level;
        level.cost = cost;
        level.value = value;
        table.push_back(level);
    }
    return table;
}

class RankUpgradesTest : public ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        DifficultyBalance& balance = difficultyBalance();
        balance.rankUpgradeTables[UpgradeFleetSlots] = levels({{1, 3.0f}, {2, 4.0f}});
        balance.rankUpgradeTables[UpgradeBuildSpeed] = levels({{1, 2.5f}});
        balance.rankUpgradeTables[UpgradeDroneCap] = levels({{3, 2.9f}});
        balance.rankUpgradeTables[UpgradeFortifiedSystems].clear();
        profile = std::make_unique<PlayerProfile>("Ada", scheme());
        profile->rankPoints = 0;
    }
    void TearDown() override {
        // Released before the base class tears down, the reverse of SetUp(); left to the member's
        // destructor, the profile would outlive that step.
        profile.reset();
        ProfileTest::TearDown();
    }
    std::unique_ptr<PlayerProfile> profile;
};

}  // namespace

TEST_F(RankUpgradesTest, APurchaseNeedsThePointsAndGrantsTheNextLevel) {
    EXPECT_EQ(buyRankUpgrade(*profile, UpgradeFleetSlots), RankPurchase::NotEnoughPoints);
    EXPECT_EQ(profile->upgradeLevelFleetSize, 0);

    profile->rankPoints = 2;
    const int openBefore = profile->shipSlotsOpen;
    // If three slots were open already, the check for 3 after the purchase would prove nothing.
    ASSERT_LT(openBefore, 3);
    EXPECT_EQ(buyRankUpgrade(*profile, UpgradeFleetSlots), RankPurchase::Bought);
    EXPECT_EQ(profile->rankPoints, 1);
    EXPECT_EQ(profile->upgradeLevelFleetSize, 1);
    EXPECT_EQ(profile->shipSlotsOpen, 3);
    for (int slot = 0; slot < 6; ++slot) {
        EXPECT_EQ(profile->fleetSlots[slot].open, slot < 3) << slot;
    }
    // The second level costs 2; one point is not enough.
    EXPECT_EQ(buyRankUpgrade(*profile, UpgradeFleetSlots), RankPurchase::NotEnoughPoints);
    profile->rankPoints = 2;
    EXPECT_EQ(buyRankUpgrade(*profile, UpgradeFleetSlots), RankPurchase::Bought);
    EXPECT_EQ(profile->rankPoints, 0);
    // With no points left the answer is still AllBought, so running out of levels takes precedence
    // over lacking points.
    EXPECT_EQ(buyRankUpgrade(*profile, UpgradeFleetSlots), RankPurchase::AllBought);
    EXPECT_EQ(profile->shipSlotsOpen, 4) << "the last level stays applied";
}

TEST_F(RankUpgradesTest, ValuesAreWholeNumbersButTheConstructionSpeed) {
    profile->rankPoints = 10;
    EXPECT_EQ(buyRankUpgrade(*profile, UpgradeBuildSpeed), RankPurchase::Bought);
    EXPECT_FLOAT_EQ(profile->shipConstructSpeed, 2.5f);
    EXPECT_EQ(buyRankUpgrade(*profile, UpgradeDroneCap), RankPurchase::Bought);
    // 2.9 is cut down to 2, not rounded to 3, while the construction speed above keeps its
    // fraction.
    EXPECT_EQ(profile->droneCap, 2);
    // 10 - 1 - 3 = 6: both purchases draw on the same points.
    EXPECT_EQ(profile->rankPoints, 6);
}

TEST_F(RankUpgradesTest, ATypeWithoutLevelsOrMenuRowSellsNothing) {
    profile->rankPoints = 10;
    // This type fails for its empty table, the next for having no menu row. Both report AllBought
    // although 10 points are at hand, and nothing is charged.
    EXPECT_EQ(buyRankUpgrade(*profile, UpgradeFortifiedSystems), RankPurchase::AllBought);
    EXPECT_EQ(buyRankUpgrade(*profile, UpgradeFuelStorage), RankPurchase::AllBought);
    EXPECT_EQ(buyRankUpgrade(*profile, 3), RankPurchase::AllBought);
    EXPECT_EQ(profile->rankPoints, 10);
    EXPECT_EQ(rankUpgradeLevel(*profile, UpgradeFuelStorage), nullptr);
    EXPECT_EQ(findRankUpgradeRow(UpgradeFuelStorage), nullptr);
    EXPECT_EQ(findRankUpgradeRow(UpgradeDroneCap)->buttonTag, 249);
}

TEST_F(RankUpgradesTest, TheExperienceShareHasNoNaN) {
    profile->xpProgress = 1526.0f;
    profile->xpCap = 2566.0f;
    EXPECT_NEAR(experienceShare(*profile), 0.5947f, 1e-4f);
    profile->xpCap = 0.0f;
    // A cap of zero gives 0 instead of a division by zero, and negative progress is held at 0
    // where the plain quotient would be -0.5.
    EXPECT_EQ(experienceShare(*profile), 0.0f);
    profile->xpCap = 10.0f;
    profile->xpProgress = -5.0f;
    EXPECT_EQ(experienceShare(*profile), 0.0f);
}
