// The ship manager on the test display at 1920 x 1080, made and opened by
// the fleet manager as on the galaxy map: opening, the 1.0 s guard and the
// re-targeting slide to another slot, the mothership view, the build rows
// under the pointer, a destroyer built from design 1 into slot 0 over its
// turns up to "ship 1 complete", repair, scuttle, a mothership's pop-in,
// waves mode's build, and the designer's view of the design pictures
// (screenshot ship_manager.png in the build folder).
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "CataloguePanelGlFixture.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "game/battle/ShipDesign.h"
#include "game/galaxy/FleetBuilding.h"
#include "game/galaxy_panels/FleetManagerPanel.h"
#include "game/galaxy_panels/GalaxyPanelServices.h"
#include "game/galaxy_panels/ShipCollectionPanel.h"
#include "game/gui/ColorHelpers.h"
#include "game/gui/GuiButton.h"
#include "game/gui/MenuClock.h"
#include "game/shell/AudioManager.h"
#include "game/shell/FleetSlot.h"
#include "game/shell/GameModes.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/ProfileServices.h"

namespace {

namespace fs = std::filesystem;
using engine::Point;
using namespace game;

const engine::RgbColor white{255, 255, 255};
const engine::RgbColor yellow{255, 255, 0};
const engine::RgbColor green{0, 255, 0};
const engine::RgbColor red{255, 0, 0};

// The build rows: design price, current value, difference, time.
struct BuildRow {
    std::string price, value, difference, time;
};

class ShipCollectionPanelGlTest : public catalogue_test::CataloguePanelGlTest {
protected:
    void SetUp() override {
        CataloguePanelGlTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        ProfileServices& services = profileServices();
        services.galaxyViewMessage = [this](const std::string& text, float, int) { messages.push_back(text); };
        // The fleet rules' completion, as the galaxy model registers it; the
        // panels' registration joins the ship manager to it.
        services.shipBuildComplete = [this](int32_t slot) { completeShipBuild(profile(), slot); };
        // A ship's price is that of the design its files were copied from.
        services.loadShipDesign = [this](const std::string& name, int32_t) {
            auto* design = new ShipDesign();
            design->shipPrice = prices[name];
            return design;
        };
        services.shipDesignPrice = [](const ShipDesign* design) { return design->shipPrice; };
        services.destroyShipDesign = [](ShipDesign* design) { delete design; };
        registerGalaxyPanelServices();

        for (const char* file : {"frigate_ship_1", "frigate_ship_2"}) {
            writePicture(file, "ship_class_size_medium.png");
        }
        for (const char* file : {"mother_ship_1", "mother_ship_2", "players_ship", "ship_icon_galaxy_2", "warp_icon_2"}) {
            writePicture(file, "ship_class_size_big.png");
        }
        profile().shipsDesigned = {1, 2};
        profile().motherShipsDesigned = {1, 2};
        profile().currentShipName = "players_ship";
        profile().shipConstructSpeed = 100.0f;
        profile().resourceCap = 5000;
        profile().resourceAmount = 900.0f;
        profile().shipSlotsOpen = 2;
        profile().turnCount = 10;
        profile().fleetSlots[0].open = true;
        profile().fleetSlots[1].open = true;
        profile().fleetSlots[motherShipSlot].open = true;
        profile().fleetSlots[motherShipSlot].healthRatio = 1.0f;
        prices["players_ship"] = 1000;
        makePanels();
    }
    void TearDown() override {
        GameMode = gameModeConquest;
        CataloguePanelGlTest::TearDown();
    }

    // The fleet manager at the bottom right, and the ship manager it makes.
    void makePanels() {
        fleet_ = FleetManagerPanel::create();
        ASSERT_NE(fleet_, nullptr);
        fleet_->setAnchorPoint(Point(1.0f, 0.0f));
        fleet_->setPosition(Point(1910.0f, 10.0f));
        root_->addChild(fleet_);
        fleet_->host.window = [this] { return root_; };
        fleet_->host.mousePosition = [this] { return fleet_->toWorldSpace(Point(100.0f, 128.0f)); };
        fleet_->reloadShipImages();
        manager_ = fleet_->shipCollectionPanel();
        ASSERT_NE(manager_, nullptr);
        manager_->yard().host.designOffer = [](int32_t kind, int32_t slot) -> std::optional<FleetDesignOffer> {
            if (kind == 5 && slot == 1) {
                return FleetDesignOffer{"D-1", 450, true};
            }
            if (kind == 5 && slot == 2) {
                return FleetDesignOffer{"D-2", 950, true};
            }
            if (kind == 0 && slot == 2) {
                return FleetDesignOffer{"M-2", 1400, true};
            }
            return std::nullopt;
        };
        onFrame = [this](float dt) { fleet_->update(dt); };
        menuClock = 100.0f;
        // The new buttons settle before the first click.
        advance(0.6f);
    }

    void writePicture(const std::string& name, const char* asset) {
        fs::create_directories(folder_.file("PLAYERS/Ada/SHIPS"));
        fs::copy_file(std::string(TESSARY_ASSETS_DIR) + "/" + asset, folder_.file("PLAYERS/Ada/SHIPS/" + name + ".png"),
                      fs::copy_options::overwrite_existing);
        folder_.write("PLAYERS/Ada/SHIPS/" + name + ".json", "{}");
    }

    // Opens a fleet slot (-1 the mothership) as the player does, and lets it slide in.
    void openSlot(int slot) {
        if (slot < 0) {
            fleet_->handleMapClick();
        } else {
            click(fleet_->slotButtons()[static_cast<std::size_t>(slot)].button);
        }
        advance(0.6f);
    }
    void pointAt(GuiWidget* widget) {
        const engine::Size size = widget->getContentSize();
        moveMouse(widget->toWorldSpace(Point(size.width / 2.0f, size.height / 2.0f)));
        advance(0.1f);
    }
    BuildRow buildRow() const {
        return {text(manager_->designPriceLabel()), text(manager_->currentValueLabel()),
                text(manager_->differenceLabel()), text(manager_->buildTimeLabel())};
    }
    static std::string text(engine::LabelBMFont* label) { return label->getLabelText(); }

    FleetManagerPanel* fleet_ = nullptr;
    ShipCollectionPanel* manager_ = nullptr;
    std::vector<std::string> messages;
    std::map<std::string, int32_t> prices;
};

void expectRow(const BuildRow& row, const char* price, const char* value,
               const char* difference, const char* time) {
    EXPECT_EQ(row.price, price);
    EXPECT_EQ(row.value, value);
    EXPECT_EQ(row.difference, difference);
    EXPECT_EQ(row.time, time);
}

TEST_F(ShipCollectionPanelGlTest, OpeningGuardAndRetargeting) {
    openSlot(0);
    EXPECT_TRUE(manager_->isShown());
    EXPECT_EQ(text(manager_->titleLabel()), "slot 1");
    // The eased slide rests 0.25 % of its way short of the centre.
    EXPECT_NEAR(manager_->getPosition().y, 540.0f, 3.0f);
    EXPECT_FALSE(manager_->scuttleButton()->isDisabled());
    // Prices coloured by what they take of the 900 metal held.
    EXPECT_EQ(text(manager_->priceLabel(0)), "450");
    EXPECT_EQ(manager_->priceLabel(0)->getColor(), colorFromHsl(60, 100, 50));
    EXPECT_EQ(manager_->priceLabel(1)->getColor(), colorFromHsl(0, 100, 50));
    EXPECT_EQ(text(manager_->priceLabel(2)), "-");

    click(fleet_->slotButtons()[1].button);
    EXPECT_EQ(manager_->shownSlot(), 0) << "within 1.0 s of opening nothing happens";
    EXPECT_TRUE(manager_->isShown());
    advance(0.5f);
    click(fleet_->slotButtons()[1].button);
    EXPECT_FALSE(manager_->isShown()) << "another slot: the panel slides out first";
    advance(0.3f);
    EXPECT_EQ(manager_->shownSlot(), 0);
    advance(0.3f);
    EXPECT_TRUE(manager_->isShown());
    EXPECT_EQ(manager_->shownSlot(), 1);
    EXPECT_EQ(text(manager_->titleLabel()), "slot 2");

    advance(1.1f);
    openSlot(-1);
    advance(0.6f);
    EXPECT_EQ(text(manager_->titleLabel()), "mother ship");
    EXPECT_TRUE(manager_->scuttleButton()->isDisabled());
    EXPECT_EQ(text(manager_->buildSpeedLabel()), "100") << "with a mothership: the construction speed";
    // The fleet panel clicked again: the same slot slides in again with its sound, it does not close.
    advance(1.0f);
    played.clear();
    fleet_->handleMapClick();
    EXPECT_TRUE(manager_->isShown());
    EXPECT_EQ(playedOf({static_cast<int>(SoundId::WindowSlideIn), static_cast<int>(SoundId::WindowSlideOut)}),
              std::vector<int>{static_cast<int>(SoundId::WindowSlideIn)});

    // An ended campaign refuses every opening.
    advance(1.1f);
    profile().gameComplete = true;
    messages.clear();
    click(fleet_->slotButtons()[0].button);
    EXPECT_EQ(messages, std::vector<std::string>{"game completed!"});
    EXPECT_EQ(manager_->shownSlot(), -1);
}

TEST_F(ShipCollectionPanelGlTest, ADestroyerBuiltFromDesignOne) {
    openSlot(0);
    // Pointing at design 1 from an empty slot: pay all of it, 450 at a speed of 100.
    pointAt(manager_->designButton(5, 1));
    expectRow(buildRow(), "450", "0", "450", "5 turns");
    EXPECT_EQ(manager_->differenceLabel()->getColor(), yellow);
    // Away from the designs the row empties.
    moveMouse(Point(10.0f, 10.0f));
    advance(0.1f);
    expectRow(buildRow(), "-", "-", "-", "-");

    prices["slot_ship_1"] = 450;
    click(manager_->designButton(5, 1));
    const FleetSlot& slot = profile().fleetSlots[0];
    ASSERT_TRUE(slot.isUnderConstruction());
    EXPECT_FLOAT_EQ(profile().resourceAmount, 450.0f) << "the net price is paid";
    EXPECT_EQ(slot.buildDuration, 5);
    EXPECT_EQ(slot.shipFileName, "slot_ship_1");
    EXPECT_TRUE(fs::exists(folder_.file("PLAYERS/Ada/SHIPS/slot_ship_1.png")));
    // The slot button shows the design, popping in from five times its size.
    engine::Sprite* picture = fleet_->slotButtons()[0].picture;
    ASSERT_NE(picture, nullptr);
    EXPECT_GT(picture->getScale(), 1.5f);
    advance(0.6f);
    EXPECT_EQ(picture->getOpacity(), 255);
    EXPECT_LT(picture->getScale(), 1.0f);
    EXPECT_EQ(text(manager_->stateValueLabel()), "0/5");
    EXPECT_EQ(text(fleet_->slotButtons()[0].label), "0/5");
    // A second build into a slot under construction is refused, and nothing is paid.
    messages.clear();
    click(manager_->designButton(5, 2));
    EXPECT_EQ(messages, std::vector<std::string>{"ship is under construction"});
    EXPECT_FLOAT_EQ(profile().resourceAmount, 450.0f);
    pointAt(manager_->designButton(5, 1));
    drawFrame();
    saveScreenshot("ship_manager");
    const std::vector<LabelBox> labels = visibleLabels(manager_);
    EXPECT_EQ(layoutProblems(labels, worldBox(manager_)), std::vector<std::string>{});

    const float built = profile().statistics[StatShipsBuilt];
    for (int turn = 1; turn <= 5; ++turn) {
        profile().turnCount += 1;
        updateShipBuilding(profile());
        if (turn < 5) {
            advance(0.1f);
            EXPECT_EQ(text(manager_->stateValueLabel()), std::to_string(turn) + "/5");
        }
    }
    EXPECT_EQ(messages.back(), "ship 1 complete");
    EXPECT_FLOAT_EQ(profile().statistics[StatShipsBuilt], built + 1.0f);
    advance(0.1f);
    EXPECT_EQ(text(manager_->stateValueLabel()), "100%");
    EXPECT_EQ(text(manager_->shipValueLabel()), "450") << "the finished ship's value is shown at once";
    EXPECT_EQ(text(fleet_->slotButtons()[0].label), "100%");
}

TEST_F(ShipCollectionPanelGlTest, RepairPriceUnderThePointerAndRepair) {
    // A destroyer worth 800 at half health: repair 0.5 x 800 x 0.3 = 120, value 680.
    profile().shipConstructSpeed = 50.0f;
    FleetSlot& damaged = profile().fleetSlots[1];
    damaged.shipFileName = "slot_ship_2";
    damaged.shipIdString = "D-2";
    damaged.healthRatio = 0.5f;
    prices["slot_ship_2"] = 800;
    fleet_->reloadShipImages();
    advance(0.6f);
    openSlot(1);
    EXPECT_EQ(text(manager_->repairPriceLabel()), "120");
    EXPECT_EQ(text(manager_->shipValueLabel()), "680");
    EXPECT_EQ(text(manager_->stateValueLabel()), "50%");
    EXPECT_EQ(manager_->stateValueLabel()->getColor(), colorFromHsl(60, 100, 50));
    pointAt(manager_->repairButton());
    expectRow(buildRow(), "-", "-", "120", "3 turns");
    EXPECT_EQ(manager_->differenceLabel()->getColor(), red);
    // A cheaper design pays the difference back and takes a turn.
    pointAt(manager_->designButton(5, 1));
    expectRow(buildRow(), "450", "680", "+230", "1 turns");
    EXPECT_EQ(manager_->differenceLabel()->getColor(), green);
    EXPECT_EQ(manager_->currentValueLabel()->getColor(), white);

    profile().resourceAmount = 120.0f;
    messages.clear();
    click(manager_->repairButton());
    EXPECT_EQ(messages, std::vector<std::string>{"repair started"});
    EXPECT_FLOAT_EQ(profile().resourceAmount, 0.0f) << "exactly enough metal";
    EXPECT_TRUE(damaged.isUnderConstruction());
    advance(0.1f);
    EXPECT_EQ(text(manager_->stateValueLabel()), "0/3");
    EXPECT_EQ(text(manager_->repairPriceLabel()), "0");
    // At full health (or while repaired) the repair button shows nothing to pay.
    pointAt(manager_->repairButton());
    expectRow(buildRow(), "-", "-", "-", "-");
}

// Four- and five-digit amounts stay readable in the build rows: no label
// runs into another or into the design buttons beside them.
TEST_F(ShipCollectionPanelGlTest, LargeAmountsInTheBuildRowsStayClearOfTheDesignButtons) {
    struct Case {
        int32_t value;
        int32_t price;
        const char* difference;
        const char* time;
    };
    for (const Case& c : {Case{12345, 11400, "+945", "1 turns"}, Case{12345, 1400, "+10945", "1 turns"},
                          Case{1000, 11400, "10400", "104 turns"}}) {
        SCOPED_TRACE(c.difference);
        prices["players_ship"] = c.value;
        const int32_t price = c.price;
        manager_->yard().host.designOffer = [price](int32_t kind, int32_t slot) -> std::optional<FleetDesignOffer> {
            return kind == 0 && slot == 2 ? std::optional<FleetDesignOffer>(FleetDesignOffer{"M-2", price, true})
                                          : std::nullopt;
        };
        advance(1.1f);
        openSlot(-1);
        pointAt(manager_->designButton(0, 2));
        expectRow(buildRow(), std::to_string(c.price).c_str(), std::to_string(c.value).c_str(), c.difference, c.time);
        drawFrame();
        saveScreenshot("ship_manager_large_amounts");
        EXPECT_EQ(layoutProblems(visibleLabels(manager_), worldBox(manager_)), std::vector<std::string>{});
        const engine::Rect difference = worldBox(manager_->differenceLabel());
        for (int slot = 1; slot <= ShipCollectionPanel::designSlots; ++slot) {
            const engine::Rect button = worldBox(manager_->designButton(0, slot));
            const bool apart = difference.origin.x + difference.size.width + 6.0f < button.origin.x ||
                               difference.origin.y > button.origin.y + button.size.height ||
                               difference.origin.y + difference.size.height < button.origin.y;
            EXPECT_TRUE(apart) << "design " << slot;
        }
    }
}

TEST_F(ShipCollectionPanelGlTest, ScuttlingAShipStillBeingBuilt) {
    openSlot(0);
    prices["slot_ship_1"] = 450;
    click(manager_->designButton(5, 1));
    ASSERT_FLOAT_EQ(profile().resourceAmount, 450.0f);
    advance(1.0f);
    click(manager_->scuttleButton());
    EXPECT_FLOAT_EQ(profile().resourceAmount, 900.0f) << "a ship being built returns its full price";
    EXPECT_EQ(profile().fleetSlots[0].shipFileName, "-");
    EXPECT_EQ(text(manager_->shipValueLabel()), "-");
    EXPECT_EQ(text(fleet_->slotButtons()[0].label), "-");
    EXPECT_EQ(fleet_->slotButtons()[0].picture->getColor(), green) << "the green empty symbol";
    // The manager slides out and comes back for the same slot.
    EXPECT_FALSE(manager_->isShown());
    advance(0.7f);
    EXPECT_TRUE(manager_->isShown());
    EXPECT_EQ(manager_->shownSlot(), 0);
}

TEST_F(ShipCollectionPanelGlTest, AMothershipBuildPopsTheIconIn) {
    openSlot(-1);
    const float fitted = fleet_->motherShipIcon()->getScale();
    // Worth 1000 at full health: 400 more for design 2, four turns.
    pointAt(manager_->designButton(0, 2));
    expectRow(buildRow(), "1400", "1000", "400", "4 turns");
    prices["players_ship"] = 1400;
    click(manager_->designButton(0, 2));
    EXPECT_EQ(profile().fleetSlots[motherShipSlot].shipIdString, "M-2");
    EXPECT_TRUE(profile().isSlotUnderConstruction(motherShipSlot));
    EXPECT_FLOAT_EQ(profile().resourceAmount, 500.0f);
    engine::Sprite* icon = fleet_->motherShipIcon();
    ASSERT_NE(icon, nullptr);
    EXPECT_GT(icon->getScale(), 2.0f) << "the new icon starts at 3.5 times";
    advance(1.1f);
    EXPECT_EQ(icon->getOpacity(), 255);
    EXPECT_NEAR(icon->getScale(), fitted, 1e-4f);
    EXPECT_EQ(text(fleet_->healthLabel()), "0/4");
    // The same design again is refused.
    messages.clear();
    advance(1.0f);
    profile().resetFleetSlot(motherShipSlot);
    click(manager_->designButton(0, 2));
    EXPECT_EQ(messages, std::vector<std::string>{"already building this ship design"});
}

TEST_F(ShipCollectionPanelGlTest, WavesModeBuildsAtOnceAndCloses) {
    fleet_->removeFromParent();
    GameMode = gameModeWaves;
    makePanels();
    std::vector<bool> wavePanels;
    manager_->host.showWaveFleetPanels = [&wavePanels](bool shown) { wavePanels.push_back(shown); };
    manager_->open(0, false);
    advance(0.6f);
    click(manager_->designButton(5, 1));
    const FleetSlot& slot = profile().fleetSlots[0];
    EXPECT_FALSE(slot.isUnderConstruction());
    EXPECT_FLOAT_EQ(slot.healthRatio, 1.0f) << "ready at once";
    EXPECT_FALSE(manager_->isShown()) << "the ship manager closes after a build";
    EXPECT_EQ(wavePanels, (std::vector<bool>{false, true}));
    // The slot's pop-in waits 0.75 s.
    EXPECT_TRUE(fleet_->buildIconPending());
    advance(0.5f);
    EXPECT_TRUE(fleet_->buildIconPending());
    advance(0.4f);
    EXPECT_FALSE(fleet_->buildIconPending());
}

TEST_F(ShipCollectionPanelGlTest, AnotherPlayersGameBuildsForThatPlayer) {
    PlayerProfile other("Grace", ColorScheme{});
    other.currentShipName = "players_ship";
    other.shipConstructSpeed = 100.0f;
    other.resourceAmount = 600.0f;
    other.shipSlotsOpen = 1;
    other.fleetSlots[0].open = true;
    GameState::instance().profile = &other;
    manager_->yard().host.copyFrigateFiles = [](int32_t, int32_t) { return true; };
    openSlot(0);
    click(manager_->designButton(5, 1));
    EXPECT_FLOAT_EQ(other.resourceAmount, 150.0f);
    EXPECT_TRUE(other.fleetSlots[0].isUnderConstruction());
    EXPECT_FLOAT_EQ(profile().resourceAmount, 900.0f);
    EXPECT_FALSE(profile().fleetSlots[0].isUnderConstruction());
    GameState::instance().profile = &profile();
    advance(0.1f);
}

TEST_F(ShipCollectionPanelGlTest, TheDesignerSeesTheDesignPictures) {
    const std::vector<engine::Sprite*> destroyers = shipManagerDesignImages(2);
    ASSERT_EQ(destroyers.size(), 6u);
    EXPECT_EQ(destroyers[0], manager_->designButton(5, 1)->getImage());
    EXPECT_EQ(destroyers[5], manager_->designButton(5, 6)->getImage());
    EXPECT_EQ(shipManagerDesignImages(0)[1], manager_->designButton(0, 2)->getImage());
    EXPECT_EQ(manager_->designButton(5, 3)->tooltip, "design slot is empty");

    // A design saved into slot 3: its button takes the new picture.
    writePicture("frigate_ship_3", "ship_class_size_medium.png");
    refreshFleetPictures(5, 3);
    EXPECT_TRUE(manager_->designButton(5, 3)->tooltip.empty());
    EXPECT_EQ(shipManagerDesignImages(2)[2], manager_->designButton(5, 3)->getImage());
    // A missing picture leaves the button as it was.
    GuiButton* fourth = manager_->designButton(5, 4);
    engine::Node* before = fourth->getImage();
    refreshFleetPictures(5, 4);
    EXPECT_EQ(fourth->getImage(), before);
    EXPECT_EQ(fourth->tooltip, "design slot is empty");
}

}  // namespace
