/*
 * Runs the data check over temporary copies of the shipped assets and compares its return value
 * and log with what the state of the files calls for. An untouched copy must return 0; the same
 * copy is then damaged in many files at once, and a single run must return 1 and log a line for
 * each expected fault. A part balance cut in half gets a copy of its own, since the other test
 * needs that file to parse.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/platform/GamePath.h"
#include "game/app/DataCheck.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using namespace game;
namespace fs = std::filesystem;

TEST(DataCheckTest, ShippedAssetsPassAndEachKindOfDamageIsReported) {
    testing_support::TempDir dir;
    fs::copy(TESSARY_ASSETS_DIR, dir.path(), fs::copy_options::recursive);
    {
        testing_support::LogCapture capture;
        EXPECT_EQ(runDataCheck(dir.path()), 0);
        EXPECT_TRUE(capture.contains("DATA CHECK PASSED"));
    }

    fs::remove(dir.file("futurism_16p.png"));
    dir.write("bullet_hit_2.plist", "<plist><dict><key>particleLifespan</key><real>0</real></dict></plist>");
    dir.write("enemy_ship_exp.plist",
              "<plist><dict><key>particleLifespan</key><real>1</real>"
              "<key>textureFileName</key><string>../particle_glow.png</string></dict></plist>");
    dir.write("BALANCE/DIFFICULTY.json", "{ \"START_FUEL_CAP\" : 10 }");
    // The part balance with a value of the wrong type and a reversed range.
    std::string parts = dir.read("BALANCE/SHIP_PART_SPECS.json");
    // The search is asserted first because replacing at npos would throw. ASSERT_NE leaves only
    // the lambda, so the test fails but carries on.
    auto replace = [&parts](const std::string& from, const std::string& to) {
        ASSERT_NE(parts.find(from), std::string::npos) << from;
        parts.replace(parts.find(from), from.size(), to);
    };
    replace("\"SMALL_REACTOR_MAX_MASS\" : 55", "\"SMALL_REACTOR_MAX_MASS\" : \"55\"");
    // Reverses the range only while the shipped LARGE_LASER_MAX_RANGE is at most 9000.
    replace("\"LARGE_LASER_MIN_RANGE\" : 4000", "\"LARGE_LASER_MIN_RANGE\" : 9000");
    dir.write("BALANCE/SHIP_PART_SPECS.json", parts);
    fs::remove(dir.file("draw_node_aa.fsh"));
    dir.write("SOUNDS/exp_1.wav", "not a sound");
    dir.write("QUEEN_PARTS/queen_reactor_base.png", "not a picture");
    // The frame spans x 4000 to 4016, so the picture, left as shipped, must be narrower than that.
    dir.write("bullets_and_flames.plist",
              "<plist><dict><key>frames</key><dict><key>far.png</key><dict><key>frame</key>"
              "<string>{{4000,0},{16,16}}</string></dict></dict></dict></plist>");
    // The first outline runs (0,0), (0,10), (10,10), (10,0), a signed area of -100, hence
    // clockwise. In the second, the edges (0,0)-(10,10) and (10,0)-(0,10) cross at (5,5).
    dir.write("PART_SHAPES.json",
              R"({"part_base_corners": [[0, 0, 0, 10, 10, 10, 10, 0], [0, 0, 10, 10, 10, 0, 0, 10]]})");
    fs::remove(dir.file("enemy_shapes.shp"));
    // Four numbers make two points, one short of a polygon; UNIT_FRIENDLY_BULLET, left out
    // altogether, is reported the same way.
    dir.write("def_shapes.shp", R"({"UNIT_ENEMY_BULLET": {"points": [0, 0, 5, 5]}})");

    testing_support::LogCapture capture;
    EXPECT_EQ(runDataCheck(dir.path()), 1);
    for (const char* expected :
         {"futurism_16p.fnt: page image missing", "bullet_hit_2.plist: particleLifespan is not above 0",
          "BALANCE/DIFFICULTY.json: missing key", "draw_node_aa.fsh: missing", "SOUNDS/exp_1.wav",
          "enemy_ship_exp.plist: texture name leaves the game folder: ../particle_glow.png",
          "BALANCE/SHIP_PART_SPECS.json: value of the wrong type: SMALL_REACTOR_MAX_MASS",
          "BALANCE/SHIP_PART_SPECS.json: LARGE_LASER_MIN_RANGE is not below LARGE_LASER_MAX_RANGE",
          "PART_SHAPES.json: part_base_corners 0: not counter-clockwise",
          "PART_SHAPES.json: part_base_corners 1: not a simple polygon",
          "PART_SHAPES.json: part_engine_top_corners is empty",
          "enemy_shapes.shp: does not load", "def_shapes.shp: UNIT_ENEMY_BULLET: fewer than 3 points",
          "def_shapes.shp: UNIT_FRIENDLY_BULLET: fewer than 3 points",
          "queen_reactor_base.png: does not decode", "bullets_and_flames.plist: frame outside the picture: far.png"}) {
        EXPECT_TRUE(capture.contains(expected)) << expected;
    }
    engine::setGameFolder("");
}

TEST(DataCheckTest, APartBalanceThatDoesNotLoadIsRefused) {
    testing_support::TempDir dir;
    fs::copy(TESSARY_ASSETS_DIR, dir.path(), fs::copy_options::recursive);
    std::string parts = dir.read("BALANCE/SHIP_PART_SPECS.json");
    // Half the text lacks the closing brace of the outer object, so parsing itself fails.
    dir.write("BALANCE/SHIP_PART_SPECS.json", parts.substr(0, parts.size() / 2));
    testing_support::LogCapture capture;
    EXPECT_EQ(runDataCheck(dir.path()), 1);
    EXPECT_TRUE(capture.contains("BALANCE/SHIP_PART_SPECS.json: does not load"));
    engine::setGameFolder("");
}
