// The ship manager on the test display at 1920 x 1080: opening, the 1.0 s
// guard and the re-targeting slide to another slot, the mothership view, and
// a destroyer built from design 1 into slot 0 over its turns up to "ship 1
// complete" (screenshot ship_manager.png in the build folder).
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "CataloguePanelGlFixture.h"
#include "engine/render/LabelBMFont.h"
#include "game/galaxy/FleetBuilding.h"
#include "game/galaxy_panels/ShipCollectionPanel.h"
#include "game/gui/ColorHelpers.h"
#include "game/gui/GuiButton.h"
#include "game/menus/MenuClock.h"
#include "game/shell/FleetSlot.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/ProfileServices.h"

namespace {

using engine::Point;
using namespace game;

class ShipCollectionPanelGlTest : public catalogue_test::CataloguePanelGlTest {
protected:
    void SetUp() override {
        CataloguePanelGlTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        profileServices().galaxyViewMessage = [this](const std::string& text, float, int) { messages.push_back(text); };
        profileServices().shipBuildComplete = [this](int32_t slot) {
            completeShipBuild(profile(), slot);
            panel_->onShipBuildComplete(slot);
        };
        profile().currentShipName = "players_ship";
        profile().shipConstructSpeed = 100.0f;
        profile().resourceCap = 5000;
        profile().resourceAmount = 900.0f;
        profile().shipSlotsOpen = 2;
        profile().turnCount = 10;
        for (int slot = 0; slot < 2; ++slot) {
            profile().fleetSlots[slot].open = true;
        }
        panel_ = ShipCollectionPanel::create();
        ASSERT_NE(panel_, nullptr);
        panel_->hiddenPosition = Point(960.0f, 1080.0f + 80.0f + 240.0f);
        panel_->shownPosition = Point(960.0f, 540.0f);
        panel_->setAnchorPoint(Point(0.5f, 0.5f));
        panel_->setPosition(panel_->hiddenPosition);
        root_->addChild(panel_);
        panel_->yard().host.designOffer = [](int32_t kind, int32_t slot) -> std::optional<FleetDesignOffer> {
            if (kind == 5 && slot == 1) {
                return FleetDesignOffer{"D-1", 450, true};
            }
            if (kind == 5 && slot == 2) {
                return FleetDesignOffer{"D-2", 950, true};
            }
            return std::nullopt;
        };
        panel_->yard().host.copyFrigateFiles = [this](int32_t, int32_t fileNumber) {
            profile().fleetSlots[fileNumber - 1].shipFileName = "slot_ship_" + std::to_string(fileNumber);
            return true;
        };
        panel_->createDesignButtons();
        onFrame = [this](float dt) { panel_->update(dt); };
        menuClock = 100.0f;
    }
    void TearDown() override {
        profileServices().shipBuildComplete = nullptr;
        CataloguePanelGlTest::TearDown();
    }
    static std::string text(engine::LabelBMFont* label) { return label->getLabelText(); }

    ShipCollectionPanel* panel_ = nullptr;
    std::vector<std::string> messages;
};

TEST_F(ShipCollectionPanelGlTest, OpeningGuardAndRetargeting) {
    panel_->open(0, false);
    advance(0.6f);
    EXPECT_TRUE(panel_->isShown());
    EXPECT_EQ(text(panel_->titleLabel()), "slot 1");
    EXPECT_NEAR(panel_->getPosition().y, 540.0f, 2.0f);
    // Prices coloured by what they take of the metal held.
    EXPECT_EQ(text(panel_->priceLabel(0)), "450");
    EXPECT_EQ(panel_->priceLabel(0)->getColor(), colorFromHsl(60, 100, 50));
    EXPECT_EQ(panel_->priceLabel(1)->getColor(), colorFromHsl(0, 100, 50));

    panel_->open(1, false);
    EXPECT_EQ(panel_->shownSlot(), 0) << "within 1.0 s of opening nothing happens";
    advance(0.5f);
    panel_->open(1, false);
    EXPECT_FALSE(panel_->isShown()) << "another slot: the panel slides out first";
    advance(0.3f);
    EXPECT_EQ(panel_->shownSlot(), 0);
    advance(0.4f);
    EXPECT_TRUE(panel_->isShown());
    EXPECT_EQ(panel_->shownSlot(), 1);
    EXPECT_EQ(text(panel_->titleLabel()), "slot 2");

    advance(1.1f);
    panel_->open(-1, false);
    advance(1.2f);
    EXPECT_EQ(text(panel_->titleLabel()), "mother ship");
    EXPECT_TRUE(panel_->scuttleButton()->isDisabled());
}

TEST_F(ShipCollectionPanelGlTest, ADestroyerBuiltFromDesignOne) {
    panel_->open(0, false);
    advance(0.6f);
    click(panel_->designButton(5, 1));
    const FleetSlot& slot = profile().fleetSlots[0];
    ASSERT_TRUE(slot.isUnderConstruction());
    EXPECT_FLOAT_EQ(profile().resourceAmount, 900.0f - 450.0f) << "the net price is paid";
    const int turns = slot.buildDuration;
    EXPECT_EQ(turns, 5) << "450 at a speed of 100";
    advance(0.1f);
    EXPECT_EQ(text(panel_->stateValueLabel()), "0/" + std::to_string(turns));
    drawFrame();
    saveScreenshot("ship_manager");
    for (int t = 0; t < turns; ++t) {
        profile().turnCount += 1;
        updateShipBuilding(profile());
    }
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), "ship 1 complete");
    advance(0.1f);
    EXPECT_EQ(text(panel_->stateValueLabel()), "100%");
}

}  // namespace
