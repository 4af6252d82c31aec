// The staged generation of a new catalogue, headless (no pictures): the band
// table, the reserved parts, resuming an interrupted generation and the
// finishing save.

#include <gtest/gtest.h>
#include <json/value.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "CatalogueGenerationSupport.h"
#include "game/catalogue/PartBlueprint.h"
#include "game/catalogue/PartSize.h"
#include "game/shell/JsonIo.h"
#include "game/shell/UnitType.h"
#include "support/LogCapture.h"

using namespace game;
namespace fs = std::filesystem;

namespace {

// Works on the profile, tree and treeFile() of the base fixture. A test calls newTree() before its
// first stage, because the stages and the lookups all go through the tree pointer.
class TechTreeGenerationTest : public catalogue_test::CatalogueProfileTest {
protected:
    // Calls the stages as the loading window does, from the profile's progress.
    void runStages(int count) {
        // The profile's progress is handed back in as the stage, so each round depends on the one
        // before having moved it on. Reaching 100 ends the loop early, which lets a caller ask for
        // more stages than are left. A failed ASSERT_TRUE only leaves this helper, not the test,
        // so callers check the progress themselves afterwards.
        for (int i = 0; i < count && profile->techTreeProgress < 100; ++i) {
            ASSERT_TRUE(tree->generatePartStage(*profile, profile->techTreeProgress, static_cast<float>(i)));
        }
    }

    // Reads the document from disk rather than from the tree, so the checks see what was really
    // saved. The result of the read is dropped; a bad file has to show up in the caller's checks
    // of the values.
    Json::Value storedFile() const {
        Json::Value root;
        readJsonFile(treeFile(), root);
        return root;
    }
};

// Every number of the document is finite.
bool allFinite(const Json::Value& value) {
    // JsonCpp answers isDouble() with true for whole numbers too, so integers also end here and
    // pass.
    if (value.isDouble()) {
        return std::isfinite(value.asDouble());
    }
    if (value.isArray() || value.isObject()) {
        for (const Json::Value& member : value) {
            if (!allFinite(member)) {
                return false;
            }
        }
    }
    // Text, booleans and null carry no number to test and count as finite, as do empty arrays and
    // objects.
    return true;
}

}  // namespace

TEST_F(TechTreeGenerationTest, SeventeenStagesMakeNineteenPartsOfTheBandTable) {
    newTree();
    std::vector<int32_t> progress;
    testing_support::LogCapture log;
    // The number of rounds is not fixed here, so the list of progress values shows how many stages
    // there are. A stage that returns false ends the test through the ASSERT.
    while (profile->techTreeProgress < 100) {
        ASSERT_TRUE(tree->generatePartStage(*profile, profile->techTreeProgress, 2.5f));
        progress.push_back(profile->techTreeProgress);
    }
    // The first stage jumps from 0 to 10, the next fifteen go up by 5 to 85, and the last jumps to
    // 100: 1 + 15 + 1 = 17 calls. The first makes the 5 reserved parts, so the other 16 make the
    // remaining 14.
    EXPECT_EQ(progress, (std::vector<int32_t>{10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60, 65, 70, 75, 80, 85, 100}));
    // Numbers run from 0 to 18, so the stored count is the next free number, 19.
    EXPECT_EQ(profile->partIdWhenTechTreeCreated, 19);
    // The time is stored, not added up: 17 calls of 2.5 would otherwise give 42.5.
    EXPECT_FLOAT_EQ(profile->techTreeStageTime, 2.5f);
    EXPECT_TRUE(log.contains("QUEEN REACTOR ID: 3"));
    // The logged 5 is one past the last reserved part, whose number is 4.
    EXPECT_TRUE(log.contains("LAST RESERVED PART CREATED: 5"));
    EXPECT_TRUE(log.contains("CREATING CIW TURRET - TARGET_SCORE:"));
    EXPECT_TRUE(log.contains("LARGE REACTOR CREATION DURATION TOTAL:"));
    EXPECT_TRUE(log.contains("LARGE TURRET CREATION DURATION TOTAL:"));

    // The file as the finishing call saved it, and the tree read back from it.
    const Json::Value file = storedFile();
    EXPECT_EQ(file["part_id_count"].asInt(), 19);
    EXPECT_EQ(file["tech_tree_progress"].asInt(), 100);
    EXPECT_TRUE(allFinite(file));
    EXPECT_EQ(tree->parts().size(), 19u);
    EXPECT_EQ(tree->partIdCount(), 19);

    // The index of a row is the part number, so the rows stand in the order of creation: 0 to 4
    // reserved, 5 to 18 from the bands. A part added in the middle shifts the numbers after it,
    // including 9, 10 and 11, which are checked by number further down.
    const struct {
        int32_t unitType;
        const char* sizeName;
        int32_t unlockState;
    } expected[] = {
        {UNIT_SHIP_PART_TURRET_BASIC, "PART_SIZE_TWO_BY_TWO", PartReserved},
        {UNIT_SHIP_PART_TURRET_BASIC, "PART_SIZE_ONE_SQUARE", PartReserved},
        {UNIT_SHIP_PART_TURRET_LASER, "PART_SIZE_TWO_BY_TWO", PartReserved},
        {UNIT_SHIP_PART_REACTOR, "PART_SIZE_ONE_SQUARE", PartReserved},
        {UNIT_SHIP_PART_ENGINE, "PART_SIZE_TWO_BY_FOUR", PartReserved},
        {UNIT_SHIP_PART_REACTOR, "PART_SIZE_FOUR_BY_FOUR", PartUnlocked},
        {UNIT_SHIP_PART_REACTOR, "PART_SIZE_EIGHT_BY_EIGHT", PartUnlocked},
        {UNIT_SHIP_PART_ENGINE, "PART_SIZE_TWO_BY_FOUR", PartUnlocked},
        {UNIT_SHIP_PART_ENGINE, "PART_SIZE_THREE_BY_SIX", PartUnlocked},
        {UNIT_SHIP_PART_TURRET_BASIC, "PART_SIZE_ONE_SQUARE", PartUnlocked},
        {UNIT_SHIP_PART_TURRET_BASIC, "PART_SIZE_TWO_BY_TWO", PartUnlocked},
        {UNIT_SHIP_PART_TURRET_BASIC, "PART_SIZE_SIX_BY_SIX", PartUnlocked},
        {UNIT_SHIP_PART_TURRET_LASER, "PART_SIZE_TWO_BY_TWO", PartUnlocked},
        {UNIT_SHIP_PART_TURRET_LASER, "PART_SIZE_SIX_BY_SIX", PartUnlocked},
        {UNIT_SHIP_PART_TURRET_MISSILE, "PART_SIZE_TWO_BY_TWO", PartUnlocked},
        {UNIT_SHIP_PART_TURRET_MISSILE, "PART_SIZE_SIX_BY_SIX", PartUnlocked},
        {UNIT_SHIP_PART_SHIELD_GENERATOR, "PART_SIZE_FOUR_BY_FOUR", PartUnlocked},
        {UNIT_SHIP_PART_SHIELD_GENERATOR, "PART_SIZE_TWO_BY_TWO", PartUnlocked},
        {UNIT_SHIP_PART_DAMAGE_ABSORBER, "PART_SIZE_TWO_BY_TWO", PartUnlocked},
    };
    for (int32_t number = 0; number < 19; ++number) {
        // The document is const, so a missing key reads as a null value instead of being added,
        // and the checks below fail with the part number in the message.
        const Json::Value& part = file["tech_tree"]["SHIP_PART_" + std::to_string(number)];
        const auto& e = expected[number];
        EXPECT_EQ(part["unit_type"].asInt(), e.unitType) << number;
        EXPECT_EQ(part["part_size"].asString(), e.sizeName) << number;
        EXPECT_EQ(part["unlock_state"].asInt(), e.unlockState) << number;
        // The outline is a flat list of x and y values, so 6 values are three points, the fewest
        // that enclose an area.
        EXPECT_GE(part["shape"].size(), 6u) << number;
        const PartSpec* record = tree->findPartSpec(number);
        // Stops the test on a missing record, since the next line reads through the pointer.
        ASSERT_NE(record, nullptr) << number;
        EXPECT_EQ(record->part_num, number);
    }
    // The reserved parts' fixed statistics and pictures.
    const Json::Value& queenGun = file["tech_tree"]["SHIP_PART_1"];
    EXPECT_EQ(queenGun["range"].asFloat(), 6009.0f);
    EXPECT_EQ(queenGun["fire_rate"].asDouble(), 5.0);
    EXPECT_EQ(queenGun["projectile_color_g"].asInt(), 0);
    EXPECT_EQ(queenGun["part_sprite_1"].asString(), "QUEEN_PARTS/QUEEN_TURRET_TURRET.png");
    EXPECT_EQ(file["tech_tree"]["SHIP_PART_0"]["part_sprite_0"].asString(), "QUEEN_PARTS/heavy_enemy_turret_base.png");
    EXPECT_EQ(file["tech_tree"]["SHIP_PART_4"]["engine_thrust"].asFloat(), 400.0f);
    EXPECT_EQ(file["tech_tree"]["SHIP_PART_4"]["part_price"].asInt(), 50);
    // Large turrets are the player's to aim and the mothership's alone.
    EXPECT_TRUE(file["tech_tree"]["SHIP_PART_11"]["player_controlled"].asBool());
    EXPECT_TRUE(file["tech_tree"]["SHIP_PART_11"]["for_mother"].asBool());
    // Part 10 is the same kind of turret as part 11 but two by two instead of six by six, so the
    // size alone makes the difference.
    EXPECT_FALSE(file["tech_tree"]["SHIP_PART_10"]["for_mother"].asBool());
    EXPECT_EQ(file["tech_tree"]["SHIP_PART_9"]["part_name"].asString(), "CIWS TURRET");

    // The profile was saved complete: a new tree reads the catalogue.
    tree.reset();
    // The old tree had to go first because it refers to the profile replaced here. The new profile
    // has only the name in common with the old one, so 100 and 19 must come from the disk.
    profile = std::make_unique<PlayerProfile>("Ada", scheme());
    EXPECT_EQ(profile->techTreeProgress, 100);
    EXPECT_EQ(profile->partIdWhenTechTreeCreated, 19);
    EXPECT_EQ(newTree().parts().size(), 19u);
}

TEST_F(TechTreeGenerationTest, AStageInsideABandMakesThatBandsPart) {
    newTree();
    // The stage passed in picks the band, not the profile's progress, which is still 0. 12 falls
    // in the band from 10 to 15, and the progress moves to the band's end, not to 12 + 5 = 17. The
    // reserved parts were never made, so the tree holds one part.
    ASSERT_TRUE(tree->generatePartStage(*profile, 12));
    EXPECT_EQ(profile->techTreeProgress, 15);
    ASSERT_EQ(tree->parts().size(), 1u);
    EXPECT_EQ(tree->parts()[0]->unit_type, UNIT_SHIP_PART_REACTOR);
    EXPECT_EQ(tree->parts()[0]->part_size, PART_SIZE_FOUR_BY_FOUR);
    // The band of the small armour leaves its part out.
    ASSERT_TRUE(tree->generatePartStage(*profile, 80));
    // The progress has to move even when a band adds nothing, or the caller would be sent to the
    // same band again and again.
    EXPECT_EQ(profile->techTreeProgress, 85);
    EXPECT_EQ(tree->parts().size(), 1u);
}

TEST_F(TechTreeGenerationTest, AnInterruptedGenerationResumesFromTheFileWithItsNumbers) {
    newTree();
    // Three stages go 0, 10, 15, 20 and leave 5 + 1 + 1 = 7 parts.
    runStages(3);
    ASSERT_EQ(profile->techTreeProgress, 20);
    // The process ends here; the player file still says 0.
    tree.reset();
    profile = std::make_unique<PlayerProfile>("Ada", scheme());
    ASSERT_EQ(profile->techTreeProgress, 0);
    testing_support::LogCapture log;
    // The resuming happens while the tree is built, so the log capture has to stand before this
    // call. The tree file knows stage 20 and lifts the profile's 0 to it.
    newTree();
    EXPECT_TRUE(log.contains("PART GENERATION RESUMES AT STAGE 20"));
    EXPECT_EQ(profile->techTreeProgress, 20);
    EXPECT_EQ(tree->parts().size(), 7u);
    EXPECT_EQ(tree->findPartSpec(3)->unit_type, UNIT_SHIP_PART_REACTOR);
    // 14 stages are left, 13 up to 85 and the finishing one; the helper stops by itself at 100.
    runStages(20);
    EXPECT_EQ(profile->techTreeProgress, 100);
    EXPECT_EQ(tree->parts().size(), 19u);
    EXPECT_EQ(tree->findPartSpec(0)->unlock_state, PartReserved);
    EXPECT_EQ(tree->findPartSpec(18)->unit_type, UNIT_SHIP_PART_DAMAGE_ABSORBER);
}

TEST_F(TechTreeGenerationTest, WithoutItsFileAGenerationStartsAgainFromTheReservedParts) {
    // The opposite mismatch: the profile claims 40 but there is no catalogue file. The parts of
    // the earlier stages are gone, so the progress has to fall back to 0.
    profile->techTreeProgress = 40;
    testing_support::LogCapture log;
    newTree();
    EXPECT_TRUE(log.contains("PART GENERATION STARTS AGAIN"));
    EXPECT_EQ(profile->techTreeProgress, 0);
    runStages(1);
    EXPECT_EQ(tree->findPartSpec(0)->unlock_state, PartReserved);
    EXPECT_EQ(tree->partIdCount(), 5);

    // A damaged file is kept aside and generation starts again as well.
    tree.reset();
    std::filesystem::remove(treeFile());
    profile_test::ProfileTest::folder.write("PLAYERS/Ada/TECH_TREE.json", "{ not json");
    profile->techTreeProgress = 40;
    newTree();
    EXPECT_EQ(profile->techTreeProgress, 0);
    EXPECT_TRUE(fs::exists(treeFile() + ".corrupt"));
    runStages(1);
    EXPECT_EQ(tree->partIdCount(), 5);
}

TEST_F(TechTreeGenerationTest, AFailedStageChangesNothingAndIsRunAgain) {
    newTree();
    std::vector<bool> greys;
    bool fail = true;
    // The flag and the list are captured by reference, so changing fail later changes the painter
    // already installed. It sets a sprite name even when it reports failure, so the stage gives up
    // on a part that has already been altered.
    setPartSpritePainter([&](PartBlueprint& part, const std::string&, bool lighter, engine::RandomGenerator&) {
        greys.push_back(lighter);
        part.baseSprite = "PLAYERS//Ada//PART_SPRITES//x.png";
        return !fail;
    });
    testing_support::LogCapture log;
    EXPECT_FALSE(tree->generatePartStage(*profile, 0));
    EXPECT_TRUE(log.contains("RESERVED PARTS NOT CREATED"));
    EXPECT_EQ(profile->techTreeProgress, 0);
    // No number is used up by the failed attempt, so the retry can give the reserved parts 0 to 4
    // again.
    EXPECT_EQ(tree->partIdCount(), 0);
    EXPECT_TRUE(tree->parts().empty());

    fail = false;
    // The failed attempt also recorded its calls; without clearing, they would stand in front of
    // those of the retry.
    greys.clear();
    ASSERT_TRUE(tree->generatePartStage(*profile, 0));
    // Only the two reserved guns are painted in the lighter greys.
    EXPECT_EQ(greys, (std::vector<bool>{true, true, false, false, false}));
    EXPECT_EQ(tree->partIdCount(), 5);
    EXPECT_FALSE(reservedPartPaint);

    // The same holds for an ordinary band: progress 10 and the 5 parts stay as they were.
    fail = true;
    EXPECT_FALSE(tree->generatePartStage(*profile, 10));
    EXPECT_EQ(profile->techTreeProgress, 10);
    EXPECT_EQ(tree->partIdCount(), 5);
}

TEST_F(TechTreeGenerationTest, AFinishingSaveThatFailsLeavesTheGenerationUnfinished) {
    newTree();
    // Sixteen stages reach 85, leaving only the finishing one.
    runStages(16);
    ASSERT_EQ(profile->techTreeProgress, 85);
    // The file's place is taken by a folder: the save cannot replace it.
    fs::remove(treeFile());
    fs::create_directories(treeFile());
    testing_support::LogCapture log;
    EXPECT_FALSE(tree->generatePartStage(*profile, 85));
    EXPECT_TRUE(log.contains("PART GENERATION NOT FINISHED"));
    EXPECT_EQ(profile->techTreeProgress, 85);
    // The count is the same after the failed save and after the retry, so the retry adds no second
    // set of parts.
    EXPECT_EQ(tree->parts().size(), 19u);
    // The standard remove() takes a folder only when it is empty and throws otherwise.
    fs::remove(treeFile());
    EXPECT_TRUE(tree->generatePartStage(*profile, 85));
    EXPECT_EQ(profile->techTreeProgress, 100);
    EXPECT_EQ(tree->parts().size(), 19u);
}

TEST_F(TechTreeGenerationTest, ANewProfileGeneratesItsCatalogueThroughItsOwnPath) {
    // Without the registered services the profile cannot advance its catalogue and reports false.
    EXPECT_FALSE(profile->advanceTechTreeGeneration(0.0f));
    registerTechTreeServices();
    int calls = 0;
    // The limit of 30 keeps the loop finite if the progress stops moving; 17 calls are expected,
    // as when the stages are called on the tree directly.
    while (profile->techTreeProgress < 100 && calls < 30) {
        ASSERT_TRUE(profile->advanceTechTreeGeneration(static_cast<float>(calls) * 0.1f));
        ++calls;
    }
    EXPECT_EQ(calls, 17);
    ASSERT_NE(profile->techTree, nullptr);
    EXPECT_EQ(profile->techTree->parts().size(), 19u);
    // A call after completion succeeds and adds nothing.
    EXPECT_TRUE(profile->advanceTechTreeGeneration(5.0f));
    EXPECT_EQ(profile->techTree->parts().size(), 19u);
}
