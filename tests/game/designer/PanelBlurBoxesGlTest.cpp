// The GUI blur's boxes on the designer and on the galaxy map at 1920 x 1080:
// each panel keeps a box of its own, cut where boxes overlap, instead of the
// box holding every panel within the blur's reach of another, and a menu in
// a panel adds its items, not the screen-sized menu itself. The designer's
// panels stand round the screen's edges (and its class selector's menu took
// the screen's size), so the joined box took most of the screen. Both ways draw the same frame: outside a panel's box
// the mask is empty and the backdrop shows nothing, and inside it the passes read the same picture about every pixel.
// The kept mask and the hollow frames are compared with their older ways on both screens too.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "DesignerOverMapFixture.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Director.h"
#include "game/designer/DesignModel.h"
#include "game/designer/ShipBuilder.h"
#include "game/designer/ShipImportPanel.h"
#include "game/gui/BlurBoxes.h"
#include "game/gui/HollowSprite.h"
#include "game/gui/TexturedLayer.h"
#include "support/OffscreenTarget.h"
#include "support/PixelDifference.h"

namespace {

using engine::Rect;
using testing_support::Rgba8;

// The same passes over the same picture give the same pixels. A menu's size
// no longer widens a panel's box, so fewer panels meet a lower one's box and
// draw their backdrop again over it: where a lower panel's glow reached
// under such a panel, its faint edge now shows, a level at most.
constexpr int tolerance = 1;

class PanelBlurBoxesGlTest : public designer_test::DesignerOverMapTest {
protected:
    PanelBlurBoxesGlTest() { designerWindow = true; }

    void SetUp() override {
        DesignerOverMapTest::SetUp();
        keptRefresh_ = game::guiBlurRefreshSeconds;
        // Every shown frame runs the passes, over the boxes it has.
        game::guiBlurRefreshSeconds = 0.0f;
    }

    void TearDown() override {
        game::guiBlurJoinedBoxes = false;
        game::guiBlurMaskRedrawn = false;
        game::hollowSpritesDrawnWhole = false;
        game::guiBlurKeptWhileSourceStands = true;
        game::guiBlurRefreshSeconds = keptRefresh_;
        DesignerOverMapTest::TearDown();
    }

    // A tick of no time with the boxes joined or each panel's own, and the
    // frame it gives; `boxes` gets the layer's boxes of that tick.
    std::vector<Rgba8> frameWith(bool joined, const game::TexturedLayer& layer, std::vector<Rect>& boxes) {
        game::guiBlurJoinedBoxes = joined;
        director_->setFrameShown(true);
        scene_->menuTick(0.0f);
        drawFrame();
        game::guiBlurJoinedBoxes = false;
        boxes = layer.getBlurBoxes();
        return window_->pixels();
    }

    static float area(const std::vector<Rect>& boxes) {
        float sum = 0.0f;
        for (const Rect& box : boxes) {
            sum += box.size.width * box.size.height;
        }
        return sum;
    }

    // The frame both ways: the same picture, the own boxes apart from each
    // other and smaller than the joined ones by at least `shrink`.
    void compareBothWays(const game::TexturedLayer& layer, float shrink, const char* shot) {
        std::vector<Rect> joinedBoxes;
        std::vector<Rect> ownBoxes;
        // The first frame after running still settles (the blur reads the
        // frame before it).
        frameWith(false, layer, ownBoxes);
        const std::vector<Rgba8> joined = frameWith(true, layer, joinedBoxes);
        const int joinedBackdrops = layer.getPanelBackdropCount();
        const std::vector<Rgba8> own = frameWith(false, layer, ownBoxes);
        ASSERT_FALSE(ownBoxes.empty());
        EXPECT_LE(testing_support::largestChannelDifference(joined, own), tolerance);
        // A panel whose box meets a lower one's draws its backdrop again;
        // smaller boxes meet no more often.
        EXPECT_LE(layer.getPanelBackdropCount(), joinedBackdrops);
        EXPECT_LT(area(ownBoxes), shrink * area(joinedBoxes));
        for (std::size_t i = 0; i < ownBoxes.size(); ++i) {
            for (std::size_t j = i + 1; j < ownBoxes.size(); ++j) {
                const Rect common = game::commonBox(ownBoxes[i], ownBoxes[j]);
                EXPECT_FALSE(common.size.width > 0.0f && common.size.height > 0.0f) << i << " meets " << j;
            }
        }
        saveScreenshot(shot);
    }

    // The blur's mask kept while its panels stand, and the large frames'
    // outlines and glows drawn round their empty middles, against both drawn
    // as before: the same pixels (the middles left out draw nothing, and the
    // kept mask is the one drawn again). Standing still, the mask is kept.
    void compareCutsBack(const game::TexturedLayer& layer) {
        struct Cut {
            const char* name;
            bool* back;
        };
        std::vector<Rect> boxes;
        for (const Cut cut :
             {Cut{"mask kept", &game::guiBlurMaskRedrawn}, Cut{"hollow frames", &game::hollowSpritesDrawnWhole}}) {
            SCOPED_TRACE(cut.name);
            *cut.back = true;
            frameWith(false, layer, boxes);
            const std::vector<Rgba8> before = frameWith(false, layer, boxes);
            *cut.back = false;
            frameWith(false, layer, boxes);
            const std::vector<Rgba8> after = frameWith(false, layer, boxes);
            EXPECT_EQ(testing_support::largestChannelDifference(before, after), 0);
        }
        frameWith(false, layer, boxes);
        EXPECT_FALSE(layer.redrewMaskLastRefresh());
    }

    // The layer's blur mask as the last refresh left it, as one number
    // (FNV-1a over its bytes).
    static uint64_t maskPrint(const game::TexturedLayer& layer) { return imagePrint(layer.getCaptureTexture()); }

    // A render texture's pixels as one number (FNV-1a over its bytes).
    static uint64_t imagePrint(engine::RenderTexture* texture) {
        engine::Image* image = texture->readBackImage(false);
        const uint8_t* data = image->getData();
        const std::size_t size = static_cast<std::size_t>(image->getWidth()) * image->getHeight() * 4;
        uint64_t print = 14695981039346656037ull;
        for (std::size_t i = 0; i < size; ++i) {
            print = (print ^ data[i]) * 1099511628211ull;
        }
        image->release();
        return print;
    }

    // The layer's blurred picture as it stands, as one number.
    static uint64_t mergePrint(const game::TexturedLayer& layer) { return imagePrint(layer.getMergeTexture()); }

    float keptRefresh_ = 0.1f;
};

TEST_F(PanelBlurBoxesGlTest, OwnBoxesDrawTheJoinedBoxesFrameOnTheMapAndTheDesigner) {
    game::GalaxyViewWindow* map = openMapWithScenarioParts();
    ASSERT_NE(map, nullptr);
    run(1.0f);
    {
        SCOPED_TRACE("galaxy map");
        compareBothWays(*map, 1.0f, "panel_blur_boxes_map");
        compareCutsBack(*map);
    }

    game::ShipBuilder* designer = showDesignerWithSampleMothership();
    ASSERT_NE(designer, nullptr);
    {
        SCOPED_TRACE("designer");
        // The joined box took most of the screen; the panels cover far less.
        compareBothWays(*designer, 0.6f, "panel_blur_boxes_designer");
        compareCutsBack(*designer);
    }
}

// A panel sliding in over the designer's standing panels changes the mask
// only round its old and new boxes: drawn again only there, each frame's
// mask is the one drawn again whole for the same panels, at 60 and at 5
// frames a second.
TEST_F(PanelBlurBoxesGlTest, AMaskDrawnAgainRoundTheMovingPanelsIsTheWholeMask) {
    game::ShipBuilder* designer = openDesignerWithSampleMothership();
    ASSERT_NE(designer, nullptr);
    game::ShipImportPanel* panel = designer->importPanel();
    ASSERT_NE(panel, nullptr);
    // The same panels drawn into the mask whole; then once more, so that
    // the next frame finds a mask it may draw again in part.
    const auto wholeMask = [designer] {
        game::guiBlurMaskRedrawn = true;
        designer->renderGuiBlur(0.0f);
        const uint64_t print = maskPrint(*designer);
        game::guiBlurMaskRedrawn = false;
        designer->renderGuiBlur(0.0f);
        return print;
    };
    for (const float frame : {1.0f / 60.0f, 0.2f}) {
        SCOPED_TRACE(frame);
        designer->host().hideImportPanel();
        run(1.5f);
        designer->host().showImportPanel();
        int drawnInPart = 0;
        // The slide (0.75 s) and a little after it.
        const int frames = static_cast<int>(1.0f / frame);
        for (int i = 0; i < frames; ++i) {
            SCOPED_TRACE(i);
            director_->setFrameShown(true);
            step(frame);
            drawFrame();
            const bool inPart = designer->maskDrawnInPartLastRefresh();
            drawnInPart += inPart ? 1 : 0;
            const uint64_t cut = maskPrint(*designer);
            EXPECT_EQ(cut, wholeMask()) << (inPart ? "drawn in part" : "drawn whole");
        }
        EXPECT_GE(drawnInPart, frames / 2);
    }
}

// The designer's panels stand on its design's picture. While what the
// passes read there stands, passes due by age alone are left out: the
// blurred picture kept is the one they would make again, and so is the
// frame. The design panned under the panels changes the picture there: the
// passes run again by age. At 60 and at 5 frames a second.
TEST_F(PanelBlurBoxesGlTest, PassesDueByAgeAreLeftOutWhileThePictureUnderThePanelsStands) {
    game::ShipBuilder* designer = openDesignerWithSampleMothership();
    ASSERT_NE(designer, nullptr);
    game::guiBlurRefreshSeconds = 0.1f;
    run(0.5f);
    // The frame and the blurred picture as they stand, then with the passes
    // run once more over the same picture: the same.
    const auto againstPassesRun = [&] {
        const std::vector<Rgba8> kept = window_->pixels();
        const uint64_t keptPrint = mergePrint(*designer);
        game::guiBlurRefreshSeconds = 0.0f;
        designer->renderGuiBlur(0.0f);
        EXPECT_TRUE(designer->ranBlurPassesLastRefresh());
        EXPECT_EQ(mergePrint(*designer), keptPrint);
        drawFrame();
        EXPECT_EQ(testing_support::largestChannelDifference(kept, window_->pixels()), 0);
        game::guiBlurRefreshSeconds = 0.1f;
    };
    for (const float frame : {1.0f / 60.0f, 0.2f}) {
        SCOPED_TRACE(frame);
        const int frames = static_cast<int>(std::lround(2.0f / frame));
        for (const bool moving : {false, true}) {
            SCOPED_TRACE(moving ? "the design panned" : "the design standing");
            const engine::Point pan = designer->model().view().panOffset;
            int kept = 0;
            int ran = 0;
            for (int i = 0; i < frames; ++i) {
                SCOPED_TRACE(i);
                if (moving) {
                    designer->model().view().panOffset.x += 400.0f / static_cast<float>(frames);
                }
                director_->setFrameShown(true);
                step(frame);
                drawFrame();
                kept += designer->keptPassesForStandingSourceLastRefresh() ? 1 : 0;
                ran += designer->ranBlurPassesLastRefresh() ? 1 : 0;
                if (designer->keptPassesForStandingSourceLastRefresh() && i % 3 == 0) {
                    againstPassesRun();
                }
            }
            if (moving) {
                EXPECT_GT(ran, 0);
            } else {
                // At most once as the picture panned back settles.
                EXPECT_GT(kept, frames / 10);
                EXPECT_LE(ran, 1);
            }
            // Back where it stood, clear of the panels.
            designer->model().view().panOffset = pan;
            run(0.5f);
        }
    }
}
}  // namespace
