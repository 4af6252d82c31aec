// What the map saves per frame keeps its picture. The still layer (gradient
// and star map) is drawn only when what it shows changes and each frame
// starts as a copy of it; the glow's passes and composite run only in the
// cells about what the overlay drew, all cells in one draw, and only when
// what the overlay draws moved past a quarter point; the window is
// shown through the plain program while no transition runs; the quit
// question is hidden once out of sight. The drawing is compared with the
// old one, which switches bring back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include "GalaxyMapGlFixture.h"
#include "engine/render/GLProgram.h"
#include "engine/render/Sprite.h"
#include "engine/render/ShaderCache.h"
#include "engine/scene/Director.h"
#include "engine/platform/DesignSize.h"
#include "engine/render/DrawNodeBuffer.h"
#include "game/galaxy/PlanetData.h"
#include "game/galaxy_map/MapGlowCells.h"
#include "game/galaxy_map/MapGlowSource.h"
#include "game/gui/ConfirmDialog.h"
#include "game/hud/GasCloudsNode.h"
#include "game/menus/BackgroundLayer.h"
#include "support/PixelDifference.h"

namespace {

using engine::Point;
using engine::Rect;
using engine::ShapeVertex;
using galaxy_test::GalaxyMapScreenshotTest;
using game::GalaxyViewWindow;

// The largest difference of any channel between two pictures of one size.
int largestDifference(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
    int largest = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        largest = std::max(largest, std::abs(static_cast<int>(a[i]) - static_cast<int>(b[i])));
    }
    return largest;
}

// The largest difference of any channel between two pictures read back with
// their colour divided by their alpha, compared as drawn (premultiplied):
// where the alpha is low, a level of it is many levels of the colour read.
int largestPremultipliedDifference(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
    const auto drawn = [](const std::vector<unsigned char>& rgba, std::size_t pixel, std::size_t channel) {
        const int alpha = rgba[pixel + 3];
        return channel == 3 ? alpha : (static_cast<int>(rgba[pixel + channel]) * alpha + 127) / 255;
    };
    int largest = 0;
    for (std::size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4) {
        for (std::size_t k = 0; k < 4; ++k) {
            largest = std::max(largest, std::abs(drawn(a, i, k) - drawn(b, i, k)));
        }
    }
    return largest;
}

// Pixels of which some channel differs by more than `levels`.
int pixelsApart(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b, int levels) {
    int count = 0;
    for (std::size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4) {
        for (std::size_t k = i; k < i + 4; ++k) {
            if (std::abs(static_cast<int>(a[k]) - static_cast<int>(b[k])) > levels) {
                ++count;
                break;
            }
        }
    }
    return count;
}

float area(const std::vector<Rect>& boxes) {
    float sum = 0.0f;
    for (const Rect& box : boxes) {
        sum += box.size.width * box.size.height;
    }
    return sum;
}

int lit(const std::vector<unsigned char>& rgba) {
    int count = 0;
    for (std::size_t i = 3; i < rgba.size(); i += 4) {
        count += rgba[i] > 20 ? 1 : 0;
    }
    return count;
}

class MapCutsGlTest : public GalaxyMapScreenshotTest {
protected:
    void TearDown() override {
        game::mapRedrawsEverything = false;
        game::starMapBuiltEveryFrame = false;
        game::mapBackdropDrawnUnder = true;
        game::mapBackdropKeptUnderStill = true;
        game::mapOrbitsKeptWithBackdrop = true;
        game::mapGlowCellsInOneDraw = true;
        game::mapGlowKeptWhileStill = true;
        game::mapGlowCellsFitTheBlur = false;
        game::mapGradientInStarMapPass = true;
        game::mapDrawnIntoLayerTexture = true;
        game::mapStillDrawnStraightWhenMoving = true;
        game::plainProgramAtRest = true;
        GalaxyMapScreenshotTest::TearDown();
    }

    // The planets turn once per drawn frame: kept, every frame below draws
    // the same moment.
    void keepPlanetAngles(GalaxyViewWindow& map) {
        angles_.clear();
        for (game::StarSystemData* system : map.galaxy()->systems) {
            for (const game::PlanetData& planet : system->planets) {
                angles_.push_back(planet.mapAngle);
            }
        }
    }
    void restorePlanetAngles(GalaxyViewWindow& map) {
        std::size_t i = 0;
        for (game::StarSystemData* system : map.galaxy()->systems) {
            for (game::PlanetData& planet : system->planets) {
                planet.mapAngle = angles_[i++];
            }
        }
    }

    // One map frame drawn into the map texture, the old way or with the cuts.
    std::vector<unsigned char> mapFrame(GalaxyViewWindow& map, bool whole) {
        game::mapRedrawsEverything = whole;
        restorePlanetAngles(map);
        engine::Director::instance()->setFrameShown(true);
        map.drawMapFrame(0.0f);
        game::mapRedrawsEverything = false;
        std::unique_ptr<engine::Image> image(map.mapPicture()->readBackImage(false));
        if (image == nullptr) {
            return {};
        }
        return std::vector<unsigned char>(image->getData(), image->getData() + image->getDataLength());
    }

    std::vector<float> angles_;
};

}  // namespace

// The same moment drawn the old way and with the cuts: the first cut frame
// paints the still layer, the next ones only start from its copy, and a
// camera move, a zoom or a system's new ring paints it again; the glow runs
// in cells that leave part of the screen out, drawn in one draw of a quad per
// cell or (the older way) a scissored draw per cell, in cells fitted to how
// far the blur spreads an edge or in the older wider ones. Both ways draw the
// same shapes in the same order into the same targets (the copy of a cleared
// target with the gradient and the star map drawn is those draws, outside
// the cells the blur of an empty picture is the cleared target, and a cell's
// quad covers the pixels its scissor lets through), so the pictures agree to
// the level. (The gradient and the star map drawn in one pass round apart
// from the two passes: compared on their own below.)
TEST_F(MapCutsGlTest, TheCutFramesAreTheWholeFramesPicture) {
    GalaxyViewWindow* map = openMap();
    ASSERT_NE(map, nullptr);
    game::mapGradientInStarMapPass = false;
    map->stillShapes.clear();
    // The glow blurred afresh each frame; the kept glow is compared below.
    game::mapGlowKeptWhileStill = false;
    game::mapGlowCellsFitTheBlur = true;
    keepPlanetAngles(*map);
    const auto compare = [&](const char* moment, bool changed) {
        SCOPED_TRACE(moment);
        const int paints = map->stillLayerPaints;
        const std::vector<unsigned char> copied = mapFrame(*map, false);
        if (changed) {
            EXPECT_EQ(map->stillLayerPaints, paints + 1) << "what the still layer shows changed: it is painted again";
        }
        const int painted = map->stillLayerPaints;
        const int built = map->starMapBuilds;
        const std::vector<unsigned char> again = mapFrame(*map, false);
        EXPECT_EQ(map->stillLayerPaints, painted) << "nothing changed: the layer stands";
        EXPECT_EQ(map->starMapBuilds, built) << "nothing the star map is built from changed: no shapes built";
        EXPECT_TRUE(map->mapStartedFromStillLayer);
        game::starMapBuiltEveryFrame = true;
        const std::vector<unsigned char> rebuilt = mapFrame(*map, false);
        game::starMapBuiltEveryFrame = false;
        EXPECT_EQ(map->starMapBuilds, built + 1);
        EXPECT_EQ(map->stillLayerPaints, painted) << "the same shapes built again: the layer stands";
        game::mapGlowCellsInOneDraw = false;
        const std::vector<unsigned char> scissored = mapFrame(*map, false);
        game::mapGlowCellsInOneDraw = true;
        game::mapGlowCellsFitTheBlur = false;
        const std::vector<unsigned char> wideCells = mapFrame(*map, false);
        const float wideArea = area(map->glowBoxes);
        game::mapGlowCellsFitTheBlur = true;
        const std::vector<unsigned char> whole = mapFrame(*map, true);
        EXPECT_FALSE(map->mapStartedFromStillLayer);
        ASSERT_EQ(whole.size(), copied.size());
        EXPECT_GT(lit(whole), 20000);
        EXPECT_LE(largestDifference(whole, copied), 1);
        EXPECT_LE(largestDifference(whole, again), 1);
        EXPECT_LE(largestDifference(whole, scissored), 1);
        EXPECT_LE(largestDifference(whole, rebuilt), 1);
        EXPECT_LE(largestDifference(whole, wideCells), 1);
        const float glowArea = area(map->glowBoxes);
        EXPECT_GT(glowArea, 0.0f);
        EXPECT_LT(glowArea, 0.9f * static_cast<float>(engine::designWidth * engine::designHeight));
        EXPECT_LT(glowArea, 0.8f * wideArea) << "the fitted cells hold the glow more tightly";
        // A cut frame last, so that the next change is found by what the
        // star map is built from, not by a frame drawn the old way.
        mapFrame(*map, false);
    };
    compare("at the opening zoom", false);
    map->camera.offset = map->camera.offset + Point(137.0f, -61.0f);
    compare("panned", true);
    map->camera.zoom *= 1.7f;
    compare("zoomed in", true);
    // A system taken: its plain ring leaves the star map for the sharp pass.
    for (game::StarSystemData* system : map->galaxy()->systems) {
        if (system->visible && system->conquerState != 2 && system->queens.empty()) {
            system->conquerState = 2;
            break;
        }
    }
    compare("a system taken", true);
    for (game::StarSystemData* system : map->galaxy()->systems) {
        if (system->visible && system->conquerState == 2) {
            system->mapAlpha = 0.5f;
            break;
        }
    }
    compare("a taken system fading in", true);
    for (game::StarSystemData* system : map->galaxy()->systems) {
        if (system->visible && system->queens.empty()) {
            system->visible = false;
            break;
        }
    }
    compare("a system hidden", true);
}

// The gradient and the star map drawn in one pass (the gradient worked out
// where it lies, the star map read nearest) or as the gradient's sprite and
// the star map's quad, at one moment: into the still layer (written over
// it) and, in a frame with the warp target's marker under them, blended
// over what the frame drew first; with the disc's centre on the screen and
// far off it, the whole disc on the screen, and the gradient hidden. Only
// the rounding of the picture's bytes and of the gradient in the target
// before the star map went over it is gone: within a level (compared as
// drawn, premultiplied). Where the gradient shows it is well in sight
// (against the same frame without it), so that a disc misplaced or sized
// wrong would show.
TEST_F(MapCutsGlTest, TheGradientAndTheStarMapInOnePassKeepTheirPicture) {
    GalaxyViewWindow* map = openMap();
    ASSERT_NE(map, nullptr);
    ASSERT_NE(map->backgroundGradient, nullptr);
    keepPlanetAngles(*map);
    const Point start = map->camera.offset;
    const float zoom = map->camera.zoom;
    game::StarSystemData* target = nullptr;
    for (game::StarSystemData* system : map->galaxy()->systems) {
        if (system->visible && system != map->flow.currentSystem) {
            target = system;
        }
    }
    ASSERT_NE(target, nullptr);
    struct Case {
        const char* what;
        Point offset;
        float zoomBy;
        bool warpMarker;
        bool gradientShown;
    };
    const float far = 0.6f * static_cast<float>(engine::designWidth);
    const Case cases[] = {
        {"at the opening zoom", {0.0f, 0.0f}, 1.0f, false, true},
        {"the disc's centre off the screen", {far, -0.4f * far}, 1.0f, false, true},
        {"zoomed out, the whole disc on the screen", {0.0f, 0.0f}, 0.3f, false, true},
        {"the warp target's marker under them", {57.0f, 31.0f}, 1.0f, true, true},
        {"the gradient hidden", {0.0f, 0.0f}, 1.0f, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        map->camera.offset = start + c.offset;
        map->camera.zoom = zoom * c.zoomBy;
        map->flow.warpTarget = c.warpMarker ? target : nullptr;
        map->flow.turnToTargetStart = c.warpMarker ? 0.01f : -1.0f;
        map->backgroundGradient->setVisible(c.gradientShown);
        const auto frame = [&](bool onePass, bool gradient) {
            game::mapGradientInStarMapPass = onePass;
            map->backgroundGradient->setVisible(gradient);
            // The still layer painted again.
            map->stillShapes.clear();
            const int draws = map->starMapOverGradientDraws;
            std::vector<unsigned char> drawn = mapFrame(*map, false);
            // Into the still layer, and into the frame itself under the marker;
            // a still layer made anew in the frame is owed then, the frame
            // drawing its picture straight (mapStillDrawnStraightWhenMoving).
            const int stillToo = c.warpMarker && !game::mapStillDrawnStraightWhenMoving ? 2 : 1;
            EXPECT_EQ(map->starMapOverGradientDraws, draws + (onePass ? stillToo : 0));
            EXPECT_EQ(map->mapStartedFromStillLayer, !c.warpMarker);
            return drawn;
        };
        const std::vector<unsigned char> twoPasses = frame(false, c.gradientShown);
        const std::vector<unsigned char> onePass = frame(true, c.gradientShown);
        ASSERT_EQ(twoPasses.size(), onePass.size());
        EXPECT_GT(lit(onePass), 20000);
        // A level of the cut's, and one of the read's division by the alpha.
        EXPECT_LE(largestPremultipliedDifference(twoPasses, onePass), 2);
        if (c.gradientShown) {
            const std::vector<unsigned char> without = frame(true, false);
            EXPECT_GT(pixelsApart(onePass, without, 8), 100000) << "the gradient in sight";
        }
    }
    map->flow.warpTarget = nullptr;
    map->flow.turnToTargetStart = -1.0f;
    map->backgroundGradient->setVisible(true);
}

// The glow kept while what it is blurred from stands: a frame drawn at the
// same moment keeps it (the same picture to the level); the camera moved by
// less than the tolerance keeps it: the glow then lies up to a quarter point
// from where a fresh one would, which at the steepest edge of a sun's
// glow is up to 12 levels in a few pixels (10-22 of the two million lit ones
// more than 8 levels apart). Moved past it, zoomed, or a system's sun of
// another colour, the passes run.
TEST_F(MapCutsGlTest, TheGlowIsKeptOnlyWhileItsSourceStaysWithinTheTolerance) {
    GalaxyViewWindow* map = openMap();
    ASSERT_NE(map, nullptr);
    keepPlanetAngles(*map);
    // The glow blurred at this moment: the planets turned since the last.
    game::mapGlowKeptWhileStill = false;
    mapFrame(*map, false);
    game::mapGlowKeptWhileStill = true;
    const Point start = map->camera.offset;
    const float zoom = map->camera.zoom;
    struct Case {
        const char* what;
        Point offset;
        float zoomBy;
        bool kept;
    };
    // Each case draws one frame after the one before: the kept glow's source
    // is the last frame that ran the passes.
    const Case cases[] = {
        {"the same moment", {0.0f, 0.0f}, 1.0f, true},
        {"a fifth of a point across", {0.2f, 0.0f}, 1.0f, true},
        {"and a fifth of a point down", {0.2f, -0.2f}, 1.0f, true},
        {"a further third of a point across", {0.53f, -0.2f}, 1.0f, false},
        {"back a tenth of a point", {0.43f, -0.1f}, 1.0f, true},
        {"panned", {40.0f, 25.0f}, 1.0f, false},
        {"zoomed in a little", {40.0f, 25.0f}, 1.02f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        map->camera.offset = start + c.offset;
        map->camera.zoom = zoom * c.zoomBy;
        const int runs = map->glowPassRuns;
        const std::vector<unsigned char> drawn = mapFrame(*map, false);
        EXPECT_EQ(map->glowKeptLastFrame, c.kept);
        EXPECT_EQ(map->glowPassRuns, runs + (c.kept ? 0 : 1));
        if (!c.kept) {
            continue;
        }
        // The same frame with the passes run afresh; they become the source.
        game::mapGlowKeptWhileStill = false;
        const std::vector<unsigned char> fresh = mapFrame(*map, false);
        game::mapGlowKeptWhileStill = true;
        ASSERT_EQ(fresh.size(), drawn.size());
        EXPECT_GT(lit(fresh), 20000);
        EXPECT_LE(largestDifference(fresh, drawn), 16);
        EXPECT_LE(pixelsApart(fresh, drawn, 8), 50);
    }
    // A sun of another colour: its dot in the overlay changed past the tolerance.
    map->camera.offset = start;
    map->camera.zoom = zoom;
    mapFrame(*map, false);
    for (game::StarSystemData* system : map->galaxy()->systems) {
        if (system->visible && system->mapAlpha > 0.0f) {
            system->sunColour.g = static_cast<uint8_t>(system->sunColour.g < 128 ? 200 : 20);
            break;
        }
    }
    const int runs = map->glowPassRuns;
    mapFrame(*map, false);
    EXPECT_FALSE(map->glowKeptLastFrame);
    EXPECT_EQ(map->glowPassRuns, runs + 1);
}

// The map living with the camera still (the suns flicker, the planets turn,
// the queens' icons pulse), every frame drawn, at 60 and at 5 frames a second
// over the same 3 s: the rule is what the overlay draws, not the frame count,
// so at 60 the passes run on few frames (the source drifts a quarter point in
// several of them) and at 5, where each frame moves it further, on most.
TEST_F(MapCutsGlTest, TheKeptGlowFollowsTheLivingMapAtAnyFrameRate) {
    GalaxyViewWindow* map = openMap();
    ASSERT_NE(map, nullptr);
    for (const float frame : {1.0f / 60.0f, 1.0f / 5.0f}) {
        SCOPED_TRACE(frame);
        const int frames = static_cast<int>(3.0f / frame + 0.5f);
        const int runs = map->glowPassRuns;
        int kept = 0;
        for (int i = 0; i < frames; ++i) {
            director_->setFrameShown(true);
            step(frame);
            kept += map->glowKeptLastFrame ? 1 : 0;
        }
        const int ran = map->glowPassRuns - runs;
        EXPECT_EQ(ran + kept, frames);
        EXPECT_GT(ran, 0) << "the flicker and the orbits move the glow's source";
        if (frame < 0.1f) {
            EXPECT_LT(ran, frames / 5);
        } else {
            EXPECT_GT(ran, frames / 3);
        }
    }
}

// While no transition runs the window and its map are drawn through the
// plain program, pixel for pixel what the transition program shows at rest;
// a fade puts the transition program back.
TEST_F(MapCutsGlTest, AtRestTheWindowIsShownThroughThePlainProgram) {
    // Frames are shown twice with no update between, which the game never
    // does: the map's frame is kept in its own texture for the second.
    game::mapDrawnIntoLayerTexture = false;
    GalaxyViewWindow* map = openMap();
    ASSERT_NE(map, nullptr);
    engine::Sprite* layer = map->getLayerTexture()->getSprite();
    engine::GLProgram* plain = engine::ShaderCache::instance()->programByName("ShaderPositionTextureColor");
    ASSERT_FALSE(map->transitionPrograms.empty());
    const auto screen = [&](bool transitionAtRest) {
        game::plainProgramAtRest = !transitionAtRest;
        map->updateTransitionShader();
        drawFrame();
        return window_->pixels();
    };
    const std::vector<testing_support::Rgba8> old = screen(true);
    EXPECT_NE(layer->getShaderProgram(), plain);
    const std::vector<testing_support::Rgba8> now = screen(false);
    EXPECT_EQ(layer->getShaderProgram(), plain);
    ASSERT_EQ(old.size(), now.size());
    int largest = 0;
    int litPixels = 0;
    for (std::size_t i = 0; i < old.size(); ++i) {
        largest = std::max({largest, std::abs(old[i].r - now[i].r), std::abs(old[i].g - now[i].g),
                            std::abs(old[i].b - now[i].b)});
        litPixels += now[i].r + now[i].g + now[i].b > 60 ? 1 : 0;
    }
    EXPECT_GT(litPixels, 20000);
    EXPECT_EQ(largest, 0);

    // The menu's clouds and stars drawn under the finished picture (and
    // read for the panels' blur from a picture of their own) or into the
    // scene's target with the picture blended over them, at one clock: the
    // same pixels up to rounding (the picture's share and the backdrop's are
    // rounded apart), but for the cores of bright stars over bright clouds,
    // where the old target clipped their sum at white before the map went
    // over it: here 133 pixels more than 4 levels apart, up to 39.
    ASSERT_NE(map->getCaptureTexture(), nullptr);
    scene_->getBackgroundLayer()->cloudsEnabled = true;
    game::mapBackdropKeptUnderStill = false;
    run(0.1f);
    const auto backdropWays = [&](bool under) {
        game::mapBackdropDrawnUnder = under;
        game::mapBackdropKeptUnderStill = false;
        drawFrame();
        map->renderGuiBlur();
        EXPECT_TRUE(map->ranBlurPassesLastRefresh());
        drawFrame();
        EXPECT_EQ(map->drewUnderLastVisit(), under);
        EXPECT_EQ(map->blittedTextureLastVisit(), under);
        return window_->pixels();
    };
    const std::vector<testing_support::Rgba8> over = backdropWays(false);
    const std::vector<testing_support::Rgba8> under = backdropWays(true);
    game::mapBackdropDrawnUnder = true;
    ASSERT_EQ(over.size(), under.size());
    largest = testing_support::largestChannelDifference(over, under);
    std::size_t apart = testing_support::pixelsApartBy(over, under, 4);
    EXPECT_LE(largest, 64);
    EXPECT_LE(apart, 400u) << "largest difference " << largest;

    // The clouds and stars kept under the still layer, with the planets'
    // orbits over them, in the picture each map frame starts from (drawn
    // again only as the clouds' clock steps, the orbits standing), or drawn
    // under the finished picture, at one clock: the orbits are drawn in the
    // same order over the same pixels either way, the map's other shapes and
    // the panels are then blended over them
    // rather than over a clear picture shown over them, the same where
    // they blend premultiplied; where a shape blends its alpha by itself
    // (its edges, the panels' soft bodies) the clear picture kept less of
    // its alpha and let more of the clouds through.
    const auto keptWays = [&](bool kept) {
        game::mapBackdropKeptUnderStill = kept;
        const int draws = map->backdropPictureDraws;
        engine::Director::instance()->setFrameShown(true);
        map->drawMapFrame(0.0f);
        drawFrame();
        EXPECT_EQ(map->backdropInMapTexture, kept);
        EXPECT_EQ(map->orbitsInMapTexture, kept);
        EXPECT_EQ(map->backdropPictureDraws, draws + (kept ? 1 : 0));
        EXPECT_TRUE(map->drewUnderLastVisit());
        EXPECT_TRUE(map->blittedTextureLastVisit());
        return window_->pixels();
    };
    const std::vector<testing_support::Rgba8> everyFrame = keptWays(false);
    const std::vector<testing_support::Rgba8> kept = keptWays(true);
    ASSERT_EQ(everyFrame.size(), kept.size());
    largest = testing_support::largestChannelDifference(everyFrame, kept);
    apart = testing_support::pixelsApartBy(everyFrame, kept, 4);
    EXPECT_LE(largest, 80);
    EXPECT_LE(apart, 3000u) << "largest difference " << largest;

    // Drawn again once per step of the clouds' clock: at 60 frames a second
    // every third frame, at 5 every frame (each in a step of its own); the
    // clouds' mix it is drawn from is made once per step too, and with each
    // new kept picture of theirs (one every 0.1 s), and at every frame again
    // once the map no longer keeps the picture.
    const game::GasCloudsNode& clouds = *scene_->getBackgroundLayer()->getClouds();
    const auto drawsOver = [&](int frames, float seconds) {
        const int draws = map->backdropPictureDraws;
        const int mixes = clouds.keptMixesMade();
        for (int i = 0; i < frames; ++i) {
            engine::Director::instance()->setFrameShown(true);
            step(seconds);
        }
        EXPECT_EQ(map->backdropInMapTexture, game::mapBackdropKeptUnderStill);
        return std::pair(map->backdropPictureDraws - draws, clouds.keptMixesMade() - mixes);
    };
    const auto [draws60, mixes60] = drawsOver(12, 1.0f / 60.0f);
    EXPECT_NEAR(draws60, 4, 1);
    EXPECT_GE(mixes60, draws60);
    EXPECT_LE(mixes60, draws60 + 2);
    EXPECT_EQ(drawsOver(3, 0.2f), std::pair(3, 3));
    game::mapBackdropKeptUnderStill = false;
    EXPECT_EQ(drawsOver(3, 1.0f / 60.0f), std::pair(0, 3));
    game::mapBackdropKeptUnderStill = true;

    map->startFadeOut();
    run(0.1f);
    EXPECT_EQ(layer->getShaderProgram(), map->transitionPrograms.front());
}

// A map frame that the visit copies whole into the layer texture is drawn
// there itself, in the map texture's place, and a frame that moved draws its
// still picture (the gradient and the star map, the menu's clouds and stars
// under them, the orbits over them) straight into its target: every frame of
// the map panning, standing and with a warp target's marker, at 60 and at 5
// frames a second, shows the picture of the same frame drawn into the map
// texture from the still layer and the kept backdrop picture, each cut alone
// and both. A second visit with no update between draws the map texture
// again: the same picture; a frame asked for as the map texture is put back.
TEST_F(MapCutsGlTest, MapFramesDrawnStraightIntoTheirTargetsKeepTheirPicture) {
    GalaxyViewWindow* map = openMap();
    ASSERT_NE(map, nullptr);
    scene_->getBackgroundLayer()->cloudsEnabled = true;
    run(0.2f);
    // A drawn frame leaves the clouds and stars to the window from then on.
    drawFrame();
    ASSERT_NE(map->flow.currentSystem, nullptr);
    ASSERT_FALSE(map->flow.currentSystem->neighbours.empty());
    struct Case {
        const char* what;
        float seconds;
        Point pan;
        bool warpMarker;
    };
    const Case cases[] = {
        {"panning, 60 fps", 1.0f / 60.0f, {6.0f, 3.0f}, false},
        {"panning, 5 fps", 0.2f, {-30.0f, -15.0f}, false},
        {"standing, 60 fps", 1.0f / 60.0f, {0.0f, 0.0f}, false},
        {"standing, 5 fps", 0.2f, {0.0f, 0.0f}, false},
        {"a warp target chosen, 60 fps", 1.0f / 60.0f, {0.0f, 0.0f}, true},
        {"a warp target chosen, 5 fps", 0.2f, {0.0f, 0.0f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool moving = c.pan.x != 0.0f;
        if (c.warpMarker) {
            ASSERT_TRUE(map->warp.selectWarpTarget(map->flow.currentSystem->neighbours.front()));
        }
        for (int frame = 0; frame < 3; ++frame) {
            SCOPED_TRACE(frame);
            map->camera.pan(c.pan);
            const int straight = map->backdropDrawnStraight;
            const int inLayer = map->mapFramesInLayerTexture;
            engine::Director::instance()->setFrameShown(true);
            step(c.seconds);
            EXPECT_EQ(map->backdropDrawnStraight, straight + (moving ? 1 : 0));
            EXPECT_EQ(map->mapFramesInLayerTexture, inLayer + 1);
            EXPECT_EQ(map->warpMarkerShown(), c.warpMarker);
            EXPECT_EQ(map->backdropInMapTexture, !c.warpMarker);
            drawFrame();
            keepPlanetAngles(*map);
            // The same frame again, as a moving one when it moved.
            const auto drawn = [&](bool intoLayer, bool stillStraight) {
                game::mapDrawnIntoLayerTexture = intoLayer;
                game::mapStillDrawnStraightWhenMoving = stillStraight;
                restorePlanetAngles(*map);
                if (moving) {
                    map->stillShapes.clear();
                }
                const int drawnStraight = map->backdropDrawnStraight;
                const int taken = map->mapFramesTakenInPlace;
                engine::Director::instance()->setFrameShown(true);
                map->drawMapFrame(0.0f);
                drawFrame();
                EXPECT_EQ(map->backdropDrawnStraight, drawnStraight + (moving && stillStraight ? 1 : 0));
                EXPECT_EQ(map->mapFramesTakenInPlace, taken + (intoLayer ? 1 : 0));
                EXPECT_EQ(map->backdropInMapTexture, !c.warpMarker);
                EXPECT_TRUE(map->blittedTextureLastVisit());
                return window_->pixels();
            };
            const std::vector<testing_support::Rgba8> copied = drawn(false, false);
            EXPECT_GT(testing_support::pixelsApartBy(copied, std::vector<testing_support::Rgba8>(copied.size()), 60),
                      200000u)
                << "the frame shows the map";
            const std::pair<bool, bool> cuts[] = {{true, false}, {false, true}, {true, true}};
            for (const auto& [intoLayer, stillStraight] : cuts) {
                SCOPED_TRACE(intoLayer ? (stillStraight ? "both cuts" : "into the layer texture") : "still straight");
                const std::vector<testing_support::Rgba8> cut = drawn(intoLayer, stillStraight);
                ASSERT_EQ(copied.size(), cut.size());
                EXPECT_EQ(testing_support::largestChannelDifference(copied, cut), 0);
            }
            // Shown again with no update between.
            const int again = map->mapFramesDrawnAgain;
            drawFrame();
            EXPECT_EQ(map->mapFramesDrawnAgain, again + 1);
            EXPECT_EQ(testing_support::largestChannelDifference(copied, window_->pixels()), 0);
        }
        if (c.warpMarker) {
            map->clearWarpSelection();
        }
    }
    // A standing frame after a moving one paints the owed still layer and
    // backdrop picture and starts from them: the same picture as with both
    // painted as the camera moved.
    const auto standingAfterMoving = [&](bool cut) {
        game::mapStillDrawnStraightWhenMoving = cut;
        restorePlanetAngles(*map);
        map->stillShapes.clear();
        engine::Director::instance()->setFrameShown(true);
        map->drawMapFrame(0.0f);
        const int pictures = map->backdropPictureDraws;
        map->drawMapFrame(0.0f);
        EXPECT_EQ(map->backdropPictureDraws, pictures + (cut ? 1 : 0));
        drawFrame();
        return window_->pixels();
    };
    const std::vector<testing_support::Rgba8> paintedAtOnce = standingAfterMoving(false);
    const std::vector<testing_support::Rgba8> paintedWhenOwed = standingAfterMoving(true);
    ASSERT_EQ(paintedAtOnce.size(), paintedWhenOwed.size());
    EXPECT_EQ(testing_support::largestChannelDifference(paintedAtOnce, paintedWhenOwed), 0);

    // Drawn into the layer texture and asked for as the map texture: put back.
    const auto mapPixels = [&](bool intoLayer) {
        game::mapDrawnIntoLayerTexture = intoLayer;
        restorePlanetAngles(*map);
        const int inLayer = map->mapFramesInLayerTexture;
        engine::Director::instance()->setFrameShown(true);
        map->drawMapFrame(0.0f);
        EXPECT_EQ(map->mapFramesInLayerTexture, inLayer + (intoLayer ? 1 : 0));
        std::unique_ptr<engine::Image> image(map->mapPicture()->readBackImage(false));
        return image == nullptr
                   ? std::vector<unsigned char>{}
                   : std::vector<unsigned char>(image->getData(), image->getData() + image->getDataLength());
    };
    const std::vector<unsigned char> drawnThere = mapPixels(false);
    const std::vector<unsigned char> putBack = mapPixels(true);
    ASSERT_EQ(drawnThere.size(), putBack.size());
    EXPECT_GT(lit(putBack), 20000);
    EXPECT_EQ(largestDifference(drawnThere, putBack), 0);
    game::mapDrawnIntoLayerTexture = true;
    game::mapStillDrawnStraightWhenMoving = true;
}

// The quit question is drawn only while it is in sight or on its way.
TEST_F(MapCutsGlTest, TheQuitQuestionIsHiddenOutOfSight) {
    GalaxyViewWindow* map = openMap();
    ASSERT_NE(map, nullptr);
    ASSERT_NE(map->quitConfirm, nullptr);
    EXPECT_FALSE(map->quitConfirm->isVisible());
    map->showQuitConfirm();
    EXPECT_TRUE(map->quitConfirm->isVisible());
    run(1.0f);
    map->hideQuitConfirm();
    run(0.5f);
    EXPECT_TRUE(map->quitConfirm->isVisible()) << "still sliding out";
    run(0.5f);
    EXPECT_FALSE(map->quitConfirm->isVisible());
    // Hung from its top edge, which is below the screen.
    EXPECT_LT(map->quitConfirm->getPositionY(), 0.0f);
}



namespace {

ShapeVertex at(float x, float y) {
    ShapeVertex v;
    v.x = x;
    v.y = y;
    return v;
}

bool covered(const std::vector<Rect>& boxes, Point p) {
    return std::any_of(boxes.begin(), boxes.end(), [&](const Rect& box) { return box.containsPoint(p); });
}

}  // namespace

// The glow's cells, large and small: every point within reach of a drawn
// triangle or box lies in a rectangle, the rectangles never overlap (a pass
// drawn twice into a pixel would blend it twice), a long thin line takes only
// the cells it crosses, and what lies off the screen takes none. Small cells
// hold a dot more tightly than large ones.
TEST(MapGlowCellsTest, CellsHoldWhatIsDrawnWithinReachAndNothingElse) {
    const engine::Size screen(1000.0f, 600.0f);
    struct Case {
        const char* what;
        std::vector<ShapeVertex> triangles;
        std::vector<Rect> boxes;
        std::vector<Point> inside;
        std::vector<Point> outside;
    };
    const Case cases[] = {
        {"a dot", {at(500, 300), at(504, 300), at(502, 304)}, {}, {{490, 290}, {516, 316}}, {{440, 300}, {600, 300}}},
        {"a diagonal line across the screen",
         {at(0, 0), at(1000, 600), at(1000, 602)},
         {},
         {{10, 6}, {500, 300}, {990, 594}},
         {{900, 50}, {50, 550}}},
        {"a box at the corner", {}, {Rect(960, 560, 30, 30)}, {{959, 559}, {999, 599}}, {{700, 300}}},
        {"all off the screen", {at(-500, -500), at(-400, -500), at(-450, -400)}, {Rect(2000, 100, 10, 10)}, {}, {}},
    };
    std::vector<float> dotArea;
    for (const float cell : {64.0f, 16.0f}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(cell);
            game::MapGlowCells cells(screen, cell, 20.0f);
            cells.markTriangles(c.triangles.data(), static_cast<uint32_t>(c.triangles.size()));
            for (const Rect& box : c.boxes) {
                cells.markBox(box);
            }
            const std::vector<Rect> boxes = cells.rectangles();
            EXPECT_EQ(cells.anyMarked(), !boxes.empty());
            EXPECT_EQ(boxes.empty(), c.inside.empty());
            for (const Point& p : c.inside) {
                EXPECT_TRUE(covered(boxes, p)) << p.x << ", " << p.y;
            }
            for (const Point& p : c.outside) {
                EXPECT_FALSE(covered(boxes, p)) << p.x << ", " << p.y;
            }
            float area = 0.0f;
            for (std::size_t i = 0; i < boxes.size(); ++i) {
                area += boxes[i].size.width * boxes[i].size.height;
                EXPECT_LE(boxes[i].getMaxX(), screen.width);
                EXPECT_LE(boxes[i].getMaxY(), screen.height);
                for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                    const bool apart = boxes[i].getMaxX() <= boxes[j].getMinX() ||
                                       boxes[j].getMaxX() <= boxes[i].getMinX() ||
                                       boxes[i].getMaxY() <= boxes[j].getMinY() ||
                                       boxes[j].getMaxY() <= boxes[i].getMinY();
                    EXPECT_TRUE(apart) << i << " " << j;
                }
            }
            // Even the line across the screen keeps to a band about itself.
            EXPECT_LT(area, 0.4f * screen.width * screen.height);
            if (&c == &cases[0]) {
                dotArea.push_back(area);
            }
        }
    }
    ASSERT_EQ(dotArea.size(), 2u);
    EXPECT_LT(dotArea[1], dotArea[0] / 4.0f);
}

// What the glow is blurred from, compared: shapes and icons in the same
// order, each within a quarter point and two levels of the other's.
TEST_F(MapCutsGlTest, TheGlowSourceIsCloseOnlyWithinTheTolerance) {
    auto dot = [](float x, uint8_t red) {
        ShapeVertex v = at(x, 100.0f);
        v.color = engine::RgbaColor{red, 200, 100, 255};
        v.u = -1.0f;
        return v;
    };
    const std::vector<ShapeVertex> base = {dot(10.0f, 100), dot(20.0f, 100), dot(30.0f, 100)};
    struct Case {
        const char* what;
        std::vector<ShapeVertex> shapes;
        bool close;
    };
    const Case cases[] = {
        {"the same", base, true},
        {"moved a fifth of a point", {dot(10.2f, 100), dot(20.0f, 100), dot(29.8f, 100)}, true},
        {"moved a third of a point", {dot(10.0f, 100), dot(20.34f, 100), dot(30.0f, 100)}, false},
        {"two levels redder", {dot(10.0f, 102), dot(20.0f, 100), dot(30.0f, 100)}, true},
        {"three levels redder", {dot(10.0f, 100), dot(20.0f, 103), dot(30.0f, 100)}, false},
        {"a shape more", {dot(10.0f, 100), dot(20.0f, 100), dot(30.0f, 100), dot(40.0f, 100)}, false},
        {"a shape less", {dot(10.0f, 100), dot(20.0f, 100)}, false},
    };
    game::MapGlowSource source;
    source.setShapes(base.data(), static_cast<uint32_t>(base.size()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game::MapGlowSource now;
        now.setShapes(c.shapes.data(), static_cast<uint32_t>(c.shapes.size()));
        EXPECT_EQ(now.closeTo(source), c.close);
        EXPECT_EQ(source.closeTo(now), c.close);
    }
    // An icon: its corners as placed, turned or faded.
    engine::Sprite* icon = engine::Sprite::create();
    ASSERT_NE(icon, nullptr);
    icon->setContentSize(engine::Size(40.0f, 40.0f));
    icon->setPosition(Point(300.0f, 200.0f));
    game::MapGlowSource withIcon = source;
    withIcon.addIcon(*icon);
    const auto compared = [&] {
        game::MapGlowSource now = source;
        now.addIcon(*icon);
        return now.closeTo(withIcon);
    };
    EXPECT_TRUE(compared());
    EXPECT_FALSE(source.closeTo(withIcon));
    icon->setRotation(0.2f);
    EXPECT_TRUE(compared()) << "a corner 20 points out moves by 0.07";
    icon->setRotation(1.0f);
    EXPECT_FALSE(compared());
    icon->setRotation(0.0f);
    icon->setOpacity(250);
    EXPECT_FALSE(compared());
}
