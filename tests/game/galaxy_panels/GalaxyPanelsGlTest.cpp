// The galaxy map's panels on the test display at 1920 x 1080: the resource
// panel's pulses (summed metal, dropped research, none for a rank in waves
// mode, the counter's colour from empty to full) reached through the
// profile's adders, the drone upgrade panel up to its last level, and the
// fleet manager's slots (empty, locked, building, damaged) before and after a
// mothership. Screenshots in the
// build folder: resource_panel_pulse.png, drone_upgrade_panel.png,
// fleet_manager.png.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CataloguePanelGlFixture.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "game/galaxy_panels/DroneUpgradePanel.h"
#include "game/galaxy_panels/FleetManagerPanel.h"
#include "game/galaxy_panels/ResourcePanel.h"
#include "game/gui/ColorHelpers.h"
#include "game/gui/GuiButton.h"
#include "game/gui/GuiWidget.h"
#include "game/gui/MenuClock.h"
#include "game/shell/DifficultyBalance.h"
#include "game/shell/FleetSlot.h"
#include "game/shell/GameModes.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/ProfileServices.h"

namespace {

using engine::Point;
using namespace game;

// Collects what the panels say to the player: the message service is replaced by one that stores
// each text and its latest duration, so the tests can recognise a refusal by its wording. The
// panels themselves act on the profile that the base fixture provides.
class GalaxyPanelsGlTest : public catalogue_test::CataloguePanelGlTest {
protected:
    void SetUp() override {
        CataloguePanelGlTest::SetUp();
        // A skip in the base SetUp returns from that function alone, so this one has to check for
        // it before going on.
        if (IsSkipped()) {
            return;
        }
        // The resource test depends on this link: it calls the profile's adders and then reads the
        // pulse from the panel.
        profileServices().showResourceChange = showResourceChangeOn;
        // The lambda writes into this fixture, so it must not be called once the fixture is gone.
        profileServices().galaxyViewMessage = [this](const std::string& text, float seconds, int) {
            messages.push_back(text);
            lastSeconds = seconds;
        };
    }
    void TearDown() override {
        // GameMode is global and one test switches it to waves. Resetting it here, and not at the
        // end of that test, also covers a test that an assertion cut short.
        GameMode = gameModeConquest;
        CataloguePanelGlTest::TearDown();
    }
    static std::string text(engine::LabelBMFont* label) { return label->getLabelText(); }

    std::vector<std::string> messages;
    float lastSeconds = 0.0f;
};

TEST_F(GalaxyPanelsGlTest, ResourcePulsesThroughTheProfile) {
    // A pulse lasts 0.75 s, so 0.375 is its midpoint. Half of 255 is 127.5, which is cut to 127.
    EXPECT_EQ(ResourcePanel::pulseOpacity(0.375f), 127);
    EXPECT_FLOAT_EQ(ResourcePanel::pulseScale(0.375f), 2.0f);
    struct HueCase {
        float value;
        float cap;
        int hue;
    };
    // The hue is 120 times the filled share: 250 of 500 gives 60. A cap of 0 must give red without
    // a division by zero.
    for (const HueCase& c : {HueCase{0.0f, 500.0f, 0}, HueCase{250.0f, 500.0f, 60}, HueCase{500.0f, 500.0f, 120},
                             HueCase{10.0f, 0.0f, 0}}) {
        EXPECT_EQ(ResourcePanel::fillHue(c.value, c.cap), c.hue) << c.value << " of " << c.cap;
    }

    ResourcePanel* panel = ResourcePanel::create();
    ASSERT_NE(panel, nullptr);
    panel->setAnchorPoint(Point(1.0f, 1.0f));
    panel->setPosition(Point(1910.0f, 1070.0f));
    root_->addChild(panel);
    // The adders find the panel through this list. The empty second entry means they also have to
    // cope with a missing panel.
    profile().resourcePanels = {panel, nullptr};
    profile().resourceCap = 1000;
    profile().resourceAmount = 0.0f;
    advance(0.1f);
    EXPECT_EQ(panel->metalLabel()->getColor(), colorFromHsl(0, 100, 50)) << "empty is red";

    // Metal added during a pulse joins the amount already shown: 100, then 150 after 50 more, then
    // 175 after another 25.
    profile().addResources(100.0f);
    EXPECT_EQ(text(panel->metalPulse().label), "100");
    advance(0.2f);
    profile().addResources(50.0f);
    advance(0.05f);
    EXPECT_EQ(text(panel->metalPulse().label), "150");
    advance(0.2f);
    profile().addResources(25.0f);
    advance(0.05f);
    EXPECT_EQ(text(panel->metalPulse().label), "175");
    EXPECT_TRUE(panel->metalPulse().label->isVisible());
    EXPECT_EQ(text(panel->metalLabel()), "175");

    // Research behaves differently from metal: the 40 arrives 0.1 s into the pulse and the label
    // keeps 12.5.
    profile().addResearchPoints(12.5f);
    advance(0.1f);
    profile().addResearchPoints(40.0f);
    EXPECT_EQ(text(panel->researchPulse().label), "12.5") << "a second change during the pulse is dropped";
    drawFrame();
    saveScreenshot("resource_panel_pulse");

    // By now 0.95 s have passed since the first metal was added, but just 0.5 s since the last.
    // The pulse being over shows that later additions raise its amount without restarting its
    // time.
    advance(0.35f);
    EXPECT_FALSE(panel->metalPulse().label->isVisible()) << "the pulse is over after 0.75 s";
    // The sum starts afresh with a new pulse: 30, not 205.
    profile().addResources(30.0f);
    EXPECT_EQ(text(panel->metalPulse().label), "30") << "a new pulse shows its own amount";

    GameMode = gameModeWaves;
    // Lets the running metal pulse finish, so that the one seen below must come from the new
    // addition made in waves mode.
    advance(1.0f);
    profile().rankPoints = 1;
    panel->showRankChange(1.0f);
    EXPECT_FALSE(panel->rankPulse().label->isVisible()) << "no rank pulse in waves mode";
    profile().addResources(5.0f);
    EXPECT_TRUE(panel->metalPulse().label->isVisible());

    // Leaving the tree and draining the pool give up the references that keep the panel alive, so
    // the pointer must not be used after this.
    panel->removeFromParent();
    drainPool();
    EXPECT_EQ(profile().resourcePanels[0], nullptr) << "a panel going away leaves no reference behind";
}

TEST_F(GalaxyPanelsGlTest, DroneUpgradeToTheLastLevel) {
    DifficultyBalance& balance = difficultyBalance();
    // Four rows make level 3 the last one. Adding a row would move the point at which the panel
    // reports a full upgrade.
    balance.droneLevels.assign(4, UpgradeLevel{});
    for (int i = 0; i < 4; ++i) {
        UpgradeLevel& row = balance.droneLevels[static_cast<std::size_t>(i)];
        // A row's cost is the price of reaching that level: 0, 250, 500 and 750. At level 0 the
        // panel therefore shows the range of row 0 but the price of row 1.
        row.cost = 250 * i;
        row.attack = 10.0f + 5.0f * static_cast<float>(i);
        row.defense = 40.0f * static_cast<float>(i + 1);
        row.range = 4000.0f + 1000.0f * static_cast<float>(i);
        row.count = i + 1;
    }
    DroneUpgradePanel* panel = DroneUpgradePanel::create();
    ASSERT_NE(panel, nullptr);
    panel->shownPosition = Point(1400.0f, 200.0f);
    panel->hiddenPosition = Point(1400.0f, -200.0f);
    panel->setPosition(panel->hiddenPosition);
    root_->addChild(panel);
    int upgrades = 0;
    panel->onUpgraded = [&upgrades] { ++upgrades; };
    profile().droneLevel = 0;
    // Exactly the price of level 1, which must be enough and leave nothing.
    profile().resourceAmount = 250.0f;
    panel->show();
    advance(0.6f);
    EXPECT_EQ(text(panel->currentLabel(DroneUpgradePanel::RowRange)), "4000");
    EXPECT_EQ(text(panel->priceLabel()), "250");
    drawFrame();
    saveScreenshot("drone_upgrade_panel");

    click(panel->upgradeButton());
    EXPECT_EQ(profile().droneLevel, 1);
    EXPECT_FLOAT_EQ(profile().resourceAmount, 0.0f);
    EXPECT_EQ(upgrades, 1);
    // Level 2 costs 500 and no metal is left, so the level must stay at 1.
    click(panel->upgradeButton());
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), "insufficient funds");

    // Jumps to the level before the last with exactly its price of 750. The panel is not shown
    // again in between, so the click has to work from the profile's present values.
    profile().droneLevel = 2;
    profile().resourceAmount = 750.0f;
    click(panel->upgradeButton());
    EXPECT_EQ(profile().droneLevel, 3);
    for (int row = 0; row < DroneUpgradePanel::rowCount; ++row) {
        EXPECT_EQ(text(panel->nextLabel(static_cast<DroneUpgradePanel::Row>(row))), "-");
    }
    EXPECT_EQ(text(panel->priceLabel()), "-");
    // The metal went on the last level, yet the message is about the level and not the funds. The
    // check for the last level must therefore come first.
    click(panel->upgradeButton());
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), "drone fully upgraded");
    EXPECT_FLOAT_EQ(lastSeconds, 3.0f);
    EXPECT_EQ(profile().droneLevel, 3);
}

TEST_F(GalaxyPanelsGlTest, FleetManagerSlots) {
    profile().shipSlotsOpen = 2;
    // The name "-" means there is no mothership yet; the slots are prepared all the same, so that
    // the refusal cannot be put down to them.
    profile().currentShipName = "-";
    profile().turnCount = 11;
    FleetSlot& building = profile().fleetSlots[0];
    building.open = true;
    building.buildStartTurn = 10;
    // The duration counts the turns still to go, not the whole build. At turn 11 one turn has
    // passed and two remain, which the label shows as 1/3.
    building.buildDuration = 2;
    FleetSlot& damaged = profile().fleetSlots[1];
    damaged.open = true;
    damaged.healthRatio = 0.5f;
    FleetManagerPanel* panel = FleetManagerPanel::create();
    ASSERT_NE(panel, nullptr);
    panel->setAnchorPoint(Point(1.0f, 0.0f));
    panel->setPosition(Point(1910.0f, 10.0f));
    root_->addChild(panel);
    std::vector<int> opened;
    panel->host.openShipManager = [&opened](int slot) { opened.push_back(slot); };
    // handleMapClick takes no position, so the host supplies one: a point 100 left of and 130
    // above the panel's bottom right corner at (1910, 10).
    panel->host.mousePosition = [] { return Point(1810.0f, 140.0f); };
    panel->reloadShipImages();
    onFrame = [panel](float dt) { panel->update(dt); };
    // New buttons need this time to settle before the first click.
    advance(0.6f);

    // Before the first mothership: the green empty symbol and every slot refused.
    ASSERT_NE(panel->motherShipIcon(), nullptr);
    EXPECT_EQ(panel->motherShipIcon()->getColor(), (engine::RgbColor{0, 255, 0}));
    // The loop includes the locked slots, and they too ask for a mothership. That check must come
    // before the one for locked slots, whose message appears further down once a mothership
    // exists.
    for (const FleetManagerPanel::SlotButton& slot : panel->slotButtons()) {
        messages.clear();
        click(slot.button);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], "build mothership first");
    }
    // A refused click must not reach the host.
    EXPECT_TRUE(opened.empty());

    profile().currentShipName = "players_ship";
    EXPECT_EQ(text(panel->slotButtons()[0].label), "1/3") << "turn 11 of a build started at 10 with 2 turns left";
    // A slot that is not building shows its health instead: 0.5 becomes 50% in hue 60, halfway
    // between red and green.
    EXPECT_EQ(text(panel->slotButtons()[1].label), "50%");
    EXPECT_EQ(panel->slotButtons()[1].label->getColor(), colorFromHsl(60, 100, 50));
    // Two slots are open, so the locked ones begin at index 2.
    for (int slot = 2; slot < FleetManagerPanel::slotCount; ++slot) {
        messages.clear();
        click(panel->slotButtons()[static_cast<std::size_t>(slot)].button);
        ASSERT_EQ(messages.size(), 1u) << slot;
        EXPECT_EQ(messages[0], "slot is locked!");
    }
    // The host receives the slot's index counted from 0, and -1 when the click on the panel itself
    // asks for the mothership.
    click(panel->slotButtons()[1].button);
    panel->handleMapClick();
    EXPECT_EQ(opened, (std::vector<int>{1, -1}));
    drawFrame();
    saveScreenshot("fleet_manager");
}

}  // namespace
