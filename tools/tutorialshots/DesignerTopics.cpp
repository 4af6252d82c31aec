// The designer set's pictures, shot from the designer window with a
// catalogue generated from a fixed seed (every part unlocked) and the sample
// mothership placed, at 1920 x 1080: the whole window (over a band for
// words) with the validator's verdict of a save, the armour groups twice, a
// gun being turned, and the research panel. Each shot names
// the places on its screen its notes point at.
#include <gtest/gtest.h>

#include <string>

#include "DesignerWindowGlFixture.h"
#include "ShotSupport.h"
#include "engine/base/Random.h"
#include "engine/render/LabelBMFont.h"
#include "game/battle/ShipDesignPart.h"
#include "game/catalogue/PartSpec.h"
#include "game/catalogue/TechTree.h"
#include "game/catalogue/TechTreePanel.h"
#include "game/designer/CursorTarget.h"
#include "game/designer/DesignModel.h"
#include "game/designer/DesignerController.h"
#include "game/designer/DesignerControls.h"
#include "game/designer/DesignerPanels.h"
#include "game/designer/PartPlacement.h"
#include "game/designer/ShipBuilder.h"
#include "game/designer/ShipPartInfoPanel.h"
#include "game/designer/ShipPartsPanel.h"
#include "game/designer/ValidatorLabels.h"
#include "game/gui/GuiButton.h"
#include "game/gui/LabelCounter.h"
#include "game/gui/MenuClock.h"
#include "game/shell/GameSettings.h"
#include "game/shell/PlayerProfile.h"
#include "support/DesignerScenario.h"

namespace {

using engine::Point;
using namespace game;
using tutorialshots::Cut;

class DesignerTopics : public designer_gl::DesignerWindowGlTest {
protected:
    void shoot(const std::string& file, const Cut& cut, const tutorialshots::ScreenPlaces& places = {}) {
        drawFrame();
        const tutorialshots::Screen screen =
            tutorialshots::screenOf(gui_test::GuiGlTest::window_->pixels(), windowWidth, windowHeight);
        EXPECT_TRUE(
            tutorialshots::shoot(screen, file, cut, tutorialshots::plainWidth, tutorialshots::plainHeight, places))
            << file;
    }
    Point place(engine::Node* node, float across = 0.5f, float up = 0.5f) const {
        return tutorialshots::placeOf(node, windowHeight, across, up);
    }
    // A point of the design (grid units) as a screen place.
    Point gridPlace(Point grid) {
        return tutorialshots::placeOf(builder_->model().view().toScreen(grid), windowHeight);
    }

    // The window open on the sample mothership with armour plates in the
    // hull's free squares (mirrored, so armour groups form), the turret
    // shelf of the palette shown.
    void openOnSampleShip(design_fixture::ScenarioNumbers& numbers) {
        // The generated catalogue's pictures stay cached for the process.
        skipLeakCheck_ = true;
        engine::visualRandom().seed(77u);
        ASSERT_NO_FATAL_FAILURE(generateCatalogue(21, numbers));
        open();
        DesignModel& model = builder_->model();
        menuClock = 29.5f;
        ASSERT_GT(design_fixture::buildSampleMothership(model, *profile().techTree, 56, numbers), 10);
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
        panels_->palette()->showCategory(178);
        panels_->partInfo()->showPart(numbers.largeTurret >= 0 ? numbers.largeTurret : numbers.smallTurret);
    }
};

// The whole window with the validator's verdict of a save attempt listed
// at the top.
TEST_F(DesignerTopics, ControlsPicture) {
    design_fixture::ScenarioNumbers numbers;
    ASSERT_NO_FATAL_FAILURE(openOnSampleShip(numbers));
    DesignModel& model = builder_->model();
    model.view().zoom = 0.4f;
    model.view().panOffset = Point(1000.0f, 560.0f);
    settle(0.1f);
    settle(1.2f);
    advance(0.05f);
    // The shipped settings check designs; the fixture's do not.
    GameSettings& settings = GameSettings::instance();
    const bool checked = settings.validityCheck;
    settings.validityCheck = true;
    builder_->controller().validate(true);
    settings.validityCheck = checked;
    advance(0.05f);
    const std::vector<Point>& outline = model.outline().leftShape;
    ASSERT_FALSE(outline.empty());
    // The outline point farthest to the left, for the hull's pointer.
    Point corner = outline.front();
    for (const Point& p : outline) {
        if (p.x < corner.x) {
            corner = p;
        }
    }
    ASSERT_NE(panels_->controls(), nullptr);
    DesignerControls& controls = *panels_->controls();
    shoot("TUTORIAL_BUILDER_CONTROLS.png", Cut{0, 0, 1920, 1080},
          {{"hull point", gridPlace(corner)},
           {"mirror", gridPlace(Point(2.0f * model.view().gridAnchor.x - corner.x, corner.y))},
           {"palette", place(panels_->palette(), 0.5f, 0.75f)},
           {"part info", place(panels_->partInfo())},
           {"research", place(builder_->researchButton())},
           {"save", place(controls.button(DesignerControls::SaveTag))},
           {"map", place(controls.button(DesignerControls::GalaxyMapTag))},
           {"help", place(controls.button(DesignerControls::HelpTag))},
           {"switches", place(controls.switchPanel())},
           {"keys", place(controls.controlsHelp())},
           {"power balance", place(controls.counter(DesignerControls::PowerBalance))},
           {"verdict", place(builder_->validatorLabels().caption())}});
}

TEST_F(DesignerTopics, Pictures) {
    design_fixture::ScenarioNumbers numbers;
    ASSERT_NO_FATAL_FAILURE(openOnSampleShip(numbers));
    DesignModel& model = builder_->model();
    model.view().zoom = 0.4f;
    model.view().panOffset = Point(1000.0f, 560.0f);
    settle(0.1f);
    settle(1.2f);
    advance(0.05f);
    builder_->controller().validate(false);

    // The armour groups: each group's area outlined, then closer with the
    // pointer on a plate (its group's size and strength beside it). The
    // places: the plate pointed at and a plate of another group.
    auto armourPlaces = [&] {
        tutorialshots::ScreenPlaces places;
        const CursorTarget& target = builder_->controller().cursorTarget();
        if (!target.isPart || target.part == nullptr) {
            return places;
        }
        places["plate"] = gridPlace(target.part->position);
        const ShipDesignPart* other = nullptr;
        for (const ShipDesignPart* part : model.parts()) {
            if (part->unitType == UNIT_SHIP_PART_DAMAGE_ABSORBER && part->absorberGroupId >= 0 &&
                part->absorberGroupId != target.part->absorberGroupId &&
                (other == nullptr || part->position.distanceTo(target.part->position) <
                                         other->position.distanceTo(target.part->position))) {
                other = part;
            }
        }
        if (other != nullptr) {
            places["other group"] = gridPlace(other->position);
        }
        return places;
    };
    builder_->controller().setArmourAreas(true);
    settle(0.5f);
    advance(0.05f);
    shoot("TUTORIAL_BUILDER_ARMOR_3.png", Cut{700, 140, 960, 600}, armourPlaces());
    model.view().zoom = 0.7f;
    settle(0.5f);
    advance(0.05f);
    shoot("TUTORIAL_BUILDER_ARMOR_2.png", Cut{560, 380, 640, 400}, armourPlaces());
    builder_->controller().setArmourAreas(false);
    model.view().zoom = 0.4f;

    // A small gun being turned: its dial, angle and field of fire.
    ShipDesignPart* gun = turnSmallGun();
    ASSERT_NE(gun, nullptr);
    advance(0.05f);
    const Point g = model.view().toScreen(gun->position);
    shoot("TUTORIAL_BUILDER_ROTATION.png",
          Cut{static_cast<int>(g.x) - 320, windowHeight - static_cast<int>(g.y) - 200, 640, 400},
          {{"gun", gridPlace(gun->position)},
           {"pointer", tutorialshots::placeOf(builder_->mousePosition, windowHeight)}});

    // The research panel, the gun let go.
    if (builder_->host().endRotation) {
        builder_->host().endRotation();
    }
    ASSERT_NE(builder_->researchPanel(), nullptr);
    builder_->researchPanel()->show();
    advance(1.5f);
    shoot("TUTORIAL_BUILDER_RESEARCH.png", Cut{480, 220, 960, 600});
}

}  // namespace
