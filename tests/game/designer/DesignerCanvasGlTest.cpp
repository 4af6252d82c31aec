// The designer's drawing on the test display at 1920 x 1080: the model,
// validator and controller driven frame by frame as the window drives them,
// the canvas drawing them. Screenshots stay in the build folder.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "CataloguePanelGlFixture.h"
#include "engine/base/Random.h"
#include "engine/render/GLProgram.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Node.h"
#include "game/battle/ShipDesignPart.h"
#include "game/catalogue/TechTree.h"
#include "game/designer/ArmourGroupSet.h"
#include "game/designer/BuildGrid.h"
#include "game/designer/DesignModel.h"
#include "game/designer/DesignerCanvas.h"
#include "game/designer/DesignerController.h"
#include "game/designer/ShipBuilderHost.h"
#include "game/designer/ShipDesignValidator.h"
#include "game/gui/MenuClock.h"
#include "game/shell/ColorSchemeTable.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/UnitType.h"
#include "support/DesignerScenario.h"

namespace {

using engine::Point;

// Wires a model, validator, controller and canvas together and advances them through onFrame. The
// model reaches the validator and controller through host callbacks, the controller works on the
// model and validator by reference, and the canvas gets pointers to them afresh for each frame.
class DesignerCanvasGlTest : public catalogue_test::CataloguePanelGlTest {
protected:
    void SetUp() override {
        CataloguePanelGlTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        // The tech tree has to exist before it is dereferenced on the next line to take the
        // scenario's parts.
        profile().ensureTechTree();
        design_fixture::addScenarioParts(*profile().techTree);
        profile().motherShipMaxWidth = 20;
        profile().motherShipMaxHeight = 26;
        // The same limit of 80 is given to the controller's validation rules below.
        profile().partCountLimitMother = 80;

        game::DesignModelServices services;
        // There are two clocks: this one grows by dt in onFrame, while the game clock is read from
        // the global menuClock, which a test can set by hand.
        services.windowClock = [this] { return windowClock_; };
        services.gameClock = [] { return game::menuClock; };
        // The services point into the fixture, so the random generator and the profile must
        // outlive the model.
        services.random = &random_;
        services.profile = &profile();
        game::DesignModelHost host;
        host.validatorCleared = [this] { validator_.clear(); };
        host.partRemoving = [this](const game::ShipDesignPart& part) {
            // The model is built before the controller and destroyed after it, so this callback
            // can come when there is no controller to tell.
            if (controller_) {
                controller_->partRemoving(part);
            }
        };
        model_ = std::make_unique<game::DesignModel>(20, 26, services, host);
        model_->view().screenSize = engine::Size(1920.0f, 1080.0f);
        // Half the screen size, which puts the grid's anchor in the middle of the window.
        model_->view().panOffset = Point(960.0f, 540.0f);
        game::DesignerActions actions;
        actions.validationRules = [] { return game::ValidationRules{true, 80}; };
        controller_ = std::make_unique<game::DesignerController>(*model_, validator_, services, actions, builderHost_,
                                                                 keys_);

        canvas_ = game::DesignerCanvas::create(engine::Size(1920.0f, 1080.0f));
        ASSERT_NE(canvas_, nullptr);
        canvas_->setColors(game::designerColorsFrom(game::ColorSchemeTable::build()[1]));
        root_->addChild(canvas_);
        // The controller is updated before the canvas draws, so the picture shows this frame's
        // state and not the last one's. The clock moves first, so the draw gets the new time.
        onFrame = [this](float dt) {
            windowClock_ += dt;
            controller_->update(dt, game::DesignerFrameInput{});
            game::DesignerCanvas::Frame drawn;
            drawn.model = model_.get();
            drawn.controller = controller_.get();
            drawn.validator = &validator_;
            drawn.host = &builderHost_;
            drawn.windowClock = windowClock_;
            drawn.gameClock = game::menuClock;
            canvas_->render(drawn);
        };
    }

    void TearDown() override {
        // The hook uses the canvas, the controller and the model, so it is removed before they go.
        onFrame = nullptr;
        if (canvas_ != nullptr) {
            // canvas_ does not own the canvas. Taking it out of the scene lets go of it, and the
            // pointer is cleared so that it does not dangle.
            canvas_->removeFromParent();
            canvas_ = nullptr;
        }
        // The controller holds a reference to the model and therefore goes first.
        controller_.reset();
        model_.reset();
        CataloguePanelGlTest::TearDown();
    }

    // The brightness of the window's pixel at a design point (y up).
    float brightness(Point at) {
        // Pixels are stored row by row, 1920 to a row from the bottom, so point (100, 2) is index
        // 3940. Fractions are cut off and the point must lie within the window. The result runs
        // from 0 for black to 1 for white.
        const std::vector<testing_support::Rgba8> pixels = window_->pixels();
        const auto& p = pixels[static_cast<std::size_t>(at.y) * 1920u + static_cast<std::size_t>(at.x)];
        return static_cast<float>(p.r + p.g + p.b) / (3.0f * 255.0f);
    }

    float windowClock_ = 0.0f;
    engine::RandomGenerator random_{3};
    std::map<int, float> keys_;
    game::ShipBuilderHost builderHost_;
    game::ShipDesignValidator validator_;
    std::unique_ptr<game::DesignModel> model_;
    std::unique_ptr<game::DesignerController> controller_;
    game::DesignerCanvas* canvas_ = nullptr;
};

TEST_F(DesignerCanvasGlTest, SquaresShowInsideTheHullOnly) {
    // A triangle whose long edge cuts squares in half.
    const float axis = model_->view().gridAnchor.x;
    for (const Point& p : {Point(axis, 1216.0f), Point(256.0f, 448.0f), Point(axis, 448.0f)}) {
        ASSERT_TRUE(model_->appendOutlinePoint(p));
    }
    model_->view().zoom = 0.5f;
    advance(1.0f);
    drawFrame();
    // GL answers -1 for a uniform that the linked program does not have or does not use, so this
    // shows that the shader really reads the mask.
    EXPECT_GT(canvas_->getSquareProgram()->uniformLocation("mask_texture"), -1);
    // The middle of an inside square, and a point outside the hull in a
    // shown neighbour square of the edge.
    const Point inside = model_->view().toScreen(Point(544.0f, 608.0f));
    const Point outside = model_->view().toScreen(Point(330.0f, 700.0f));
    // Square (5, 10) spans x 320 to 384 and y 640 to 704 and so contains the outside point. If it
    // did not exist, that point would be dark whether or not the mask worked.
    ASSERT_TRUE(model_->grid().squareAt(5, 10) != nullptr);
    EXPECT_GT(brightness(inside), brightness(outside) + 0.1f);
    saveScreenshot("designer_canvas_triangle");
}

TEST_F(DesignerCanvasGlTest, AMothershipWithLinesArmourAndAMarker) {
    ASSERT_EQ(design_fixture::buildSampleMothership(*model_, *profile().techTree), 56);
    // A part off the hull's edge gets a marker.
    const game::PalettePart stray{game::UNIT_SHIP_PART_TURRET_BASIC, design_fixture::scenarioSmallTurret, 0, 0.0f,
                                  0.0f};
    // The part is created straight on the model, without the preview, so that it can sit where the
    // validator will object.
    ASSERT_NE(model_->createPart(stray, {model_->squareAt(Point(96.0f, 1216.0f))}, Point(96.0f, 1216.0f)), nullptr);
    controller_->setArmourAreas(true);
    controller_->validate(true);
    // Exactly one fault also shows that the 56 parts of the sample ship are all in valid
    // positions.
    ASSERT_EQ(validator_.count(game::InvalidPartPosition), 1);
    EXPECT_GE(model_->armourGroups().groups().size(), 4u);

    model_->view().zoom = 0.25f;
    model_->view().panOffset = Point(960.0f, 560.0f);
    // The pointer is worked out after zoom and pan are set, as toScreen depends on both. At zoom
    // 0.25 the 20 units are 5 pixels, still within the part's own square.
    controller_->pointerAt(model_->view().toScreen(model_->parts()[10]->position + Point(20.0f, 0.0f)));
    // Late enough that every line has grown, the marker's ring half grown.
    game::menuClock = 29.5f;
    advance(1.25f);
    drawFrame();
    EXPECT_TRUE(controller_->cursorTarget().isPart);
    // A loose lower bound: it shows that plenty was drawn without tying the test to an exact
    // vertex count.
    EXPECT_GT(canvas_->vertexCount(), 1000u);
    saveScreenshot("designer_canvas_zoom_025");

    model_->view().zoom = 1.0f;
    // Shifts the view by the distance from the anchor, which at zoom 1 brings grid point (520,
    // 1000) to the middle of the screen.
    model_->view().panOffset = Point(960.0f, 540.0f) - (Point(520.0f, 1000.0f) - model_->view().gridAnchor);
    // Two frames at 60 a second let the controller run with the new view before the picture is
    // taken.
    advance(2.0f / 60.0f);
    drawFrame();
    saveScreenshot("designer_canvas_zoom_1");
}

}  // namespace
