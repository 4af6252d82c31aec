#pragma once
// The designer window with its real panels on the test display at 1920 x
// 1080, made as the menu scene makes it (window 1) for the player "Ada" of
// the research panels' frame: a mothership area of 20 x 26, a destroyer area
// of 8 x 10, 80 parts at most, the first colour scheme, and no tip or
// first-gun slide show over the grid. The catalogue is the case's to fill:
// entries of its own, or the game's generated one (generateCatalogue).

#include <gtest/gtest.h>

#include "CataloguePanelGlFixture.h"
#include "engine/base/Random.h"
#include "game/battle/ShipDesignPart.h"
#include "game/catalogue/PartIconFiles.h"
#include "game/catalogue/PartSize.h"
#include "game/catalogue/PartSpriteFiles.h"
#include "game/designer/DesignModel.h"
#include "game/designer/DesignerPanels.h"
#include "game/designer/ShipBuilder.h"
#include "game/graphics/PartIconRenderer.h"
#include "game/graphics/PartSpriteRenderer.h"
#include "game/gui/MenuClock.h"
#include "game/menus/MenuWindowId.h"
#include "game/menus/MenuWindowMakers.h"
#include "game/shell/ColorSchemeTable.h"
#include "game/shell/GameSettings.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/UnitType.h"
#include "support/DesignerScenario.h"

namespace designer_gl {

class DesignerWindowGlTest : public catalogue_test::CataloguePanelGlTest {
protected:
    void SetUp() override {
        CataloguePanelGlTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        profile().ensureTechTree();
        profile().motherShipMaxWidth = 20;
        profile().motherShipMaxHeight = 26;
        profile().frigateMaxWidth = 8;
        profile().frigateMaxHeight = 10;
        profile().partCountLimitMother = 80;
        profile().colorScheme = game::ColorSchemeTable::build()[0];
        game::registerDesignerWindow();
        tipsWereOff_ = game::GameSettings::instance().disableGameTips;
        game::GameSettings::instance().disableGameTips = true;
    }

    void TearDown() override {
        onFrame = nullptr;
        if (builder_ != nullptr) {
            builder_->removeFromParent();
            builder_ = nullptr;
        }
        game::setPartSpritePainter(nullptr);
        game::clearMenuWindowMakers();
        game::GameSettings::instance().disableGameTips = tipsWereOff_;
        CataloguePanelGlTest::TearDown();
    }

    // The designer as the menu scene makes it, with the catalogue as it stands.
    // Its set-up draws from the game stream the number of values its maker
    // registers (a loading screen that makes it later takes them for it).
    void open() {
        engine::RandomGenerator expected = engine::threadRandom();
        for (int i = game::menuWindowSetUpGameDraws(game::MenuWindowShipDesigner); i > 0; --i) {
            expected.next();
        }
        builder_ = dynamic_cast<game::ShipBuilder*>(game::makeMenuWindow(game::MenuWindowShipDesigner));
        ASSERT_NE(builder_, nullptr);
        EXPECT_EQ(engine::threadRandom().state(), expected.state());
        builder_->windowId = game::MenuWindowShipDesigner;
        root_->addChild(builder_);
        builder_->showWindow();
        onFrame = [this](float dt) { builder_->updateWindow(dt); };
        panels_ = game::DesignerPanels::of(*builder_);
        ASSERT_NE(panels_, nullptr);
    }

    // The game's generated catalogue from `seed`, pictures and icons drawn
    // by the game's renderers, every part usable; `roles` names the parts
    // the sample mothership is built of.
    void generateCatalogue(uint32_t seed, design_fixture::ScenarioNumbers& roles) {
        game::setPartSpritePainter(game::savePartSprites);
        game::setPartIconRenderer([](const game::PartIconOrder& order) { game::renderPartIcons(order); });
        ASSERT_TRUE(design_fixture::generateUnlockedCatalogue(profile(), seed, [] { drainPool(); }, roles));
    }

    // One long frame: slides, counters and fades reach their ends without
    // drawing the window frame by frame.
    void settle(float seconds) {
        game::menuClock += seconds;
        step(seconds);
        if (onFrame) {
            onFrame(seconds);
        }
        drainPool();
    }

    // A single-square gun of the design (the last placed) being turned: the
    // pointer taken from straight ahead of it to 45 degrees right, so its
    // dial, angle and field of fire show. Null when the design has none.
    game::ShipDesignPart* turnSmallGun() {
        game::DesignModel& model = builder_->model();
        game::ShipDesignPart* gun = nullptr;
        for (game::ShipDesignPart* part : model.parts()) {
            if (part->unitType == game::UNIT_SHIP_PART_TURRET_BASIC && part->sizeCode == game::PART_SIZE_ONE_SQUARE) {
                gun = part;
            }
        }
        if (gun == nullptr) {
            return nullptr;
        }
        settle(0.1f);
        builder_->mousePosition = model.view().toScreen(gun->position + engine::Point(0.0f, 300.0f));
        builder_->host().beginRotation(*gun);
        builder_->mousePosition = model.view().toScreen(gun->position + engine::Point(300.0f, 300.0f));
        settle(1.2f);
        return gun;
    }

    game::ShipBuilder* builder_ = nullptr;
    game::DesignerPanels* panels_ = nullptr;

private:
    bool tipsWereOff_ = false;
};

}  // namespace designer_gl
