// The interface layers' texture shown only inside the boxes of what their
// children drew, against the texture cleared and shown over the whole screen,
// at 1920 x 1080: the main menu (and the options window after it, smaller,
// where the main menu's buttons were), the galaxy map and the designer.
// Outside the boxes the texture is clear, so both ways give the same frame;
// the cut way must show less than the screen where the layer has no
// full-screen picture of its own, and where it has one (the map, the
// designer) that picture goes straight onto the frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <vector>

#include "DesignerOverMapFixture.h"
#include "engine/base/Array.h"
#include "engine/render/FrameTarget.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Director.h"
#include "game/catalogue/TechTreePanel.h"
#include "game/designer/DesignModel.h"
#include "game/designer/DesignerControls.h"
#include "game/designer/DesignerGlow.h"
#include "game/designer/DesignerPanels.h"
#include "game/designer/DesignerTeaching.h"
#include "game/designer/ShipBuilder.h"
#include "game/designer/ShipImportPanel.h"
#include "game/designer/ShipPartsPanel.h"
#include "game/gui/AAScene.h"
#include "game/gui/GuiButton.h"
#include "game/gui/GuiMenu.h"
#include "game/gui/LabelCounter.h"
#include "game/gui/NodeHelpers.h"
#include "game/gui/PictureKey.h"
#include "game/gui/TexturedLayer.h"
#include "game/menus/GameTipsSystem.h"
#include "game/menus/TutorialPanel.h"
#include "support/DesignerScenario.h"
#include "support/PixelDifference.h"

namespace {

using engine::Rect;
using testing_support::Rgba8;

// The same texels blended over the same frame: no difference is expected;
// a level allows for the scissored draw rounding a texel's filtering alike.
constexpr int tolerance = 1;
// Over an opaque picture drawn straight (the designer) the panels' blur
// reads the picture itself, not its copy in the menu's backdrop: the blurred
// backdrop rounds apart by a level or two.
constexpr int straightTolerance = 2;

class LayerBoxesGlTest : public designer_test::DesignerOverMapTest {
protected:
    LayerBoxesGlTest() { designerWindow = true; }

    void SetUp() override {
        DesignerOverMapTest::SetUp();
        // Every shown frame runs the blur's passes over the frame before it,
        // whichever way that was drawn.
        keptRefresh_ = game::guiBlurRefreshSeconds;
        game::guiBlurRefreshSeconds = 0.0f;
    }

    void TearDown() override {
        game::ownDrawingTold = true;
        game::importPreviewKept = true;
        game::layerChildrenDrawnOverTexture = true;
        game::layerBottomDrawnWhereProgramShows = true;
        game::pictureLentWhereFadeShows = true;
        game::transitionFrontReachExact = true;
        game::layerRepaintSplitsMarkedHolders = true;
        game::layerTextureShownWhole = false;
        game::layerBottomCopiedIn = false;
        game::layerTextureBlendedOverBottom = false;
        game::layerTextureRepaintedWhole = false;
        game::layerRepaintSplitsHolders = true;
        game::layerRepaintClipsChildren = true;
        game::sceneShownUnderCoveringLayer = false;
        engine::frameCopiedOnce = true;
        game::guiBlurRefreshSeconds = keptRefresh_;
        DesignerOverMapTest::TearDown();
    }

    // With `whole`, the texture shown whole; with `copiedIn`, shown whole
    // over an opaque bottom picture too, that picture not drawn straight.
    std::vector<Rgba8> frameWith(bool whole, bool copiedIn = false) {
        game::layerTextureShownWhole = whole;
        game::layerBottomCopiedIn = copiedIn;
        director_->setFrameShown(true);
        scene_->menuTick(0.0f);
        drawFrame();
        game::layerTextureShownWhole = false;
        game::layerBottomCopiedIn = false;
        return window_->pixels();
    }

    // A pixel of the menu scene's target as the last frame left it.
    Rgba8 sceneTargetPixel(int x, int y) const {
        engine::Image* image = scene_->getSceneTarget()->readBackImage(false);
        const std::size_t at = (static_cast<std::size_t>(y) * image->getWidth() + static_cast<std::size_t>(x)) * 4;
        const uint8_t* data = image->getData();
        const Rgba8 pixel{data[at], data[at + 1], data[at + 2], data[at + 3]};
        image->release();
        return pixel;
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
    float compareBothWays(const game::TexturedLayer& layer, const char* shot, int allowed = tolerance) {
        frameWith(false);
        const std::vector<Rgba8> cut = frameWith(false);
        const float share = layer.getShownBoxes().empty() ? 1.0f : shownShare(layer);
        // The first frame after a switch still settles: the blur reads the
        // frame before it.
        frameWith(true);
        const std::vector<Rgba8> whole = frameWith(true);
        EXPECT_TRUE(layer.getShownBoxes().empty());
        EXPECT_LE(testing_support::largestChannelDifference(cut, whole), allowed);
        saveScreenshot(shot);
        return share;
    }

    // The designer opened over the map with an empty design (a new
    // player's first visit), its slide show put away.
    game::ShipBuilder* openEmptyDesigner() {
        if (openMapWithScenarioParts() == nullptr) {
            return nullptr;
        }
        auto* designer = dynamic_cast<game::ShipBuilder*>(scene_->getWindow(game::MenuWindowShipDesigner));
        if (designer == nullptr || designer->teaching().slides == nullptr) {
            return nullptr;
        }
        game::showMenuWindow(scene_, game::MenuWindowShipDesigner, 0.5f);
        run(1.0f);
        designer->teaching().slides->setVisible(false);
        run(0.5f);
        return designer;
    }

    // A tick of `seconds` drawn the cut way, then drawn again whole over it:
    // the same pixels. The area (pixels) the cut way drew the texture again
    // in; -1 when it drew it whole.
    // With `acting`, the tick runs the scheduler (the panels' slides too).
    float repaintedArea(const game::TexturedLayer& layer, float seconds, bool acting = false) {
        director_->setFrameShown(true);
        if (acting) {
            step(seconds);
        } else {
            scene_->menuTick(seconds);
        }
        drawFrame();
        const std::vector<Rgba8> cut = window_->pixels();
        float area = layer.repaintedPartLastVisit() ? 0.0f : -1.0f;
        for (const Rect& box : layer.getRepaintedBoxes()) {
            area += box.size.width * box.size.height;
        }
        game::layerTextureRepaintedWhole = true;
        drawFrame();
        game::layerTextureRepaintedWhole = false;
        EXPECT_EQ(testing_support::largestChannelDifference(cut, window_->pixels()), 0);
        return area;
    }

    float keptRefresh_ = 0.1f;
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
    // front across the screen: the texture is shown whole across, over the
    // rows the fade has reached and those its front still lights by half a
    // level (0.3 s into a 0.5 s fade, nine tenths of the height), not in its
    // children's boxes.
    game::showMenuWindow(scene_, game::MenuWindowOptions, 0.5f);
    run(0.3f);
    game::TexturedLayer* options = scene_->getWindow(game::MenuWindowOptions);
    ASSERT_NE(options, nullptr);
    {
        SCOPED_TRACE("options coming in");
        EXPECT_GT(compareBothWays(*options, "layer_boxes_options_coming"), 0.85f);
    }
    run(0.7f);
    {
        SCOPED_TRACE("options");
        EXPECT_LT(compareBothWays(*options, "layer_boxes_options"), 1.0f);
    }
}

TEST_F(LayerBoxesGlTest, TheMapAndTheDesignerShowTheWholeLayersFrame) {
    game::GalaxyViewWindow* map = openMapWithScenarioParts();
    ASSERT_NE(map, nullptr);
    run(1.0f);
    {
        SCOPED_TRACE("galaxy map");
        compareBothWays(*map, "layer_boxes_map");
        EXPECT_FALSE(scene_->hidUnderLayerLastVisit());
        EXPECT_FALSE(scene_->copiedFrameOnceLastVisit());
    }
    game::ShipBuilder* designer = showDesignerWithSampleMothership();
    ASSERT_NE(designer, nullptr);
    {
        SCOPED_TRACE("designer");
        // The boxes the texture is shown in, when it is not copied whole.
        game::layerTextureBlittedOverBottomInBoxes = true;
        EXPECT_LT(compareBothWays(*designer, "layer_boxes_designer", straightTolerance), 1.0f);
        game::layerTextureBlittedOverBottomInBoxes = false;
    }
    // The design's opaque picture is blitted onto the frame and no longer
    // drawn into the menu's backdrop (the scene's target): the panels' blur
    // reads the picture itself. Shown whole with the layer texture, the
    // older way, it is drawn into the backdrop too, and the frame is the same.
    frameWith(false);
    const std::vector<Rgba8> straight = frameWith(false);
    EXPECT_TRUE(designer->bottomBlittedLastVisit());
    // The design covers the frame: the menu's picture under it is not shown
    // at all. Shown, the frame is the same. (The map, with no opaque picture
    // over the whole frame, shows it.)
    EXPECT_TRUE(scene_->hidUnderLayerLastVisit());
    game::sceneShownUnderCoveringLayer = true;
    frameWith(false);
    EXPECT_EQ(testing_support::largestChannelDifference(straight, frameWith(false)), 0);
    EXPECT_FALSE(scene_->hidUnderLayerLastVisit());
    game::sceneShownUnderCoveringLayer = false;
    // Its picture and its boxes copied into a frame-size target and that
    // copied onto the frame once, against each copied onto the frame: the
    // same pixels.
    frameWith(false);
    EXPECT_TRUE(scene_->copiedFrameOnceLastVisit());
    engine::frameCopiedOnce = false;
    frameWith(false);
    EXPECT_EQ(testing_support::largestChannelDifference(straight, frameWith(false)), 0);
    EXPECT_FALSE(scene_->copiedFrameOnceLastVisit());
    engine::frameCopiedOnce = true;
    // The layer texture copied onto the frame in its boxes, against blended
    // over it: the same pixels (the panels are premultiplied pictures, so
    // the texture stays opaque where they lie over the copied picture).
    EXPECT_TRUE(designer->layerBlittedLastVisit());
    // One copy of the texture, which holds the picture under its children
    // too, against the picture's copy and the texture's in its boxes: the
    // same pixels.
    EXPECT_TRUE(designer->layerCopiedWholeLastVisit());
    EXPECT_TRUE(designer->getShownBoxes().empty());
    game::layerTextureBlittedOverBottomInBoxes = true;
    frameWith(false);
    const std::vector<Rgba8> twoCopies = frameWith(false);
    game::layerTextureBlittedOverBottomInBoxes = false;
    EXPECT_FALSE(designer->layerCopiedWholeLastVisit());
    EXPECT_TRUE(designer->layerBlittedLastVisit());
    EXPECT_EQ(testing_support::largestChannelDifference(straight, twoCopies), 0);
    game::layerTextureBlendedOverBottom = true;
    frameWith(false);
    const std::vector<Rgba8> blended = frameWith(false);
    game::layerTextureBlendedOverBottom = false;
    EXPECT_FALSE(designer->layerBlittedLastVisit());
    EXPECT_EQ(testing_support::largestChannelDifference(straight, blended), 0);
    const Rgba8 backdropCentre = sceneTargetPixel(960, 540);
    EXPECT_EQ(backdropCentre.r + backdropCentre.g + backdropCentre.b, 0);
    frameWith(false, true);
    const std::vector<Rgba8> copiedIn = frameWith(false, true);
    EXPECT_FALSE(designer->bottomDrawnStraightLastVisit());
    const Rgba8 drawnCentre = sceneTargetPixel(960, 540);
    EXPECT_GT(drawnCentre.r + drawnCentre.g + drawnCentre.b, 0);
    EXPECT_LE(testing_support::largestChannelDifference(straight, copiedIn), straightTolerance);

    // The texture drawn again only where the picture changed (the hull's
    // lights wander, the blur's passes run at their own pace, the palette
    // hides and shows): each frame, at 60 and at 5 frames a second, against
    // a whole drawing of the same tick over it. At 60 most frames draw a
    // small part once the slide show over the design is closed (while it
    // stands over the changing picture, the panels it meets are drawn again
    // with it); at 5 the passes run every frame and the panels with them.
    game::guiBlurRefreshSeconds = keptRefresh_;
    engine::Node* palette = game::DesignerPanels::of(*designer)->palette();
    engine::Node* slides = designer->teaching().slides;
    ASSERT_NE(palette, nullptr);
    ASSERT_NE(slides, nullptr);
    // A tick of `seconds` drawn the cut way, compared with a whole drawing
    // over it; whether it drew a part, and whether under a quarter of the
    // screen.
    struct Drawn {
        bool part;
        bool small;
    };
    const auto cutFrame = [&](float seconds) {
        director_->setFrameShown(true);
        scene_->menuTick(seconds);
        drawFrame();
        const std::vector<Rgba8> cut = window_->pixels();
        float area = 0.0f;
        for (const Rect& box : designer->getRepaintedBoxes()) {
            area += box.size.width * box.size.height;
        }
        const Drawn drawn{designer->repaintedPartLastVisit(),
                          designer->repaintedPartLastVisit() && area < 0.25f * 1920.0f * 1080.0f};
        game::layerTextureRepaintedWhole = true;
        drawFrame();
        game::layerTextureRepaintedWhole = false;
        EXPECT_EQ(testing_support::largestChannelDifference(cut, window_->pixels()), 0);
        return drawn;
    };
    struct Rate {
        float frame;
        int frames;
    };
    for (const Rate rate : {Rate{1.0f / 60.0f, 24}, Rate{0.2f, 4}}) {
        SCOPED_TRACE(rate.frame);
        int part = 0;
        int small = 0;
        for (int i = 0; i < rate.frames; ++i) {
            SCOPED_TRACE(i);
            slides->setVisible(rate.frame < 0.1f && i < 8);
            palette->setVisible(i < rate.frames / 2 || i >= 3 * rate.frames / 4);
            const Drawn drawn = cutFrame(rate.frame);
            part += drawn.part ? 1 : 0;
            small += drawn.small ? 1 : 0;
        }
        EXPECT_GE(part, rate.frames - 1);
        if (rate.frame < 0.1f) {
            EXPECT_GE(small, (rate.frames - 8) / 2);
        }
    }
    // The window's menu holds buttons from corner to corner: a button shown
    // or hidden draws again round that button, not the screen the menu spans,
    // which it does counted as one child (the switch off), with the boxes
    // grown to every child they meet (clipped, the menu's own box grows
    // them no further either way). The passes held back, so that no new
    // backdrop draws the panels again.
    game::GuiMenu* menu = nullptr;
    for (uint32_t i = 0; i < designer->getChildren()->count(); ++i) {
        auto* child = static_cast<engine::Node*>(designer->getChildren()->objectAt(i));
        if (typeid(*child) == typeid(game::GuiMenu) && child->getChildren() != nullptr &&
            (menu == nullptr || child->getChildren()->count() > menu->getChildren()->count())) {
            menu = static_cast<game::GuiMenu*>(child);
        }
    }
    ASSERT_NE(menu, nullptr);
    engine::Node* button = nullptr;
    for (uint32_t i = 0; button == nullptr && i < menu->getChildren()->count(); ++i) {
        auto* child = static_cast<engine::Node*>(menu->getChildren()->objectAt(i));
        button = child->isVisible() ? child : nullptr;
    }
    ASSERT_NE(button, nullptr);
    game::guiBlurRefreshSeconds = 1000.0f;
    game::layerRepaintClipsChildren = false;
    cutFrame(1.0f / 60.0f);
    for (const bool split : {true, false}) {
        SCOPED_TRACE(split ? "the menu's buttons apart" : "the menu as one child");
        game::layerRepaintSplitsHolders = split;
        cutFrame(1.0f / 60.0f);
        button->setVisible(!button->isVisible());
        const Drawn drawn = cutFrame(1.0f / 60.0f);
        EXPECT_TRUE(drawn.part);
        EXPECT_EQ(drawn.small, split);
    }
    game::layerRepaintSplitsHolders = true;
    game::layerRepaintClipsChildren = true;
    button->setVisible(true);
    game::guiBlurRefreshSeconds = keptRefresh_;
    // The research panel over the design: the changing picture and the
    // glow lie under its backdrop, which hides them in full, so neither the
    // panel nor the side column its glow meets is drawn again for them.
    // (The design back in the middle, where the slide show had moved it
    // from: under the panel.)
    game::TechTreePanel* research = designer->builtResearchPanel();
    ASSERT_NE(research, nullptr);
    game::DesignerView& view = designer->model().view();
    view.panOffset = engine::Point(view.screenSize.width * 0.5f, view.screenSize.height * 0.5f);
    research->show();
    run(1.0f);
    int small = 0;
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        small += cutFrame(1.0f / 60.0f).small ? 1 : 0;
    }
    EXPECT_GE(small, 6);
}

// The designer's panels draw the build area's glow in a draw() of their own:
// told by the glow's kept picture, they are not drawn again while it stands
// (untold, their box is drawn again every frame, and every panel meeting
// it). Its controls, a node holding the panels down the right edge, are
// drawn again panel by panel: a counter's title changing draws its panel
// and the panels its box reaches again, not the whole column. A design made or panned, its glow blurred anew, is
// drawn again, at 60 and at 5 frames a second. Every frame against a whole drawing of
// the same tick over it. The passes held back, so that no new backdrop draws
// the panels again.
TEST_F(LayerBoxesGlTest, TheDesignersGlowAndControlsAreDrawnAgainOnlyWhereTheyChange) {
    game::ShipBuilder* designer = openEmptyDesigner();
    ASSERT_NE(designer, nullptr);
    game::DesignerPanels* panels = game::DesignerPanels::of(*designer);
    ASSERT_NE(panels, nullptr);
    ASSERT_NE(panels->glow(), nullptr);
    game::guiBlurRefreshSeconds = 1000.0f;
    repaintedArea(*designer, 1.0f / 60.0f);
    const Rect light = panels->glow()->lightBox();
    ASSERT_GT(light.size.width * light.size.height, 0.0f);
    for (const bool told : {true, false}) {
        SCOPED_TRACE(told ? "the glow told by its picture" : "the glow untold");
        game::ownDrawingTold = told;
        repaintedArea(*designer, 1.0f / 60.0f);
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            const float area = repaintedArea(*designer, 1.0f / 60.0f);
            if (told) {
                EXPECT_EQ(area, 0.0f);
            } else {
                EXPECT_GE(area, light.size.width * light.size.height);
            }
        }
    }
    game::ownDrawingTold = true;
    game::DesignerControls* controls = panels->controls();
    ASSERT_NE(controls, nullptr);
    game::LabelCounter* mass = controls->counter(game::DesignerControls::Mass);
    ASSERT_NE(mass, nullptr);
    float areas[2] = {0.0f, 0.0f};
    for (const bool split : {true, false}) {
        SCOPED_TRACE(split ? "the controls panel by panel" : "the controls as one child");
        game::layerRepaintSplitsMarkedHolders = split;
        repaintedArea(*designer, 1.0f / 60.0f);
        mass->setTitle(split ? "mass?" : "mass");
        areas[split ? 0 : 1] = repaintedArea(*designer, 1.0f / 60.0f);
        EXPECT_GT(areas[split ? 0 : 1], 0.0f);
    }
    game::layerRepaintSplitsMarkedHolders = true;
    EXPECT_LT(areas[0], areas[1]);
    for (const float frame : {1.0f / 60.0f, 0.2f}) {
        SCOPED_TRACE(frame);
        const uint32_t blurs = panels->glow()->blurCount();
        if (frame < 0.1f) {
            design_fixture::buildSampleMothership(designer->model(), *game::GameState::instance().profile->techTree);
        } else {
            designer->model().view().panOffset.x += 40.0f;
        }
        for (int i = 0; i < 6; ++i) {
            SCOPED_TRACE(i);
            const float area = repaintedArea(*designer, frame);
            if (i == 0) {
                EXPECT_NE(area, 0.0f);
            }
        }
        EXPECT_GT(panels->glow()->blurCount(), blurs);
    }
}

// The designer's help arrows sway every frame beside its standing controls.
// Drawn over the layer's picture, their motion draws none of it again; an
// arrow under a child drawn after it goes back into the picture (drawn
// again round it), the other staying over. Each frame, at 60 and at 5
// frames a second, against the same tick drawn with both arrows in the
// picture, drawn whole. The passes held back, so that no new backdrop draws
// the panels again.
TEST_F(LayerBoxesGlTest, TheDesignersSwayingHelpArrowsAreDrawnOverItsPicture) {
    game::ShipBuilder* designer = openEmptyDesigner();
    ASSERT_NE(designer, nullptr);
    game::createDesignerHelpArrows(*designer);
    engine::Sprite* help = designer->helpArrow();
    engine::Sprite* research = designer->researchArrow();
    ASSERT_NE(help, nullptr);
    ASSERT_NE(research, nullptr);
    help->setVisible(true);
    research->setVisible(true);
    game::guiBlurRefreshSeconds = 1000.0f;
    struct Drawn {
        float area = 0.0f;  // -1: drawn whole
        int over = 0;
        int difference = 0;
    };
    // The cut frame, then the same tick drawn the older way, then the cut
    // frame again (whole: the texture's children changed), so that the next
    // tick repaints from a cut picture.
    const auto tick = [&](float seconds) {
        Drawn drawn;
        director_->setFrameShown(true);
        scene_->menuTick(seconds);
        drawFrame();
        const std::vector<Rgba8> cut = window_->pixels();
        drawn.area = designer->repaintedPartLastVisit() ? 0.0f : -1.0f;
        for (const Rect& box : designer->getRepaintedBoxes()) {
            drawn.area += box.size.width * box.size.height;
        }
        drawn.over = designer->drawnOverLastVisit();
        game::layerChildrenDrawnOverTexture = false;
        game::layerTextureRepaintedWhole = true;
        drawFrame();
        drawn.difference = testing_support::largestChannelDifference(cut, window_->pixels());
        game::layerChildrenDrawnOverTexture = true;
        game::layerTextureRepaintedWhole = false;
        drawFrame();
        return drawn;
    };
    struct Case {
        const char* name;
        float frame;
        bool covered;
    };
    for (const Case& c : {Case{"60 fps", 1.0f / 60.0f, false}, Case{"5 fps", 0.2f, false},
                          Case{"60 fps, the help arrow covered", 1.0f / 60.0f, true},
                          Case{"5 fps, the help arrow covered", 0.2f, true}}) {
        SCOPED_TRACE(c.name);
        if (c.covered && help->getParent() == designer) {
            // Drawn after the arrow (a higher z), over where it sways, in
            // another colour: which one lies on top shows.
            engine::Sprite* cover = game::createSprite("tutorial_arrow.png", engine::Point(0.5f, 0.5f),
                                                       help->getPosition(), designer, 13, 1.0f);
            ASSERT_NE(cover, nullptr);
            cover->setColor(engine::RgbColor{255, 40, 40});
        }
        tick(c.frame);
        const engine::Point helpBefore = help->getPosition();
        float swayed = 0.0f;
        // A fifth of a second at 60 frames a second, over a second at 5.
        for (int i = 0; i < (c.frame < 0.1f ? 12 : 6); ++i) {
            SCOPED_TRACE(i);
            const Drawn drawn = tick(c.frame);
            EXPECT_LE(drawn.difference, tolerance);
            EXPECT_EQ(drawn.over, c.covered ? 1 : 2);
            if (c.covered) {
                EXPECT_GT(drawn.area, 0.0f) << "drawn again round the covered arrow";
            } else {
                EXPECT_EQ(drawn.area, 0.0f);
            }
            swayed = std::max(swayed, std::abs(help->getPosition().x - helpBefore.x));
        }
        // Near the end of a sway a fifth of a second moves it half a point.
        EXPECT_GT(swayed, 0.25f) << "the arrows must move";
    }
}

// The import panel previews the picked (or hovered) design beside its list.
// Built again only when what it shows changes, a standing preview draws
// nothing of the layer again; each change (the pointer over the entry, a
// colour of the profile) draws it again, the same picture as the preview
// built every frame (the older way, which draws the panel again each
// frame). At 60 and at 5 frames a second, the passes held back.
TEST_F(LayerBoxesGlTest, TheImportPanelsPreviewIsBuiltAgainOnlyWhenWhatItShowsChanges) {
    game::ShipBuilder* designer = openEmptyDesigner();
    ASSERT_NE(designer, nullptr);
    game::ShipImportPanel* panel = designer->importPanel();
    ASSERT_NE(panel, nullptr);
    game::PlayerProfile* profile = game::GameState::instance().profile;
    ASSERT_NE(profile, nullptr);
    // The preview shows each part by its catalogue part's icon.
    ASSERT_TRUE(design_fixture::writePlainPartIcons(*profile));
    game::guiBlurRefreshSeconds = 1000.0f;
    designer->host().showImportPanel();
    run(1.0f);
    ASSERT_FALSE(panel->entries().empty());
    const game::ShipImportPanel::Entry& entry = panel->entries().front();
    constexpr int released = 1003;
    panel->widgetEvent(game::ShipImportPanel::firstEntryTag, released, entry.button);
    const engine::Point away = designer->mousePosition;
    const engine::Size size = entry.button->getContentSize();
    const engine::Point over =
        designer->toNodeSpace(entry.button->toWorldSpace(engine::Point(size.width / 2.0f, size.height / 2.0f)));
    // This tick drawn the kept way, then the next one with the preview
    // built anew: the same picture, drawn again round the panel.
    const auto againstUncut = [&](float frame) {
        const std::vector<Rgba8> kept = window_->pixels();
        game::importPreviewKept = false;
        EXPECT_GT(repaintedArea(*designer, frame), 0.0f);
        game::importPreviewKept = true;
        EXPECT_LE(testing_support::largestChannelDifference(kept, window_->pixels()), tolerance);
    };
    for (const float frame : {1.0f / 60.0f, 0.2f}) {
        SCOPED_TRACE(frame);
        repaintedArea(*designer, frame);
        repaintedArea(*designer, frame);
        ASSERT_EQ(panel->previewedDesign(), entry.design.get());
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(repaintedArea(*designer, frame), 0.0f);
        }
        againstUncut(frame);
        repaintedArea(*designer, frame);
        // Hovered, the preview's line starts at the entry.
        designer->mousePosition = over;
        EXPECT_GT(repaintedArea(*designer, frame), 0.0f);
        EXPECT_EQ(repaintedArea(*designer, frame), 0.0f);
        againstUncut(frame);
        designer->mousePosition = away;
        repaintedArea(*designer, frame);
        // The hull takes the profile's second colour.
        const engine::RgbColor fill = profile->colorScheme.colors[1];
        profile->colorScheme.colors[1] = engine::RgbColor{250, 120, 20};
        EXPECT_GT(repaintedArea(*designer, frame), 0.0f);
        againstUncut(frame);
        profile->colorScheme.colors[1] = fill;
        repaintedArea(*designer, frame);
    }
}

// A tip stands beside the build area; a click dismisses it as the import
// panel opens over it, and it slides out under the panel. Drawn again where
// the tip and the panel were and are, the children met (the panel among
// them) are drawn clipped to those boxes, not whole with the boxes grown
// to them. Every frame, at 60 and at 5 frames a second, against the same
// tick drawn whole: the same pixels (a panel left out still counts for one
// drawn over it, which draws its own backdrop again); and the area drawn
// again about half what the grown boxes drew (the panel's own slide, drawn
// again either way, takes most of it).
TEST_F(LayerBoxesGlTest, ChildrenMetByTheChangedBoxesAreDrawnClippedToThem) {
    game::ShipBuilder* designer = openEmptyDesigner();
    ASSERT_NE(designer, nullptr);
    game::GameTipsSystem* tips = designer->teaching().tips;
    ASSERT_NE(tips, nullptr);
    ASSERT_TRUE(designer->host().queueTip);
    game::guiBlurRefreshSeconds = 1000.0f;
    const float shownY = tips->shownPosition.y;
    for (const float frame : {1.0f / 60.0f, 0.2f}) {
        SCOPED_TRACE(frame);
        float areas[2] = {0.0f, 0.0f};
        for (const bool clipped : {true, false}) {
            SCOPED_TRACE(clipped ? "clipped" : "grown");
            game::layerRepaintClipsChildren = clipped;
            designer->host().queueTip(9000, 100.0f, "TIP", "A tip the import panel slides over.");
            run(3.0f);
            ASSERT_NEAR(tips->getPosition().y, shownY, 5.0f);
            repaintedArea(*designer, frame, true);
            tips->dismissTip();
            designer->host().showImportPanel();
            int wholeFrames = 0;
            for (int i = 0; i < static_cast<int>(std::lround(1.5f / frame)); ++i) {
                SCOPED_TRACE(i);
                const float drawn = repaintedArea(*designer, frame, true);
                wholeFrames += drawn < 0.0f ? 1 : 0;
                areas[clipped ? 0 : 1] += std::max(drawn, 0.0f);
            }
            EXPECT_GT(std::abs(tips->getPosition().y - shownY), 100.0f);
            EXPECT_EQ(wholeFrames, 0);
            designer->host().hideImportPanel();
            run(1.5f);
        }
        game::layerRepaintClipsChildren = true;
        EXPECT_GT(areas[0], 0.0f);
        EXPECT_LT(areas[0], 0.6f * areas[1]);
    }
}

// While the designer fades in, its design's picture goes through the
// transition program into its layer texture and into the menu backdrop it
// lends it to, and the texture is then shown only over the rows the fade
// has reached (up to where the scan front adds under half a level): the
// picture is drawn into those rows alone, both ways. Every frame of a fade
// each way between the map and the designer (going out, the window is shown
// wherever its rows shake to: no cut), at 60 frames a second and at 5, with
// the three cuts against the picture drawn over the whole layer and
// backdrop and the rows reaching a fifth of the height past the edge: at
// most a level apart (a front under half a level there).
TEST_F(LayerBoxesGlTest, TheDesignersPictureFadingInIsDrawnOnlyInTheRowsItShows) {
    game::ShipBuilder* designer = openDesignerWithSampleMothership();
    ASSERT_NE(designer, nullptr);
    game::showMenuWindow(scene_, game::MenuWindowGalaxyMap, 0.5f);
    run(1.0f);
    // The second frame each way: the panels' blur reads the frame before.
    bool* const cuts[] = {&game::layerBottomDrawnWhereProgramShows, &game::pictureLentWhereFadeShows,
                          &game::transitionFrontReachExact};
    const auto drawn = [&](bool cut) {
        for (bool* on : cuts) {
            *on = cut;
        }
        for (int i = 0; i < 2; ++i) {
            director_->setFrameShown(true);
            scene_->menuTick(0.0f);
            drawFrame();
        }
        for (bool* on : cuts) {
            *on = true;
        }
        return window_->pixels();
    };
    for (const float step : {1.0f / 60.0f, 0.2f}) {
        for (const int32_t next : {game::MenuWindowShipDesigner, game::MenuWindowGalaxyMap}) {
            SCOPED_TRACE(testing::Message() << "to " << next << ", a step of " << step);
            game::showMenuWindow(scene_, next, 0.75f);
            int inRows = 0;
            int lentInRows = 0;
            int lit = 0;
            for (float t = 0.0f; t < 1.0f; t += step) {
                SCOPED_TRACE(t);
                const std::vector<Rgba8> whole = drawn(false);
                EXPECT_FALSE(designer->bottomDrawnInRowsLastVisit());
                EXPECT_FALSE(designer->lentInRowsLastTime());
                const std::vector<Rgba8> cut = drawn(true);
                inRows += designer->bottomDrawnInRowsLastVisit() ? 1 : 0;
                lentInRows += designer->lentInRowsLastTime() ? 1 : 0;
                EXPECT_LE(testing_support::largestChannelDifference(whole, cut), 1);
                lit +=
                    std::count_if(cut.begin(), cut.end(), [](const Rgba8& p) { return p.r + p.g + p.b > 60; }) > 100000
                        ? 1
                        : 0;
                run(step, step);
            }
            if (next == game::MenuWindowShipDesigner) {
                EXPECT_GE(inRows, step < 0.1f ? 20 : 2);
                EXPECT_EQ(lentInRows, inRows);
            } else {
                EXPECT_EQ(inRows, 0);
                EXPECT_EQ(lentInRows, 0);
            }
            EXPECT_GE(lit, 2);
        }
    }
}

}  // namespace
