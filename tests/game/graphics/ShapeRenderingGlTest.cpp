/*
 * Renders hulls, circuits, line groups, blurs and gradients through a GL fixture and reads the
 * pixels back to see what was drawn. For hulls, an outline is turned into triangles, centroid and
 * size, wrapped in a request and rendered; the result carries a sprite, an anchor and, for queens,
 * the power lines. The canvas has a margin of 50 around the hull, so a hull point is looked up at
 * its own coordinates plus 50. Rendering also moves the triangles it is given, so a hull is
 * prepared afresh for each render.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "GraphicsGlSupport.h"
#include "engine/base/Random.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "game/graphics/CircuitPattern.h"
#include "game/graphics/GradientRendering.h"
#include "game/graphics/PowerLineOverlay.h"
#include "game/graphics/ShapeRendering.h"
#include "game/graphics/ShipDrawing.h"
#include "game/graphics/TextureTools.h"
#include "game/gui/PolygonCentroid.h"
#include "game/gui/Triangulation.h"
#include "game/shell/GameSettings.h"
#include "game/shell/UnitType.h"
#include "support/LogCapture.h"

using engine::Point;
using graphics_test::Pixels;
using graphics_test::spritePixels;
using namespace game;

namespace {

using ShapeRenderingGlTest = graphics_test::GraphicsGlTest;

// Owns the geometry that a request refers to. It must outlive the request, which keeps a pointer
// to the triangles.
struct Hull {
    std::vector<Point> outline;
    std::vector<Triangle> triangles;
    Point centre;
    engine::Size size;
};

Hull makeHull(std::vector<Point> outline) {
    Hull hull;
    hull.outline = std::move(outline);
    hull.triangles = triangulatePolygon(hull.outline);
    hull.centre = polygonCentroid(hull.outline.data(), static_cast<int>(hull.outline.size()));
    for (const Point& p : hull.outline) {
        // The size is the largest coordinate cut to a whole number, not the distance between
        // extremes: a farthest point at 300.7 gives 300. It therefore suits outlines that start
        // near the origin.
        hull.size.width = std::max(hull.size.width, std::trunc(p.x));
        hull.size.height = std::max(hull.size.height, std::trunc(p.y));
    }
    return hull;
}

// The hull is taken by non-const reference because the renderer shifts its triangles in place
// through the pointer stored here.
ShapeTextureRequest requestFor(Hull& hull, engine::RgbColor color, int32_t unitType) {
    ShapeTextureRequest request;
    request.outline = hull.outline;
    request.triangles = &hull.triangles;
    request.color = color;
    request.unitType = unitType;
    request.centre = hull.centre;
    request.size = hull.size;
    return request;
}

}  // namespace

TEST_F(ShapeRenderingGlTest, DestroyerHullIsOpaqueInsideAndClearOutside) {
    Hull hull = makeHull(graphics_test::destroyerOutline());
    ShipDrawing design;
    design.shipClass = UNIT_FRIGATE_SHIP;
    design.parts.push_back(
        {UNIT_SHIP_PART_REACTOR, 2, Point(200.0f, 130.0f), engine::Size(64.0f, 64.0f), 3, {}});
    // The last member is the power line, which runs from the reactor at (200, 130), the middle of
    // the canvas, to the turret.
    design.parts.push_back({UNIT_SHIP_PART_TURRET_BASIC, 0, Point(300.0f, 130.0f), engine::Size(64.0f, 64.0f), 3,
                            {Point(200.0f, 130.0f), Point(300.0f, 130.0f)}});
    ShapeTextureRequest request = requestFor(hull, engine::RgbColor{40, 120, 200}, UNIT_FRIGATE_SHIP);
    request.design = &design;
    ShapeTexture texture = renderShapeToTexture(request);
    ASSERT_NE(texture.sprite, nullptr);
    EXPECT_TRUE(texture.flipped);
    // The canvas is the hull size plus 50 on every side: 300 + 100 by 160 + 100.
    EXPECT_EQ(texture.sprite->getContentSize(), engine::Size(400.0f, 260.0f));
    // The anchor is the centroid as a fraction of the canvas, so the margin has to be added before
    // dividing.
    EXPECT_FLOAT_EQ(texture.anchor.x, (hull.centre.x + 50.0f) / 400.0f);
    EXPECT_FLOAT_EQ(texture.anchor.y, (hull.centre.y + 50.0f) / 260.0f);
    // The triangles were filled moved into the canvas.
    EXPECT_EQ(hull.triangles.front()[0].x, triangulatePolygon(hull.outline).front()[0].x + 50.0f);

    const Pixels pixels = spritePixels(texture.sprite);
    graphics_test::savePixels(pixels, "destroyer_hull");
    // Moves the centroid from hull coordinates to canvas pixels.
    const int cx = static_cast<int>(hull.centre.x) + 50;
    const int cy = static_cast<int>(hull.centre.y) + 50;
    EXPECT_EQ(pixels.alpha(cx, cy), 255);
    EXPECT_EQ(pixels.alpha(5, 5), 0);                // the margin
    EXPECT_EQ(pixels.alpha(50 + 3, 50 + 3), 0);      // inside the box, outside the bevelled corner
    EXPECT_EQ(pixels.alpha(50 + 310, 50 + 80), 0);   // just past the bow
    EXPECT_GT(pixels.alpha(50 + 296, 50 + 80), 200);  // the border at the bow
    texture.sprite->release();
}

TEST_F(ShapeRenderingGlTest, SwarmShipsGetAnOrangeBorderAndQueensNone) {
    Hull hull = makeHull(graphics_test::destroyerOutline());
    StrainHull swarm;
    swarm.unitType = UNIT_ENEMY_RECON_SHIP;
    ShapeTextureRequest request = requestFor(hull, engine::RgbColor{90, 20, 10}, UNIT_ENEMY_RECON_SHIP);
    // Attaching a strain instead of a design makes this an enemy hull; its unit type then decides
    // about the border.
    request.strain = &swarm;
    ShapeTexture ship = renderShapeToTexture(request);
    ASSERT_NE(ship.sprite, nullptr);
    const Pixels shipPixels = spritePixels(ship.sprite);
    graphics_test::savePixels(shipPixels, "swarm_ship_hull");
    // On the left edge of the outline (x = 30 at y = 80): orange.
    EXPECT_GT(shipPixels.at(50 + 30, 50 + 80, 0), 200);
    EXPECT_GT(shipPixels.at(50 + 30, 50 + 80, 1), 90);
    EXPECT_LT(shipPixels.at(50 + 30, 50 + 80, 2), 60);
    ship.sprite->release();

    // A second hull from the same outline: the first one's triangles have already been moved by 50
    // and would be moved again. Equal outlines also allow the same edge pixel to be compared.
    Hull queenHull = makeHull(graphics_test::destroyerOutline());
    StrainHull queen;
    queen.unitType = UNIT_ENEMY_QUEEN;
    queen.hasReactor = true;
    // The layout is given in canvas coordinates, so the margin is added to the centroid here.
    queen.layout.reactor = queenHull.centre + Point(50.0f, 50.0f);
    queen.layout.childClasses = {0};
    queen.layout.childDoors = {Point(120.0f, 170.0f)};
    queen.layout.turrets = {Point(150.0f, 100.0f), Point(250.0f, 100.0f)};
    ShapeTextureRequest queenRequest = requestFor(queenHull, engine::RgbColor{90, 20, 10}, UNIT_ENEMY_QUEEN);
    queenRequest.strain = &queen;
    ShapeTexture queenTexture = renderShapeToTexture(queenRequest);
    ASSERT_NE(queenTexture.sprite, nullptr);
    // The test must stop here if there are no lines, since reading an empty optional is undefined.
    ASSERT_TRUE(queenTexture.queenLines.has_value());
    // One line goes to the door; the turret left of the reactor adds its own line and the mirror
    // of it, which makes 3.
    EXPECT_EQ(queenTexture.queenLines->lines.size(), 3u);  // one door, one turret pair
    EXPECT_FALSE(queenTexture.queenLines->turretLines[0].empty());
    const Pixels queenPixels = spritePixels(queenTexture.sprite);
    graphics_test::savePixels(queenPixels, "queen_hull");
    EXPECT_LT(queenPixels.at(50 + 30, 50 + 80, 1), 90);  // no orange rim
    queenTexture.sprite->release();
}

TEST_F(ShapeRenderingGlTest, SizesNoTextureCanHaveAreRefusedBeforeAnyCanvas) {
    // A design outline scaled by 1e7 once reached a float-to-int conversion
    // past the range of an int.
    struct Case {
        float width;
        float height;
    };
    // The first two exceed the largest 32-bit int, 2147483647. NaN is listed because it compares
    // false with every limit, so a plain "too large" test would let it through. The last covers a
    // negative side.
    const Case cases[] = {{4.0e9f, 300.0f}, {300.0f, 2.0e13f}, {std::nanf(""), 10.0f}, {-200.0f, 10.0f}};
    for (const Case& c : cases) {
        Hull hull = makeHull(graphics_test::destroyerOutline());
        ShapeTextureRequest request = requestFor(hull, engine::RgbColor{40, 120, 200}, UNIT_FRIGATE_SHIP);
        // Only the size is replaced. The outline and triangles stay ordinary, so the refusal has
        // to come from the size check.
        request.size = engine::Size(c.width, c.height);
        // Created before the render and anew for each case, so that one case's message cannot
        // satisfy the next.
        testing_support::LogCapture log;
        const ShapeTexture texture = renderShapeToTexture(request);
        EXPECT_EQ(texture.sprite, nullptr) << c.width << " x " << c.height;
        EXPECT_TRUE(log.contains("HULL TEXTURE NOT RENDERED: THE OUTLINE IS")) << c.width << " x " << c.height;
    }
}

TEST_F(ShapeRenderingGlTest, LowMemoryQueenTakesTheSymbolWithoutRendering) {
    GameSettings& settings = GameSettings::instance();
    const bool saved = settings.lowVramMode;
    settings.lowVramMode = true;
    Hull hull = makeHull(graphics_test::destroyerOutline());
    StrainHull queen;
    queen.unitType = UNIT_ENEMY_QUEEN;
    ShapeTextureRequest request = requestFor(hull, engine::RgbColor{90, 20, 10}, UNIT_ENEMY_QUEEN);
    request.strain = &queen;
    testing_support::LogCapture log;
    ShapeTexture texture = renderShapeToTexture(request);
    // The settings object is shared by the whole process. The flag goes back before the first
    // assertion, because a failing ASSERT leaves the function and would keep low memory mode on
    // for later tests.
    settings.lowVramMode = saved;
    ASSERT_NE(texture.sprite, nullptr);
    // The missing render message shows that the hull was not drawn, and without a drawing there
    // are no queen lines either.
    EXPECT_FALSE(log.contains("RENDER OBJECT/UNIT/SHAPE TO TEXTURE"));
    EXPECT_FALSE(texture.queenLines.has_value());
    EXPECT_EQ(texture.sprite->getTexture()->getPixelsWide(), 64u);  // the shipped symbol (the galaxy map's too)
    // The divisor is twice the centroid's x, not the canvas width: a centroid at 150 would give
    // 200 / 300.
    EXPECT_FLOAT_EQ(texture.anchor.x, (hull.centre.x + 50.0f) / (2.0f * hull.centre.x));
    texture.sprite->release();
}

TEST_F(ShapeRenderingGlTest, BlurredSpriteIsTwentyPixelsLargerAndSoft) {
    engine::RenderTexture* source = makeCanvas(60, 40);
    ASSERT_NE(source, nullptr);
    engine::Sprite* square = engine::Sprite::createFromFile("hex_128.png");
    ASSERT_NE(square, nullptr);
    square->setScale(0.25f);
    square->setPosition(Point(30.0f, 20.0f));
    captureNodes(source, {square}, true);
    engine::Sprite* blurred = renderBlurredSprite(source->getSprite(), 20, 1.0f, 6.0f);
    ASSERT_NE(blurred, nullptr);
    // The 20 extra pixels are split evenly, 10 on each side, so the source's middle at (30, 20) is
    // found at (40, 30) below.
    EXPECT_EQ(blurred->getContentSize(), engine::Size(80.0f, 60.0f));
    const Pixels pixels = spritePixels(blurred);
    EXPECT_GT(pixels.alpha(40, 30), 0);
    EXPECT_GT(pixels.alpha(40 + 20, 30), 0);   // spread past the 16-pixel cell
    EXPECT_EQ(pixels.alpha(2, 2), 0);
    blurred->release();
    // A missing source gives a null result instead of a crash.
    EXPECT_EQ(renderBlurredSprite(nullptr, 20, 1.0f, 6.0f), nullptr);
}

TEST_F(ShapeRenderingGlTest, TraceFreePartsAndArmourOnlyDesignsDrawNothing) {
    CircuitSource reactor;
    reactor.unitType = UNIT_SHIP_PART_REACTOR;
    reactor.size = 256.0f;
    // The corners form a square of side 256, matching the size above, set 25 in from the canvas
    // edge.
    for (const Point& p : {Point(25, 25), Point(25, 281), Point(281, 281), Point(281, 25)}) {
        reactor.shape.push_back(p);
    }
    // The traces are random, so a fixed seed keeps the picture the same between runs.
    engine::RandomGenerator random(3);
    engine::Sprite* quiet = renderCircuitPattern(reactor, random);
    // A part type without traces still yields a sprite, only a blank one; callers need no special
    // case for null.
    ASSERT_NE(quiet, nullptr);
    EXPECT_EQ(spritePixels(quiet).litCount(), 0);
    quiet->release();

    // Copies shape and size from the reactor, so the unit type alone accounts for the traces that
    // appear.
    CircuitSource turret = reactor;
    turret.unitType = UNIT_SHIP_PART_TURRET_LASER;
    engine::Sprite* traced = renderCircuitPattern(turret, random);
    ASSERT_NE(traced, nullptr);
    // The height is 256 plus 25 on both sides; the width has a further 25.
    EXPECT_EQ(traced->getContentSize(), engine::Size(331.0f, 306.0f));
    const Pixels tracedPixels = spritePixels(traced);
    graphics_test::savePixels(tracedPixels, "laser_circuits");
    EXPECT_GT(tracedPixels.litCount(), 500);
    traced->release();

    // An engine's line group is drawn with half-width 0; a turret's stripes show.
    LineRecord stripe;
    stripe.points = {Point(40, 40), Point(200, 200)};
    CircuitSource engine = reactor;
    engine.unitType = UNIT_SHIP_PART_ENGINE;
    engine.engineLineGroups = {{stripe}};
    engine::Sprite* engineLines = renderGroupedLines(engine, 306.0f, 306.0f);
    ASSERT_NE(engineLines, nullptr);
    EXPECT_EQ(spritePixels(engineLines).litCount(), 0);
    engineLines->release();
    CircuitSource gun = reactor;
    gun.unitType = UNIT_SHIP_PART_TURRET_BASIC;
    // The same stripe as in the engine case, so the difference in lit pixels comes from the part
    // type and not from the geometry.
    gun.turretStripeGroups = {{stripe}, {stripe}};
    engine::Sprite* stripes = renderGroupedLines(gun, 306.0f, 306.0f);
    ASSERT_NE(stripes, nullptr);
    EXPECT_GT(spritePixels(stripes).litCount(), 300);
    stripes->release();

    ShipDrawing armour;
    armour.parts.push_back({UNIT_SHIP_PART_DAMAGE_ABSORBER, 1, Point(), engine::Size(), 0, {Point(10, 10), Point(90, 90)}});
    // The design's only part is armour, so the list of lines is empty. The overlay must still come
    // back in the requested size, fully clear.
    engine::Sprite* overlay =
        renderPowerLineOverlay(designPowerLines(armour), 5.0f, 200.0f, 150.0f, engine::RgbColor{0, 255, 0});
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->getContentSize(), engine::Size(200.0f, 150.0f));
    EXPECT_EQ(spritePixels(overlay).litCount(), 0);
}

TEST_F(ShapeRenderingGlTest, ReactorGradientCarriesACentreDot) {
    // The square spans 25 to 153, which puts its middle at 89 on the 178-wide canvas; that pixel
    // is checked for the dot, and (10, 10) lies in the margin.
    const std::vector<Point> square = {Point(25, 25), Point(25, 153), Point(153, 153), Point(153, 25)};
    engine::Sprite* reactor = renderGradientSprite(UNIT_SHIP_PART_REACTOR, square, 178.0f, 178.0f, 1.0f, false,
                                                   false, engine::RgbaColorF{0.75f, 0.75f, 0.75f, 1.0f});
    ASSERT_NE(reactor, nullptr);
    const Pixels pixels = spritePixels(reactor);
    EXPECT_EQ(pixels.alpha(10, 10), 0);
    EXPECT_EQ(pixels.alpha(89, 89), 255);
    reactor->release();
}
