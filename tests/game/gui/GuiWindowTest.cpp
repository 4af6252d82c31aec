#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <vector>

#include "DirectorGlFixture.h"
#include "engine/base/Array.h"
#include "engine/base/Object.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "game/gui/FramePictures.h"
#include "game/gui/GuiWindow.h"
#include "game/gui/InterfaceColors.h"
#include "game/gui/PanelParts.h"
#include "game/gui/PolygonInnerBox.h"
#include "game/shell/GameState.h"
#include "support/LogCapture.h"
#include "support/PixelDifference.h"

using engine::Point;
using gui_test::DirectorGlTest;
using gui_test::Rgba8;

namespace {

const engine::RgbColor cyan{19, 217, 246};
const engine::RgbColor panelFill{0, 68, 117};

bool lit(const Rgba8& p) { return p.r > 0 || p.g > 0 || p.b > 0 || p.a > 0; }

class GuiWindowTest : public DirectorGlTest {
protected:
    void SetUp() override {
        DirectorGlTest::SetUp();
        game::resetNextWindowStyle();
        game::NextWindowStyle::instance().hudImageName.clear();
    }

    // The window at `at` with only the named layer shown.
    std::vector<Rgba8> drawLayer(game::GuiWindow* window, engine::Sprite* layer, Point at) {
        for (engine::Sprite* s : {window->getBody(), window->getGlow(), window->getOutline()}) {
            s->setVisible(s == layer);
        }
        window->setPosition(at);
        std::vector<Rgba8> pixels = draw(window);
        for (engine::Sprite* s : {window->getBody(), window->getGlow(), window->getOutline()}) {
            s->setVisible(true);
        }
        return pixels;
    }

    // An L: a 90 x 30 foot with a 30 x 30 upright on its left.
    static std::vector<Point> lShape() { return {{0, 0}, {0, 60}, {30, 60}, {30, 30}, {90, 30}, {90, 0}}; }

    // A new window of the outline, its glow alone drawn; equal glows are
    // shared, so the texture cache is emptied first: each draws its own.
    std::vector<Rgba8> glowOfOutline(const std::vector<Point>& outline) {
        engine::TextureCache::instance()->removeAllTextures();
        std::vector<Point> points = outline;
        game::GuiWindow* window =
            game::GuiWindow::create(points.data(), static_cast<int>(points.size()), 1.0f, cyan, panelFill, "");
        return window != nullptr ? drawLayer(window, window->getGlow(), Point(40, 30)) : std::vector<Rgba8>{};
    }
};

}  // namespace

TEST_F(GuiWindowTest, SizedWindowIsAtLeast25HighPlusTheMargin) {
    game::GuiWindow* window =
        game::GuiWindow::createWithSize(0, 0, 0, 0, cyan, panelFill, 1.0f, 0, 120.0f, 10.0f, "ignored");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getContentSize(), engine::Size(132, 37));
    EXPECT_TRUE(window->isPostProcessBypass());

    // Body, glow, outline in that order, all at z 0.
    engine::Array* children = window->getChildren();
    ASSERT_NE(children, nullptr);
    ASSERT_EQ(children->count(), 3u);
    EXPECT_EQ(children->objectAt(0), window->getBody());
    EXPECT_EQ(children->objectAt(1), window->getGlow());
    EXPECT_EQ(children->objectAt(2), window->getOutline());
    EXPECT_EQ(window->getGlow()->getPosition(), Point(-50, -50));
    EXPECT_EQ(window->getGlow()->getContentSize(), engine::Size(232, 137));
    EXPECT_EQ(window->getGlow()->getBlendFunc(), (engine::BlendFunc{1, 1}));
    EXPECT_EQ(window->getBody()->getContentSize(), engine::Size(132, 37));
}

TEST_F(GuiWindowTest, CreationMovesTheCallersPointsAndResetsTheStyle) {
    game::NextWindowStyle& style = game::NextWindowStyle::instance();
    game::setNextWindowDecor({{{0, 0}, {30, 0}, 0}}, engine::RgbColor{1, 2, 3});
    style.lineWidth = 3.0f;
    style.decorPoints.push_back(Point(5, 5));
    style.decorPointRadius = 3.5f;
    style.crossPositions.push_back(Point(10, 10));
    style.crossKinds.push_back(0);
    style.gradientRadius = 350.0f;

    std::vector<Point> points = {{-5, 0}, {0, 40}, {70, 40}, {70, -3}};
    game::GuiWindow* window = game::GuiWindow::create(points.data(), 4, 8.0f, cyan, panelFill, "");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(points, (std::vector<Point>{{1, 6}, {6, 46}, {76, 46}, {76, 3}}));
    // Largest x and y as given (from 0) plus the margin twice.
    EXPECT_EQ(window->getContentSize(), engine::Size(82, 52));

    EXPECT_TRUE(style.decorLines.empty());
    EXPECT_TRUE(style.decorPoints.empty());
    EXPECT_TRUE(style.crossPositions.empty());
    EXPECT_TRUE(style.crossKinds.empty());
    EXPECT_FALSE(style.decorOn);
    EXPECT_EQ(style.decorPointRadius, -1.0f);
    EXPECT_EQ(style.gradientRadius, 150.0f);
    EXPECT_EQ(style.gradientPosition, Point(0.0f, 0.001f));
    // These carry over.
    EXPECT_EQ(style.lineWidth, 3.0f);
    EXPECT_EQ(style.decorColor, (engine::RgbColor{1, 2, 3}));

    // A failed creation resets the style too.
    style.decorPoints.push_back(Point(1, 1));
    std::vector<Point> two = {{0, 0}, {10, 10}};
    EXPECT_EQ(game::GuiWindow::create(two.data(), 2, 1.0f, cyan, panelFill, ""), nullptr);
    EXPECT_TRUE(style.decorPoints.empty());
}

TEST_F(GuiWindowTest, DecorLinePathWalksTheOutlineBackwards) {
    // Walking order of this outline: (10,10) (0,10) (0,0) (10,0).
    const std::vector<Point> square = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
    struct Case {
        const char* what;
        Point a, b;
        std::vector<Point> path;
    };
    const std::vector<Case> cases = {
        {"ending on the last point leaves it out", {-1, 11}, {11, -1}, {{-1, 11}, {0, 10}, {0, 0}, {11, -1}}},
        {"otherwise the end point is included", {11, 11}, {-1, -1}, {{11, 11}, {10, 10}, {0, 10}, {0, 0}, {-1, -1}}},
        {"start after end gives one straight stroke", {-1, -1}, {11, 11}, {{-1, -1}, {11, 11}}},
        {"both ends at one point", {0, 9}, {1, 10}, {{0, 9}, {0, 10}, {1, 10}}},
        // (5, 10) is as near to (10,10) as to (0,10): the first in walking order wins.
        {"ties go to the first point", {5, 10}, {0, 1}, {{5, 10}, {10, 10}, {0, 10}, {0, 0}, {0, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(game::decorLinePath(square, c.a, c.b), c.path);
    }
    testing_support::LogCapture log;
    EXPECT_EQ(game::decorLinePath({}, {1, 2}, {3, 4}), (std::vector<Point>{{1, 2}, {3, 4}}));
    EXPECT_TRUE(log.contains("i_start: -1   i_end: -1    NUM_OF_DECOR_POINTS: 2"));
}

TEST_F(GuiWindowTest, BodyFillsThePolygonAndTheGlowLiesOnlyOutsideIt) {
    std::vector<Point> points = lShape();
    game::GuiWindow* window = game::GuiWindow::create(points.data(), 6, 1.0f, cyan, panelFill, "");
    ASSERT_NE(window, nullptr);
    const Point origin(40, 30);
    // Window space is the L moved by the margin; these are screen points.
    const auto screen = [origin](float x, float y) { return Point(origin.x + 6 + x, origin.y + 6 + y); };
    const auto pixel = [](const std::vector<Rgba8>& pixels, Point p) {
        return at(pixels, static_cast<int>(p.x), static_cast<int>(p.y));
    };

    const std::vector<Rgba8> body = drawLayer(window, window->getBody(), origin);
    EXPECT_TRUE(lit(pixel(body, screen(15, 45))));   // in the upright
    EXPECT_TRUE(lit(pixel(body, screen(70, 15))));   // in the foot
    EXPECT_FALSE(lit(pixel(body, screen(60, 45))));  // in the notch above the foot
    EXPECT_FALSE(lit(pixel(body, screen(100, 15))));

    const std::vector<Rgba8> glow = drawLayer(window, window->getGlow(), origin);
    EXPECT_FALSE(lit(pixel(glow, screen(15, 45))));
    EXPECT_FALSE(lit(pixel(glow, screen(70, 15))));
    EXPECT_TRUE(lit(pixel(glow, screen(60, 34))));   // just above the foot, in the notch
    EXPECT_TRUE(lit(pixel(glow, screen(34, 50))));   // just right of the upright
    EXPECT_TRUE(lit(pixel(glow, screen(45, -4))));   // just below the foot
    EXPECT_FALSE(lit(pixel(glow, screen(60, 75))));  // far above the notch

    const std::vector<Rgba8> outline = drawLayer(window, window->getOutline(), origin);
    EXPECT_TRUE(lit(pixel(outline, screen(60, 30))));  // on the foot's top edge
    EXPECT_FALSE(lit(pixel(outline, screen(60, 20))));
}

TEST_F(GuiWindowTest, DecorAppliesToOneWindowOnlyAndStaysInsideTheFrame) {
    const auto outlinePixels = [this](game::GuiWindow* window) {
        return drawLayer(window, window->getOutline(), Point(20, 20));
    };
    std::vector<Point> plainPoints = game::makeRectPolygon(150, 100);
    const std::vector<Rgba8> plain =
        outlinePixels(game::GuiWindow::create(plainPoints.data(), 4, 1.0f, cyan, panelFill, ""));

    // Corner strokes along the outline, a dot and crosses of three kinds.
    game::setNextWindowDecor({{{150, 28}, {122, 0}, 0}, {{0, 72}, {28, 100}, 1}}, cyan);
    game::NextWindowStyle& style = game::NextWindowStyle::instance();
    style.decorPoints.push_back(Point(75, 50));
    style.decorPointRadius = 3.5f;
    style.crossPositions = {Point(40, 60), Point(120, 60), Point(80, 20)};
    style.crossKinds = {0, 1, 7};
    std::vector<Point> decoratedPoints = game::makeRectPolygon(150, 100);
    const std::vector<Rgba8> decorated =
        outlinePixels(game::GuiWindow::create(decoratedPoints.data(), 4, 1.0f, cyan, panelFill, ""));

    std::vector<Point> nextPoints = game::makeRectPolygon(150, 100);
    const std::vector<Rgba8> next =
        outlinePixels(game::GuiWindow::create(nextPoints.data(), 4, 1.0f, cyan, panelFill, ""));
    EXPECT_EQ(next, plain);
    EXPECT_NE(decorated, plain);

    // Window point (x, y) before the margin is screen (20 + 6 + x, 20 + 6 + y);
    // cross positions are screen (20 + x, 20 + y).
    const auto window = [](const std::vector<Rgba8>& pixels, int x, int y) { return at(pixels, 26 + x, 26 + y); };
    EXPECT_TRUE(lit(window(decorated, 147, 14)));  // the kind-0 stroke near the right edge
    EXPECT_FALSE(lit(window(plain, 147, 14)));
    EXPECT_TRUE(lit(window(decorated, 14, 86)));   // the straight stroke
    EXPECT_TRUE(lit(window(decorated, 75, 50)));   // the dot
    EXPECT_FALSE(lit(window(plain, 75, 50)));
    // Strokes run on the outline but are cut off outside it.
    EXPECT_FALSE(lit(window(decorated, 154, 14)));
    EXPECT_FALSE(lit(window(decorated, -4, 86)));
    // Crosses at their positions without the margin; kind 7 draws nothing.
    EXPECT_TRUE(lit(at(decorated, 60, 80)));
    EXPECT_TRUE(lit(at(decorated, 140, 80)));
    EXPECT_FALSE(lit(at(decorated, 100, 40)));
}

TEST_F(GuiWindowTest, EqualGlowsAreRenderedOnce) {
    // Whole frames alike share more (below); here each draws its own.
    struct Restore {
        Restore() { game::framePicturesKept = false; }
        ~Restore() { game::framePicturesKept = true; }
    } restore;
    std::vector<Point> a = game::makeRectPolygon(100, 60);
    std::vector<Point> b = game::makeRectPolygon(100, 60);
    std::vector<Point> c = game::makeRectPolygon(100, 60);
    game::GuiWindow* first = game::GuiWindow::create(a.data(), 4, 1.0f, cyan, panelFill, "");
    game::GuiWindow* second = game::GuiWindow::create(b.data(), 4, 1.0f, cyan, panelFill, "");
    game::GuiWindow* amber = game::GuiWindow::create(c.data(), 4, 1.0f, engine::RgbColor{255, 193, 23}, panelFill, "");
    EXPECT_EQ(first->getGlow()->getTexture(), second->getGlow()->getTexture());
    EXPECT_NE(first->getGlow()->getTexture(), amber->getGlow()->getTexture());
    EXPECT_NE(first->getOutline()->getTexture(), second->getOutline()->getTexture());
}

// Frames alike (outline, colours, decor) take the pictures the first one
// drew, also after a scene change has emptied the texture cache; a frame
// differing in any of them draws its own; and a frame from kept pictures
// shows what a frame drawn afresh shows, to the level, layer by layer.
TEST_F(GuiWindowTest, AlikeFramesTakeTheKeptPicturesAcrossSceneChanges) {
    const auto decorate = [] {
        game::setNextWindowDecor({{{150, 28}, {122, 0}, 0}}, cyan);
        game::NextWindowStyle::instance().crossPositions = {Point(40, 60)};
        game::NextWindowStyle::instance().crossKinds = {0};
    };
    const auto make = [&decorate](bool decorated, const engine::RgbColor& fill, std::vector<Point> points) {
        if (decorated) {
            decorate();
        }
        return game::GuiWindow::create(points.data(), static_cast<int>(points.size()), 1.0f, cyan, fill, "");
    };
    const std::vector<Point> shapes[] = {lShape(), game::makeRectPolygon(150, 100)};
    for (const std::vector<Point>& shape : shapes) {
        const bool decorated = shape.size() == 4;
        game::GuiWindow* first = make(decorated, panelFill, shape);
        game::GuiWindow* second = make(decorated, panelFill, shape);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second->getBody()->getTexture(), first->getBody()->getTexture());
        EXPECT_EQ(second->getOutline()->getTexture(), first->getOutline()->getTexture());
        EXPECT_EQ(second->getGlow()->getTexture(), first->getGlow()->getTexture());

        game::GuiWindow* otherFill = make(decorated, engine::RgbColor{80, 0, 0}, shape);
        game::GuiWindow* otherDecor = make(!decorated, panelFill, shape);
        EXPECT_NE(otherFill->getBody()->getTexture(), first->getBody()->getTexture());
        EXPECT_NE(otherDecor->getOutline()->getTexture(), first->getOutline()->getTexture());

        engine::TextureCache::instance()->removeAllTextures();
        game::GuiWindow* afterSceneChange = make(decorated, panelFill, shape);
        EXPECT_EQ(afterSceneChange->getOutline()->getTexture(), first->getOutline()->getTexture());

        game::framePicturesKept = false;
        game::GuiWindow* drawn = make(decorated, panelFill, shape);
        game::framePicturesKept = true;
        ASSERT_NE(drawn, nullptr);
        EXPECT_NE(drawn->getOutline()->getTexture(), first->getOutline()->getTexture());
        const auto layers = [](game::GuiWindow* w) {
            return std::vector<engine::Sprite*>{w->getBody(), w->getGlow(), w->getOutline()};
        };
        for (std::size_t i = 0; i < 3; ++i) {
            const std::vector<Rgba8> kept = drawLayer(afterSceneChange, layers(afterSceneChange)[i], Point(30, 20));
            const std::vector<Rgba8> fresh = drawLayer(drawn, layers(drawn)[i], Point(30, 20));
            EXPECT_TRUE(std::any_of(kept.begin(), kept.end(), lit)) << "layer " << i;
            EXPECT_EQ(testing_support::largestChannelDifference(kept, fresh), 0) << "layer " << i;
        }
    }
}

// The glow made in two render targets (the blur reading the outline's own
// picture, whose target then takes the mask's result) against the old four:
// the same passes over the same pixels, so the same picture to the level. An
// L (concave corners) and a rectangle of odd sides (no half-texel slip).
TEST_F(GuiWindowTest, GlowInTwoTargetsIsTheGlowOfFour) {
    struct Restore {
        // Each way draws its frame: none takes the other's kept pictures.
        // The one-pass blur in both: the targets alone differ.
        Restore() {
            game::framePicturesKept = false;
            game::windowGlowBlurredByAxis = false;
        }
        ~Restore() {
            game::windowGlowInTwoTargets = true;
            game::windowGlowBlurredByAxis = true;
            game::framePicturesKept = true;
        }
    } restore;
    const std::vector<std::vector<Point>> outlines = {lShape(), game::makeRectPolygon(151, 77)};
    for (const std::vector<Point>& outline : outlines) {
        const auto glowOf = [this, &outline](bool twoTargets) {
            game::windowGlowInTwoTargets = twoTargets;
            return glowOfOutline(outline);
        };
        const std::vector<Rgba8> four = glowOf(false);
        const std::vector<Rgba8> two = glowOf(true);
        ASSERT_FALSE(four.empty());
        EXPECT_TRUE(std::any_of(two.begin(), two.end(), lit)) << outline.size() << " points";
        EXPECT_EQ(testing_support::largestChannelDifference(two, four), 0) << outline.size() << " points";
    }
}

// The glow's blur as two passes (across, then down) against the one pass of
// 19 x 19 taps: the same gaussian, the picture between the passes kept to 8
// bits, so within a level or two everywhere; a half-texel slip or a flipped
// pass would move the whole glow by far more. A notched panel (the largest
// frames), an L (concave corners) and a small box of odd sides.
TEST_F(GuiWindowTest, GlowBlurredAcrossThenDownIsTheOnePassGlow) {
    struct Restore {
        Restore() { game::framePicturesKept = false; }
        ~Restore() {
            game::windowGlowBlurredByAxis = true;
            game::framePicturesKept = true;
        }
    } restore;
    const std::vector<std::vector<Point>> outlines = {game::notchedPanelOutline(300, 220, 80), lShape(),
                                                      game::makeRectPolygon(71, 25)};
    for (const std::vector<Point>& outline : outlines) {
        game::windowGlowBlurredByAxis = false;
        const std::vector<Rgba8> onePass = glowOfOutline(outline);
        game::windowGlowBlurredByAxis = true;
        const std::vector<Rgba8> byAxis = glowOfOutline(outline);
        ASSERT_FALSE(onePass.empty());
        ASSERT_EQ(byAxis.size(), onePass.size());
        EXPECT_TRUE(std::any_of(byAxis.begin(), byAxis.end(), lit)) << outline.size() << " points";
        EXPECT_LE(testing_support::largestChannelDifference(byAxis, onePass), 2) << outline.size() << " points";
    }
}

// The blur's passes and the mask leaving out a box inside the outline (the
// mask empties it anyway) against passes over the whole picture: the same
// glow to the level. A box reaching past the outline, or a pass flipped
// against the box, would leave glow missing at the outline. The box is there
// for the panel (not an empty cut).
TEST_F(GuiWindowTest, GlowLeavingOutItsInsideIsTheWholeGlow) {
    struct Restore {
        Restore() { game::framePicturesKept = false; }
        ~Restore() {
            game::windowGlowSkipsInside = true;
            game::framePicturesKept = true;
        }
    } restore;
    const std::vector<Point> panel = game::notchedPanelOutline(300, 220, 80);
    const engine::Rect inside = game::innerBoxOfOutline(panel, 220.0f, 2.0f);
    EXPECT_GT(inside.size.width * inside.size.height, 300.0f * 220.0f * 0.3f);
    const std::vector<std::vector<Point>> outlines = {panel, lShape(), game::makeRectPolygon(71, 25)};
    for (const std::vector<Point>& outline : outlines) {
        game::windowGlowSkipsInside = false;
        const std::vector<Rgba8> whole = glowOfOutline(outline);
        game::windowGlowSkipsInside = true;
        const std::vector<Rgba8> skipping = glowOfOutline(outline);
        ASSERT_FALSE(whole.empty());
        EXPECT_TRUE(std::any_of(skipping.begin(), skipping.end(), lit)) << outline.size() << " points";
        EXPECT_EQ(testing_support::largestChannelDifference(skipping, whole), 0) << outline.size() << " points";
    }
}

TEST_F(GuiWindowTest, HudImagesAreWrittenAndReadBackAsASet) {
    game::GameState::instance().searchPath = folder_.path();
    std::filesystem::create_directories(folder_.file("HUD"));
    game::GuiWindow* missing = new game::GuiWindow();
    EXPECT_FALSE(missing->loadHudImages("NOTHING"));
    EXPECT_FALSE(missing->loadHudImages("../PLAYERS/conf"));
    missing->release();

    testing_support::LogCapture log;
    game::NextWindowStyle::instance().hudImageName = "PANEL";
    std::vector<Point> points = game::makeRectPolygon(100, 60);
    ASSERT_NE(game::GuiWindow::create(points.data(), 4, 1.0f, cyan, panelFill, ""), nullptr);
    EXPECT_TRUE(game::NextWindowStyle::instance().hudImageName.empty());
    const std::string outline = folder_.path() + "/HUD/PANEL_OUTLINE.png";
    EXPECT_TRUE(log.contains("GUIWINDOW PATH: " + outline));
    ASSERT_TRUE(std::filesystem::exists(outline));
    std::filesystem::copy_file(outline, folder_.file("HUD/PANEL_GRADIENT.png"));
    std::filesystem::copy_file(outline, folder_.file("HUD/PANEL_GLOW.png"));

    game::GuiWindow* loaded = new game::GuiWindow();
    ASSERT_TRUE(loaded->loadHudImages("PANEL"));
    EXPECT_EQ(loaded->getContentSize(), engine::Size(112, 72));
    EXPECT_EQ(loaded->getOutline()->getZOrder(), 2);
    EXPECT_EQ(loaded->getGlow()->getZOrder(), 1);
    EXPECT_EQ(loaded->getBody()->getZOrder(), 0);  // more than 40 high
    loaded->release();
    game::GameState::instance().searchPath.clear();
}
