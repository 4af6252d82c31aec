/*
 * Checks how a strain goes to JSON and back, and how its turret placements become design parts. A
 * typical test fills or parses a JSON object, passes it to readJson, and compares the fields and
 * the captured log. readJson also builds the design parts, asking a process-wide part lookup for
 * each placement's spec, so tests that care about catalogue values register that lookup before
 * they read. The later tests feed in wrong types, huge numbers and path-like texture names to pin
 * down what is dropped, limited or replaced.
 */
#include <gtest/gtest.h>

#include <json/value.h>

#include <optional>
#include <string>
#include <vector>

#include "game/battle/EnemyStrain.h"
#include "game/battle/ShipDesignPart.h"
#include "game/shell/JsonIo.h"
#include "support/LogCapture.h"

using engine::Point;
using game::EnemyStrain;
using game::StrainPart;

namespace {

StrainPart placement(int32_t id, float rotation, float x, float y) {
    StrainPart part;
    part.partId = id;
    part.rotation = rotation;
    part.x = x;
    part.y = y;
    return part;
}

// Starts from an empty object, so member checks and size counts see just what writeJson put there.
Json::Value written(const EnemyStrain& strain) {
    Json::Value object(Json::objectValue);
    strain.writeJson(object);
    return object;
}

// A catalogue that knows part ids 0 and 1, registered for one test.
class CatalogueLookup {
public:
    // The lookup is global, not tied to a strain, so the object must be alive whenever readJson or
    // buildDesignParts runs. Ids other than 0 and 1 give nullopt, the "not in the catalogue"
    // answer.
    CatalogueLookup() {
        game::setStrainPartLookup([](int32_t id) -> std::optional<game::StrainPartSpec> {
            if (id == 0) {
                return game::StrainPartSpec{14, 5, 900.0f};
            }
            if (id == 1) {
                return game::StrainPartSpec{14, 7, 1500.0f};
            }
            return std::nullopt;
        });
    }
    // Clears the lookup even when an ASSERT leaves the test early, so the next test does not
    // inherit these parts.
    ~CatalogueLookup() { game::setStrainPartLookup(nullptr); }
};

}  // namespace

TEST(EnemyStrainTest, ConstructionGivesConsecutiveIdsAndDefaults) {
    const EnemyStrain first;
    const EnemyStrain second;
    // Compared relative to the first id, because strains built by earlier tests in the same
    // process may already have moved the counter on.
    EXPECT_EQ(second.strainId, first.strainId + 1);
    EXPECT_EQ(first.textureId, -1);
    EXPECT_EQ(first.unitType, -1);
    EXPECT_EQ(first.markedForExtinctionTime, -1.0f);
    EXPECT_EQ(first.color, (engine::RgbColor{0, 0, 0}));
    EXPECT_FALSE(written(first).isMember("strain_id"));
}

TEST(EnemyStrainTest, EveryFieldSurvivesARoundTrip) {
    // Must exist before readJson below, which looks up placement 0 while loading.
    CatalogueLookup catalogue;
    EnemyStrain strain;
    strain.textureId = 9301;
    strain.unitType = 10;
    strain.strainScore = 42.5f;
    strain.lineWidth = 5;
    strain.textureFileName = "ENEMY_TEXTURE_9301.png";
    strain.color = {255, 50, 10};
    strain.spawnPoint = {123.25f, -4.5f};
    strain.outline = {{0, 0}, {10, 0}, {10, 20}};
    strain.reactorPositions = {{55, 60}};
    // Three points with numberOfSpawnPoints left unset: the written count of 3 has to come from
    // this list.
    strain.doorPoints = {{1, 2}, {3, 4}, {5, 6}};
    strain.enginePositions = {{7, 8}, {9, 10}};
    strain.turretPlacements = {placement(0, 90.0f, 60.5f, 70.25f)};
    strain.markedForExtinction = true;
    strain.markedForExtinctionTime = 12.5f;
    strain.enemyClass = 1;
    strain.swarmGroupRadius = 1000.0f;
    // 17.3 has no exact binary form, so comparing it after the text pass also requires enough
    // written digits to restore the same float.
    strain.swarmGroupSize = 17.3f;
    strain.swarmGroupAvoidanceDistance = 640.0f;
    strain.maxSpeed = 310.0f;
    strain.health = 95.5f;
    strain.bulletDamage = 4.25f;
    strain.fireRate = 0.75f;
    strain.bulletLifeTime = 5.0f;
    strain.attackRange = 1200.0f;
    strain.supplyAmount = 3.5f;
    strain.childStrainCount = 3;
    strain.unitsSpawned = 40;
    strain.damageInflicted = 1234;
    strain.deaths = 38;
    strain.totalLifeTime = 456.75f;
    strain.batchSize = 6;
    strain.batchInterval = 8.5f;
    strain.unitCap = 60;

    const Json::Value object = written(strain);
    EXPECT_TRUE(object["TEXTURE_ID"].isInt());
    EXPECT_TRUE(object["NUMBER_OF_SPAWN_POINTS"].isUInt());
    EXPECT_EQ(object["NUMBER_OF_SPAWN_POINTS"].asUInt(), 3u);
    EXPECT_TRUE(object["MARKED_FOR_EXTINCTION"].isBool());
    EXPECT_TRUE(object["HEALTH"].isDouble());
    // The spelling and lower case of this key are part of the stored format; changing them on one
    // side alone would lose the time on reading.
    EXPECT_TRUE(object.isMember("marked_for_extionction_time"));
    EXPECT_EQ(object["COLOR_R"].asInt(), 255);
    EXPECT_EQ(object["COLOR_G"].asInt(), 50);
    EXPECT_EQ(object["COLOR_B"].asInt(), 10);

    // Through the text, as QUEENS.json holds it.
    Json::Value reread;
    ASSERT_TRUE(game::parseJson(game::writeJsonString(object), reread));
    EnemyStrain copy;
    copy.readJson(reread);
    EXPECT_EQ(copy.textureId, 9301);
    EXPECT_EQ(copy.unitType, 10);
    EXPECT_EQ(copy.strainScore, 42.5f);
    EXPECT_EQ(copy.lineWidth, 5);
    EXPECT_EQ(copy.textureFileName, "ENEMY_TEXTURE_9301.png");
    EXPECT_EQ(copy.color, (engine::RgbColor{255, 50, 10}));
    EXPECT_EQ(copy.spawnPoint, Point(123.25f, -4.5f));
    EXPECT_EQ(copy.outline, strain.outline);
    EXPECT_EQ(copy.reactorPositions, strain.reactorPositions);
    EXPECT_EQ(copy.doorPoints, strain.doorPoints);
    EXPECT_EQ(copy.numberOfSpawnPoints, 3);
    // Only the first engine position is kept.
    EXPECT_EQ(copy.enginePositions, (std::vector<Point>{{7, 8}}));
    EXPECT_TRUE(copy.markedForExtinction);
    EXPECT_EQ(copy.markedForExtinctionTime, 12.5f);
    EXPECT_EQ(copy.enemyClass, 1);
    EXPECT_EQ(copy.swarmGroupRadius, 1000.0f);
    EXPECT_EQ(copy.swarmGroupSize, 17.3f);
    EXPECT_EQ(copy.swarmGroupAvoidanceDistance, 640.0f);
    EXPECT_EQ(copy.maxSpeed, 310.0f);
    EXPECT_EQ(copy.health, 95.5f);
    EXPECT_EQ(copy.bulletDamage, 4.25f);
    EXPECT_EQ(copy.fireRate, 0.75f);
    EXPECT_EQ(copy.bulletLifeTime, 5.0f);
    EXPECT_EQ(copy.attackRange, 1200.0f);
    EXPECT_EQ(copy.supplyAmount, 3.5f);
    EXPECT_EQ(copy.childStrainCount, 3);
    EXPECT_EQ(copy.unitsSpawned, 40);
    EXPECT_EQ(copy.damageInflicted, 1234);
    EXPECT_EQ(copy.deaths, 38);
    EXPECT_EQ(copy.totalLifeTime, 456.75f);
    EXPECT_EQ(copy.batchSize, 6);
    EXPECT_EQ(copy.batchInterval, 8.5f);
    EXPECT_EQ(copy.unitCap, 60);
    // Not stored.
    EXPECT_EQ(copy.targetSize, 0);
    EXPECT_EQ(copy.turretCount, 0);
    EXPECT_TRUE(copy.childStrains.empty());

    // Stops the test here if the list is empty, since the next line indexes it.
    ASSERT_EQ(copy.turretPlacements.size(), 1u);
    EXPECT_EQ(copy.turretPlacements[0].rotation, 90.0f);
    ASSERT_EQ(copy.designParts.size(), 1u);
    // A design part joins two sources: position and rotation come from the placement, while unit
    // type 14, size code 5 and range 900 come from the catalogue entry for id 0.
    const game::ShipDesignPart& part = *copy.designParts[0];
    EXPECT_EQ(part.partId, 0);
    EXPECT_EQ(part.position, Point(60.5f, 70.25f));
    EXPECT_EQ(part.rotation, 90.0f);
    EXPECT_EQ(part.unitType, 14);
    EXPECT_EQ(part.sizeCode, 5);
    EXPECT_EQ(part.range, 900.0f);
    // Neither the placement nor the three catalogue values supply this. A part found in the
    // catalogue ends at 180, while a bare record stays at -20.
    EXPECT_EQ(part.fieldOfView, 180.0f);
}

TEST(EnemyStrainTest, EmptyListsAreNotWrittenAndReadBackEmpty) {
    const EnemyStrain strain;
    const Json::Value object = written(strain);
    for (const char* key : {"STRAIN_SHAPE", "STRAIN_PARTS", "REACTOR_POS_X", "REACTOR_POS_Y", "ENGINE_POS_X",
                            "ENGINE_POS_Y", "SPAWN_POINTS"}) {
        EXPECT_FALSE(object.isMember(key)) << key;
    }
    // The members written whatever the lists hold. A new unconditional field in writeJson changes
    // this number.
    EXPECT_EQ(object.size(), 32u);
    EnemyStrain copy;
    copy.readJson(object);
    EXPECT_TRUE(copy.outline.empty());
    EXPECT_TRUE(copy.turretPlacements.empty());
    EXPECT_TRUE(copy.reactorPositions.empty());
    EXPECT_TRUE(copy.enginePositions.empty());
    EXPECT_TRUE(copy.doorPoints.empty());
    EXPECT_TRUE(copy.designParts.empty());
}

// JsonCpp keeps object members sorted by name as text, so PART_10 falls between PART_1 and PART_2.
// Code that pairs placements with anything by index must not expect the written order once there
// are more than ten.
TEST(EnemyStrainTest, ElevenPlacementsComeBackInMemberNameOrder) {
    CatalogueLookup catalogue;
    EnemyStrain strain;
    for (int i = 0; i <= 10; ++i) {
        // x carries the original index, which makes the order after reading visible.
        strain.turretPlacements.push_back(placement(1, 0.0f, static_cast<float>(i), 0.0f));
    }
    const Json::Value object = written(strain);
    EXPECT_TRUE(object["STRAIN_PARTS"].isMember("PART_10"));
    EnemyStrain copy;
    copy.readJson(object);
    std::vector<float> order;
    for (const StrainPart& part : copy.turretPlacements) {
        order.push_back(part.x);
    }
    EXPECT_EQ(order, (std::vector<float>{0, 1, 10, 2, 3, 4, 5, 6, 7, 8, 9}));

    // A second read appends the placements again; the design parts are built once.
    copy.readJson(object);
    EXPECT_EQ(copy.turretPlacements.size(), 22u);
    EXPECT_EQ(copy.designParts.size(), 11u);
    // A direct call adds nothing either, although there are now 22 placements: existing design
    // parts block a rebuild.
    copy.buildDesignParts();
    EXPECT_EQ(copy.designParts.size(), 11u);
}

TEST(EnemyStrainTest, TheExtinctionMarkReadsAsANumberTrueWhenNotZero) {
    struct Case {
        const char* value;
        bool marked;
    };
    // 0.5 is the telling case: cut to an integer first it would be 0 and read as unmarked. -2
    // shows that the sign does not matter.
    for (const Case& c : {Case{"true", true}, Case{"1", true}, Case{"1.0", true}, Case{"0.5", true},
                          Case{"-2", true}, Case{"false", false}, Case{"0", false}, Case{"0.0", false}}) {
        Json::Value object;
        // The value is spliced in without quotes, so it parses as a boolean, integer or real and
        // not as a string.
        ASSERT_TRUE(game::parseJson(std::string("{\"MARKED_FOR_EXTINCTION\": ") + c.value + "}", object));
        EnemyStrain strain;
        strain.readJson(object);
        EXPECT_EQ(strain.markedForExtinction, c.marked) << c.value;
    }
}

TEST(EnemyStrainTest, WrongTypesLoadWhatIsValidAndLogTheRest) {
    Json::Value object;
    ASSERT_TRUE(game::parseJson(R"({
        "TEXTURE_ID": "9000", "HEALTH": [1], "UNIT_TYPE": 22.9, "COLOR_R": 511, "PNG_FILE_NAME": 5,
        "STRAIN_SHAPE": [0, 0, "x", 1, 10, 0, 10, 10, 3],
        "STRAIN_PARTS": {"PART_0": {"PART_ID": 1, "PART_POS_X": "far"}, "PART_1": 7},
        "SPAWN_POINTS": {"x": 1}, "REACTOR_POS_X": "a", "REACTOR_POS_Y": 2, "ENGINE_POS_X": 4})",
                                object));
    testing_support::LogCapture log;
    EnemyStrain strain;
    strain.readJson(object);
    // A refused value gives 0, not the -1 a new strain starts with, and the digits in the string
    // "9000" are not converted.
    EXPECT_EQ(strain.textureId, 0);
    EXPECT_EQ(strain.health, 0.0f);
    // A real number in an integer field is accepted and loses its fraction: 22.9 becomes 22.
    EXPECT_EQ(strain.unitType, 22);
    EXPECT_EQ(strain.color.r, 255);
    EXPECT_EQ(strain.textureFileName, "");
    // The flat list is read in x, y pairs: (0, 0), ("x", 1), (10, 0), (10, 10), then a lone 3. The
    // pair with the string is dropped whole and logged as POINT 1, counting from 0; the lone 3
    // gets y = 0.
    EXPECT_EQ(strain.outline, (std::vector<Point>{{0, 0}, {10, 0}, {10, 10}, {3, 0}}));
    // PART_1 is a number and is skipped, but PART_0 survives its bad x, which falls back to 0.
    ASSERT_EQ(strain.turretPlacements.size(), 1u);
    EXPECT_EQ(strain.turretPlacements[0].partId, 1);
    EXPECT_EQ(strain.turretPlacements[0].x, 0.0f);
    EXPECT_TRUE(strain.doorPoints.empty());
    EXPECT_TRUE(strain.reactorPositions.empty());
    // A missing y counts as 0, so x = 4 alone makes a point. The reactor above had a valid y but
    // an x of the wrong type, and gave none.
    EXPECT_EQ(strain.enginePositions, (std::vector<Point>{{4, 0}}));
    for (const char* fragment : {"\"TEXTURE_ID\"", "\"HEALTH\"", "\"PNG_FILE_NAME\"", "STRAIN_SHAPE: POINT 1",
                                 "\"PART_POS_X\"", "PART_1 IS NOT AN OBJECT", "\"SPAWN_POINTS\"", "REACTOR_POS_X"}) {
        EXPECT_TRUE(log.contains(fragment)) << fragment;
    }

    // Looking up a key in a JsonCpp array is an error, so readJson has to test the type before it
    // touches a member.
    EnemyStrain notAnObject;
    notAnObject.readJson(Json::Value(Json::arrayValue));
    EXPECT_TRUE(log.contains("ENEMY STRAIN DATA IS NOT AN OBJECT"));
}

TEST(EnemyStrainTest, AbsurdNumbersAreHeldToWhatABattleCanUse) {
    Json::Value object;
    ASSERT_TRUE(game::parseJson(R"({
        "HEALTH": 1e300, "MAX_SPEED": -3, "ATTACK_RANGE": 1234567890123456.7, "BULLET_DAMAGE": 40,
        "NUMBER_OF_UNITS_AT_START": 2000000000, "BATCH_SIZE": -5, "LINE_WIDTH": 1e9,
        "STRAIN_SHAPE": [0, 0, 1e7, 0, 1e7, 1e7, 0, 1e7],
        "STRAIN_PARTS": {"PART_0": {"PART_ID": 1, "PART_POS_X": 1e15, "PART_POS_Y": 12, "PART_ROT": 7e20}},
        "SPAWN_POINTS": [-1e12, 5], "REACTOR_POS_X": 9e9, "REACTOR_POS_Y": 2, "SPAWN_P_X": 1e38})",
                                object));
    testing_support::LogCapture log;
    EnemyStrain strain;
    strain.readJson(object);
    // 1e300 is beyond the range of a float, so the limit must apply before the value is narrowed.
    EXPECT_EQ(strain.health, 1.0e7f);
    EXPECT_EQ(strain.maxSpeed, 0.0f);
    EXPECT_EQ(strain.attackRange, 50000.0f);
    EXPECT_EQ(strain.bulletDamage, 40.0f);
    EXPECT_EQ(strain.unitCap, 1000);
    EXPECT_EQ(strain.batchSize, 0);
    EXPECT_EQ(strain.lineWidth, 64);
    EXPECT_EQ(strain.outline, (std::vector<Point>{{0, 0}, {20000, 0}, {20000, 20000}, {0, 20000}}));
    ASSERT_EQ(strain.turretPlacements.size(), 1u);
    EXPECT_EQ(strain.turretPlacements[0].x, 20000.0f);
    EXPECT_EQ(strain.turretPlacements[0].y, 12.0f);
    // The rotation is limited, not wrapped into one turn.
    EXPECT_EQ(strain.turretPlacements[0].rotation, 3600.0f);
    EXPECT_EQ(strain.doorPoints, (std::vector<Point>{{-20000, 5}}));
    EXPECT_EQ(strain.reactorPositions, (std::vector<Point>{{20000, 2}}));
    EXPECT_EQ(strain.spawnPoint.x, 20000.0f);
    // One line for each number held, one for each list of points.
    EXPECT_EQ(log.count("HELD TO"), 12);
    // Those twelve are six plain fields, the shape, the part's x and rotation, the spawn points,
    // the reactor x and the spawn x. Damage 40 and the part's y of 12 are in range and add none.
    // The shape's four are the 1e7 values: one in the second point, two in the third, one in the
    // fourth.
    EXPECT_TRUE(log.contains("STRAIN_SHAPE: 4 COORDINATES OUTSIDE -20000 TO 20000"));
}

TEST(EnemyStrainTest, TextureNamesThatAreNotPlainFileNamesAreMadeAgain) {
    struct Case {
        const char* stored;
        int unitType;
        // A std::string, so the comparison with stored below compares text and not pointers.
        std::string expected;
    };
    // The first row keeps 9301 although TEXTURE_ID is 9300: a plain name is not checked against
    // the id. A refused name is rebuilt from the unit type (22 gives QUEEN, 10 gives ENEMY) and
    // the id, so the third row ends in 9300 and does not salvage its own last part,
    // QUEEN_TEXTURE_1.png.
    const Case cases[] = {
        {"ENEMY_TEXTURE_9301.png", 10, "ENEMY_TEXTURE_9301.png"},
        {"QUEEN_TEXTURE_9300.png", 22, "QUEEN_TEXTURE_9300.png"},
        {"../../other/QUEEN_TEXTURE_1.png", 22, "QUEEN_TEXTURE_9300.png"},
        {"/tmp/x.png", 10, "ENEMY_TEXTURE_9300.png"},
        {"a\\b.png", 10, "ENEMY_TEXTURE_9300.png"},
        {"..", 22, "QUEEN_TEXTURE_9300.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Json::Value object(Json::objectValue);
        object["PNG_FILE_NAME"] = c.stored;
        object["UNIT_TYPE"] = c.unitType;
        object["TEXTURE_ID"] = 9300;
        // A fresh capture for each row, so an earlier refusal cannot satisfy a later check.
        testing_support::LogCapture log;
        EnemyStrain strain;
        strain.readJson(object);
        EXPECT_EQ(strain.textureFileName, c.expected);
        EXPECT_EQ(log.contains("TEXTURE NAME REFUSED"), c.expected != c.stored);
    }
}

// No catalogue is registered here, so the lookup cannot supply id 77. The part is still added,
// keeping design parts in step with placements, with its id and position from the placement and
// default range and field of view.
TEST(EnemyStrainTest, PlacementsMissingFromTheCatalogueKeepBareRecords) {
    EnemyStrain strain;
    strain.turretPlacements = {placement(77, 45.0f, 3, 4)};
    testing_support::LogCapture log;
    strain.buildDesignParts();
    EXPECT_TRUE(log.contains("ERROR IN ENEMY STRAIN PART LOADING! PART_ID: 77"));
    ASSERT_EQ(strain.designParts.size(), 1u);
    EXPECT_EQ(strain.designParts[0]->partId, 77);
    EXPECT_EQ(strain.designParts[0]->position, Point(3, 4));
    EXPECT_EQ(strain.designParts[0]->fieldOfView, -20.0f);
    EXPECT_EQ(strain.designParts[0]->range, 1000.0f);
}
