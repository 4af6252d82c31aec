// The outline builders of generated parts: bases, turrets, barrels, dishes,
// engines and reactor cores, built from the shipped shape pieces and from
// small hand-made libraries.

#include <gtest/gtest.h>

#include <cfloat>
#include <memory>
#include <utility>
#include <cmath>
#include <string>
#include <vector>

#include "game/catalogue/PartBlueprint.h"
#include "game/catalogue/PartGeometryShift.h"
#include "game/catalogue/PartShapeLibrary.h"
#include "game/gui/PolygonCentroid.h"
#include "game/gui/PolygonHelpers.h"
#include "game/gui/PolygonTools.h"
#include "game/gui/PolylineGeometry.h"
#include "game/shell/UnitType.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using engine::Point;
using engine::RandomGenerator;
using game::PartBlueprint;
using game::PartShapeLibrary;

namespace {

// The library is built on the first call and then shared by the tests that ask for it. It is
// handed out const, so one test cannot change the pieces that another one sees.
const PartShapeLibrary& shippedShapes() {
    static const PartShapeLibrary library(std::string(TESSARY_SOURCE_ASSETS) + "/PART_SHAPES.json");
    return library;
}

// The score range is fixed at 1 to 2, so norm is the position inside that range: 0.25 gives a
// score of 1.25, a quarter of the way up. Tests pass values from 0 to 1.
PartBlueprint blueprintOf(int32_t unitType, float size, float norm = 0.0f) {
    PartBlueprint part;
    part.unitType = unitType;
    part.size = size;
    part.scoreMin = 1.0f;
    part.scoreCap = 2.0f;
    part.score = 1.0f + norm;
    return part;
}

// An empty list counts as finite, so callers that need points check the size or emptiness
// separately.
bool allFinite(const std::vector<Point>& points) {
    for (const Point& p : points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
            return false;
        }
    }
    return true;
}

// Each triangle is copied into a vector so that the overload for point lists can judge it.
bool allFinite(const std::vector<game::Triangle>& triangles) {
    for (const game::Triangle& t : triangles) {
        if (!allFinite(std::vector<Point>(t.begin(), t.end()))) {
            return false;
        }
    }
    return true;
}

Point lowCorner(const std::vector<Point>& points) {
    return game::polygonMinCorner(points.data(), static_cast<int>(points.size()));
}

float area(const std::vector<Point>& points) {
    return game::polygonArea(points.data(), static_cast<int>(points.size()));
}

// The sum matches the area of the outline only when the triangles fill it without gaps or
// overlaps, which is how the tests below check a triangulation.
float area(const std::vector<game::Triangle>& triangles) {
    float sum = 0.0f;
    for (const game::Triangle& t : triangles) {
        sum += area(std::vector<Point>(t.begin(), t.end()));
    }
    return sum;
}

// A library whose every set holds the given pieces (a set left out is empty).
class HandMadeShapes {
public:
    // The members text goes between the outer braces of the JSON file, so it holds complete
    // "name": value pairs. An empty text gives an object without any sets.
    explicit HandMadeShapes(const std::string& members) : file_(dir_.write("PART_SHAPES.json", "{" + members + "}")) {}
    // The library is created on first use and kept. The reference stays valid as long as this
    // object lives, so the object must outlast the calls that use it.
    const PartShapeLibrary& library() {
        if (!library_) {
            library_ = std::make_unique<PartShapeLibrary>(file_);
        }
        return *library_;
    }

private:
    // The order of these members matters: the constructor writes through dir_ to fill file_, so
    // dir_ has to be declared first. Destruction runs the other way, so the library goes before
    // its folder.
    testing_support::TempDir dir_;
    std::string file_;
    std::unique_ptr<PartShapeLibrary> library_;
};

}  // namespace

// Depths are whole pixels, cut and not rounded. For the engine and the absorber 200 * 0.11 = 22
// and 22 * 0.9 = 19.8, which gives 19. At the same width the shield generator is inset deeper and
// the reactor less.
TEST(PartOutlinesTest, InsetDepthsOfTheBaseByKind) {
    EXPECT_EQ(game::baseInsetDepth(game::UNIT_SHIP_PART_ENGINE, 200.0f), 19);
    EXPECT_EQ(game::baseInsetDepth(game::UNIT_SHIP_PART_DAMAGE_ABSORBER, 200.0f), 19);
    EXPECT_EQ(game::baseInsetDepth(game::UNIT_SHIP_PART_SHIELD_GENERATOR, 200.0f), 29);
    EXPECT_EQ(game::baseInsetDepth(game::UNIT_SHIP_PART_REACTOR, 200.0f), 9);
}

TEST(PartOutlinesTest, TheFourQuartersOfABaseOverlapAlongTheSeams) {
    // A 100 x 80 corner with tiny decors far outside it: the decors cut
    // nothing, so the base is the four quarters fused, 2 * 100 - 4 wide.
    HandMadeShapes shapes(R"("part_base_corners": [[0, 0, 100, 0, 100, 80, 0, 80]],
                             "part_base_decors": [[0, 500, 1, 500, 1, 501]])");
    PartBlueprint part = blueprintOf(game::UNIT_SHIP_PART_DAMAGE_ABSORBER, 256.0f);
    // Each set has a single entry, so whichever corner and decor the seed picks, the pieces are
    // the same.
    RandomGenerator random(7);
    ASSERT_TRUE(part.buildBaseShape(1.0f, random, shapes.library()));
    const Point high = game::polygonMaxCorner(part.shape);
    EXPECT_NEAR(high.x, 196.0f, 0.01f);
    EXPECT_NEAR(high.y, 156.0f, 0.01f);
    // The finished outline lies in a frame of its own that starts at the origin, so its high
    // corner is also its width and height: 2 * 100 - 4 = 196 and 2 * 80 - 4 = 156.
    EXPECT_EQ(lowCorner(part.shape), Point(0.0f, 0.0f));
    // The fused outline is a plain rectangle here, so its triangles must add up to 196 * 156 =
    // 30576. Quarters that were triangulated separately would count the overlapping seams twice.
    EXPECT_NEAR(area(part.baseTriangles), 196.0f * 156.0f, 1.0f);
    // Inset by trunc(trunc(196 * 0.11) * 0.9) = 18 on every side.
    const Point insetLow = lowCorner(part.insetShape);
    // The inset keeps the frame of the outline instead of moving back to the origin, so the far
    // side lies at 196 - 18 = 178 across and 156 - 18 = 138 up.
    const Point insetHigh = game::polygonMaxCorner(part.insetShape);
    EXPECT_NEAR(insetLow.x, 18.0f, 0.01f);
    EXPECT_NEAR(insetHigh.x, 196.0f - 18.0f, 0.01f);
    EXPECT_NEAR(insetHigh.y, 156.0f - 18.0f, 0.01f);
}

TEST(PartOutlinesTest, BaseDecorsBiteIntoTheCornerPiece) {
    const std::vector<Point> corner = {{0, 0}, {128, 0}, {128, 128}, {0, 128}};
    const std::vector<Point> decor = {{0, 0}, {20, 0}, {20, 20}, {0, 20}};
    RandomGenerator random(3);
    const std::vector<Point> piece = game::buildBaseCornerPiece(corner, decor, decor, random);
    ASSERT_FALSE(piece.empty());
    // Two bites centred on the corner's right edge (x 128): one at the
    // bottom, one turned a quarter about (128, 0).
    EXPECT_LT(area(piece), 128.0f * 128.0f - 2.0f * 10.0f * 5.0f);
    // The two bounds bracket the loss: the full corner has 16384 square units, and the bites
    // together must take more than 100 and less than 900 of them. The range leaves room for
    // whatever the random draws change.
    EXPECT_GT(area(piece), 128.0f * 128.0f - 2.0f * 15.0f * 30.0f);
    // The first probe sits two units in from the lower right corner, where the bites fall. The
    // second is the middle of the piece, which they must leave whole.
    EXPECT_FALSE(game::isPointInPolygon(piece.data(), static_cast<int>(piece.size()), 126.0f, 2.0f));
    EXPECT_TRUE(game::isPointInPolygon(piece.data(), static_cast<int>(piece.size()), 64.0f, 64.0f));
}

// Each builder draws its documented number of values, whatever the pieces.
TEST(PartOutlinesTest, EveryKindDrawsItsDocumentedSequence) {
    // The sums in draws follow the order of the building steps, base first. A basic gun of 128
    // pixels takes 7 + 2 + 6 + 4 = 19 values, while at 64 pixels the last 4 are not drawn.
    struct Case {
        int32_t unitType;
        float size;
        int draws;
    };
    const Case cases[] = {
        {game::UNIT_SHIP_PART_DAMAGE_ABSORBER, 128, 7},
        {game::UNIT_SHIP_PART_SHIELD_GENERATOR, 256, 7 + 2},
        {game::UNIT_SHIP_PART_TURRET_MISSILE, 384, 7 + 2},
        // Base, turret, six stripe angles, no barrel add-ons at 64 pixels.
        {game::UNIT_SHIP_PART_TURRET_BASIC, 64, 7 + 2 + 6},
        {game::UNIT_SHIP_PART_TURRET_BASIC, 128, 7 + 2 + 6 + 4},
        // Lasers draw the gun's pair before their own.
        {game::UNIT_SHIP_PART_TURRET_LASER, 384, 7 + 4 + 6 + 4},
        // Two corners, the nozzle, three stripe angles.
        {game::UNIT_SHIP_PART_ENGINE, 192, 6},
        // Base, R2, R4, two discarded, four notches (five above 256).
        {game::UNIT_SHIP_PART_REACTOR, 256, 7 + 2 + 2 + 4},
        {game::UNIT_SHIP_PART_REACTOR, 512, 7 + 2 + 2 + 5},
    };
    for (const Case& c : cases) {
        PartBlueprint part = blueprintOf(c.unitType, c.size, 0.5f);
        RandomGenerator random(99);
        ASSERT_TRUE(game::buildPartOutlines(part, random, shippedShapes())) << c.unitType << " " << c.size;
        // Counting is done by comparison: a second generator with the same seed is stepped the
        // expected number of times, and equal states mean that the builder drew exactly as many.
        // One draw more or less would shift everything generated later from the same seed.
        RandomGenerator expected(99);
        for (int i = 0; i < c.draws; ++i) {
            expected.next();
        }
        EXPECT_EQ(random.state(), expected.state()) << c.unitType << " " << c.size;
    }
}

// Seventeen pairs of kind and size are built with twelve seeds each. The exact outlines differ
// from seed to seed, so the checks are properties that must hold for whatever pieces are drawn.
TEST(PartOutlinesTest, ShippedPiecesBuildEveryKindAndSizeOverManySeeds) {
    struct KindSize {
        int32_t unitType;
        float size;
    };
    const KindSize kinds[] = {
        {game::UNIT_SHIP_PART_REACTOR, 256},         {game::UNIT_SHIP_PART_REACTOR, 512},
        {game::UNIT_SHIP_PART_REACTOR, 700},         {game::UNIT_SHIP_PART_ENGINE, 128},
        {game::UNIT_SHIP_PART_ENGINE, 192},          {game::UNIT_SHIP_PART_TURRET_BASIC, 64},
        {game::UNIT_SHIP_PART_TURRET_BASIC, 128},    {game::UNIT_SHIP_PART_TURRET_BASIC, 200},
        {game::UNIT_SHIP_PART_TURRET_BASIC, 384},    {game::UNIT_SHIP_PART_TURRET_LASER, 128},
        {game::UNIT_SHIP_PART_TURRET_LASER, 384},    {game::UNIT_SHIP_PART_TURRET_MISSILE, 128},
        {game::UNIT_SHIP_PART_TURRET_MISSILE, 384},  {game::UNIT_SHIP_PART_SHIELD_GENERATOR, 128},
        {game::UNIT_SHIP_PART_SHIELD_GENERATOR, 256}, {game::UNIT_SHIP_PART_DAMAGE_ABSORBER, 64},
        {game::UNIT_SHIP_PART_DAMAGE_ABSORBER, 128},
    };
    for (const KindSize& kind : kinds) {
        for (uint32_t seed = 1; seed <= 12; ++seed) {
            // The score position cycles with the seed through 0.25, 0.5, 0.75, 1 and 0, so both
            // ends of the range are covered for each kind and size.
            PartBlueprint part = blueprintOf(kind.unitType, kind.size, static_cast<float>(seed % 5) / 4.0f);
            RandomGenerator random(seed);
            const std::string label = std::to_string(kind.unitType) + "/" + std::to_string(kind.size) + " seed " +
                                      std::to_string(seed);
            // Stops at the first refusal, because the checks below read the lists that the builder
            // fills. The label names the kind, size and seed needed to repeat the case.
            ASSERT_TRUE(game::buildPartOutlines(part, random, shippedShapes())) << label;
            ASSERT_GE(part.shape.size(), 3u) << label;
            EXPECT_TRUE(allFinite(part.shape) && allFinite(part.baseTriangles)) << label;
            // The tolerance is a thousandth of the outline's own area, since the sizes run from 64
            // to 700 pixels and a fixed tolerance would be too strict for some or too loose for
            // others.
            EXPECT_NEAR(area(part.baseTriangles), area(part.shape), area(part.shape) * 1e-3f) << label;
            // The outline spans about the part's size (an engine's exhaust may
            // flare a little wider).
            const Point high = game::polygonMaxCorner(part.shape);
            EXPECT_GT(high.x, kind.size * 0.5f) << label;
            EXPECT_LE(high.x, kind.size * 1.15f) << label;
            // Only the basic gun and the laser count as guns here. The missile turret has a turret
            // but neither a barrel nor stripes.
            const bool gun = kind.unitType == game::UNIT_SHIP_PART_TURRET_BASIC ||
                             kind.unitType == game::UNIT_SHIP_PART_TURRET_LASER;
            if (gun) {
                EXPECT_FALSE(part.barrelTriangles.empty()) << label;
                EXPECT_EQ(part.turretStripeGroups.size(), 2u) << label;
                // The barrel starts on the turret's outline, inside its picture.
                const Point turretHigh = game::polygonMaxCorner(part.turretShape);
                // The attach point already includes an offset of 25 pixels, while turretShape does
                // not. For a turret 100 high, y must lie above 75 and at most at 125.01, so in the
                // upper half of the turret.
                EXPECT_GT(part.barrelAttachPoint.y, 25.0f + turretHigh.y * 0.5f) << label;
                EXPECT_LE(part.barrelAttachPoint.y, 25.0f + turretHigh.y + 0.01f) << label;
            }
            if (kind.unitType == game::UNIT_SHIP_PART_REACTOR) {
                EXPECT_TRUE(allFinite(part.coreOuterTriangles) && allFinite(part.coreInnerTriangles)) << label;
                EXPECT_FALSE(part.coreInnerTriangles.empty()) << label;
            }
        }
    }
}

TEST(PartOutlinesTest, TurretScaleAndBarrelOfTheSmallestGun) {
    PartBlueprint part = blueprintOf(game::UNIT_SHIP_PART_TURRET_BASIC, 64.0f, 0.25f);
    RandomGenerator random(5);
    // The capture is created before the build so that it is in place when the scale is logged.
    testing_support::LogCapture log;
    ASSERT_TRUE(game::buildPartOutlines(part, random, shippedShapes()));
    // The log shows the score's scale; the part takes 1.1.
    EXPECT_TRUE(log.contains("TURRET_SCALE: 0.900000"));
    EXPECT_FLOAT_EQ(part.turretScale, 1.1f);
    // No add-ons: a plain 20 x 128 bar times 1.1, then times 64 / 256 / 2.
    const Point high = game::polygonMaxCorner(part.barrelShape);
    // The factor 64 / 256 / 2 is 0.125, so the bar ends up 2.75 wide and 17.6 high.
    EXPECT_NEAR(high.x, 20.0f * 1.1f * 0.125f, 1e-3f);
    EXPECT_NEAR(high.y, 128.0f * 1.1f * 0.125f, 1e-3f);
    // Four points mean a bare rectangle: an add-on or cut-out would have brought more corners into
    // the outline.
    EXPECT_EQ(part.barrelShape.size(), 4u);
    // A turret base has no inset of its own.
    EXPECT_TRUE(part.insetShape.empty());
    EXPECT_TRUE(part.baseGlowLines.empty());
    // The inset belongs to the turret on a gun, so an empty inset on the base must not be taken
    // for a missing step.
    EXPECT_FALSE(part.turretInsetShape.empty());
}

TEST(PartOutlinesTest, LargeLaserBarrelIsWiderAndCarriesAddOns) {
    PartBlueprint part = blueprintOf(game::UNIT_SHIP_PART_TURRET_LASER, 128.0f, 1.0f);
    RandomGenerator random(11);
    ASSERT_TRUE(game::buildPartOutlines(part, random, shippedShapes()));
    // With the score at the top of its range the scale is 1.2, and at 128 pixels it is used as it
    // is, unlike the 1.1 of the smallest gun.
    EXPECT_FLOAT_EQ(part.turretScale, 1.2f);
    // 22 * 1.2 wide before the factor 0.25; add-ons reach 6 * 1.2 out on
    // each side at most, cut-outs leave the width as it is.
    const Point high = game::polygonMaxCorner(part.barrelShape);
    // In numbers, the width lies between 22 * 1.2 * 0.25 = 6.6 and 34 * 1.2 * 0.25 = 10.2. The
    // height is 38.4, with a whole pixel of tolerance.
    EXPECT_GE(high.x, 22.0f * 1.2f * 0.25f - 1e-3f);
    EXPECT_LE(high.x, (22.0f + 12.0f) * 1.2f * 0.25f + 1e-3f);
    EXPECT_NEAR(high.y, 128.0f * 1.2f * 0.25f, 1.0f);
    // More than four points show that at least one add-on or cut-out reached the outline, which
    // the width alone cannot tell.
    EXPECT_GT(part.barrelShape.size(), 4u);
}

TEST(PartOutlinesTest, ShieldDishAndMissileLauncher) {
    PartBlueprint shield = blueprintOf(game::UNIT_SHIP_PART_SHIELD_GENERATOR, 128.0f, 1.0f);
    RandomGenerator random(21);
    ASSERT_TRUE(game::buildPartOutlines(shield, random, shippedShapes()));
    // The dish keeps scale 1 even with the best score, where the missile turret below grows to
    // 1.2.
    EXPECT_FLOAT_EQ(shield.turretScale, 1.0f);
    EXPECT_FALSE(shield.turretShape.empty());
    EXPECT_TRUE(shield.turretInsetShape.empty());
    EXPECT_TRUE(shield.turretStripeGroups.empty());
    EXPECT_TRUE(shield.barrelShape.empty());
    // The shield generator carries the inset on its base and none on its dish. For the missile
    // turret it is the turret that must have one.
    EXPECT_FALSE(shield.insetShape.empty());

    PartBlueprint missile = blueprintOf(game::UNIT_SHIP_PART_TURRET_MISSILE, 384.0f, 1.0f);
    // The generator is not seeded again, so the missile turret continues with the values that
    // follow the shield's. Changing how many the shield draws also changes which missile turret is
    // tested.
    ASSERT_TRUE(game::buildPartOutlines(missile, random, shippedShapes()));
    EXPECT_FLOAT_EQ(missile.turretScale, 1.2f);
    EXPECT_FALSE(missile.turretInsetShape.empty());
    EXPECT_FALSE(missile.turretInsetTriangles.empty());
    EXPECT_TRUE(missile.barrelShape.empty());
    EXPECT_TRUE(missile.turretStripeGroups.empty());
}

TEST(PartOutlinesTest, EngineHasNoBaseButItsOwnInsetAndStripes) {
    PartBlueprint part = blueprintOf(game::UNIT_SHIP_PART_ENGINE, 128.0f);
    RandomGenerator random(8);
    ASSERT_TRUE(game::buildPartOutlines(part, random, shippedShapes()));
    const float largestX = game::polygonMaxCorner(part.shape).x;
    const int count = static_cast<int>(part.shape.size());
    // The depth is a quarter of the width, cut to whole pixels: an engine 130 wide is inset by 32.
    // The same call is repeated here, so the points must match exactly.
    EXPECT_EQ(part.insetShape,
              game::offsetPolygonInward(part.shape.data(), count, 0, static_cast<int>(largestX * 0.25f)));
    ASSERT_EQ(part.engineLineGroups.size(), 1u);
    // The stripes are bounded by a shallower inset of 0.15 of the width, 19 pixels for an engine
    // 130 wide. Only their left limit is checked, with a small allowance for rounding.
    const std::vector<Point> stripeSource =
        game::offsetPolygonInward(part.shape.data(), count, 0, static_cast<int>(largestX * 0.15f));
    const Point stripeLow = lowCorner(stripeSource);
    for (const game::LineRecord& line : part.engineLineGroups[0]) {
        for (const Point& p : line.points) {
            EXPECT_GE(p.x, stripeLow.x - 0.01f);
        }
    }
    EXPECT_TRUE(part.turretShape.empty());
    EXPECT_TRUE(part.baseGlowLines.empty());
    // The nozzle leaves a notch in the middle of the lower edge.
    const Point centre = game::polygonCentroid(part.shape.data(), count);
    // The probe is one unit above the bottom, straight below the centroid. With an unbroken lower
    // edge it would lie inside the outline.
    EXPECT_FALSE(game::isPointInPolygon(part.shape.data(), count, centre.x, 1.0f));
}

TEST(PartOutlinesTest, ReactorCoreRingsBandsAndDots) {
    PartBlueprint part = blueprintOf(game::UNIT_SHIP_PART_REACTOR, 512.0f, 0.5f);
    RandomGenerator random(31);
    // The base has to be built before the core, because the core's radii are derived from the
    // outline. The two steps are called separately here so that the centre and radius can be
    // measured in between.
    ASSERT_TRUE(part.buildBaseShape(2.0f, random, shippedShapes()));
    const Point c = game::polygonCentroid(part.shape.data(), static_cast<int>(part.shape.size()));
    // The score scales the core from 0.8 to 1.0 of the inner radius. Here it is 0.9, so an inner
    // radius of 200 gives e = 180 and r1 = 130.5.
    const float e = game::polygonInnerRadius(part.shape) * (0.5f * 0.2f + 0.8f);
    ASSERT_TRUE(part.buildReactorShape(random));
    const auto [r1, r2, r3, r4] = part.coreRadii;
    EXPECT_FLOAT_EQ(r1, 0.725f * e);
    EXPECT_GE(r2, 0.45f * e);
    EXPECT_LE(r2, 0.65f * e);
    EXPECT_FLOAT_EQ(r3, r2 - 0.05f * e);
    // Either limit can be the larger one, hence fmin and fmax. With r2 at 0.45 e, r3 is 0.4 e and
    // half of it is 0.2 e, below 0.25 e; with r2 at 0.65 e the half is 0.3 e, above it.
    EXPECT_GE(r4, std::fmin(0.25f * e, 0.5f * r3) - 1e-3f);
    EXPECT_LE(r4, std::fmax(0.25f * e, 0.5f * r3) + 1e-3f);
    // The reactor keeps its base glow line and gets the glow ring as inset.
    EXPECT_EQ(part.baseGlowLines.size(), 1u);
    EXPECT_EQ(part.insetShape.size(), 61u);
    // Point 0 of a ring lies at angle zero, straight to the right of the centre, so its x gives
    // the radius directly: the glow ring runs 10 pixels outside r1.
    EXPECT_NEAR(part.insetShape[0].x, c.x + r1 + 10.0f, 1e-3f);
    EXPECT_EQ(part.coreInnerRingB.size(), 61u);

    // Twelve dots a band, at 25, 45, 65, 115, ... degrees about the centre
    // (the dots' mean, since they lie in pairs across it), in the frame of
    // the band's outer ring.
    const float expectedAngles[] = {25, 45, 65, 115, 135, 155, 205, 225, 245, 295, 315, 335};
    // The dots sit halfway between the two edges of their band, so the expected distance is the
    // mean of the two radii.
    for (const auto& [dots, radius] : {std::pair{part.coreOuterDots, (r1 + r2) / 2.0f},
                                       std::pair{part.coreInnerDots, (r3 + r4) / 2.0f}}) {
        ASSERT_EQ(dots.size(), 12u);
        Point centre;
        for (const game::CoreDot& dot : dots) {
            centre = centre + Point(dot.x, dot.y) * (1.0f / 12.0f);
        }
        for (std::size_t i = 0; i < 12; ++i) {
            const Point at(dots[i].x, dots[i].y);
            // atan2 gives angles from -180 to 180 degrees, while the table runs from 0 to 360: -25
            // becomes 335. The comparison goes by index, so the order of the dots is checked too.
            float degrees = std::atan2(at.y - centre.y, at.x - centre.x) * 57.29578f;
            degrees = degrees < 0.0f ? degrees + 360.0f : degrees;
            EXPECT_NEAR(degrees, expectedAngles[i], 0.01f) << i;
            EXPECT_NEAR(at.distanceTo(centre), radius, 0.01f) << i;
            EXPECT_FLOAT_EQ(dots[i].radius, 5.0f);
        }
    }
    // Both bands in frames of their own, touching the axes.
    EXPECT_NEAR(lowCorner(part.coreOuterRingA).x, 0.0f, 1e-3f);
    EXPECT_NEAR(lowCorner(part.coreInnerRingA).y, 0.0f, 1e-3f);
    // The triangles must cover the band and leave its hole open, so their area is that of the
    // outer ring less that of the inner one.
    EXPECT_NEAR(area(part.coreOuterTriangles), area(part.coreOuterRingA) - area(part.coreOuterRingB),
                area(part.coreOuterRingA) * 1e-3f);
}

TEST(PartOutlinesTest, ReactorOf256PixelsHasOneBandTwice) {
    PartBlueprint part = blueprintOf(game::UNIT_SHIP_PART_REACTOR, 256.0f);
    RandomGenerator random(4);
    ASSERT_TRUE(game::buildPartOutlines(part, random, shippedShapes()));
    // Here the third radius is larger than the first, the reverse of the 512 pixel reactor, where
    // it lies below r2.
    EXPECT_GT(part.coreRadii[2], part.coreRadii[0]);
    // Dividing by the first radius cancels the size of the drawn base, so the proportions can be
    // checked without measuring the outline.
    EXPECT_FLOAT_EQ(part.coreRadii[2] / part.coreRadii[0], 0.75f / 0.725f);
    EXPECT_FLOAT_EQ(part.coreRadii[3] / part.coreRadii[0], 0.25f / 0.725f);
    EXPECT_EQ(part.coreOuterTriangles, part.coreInnerTriangles);
}

TEST(PartOutlinesTest, RingsHaveSixtyOnePointsEndingJustShortOfAFullTurn) {
    const Point centre(100.0f, 50.0f);
    const std::vector<Point> ring = game::coreRing(centre, 40.0f);
    ASSERT_EQ(ring.size(), 61u);
    const Point last = ring.back() - centre;
    // The gap to a full turn is less than 0.00001 radians, so the angle is taken in double. A
    // slightly negative value means that the last point stops just before the first one and does
    // not repeat it.
    const double angle = std::atan2(static_cast<double>(last.y), static_cast<double>(last.x));
    EXPECT_LT(angle, 0.0);
    EXPECT_GT(angle, -0.00001);
    EXPECT_EQ(ring.front(), Point(140.0f, 50.0f));
}

TEST(PartOutlinesTest, StampedCircleNotchesCutFourQuarters) {
    const Point centre(100.0f, 100.0f);
    // The circle below has twenty points and radius 8, and is centred on the ring's right edge at
    // (150, 100). One half of it lies inside the ring and the other outside.
    const std::vector<Point> ring = game::coreRing(centre, 50.0f);
    std::vector<Point> circle;
    for (int degrees = 0; degrees < 360; degrees += 18) {
        const float a = static_cast<float>(degrees) * 0.0174532924f;
        circle.emplace_back(150.0f + 8.0f * std::cos(a), 100.0f + 8.0f * std::sin(a));
    }
    const std::vector<Point> cut = game::stampRotatedCopies(ring, circle, 0.0f, true);
    const int count = static_cast<int>(cut.size());
    // The probes lie 4 units inside the ring's edge on the right, top, left and bottom. Each falls
    // within the radius of 8 of one copy, so all four notches must be there.
    for (const Point& probe : {Point(146, 100), Point(100, 146), Point(54, 100), Point(100, 54)}) {
        EXPECT_FALSE(game::isPointInPolygon(cut.data(), count, probe.x, probe.y));
    }
    // This point is about 49.5 from the centre, just inside the ring and midway between two
    // notches, so it shows that the edge between them is kept.
    EXPECT_TRUE(game::isPointInPolygon(cut.data(), count, 135.0f, 135.0f));
    const std::vector<Point> added = game::stampRotatedCopies(ring, circle, 0.0f, false);
    // With the flag off the copies are joined on instead of cut away, so a point 4 units outside
    // the ring is now covered.
    EXPECT_TRUE(game::isPointInPolygon(added.data(), static_cast<int>(added.size()), 154.0f, 100.0f));
    EXPECT_GT(area(added), area(ring));
}

TEST(PartOutlinesTest, InnerRadiusOfAShapeAndOfTooFewPoints) {
    const std::vector<Point> square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    // The distance is measured to the corners: from (5, 5) to a corner is the root of 50, about
    // 7.07, while an edge is only 5 away.
    EXPECT_NEAR(game::polygonInnerRadius(square), std::sqrt(50.0f), 1e-4f);
    testing_support::LogCapture log;
    EXPECT_EQ(game::polygonInnerRadius({}), FLT_MAX);
    EXPECT_TRUE(log.contains("ERROR IN SHAPE"));
    PartBlueprint reactor = blueprintOf(game::UNIT_SHIP_PART_REACTOR, 256.0f);
    RandomGenerator random(1);
    // No base was built, so there is no outline to take the radii from. The builder reports
    // failure and leaves the rings empty.
    EXPECT_FALSE(reactor.buildReactorShape(random));
    EXPECT_TRUE(reactor.coreOuterRingA.empty());
}

TEST(PartOutlinesTest, EmptyShapeSetsRefuseThePart) {
    // The base sets are filled so that the kinds standing on a base get past it and fail at their
    // own set, the one named in the log.
    HandMadeShapes shapes(R"("part_base_corners": [[0, 0, 100, 0, 100, 80, 0, 80]],
                             "part_base_decors": [[0, 0, 10, 0, 10, 10]])");
    struct Case {
        int32_t unitType;
        const char* emptySet;
    };
    const Case cases[] = {
        {game::UNIT_SHIP_PART_TURRET_BASIC, "part_turret_top_corners"},
        {game::UNIT_SHIP_PART_TURRET_MISSILE, "part_missile_top_corner"},
        {game::UNIT_SHIP_PART_SHIELD_GENERATOR, "part_shield_generator_dish_top_corner"},
        {game::UNIT_SHIP_PART_ENGINE, "part_engine_top_corners"},
    };
    for (const Case& c : cases) {
        PartBlueprint part = blueprintOf(c.unitType, 128.0f);
        RandomGenerator random(2);
        testing_support::LogCapture log;
        EXPECT_FALSE(game::buildPartOutlines(part, random, shapes.library())) << c.unitType;
        EXPECT_TRUE(log.contains(std::string("EMPTY SHAPE SET: ") + c.emptySet)) << c.unitType;
        EXPECT_TRUE(part.turretShape.empty());
    }
    HandMadeShapes noBase("");
    PartBlueprint part = blueprintOf(game::UNIT_SHIP_PART_REACTOR, 256.0f);
    RandomGenerator random(2);
    EXPECT_FALSE(game::buildPartOutlines(part, random, noBase.library()));
    // The state still equals the seed, so an empty base set is found before the first value is
    // drawn.
    EXPECT_EQ(random.state(), 2u);
    EXPECT_TRUE(part.shape.empty());
    PartBlueprint unknown = blueprintOf(game::UNIT_SHIP_PART_RADAR, 128.0f);
    // A radar is refused even with the full shipped library, so the kind itself is the reason and
    // not a missing piece.
    EXPECT_FALSE(game::buildPartOutlines(unknown, random, shippedShapes()));
}

TEST(PartOutlinesTest, ShiftMovesEveryListButKeepsAttachPointAndRadii) {
    PartBlueprint part = blueprintOf(game::UNIT_SHIP_PART_REACTOR, 256.0f);
    RandomGenerator random(6);
    ASSERT_TRUE(game::buildPartOutlines(part, random, shippedShapes()));
    // A reactor has no engine lines of its own, so one is put in by hand to see that this list
    // moves as well: (3, 4) becomes (28, 29).
    part.engineLineGroups = {game::wrapOutlineAsLine({{1, 2}, {3, 4}})};
    const PartBlueprint before = part;
    game::shiftPartGeometry(part, 25.0f, 25.0f);
    EXPECT_EQ(part.shape[3], before.shape[3] + Point(25, 25));
    EXPECT_EQ(part.baseTriangles[0][2], before.baseTriangles[0][2] + Point(25, 25));
    EXPECT_EQ(part.insetShape[7], before.insetShape[7] + Point(25, 25));
    EXPECT_EQ(part.baseGlowLines[0].points[1], before.baseGlowLines[0].points[1] + Point(25, 25));
    EXPECT_EQ(part.coreInnerRingB[5], before.coreInnerRingB[5] + Point(25, 25));
    EXPECT_EQ(part.coreOuterTriangles[1][0], before.coreOuterTriangles[1][0] + Point(25, 25));
    EXPECT_FLOAT_EQ(part.coreInnerDots[4].x, before.coreInnerDots[4].x + 25.0f);
    // Dot and core radii are lengths and not positions, so a shift must leave them alone.
    EXPECT_FLOAT_EQ(part.coreInnerDots[4].radius, 5.0f);
    EXPECT_EQ(part.engineLineGroups[0][0].points[1], Point(28, 29));
    EXPECT_EQ(part.coreRadii, before.coreRadii);
    // The attach point already has the 25 pixels in it when it is built, so shifting it as well
    // would count them twice.
    EXPECT_EQ(part.barrelAttachPoint, before.barrelAttachPoint);
}
