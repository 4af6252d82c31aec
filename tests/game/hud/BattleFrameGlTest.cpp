// The battle frame drawn the cheap way is the picture of the full passes: the
// battle with its HUD started, the flagship selected (its ring on the
// selection canvas), the planets' orbits on the overlay canvas and their
// resource rings, the queen's range rings, the panels where their slides
// end. One frame is drawn with every cut, one the old way: the canvases over
// the whole screen, the ring fills kept, the scene through its target and
// window pass. With the effects off and with all of them on (the trails'
// blurs in the cells the trails touch against the whole screen). And cuts
// against their switches: a shockwave drawn over the straight frame against
// the frame through the target, the glow's blurs at a quarter of the screen
// against the same frame blurred at half size, the HUD's shape canvases
// redrawn in their cells against the canvases cleared whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "EffectsBattleGl.h"
#include "HudBattleGl.h"
#include "engine/platform/KeyCodes.h"
#include "engine/platform/PerformanceCounter.h"
#include "engine/render/GLProgram.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/scene/DrawNode.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/GameLayer.h"
#include "game/battle/GameScene.h"
#include "game/battle/ObjectPool.h"
#include "game/battle/SpaceShip.h"
#include "game/gui/AAScene.h"
#include "game/gui/TexturedLayer.h"
#include "game/hud/BattleEffectLayers.h"
#include "game/hud/BattleStarField.h"
#include "game/hud/CanvasRedraw.h"
#include "game/hud/EffectTargets.h"
#include "game/hud/GameHUDLayer.h"
#include "game/hud/GasCloudsNode.h"
#include "game/hud/GlowLayer.h"
#include "game/hud/PlanetGlow.h"
#include "game/hud/ShipPowerPanel.h"
#include "game/hud/StarsLayer.h"
#include "game/hud/TrailsNode.h"
#include "game/shell/GameSettings.h"
#include "support/OffscreenTarget.h"
#include "support/PixelDifference.h"

using gui_test::Rgba8;

namespace {

using engine::Point;

struct FrameCase {
    const char* name;
    hud_test::EffectSwitches switches;
};

class BattleFrameGlTest : public hud_test::EffectsBattleGlTest, public ::testing::WithParamInterface<FrameCase> {
protected:
    BattleFrameGlTest() {
        windowWidth = 1920;
        windowHeight = 1080;
    }
    void SetUp() override {
        EffectsBattleGlTest::SetUp();
        if (!IsSkipped()) {
            game::registerBattleHud();
        }
    }
    void TearDown() override {
        oldWay(false);
        game::glowBlursAtHalfSize = false;
        engine::resetTickCountSource();
        EffectsBattleGlTest::TearDown();
    }

    // Every switch that brings back the old drawing.
    void oldWay(bool on) {
        game::effectBoxesCoverScreen = on;
        engine::DrawNode::drawClearFills = on;
        game::layerTextureShownWhole = on;
        game::hudCanvasesClearedWhole = on;
        if (auto* scene = dynamic_cast<game::GameScene*>(scene_)) {
            scene->setDrawnStraightWhenStill(!on);
        }
    }

    // The HUD's shapes and canvases and the effects' passes made again for
    // the same moment of the battle, then the scene drawn; `wholeLayer`
    // shows the HUD's texture whole with the other cuts on.
    std::vector<Rgba8> frame(game::GameLayer& layer, game::GameHUDLayer& hud, bool old, bool wholeLayer = false) {
        oldWay(old);
        game::layerTextureShownWhole = old || wholeLayer;
        hud.updateHud(0.0f);
        // The power panel's core turns a step with every update.
        for (engine::Sprite* turning : {hud.powerPanel->coreOuter, hud.powerPanel->coreInner, hud.powerPanel->flowDot}) {
            if (turning != nullptr) {
                turning->setRotation(0.0f);
            }
        }
        game::BattleEffectLayers* effects = effectsOf(layer);
        effects->updateEffects(0.0f);
        if (game::GameSettings::instance().renderGlow) {
            effects->renderGlow();
        }
        return draw(scene_);
    }

    // The battle started, as the frame benchmark sees it: the fleet in the
    // middle, the swarm to its right, the flagship selected, the panels at
    // rest; null when it could not be made.
    game::GameLayer* battleAsBenchmarked() {
        game::GameLayer* layer = startBattle();
        auto* hud = layer != nullptr ? dynamic_cast<game::GameHUDLayer*>(layer->hud) : nullptr;
        if (hud == nullptr) {
            return nullptr;
        }
        const Point fleet = planetAt + Point(-9000.0f, -5000.0f);
        placeFleet(*layer, fleet);
        spawnSwarm(60, fleet + Point(9000.0f, 2500.0f), 3000.0f);
        for (game::AIObject* ship : game::objectPool->enemyShips) {
            ship->aliveTime = 1.5f;
        }
        layer->onKeyDown(engine::KeyEnter);
        runTicks(*layer, 1);
        layer->onKeyUp(engine::KeyEnter);
        // Past the placement zone's fade (a second).
        runTicks(*layer, 130);
        hud_test::panelsAtRest(*hud);
        auto* flagship = dynamic_cast<game::SpaceShip*>(game::getMotherShip());
        if (flagship == nullptr) {
            return nullptr;
        }
        hud->selectShip(flagship);
        layer->setScale(0.06f);
        layer->centerViewOn(fleet + Point(4000.0f, 1000.0f));
        runTicks(*layer, 10);
        return layer;
    }

    // Pixels of the canvas with any alpha outside the clip's parts (bottom
    // row first, as the parts' fractions count).
    static int drawnOutsideParts(engine::RenderTexture& canvas, const game::BoxClipNode& clip) {
        const std::vector<float>& parts = clip.parts();
        std::unique_ptr<engine::Image> image(canvas.readBackImage(false));
        if (image == nullptr) {
            return -1;
        }
        const int w = static_cast<int>(image->getWidth());
        const int h = static_cast<int>(image->getHeight());
        int outside = 0;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                if (image->getData()[(static_cast<std::size_t>(y) * w + x) * 4 + 3] == 0) {
                    continue;
                }
                const float fx = (static_cast<float>(x) + 0.5f) / static_cast<float>(w);
                const float fy = (static_cast<float>(y) + 0.5f) / static_cast<float>(h);
                bool inside = false;
                for (std::size_t i = 0; i + 4 <= parts.size() && !inside; i += 4) {
                    inside = fx >= parts[i] && fy >= parts[i + 1] && fx <= parts[i + 2] && fy <= parts[i + 3];
                }
                outside += inside ? 0 : 1;
            }
        }
        return outside;
    }

    static float boxArea(const game::BoxClipNode* clip) {
        const float* box = clip->box();
        return clip->isBoxEmpty() ? 0.0f : (box[2] - box[0]) * (box[3] - box[1]);
    }
};

class BattleFrameCutsGlTest : public BattleFrameGlTest {
protected:
    void TearDown() override {
        game::wavesOverStraightFrame = true;
        game::battleFogKept = true;
        game::battleCloudsAtQuarterSize = true;
        game::battleCloudsShownPerStep = true;
        game::underGlowAtHalfSize = false;
        game::trailBlursAtHalfSize = false;
        BattleFrameGlTest::TearDown();
    }

    // The battle with every effect off, as benchmarked, and its clouds
    // (null when either could not be made); the battle's clock held still.
    game::GasCloudsNode* stillBattleClouds(game::GameLayer*& layer) {
        useSwitches(hud_test::EffectSwitches{});
        layer = battleAsBenchmarked();
        if (layer == nullptr || effectsOf(*layer)->starField().stars() == nullptr) {
            return nullptr;
        }
        game::BattleState = game::battleStateFrozen;
        engine::setTickCountSource([] { return 5000u; });
        return effectsOf(*layer)->starField().stars()->gasClouds;
    }

    // The scene drawn once; `waves` tells whether it drew the children
    // straight with the waves over their box.
    std::vector<Rgba8> drawScene(game::GameScene& scene, bool& waves) {
        testing_support::OffscreenTarget target(width, height);
        target.bind();
        testing_support::usePixelProjection(width, height);
        waves = scene.drawsWavesOverFrame();
        scene.visit();
        std::vector<Rgba8> pixels = target.pixels();
        target.unbind();
        return pixels;
    }
};

}  // namespace

TEST_P(BattleFrameGlTest, TheCutFrameIsThePictureOfTheFullPasses) {
    useSwitches(GetParam().switches);
    game::GameLayer* layer = battleAsBenchmarked();
    ASSERT_NE(layer, nullptr);
    auto* hud = dynamic_cast<game::GameHUDLayer*>(layer->hud);
    // Held still: both frames show one moment of the battle and of the
    // wall clock.
    game::BattleState = game::battleStateFrozen;
    engine::setTickCountSource([] { return 5000u; });
    const std::vector<Rgba8> cut = frame(*layer, *hud, false);
    auto* scene = dynamic_cast<game::GameScene*>(scene_);
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(scene->drawsStraight()) << "no wave moves a pixel";
    // The selection ring's canvas shows only about the ring.
    ASSERT_NE(hud->selectionClip, nullptr);
    EXPECT_GT(boxArea(hud->selectionClip), 0.0f);
    EXPECT_LT(boxArea(hud->selectionClip), 0.1f);
    // The fleet's trails and the swarm's lie apart: their blurs run in the
    // cells the trails touch, not over the box around both.
    if (const game::TrailsNode* trails = effectsOf(*layer)->trails()) {
        float cells = 0.0f;
        for (const game::ScreenBox& part : trails->shownParts()) {
            cells += (part.x1() - part.x0()) * (part.y1() - part.y0());
        }
        const game::ScreenBox& box = trails->shownBox();
        EXPECT_GT(cells, 0.0f);
        EXPECT_LT(cells, 0.8f * (box.x1() - box.x0()) * (box.y1() - box.y0()));
    }
    const std::vector<Rgba8> old = frame(*layer, *hud, true);
    savePng(cut, std::string("battle_frame_cut_") + GetParam().name + ".png");
    savePng(old, std::string("battle_frame_old_") + GetParam().name + ".png");
    EXPECT_LE(testing_support::largestChannelDifference(cut, old), 2);
    game::BattleState = game::battleStateRunning;
}

INSTANTIATE_TEST_SUITE_P(Switches, BattleFrameGlTest,
                         ::testing::Values(FrameCase{"effects_off", hud_test::EffectSwitches{}},
                                           FrameCase{"all_on", hud_test::EffectSwitches::allOn()}),
                         [](const ::testing::TestParamInfo<FrameCase>& c) { return std::string(c.param.name); });

// The HUD's texture is clear outside its panels, rings and canvases' boxes:
// shown only inside them, over less than the screen, it gives the frame it
// gives shown whole.
TEST_F(BattleFrameCutsGlTest, TheHudsTextureShownInItsBoxesIsTheWholeTexture) {
    game::GameLayer* layer = battleAsBenchmarked();
    ASSERT_NE(layer, nullptr);
    auto* hud = dynamic_cast<game::GameHUDLayer*>(layer->hud);
    game::BattleState = game::battleStateFrozen;
    engine::setTickCountSource([] { return 5000u; });
    const std::vector<Rgba8> boxed = frame(*layer, *hud, false);
    float shown = 0.0f;
    for (const engine::Rect& box : hud->getShownBoxes()) {
        shown += box.size.width * box.size.height;
    }
    EXPECT_GT(shown, 0.0f);
    EXPECT_LT(shown, 0.9f * static_cast<float>(width * height));
    const std::vector<Rgba8> whole = frame(*layer, *hud, false, true);
    EXPECT_TRUE(hud->getShownBoxes().empty());
    EXPECT_LE(testing_support::largestChannelDifference(boxed, whole), 1);
    game::BattleState = game::battleStateRunning;
}

// The HUD's shape canvases cleared only in the cells their shapes covered
// and cover, and shown in those cells, give the frame of the canvases
// cleared whole and shown in one box: after the view moved the selection
// ring and the orbit's line (the cells they left are cleared), after the
// selection went (the ring's cells cleared once), and while it stays empty
// (the canvas left alone).
TEST_F(BattleFrameCutsGlTest, ShapeCanvasesRedrawnInTheirCellsAreTheCanvasesClearedWhole) {
    useSwitches(hud_test::EffectSwitches{});
    game::GameLayer* layer = battleAsBenchmarked();
    ASSERT_NE(layer, nullptr);
    auto* hud = dynamic_cast<game::GameHUDLayer*>(layer->hud);
    game::BattleState = game::battleStateFrozen;
    engine::setTickCountSource([] { return 5000u; });
    struct Redrawn {
        bool selectionCaptured;
        std::size_t selectionParts;
        std::size_t overlayParts;
        std::size_t overlayCleared;
    };
    // The frame with the canvases in their cells against the frame with
    // them cleared whole (which leaves the next redraw what it drew).
    const auto both = [&](const char* name) {
        const std::vector<Rgba8> cells = frame(*layer, *hud, false);
        const Redrawn redrawn{hud->selectionRedraw.capturedLastRedraw(), hud->selectionClip->partCount(),
                              hud->overlayClip->partCount(), hud->overlayRedraw.clearedBoxes().size()};
        // Clear outside what it shows: a later redraw may show any cell.
        EXPECT_EQ(drawnOutsideParts(*hud->overlayCanvas, *hud->overlayClip), 0) << name;
        if (redrawn.selectionCaptured) {
            EXPECT_EQ(drawnOutsideParts(*hud->selectionCanvas, *hud->selectionClip), 0) << name;
        }
        game::hudCanvasesClearedWhole = true;
        const std::vector<Rgba8> whole = frame(*layer, *hud, false);
        game::hudCanvasesClearedWhole = false;
        savePng(cells, std::string("battle_frame_canvas_cells_") + name + ".png");
        EXPECT_EQ(testing_support::largestChannelDifference(cells, whole), 0) << name;
        return redrawn;
    };
    ASSERT_NE(hud->selectionClip, nullptr);
    ASSERT_NE(hud->overlayClip, nullptr);
    frame(*layer, *hud, false);
    layer->setPosition(layer->getPosition() + Point(-220.0f, 140.0f));
    const Redrawn moved = both("moved");
    EXPECT_TRUE(moved.selectionCaptured);
    EXPECT_GT(moved.selectionParts, 0u) << "the ring shown in its cells";
    EXPECT_GT(moved.overlayParts, 0u) << "the orbit's line shown in its cells";
    EXPECT_GT(moved.overlayCleared, 0u) << "cleared where the line lay and lies";
    hud->clearSelection();
    EXPECT_TRUE(both("deselected").selectionCaptured) << "the ring's cells are cleared once";
    EXPECT_FALSE(both("still_empty").selectionCaptured) << "an empty canvas that stays empty is left alone";
    EXPECT_TRUE(hud->selectionClip->isBoxEmpty());
    game::BattleState = game::battleStateRunning;
}

// The glow's blurs at a quarter of the screen show the picture of the
// half-size blurs: the same sources, the same tap spacing on screen. The
// quarter-size texels, averaged down from the half-size source and shown
// scaled up (4 pixels a texel), move the soft light by a few levels; only
// the glow's bright core hard by a small hull, where a texel spans the
// hull's sharp edge, lies further apart (measured: 0.5% of the pixels more
// than 4 levels, 0.02% more than 12, none more than 27).
TEST_F(BattleFrameCutsGlTest, TheGlowBlurredAtAQuarterIsThePictureOfTheHalfSizeBlur) {
    hud_test::EffectSwitches switches;
    switches.glow = true;
    useSwitches(switches);
    game::GameLayer* layer = battleAsBenchmarked();
    ASSERT_NE(layer, nullptr);
    auto* hud = dynamic_cast<game::GameHUDLayer*>(layer->hud);
    game::GlowLayer* glow = effectsOf(*layer)->glow();
    ASSERT_NE(glow, nullptr);
    game::BattleState = game::battleStateFrozen;
    engine::setTickCountSource([] { return 5000u; });
    const std::vector<Rgba8> quarter = frame(*layer, *hud, false);
    EXPECT_EQ(glow->blurScale(), game::GlowLayer::quarterScale);
    EXPECT_FALSE(glow->fillBox().isEmpty()) << "the units' fill glows";
    EXPECT_FALSE(glow->outlineBox().isEmpty()) << "the outlines glow";
    game::glowBlursAtHalfSize = true;
    const std::vector<Rgba8> half = frame(*layer, *hud, false);
    EXPECT_EQ(glow->blurScale(), game::GlowLayer::glowScale);
    game::glowBlursAtHalfSize = false;
    const std::vector<Rgba8> quarterAgain = frame(*layer, *hud, false);
    savePng(quarter, "battle_frame_glow_quarter.png");
    savePng(half, "battle_frame_glow_half.png");
    EXPECT_EQ(testing_support::largestChannelDifference(quarter, quarterAgain), 0) << "the switch goes both ways";
    EXPECT_LE(testing_support::largestChannelDifference(quarter, half), 32);
    const double pixels = static_cast<double>(quarter.size());
    EXPECT_LE(static_cast<double>(testing_support::pixelsApartBy(quarter, half, 4)), 0.01 * pixels);
    EXPECT_LE(static_cast<double>(testing_support::pixelsApartBy(quarter, half, 12)), 0.0005 * pixels);
    // The planets' under-glow painted at a quarter of the screen against
    // half: its discs are soft from edge to core, so the picture stays
    // within a few levels (measured: 2); the switch goes both ways.
    game::PlanetGlow* planetGlow = effectsOf(*layer)->planetGlow();
    ASSERT_NE(planetGlow, nullptr);
    EXPECT_EQ(planetGlow->underGlowPaintedScale(), game::PlanetGlow::underGlowScale);
    EXPECT_FALSE(planetGlow->underGlowClip()->isBoxEmpty()) << "the planet's disc is in view";
    game::underGlowAtHalfSize = true;
    const std::vector<Rgba8> halfUnderGlow = frame(*layer, *hud, false);
    EXPECT_EQ(planetGlow->underGlowPaintedScale(), game::PlanetGlow::halfUnderGlowScale);
    game::underGlowAtHalfSize = false;
    const std::vector<Rgba8> quarterUnderGlow = frame(*layer, *hud, false);
    EXPECT_EQ(testing_support::largestChannelDifference(quarterUnderGlow, quarter), 0) << "the switch goes both ways";
    EXPECT_LE(testing_support::largestChannelDifference(quarterUnderGlow, halfUnderGlow), 3);
    game::BattleState = game::battleStateRunning;
}

// The exhaust trails' blurs at a quarter of the screen against half, far out
// (the benchmark's view: thin trails, taps a pixel apart) and close up: the
// haze, read averaged down and shown scaled up (4 pixels a texel), moves by
// a few levels; only its hot core along a thin trail, where a texel spans
// the trail's width, lies further apart (measured: 0.4% of the pixels far
// out and 1.2% close up more than 4 levels, 0.2% and 0.45% more than 12,
// none more than 56). The switch goes both ways.
TEST_F(BattleFrameCutsGlTest, TheTrailsBlurredAtAQuarterAreThePictureOfTheHalfSizeBlur) {
    hud_test::EffectSwitches switches;
    switches.trailQuality = 2;
    useSwitches(switches);
    game::GameLayer* layer = battleAsBenchmarked();
    ASSERT_NE(layer, nullptr);
    auto* hud = dynamic_cast<game::GameHUDLayer*>(layer->hud);
    game::TrailsNode* trails = effectsOf(*layer)->trails();
    ASSERT_NE(trails, nullptr);
    game::BattleState = game::battleStateFrozen;
    engine::setTickCountSource([] { return 5000u; });
    // The benchmark's view, then the swarm close up.
    const Point fleet = planetAt + Point(-9000.0f, -5000.0f);
    struct View {
        const char* name;
        float zoom;
        Point centre;
    };
    for (const View& view :
         {View{"far", 0.06f, fleet + Point(4000.0f, 1000.0f)}, View{"close", 0.6f, fleet + Point(9000.0f, 2500.0f)}}) {
        SCOPED_TRACE(view.name);
        layer->setScale(view.zoom);
        layer->centerViewOn(view.centre);
        // A frame to settle what the new view moved (the clouds' picture).
        frame(*layer, *hud, false);
        const std::vector<Rgba8> quarter = frame(*layer, *hud, false);
        EXPECT_EQ(trails->blurScale(), game::TrailsNode::quarterScale);
        EXPECT_FALSE(trails->shownBox().isEmpty()) << "the trails are in view";
        game::trailBlursAtHalfSize = true;
        const std::vector<Rgba8> half = frame(*layer, *hud, false);
        EXPECT_EQ(trails->blurScale(), game::TrailsNode::trailScale);
        game::trailBlursAtHalfSize = false;
        const std::vector<Rgba8> quarterAgain = frame(*layer, *hud, false);
        savePng(quarter, std::string("battle_frame_trails_quarter_") + view.name + ".png");
        savePng(half, std::string("battle_frame_trails_half_") + view.name + ".png");
        EXPECT_EQ(testing_support::largestChannelDifference(quarter, quarterAgain), 0) << "the switch goes both ways";
        const double pixels = static_cast<double>(quarter.size());
        EXPECT_LE(testing_support::largestChannelDifference(quarter, half), 64);
        EXPECT_LE(static_cast<double>(testing_support::pixelsApartBy(quarter, half, 4)), 0.015 * pixels);
        EXPECT_LE(static_cast<double>(testing_support::pixelsApartBy(quarter, half, 12)), 0.006 * pixels);
    }
    game::BattleState = game::battleStateRunning;
}

// The battle's gas clouds with their turning layers kept in pictures and the
// drifting layer run in its clouds' boxes give the frame of the fog run whole
// every frame, before and after a camera pan, which keeps the pictures. The
// fog shown scaled up moves the soft gas by a few levels (measured: 4 at
// most); so does the quarter size against half.
TEST_F(BattleFrameCutsGlTest, TheCloudsKeptAtHalfSizeAreTheFogRunWholeThroughAPan) {
    // The fog mixed at this very instant (not the picture of the clock's
    // step, which the next test compares with the drift run live).
    game::battleCloudsShownPerStep = false;
    game::GameLayer* layer = nullptr;
    game::GasCloudsNode* clouds = stillBattleClouds(layer);
    ASSERT_NE(clouds, nullptr);
    auto* hud = dynamic_cast<game::GameHUDLayer*>(layer->hud);
    game::BattleEffectLayers* effects = effectsOf(*layer);
    for (const bool panned : {false, true}) {
        SCOPED_TRACE(panned ? "after a pan" : "still");
        const int pictures = clouds->keptPicturesDrawn();
        if (panned) {
            effects->cameraMoved(Point(300.0f, 120.0f));
        }
        const std::vector<Rgba8> kept = frame(*layer, *hud, false);
        EXPECT_TRUE(clouds->showsKeptFog());
        EXPECT_FALSE(clouds->driftBoxes().empty());
        if (panned) {
            EXPECT_EQ(clouds->keptPicturesDrawn(), pictures) << "a pan keeps the pictures";
        }
        game::battleFogKept = false;
        const std::vector<Rgba8> whole = frame(*layer, *hud, false);
        EXPECT_FALSE(clouds->showsKeptFog());
        game::battleFogKept = true;
        savePng(kept, std::string("battle_frame_clouds_kept") + (panned ? "_panned" : "") + ".png");
        savePng(whole, std::string("battle_frame_clouds_whole") + (panned ? "_panned" : "") + ".png");
        EXPECT_LE(testing_support::largestChannelDifference(kept, whole), 4);
    }
    // The battle's clouds at a quarter of the screen's size against half
    // size: the soft fog moves by a few levels (measured: 4); each switch
    // draws the pictures again, and the switch goes both ways.
    game::battleCloudsAtQuarterSize = false;
    const std::vector<Rgba8> half = frame(*layer, *hud, false);
    game::battleCloudsAtQuarterSize = true;
    const std::vector<Rgba8> quarter = frame(*layer, *hud, false);
    game::battleCloudsAtQuarterSize = false;
    const std::vector<Rgba8> halfAgain = frame(*layer, *hud, false);
    game::battleCloudsAtQuarterSize = true;
    savePng(quarter, "battle_frame_clouds_quarter.png");
    savePng(half, "battle_frame_clouds_half.png");
    EXPECT_EQ(testing_support::largestChannelDifference(half, halfAgain), 0) << "the switch goes both ways";
    EXPECT_LE(testing_support::largestChannelDifference(quarter, half), 6);
    EXPECT_GT(testing_support::largestChannelDifference(quarter, half), 0) << "the switch changed the size";
    game::BattleState = game::battleStateRunning;
}

// The drifting clouds kept in pictures while the camera stands still give
// the frame of the drift run live: at 60 frames a second a picture every
// sixth frame, mixed as the turning layers' are (the soft edges move by a few
// levels; measured: 3 at most), at 5 each frame's own picture (the same
// frame). The fog is shown from its whole-screen picture of the clock's
// step, within the same levels. A pan runs the drift live, and the next still
// frame draws the pictures it shows again.
TEST_F(BattleFrameCutsGlTest, TheDriftKeptWhileStillIsTheDriftRunLive) {
    game::GameLayer* layer = nullptr;
    game::GasCloudsNode* clouds = stillBattleClouds(layer);
    ASSERT_NE(clouds, nullptr);
    game::BattleEffectLayers* effects = effectsOf(*layer);
    // The frame as the battle draws it, and the drift of the same moment run
    // live.
    const auto keptAndLive = [&](float seconds) {
        effects->updateEffects(seconds);
        std::pair<std::vector<Rgba8>, std::vector<Rgba8>> frames{draw(scene_), {}};
        const bool kept = clouds->showsKeptDrift();
        clouds->driftKept = false;
        clouds->renderClouds(0.0f);
        frames.second = draw(scene_);
        clouds->driftKept = true;
        EXPECT_FALSE(clouds->showsKeptDrift());
        EXPECT_FALSE(clouds->driftBoxes().empty());
        if (!kept) {
            frames.first.clear();  // run live: nothing to compare
        }
        return frames;
    };
    const int shownPictures = clouds->shownPicturesDrawn();
    for (const auto& [fps, tolerance] : {std::pair{60, 4}, std::pair{5, 0}}) {
        SCOPED_TRACE(testing::Message() << fps << " frames a second");
        const int first = clouds->driftPicturesDrawn();
        const int frames = fps == 60 ? 12 : 3;
        int largest = 0;
        std::vector<Rgba8> firstFrame;
        std::vector<Rgba8> last;
        for (int i = 0; i < frames; ++i) {
            auto [kept, live] = keptAndLive(1.0f / static_cast<float>(fps));
            ASSERT_FALSE(kept.empty()) << "frame " << i << " shows the kept drift";
            largest = std::max(largest, testing_support::largestChannelDifference(kept, live));
            if (i == 0) {
                firstFrame = kept;
            }
            last = std::move(kept);
        }
        const int pictures = clouds->driftPicturesDrawn() - first;
        if (fps == 60) {
            EXPECT_LE(pictures, frames / 6 + 2) << "kept between the instants";
        } else {
            EXPECT_EQ(pictures, frames) << "a long frame draws its own picture";
        }
        EXPECT_LE(largest, tolerance);
        EXPECT_GT(testing_support::largestChannelDifference(firstFrame, last), 0) << "the clouds turned";
        std::printf("drift kept at %d frames a second: largest difference %d, %d pictures in %d frames\n", fps, largest,
                    pictures, frames);
    }
    EXPECT_GT(clouds->shownPicturesDrawn(), shownPictures) << "the fog shown from its picture of the step";
    // A pan: that frame runs the drift live; the next still one keeps it
    // again, its pictures drawn anew.
    effects->cameraMoved(Point(300.0f, 120.0f));
    EXPECT_TRUE(keptAndLive(1.0f / 60.0f).first.empty()) << "the panned frame runs the drift live";
    const int beforeStill = clouds->driftPicturesDrawn();
    const auto [kept, live] = keptAndLive(1.0f / 60.0f);
    ASSERT_FALSE(kept.empty());
    EXPECT_GT(clouds->driftPicturesDrawn(), beforeStill);
    EXPECT_LE(testing_support::largestChannelDifference(kept, live), 4);
    game::BattleState = game::battleStateRunning;
}

// A shockwave over part of the screen: the children drawn straight and the
// waves' box copied and drawn back through the wave program give the frame
// drawn through the scene target; a wave near an edge reads up to the edge.
TEST_F(BattleFrameCutsGlTest, WavesOverTheStraightFrameAreTheFrameThroughTheTarget) {
    useSwitches(hud_test::EffectSwitches{});
    game::GameLayer* layer = battleAsBenchmarked();
    ASSERT_NE(layer, nullptr);
    auto* scene = dynamic_cast<game::GameScene*>(scene_);
    ASSERT_NE(scene, nullptr);
    engine::GLProgram* program = scene->getSceneProgram();
    ASSERT_NE(program, nullptr);
    game::BattleState = game::battleStateFrozen;
    engine::setTickCountSource([] { return 5000u; });
    frame(*layer, *dynamic_cast<game::GameHUDLayer*>(layer->hud), false);
    struct Wave {
        const char* where;
        float x, y;
    };
    for (const Wave& wave : {Wave{"mid-screen", 900.0f, 520.0f}, Wave{"at the left edge", 60.0f, 1040.0f}}) {
        SCOPED_TRACE(wave.where);
        // Inner radius 150 px, 50 px wide, at 0.5 of its time: strength 50.
        const float times[1] = {0.5f};
        const float radii[1] = {300.0f};
        program->setUniform1i("SHOCKWAVE_COUNT", 1);
        program->setUniform1fv("shockwave_positions_x", &wave.x, 1);
        program->setUniform1fv("shockwave_positions_y", &wave.y, 1);
        program->setUniform1fv("shockwave_times", times, 1);
        program->setUniform1fv("shockwave_radiuses", radii, 1);
        program->setUniform1f("GAME_SCALE", 1.0f);
        bool waves = false;
        const std::vector<Rgba8> straight = drawScene(*scene, waves);
        EXPECT_TRUE(waves);
        game::wavesOverStraightFrame = false;
        const std::vector<Rgba8> through = drawScene(*scene, waves);
        EXPECT_FALSE(waves);
        game::wavesOverStraightFrame = true;
        program->setUniform1i("SHOCKWAVE_COUNT", 0);
        const std::vector<Rgba8> still = drawScene(*scene, waves);
        EXPECT_EQ(testing_support::largestChannelDifference(straight, through), 0);
        EXPECT_GT(testing_support::largestChannelDifference(through, still), 20) << "the wave moves pixels";
    }
    game::BattleState = game::battleStateRunning;
}
