/*
 * Checks how part and unit outlines are read from JSON, from single number lists up to the shipped
 * shape file. Lists of numbers become polygons by pairing values as x and y; PartShapeLibrary
 * gathers such polygons into named sets, and readUnitShape() reads one outline with its drawing
 * attributes. Malformed input is expected to leave a shape, a point or a whole set out and to
 * write a log line, so many tests compare both the result and the captured log. The last test
 * measures the real asset file against geometric limits instead of using made-up data.
 */
#include <gtest/gtest.h>

#include <json/value.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/catalogue/PartShapeLibrary.h"
#include "game/catalogue/ShapeList.h"
#include "game/graphics/UnitShape.h"
#include "game/gui/PolygonCentroid.h"
#include "game/gui/PolygonHelpers.h"
#include "game/shell/JsonIo.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using engine::Point;
using game::PartShapeLibrary;
using game::ShapeSet;

namespace {

// Uses EXPECT because ASSERT cannot return from a function with a result. After a failed parse the
// test therefore goes on with whatever root holds, and the trace shows the text.
Json::Value parsed(const std::string& text) {
    Json::Value root;
    EXPECT_TRUE(game::parseJson(text, root)) << text;
    return root;
}

std::size_t lineIndex(const testing_support::LogCapture& log, const std::string& fragment) {
    const auto& lines = log.lines();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find(fragment) != std::string::npos) {
            return i;
        }
    }
    // Not found counts as later than every line. In the EXPECT_LT checks the left fragment must
    // therefore be present for the comparison to hold.
    return lines.size();
}

}  // namespace

TEST(ShapeListTest, ReadsPolygonsFromFlatNumberLists) {
    struct Case {
        const char* what;
        const char* json;
        ShapeSet expected;
    };
    // A null in the outer list adds nothing, but the 5 and the empty list each add an empty
    // polygon, so the first case yields three entries. Inside a polygon null counts as 0 and keeps
    // its place: true, null, false, 2.5 becomes (1, 0) and (0, 2.5).
    const std::vector<Case> cases = {
        {"nulls skipped, non-lists empty", "[[1, 2, 3, 4], null, 5, []]", {{{1, 2}, {3, 4}}, {}, {}}},
        {"odd count pairs with y 0", "[[1, 2, 3]]", {{{1, 2}, {3, 0}}}},
        {"booleans and nulls inside", "[[true, null, false, 2.5]]", {{{1, 0}, {0, 2.5f}}}},
        {"object members in name order", R"({"b": [1, 1], "a": [2, 2]})", {{{2, 2}}, {{1, 1}}}},
        {"not a list", "17", {}},
        {"empty", "[]", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(game::readShapeList(parsed(c.json), "test"), c.expected);
    }
}

TEST(ShapeListTest, WrongTypesAreLoggedAndLeftOut) {
    testing_support::LogCapture log;
    // One bad value drops its whole polygon, so only the third entry survives and moves to index 0
    // of the set. The log lines count positions in the JSON list, which is why they name shapes 0,
    // 1 and 3.
    const ShapeSet set =
        game::readShapeList(parsed(R"([[0, 0, "x", 1], {"a": 1}, [0, 0, 4, 0, 4, 4], [[1], 2]])"), "part_base_corners");
    ASSERT_EQ(set.size(), 1u);
    EXPECT_EQ(set[0], (std::vector<Point>{{0, 0}, {4, 0}, {4, 4}}));
    EXPECT_TRUE(log.contains("SHAPE 0 OF part_base_corners: VALUE 2 IS NOT A NUMBER"));
    EXPECT_TRUE(log.contains("SHAPE 1 OF part_base_corners IS AN OBJECT"));
    EXPECT_TRUE(log.contains("SHAPE 3 OF part_base_corners: VALUE 0 IS NOT A NUMBER"));
}

TEST(ShapeListTest, RandomShapeRefusesAnEmptySetWithoutDrawing) {
    engine::RandomGenerator random(5);
    testing_support::LogCapture log;
    EXPECT_EQ(game::randomShape({}, "part_engine_top_corners", random), nullptr);
    EXPECT_TRUE(log.contains("EMPTY SHAPE SET: part_engine_top_corners"));
    // The state still equals the seed, so a refused draw does not shift the random sequence that
    // later draws depend on.
    EXPECT_EQ(random.state(), 5u);
    const ShapeSet set = {{{0, 0}}, {{1, 1}}, {{2, 2}}};
    // A second generator with the same seed predicts the pick: one draw, modulo the three shapes.
    // Comparing addresses shows that the result points into the caller's set, which must outlive
    // it.
    engine::RandomGenerator same(5);
    const int expected = same.next() % 3;
    EXPECT_EQ(game::randomShape(set, "three", random), &set[static_cast<std::size_t>(expected)]);
}

TEST(PartShapeLibraryTest, ReadsTheTwelveSetsAndLogsTheFirstEight) {
    testing_support::TempDir dir;
    // The file names only three of the sets and adds an unknown member whose value is not a list;
    // neither may make the parse fail.
    const std::string path = dir.write("PART_SHAPES.json", R"(// comments are allowed
        {"part_base_decors": [[0, 0, 1, 1]], "part_base_corners": [[0, 0, 2, 0, 2, 2], [5, 5]],
         "part_engine_bottom_corners": [[9, 9, 8, 8, 7, 7]], "unknown": 3})");
    testing_support::LogCapture log;
    const PartShapeLibrary library(path);
    EXPECT_TRUE(library.parsed());
    EXPECT_EQ(library.set(PartShapeLibrary::BaseCornerShapes).size(), 2u);
    EXPECT_EQ(library.set(PartShapeLibrary::BaseDecorShapes).size(), 1u);
    EXPECT_EQ(library.set(PartShapeLibrary::EngineBottomCornerShapes).size(), 1u);
    EXPECT_TRUE(library.set(PartShapeLibrary::TurretTopCornerShapes).empty());

    // Order matters here: path first, then the verdict, then the sets. The corner set is logged
    // before the decor set although the file lists them the other way round, so the order comes
    // from the library and not from the JSON.
    EXPECT_LT(lineIndex(log, "READ PART SHAPES: " + path), lineIndex(log, "VALID PART SHAPES JSON"));
    EXPECT_LT(lineIndex(log, "VALID PART SHAPES JSON"), lineIndex(log, "BASE_CORNER_SHAPES"));
    EXPECT_LT(lineIndex(log, "BASE_CORNER_SHAPES"), lineIndex(log, "BASE_DECOR_SHAPES"));
    EXPECT_LT(lineIndex(log, "BASE_CORNER_SHAPES"), lineIndex(log, "P X: 2.000000 Y: 2.000000"));
    EXPECT_TRUE(log.contains("TURRET_MISSILE_BOTTOM_CORNER_SHAPES"));
    // The dish and engine sets are read but not logged; the engine polygon starting at (9, 9) was
    // found above, yet its points must not appear.
    EXPECT_FALSE(log.contains("DISH"));
    EXPECT_FALSE(log.contains("P X: 9.000000"));
    EXPECT_STREQ(PartShapeLibrary::memberName(PartShapeLibrary::ShieldDishTopCornerShapes),
                 "part_shield_generator_dish_top_corner");
}

TEST(PartShapeLibraryTest, MissingOrBrokenFilesLeaveEverySetEmpty) {
    testing_support::TempDir dir;
    // Three ways to fail: no file, JSON cut off in the middle, and well-formed JSON whose top
    // level is a list where an object is needed. All three must give the same log lines and the
    // same empty library.
    const std::string files[] = {dir.file("missing.json"), dir.write("broken.json", "{\"part_base_corners\": [[1,"),
                                 dir.write("array.json", "[[1, 2, 3]]")};
    for (const std::string& path : files) {
        SCOPED_TRACE(path);
        testing_support::LogCapture log;
        const PartShapeLibrary library(path);
        EXPECT_FALSE(library.parsed());
        EXPECT_TRUE(log.contains("READ PART SHAPES: " + path));
        EXPECT_TRUE(log.contains("ERROR IN PARSING PART SHAPES JSON"));
        for (int i = 0; i < PartShapeLibrary::SetCount; ++i) {
            EXPECT_TRUE(library.set(static_cast<PartShapeLibrary::SetIndex>(i)).empty());
        }
    }
}

TEST(UnitShapeTest, ReadsOneShapeOfTheUnitShapeFile) {
    const Json::Value root = parsed(R"({
        "UNIT_ENEMY_BULLET": {"name": "spore", "symmetric": true, "points": [0, 0, 10, 0, 10, 10, 4],
                              "color": [255, 50, 300], "gradient_width": 2, "glow": true, "line_width": 3,
                              "glow_type": 1},
        "UNIT_FRIENDLY_BULLET": {"points": [0, 0, "a", 1, 5, 5], "color": "red", "glow": 4.5}})");
    const game::UnitShape enemy = game::readUnitShape(root, "UNIT_ENEMY_BULLET");
    EXPECT_EQ(enemy.name, "spore");
    EXPECT_TRUE(enemy.symmetric);
    // Seven numbers make four points, since the lone 4 at the end is paired with y 0.
    EXPECT_EQ(enemy.points, (std::vector<Point>{{0, 0}, {10, 0}, {10, 10}, {4, 0}}));
    // Colour channels keep only their low eight bits, so 300 becomes 44 instead of being limited
    // to 255.
    EXPECT_EQ(enemy.color, (engine::RgbColor{255, 50, 300 & 0xff}));
    EXPECT_EQ(enemy.gradientWidth, 2);
    EXPECT_TRUE(enemy.glow);
    EXPECT_EQ(enemy.lineWidth, 3);
    EXPECT_EQ(enemy.glowType, 1);

    testing_support::LogCapture log;
    const game::UnitShape friendly = game::readUnitShape(root, "UNIT_FRIENDLY_BULLET");
    // Only the pair holding the bad value is lost, (a, 1), unlike readShapeList(), which drops the
    // whole polygon.
    EXPECT_EQ(friendly.points, (std::vector<Point>{{0, 0}, {5, 5}}));
    // A colour that is not a list falls back to black, and the number 4.5 does not count as true
    // for the glow.
    EXPECT_EQ(friendly.color, (engine::RgbColor{0, 0, 0}));
    EXPECT_FALSE(friendly.glow);
    EXPECT_TRUE(log.contains("POINT VALUE 2 IS NOT A NUMBER"));
    EXPECT_TRUE(log.contains("\"color\""));

    // A missing member, or a null root, yields a shape without points instead of an error, so
    // callers have to expect an empty outline.
    const game::UnitShape missing = game::readUnitShape(root, "UNIT_MISSILE_FRIENDLY");
    EXPECT_TRUE(missing.points.empty());
    EXPECT_EQ(missing.color, (engine::RgbColor{0, 0, 0}));
    EXPECT_TRUE(game::readUnitShape(Json::Value(), "UNIT_ENEMY_BULLET").points.empty());
}

// The shipped pieces follow the placement rules the part outline builders
// assume, so every generated part joins up.
TEST(PartShapeLibraryTest, ShippedShapesFollowTheirPlacementRules) {
    // Reads the asset from the source tree through a path fixed at compile time, so editing the
    // shape file can fail this test without any code change.
    const PartShapeLibrary library(std::string(TESSARY_SOURCE_ASSETS) + "/PART_SHAPES.json");
    ASSERT_TRUE(library.parsed());
    struct Rule {
        PartShapeLibrary::SetIndex set;
        float axisX;         // the centre line every half reaches (0: none)
        float reachY;        // a bottom must reach at least this high (0: none)
    };
    const Rule rules[] = {
        {PartShapeLibrary::BaseDecorShapes, 0, 0},
        {PartShapeLibrary::BaseCornerShapes, 130, 0},
        {PartShapeLibrary::TurretTopCornerShapes, 100, 0},
        {PartShapeLibrary::TurretBottomCornerShapes, 100, 124},
        {PartShapeLibrary::LaserTurretTopCornerShapes, 100, 0},
        {PartShapeLibrary::LaserTurretBottomCornerShapes, 100, 124},
        {PartShapeLibrary::MissileTurretTopCornerShapes, 100, 0},
        {PartShapeLibrary::MissileTurretBottomCornerShapes, 100, 124},
        {PartShapeLibrary::ShieldDishTopCornerShapes, 100, 0},
        {PartShapeLibrary::ShieldDishBottomCornerShapes, 100, 124},
        {PartShapeLibrary::EngineTopCornerShapes, 69, 0},
        {PartShapeLibrary::EngineBottomCornerShapes, 69, 118},
    };
    for (const Rule& rule : rules) {
        const ShapeSet& set = library.set(rule.set);
        SCOPED_TRACE(PartShapeLibrary::memberName(rule.set));
        EXPECT_GE(set.size(), 4u) << "too few members to vary";
        for (std::size_t i = 0; i < set.size(); ++i) {
            SCOPED_TRACE(i);
            const std::vector<Point>& polygon = set[i];
            // An assertion, because a polygon with fewer than three points has no area or outline
            // for the checks below to measure.
            ASSERT_GE(polygon.size(), 3u);
            EXPECT_FALSE(game::triangulateOutline(polygon).empty()) << "not a simple polygon";
            const Point low = game::polygonMinCorner(polygon.data(), static_cast<int>(polygon.size()));
            // Starts far below any usable coordinate, so the first point replaces it even when its
            // values are negative.
            float highX = -1e9f;
            float highY = -1e9f;
            double twiceArea = 0.0;
            for (std::size_t k = 0; k < polygon.size(); ++k) {
                const Point& a = polygon[k];
                // The modulo joins the last point back to the first, closing the outline.
                const Point& b = polygon[(k + 1) % polygon.size()];
                // The shoelace sum, in double so that large products do not lose digits. For (0,
                // 0), (4, 0), (4, 4) it is 0 + 16 + 0 = 16, twice the area of 8. With y pointing
                // up, a positive sum means counter-clockwise, and listing the same points
                // backwards gives -16.
                twiceArea += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
                highX = std::max(highX, a.x);
                highY = std::max(highY, a.y);
            }
            EXPECT_GT(twiceArea, 0.0) << "not counter-clockwise";
            if (rule.axisX > 0) {
                // Equality in both directions: a half that stops short leaves a gap at the centre
                // line, and one that goes past it overlaps its counterpart.
                EXPECT_FLOAT_EQ(highX, rule.axisX);
            }
            if (rule.reachY > 0) {
                // Only a lower limit, so a bottom piece may extend further up than this.
                EXPECT_GE(highY, rule.reachY);
            }
            if (rule.set == PartShapeLibrary::BaseCornerShapes) {
                // Base corners fill the height from 0 to 130 exactly, and the axis rule above also
                // holds their right edge at 130.
                EXPECT_FLOAT_EQ(low.y, 0.0f);
                EXPECT_FLOAT_EQ(highY, 130.0f);
            }
            if (rule.set == PartShapeLibrary::BaseDecorShapes) {
                // Across the corner's top edge even when scaled and lowered.
                EXPECT_LT(low.y, 118.0f);
                EXPECT_GT(highY, 145.0f);
            }
        }
    }
}
