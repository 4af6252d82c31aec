#pragma once
// The designer window on the test display at 1920 x 1080, made as the menu
// scene makes it (window 1) for the player "Ada" of the research panels'
// frame, with the designer scenario's parts in the catalogue, a mothership
// area of 18 x 24 and a destroyer area of 8 x 10, and driven every frame.
// The palette is a stand-in: palette_ is the part every palette button
// gives, held_ the part held down.

#include <gtest/gtest.h>

#include <string>

#include "CataloguePanelGlFixture.h"
#include "engine/base/Geometry.h"
#include "engine/render/LabelBMFont.h"
#include "game/catalogue/TechTree.h"
#include "game/designer/DesignModel.h"
#include "game/designer/PartPlacement.h"
#include "game/designer/ShipBuilder.h"
#include "game/menus/MenuWindowId.h"
#include "game/menus/MenuWindowMakers.h"
#include "game/shell/ColorSchemeTable.h"
#include "game/shell/GameSettings.h"
#include "game/shell/PlayerProfile.h"
#include "support/DesignerScenario.h"

namespace designer_gl {

using engine::Point;
using game::ShipBuilder;

class ShipBuilderGlTest : public catalogue_test::CataloguePanelGlTest {
protected:
    void SetUp() override {
        CataloguePanelGlTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        profile().ensureTechTree();
        design_fixture::addScenarioParts(*profile().techTree);
        profile().motherShipMaxWidth = 18;
        profile().motherShipMaxHeight = 24;
        profile().frigateMaxWidth = 8;
        profile().frigateMaxHeight = 10;
        profile().partCountLimitMother = 80;
        game::GameSettings::instance().validityCheck = true;
        profile().colorScheme = game::ColorSchemeTable::build()[0];
        game::registerDesignerWindow();
        window_ = dynamic_cast<ShipBuilder*>(game::makeMenuWindow(game::MenuWindowShipDesigner));
        ASSERT_NE(window_, nullptr);
        window_->windowId = game::MenuWindowShipDesigner;
        root_->addChild(window_);
        window_->showWindow();
        window_->host().heldPalettePart = [this] { return held_; };
        window_->host().palettePartOf = [this](engine::Node*) { return &palette_; };
        onFrame = [this](float dt) { window_->updateWindow(dt); };
    }

    void TearDown() override {
        onFrame = nullptr;
        if (window_ != nullptr) {
            window_->removeFromParent();
            window_ = nullptr;
        }
        game::clearMenuWindowMakers();
        game::GameSettings::instance().validityCheck = false;
        CataloguePanelGlTest::TearDown();
    }

    game::PalettePart paletteOf(int32_t partNumber) {
        const game::PartSpec* entry = profile().techTree->findPartSpec(partNumber);
        return {entry->unit_type, partNumber, entry->part_size, entry->power_draw, entry->power_production};
    }
    std::string infoText() const {
        return window_->infoLabel != nullptr ? window_->infoLabel->getLabelText() : std::string();
    }
    void pointerAt(Point grid) { window_->mousePosition = window_->model().view().toScreen(grid); }
    void key(int code) {
        window_->keyPressTimes[code] = 1.0f;
        window_->onKeyDown(code);
        window_->keyPressTimes[code] = 0.0f;
        window_->onKeyUp(code);
    }

    ShipBuilder* window_ = nullptr;
    game::PalettePart palette_;
    const game::PalettePart* held_ = nullptr;
};

}  // namespace designer_gl
