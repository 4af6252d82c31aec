// The interface layers' texture shown only inside the boxes of what their
// children drew, against the texture cleared and shown over the whole screen,
// at 1920 x 1080: the main menu (and the options window after it, smaller,
// where the main menu's buttons were), the galaxy map and the designer.
// Outside the boxes the texture is clear, so both ways give the same frame;
// the cut way must show less than the screen where the layer has no
// full-screen picture of its own.
#include <gtest/gtest.h>

#include <vector>

#include "GalaxyMapGlFixture.h"
#include "engine/scene/Director.h"
#include "game/designer/ShipBuilder.h"
#include "game/gui/TexturedLayer.h"
#include "support/DesignerScenario.h"
#include "support/PixelDifference.h"

namespace {

using engine::Rect;
using testing_support::Rgba8;

// The same texels blended over the same frame: no difference is expected;
// a level allows for the scissored draw rounding a texel's filtering alike.
constexpr int tolerance = 1;

class LayerBoxesGlTest : public galaxy_test::GalaxyMapScreenshotTest {
protected:
    LayerBoxesGlTest() { designerWindow = true; }

    void TearDown() override {
        game::layerTextureShownWhole = false;
        GalaxyMapScreenshotTest::TearDown();
    }

    std::vector<Rgba8> frameWith(bool whole) {
        game::layerTextureShownWhole = whole;
        director_->setFrameShown(true);
        scene_->menuTick(0.0f);
        drawFrame();
        game::layerTextureShownWhole = false;
        return window_->pixels();
    }

    static float shownShare(const game::TexturedLayer& layer) {
        float sum = 0.0f;
        for (const Rect& box : layer.getShownBoxes()) {
            sum += box.size.width * box.size.height;
        }
        return sum / (1920.0f * 1080.0f);
    }

    // The frame both ways; the share of the screen the cut way showed the
    // layer's texture in (1 when it showed it whole).
    float compareBothWays(const game::TexturedLayer& layer, const char* shot) {
        frameWith(false);
        const std::vector<Rgba8> cut = frameWith(false);
        const float share = layer.getShownBoxes().empty() ? 1.0f : shownShare(layer);
        const std::vector<Rgba8> whole = frameWith(true);
        EXPECT_TRUE(layer.getShownBoxes().empty());
        EXPECT_LE(testing_support::largestChannelDifference(cut, whole), tolerance);
        saveScreenshot(shot);
        return share;
    }
};

TEST_F(LayerBoxesGlTest, TheMainMenuAndItsNextWindowShowTheWholeLayersFrame) {
    useTitleWindows();
    scene_ = startMenuScene(game::MenuWindowMainMenu, true);
    ASSERT_NE(scene_, nullptr);
    run(2.0f);
    game::TexturedLayer* menu = scene_->getWindow(game::MenuWindowMainMenu);
    ASSERT_NE(menu, nullptr);
    {
        SCOPED_TRACE("main menu");
        EXPECT_LT(compareBothWays(*menu, "layer_boxes_main_menu"), 0.5f);
    }
    // The boxes move and shrink through the change of window: whatever the
    // main menu's texture held outside the new boxes must not show. While
    // the transition runs its program shakes rows sideways and lights a
    // front across the screen: the texture is shown whole.
    game::showMenuWindow(scene_, game::MenuWindowOptions, 0.5f);
    run(0.3f);
    game::TexturedLayer* options = scene_->getWindow(game::MenuWindowOptions);
    ASSERT_NE(options, nullptr);
    {
        SCOPED_TRACE("options coming in");
        EXPECT_EQ(compareBothWays(*options, "layer_boxes_options_coming"), 1.0f);
    }
    run(0.7f);
    {
        SCOPED_TRACE("options");
        EXPECT_LT(compareBothWays(*options, "layer_boxes_options"), 1.0f);
    }
}

TEST_F(LayerBoxesGlTest, TheMapAndTheDesignerShowTheWholeLayersFrame) {
    const auto designerParts = [](game::PlayerProfile& profile, game::GalaxyData&) {
        design_fixture::prepareScenarioProfile(profile);
    };
    game::GalaxyViewWindow* map = openMap(1.0f / 60.0f, designerParts);
    ASSERT_NE(map, nullptr);
    run(1.0f);
    {
        SCOPED_TRACE("galaxy map");
        compareBothWays(*map, "layer_boxes_map");
    }
    auto* designer = dynamic_cast<game::ShipBuilder*>(scene_->getWindow(game::MenuWindowShipDesigner));
    ASSERT_NE(designer, nullptr);
    game::showMenuWindow(scene_, game::MenuWindowShipDesigner, 0.5f);
    run(1.0f);
    design_fixture::buildSampleMothership(designer->model(), *game::GameState::instance().profile->techTree);
    run(1.0f);
    {
        SCOPED_TRACE("designer");
        compareBothWays(*designer, "layer_boxes_designer");
    }
}

}  // namespace
