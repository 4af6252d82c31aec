/*
 * Writes parts into a catalogue, saves it, reads it back and compares the file, the JSON document
 * and the part records, which are kept apart and can differ. A tree reads its file on construction
 * only when its profile's progress is 100; otherwise it starts empty and numbers from 0.
 * Hand-written files feed the loader damaged, mistyped and out-of-range input, and the log lines
 * are checked along with the values. The trees share the global currentTechTree, the clock and the
 * part balance, so the fixture puts the last two back, and a profile must outlive the trees built
 * on it.
 */
#include <gtest/gtest.h>
#include <json/value.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>

#include "ProfileTestSupport.h"
#include "game/catalogue/GeneratedPart.h"
#include "game/catalogue/PartBalance.h"
#include "game/catalogue/PartSize.h"
#include "game/catalogue/TechTree.h"
#include "game/shell/JsonIo.h"
#include "game/shell/UnitType.h"
#include "support/LogCapture.h"

using namespace game;
using namespace profile_test;
using testing_support::LogCapture;
namespace fs = std::filesystem;

namespace {

// A profile "Ada" in a temporary game folder, a fixed creation clock and the
// part balance kept aside (building a tree reads the balance file again).
class TechTreeTest : public ProfileTest {
protected:
    // The base sets up the temporary folder before the profile is created. The balance is copied
    // before a test can build a tree, as afterwards the original values would be overwritten. The
    // fixed clock gives each part the creation time 1700000000, so it can be compared exactly.
    void SetUp() override {
        ProfileTest::SetUp();
        savedBalance_ = partBalance();
        TechTree::setClock([] { return int64_t{1700000000}; });
        profile = std::make_unique<PlayerProfile>("Ada", scheme());
    }
    // The profile goes first, while the temporary folder still stands, and takes along a tree it
    // built itself. The clock and the balance are global and would otherwise reach the tests that
    // follow.
    void TearDown() override {
        profile.reset();
        TechTree::setClock(nullptr);
        partBalance() = savedBalance_;
        ProfileTest::TearDown();
    }

    std::string treeFile() const { return folder.file("PLAYERS/Ada/TECH_TREE.json"); }
    void writeTreeFile(const std::string& text) const { folder.write("PLAYERS/Ada/TECH_TREE.json", text); }

    // A tree of a profile whose catalogue is complete, so it reads the file.
    std::unique_ptr<TechTree> loadedTree() {
        // Has to be set before the tree is built, because the constructor decides by it whether to
        // read the file.
        profile->techTreeProgress = 100;
        return std::make_unique<TechTree>(*profile);
    }

    // Writes a part of that kind and size with the given score and state.
    static int32_t writePart(TechTree& tree, int32_t unitType, int32_t sizePixels, float score,
                             int32_t unlockState = PartUnlocked) {
        // Only kind, size, score and state vary; the other values are fixed so that the round trip
        // can compare them one by one.
        PartWriteRequest request;
        request.unitType = unitType;
        request.sizePixels = sizePixels;
        request.mass = 40.0f;
        request.powerDraw = 6.0f;
        request.partPrice = 75;
        request.unlockPrice = 9;
        request.range = 2400.5f;
        request.fov = 180.0f;
        request.unlockState = unlockState;
        request.partName = "ARTILLERY TURRET";
        request.description = "shoots projectiles against targets";
        request.layers = {"PART_SPRITES/base.png", "PART_SPRITES/turret.png", "", "", ""};
        GeneratedPart part;
        part.score = score;
        // With a minimum of 2.4 and a cap of 8.0 a score is normalised over a span of 5.6.
        part.scoreMin = 2.4f;
        part.scoreCap = 8.0f;
        part.barrelAttachPoint = engine::Point(12.0f, 40.5f);
        part.shape = {{0.0f, 0.0f}, {64.0f, 0.0f}, {32.0f, 55.5f}};
        Json::Value object(Json::objectValue);
        // Statistics that belong to a kind of part travel in this object rather than in the
        // request.
        object["projectile_damage"] = 35.0;
        object["fire_rate"] = 0.5;
        return tree.writePartSpec(request, object, part);
    }

    std::unique_ptr<PlayerProfile> profile;

private:
    PartBalance savedBalance_;
};

// Keeps the order of parts() and does not sort, because the order is itself under test.
std::vector<int32_t> numbersOf(const TechTree& tree) {
    std::vector<int32_t> numbers;
    for (const auto& part : tree.parts()) {
        numbers.push_back(part->part_num);
    }
    return numbers;
}

}  // namespace

TEST_F(TechTreeTest, PartsReadBackInKeyOrderAndTheFileRoundTripsByteForByte) {
    // The stored count of 1 makes the first new part number 1, and twelve parts reach two-digit
    // numbers, where text order and number order differ.
    writeTreeFile("{ \"part_id_count\" : 1, \"tech_tree\" : {} }");
    auto tree = loadedTree();
    EXPECT_EQ(tree->partIdCount(), 1);
    for (int i = 1; i <= 12; ++i) {
        EXPECT_EQ(writePart(*tree, UNIT_SHIP_PART_TURRET_BASIC, 128, static_cast<float>(i)), i);
    }
    // Before saving, the parts stand in the order they were written.
    EXPECT_EQ(numbersOf(*tree), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_FALSE(fs::exists(treeFile() + ".tmp"));
    ASSERT_TRUE(tree->save());
    const std::string written = readFile(treeFile());

    auto reread = loadedTree();
    // JsonCpp goes through an object's members in text order, so SHIP_PART_10 comes before
    // SHIP_PART_2. The list after loading follows the keys, not the numbers.
    EXPECT_EQ(numbersOf(*reread), (std::vector<int32_t>{1, 10, 11, 12, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(reread->partIdCount(), 13);
    ASSERT_TRUE(reread->save());
    // The order of the records changed, yet the bytes are the same, so the order of the list has
    // no influence on the file.
    EXPECT_EQ(readFile(treeFile()), written);

    // What a part carries through the file.
    const PartSpec* part = reread->findPartSpec(10);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->unit_type, UNIT_SHIP_PART_TURRET_BASIC);
    // 128 pixels at 64 to a square make two by two.
    EXPECT_EQ(part->part_size, PART_SIZE_TWO_BY_TWO);
    EXPECT_EQ(part->mass, 40.0f);
    EXPECT_EQ(part->power_draw, 6.0f);
    EXPECT_EQ(part->part_price, 75);
    EXPECT_EQ(part->unlock_price, 9);
    EXPECT_EQ(part->range, 2400.5f);
    EXPECT_EQ(part->fov, 180.0f);
    EXPECT_EQ(part->projectile_damage, 35.0f);
    EXPECT_EQ(part->fire_rate, 0.5f);
    EXPECT_EQ(part->time_created, 1700000000);
    // writePart() does not ask for mirroring, so this is what a part gets when nothing is said.
    EXPECT_TRUE(part->enable_mirroring);
    EXPECT_EQ(part->part_score, 10.0f);
    EXPECT_EQ(part->score_min, 2.4f);
    // (10 - 2.4) / 5.6 is about 1.36: a score above the cap is not held to 1.
    EXPECT_FLOAT_EQ(part->normalisedScore, (10.0f - 2.4f) / (8.0f - 2.4f));
    EXPECT_EQ(part->part_sprite[1], "PART_SPRITES/turret.png");
    EXPECT_EQ(part->part_sprite[4], "");
    EXPECT_EQ(part->barrelAttachPoint.y, 40.5f);
    ASSERT_EQ(part->shape.size(), 3u);
    EXPECT_EQ(part->shape[2].y, 55.5f);
    EXPECT_TRUE(part->usableBy(shipClassMothership));
    EXPECT_TRUE(part->usableBy(shipClassDestroyer));
}

TEST_F(TechTreeTest, LookupsNeverTurnAMissingNumberIntoAPart) {
    // The progress is still 0, so the tree starts empty and the parts below get the numbers in the
    // margin. Building it also makes it the current tree.
    auto tree = std::make_unique<TechTree>(*profile);
    EXPECT_EQ(currentTechTree, tree.get());
    writePart(*tree, UNIT_SHIP_PART_TURRET_BASIC, 128, 5.0f);                // 0
    writePart(*tree, UNIT_SHIP_PART_TURRET_BASIC, 128, 3.0f, PartLocked);    // 1
    writePart(*tree, UNIT_SHIP_PART_TURRET_BASIC, 128, 1.0f, PartHidden);    // 2
    writePart(*tree, UNIT_SHIP_PART_TURRET_BASIC, 128, 0.5f, PartReserved);  // 3
    writePart(*tree, UNIT_SHIP_PART_TURRET_BASIC, 64, 4.0f);                 // 4
    writePart(*tree, UNIT_SHIP_PART_TURRET_LASER, 128, 4.0f);                // 5

    {
        LogCapture capture;
        // Asked twice on purpose: the first lookup may leave an empty entry under 50, and the
        // second must still not take it for a part.
        EXPECT_EQ(tree->partSpec(50), nullptr);
        EXPECT_EQ(tree->partSpec(50), nullptr);
        EXPECT_EQ(tree->findPartSpec(51), nullptr);
        EXPECT_TRUE(capture.contains("PART 50 IS NOT IN THE CATALOGUE"));
        EXPECT_TRUE(capture.contains("PART 51 IS NOT IN THE CATALOGUE"));
    }
    // The empty entries are no parts: the lists only hold records.
    std::vector<int32_t> listed;
    for (const PartSpec* part : tree->partsOfKindAndSize(UNIT_SHIP_PART_TURRET_BASIC, PART_SIZE_TWO_BY_TWO)) {
        listed.push_back(part->part_num);
    }
    // Part 1 scores 3 and part 0 scores 5. Parts 2 and 3 score lower but are hidden and reserved,
    // 4 has another size and 5 is another kind.
    EXPECT_EQ(listed, (std::vector<int32_t>{1, 0})) << "locked and unlocked, lowest score first";
    EXPECT_TRUE(tree->partsOfKindAndSize(UNIT_SHIP_PART_ENGINE, PART_SIZE_TWO_BY_FOUR).empty());

    // An empty entry is filled normally; a taken number keeps its record.
    PartSpec* first = tree->partSpec(0);
    PartSpec* other = tree->partSpec(5);
    LogCapture capture;
    // Goes to the tree that currentTechTree points to. The record of part 0 is now found under 50
    // as well, which the comparison of pointers shows.
    insertPartIntoCurrentTree(first, 50);
    EXPECT_EQ(tree->partSpec(50), first);
    insertPartIntoCurrentTree(other, 50);
    EXPECT_EQ(tree->partSpec(50), first);
    EXPECT_TRUE(capture.contains("NEW PART DATA INSERTED TO TECH TREE MAP: 50"));
    EXPECT_TRUE(capture.contains("PART ALREADY IN MAP!: 50"));

    tree.reset();
    EXPECT_EQ(currentTechTree, nullptr);
    // With no current tree there is nowhere to insert. Nothing is checked afterwards; coming back
    // from the call is the test.
    insertPartIntoCurrentTree(nullptr, 3);
}

TEST_F(TechTreeTest, PickingUpAPartUnlocksItInTheFile) {
    auto tree = std::make_unique<TechTree>(*profile);
    // The first part of an empty tree, so its number is 0 and its key SHIP_PART_0.
    const int32_t locked = writePart(*tree, UNIT_SHIP_PART_TURRET_LASER, 384, 3.0f, PartLocked);
    {
        LogCapture capture;
        EXPECT_FALSE(tree->markPartPickedUp(-1));
        // Compares all captured lines, so a negative number ends the call without a second
        // message.
        EXPECT_EQ(capture.lines(), std::vector<std::string>{"SET PART AS PICKED UP!"});
        EXPECT_FALSE(tree->markPartPickedUp(77));
        EXPECT_FALSE(fs::exists(treeFile())) << "nothing is saved for a part the file lacks";
    }
    // Nothing has been saved so far, so this call creates the file.
    EXPECT_TRUE(tree->markPartPickedUp(locked));
    Json::Value file;
    ASSERT_TRUE(readJsonFile(treeFile(), file));
    EXPECT_EQ(file["tech_tree"]["SHIP_PART_0"]["unlock_state"].asInt(), PartUnlocked);
    EXPECT_EQ(file["part_id_count"].asInt(), 1);
    // The document and the record are separate: the call changes the stored state and leaves the
    // record locked until the caller changes it.
    EXPECT_EQ(tree->partSpec(locked)->unlock_state, PartLocked) << "the caller updates the record";
}

TEST_F(TechTreeTest, ADamagedFileSurvivesALoadThenSaveCycle) {
    // The text breaks off inside the part, so it is not valid JSON.
    const std::string damaged = "{ \"tech_tree\" : { \"SHIP_PART_0\" : { \"part_num\" : 0, ";
    writeTreeFile(damaged);
    auto tree = loadedTree();
    EXPECT_TRUE(tree->parts().empty());
    // The damaged text is copied, not moved: the original still stands under its own name after
    // the refused save.
    EXPECT_EQ(readFile(treeFile() + ".corrupt"), damaged);
    {
        LogCapture capture;
        EXPECT_FALSE(tree->save()) << "an empty catalogue never replaces the damaged one";
        EXPECT_TRUE(capture.contains("TECH TREE NOT SAVED"));
    }
    EXPECT_EQ(readFile(treeFile()), damaged);

    // Once the tree holds parts again the file is replaced; the copy stays.
    writePart(*tree, UNIT_SHIP_PART_ENGINE, 128, 0.0f);
    // One part is enough to lift the refusal.
    EXPECT_TRUE(tree->save());
    EXPECT_EQ(readFile(treeFile() + ".corrupt"), damaged);
    Json::Value file;
    EXPECT_TRUE(readJsonFile(treeFile(), file));

    // A tree that had loaded its parts keeps them when the file goes bad.
    for (const char* bad : {"[1, 2, 3]", "{ \"tech_tree\" : 5 }", "not json"}) {
        // Three kinds of damage: a root that is no object, a part list that is no object, and text
        // that is no JSON. The trace names the one that failed.
        SCOPED_TRACE(bad);
        writeTreeFile(bad);
        // Comparing the document as text shows that a failed load leaves nothing half replaced.
        const std::string before = writeJsonString(tree->document());
        EXPECT_FALSE(tree->load());
        EXPECT_EQ(tree->parts().size(), 1u);
        EXPECT_NE(tree->findPartSpec(0), nullptr);
        EXPECT_EQ(writeJsonString(tree->document()), before);
    }
    // The first copy already holds the name .corrupt, so the next damaged text gets a numbered one
    // and the earlier copy is not overwritten.
    EXPECT_EQ(readFile(treeFile() + ".corrupt.2"), "[1, 2, 3]");
    EXPECT_TRUE(tree->save()) << "the tree still holds its parts";

    // A missing file is no damage.
    fs::remove(treeFile());
    // load() returns false here too, so the result alone does not tell a missing file from a
    // damaged one. Either way the parts stay.
    EXPECT_FALSE(tree->load());
    EXPECT_EQ(tree->parts().size(), 1u);
}

TEST_F(TechTreeTest, ValuesOfTheWrongTypeReadAsMissing) {
    writeTreeFile(R"({
        "tech_tree" : {
            "SHIP_PART_0" : { "part_num" : 0, "unit_type" : 14, "mass" : "heavy", "for_mother" : "yes",
                              "shape" : [1, "a", 3, 4, 5], "time_created" : 8589934597, "enable_mirroring" : true,
                              "projectile_color_r" : 300, "part_size" : 7, "part_name" : 12, "fov" : [90] },
            "SHIP_PART_1" : 42,
            "SHIP_PART_2" : { "mass" : 3 },
            "SHIP_PART_3" : { "part_num" : "three" },
            "SHIP_PART_4" : null,
            "SHIP_PART_9" : { "part_num" : 9, "unit_type" : 28, "power_draw" : 40, "part_size" : "PART_SIZE_TWO_BY_TWO" }
        },
        "part_id_count" : 2
    })");
    LogCapture capture;
    auto tree = loadedTree();
    // Entries 1 to 4 are left out: a bare number, an object without part_num, one whose part_num
    // is text, and null. A bad entry does not stop the ones after it from being read.
    EXPECT_EQ(numbersOf(*tree), (std::vector<int32_t>{0, 9}));
    // The highest stored number is 9, so the count of 2 is raised to 9 + 1; otherwise new parts
    // would sooner or later reach a number already taken.
    EXPECT_EQ(tree->partIdCount(), 10) << "never behind the stored parts";
    const PartSpec* part = tree->findPartSpec(0);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->mass, 0.0f);
    EXPECT_EQ(part->fov, 0.0f);
    EXPECT_EQ(part->part_name, "");
    EXPECT_EQ(part->part_size, PART_SIZE_ONE_SQUARE);
    // "yes" is no boolean and reads as false, so the part is not reserved for the mothership.
    EXPECT_TRUE(part->usableBy(shipClassDestroyer));
    // 8589934597 is 2 * 4294967296 + 5, and the 5 is what remains.
    EXPECT_EQ(part->time_created, 5) << "the low 32 bits";
    EXPECT_TRUE(part->enable_mirroring);
    // The colour keeps the low 8 bits: 300 - 256 = 44.
    EXPECT_EQ(part->projectileColor.r, 44);
    // Five values make three points: "a" reads as 0, and the last point lacks its y, which becomes
    // 0 too. The result is (1, 0), (3, 4), (5, 0).
    ASSERT_EQ(part->shape.size(), 3u);
    EXPECT_EQ(part->shape[0].y, 0.0f);
    EXPECT_EQ(part->shape[1].x, 3.0f);
    EXPECT_EQ(part->shape[2].x, 5.0f);
    EXPECT_EQ(part->shape[2].y, 0.0f);
    EXPECT_EQ(tree->findPartSpec(9)->power_draw, 0.0f) << "armour draws no power";
    // In the size message -1 is the size not found, 14 the kind and 0 the part number.
    for (const char* expected : {"\"mass\" IS NOT A NUMBER", "\"for_mother\" IS NOT A BOOLEAN",
                                 "TECH TREE ENTRY SHIP_PART_1 HAS NO PART NUMBER", "TECH TREE ENTRY SHIP_PART_2",
                                 "TECH TREE ENTRY SHIP_PART_3", "PART SIZE ENUM ERROR! part_size_enum: -1 14 0",
                                 "PART ID COUNT 2 IS BEHIND THE STORED PARTS: RAISED TO 10"}) {
        EXPECT_TRUE(capture.contains(expected)) << expected;
    }
    EXPECT_FALSE(fs::exists(treeFile() + ".corrupt")) << "values of the wrong type are no damage";

    // The next part takes a number the file does not hold.
    EXPECT_EQ(writePart(*tree, UNIT_SHIP_PART_TURRET_BASIC, 64, 3.0f), 10);
}

TEST_F(TechTreeTest, AbsurdNumbersAreHeldToWhatTheGameCanUse) {
    // What a damaged or hostile catalogue may hold: a shield arc of 2e8
    // degrees, 16-digit damage, a billion barrels, negative and infinite
    // statistics and an outline far beyond any hull.
    writeTreeFile(R"({
        "tech_tree" : {
            "SHIP_PART_0" : { "part_num" : 0, "unit_type" : 29, "fov" : 2e8, "range" : 1e20,
                              "projectile_damage" : 1234567890123456.7, "barrel_count" : 1000000000,
                              "mass" : -5, "shield_max_value" : 1e300, "part_price" : -1e12,
                              "barrel_attach_p_x" : -3e9, "shape" : [1e30, 2, -1e30, 4, 5, 6] },
            "SHIP_PART_1" : { "part_num" : 1, "unit_type" : 14, "fov" : 90, "range" : 1500, "mass" : 40,
                              "projectile_damage" : 120, "barrel_count" : 2, "shape" : [0, 0, 64, 0, 64, 64] }
        },
        "part_id_count" : 2
    })");
    // The values are held while the tree is being built, so the capture must exist first.
    LogCapture capture;
    auto tree = loadedTree();
    const PartSpec* wild = tree->findPartSpec(0);
    ASSERT_NE(wild, nullptr);
    EXPECT_EQ(wild->fov, 360.0f);
    EXPECT_EQ(wild->range, 50000.0f);
    EXPECT_EQ(wild->projectile_damage, 1.0e7f);
    EXPECT_EQ(wild->barrel_count, 64);
    EXPECT_EQ(wild->mass, 0.0f);
    EXPECT_EQ(wild->shield_max_value, 1.0e7f);
    // The lower limit of a price is -1, while that of the mass is 0.
    EXPECT_EQ(wild->part_price, -1);
    EXPECT_EQ(wild->barrelAttachPoint.x, -20000.0f);
    ASSERT_EQ(wild->shape.size(), 3u);
    // Each coordinate is held on its own: x goes to the limit and y keeps its 2. The outline keeps
    // its three points.
    EXPECT_EQ(wild->shape[0], engine::Point(20000.0f, 2.0f));
    EXPECT_EQ(wild->shape[1], engine::Point(-20000.0f, 4.0f));
    // Eight single values of part 0 are out of range, and its two bad shape values share one line:
    // 8 + 1 = 9. Part 1 therefore adds none.
    EXPECT_EQ(capture.count("HELD TO"), 9) << "one line for each value held, one for the outline";
    EXPECT_TRUE(capture.contains("VALUE \"fov\" 2e+08 OUTSIDE 0 TO 360: HELD TO 360"));
    EXPECT_TRUE(capture.contains("PART 0: 2 SHAPE VALUES OUTSIDE -20000 TO 20000: HELD TO THE RANGE"));

    // What the game itself writes reads as it stands.
    const PartSpec* gun = tree->findPartSpec(1);
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->fov, 90.0f);
    EXPECT_EQ(gun->range, 1500.0f);
    EXPECT_EQ(gun->projectile_damage, 120.0f);
    EXPECT_EQ(gun->barrel_count, 2);
    EXPECT_EQ(gun->shape.size(), 3u);
}

TEST_F(TechTreeTest, PictureNamesThatLeadOutOfTheGameFolderAreRefused) {
    writeTreeFile(R"({
        "tech_tree" : {
            "SHIP_PART_0" : { "part_num" : 0, "unit_type" : 14,
                              "part_sprite_0" : "../../outside/secret.png",
                              "part_sprite_1" : "/etc/passwd",
                              "part_sprite_2" : "PLAYERS//Ada//PART_SPRITES//..//..//..//x.png",
                              "part_sprite_3" : "PLAYERS//Ada//PART_SPRITES//gun.png",
                              "part_sprite_4" : "QUEEN_PARTS/QUEEN_TURRET_TURRET.png" }
        },
        "part_id_count" : 1
    })");
    LogCapture capture;
    auto tree = loadedTree();
    const PartSpec* part = tree->findPartSpec(0);
    ASSERT_NE(part, nullptr);
    // A refused name becomes empty, while the part itself and its other pictures stay.
    EXPECT_EQ(part->part_sprite[0], "");
    EXPECT_EQ(part->part_sprite[1], "");
    // Three folders down and three steps up end where the name began, and it is refused all the
    // same.
    EXPECT_EQ(part->part_sprite[2], "");
    // Doubled slashes are accepted and kept as written.
    EXPECT_EQ(part->part_sprite[3], "PLAYERS//Ada//PART_SPRITES//gun.png");
    EXPECT_EQ(part->part_sprite[4], "QUEEN_PARTS/QUEEN_TURRET_TURRET.png");
    EXPECT_EQ(capture.count("PART PICTURE NAME REFUSED, NOT INSIDE THE GAME FOLDER"), 3);
}

TEST_F(TechTreeTest, TheWriterNamesSizesRoundsScoresAndWritesOnlyFiniteNumbers) {
    auto tree = std::make_unique<TechTree>(*profile);
    LogCapture capture;
    // Neither 256 pixels for an engine nor 200 for a turret has a size name. The two are handled
    // differently below: the engine is stored without part_size and falls back when its record is
    // read, the turret is stored as one square.
    const int32_t engine = writePart(*tree, UNIT_SHIP_PART_ENGINE, 256, 12.341f);
    const int32_t odd = writePart(*tree, UNIT_SHIP_PART_TURRET_BASIC, 200, 12.34f);
    EXPECT_TRUE(capture.contains("PART HAS NO SIZE GIVEN SO DEFAULT IS ONE SQUARE"));
    EXPECT_TRUE(capture.contains("PART SIZE ENUM ERROR! part_size_enum: -1 17 0 PART_SPRITES/base.png"));
    const Json::Value& stored = tree->document()["tech_tree"];
    EXPECT_FALSE(stored["SHIP_PART_0"].isMember("part_size"));
    EXPECT_EQ(tree->partSpec(engine)->part_size, PART_SIZE_ONE_SQUARE);
    EXPECT_EQ(stored["SHIP_PART_1"]["part_size"].asString(), "PART_SIZE_ONE_SQUARE");
    EXPECT_EQ(tree->partSpec(odd)->part_size, PART_SIZE_ONE_SQUARE);
    // Scores are rounded up to two decimals, not to the nearest: 12.341 becomes 12.35, while 12.34
    // stays. The expected value is a float widened to double, since the stored one came through a
    // float as well.
    EXPECT_EQ(stored["SHIP_PART_0"]["part_score"].asDouble(), static_cast<double>(12.35f));
    EXPECT_EQ(stored["SHIP_PART_1"]["part_score"].asDouble(), static_cast<double>(12.34f));
    EXPECT_EQ(stored["SHIP_PART_1"]["score_min"].asDouble(), static_cast<double>(2.4f));
    EXPECT_EQ(stored["SHIP_PART_1"]["score_cap"].asDouble(), static_cast<double>(8.0f));
    EXPECT_EQ(stored["SHIP_PART_1"]["shape"].size(), 6u);

    // Not-a-number statistics are written as 0.
    PartWriteRequest request;
    request.unitType = UNIT_SHIP_PART_REACTOR;
    request.sizePixels = 512;
    request.mass = std::nanf("");
    // Infinity is treated like not-a-number and also ends as 0.
    request.powerProduction = std::numeric_limits<float>::infinity();
    request.forMother = true;
    GeneratedPart part;
    part.score = std::nanf("");
    part.scoreCap = std::nanf("");
    part.scoreMin = std::nanf("");
    Json::Value object(Json::objectValue);
    // The values in the caller's object have to be checked as well, not only those of the request
    // and the part.
    object["engine_thrust"] = std::nan("");
    const int32_t broken = tree->writePartSpec(request, object, part);
    const PartSpec* reactor = tree->partSpec(broken);
    EXPECT_EQ(reactor->mass, 0.0f);
    EXPECT_EQ(reactor->power_production, 0.0f);
    EXPECT_EQ(reactor->part_score, 0.0f);
    // Minimum and cap are both 0 here, so dividing by the span would give 0 / 0; the result has to
    // be 0 instead.
    EXPECT_EQ(reactor->normalisedScore, 0.0f);
    EXPECT_EQ(reactor->part_size, PART_SIZE_EIGHT_BY_EIGHT);
    EXPECT_FALSE(reactor->usableBy(shipClassDestroyer));
    ASSERT_TRUE(tree->save());
    const std::string text = readFile(treeFile());
    // With its default settings JsonCpp writes not-a-number as null and infinity as 1e+9999, so
    // these are the traces such a value would leave in the text.
    EXPECT_EQ(text.find("null"), std::string::npos);
    EXPECT_EQ(text.find("nan"), std::string::npos);
    EXPECT_EQ(text.find("e+9999"), std::string::npos);
}

TEST_F(TechTreeTest, TheProfileBuildsItsCatalogueThroughTheRegisteredServices) {
    writeTreeFile("{ \"part_id_count\" : 3, \"tech_tree\" : { \"SHIP_PART_2\" : { \"part_num\" : 2 } } }");
    registerTechTreeServices();
    // Anything below 100 counts as unfinished, so the part in the file must not appear in the
    // tree.
    profile->techTreeProgress = 85;
    profile->ensureTechTree();
    ASSERT_NE(profile->techTree, nullptr);
    EXPECT_EQ(currentTechTree, profile->techTree);
    EXPECT_EQ(&profile->techTree->profile(), profile.get());
    EXPECT_TRUE(profile->techTree->parts().empty()) << "an unfinished catalogue is generated, not read";

    auto second = std::make_unique<PlayerProfile>("Bea", scheme());
    second->techTreeProgress = 100;
    // The same file content, this time for a finished profile, so the progress alone decides that
    // part 2 is read.
    folder.write("PLAYERS/Bea/TECH_TREE.json", readFile(treeFile()));
    second->ensureTechTree();
    EXPECT_EQ(numbersOf(*second->techTree), std::vector<int32_t>{2});
    // The tree built last becomes the current one, although Ada's still exists.
    EXPECT_EQ(currentTechTree, second->techTree);
    // Destroying the current tree clears the pointer; it does not fall back to Ada's tree.
    second.reset();
    EXPECT_EQ(currentTechTree, nullptr);
    // Ada's tree is destroyed here when it is no longer the current one. The second reset in
    // TearDown() then finds nothing to do.
    profile.reset();
}

TEST_F(TechTreeTest, ARefusedPlayerNameNeverTouchesTheDisk) {
    PlayerProfile refused("../Ada", scheme());
    // A finished profile makes the constructor try to read, so the refused name is met on loading
    // as well as on saving.
    refused.techTreeProgress = 100;
    LogCapture capture;
    TechTree tree(refused);
    EXPECT_EQ(tree.filePath(), "");
    EXPECT_FALSE(tree.load());
    // The tree still works in memory. With a part in it, the refusal below comes from the name and
    // not from an empty catalogue.
    writePart(tree, UNIT_SHIP_PART_ENGINE, 128, 0.0f);
    EXPECT_FALSE(tree.save());
    EXPECT_TRUE(capture.contains("TECH TREE NOT SAVED: THE PLAYER NAME OR FOLDER IS NOT USABLE"));
    // This is where the file would land if the name were simply dropped from the path.
    EXPECT_FALSE(fs::exists(folder.file("PLAYERS/TECH_TREE.json")));
}
