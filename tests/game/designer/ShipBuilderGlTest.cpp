// The designer window on the test display at 1920 x 1080, made as the menu
// scene makes it and driven frame by frame: opening, the command handler,
// keys, the research panel and a screenshot of a built mothership.
#include <gtest/gtest.h>

#include <memory>

#include "ShipBuilderGlFixture.h"
#include "engine/platform/KeyCodes.h"
#include "engine/render/LabelBMFont.h"
#include "game/battle/ShipDesignPart.h"
#include "game/catalogue/TechTree.h"
#include "game/catalogue/TechTreePanel.h"
#include "game/designer/DesignModel.h"
#include "game/designer/DesignerController.h"
#include "game/designer/PartPlacement.h"
#include "game/designer/ShipBuilder.h"
#include "game/designer/ValidatorLabels.h"
#include "game/gui/GuiButton.h"
#include "game/menus/MenuClock.h"
#include "game/menus/MenuWindowId.h"
#include "game/menus/MenuWindowMakers.h"
#include "game/shell/ColorSchemeTable.h"
#include "game/shell/GameSettings.h"
#include "game/shell/PlayerProfile.h"
#include "support/DesignerScenario.h"

namespace {

using designer_gl::ShipBuilderGlTest;
using engine::Point;
using game::ShipBuilder;

constexpr int released = 1003;

TEST_F(ShipBuilderGlTest, ANewPlayersDesignerOpensOnAnEmptyMothership) {
    advance(0.1f);
    game::DesignModel& model = window_->model();
    EXPECT_EQ(game::currentShipBuilder, window_);
    EXPECT_EQ(model.shipClass(), 0);
    EXPECT_EQ(model.slot(), 1);
    EXPECT_TRUE(model.parts().empty());
    EXPECT_TRUE(model.outline().leftShape.empty());
    EXPECT_EQ(model.areaColumns(), 18);
    EXPECT_EQ(model.areaRows(), 24);
    EXPECT_FALSE(window_->backButton != nullptr && window_->backButton->isVisible());
    EXPECT_EQ(window_->statisticsLabels()[1]->getLabelText(), "mothership");
    EXPECT_EQ(window_->statisticsLabels()[3]->getLabelText(), "18 x 24");

    // The same class without force changes nothing; with force unsaved edits go.
    ASSERT_TRUE(model.appendOutlinePoint(Point(model.view().gridAnchor.x, 900.0f)));
    model.markChanged();
    EXPECT_FALSE(window_->setShipClass(0, false));
    EXPECT_EQ(model.outline().leftShape.size(), 1u);
    EXPECT_TRUE(window_->setShipClass(0, true));
    EXPECT_TRUE(model.outline().leftShape.empty());
    EXPECT_FALSE(model.unsavedChanges());
    EXPECT_FALSE(window_->setSlot(1, false));
    EXPECT_TRUE(window_->setShipClass(2, false));
    advance(0.1f);
    EXPECT_EQ(window_->statisticsLabels()[1]->getLabelText(), "destroyer");
    EXPECT_EQ(window_->statisticsLabels()[3]->getLabelText(), "8 x 10");
}

TEST_F(ShipBuilderGlTest, CommandsReachTheDesign) {
    game::DesignModel& model = window_->model();
    palette_ = paletteOf(design_fixture::scenarioSmallTurret);
    ASSERT_TRUE(model.appendOutlinePoint(Point(model.view().gridAnchor.x, 1200.0f)));
    window_->widgetEvent(5000 + design_fixture::scenarioSmallTurret, released, nullptr);
    EXPECT_EQ(infoText(), "design shape before placing parts");

    // A hull, then a mirrored drop from the palette makes two parts.
    const float axis = model.view().gridAnchor.x;
    for (const Point& p : {Point(300.0f, 1200.0f), Point(300.0f, 400.0f), Point(axis, 400.0f)}) {
        ASSERT_TRUE(model.appendOutlinePoint(p));
    }
    window_->widgetEvent(ShipBuilder::MirrorSwitchTag, released, nullptr);
    held_ = &palette_;
    pointerAt(Point(416.0f, 800.0f));
    advance(2.0f / 60.0f);
    window_->widgetEvent(5000 + design_fixture::scenarioSmallTurret, released, nullptr);
    held_ = nullptr;
    EXPECT_EQ(model.parts().size(), 2u);

    // The overlay switches wait for the game clock's first 5 s.
    game::menuClock = 3.0f;
    window_->widgetEvent(ShipBuilder::ArmourAreasSwitchTag, 1001, nullptr);
    EXPECT_EQ(window_->controller().armourAreasTime(), -1.0f);
    game::menuClock = 10.0f;

    // Saving twice within 2 s is refused the second time.
    int saves = 0;
    window_->host().constructShip = [&saves] { ++saves; };
    window_->widgetEvent(ShipBuilder::SaveTag, released, nullptr);
    window_->widgetEvent(ShipBuilder::SaveTag, 1001, nullptr);
    window_->widgetEvent(ShipBuilder::SaveTag, released, nullptr);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(infoText(), "wait 2 secs before saving again");
    advance(1.0f / 60.0f);
    EXPECT_TRUE(window_->validatorLabels().caption()->isVisible()) << "the full check wants engines and armour";

    // The research button slides the research panel in and out.
    ASSERT_NE(window_->researchPanel(), nullptr);
    window_->widgetEvent(ShipBuilder::ResearchTag, released, nullptr);
    EXPECT_TRUE(window_->researchPanel()->isShown());
    window_->widgetEvent(ShipBuilder::ResearchTag, released, nullptr);
    EXPECT_FALSE(window_->researchPanel()->isShown());
}

TEST_F(ShipBuilderGlTest, KeysOnlyActWhileTheWindowIsShown) {
    game::DesignModel& model = window_->model();
    pointerAt(Point(500.0f, 900.0f));
    advance(2.0f / 60.0f);
    key('E');
    EXPECT_EQ(model.outline().leftShape.size(), 1u);
    window_->hideNow();
    key('E');
    EXPECT_EQ(model.outline().leftShape.size(), 1u);
}

TEST_F(ShipBuilderGlTest, AMothershipInTheWindow) {
    game::DesignModel& model = window_->model();
    profile().motherShipMaxWidth = 20;
    profile().motherShipMaxHeight = 26;
    window_->setShipClass(0, true);
    ASSERT_EQ(design_fixture::buildSampleMothership(model, *profile().techTree), 56);
    const game::PalettePart stray = paletteOf(design_fixture::scenarioSmallTurret);
    model.createPart(stray, {model.squareAt(Point(96.0f, 1216.0f))}, Point(96.0f, 1216.0f));
    window_->controller().setArmourAreas(true);
    window_->controller().validate(false);
    model.view().zoom = 0.4f;
    model.view().panOffset = Point(1100.0f, 560.0f);
    pointerAt(model.parts()[12]->position);
    game::menuClock = 29.5f;
    advance(1.25f);
    drawFrame();
    EXPECT_EQ(window_->statisticsLabels()[7]->getLabelText(), "57/80");
    EXPECT_TRUE(window_->validatorLabels().caption()->isVisible());
    saveScreenshot("ship_builder_mothership");
}

}  // namespace
