/*
 * Checks how hull outlines for queens and enemy ships are put together from library pieces, and
 * where reactors, engines, doors and turrets go on them. An outline generator takes a width, a
 * strain, a random generator and a shape library, and returns an empty outline when it refuses;
 * the mount point functions then work on the finished outline. Box-shaped pieces give sizes that
 * can be worked out by hand, while the shipped pieces are tried over many seeds. Reactor, engine,
 * door and turret points carry an offset of 50 on both axes, which the tests take off before
 * comparing them with the hull; the centre line point has none.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "game/battle/EnemyStrain.h"
#include "game/graphics/EnemyShapeLibrary.h"
#include "game/graphics/HullOutlines.h"
#include "game/graphics/MountPoints.h"
#include "game/gui/PolygonCentroid.h"
#include "game/gui/PolygonHelpers.h"
#include "game/gui/PolylineGeometry.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using engine::Point;
using game::EnemyShapeLibrary;
using game::EnemyStrain;
using Outline = std::vector<Point>;

namespace {

// Starts inside out, so the first point sets both corners. Without points it stays that way.
struct Box {
    Point low{FLT_MAX, FLT_MAX};
    Point high{-FLT_MAX, -FLT_MAX};
};

Box boxOf(const Outline& points) {
    Box box;
    for (const Point& p : points) {
        // fmin and fmax return the other operand when one is NaN, so a NaN coordinate does not
        // show in the box.
        box.low = {std::fmin(box.low.x, p.x), std::fmin(box.low.y, p.y)};
        box.high = {std::fmax(box.high.x, p.x), std::fmax(box.high.y, p.y)};
    }
    return box;
}

int countOf(const Outline& o) { return static_cast<int>(o.size()); }

float distanceToOutline(const Outline& outline, Point p) {
    // The call needs somewhere to put the nearest point; only the distance it returns is used
    // here.
    Point nearest;
    return game::nearestPointOnPolyline(outline.data(), countOf(outline), false, p, nearest);
}

bool inside(const Outline& outline, Point p) { return game::isPointInPolygon(outline.data(), countOf(outline), p.x, p.y); }

// Rectangular pieces: a 100 x 100 top, a 100 x 130 bottom, a 40 x 60 wing.
const char* const boxPieces = R"({
    "queen_tops_attack": [[0, 0, 100, 0, 100, 100, 0, 100]],
    "queen_bottoms_attack": [[0, 0, 100, 0, 100, 130, 0, 130]],
    "queen_wings_attack": [[0, 0, 40, 0, 40, 60, 0, 60]],
    "enemy_hull_tops_light": [[0, 0, 30, 0, 30, 50, 0, 50]],
    "enemy_hull_bottoms_light": [[0, 0, 30, 0, 30, 130, 0, 130]],
    "enemy_wings_light": [[0, 0, 30, 0, 30, 20, 0, 20]],
    "enemy_hull_tops_heavy": [[0, 0, 60, 0, 60, 60, 0, 60]],
    "enemy_hull_bottoms_heavy": [[0, 0, 60, 0, 60, 130, 0, 130]],
    "enemy_wings_heavy": [[0, 0, 20, 0, 20, 30, 0, 30]],
    "enemy_hull_tops_supply": [[0, 0, 60, 0, 60, 60, 0, 60]],
    "enemy_hull_bottoms_supply": [[0, 0, 60, 0, 60, 130, 0, 130]],
    "enemy_wings_supply": [[0, 0, 10, 0, 10, 20, 0, 20]]
})";

// Offers the same tests two libraries: the boxes above, for exact sizes, and the shipped shapes,
// for real ones.
class HullOutlinesTest : public testing::Test {
protected:
    HullOutlinesTest()
        : boxes_(dir_.write("boxes.shp", boxPieces)),
          shipped_(std::string(TESSARY_SOURCE_ASSETS) + "/enemy_shapes.shp") {}

    // Changes the strain in place and returns the same object, so it can be set up inside a call.
    // It takes a named strain, not a temporary.
    static EnemyStrain& withClass(EnemyStrain& strain, int enemyClass) {
        strain.enemyClass = enemyClass;
        return strain;
    }

    // Must stay declared before boxes_: members are built in this order, and boxes_ is built from
    // a file written through dir_.
    testing_support::TempDir dir_;
    EnemyShapeLibrary boxes_;
    EnemyShapeLibrary shipped_;
};

}  // namespace

// The last argument picks the side: false looks for the leftmost upright edge, true for the
// rightmost. The result is the midpoint of that edge.
TEST(VerticalEdgeTest, FindsTheOutermostUprightEdge) {
    const Outline square = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
    EXPECT_EQ(game::findVerticalEdgeMidpoint(square.data(), 4, false), Point(0, 5));
    EXPECT_EQ(game::findVerticalEdgeMidpoint(square.data(), 4, true), Point(10, 5));

    // Upright edges at mean x 3.00 (short) and 3.05 (long): met in this order
    // the longer wins; met the other way round the one at 3.00 does.
    const Outline shortFirst = {{3, 0}, {3, 2}, {30, 40}, {3.05f, 40}, {3.05f, 20}, {40, 10}};
    // The edge at 3.05 is 20 long and the one at 3.00 only 2. A nearly equal x gives way to
    // length, but an edge further out replaces the one held whatever its length, so the order of
    // the points matters.
    EXPECT_EQ(game::findVerticalEdgeMidpoint(shortFirst.data(), 6, false), Point(3.05f, 30));
    const Outline longFirst = {{3.05f, 20}, {3.05f, 40}, {30, 40}, {3, 2}, {3, 0}, {40, 10}};
    EXPECT_EQ(game::findVerticalEdgeMidpoint(longFirst.data(), 6, false), Point(3, 1));

    // Within one degree of upright counts; a triangle has no upright edge.
    const Outline leaning = {{0, 0}, {0.1f, 20}, {30, 20}, {30, 0}};
    // The left edge leans 0.1 over a height of 20, about 0.29 degrees, and its midpoint is (0.05,
    // 10).
    EXPECT_EQ(game::findVerticalEdgeMidpoint(leaning.data(), 4, false), Point(0.05f, 10));
    const Outline triangle = {{0, 0}, {10, 10}, {20, 0}};
    // No upright edge also yields (0, 0), so the value alone cannot tell a caller that none was
    // found.
    EXPECT_EQ(game::findVerticalEdgeMidpoint(triangle.data(), 3, false), Point(0, 0));
    EXPECT_EQ(game::findVerticalEdgeMidpoint(triangle.data(), 3, true), Point(0, 0));

    testing_support::LogCapture log;
    // The count passed is 2 although the outline has four points: too few points for a polygon are
    // logged and answered with (0, 0).
    EXPECT_EQ(game::findVerticalEdgeMidpoint(square.data(), 2, true), Point(0, 0));
    EXPECT_TRUE(log.contains("ERROR IN EDGE FIND FUNCTION"));
}

TEST_F(HullOutlinesTest, QueenHullsSpanTheTargetWidth) {
    // Width and the corner at (0, 0) have to hold for both libraries, whatever pieces the
    // generator picks.
    for (const EnemyShapeLibrary* shapes : {&boxes_, &shipped_}) {
        for (int enemyClass : {0, 5, 8}) {
            EnemyStrain strain;
            engine::RandomGenerator random(3);
            const Outline hull = game::queenHullOutline(800, withClass(strain, enemyClass), random, *shapes);
            ASSERT_GE(hull.size(), 4u);
            const Box box = boxOf(hull);
            EXPECT_NEAR(box.low.x, 0.0f, 0.01f);
            EXPECT_NEAR(box.high.x, 800.0f, 0.01f);
            EXPECT_NEAR(box.low.y, 0.0f, 0.01f);
        }
    }
    // Rectangles: a 196 x 224 hull with 38 x 57 wings centred on its sides,
    // 235 wide in all.
    EnemyStrain strain;
    engine::RandomGenerator random(1);
    // Half of each 38 wide wing stands out, so the pieces span 196 + 19 + 19 = 234. Asking for 235
    // keeps the scale close to 1, and the height stays within 1 of 224.
    const Box box = boxOf(game::queenHullOutline(235, withClass(strain, 5), random, boxes_));
    EXPECT_NEAR(box.high.y, 224.0f, 1.0f);
}

TEST_F(HullOutlinesTest, EnemyHullsSpanTheirClassWidth) {
    const struct {
        int enemyClass;
        float share;
    } classes[] = {{0, 1.0f}, {1, 1.0f}, {2, 0.75f}};
    // The supply class fills three quarters of the width asked for: 67.5 for 90 and 315 for 420.
    for (const EnemyShapeLibrary* shapes : {&boxes_, &shipped_}) {
        for (const auto& c : classes) {
            for (int width : {90, 420}) {
                EnemyStrain strain;
                engine::RandomGenerator random(11);
                const Outline hull = game::strainHullOutline(width, withClass(strain, c.enemyClass), random, *shapes);
                ASSERT_GE(hull.size(), 4u) << c.enemyClass;
                const Box box = boxOf(hull);
                EXPECT_NEAR(box.low.x, 0.0f, 0.01f);
                EXPECT_NEAR(box.low.y, 0.0f, 0.01f);
                EXPECT_NEAR(box.high.x, static_cast<float>(width) * c.share, 0.01f) << c.enemyClass;
            }
        }
    }
    // Light and heavy wings reach outside the hull; supply bays are cut into it.
    EnemyStrain light;
    engine::RandomGenerator random(5);
    const Outline winged = game::strainHullOutline(100, withClass(light, 0), random, boxes_);
    EnemyStrain supply;
    const Outline bays = game::strainHullOutline(100, withClass(supply, 2), random, boxes_);
    // The light box hull is 56 x 174 and its 75 x 50 wings widen it; the
    // supply hull is 116 x 184 and its bays keep its outline.
    EXPECT_LT(boxOf(winged).high.y / boxOf(winged).high.x, 174.0f / 56.0f - 0.5f);
    EXPECT_NEAR(boxOf(bays).high.y / boxOf(bays).high.x, 184.0f / 116.0f, 0.01f);
    // 0.75 * 100 is the width of the supply hull, so the right side is the area of its full box,
    // and a smaller area means that the bays were cut out.
    EXPECT_LT(game::polygonArea(bays.data(), countOf(bays)), 0.75f * 100.0f * boxOf(bays).high.y);
}

TEST_F(HullOutlinesTest, EmptySetsRefuseGenerationNamingTheSet) {
    testing_support::TempDir dir;
    EnemyShapeLibrary partial(dir.write("partial.shp", R"({"enemy_hull_tops_light": [[0, 0, 1, 0, 1, 1]]})"));
    EnemyShapeLibrary none(dir.file("missing.shp"));
    engine::RandomGenerator random(9);
    testing_support::LogCapture log;
    EnemyStrain light;
    // The library has light tops and nothing else. Both missing sets are named, so the check does
    // not stop at the first one.
    EXPECT_TRUE(game::strainHullOutline(100, withClass(light, 0), random, partial).empty());
    EXPECT_TRUE(log.contains("EMPTY SHAPE SET: enemy_hull_bottoms_light"));
    EXPECT_TRUE(log.contains("EMPTY SHAPE SET: enemy_wings_light"));
    EnemyStrain queen;
    EXPECT_TRUE(game::queenHullOutline(1400, withClass(queen, 6), random, none).empty());
    EXPECT_TRUE(log.contains("EMPTY SHAPE SET: queen_tops_attack"));
    // The state still equals the seed, so the two refused calls above drew no random numbers.
    EXPECT_EQ(random.state(), 9u);
    EnemyStrain odd;
    // Class 7 is refused here although boxes_ has every piece, because strainHullOutline does not
    // know that class.
    EXPECT_TRUE(game::strainHullOutline(100, withClass(odd, 7), random, boxes_).empty());
    EXPECT_TRUE(log.contains("UNKNOWN ENEMY CLASS 7"));
    // A zero-area hull cannot be scaled: no NaN points.
    EnemyShapeLibrary flat(dir.write("flat.shp", R"({"queen_tops_attack": [[0, 0, 5, 0, 9, 0]],
        "queen_bottoms_attack": [[0, 0, 5, 0, 9, 0]], "queen_wings_attack": [[0, 0, 5, 0, 9, 0]]})"));
    // All three queen sets hold a shape here, so the refusal comes from their geometry and not
    // from an empty set. Their points lie on one line, y = 0.
    EnemyStrain flatQueen;
    EXPECT_TRUE(game::queenHullOutline(1400, withClass(flatQueen, 5), random, flat).empty());
}

TEST_F(HullOutlinesTest, SameSeedSameHull) {
    for (int enemyClass : {0, 1, 2}) {
        // Each run gets its own strain and generator, so nothing carries over from the first to
        // the second. The points are compared exactly, without a tolerance.
        EnemyStrain a;
        EnemyStrain b;
        engine::RandomGenerator first(77);
        engine::RandomGenerator second(77);
        EXPECT_EQ(game::strainHullOutline(300, withClass(a, enemyClass), first, shipped_),
                  game::strainHullOutline(300, withClass(b, enemyClass), second, shipped_));
    }
}

TEST(MountPointsTest, ReactorEngineAndCentreLineOfASquare) {
    const Outline square = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    // The centroid (50, 50) plus the offset gives (100, 100) for the reactor, and the middle of
    // the bottom edge (50, 0) gives (100, 50) for the engine.
    EXPECT_EQ(game::reactorPoints(square), (Outline{{100, 100}}));
    EXPECT_EQ(game::enginePoints(square), (Outline{{100, 50}}));
    EXPECT_EQ(game::centreLineMountPoint(square), Point(50, 50));

    EnemyStrain ship;
    ship.unitType = 10;
    ship.turretCount = 1;
    ship.outline = square;
    // The outline must be set before this call, since the turret is placed on it: the centre line
    // point (50, 50) plus the offset of 50.
    game::placeTurrets(ship);
    ASSERT_EQ(ship.turretPlacements.size(), 1u);
    EXPECT_EQ(ship.turretPlacements[0].partId, 0);
    EXPECT_EQ(Point(ship.turretPlacements[0].x, ship.turretPlacements[0].y), Point(100, 100));
    EXPECT_EQ(ship.designParts.size(), 1u);
}

TEST(MountPointsTest, QueenTurretsSitOnOneLineAtTheirSpacing) {
    // A 1600 x 1600 queen: centroid (800, 800), top crossing at 1600, so the
    // turret line lies at (1600 + 800 + 370) / 2 = 1385.
    const Outline hull = {{0, 0}, {1600, 0}, {1600, 1600}, {0, 1600}};
    // The xs include the offset, so 850 is the centre line. Two turrets stand 135 to either side
    // of it, three stand 300 apart with the middle one first, and a count of four places none. The
    // order matters because the loop compares by index.
    const struct {
        int turrets;
        std::vector<float> xs;
    } cases[] = {{1, {850}}, {2, {985, 715}}, {3, {850, 550, 1150}}, {4, {}}};
    for (const auto& c : cases) {
        EnemyStrain queen;
        queen.unitType = 22;
        queen.turretCount = c.turrets;
        queen.outline = hull;
        game::placeTurrets(queen);
        ASSERT_EQ(queen.turretPlacements.size(), c.xs.size()) << c.turrets;
        for (std::size_t i = 0; i < c.xs.size(); ++i) {
            EXPECT_EQ(queen.turretPlacements[i].partId, 1);
            EXPECT_FLOAT_EQ(queen.turretPlacements[i].x, c.xs[i]);
            EXPECT_FLOAT_EQ(queen.turretPlacements[i].y, 1385.0f + 50.0f);
        }
    }
}

TEST(MountPointsTest, DoorsForEachChildStrainCount) {
    const Outline hull = {{0, 0}, {2000, 0}, {2000, 2000}, {0, 2000}};
    // The number of doors is not in step with the number of child strains: two and three both give
    // 3 doors, four gives 5, and five falls back to the rear door alone.
    const struct {
        int children;
        std::size_t doors;
    } cases[] = {{2, 3}, {3, 3}, {4, 5}, {5, 1}, {1, 1}};
    for (const auto& c : cases) {
        EnemyStrain queen;
        queen.childStrainCount = c.children;
        const Outline doors = game::doorPoints(hull, queen);
        ASSERT_EQ(doors.size(), c.doors) << c.children;
        // The rear door straight below the centroid, 450 inside.
        EXPECT_EQ(doors[0], Point(1050, 500));
        for (std::size_t i = 1; i < doors.size(); ++i) {
            // The other doors need only half the room of the rear one, 225 instead of 450.
            EXPECT_GE(distanceToOutline(hull, doors[i] - Point(50, 50)), 225.0f);
        }
    }
}

TEST(MountPointsTest, ADoorWalksAtMostFiveThousandStepsIntoItsHull) {
    // A strip 100 wide never leaves 450 units of room, and at this height a
    // step of 10 no longer moves a float: the walk once went on for ever.
    const Outline strip = {{0, 0}, {100, 0}, {100, 1.0e9f}, {0, 1.0e9f}};
    EnemyStrain queen;
    queen.childStrainCount = 1;
    testing_support::LogCapture log;
    const Outline doors = game::doorPoints(strip, queen);
    // Running out of steps still returns the door, with finite coordinates, and logs that no room
    // was found.
    ASSERT_EQ(doors.size(), 1u);
    EXPECT_TRUE(std::isfinite(doors[0].x) && std::isfinite(doors[0].y));
    EXPECT_TRUE(log.contains("QUEEN DOOR 0: NO ROOM FOUND WITHIN 5000 STEPS"));
}

TEST_F(HullOutlinesTest, PiecesThatThrowTheHullBeyondAUnitAreRefused) {
    // Pieces 1 unit wide and 20000 tall: scaled to a queen's width the hull
    // would stand some 1e8 units tall.
    const char* const pieces = R"({
        "queen_tops_attack": [[0, 0, 1, 0, 1, 20000, 0, 20000]],
        "queen_bottoms_attack": [[0, 0, 1, 0, 1, 20000, 0, 20000]],
        "queen_wings_attack": [[0, 0, 1, 0, 1, 1, 0, 1]]
    })";
    const EnemyShapeLibrary tall(dir_.write("tall.shp", pieces));
    EnemyStrain strain;
    engine::RandomGenerator random(3);
    testing_support::LogCapture log;
    // The width must grow 3200 times or nearly so, and the height grows with it.
    EXPECT_TRUE(game::queenHullOutline(3200, withClass(strain, 5), random, tall).empty());
    EXPECT_TRUE(log.contains("IS LARGER THAN A UNIT CAN BE; NO HULL GENERATED")) << pieces;

    // Numbers beyond any unit are held to the unit coordinates as the file is read.
    testing_support::LogCapture reading;
    const EnemyShapeLibrary wild(dir_.write("wild.shp", R"({"queen_tops_attack": [[0, 0, 1e30, 0, 1e30, -1e300, 0, 5]]})"));
    const game::ShapeSet& tops = wild.set(EnemyShapeLibrary::FirstQueen, EnemyShapeLibrary::Tops);
    ASSERT_EQ(tops.size(), 1u);
    // 1e30 twice and -1e300 are the three values reported. The last is beyond the range of a
    // float, yet it too ends at the limit, and the values within range stay as written.
    EXPECT_EQ(tops[0], (Outline{{0, 0}, {20000, 0}, {20000, -20000}, {0, 5}}));
    // One line each time the member is read (both queen kinds read it).
    EXPECT_EQ(reading.count("SHAPE 0 OF queen_tops_attack: 3 VALUES OUTSIDE -20000 TO 20000"), 2);
}

// Every queen and enemy ship the shipped pieces can make is a single simple
// outline, exactly as wide as asked, with its doors, reactor and turrets
// inside it: the doors at their distances from the hull's edge.
TEST_F(HullOutlinesTest, ShippedPiecesMakeSoundHulls) {
    // Forty seeds at two widths make 80 queens, and three classes at two widths make 240 ships.
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        for (int width : {1400, 3200}) {
            SCOPED_TRACE("queen seed " + std::to_string(seed) + " width " + std::to_string(width));
            EnemyStrain queen;
            queen.unitType = 22;
            // The seed also picks the queen: seed 7 gives class 8, three child strains and two
            // turrets. Classes go round in fours and the other two in threes, so twelve seeds
            // cover every pairing of class and turret count.
            queen.enemyClass = 5 + static_cast<int>(seed % 4);
            queen.childStrainCount = 2 + static_cast<int>(seed % 3);
            queen.turretCount = 1 + static_cast<int>(seed % 3);
            engine::RandomGenerator random(seed);
            queen.outline = game::queenHullOutline(width, queen, random, shipped_);
            ASSERT_GE(queen.outline.size(), 3u);
            // An empty triangulation stands for an outline that is not a simple polygon.
            EXPECT_FALSE(game::triangulateOutline(queen.outline).empty());
            EXPECT_NEAR(boxOf(queen.outline).high.x, static_cast<float>(width), 0.05f);
            const Point margin{50, 50};
            EXPECT_TRUE(inside(queen.outline, game::reactorPoints(queen.outline)[0] - margin));
            const Outline doors = game::doorPoints(queen.outline, queen);
            for (std::size_t i = 0; i < doors.size(); ++i) {
                const Point door = doors[i] - margin;
                EXPECT_TRUE(inside(queen.outline, door)) << "door " << i;
                // The first door is the rear one and needs 450 units to the nearest edge; the
                // others need 225.
                EXPECT_GE(distanceToOutline(queen.outline, door), i == 0 ? 450.0f : 225.0f);
            }
            game::placeTurrets(queen);
            // The count is checked before the loop, which would pass without a word if no turret
            // had been placed.
            ASSERT_EQ(queen.turretPlacements.size(), static_cast<std::size_t>(queen.turretCount));
            for (const game::StrainPart& turret : queen.turretPlacements) {
                const Point at = Point(turret.x, turret.y) - margin;
                EXPECT_TRUE(inside(queen.outline, at));
                EXPECT_GE(distanceToOutline(queen.outline, at), 30.0f);
            }
        }
        for (int enemyClass : {0, 1, 2}) {
            for (int width : {90, 420}) {
                SCOPED_TRACE("class " + std::to_string(enemyClass) + " seed " + std::to_string(seed));
                EnemyStrain ship;
                ship.unitType = 10;
                ship.turretCount = 1;
                ship.enemyClass = enemyClass;
                // Ships use seeds 7, 14 and so on up to 280, the same one for all three classes
                // and both widths of a round.
                engine::RandomGenerator random(seed * 7);
                ship.outline = game::strainHullOutline(width, ship, random, shipped_);
                ASSERT_GE(ship.outline.size(), 3u);
                EXPECT_FALSE(game::triangulateOutline(ship.outline).empty());
                // This point comes without the offset, so nothing is taken off before the test.
                EXPECT_TRUE(inside(ship.outline, game::centreLineMountPoint(ship.outline)));
                // The engine belongs on the outline itself, not inside it, and in the lowest
                // quarter of the hull's height; hence a largest distance here instead of a
                // smallest one.
                const Point engine = game::enginePoints(ship.outline)[0] - Point(50, 50);
                EXPECT_LT(distanceToOutline(ship.outline, engine), 0.1f);
                EXPECT_LT(engine.y, boxOf(ship.outline).high.y * 0.25f);
            }
        }
    }
}
