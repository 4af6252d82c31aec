/*
 * Drives the player rank badge and its upgrade menu on a rendered scene, with simulated clicks and
 * time. The badge reaches the galaxy map only through the callbacks in RankBadgeHost, which the
 * fixture replaces with recorders in MapCalls. A test sets up the profile and the balance, calls
 * createBadge(), usually opens the menu, and then compares labels, profile, recorded calls, sounds
 * and the saved player file. Time moves only through advance(), so checks on delayed work depend
 * on the sum of the steps before them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CataloguePanelGlFixture.h"
#include "engine/platform/DesignSize.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "game/catalogue/PlayerRankNode.h"
#include "game/catalogue/RankUpgradeNode.h"
#include "game/gui/GuiButton.h"
#include "game/gui/ProgressBar.h"
#include "game/shell/DifficultyBalance.h"
#include "game/shell/JsonIo.h"

using namespace game;
using catalogue_test::CataloguePanelGlTest;
using engine::Point;

namespace {

// What the galaxy map would have been asked.
struct MapCalls {
    std::vector<std::string> messages;
    int slotRefreshes = 0;
    int collectionCloses = 0;
    bool tutorialShown = false;
};

class RankMenuGlTest : public CataloguePanelGlTest {
protected:
    void SetUp() override {
        CataloguePanelGlTest::SetUp();
        // A skip raised in the base set-up returns only from that function, so without this check
        // the code below would still run.
        if (IsSkipped()) {
            return;
        }
        // Fixed values, because the labels and the bar are compared with exact texts and shares.
        profile().rankPoints = 0;
        profile().xpProgress = 1526.0f;
        profile().xpCap = 2566.0f;
        profile().playerRank = 4;
    }

    void createBadge() {
        RankBadgeHost host;
        host.showInfoMessage = [this](const std::string& text, float, int) { map.messages.push_back(text); };
        host.refreshFleetSlots = [this] { ++map.slotRefreshes; };
        host.closeShipCollection = [this] { ++map.collectionCloses; };
        host.tutorialShown = [this] { return map.tutorialShown; };
        badge = PlayerRankNode::create(host);
        ASSERT_NE(badge, nullptr);
        badge->setAnchorPoint(Point(1.0f, 1.0f));
        badge->setPosition(
            Point(static_cast<float>(engine::designWidth) - 10.0f, static_cast<float>(engine::designHeight) - 70.0f));
        root_->addChild(badge);
        badge->refreshUpgradeRows();
        // Frames drive the badge through this hook; without it advance() would pass time that the
        // badge does not see, and the delayed save would not come.
        onFrame = [this](float dt) { badge->refresh(dt); };
        advance(0.2f);
    }

    void openMenu() {
        click(badge->getMenuButton());
        // Gives the menu a second to open before anything in it is clicked.
        advance(1.0f);
        ASSERT_TRUE(badge->isUpgradeMenuShown());
    }

    // SHIP_SLOTS_OPEN as the player file on disk holds it.
    int storedOpenSlots() {
        Json::Value root;
        // -1 marks an unreadable file and cannot be confused with a real slot count.
        if (!readJsonFile(playerFile("Ada"), root)) {
            return -1;
        }
        return root["player"]["SHIP_SLOTS_OPEN"].asInt();
    }

    MapCalls map;
    // Null until createBadge() has run, so that call has to come before openMenu() or any use of
    // the badge.
    PlayerRankNode* badge = nullptr;
};

}  // namespace

TEST_F(RankMenuGlTest, APurchaseNeedsRankPointsAndAFleetSlotIsSavedTwoSecondsLater) {
    createBadge();
    EXPECT_EQ(badge->getExperienceLabel()->getLabelText(), "1526/2566");
    EXPECT_NEAR(badge->getExperienceBar()->displayedValue, 1526.0f / 2566.0f, 1e-4f);
    EXPECT_EQ(badge->getRankLabel()->getLabelText(), "4");
    openMenu();
    EXPECT_EQ(map.collectionCloses, 1);
    EXPECT_EQ(badge->getRankPointsLabel()->getLabelText(), "0");
    EXPECT_EQ(badge->getRankPointsLabel()->getColor(), (engine::RgbColor{255, 0, 0}));

    RankUpgradeNode* slots = badge->row(UpgradeFleetSlots);
    ASSERT_NE(slots, nullptr);
    // Expected costs and values come from the loaded table, so rebalancing the first level does
    // not break the test as long as it still opens more slots.
    const UpgradeTable table = rankUpgradeTable(UpgradeFleetSlots);
    ASSERT_FALSE(table.empty());
    EXPECT_EQ(slots->getCostLabel()->getLabelText(), std::to_string(table[0].cost));

    // Refused with no points: nothing changes, nothing is saved.
    played.clear();
    click(slots->getButton());
    EXPECT_EQ(map.messages, std::vector<std::string>{"not enough rank points for this upgrade"});
    EXPECT_EQ(profile().upgradeLevelFleetSize, 0);
    EXPECT_EQ(badge->getPulse(), nullptr);
    EXPECT_EQ(playedOf({14}), std::vector<int>{});

    const int openBefore = profile().shipSlotsOpen;
    // One point more than the price, so the remainder of 1 shows that the cost was subtracted and
    // the points were not simply cleared.
    profile().rankPoints = table[0].cost + 1;
    // Read before the click, so that the later comparison shows the file is still untouched while
    // the profile in memory has already changed.
    const int storedBefore = storedOpenSlots();
    click(slots->getButton());
    const auto newOpen = static_cast<int>(table[0].value);
    EXPECT_EQ(profile().upgradeLevelFleetSize, 1);
    EXPECT_EQ(profile().rankPoints, 1);
    EXPECT_EQ(profile().shipSlotsOpen, newOpen);
    EXPECT_GT(newOpen, openBefore);
    // Slots open from the front: those below the new count are open and the rest stay closed.
    for (int slot = 0; slot < 6; ++slot) {
        EXPECT_EQ(profile().fleetSlots[slot].open, slot < newOpen) << slot;
    }
    EXPECT_EQ(playedOf({14}), std::vector<int>{14});
    ASSERT_NE(badge->getPulse(), nullptr);
    // The steps add up: 0.4 + 1.45 = 1.85 s before the first check of the save, and 2.0 s after
    // the further 0.15 s. Changing one of them moves the checks across the two-second limit.
    advance(0.4f);
    EXPECT_GT(badge->getPulse()->getScale(), 2.0f);

    // Not yet after 1.9 s; saved and the slots refreshed once just after 2 s.
    advance(1.45f);
    EXPECT_EQ(map.slotRefreshes, 0);
    EXPECT_EQ(storedOpenSlots(), storedBefore);
    advance(0.15f);
    EXPECT_EQ(map.slotRefreshes, 1);
    EXPECT_EQ(storedOpenSlots(), newOpen);
    // The finished pulse stays in place, fully grown and transparent, so a non-null pulse does not
    // mean that one is still visible.
    EXPECT_FLOAT_EQ(badge->getPulse()->getScale(), 6.0f);
    EXPECT_EQ(badge->getPulse()->getOpacity(), 0);
    // Waits well past another two seconds to show that the refresh happens once per purchase and
    // does not repeat.
    advance(3.0f);
    EXPECT_EQ(map.slotRefreshes, 1);

    drawFrame();
    saveScreenshot("rank_menu");
    const std::vector<std::string> menuProblems =
        layoutProblems(visibleLabels(badge->getMenuWindow()), worldBox(badge->getMenuWindow()));
    EXPECT_TRUE(menuProblems.empty()) << ::testing::PrintToString(menuProblems);
    const std::vector<std::string> badgeProblems = layoutProblems(visibleLabels(badge), worldBox(badge));
    EXPECT_TRUE(badgeProblems.empty()) << ::testing::PrintToString(badgeProblems);
}

TEST_F(RankMenuGlTest, ARowWithoutLevelsShowsAsMaxedOut) {
    // Emptied before the badge exists, since createBadge() fills the rows from the tables.
    difficultyBalance().rankUpgradeTables[UpgradeBuildSpeed].clear();
    createBadge();
    RankUpgradeNode* speed = badge->row(UpgradeBuildSpeed);
    ASSERT_NE(speed, nullptr);
    EXPECT_TRUE(speed->getButton()->isDisabled());
    EXPECT_EQ(speed->getCostLabel()->getLabelText(), "-");
    EXPECT_EQ(speed->getValueLabel()->getLabelText(), "-");
    EXPECT_FLOAT_EQ(speed->getLevelBar()->displayedValue, 1.0f);
    profile().rankPoints = 10;
    // Called directly because the disabled button would stop a click; the purchase itself must
    // also refuse and keep the points.
    badge->buyUpgrade(UpgradeBuildSpeed);
    EXPECT_EQ(profile().rankPoints, 10);
    EXPECT_EQ(profile().upgradeLevelBuildSpeed, 0);
}

TEST_F(RankMenuGlTest, TheMenuButtonTogglesUnlessTheTutorialIsShown) {
    createBadge();
    map.tutorialShown = true;
    click(badge->getMenuButton());
    EXPECT_FALSE(badge->isUpgradeMenuShown());
    EXPECT_EQ(map.messages, std::vector<std::string>{"close tutorial panel first!"});
    map.tutorialShown = false;
    // Drops what the refused click may have played, so the list below covers just open, close,
    // open: 8, 9, 8.
    played.clear();
    openMenu();
    click(badge->getMenuButton());
    EXPECT_FALSE(badge->isUpgradeMenuShown());
    click(badge->getMenuButton());
    EXPECT_TRUE(badge->isUpgradeMenuShown());
    EXPECT_EQ(playedOf({8, 9}), (std::vector<int>{8, 9, 8}));
}
