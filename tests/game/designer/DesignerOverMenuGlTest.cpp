// The designer in the menu scene, over the galaxy map, at 1920 x 1080: once
// it is shown and its transition has run, its opaque picture hides the
// menu background, so the scene leaves the clouds, the stars and the
// background canvas out of the frame. The frame is the one drawn with them
// under it; in a transition, and while the map is the current window, they
// are drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "GalaxyMapGlFixture.h"
#include "engine/scene/Director.h"
#include "game/designer/ShipBuilder.h"
#include "game/menus/BackgroundLayer.h"
#include "support/DesignerScenario.h"
#include "support/OffscreenTarget.h"
#include "support/PixelDifference.h"

namespace {

using testing_support::Rgba8;

class DesignerOverMenuGlTest : public galaxy_test::GalaxyMapScreenshotTest {
protected:
    DesignerOverMenuGlTest() { designerWindow = true; }

    void TearDown() override {
        game::menuBackgroundLeftOutWhenCovered = true;
        GalaxyMapScreenshotTest::TearDown();
    }

    // A tick of no time (nothing moves) with the clouds and stars left out when
    // covered or not, and the frame it gives.
    std::vector<Rgba8> frameWith(bool leftOut) {
        game::menuBackgroundLeftOutWhenCovered = leftOut;
        director_->setFrameShown(true);
        scene_->menuTick(0.0f);
        drawFrame();
        game::menuBackgroundLeftOutWhenCovered = true;
        return window_->pixels();
    }

    bool backgroundDrawn() const { return !scene_->getBackgroundLayer()->cloudsAndStarsLeftOut; }
};

TEST_F(DesignerOverMenuGlTest, TheShownDesignerHidesTheMenuBackground) {
    const auto designerParts = [](game::PlayerProfile& profile, game::GalaxyData&) {
        design_fixture::prepareScenarioProfile(profile);
    };
    ASSERT_NE(openMap(1.0f / 60.0f, designerParts), nullptr);
    scene_->getBackgroundLayer()->cloudsEnabled = true;
    auto* designer = dynamic_cast<game::ShipBuilder*>(scene_->getWindow(game::MenuWindowShipDesigner));
    ASSERT_NE(designer, nullptr);
    run(0.1f);
    EXPECT_TRUE(backgroundDrawn()) << "the map shows the clouds";

    game::showMenuWindow(scene_, game::MenuWindowShipDesigner, 0.5f);
    run(0.2f);
    EXPECT_TRUE(backgroundDrawn()) << "in the transition";
    run(1.0f);
    design_fixture::buildSampleMothership(designer->model(), *game::GameState::instance().profile->techTree);
    run(1.0f);
    ASSERT_TRUE(designer->coversMenuBackground());

    const std::vector<Rgba8> drawnUnder = frameWith(false);
    EXPECT_TRUE(backgroundDrawn());
    const std::vector<Rgba8> leftOut = frameWith(true);
    EXPECT_FALSE(backgroundDrawn());
    EXPECT_EQ(testing_support::largestChannelDifference(drawnUnder, leftOut), 0);
    saveScreenshot("designer_over_menu");

    // Back to the map: the background shows again at once.
    game::showMenuWindow(scene_, game::MenuWindowGalaxyMap, 0.5f);
    run(1.0f / 60.0f);
    EXPECT_FALSE(designer->coversMenuBackground());
    EXPECT_TRUE(backgroundDrawn());
}

}  // namespace
