// The designer set's pictures, shot from the designer window at 1920 x 1080
// with a catalogue generated from a fixed seed (every part unlocked) and the
// sample mothership placed: the window and its controls, the armour groups
// twice, a gun being turned, and the research panel.
#include <gtest/gtest.h>

#include <string>

#include "CataloguePanelGlFixture.h"
#include "ShotSupport.h"
#include "engine/base/Random.h"
#include "game/battle/ShipDesignPart.h"
#include "game/catalogue/PartGenerators.h"
#include "game/catalogue/PartIconFiles.h"
#include "game/catalogue/PartSize.h"
#include "game/catalogue/PartSpec.h"
#include "game/catalogue/PartSpriteFiles.h"
#include "game/catalogue/TechTree.h"
#include "game/catalogue/TechTreePanel.h"
#include "game/designer/DesignModel.h"
#include "game/designer/DesignerController.h"
#include "game/designer/DesignerPanels.h"
#include "game/designer/PartPlacement.h"
#include "game/designer/ShipBuilder.h"
#include "game/designer/ShipPartInfoPanel.h"
#include "game/designer/ShipPartsPanel.h"
#include "game/graphics/PartIconRenderer.h"
#include "game/graphics/PartSpriteRenderer.h"
#include "game/menus/MenuClock.h"
#include "game/menus/MenuWindowId.h"
#include "game/menus/MenuWindowMakers.h"
#include "game/shell/ColorSchemeTable.h"
#include "game/shell/GameSettings.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/UnitType.h"
#include "support/DesignFixture.h"
#include "support/DesignerScenario.h"

namespace {

using engine::Point;
using namespace game;
using tutorialshots::Cut;

class DesignerTopics : public catalogue_test::CataloguePanelGlTest {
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
        profile().colorScheme = ColorSchemeTable::build()[0];
        registerDesignerWindow();
    }

    void TearDown() override {
        onFrame = nullptr;
        if (builder_ != nullptr) {
            builder_->removeFromParent();
            builder_ = nullptr;
        }
        setPartSpritePainter(nullptr);
        clearMenuWindowMakers();
        CataloguePanelGlTest::TearDown();
    }

    void open() {
        builder_ = dynamic_cast<ShipBuilder*>(makeMenuWindow(MenuWindowShipDesigner));
        ASSERT_NE(builder_, nullptr);
        builder_->windowId = MenuWindowShipDesigner;
        root_->addChild(builder_);
        builder_->showWindow();
        onFrame = [this](float dt) { builder_->updateWindow(dt); };
        panels_ = DesignerPanels::of(*builder_);
        ASSERT_NE(panels_, nullptr);
    }

    // One long frame: slides, counters and fades reach their ends.
    void settle(float seconds) {
        menuClock += seconds;
        step(seconds);
        if (onFrame) {
            onFrame(seconds);
        }
        drainPool();
    }

    void shoot(const std::string& file, const Cut& cut) {
        drawFrame();
        const tutorialshots::Screen screen = tutorialshots::screenOf(gui_test::GuiGlTest::window_->pixels(), windowWidth, windowHeight);
        EXPECT_TRUE(tutorialshots::shoot(screen, file, cut, tutorialshots::plainWidth, tutorialshots::plainHeight))
            << file;
    }

    ShipBuilder* builder_ = nullptr;
    DesignerPanels* panels_ = nullptr;
};

TEST_F(DesignerTopics, Pictures) {
    // The generated catalogue's pictures stay cached for the process.
    skipLeakCheck_ = true;
    setPartSpritePainter(savePartSprites);
    setPartIconRenderer([](const PartIconOrder& order) { renderPartIcons(order); });
    engine::gameSrand(21);
    engine::visualRandom().seed(77u);
    float clock = 0.0f;
    while (profile().techTreeProgress < 100) {
        ASSERT_TRUE(profile().advanceTechTreeGeneration(clock));
        clock += 0.05f;
        drainPool();
    }
    design_fixture::ScenarioNumbers numbers{-1, -1, -1, -1, -1, -1, -1};
    int32_t anyArmour = -1;
    for (const auto& part : profile().techTree->parts()) {
        if (part == nullptr || part->unlock_state == PartReserved) {
            continue;
        }
        part->unlock_state = PartUnlocked;
        const int32_t type = part->unit_type;
        const int32_t code = part->part_size;
        const auto take = [&](int32_t& role) {
            if (role < 0) {
                role = part->part_num;
            }
        };
        if (type == UNIT_SHIP_PART_DAMAGE_ABSORBER && code == PART_SIZE_ONE_SQUARE) take(numbers.armour);
        if (type == UNIT_SHIP_PART_DAMAGE_ABSORBER) take(anyArmour);
        if (type == UNIT_SHIP_PART_TURRET_BASIC && code == PART_SIZE_ONE_SQUARE) take(numbers.smallTurret);
        if (type == UNIT_SHIP_PART_TURRET_BASIC && code == PART_SIZE_TWO_BY_TWO) take(numbers.largeTurret);
        if (code == PART_SIZE_SIX_BY_SIX) take(numbers.heavyTurret);
        if (type == UNIT_SHIP_PART_ENGINE) take(numbers.engine);
        if (type == UNIT_SHIP_PART_REACTOR) take(numbers.reactor);
        if (type == UNIT_SHIP_PART_SHIELD_GENERATOR) take(numbers.shield);
    }
    // No tip, and no slide opened by the first plate or gun placed.
    GameSettings::instance().disableGameTips = true;
    open();
    DesignModel& model = builder_->model();
    menuClock = 29.5f;
    ASSERT_GT(design_fixture::buildSampleMothership(model, *profile().techTree, 56, numbers), 10);
    // Armour plates in the hull's free squares, mirrored, so armour groups form.
    const int32_t plateNumber = numbers.armour >= 0 ? numbers.armour : anyArmour;
    const PartSpec* plate = plateNumber >= 0 ? profile().techTree->findPartSpec(plateNumber) : nullptr;
    ASSERT_NE(plate, nullptr);
    const PalettePart plates{plate->unit_type, plateNumber, plate->part_size, plate->power_draw,
                             plate->power_production};
    model.setMirrorMode(true);
    const float axis = model.view().gridAnchor.x;
    int placed = 0;
    for (float y = 1450.0f; y >= 250.0f && placed < 24; y -= 32.0f) {
        for (float x = axis - 32.0f; x > 0.0f && placed < 24; x -= 32.0f) {
            model.updatePlacementPreview(&plates, model.view().toScreen(Point(x, y)));
            placed += model.placeHeldPart(plates) ? 1 : 0;
        }
    }
    model.setMirrorMode(false);
    model.routeAllPowerLines();
    model.view().zoom = 0.4f;
    model.view().panOffset = Point(1000.0f, 560.0f);
    panels_->palette()->showCategory(178);
    panels_->partInfo()->showPart(numbers.largeTurret >= 0 ? numbers.largeTurret : numbers.smallTurret);
    settle(0.1f);
    settle(1.2f);
    advance(0.05f);
    builder_->controller().validate(false);
    shoot("TUTORIAL_BUILDER_CONTROLS.png", Cut{0, 0, 1728, 1080});

    // The armour groups: each group of plates outlined, then closer.
    builder_->controller().setArmourAreas(true);
    settle(0.5f);
    advance(0.05f);
    shoot("TUTORIAL_BUILDER_ARMOR_3.png", Cut{520, 140, 960, 600});
    model.view().zoom = 0.7f;
    settle(0.5f);
    advance(0.05f);
    shoot("TUTORIAL_BUILDER_ARMOR_2.png", Cut{640, 240, 640, 400});
    builder_->controller().setArmourAreas(false);
    model.view().zoom = 0.4f;

    // A small gun being turned: its dial, angle and field of fire.
    ShipDesignPart* gun = nullptr;
    for (ShipDesignPart* part : model.parts()) {
        if (part->unitType == UNIT_SHIP_PART_TURRET_BASIC && part->sizeCode == PART_SIZE_ONE_SQUARE) {
            gun = part;
        }
    }
    ASSERT_NE(gun, nullptr);
    settle(0.1f);
    builder_->mousePosition = model.view().toScreen(gun->position + Point(0.0f, 300.0f));
    builder_->host().beginRotation(*gun);
    builder_->mousePosition = model.view().toScreen(gun->position + Point(300.0f, 300.0f));
    settle(1.2f);
    advance(0.05f);
    const Point g = model.view().toScreen(gun->position);
    shoot("TUTORIAL_BUILDER_ROTATION.png",
          Cut{static_cast<int>(g.x) - 320, windowHeight - static_cast<int>(g.y) - 200, 640, 400});

    // The research panel.
    ASSERT_NE(builder_->researchPanel(), nullptr);
    builder_->researchPanel()->show();
    advance(1.5f);
    shoot("TUTORIAL_BUILDER_RESEARCH.png", Cut{480, 220, 960, 600});
    GameSettings::instance().disableGameTips = false;
}

}  // namespace
