// The designer set's pictures, shot from the designer window at 1920 x 1080
// with a catalogue generated from a fixed seed (every part unlocked) and the
// sample mothership placed: the window and its controls, the armour groups
// twice, a gun being turned, and the research panel.
#include <gtest/gtest.h>

#include <string>

#include "DesignerWindowGlFixture.h"
#include "ShotSupport.h"
#include "engine/base/Random.h"
#include "game/battle/ShipDesignPart.h"
#include "game/catalogue/PartSpec.h"
#include "game/catalogue/TechTree.h"
#include "game/catalogue/TechTreePanel.h"
#include "game/designer/DesignModel.h"
#include "game/designer/DesignerController.h"
#include "game/designer/DesignerPanels.h"
#include "game/designer/PartPlacement.h"
#include "game/designer/ShipBuilder.h"
#include "game/designer/ShipPartInfoPanel.h"
#include "game/designer/ShipPartsPanel.h"
#include "game/menus/MenuClock.h"
#include "game/shell/PlayerProfile.h"
#include "support/DesignerScenario.h"

namespace {

using engine::Point;
using namespace game;
using tutorialshots::Cut;

class DesignerTopics : public designer_gl::DesignerWindowGlTest {
protected:
    void shoot(const std::string& file, const Cut& cut) {
        drawFrame();
        const tutorialshots::Screen screen =
            tutorialshots::screenOf(gui_test::GuiGlTest::window_->pixels(), windowWidth, windowHeight);
        EXPECT_TRUE(tutorialshots::shoot(screen, file, cut, tutorialshots::plainWidth, tutorialshots::plainHeight))
            << file;
    }
};

TEST_F(DesignerTopics, Pictures) {
    // The generated catalogue's pictures stay cached for the process.
    skipLeakCheck_ = true;
    engine::visualRandom().seed(77u);
    design_fixture::ScenarioNumbers numbers;
    ASSERT_NO_FATAL_FAILURE(generateCatalogue(21, numbers));
    open();
    DesignModel& model = builder_->model();
    menuClock = 29.5f;
    ASSERT_GT(design_fixture::buildSampleMothership(model, *profile().techTree, 56, numbers), 10);
    // Armour plates in the hull's free squares, mirrored, so armour groups form.
    const PartSpec* plate = numbers.armour >= 0 ? profile().techTree->findPartSpec(numbers.armour) : nullptr;
    ASSERT_NE(plate, nullptr);
    const PalettePart plates{plate->unit_type, numbers.armour, plate->part_size, plate->power_draw,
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
    ShipDesignPart* gun = turnSmallGun();
    ASSERT_NE(gun, nullptr);
    advance(0.05f);
    const Point g = model.view().toScreen(gun->position);
    shoot("TUTORIAL_BUILDER_ROTATION.png",
          Cut{static_cast<int>(g.x) - 320, windowHeight - static_cast<int>(g.y) - 200, 640, 400});

    // The research panel.
    ASSERT_NE(builder_->researchPanel(), nullptr);
    builder_->researchPanel()->show();
    advance(1.5f);
    shoot("TUTORIAL_BUILDER_RESEARCH.png", Cut{480, 220, 960, 600});
}

}  // namespace
