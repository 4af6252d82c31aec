// Ship design files: the round trip, the file rules (part limit, unknown
// part numbers, wrong types, refused writes), import matching, power-line
// pulses, the damage state with its fleet slot, and the slot file copies.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/base/Log.h"
#include "engine/platform/GamePath.h"
#include "engine/platform/Headless.h"
#include "game/battle/AbsorberGroup.h"
#include "game/battle/PowerLinePulse.h"
#include "game/battle/ShipDesign.h"
#include "game/battle/ShipDesignPart.h"
#include "game/battle/ShipSlotFiles.h"
#include "game/catalogue/TechTree.h"
#include "game/shell/GameSettings.h"
#include "game/shell/GameState.h"
#include "game/shell/JsonIo.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/ProfileServices.h"
#include "game/shell/UnitType.h"
#include "support/DesignFixture.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using design_fixture::DesignProfile;
using engine::Point;
using game::ShipDesign;
using game::ShipDesignPart;

// Checks ship designs against files in a temporary game folder: the tests write a design through
// the fixture or as raw JSON, load, save or damage it, and compare what is in memory with what is
// on disk. SetUp points the engine's global folders at that folder and makes a player profile,
// which supplies the catalogue, the ships folder and the fleet slots. The damage tests derive from
// this class and add a saved destroyer with known armour groups. The pulse test uses no files and
// stands alone as a plain TEST.
class ShipDesignTest : public ::testing::Test {
protected:
    // The profile is made last, once the game folder, the log folder and the exit handler already
    // belong to this test.
    void SetUp() override {
        folder.write("PLAYERS/conf.cfg", "{}");
        engine::setGameFolder(folder.path());
        engine::setLogFolder(folder.path());
        engine::setHeadless(true);
        // An unusable conf.cfg would call the exit handler; turning that into a test failure makes
        // it show up by name in the test's own report.
        game::GameSettings::setExitHandler([] { ADD_FAILURE() << "conf.cfg was not usable"; });
        // GameState is one object for the whole process, so a search path set by an earlier test
        // would otherwise carry over into this one.
        game::GameState::instance().searchPath.clear();
        player = std::make_unique<DesignProfile>();
    }
    // The profile goes first, while the folders it was made with are still set. The handler and
    // both folder settings are global and outlive the fixture, so they are put back for the next
    // test.
    void TearDown() override {
        player.reset();
        game::GameSettings::setExitHandler(nullptr);
        engine::setGameFolder("");
        engine::setLogFolder("");
    }

    game::TechTree& catalogue() const { return player->catalogue(); }
    game::PlayerProfile& profile() const { return player->profile(); }
    std::string shipFile(const std::string& name) const { return player->shipsFolder() + "/" + name + ".json"; }

    // A design file of `count` armour parts "part_0" ... with `edit` applied to its root.
    void writeDesignFile(const std::string& name, int count,
                         const std::function<void(Json::Value& ship)>& edit = {}) const {
        Json::Value root(Json::objectValue);
        Json::Value& ship = root["ship"];
        ship["unit_type"] = game::UNIT_FRIGATE_SHIP;
        for (int i = 0; i < count; ++i) {
            Json::Value& part = ship["parts"]["part_" + std::to_string(i)];
            part["part_type"] = design_fixture::partArmour;
            // Parts stand 64 apart along x, so part_2 is at (128, 0).
            part["pos"].append(i * 64);
            part["pos"].append(0);
            part["part_counter"] = i;
            // All parts share armour group 1 with 40 of 50 health. A test that finds 40 in a file
            // later on knows that the value was not rewritten.
            part["absorber_group_id"] = 1;
            part["absorber_group_health_current"] = 40.0;
            part["absorber_group_health_max"] = 50.0;
        }
        // The edit runs after the parts are written, so it can replace or remove any of their
        // members.
        if (edit) {
            edit(ship);
        }
        // A fatal assertion needs a function returning void, and it leaves only this helper: the
        // calling test is marked as failed but runs on.
        ASSERT_TRUE(game::writeJsonFile(shipFile(name), root));
    }

    // Declared before the profile and so destroyed after it, since members go in reverse order.
    testing_support::TempDir folder;
    std::unique_ptr<DesignProfile> player;
};

TEST_F(ShipDesignTest, WrittenDesignReadsBackIdentical) {
    std::unique_ptr<ShipDesign> saved = design_fixture::fixtureMotherShip(catalogue());
    // The same fractional point goes into the outline and into the position of part 5, because the
    // file treats the two differently: the outline gives back 12.9, the part position 12.
    saved->outline.push_back(Point(12.9f, -12.9f));
    saved->parts[5]->position = Point(12.9f, -12.9f);
    saved->offset = Point(3.5f, -2.25f);
    saved->shipMass = 1234;
    saved->hullDensity = 3;
    saved->valid = true;
    saved->buildAreaSizeX = 9;
    saved->buildAreaSizeY = 7;
    ASSERT_TRUE(saved->saveToFile());
    // Copied before the second save below, because saveToFile replaces the identifier in the
    // design object itself.
    const std::string firstId = saved->shipIdString;
    EXPECT_TRUE(profile().motherShipCreated);

    ShipDesign loaded;
    // With false as the first argument the name is a bare one: the player's ships folder and the
    // .json ending are added, as the filePath check on the next line shows.
    ASSERT_TRUE(loaded.loadFromFile(false, "mother_ship_1"));
    EXPECT_EQ(loaded.filePath, shipFile("mother_ship_1"));
    EXPECT_EQ(loaded.shipIdString, firstId);
    EXPECT_EQ(loaded.outline.back(), Point(12.9f, -12.9f));  // the outline keeps its reals
    EXPECT_EQ(loaded.offset, saved->offset);
    EXPECT_EQ(loaded.color.r, 40);
    EXPECT_EQ(loaded.color.b, 220);
    for (auto [ours, theirs] : {std::pair{saved->shipMass, loaded.shipMass}, {saved->hullDensity, loaded.hullDensity},
                                {saved->unitType, loaded.unitType}, {saved->slot, loaded.slot},
                                {saved->topSpeed, loaded.topSpeed}, {saved->buildAreaSizeX, loaded.buildAreaSizeX},
                                {saved->buildAreaSizeY, loaded.buildAreaSizeY}}) {
        EXPECT_EQ(ours, theirs);
    }
    EXPECT_TRUE(loaded.valid);
    ASSERT_EQ(loaded.parts.size(), saved->parts.size());
    for (std::size_t i = 0; i < loaded.parts.size(); ++i) {
        const ShipDesignPart& a = *saved->parts[i];
        const ShipDesignPart& b = *loaded.parts[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(b.partId, a.partId);
        EXPECT_EQ(b.unitType, a.unitType);
        EXPECT_EQ(b.sizeCode, a.sizeCode);
        EXPECT_EQ(b.rotation, a.rotation);
        EXPECT_EQ(b.squares, a.squares);
        EXPECT_EQ(b.powerLine, a.powerLine);
        EXPECT_EQ(b.absorberGroupId, a.absorberGroupId);
        EXPECT_EQ(b.groupHealthStored, a.groupHealthStored);
        EXPECT_EQ(b.groupHealthMax, a.groupHealthMax);
        // The counter is compared with the list index and not with the saved part: after a full
        // save, part i of the list is the member part_i of the file.
        EXPECT_EQ(b.partCounter, static_cast<int32_t>(i));
        // Part 5 carries the fractional position, which does not survive the file, so it is
        // checked on its own after the loop.
        if (i != 5) {
            EXPECT_EQ(b.position, a.position);
        }
    }
    // Positions are whole numbers in the file, cut toward zero.
    EXPECT_EQ(loaded.parts[5]->position, Point(12.0f, -12.0f));
    EXPECT_EQ(loaded.parts[1]->range, 0.0f);
    EXPECT_EQ(loaded.parts[4]->range, 2400.0f);
    // Loading gathers the armour parts by their group id, so two parts with id 1 become one group
    // with two members.
    ASSERT_EQ(loaded.absorberGroups.size(), 2u);
    EXPECT_EQ(loaded.absorberGroups[0]->id, 1);
    EXPECT_EQ(loaded.absorberGroups[0]->members.size(), 2u);
    EXPECT_EQ(loaded.absorberGroups[1]->healthStored, 50.0f);

    // A second save makes a new identifier under the same file name.
    ASSERT_TRUE(saved->saveToFile());
    EXPECT_NE(saved->shipIdString, firstId);
    EXPECT_EQ(saved->filePath, shipFile("mother_ship_1"));
}

// The save succeeds here and the flag still stays false, so motherShipCreated depends on the kind
// of ship and not just on a successful write.
TEST_F(ShipDesignTest, DestroyerSaveLeavesMotherShipFlag) {
    ASSERT_TRUE(design_fixture::fixtureDestroyer(catalogue(), 2)->saveToFile());
    EXPECT_FALSE(profile().motherShipCreated);
}

TEST_F(ShipDesignTest, FileRulesOnReading) {
    struct Case {
        const char* what;
        int parts;
        std::function<void(Json::Value&)> edit;
        bool loads;
        std::size_t partsKept;
        const char* logged;
    };
    // The gap case shows how parts are found: names are tried from part_0 up and the first missing
    // one ends the search, so without part_3 the design keeps three parts and part_4 is not
    // reached. An unknown part number or a member that is not an object drops just that part, and
    // the ones after it still load. A null `logged` means that the log is not checked, not that it
    // must stay empty.
    const std::vector<Case> cases = {
        {"130 parts are refused", 130, {}, false, 0, "MORE THAN 128 PARTS"},
        {"128 parts load", 128, {}, true, 128, nullptr},
        {"a part number the catalogue lacks is left out", 4,
         [](Json::Value& ship) { ship["parts"]["part_2"]["part_type"] = 77; }, true, 3, "PART NUMBER 77"},
        {"a gap ends the parts", 5, [](Json::Value& ship) { ship["parts"].removeMember("part_3"); }, true, 3,
         nullptr},
        {"a part that is not an object is skipped", 3, [](Json::Value& ship) { ship["parts"]["part_1"] = "armour"; },
         true, 2, nullptr},
        {"wrong types read as missing", 2,
         [](Json::Value& ship) {
             // Jsoncpp throws when a list is asked for a number, so the types have to be tested
             // before the values are read. Both parts must survive, and the bad members count as
             // absent.
             ship["parts"]["part_0"]["pos"] = "left";
             ship["parts"]["part_1"]["absorber_group_health_current"] = Json::Value(Json::arrayValue);
             ship["color"] = "blue";
             ship["hull_density"] = "thick";
             ship["outline"] = Json::Value(Json::objectValue);
         },
         true, 2, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows share one file name, so each write replaces the file of the row before.
        writeDesignFile("frigate_ship_1", c.parts, c.edit);
        // The capture is made anew for each row, after the file is written, so a message from an
        // earlier row cannot satisfy this one.
        testing_support::LogCapture log;
        ShipDesign design;
        EXPECT_EQ(design.loadFromFile(false, "frigate_ship_1"), c.loads);
        // A refused file leaves no parts at all: 130 parts give 0, not the first 128.
        EXPECT_EQ(design.parts.size(), c.partsKept);
        if (c.logged != nullptr) {
            EXPECT_TRUE(log.contains(c.logged));
        }
        // Holds for refused files and for a density of the wrong type too, so code that uses the
        // density can rely on at least 1.
        EXPECT_GE(design.hullDensity, 1);
    }
}

TEST_F(ShipDesignTest, ValuesReadAsTheFileMeansThem) {
    // Zero and a negative density both end up as 1, the lowest value allowed.
    for (int density : {0, -4}) {
        writeDesignFile("frigate_ship_1", 1, [density](Json::Value& ship) {
            ship["hull_density"] = density;
            ship["outline"] = Json::Value(Json::arrayValue);
            // Five numbers make two whole points and a half one: (1, 2), (3, 4) and (5, 0), the
            // missing y reading as 0.
            for (double v : {1.0, 2.0, 3.0, 4.0, 5.0}) {
                ship["outline"].append(v);
            }
            ship["color"] = Json::Value(Json::arrayValue);
            // Colour values outside a byte wrap and are not clamped: 300 keeps its low eight bits,
            // 44, and -1 becomes 255.
            for (int v : {300, -1, 7}) {
                ship["color"].append(v);
            }
        });
        ShipDesign design;
        ASSERT_TRUE(design.loadFromFile(false, "frigate_ship_1"));
        EXPECT_EQ(design.hullDensity, 1);
        ASSERT_EQ(design.outline.size(), 3u);
        EXPECT_EQ(design.outline[2], Point(5.0f, 0.0f));
        EXPECT_EQ(design.color.r, 300 & 0xff);
        EXPECT_EQ(design.color.g, 255);
        EXPECT_EQ(design.color.b, 7);
    }
}

TEST_F(ShipDesignTest, AbsurdNumbersAreHeldToWhatABattleCanUse) {
    // A design whose outline was scaled by 1e7, with parts far off and
    // turned many times over.
    writeDesignFile("mother_ship_1", 2, [](Json::Value& ship) {
        ship["outline"] = Json::Value(Json::arrayValue);
        // Read in pairs these are four points. Both 3.0e9, both 2.0e9 and the -1.0e300 are out of
        // range, which gives the 5 coordinates named in the log line checked at the end.
        for (double v : {0.0, 0.0, 3.0e9, 0.0, 3.0e9, 2.0e9, -1.0e300, 2.0e9}) {
            ship["outline"].append(v);
        }
        ship["offset"] = Json::Value(Json::arrayValue);
        ship["offset"].append(1.0e12);
        ship["offset"].append(4.0);
        ship["color"] = Json::Value(Json::arrayValue);
        // The middle value is first held to 10000000 and then wrapped to a byte, which gives 128.
        // Without the first step the conversion of 1.6e109 to an integer would be undefined.
        for (double v : {40.0, 1.6e109, 220.0}) {
            ship["color"].append(v);
        }
        Json::Value& part = ship["parts"]["part_1"];
        part["pos"][0] = 64.0e7;
        // Rotation is limited and not reduced to one turn: the result is 3600, ten full turns.
        part["part_rotation"] = 1.0e15;
        part["absorber_group_health_current"] = 1.0e30;
        part["powerline"] = Json::Value(Json::arrayValue);
        // The limit works on single coordinates: in the second point x falls to 20000 while y
        // keeps its 5.
        for (double v : {0.0, 0.0, 1.0e20, 5.0}) {
            part["powerline"].append(v);
        }
    });
    testing_support::LogCapture log;
    ShipDesign design;
    ASSERT_TRUE(design.loadFromFile(false, "mother_ship_1"));
    const std::vector<Point> outline = {{0, 0}, {20000, 0}, {20000, 20000}, {-20000, 20000}};
    EXPECT_EQ(design.outline, outline);
    EXPECT_EQ(design.offset, Point(20000.0f, 4.0f));
    ASSERT_EQ(design.parts.size(), 2u);
    EXPECT_EQ(design.parts[0]->position, Point(0.0f, 0.0f)) << "the sound part reads as written";
    EXPECT_EQ(design.parts[1]->position, Point(20000.0f, 0.0f));
    EXPECT_EQ(design.parts[1]->rotation, 3600.0f);
    EXPECT_EQ(design.parts[1]->groupHealthStored, 1.0e7f);
    EXPECT_EQ(design.parts[1]->powerLine, (std::vector<Point>{{0, 0}, {20000, 5}}));
    EXPECT_EQ(design.color.r, 40);
    EXPECT_EQ(design.color.g, static_cast<int>(10000000 & 0xff)) << "held to 1e7, then wrapped";
    EXPECT_EQ(design.color.b, 220);
    // One message per member, however many numbers in it were held: outline, offset, colour, and
    // for part_1 its position, rotation, group health and power line make seven.
    EXPECT_EQ(log.count("HELD TO"), 7);
    EXPECT_TRUE(log.contains("outline: 5 COORDINATES OUTSIDE -20000 TO 20000: HELD TO THE RANGE"));
}

TEST_F(ShipDesignTest, MissingOrBrokenFilesKeepTheInitialValues) {
    folder.write("PLAYERS/Ada/SHIPS/broken.json", "{ \"ship\": [");
    // Valid JSON, but with a list at the top. Jsoncpp does not allow looking up "ship" by name in
    // a list, so the loader has to test the kind of the root first.
    folder.write("PLAYERS/Ada/SHIPS/list.json", "[1, 2]");
    // Four ways to fail: no such file, text cut off in the middle, a root of the wrong kind, and a
    // name with folders in it.
    for (const char* name : {"nothing_here", "broken", "list", "../Ada/SHIPS/list"}) {
        SCOPED_TRACE(name);
        ShipDesign design;
        EXPECT_FALSE(design.loadFromFile(false, name));
        EXPECT_TRUE(design.parts.empty());
        // These are the values of a freshly made ShipDesign; a failed load must leave them alone,
        // so that a caller does not get a half-filled design.
        EXPECT_EQ(design.unitType, -1);
        EXPECT_EQ(design.shipPrice, 101);
    }
}

TEST_F(ShipDesignTest, RefusedWritesAreReportedAndTheProfileIsNotTold) {
    // More than 128 parts.
    std::unique_ptr<ShipDesign> big = design_fixture::fixtureMotherShip(catalogue());
    // Stops at 129 parts, the smallest count over the limit. The fixture mothership brings 9, so
    // 120 reactors are added.
    while (big->parts.size() <= 128) {
        design_fixture::addPart(*big, catalogue(), design_fixture::partReactor, Point());
    }
    testing_support::LogCapture log;
    EXPECT_FALSE(big->saveToFile());
    EXPECT_TRUE(log.contains("MORE THAN 128"));
    // The count is checked before the file is opened, so a refused save leaves nothing behind.
    EXPECT_FALSE(std::filesystem::exists(shipFile("mother_ship_1")));

    // The file cannot be written: its place is taken by a folder.
    std::filesystem::create_directories(shipFile("mother_ship_1"));
    std::unique_ptr<ShipDesign> design = design_fixture::fixtureMotherShip(catalogue());
    EXPECT_FALSE(design->saveToFile());
    // The flag and filePath may change only after the write has succeeded. Otherwise the profile
    // would count a mothership that has no file.
    EXPECT_FALSE(profile().motherShipCreated);
    EXPECT_TRUE(design->filePath.empty());

    // A name that is not a plain file name.
    design->name = "../escape";
    EXPECT_FALSE(design->saveToFile());
    EXPECT_FALSE(std::filesystem::exists(player->shipsFolder() + "/../escape.json"));
}

TEST_F(ShipDesignTest, ImportMatchesTheNearestScore) {
    const int32_t kind = game::UNIT_SHIP_PART_TURRET_LASER;
    player->addEntry(20, kind, "PART_SIZE_TWO_BY_TWO", 40.0f);
    player->addEntry(21, kind, "PART_SIZE_TWO_BY_TWO", 60.0f);
    player->addEntry(22, kind, "PART_SIZE_THREE_BY_THREE", 50.0f);
    // Entries are added with the size by name while the matcher takes its number, so the number is
    // read back from the catalogue.
    const int32_t size = catalogue().findPartSpec(20)->part_size;
    // Equally near: the first entry wins.
    EXPECT_EQ(game::findMatchingPartSpec(kind, size, 50.0f, &catalogue())->part_num, 20);
    player->addEntry(23, kind, "PART_SIZE_TWO_BY_TWO", 55.0f);
    // Entry 23 is only 5 away, so it wins although it was added last; the order of entries decides
    // ties only.
    EXPECT_EQ(game::findMatchingPartSpec(kind, size, 50.0f, &catalogue())->part_num, 23);
    EXPECT_EQ(game::findMatchingPartSpec(game::UNIT_SHIP_PART_RADAR, size, 50.0f, &catalogue()), nullptr);

    // A chosen file: part numbers follow the match, unmatched parts are left out.
    Json::Value root(Json::objectValue);
    for (int i = 0; i < 2; ++i) {
        Json::Value& part = root["ship"]["parts"]["part_" + std::to_string(i)];
        // Numbers 900 and 901 are not used to find the parts. On import the kind, size and score
        // decide, and the first part comes out with the number of its match, 23.
        part["part_type"] = 900 + i;
        part["part_unit_type"] = i == 0 ? kind : game::UNIT_SHIP_PART_RADAR;
        part["part_size_as_int_enum"] = size;
        part["part_score"] = 50;
    }
    const std::string chosen = folder.write("elsewhere/imported.json", game::writeJsonString(root));
    testing_support::LogCapture log;
    ShipDesign imported;
    // With true as the first argument the name is a whole path, here to a file outside the
    // player's ships folder.
    ASSERT_TRUE(imported.loadFromFile(true, chosen));
    // The radar part has no entry of its kind and size in the catalogue, so one of the two parts
    // is left, and the log says why.
    ASSERT_EQ(imported.parts.size(), 1u);
    EXPECT_EQ(imported.parts[0]->partId, 23);
    EXPECT_TRUE(log.contains("NO MATCH"));
}

TEST(PowerLinePulseTest, OnePulseRunsTheLineAndStartsAgain) {
    ShipDesignPart part;
    part.powerLine = {Point(0.0f, 0.0f), Point(100.0f, 0.0f)};
    // The time passed in is the running clock and not a step. The first call only creates the
    // pulse at the first point, and its travel counts from then.
    game::updatePowerLine(part, 1.0f);
    ASSERT_EQ(part.pulses.size(), 1u);
    EXPECT_EQ(part.pulses[0].position, Point(0.0f, 0.0f));
    // Half a second after the start the pulse is halfway along the line of 100.
    game::updatePowerLine(part, 1.5f);
    EXPECT_NEAR(part.pulses[0].position.x, 50.0f, 1e-3f);
    // At 1.1 seconds it has passed the end. It starts again exactly at the first point, with the
    // overshoot dropped, and not 10 units along the line.
    game::updatePowerLine(part, 2.1f);
    EXPECT_EQ(part.pulses[0].position, Point(0.0f, 0.0f));
    EXPECT_EQ(part.pulses[0].pointIndex, 0u);

    // n points keep n - 1 pulses, pulse j starting at point j.
    ShipDesignPart three;
    three.powerLine = {Point(0.0f, 0.0f), Point(0.0f, 10.0f), Point(10.0f, 10.0f)};
    game::updatePowerLine(three, 1.0f);
    // Three points make two stretches, so the pulses begin at (0, 0) and (0, 10). The last point
    // has no stretch after it and gets none.
    ASSERT_EQ(three.pulses.size(), 2u);
    EXPECT_EQ(three.pulses[1].position, Point(0.0f, 10.0f));
    ShipDesignPart none;
    // The empty line is a case of its own: size() - 1 on an empty vector wraps round to a huge
    // count.
    game::updatePowerLine(none, 1.0f);
    EXPECT_TRUE(none.pulses.empty());
}

// A saved destroyer in fleet slot 1 with groups of 100 and 50 (maxima 100).
class DamageStateTest : public ShipDesignTest {
protected:
    // The engine becomes part_0, so groups 7 and 3 lie in part_1 and part_2. The design goes
    // through the file once so that the tests work on a loaded one. Since the function returns a
    // value, its checks cannot be the fatal kind.
    std::unique_ptr<ShipDesign> savedDestroyer(float first = 100.0f, float second = 50.0f, float max = 100.0f) {
        auto design = std::make_unique<ShipDesign>();
        design->name = "slot_ship_2";
        design->unitType = game::UNIT_FRIGATE_SHIP;
        design_fixture::addPart(*design, catalogue(), design_fixture::partEngine, Point());
        design_fixture::addArmour(*design, catalogue(), 7, Point(0.0f, 64.0f), first, max);
        design_fixture::addArmour(*design, catalogue(), 3, Point(0.0f, -64.0f), second, max);
        EXPECT_TRUE(design->saveToFile());
        auto loaded = std::make_unique<ShipDesign>();
        EXPECT_TRUE(loaded->loadFromFile(false, "slot_ship_2"));
        // File names count from 1 and fleet slots from 0, so slot_ship_2 goes with fleetSlots[1]
        // and the object id base + 1. Saving the damage finds its slot through this code.
        loaded->fleetSlotCode = game::destroyerObjectIdBase + 1;
        return loaded;
    }
    static void setGroupHealth(ShipDesign& design, int32_t groupId, float health) {
        for (auto& group : design.absorberGroups) {
            if (group->id == groupId) {
                // Only the live health changes here, as it would in battle. The file and the fleet
                // slot learn of it when saveDamageState runs.
                group->healthLive = health;
            }
        }
    }
    std::vector<double> storedHealth() const {
        Json::Value root;
        // Read afresh from disk, so the tests see what was really written and not what the design
        // holds in memory.
        EXPECT_TRUE(game::readJsonFile(shipFile("slot_ship_2"), root));
        std::vector<double> values;
        for (int i = 1; i <= 2; ++i) {
            values.push_back(root["ship"]["parts"]["part_" + std::to_string(i)]["absorber_group_health_current"]
                                 .asDouble());
        }
        return values;
    }
};

TEST_F(DamageStateTest, BattleDamageReachesFileAndSlotAndRepairUndoesIt) {
    std::unique_ptr<ShipDesign> design = savedDestroyer();
    game::FleetSlot& slot = profile().fleetSlots[1];
    slot.buildStartTurn = -1;
    setGroupHealth(*design, 7, 70.0f);
    setGroupHealth(*design, 3, 0.0f);
    ASSERT_TRUE(design->saveDamageState());
    EXPECT_EQ(storedHealth(), (std::vector<double>{70.0, 0.0}));
    // The ratio is taken over all groups together: (70 + 0) / (100 + 100) = 0.35.
    EXPECT_FLOAT_EQ(slot.healthRatio, 0.35f);
    // Other members of the file are kept as they were.
    Json::Value root;
    ASSERT_TRUE(game::readJsonFile(shipFile("slot_ship_2"), root));
    EXPECT_EQ(root["ship"]["parts"]["part_1"]["absorber_group_health_max"].asDouble(), 100.0);
    // Saving damage keeps the identifier, unlike saveToFile, which makes a new one each time.
    EXPECT_EQ(root["ship"]["ship_id_string"].asString(), design->shipIdString);

    ASSERT_TRUE(design->repairToFull());
    // Repair goes up to the group maximum: the second group was first saved with 50 and still ends
    // at 100.
    EXPECT_EQ(storedHealth(), (std::vector<double>{100.0, 100.0}));
    EXPECT_FLOAT_EQ(slot.healthRatio, 1.0f);
}

TEST_F(DamageStateTest, LostDestroyerEmptiesItsSlotUnlessUnderConstruction) {
    // A start turn below 1 counts as a finished ship, so 0 tests the edge of that rule and 3
    // stands for a ship still being built.
    for (int32_t buildStart : {0, 3}) {
        SCOPED_TRACE(buildStart);
        std::unique_ptr<ShipDesign> design = savedDestroyer();
        game::FleetSlot& slot = profile().fleetSlots[1];
        // Both passes use the same profile and the first one empties the slot, so it is reset
        // before it is filled again.
        slot = game::FleetSlot{};
        slot.buildStartTurn = buildStart;
        slot.shipFileName = "slot_ship_2";
        slot.shipIdString = "abc";
        setGroupHealth(*design, 7, 0.0f);
        setGroupHealth(*design, 3, 0.0f);
        testing_support::LogCapture log;
        design->saveDamageState();
        if (buildStart < 1) {
            EXPECT_TRUE(log.contains("DESTROYER 1 LOST IN BATTLE"));
            EXPECT_EQ(slot.healthRatio, -1.0f);
            EXPECT_EQ(slot.shipFileName, "-");
            EXPECT_EQ(slot.shipIdString, "-");
            EXPECT_EQ(slot.buildStartTurn, -1);
        } else {
            // A ship under construction keeps its slot entry and file name; only its health ratio
            // falls to 0.
            EXPECT_EQ(slot.healthRatio, 0.0f);
            EXPECT_EQ(slot.shipFileName, "slot_ship_2");
        }
    }
}

TEST_F(DamageStateTest, MotherShipAndEmptyMaximaGiveAPlainRatio) {
    // With both maxima at 0 the ratio would be 0 / 0, which is NaN in floating point. The expected
    // result is a plain 0.
    std::unique_ptr<ShipDesign> design = savedDestroyer(0.0f, 0.0f, 0.0f);
    // The same design now counts as the mothership, so the ratio goes to the mothership's slot and
    // not to slot 1.
    design->fleetSlotCode = game::motherShipObjectId;
    design->saveDamageState();
    const float ratio = profile().fleetSlots[game::motherShipSlot].healthRatio;
    EXPECT_FALSE(std::isnan(ratio));
    EXPECT_EQ(ratio, 0.0f);
}

TEST_F(DamageStateTest, PartCountersAddressTheFileMembers) {
    // Parts whose counters are 4 and 7 update those members, wherever they sit in the list.
    writeDesignFile("slot_ship_2", 8, [](Json::Value& ship) {
        for (int i = 0; i < 8; ++i) {
            Json::Value& part = ship["parts"]["part_" + std::to_string(i)];
            // Only parts 4 and 7 are armour; the engines also carry a group id, but their stored
            // health must stay as it was.
            part["part_type"] = (i == 4 || i == 7) ? design_fixture::partArmour : design_fixture::partEngine;
            part["absorber_group_id"] = i;
        }
        // The members change places but keep their counters, so the armour with counter 7 is now
        // read first, out of part_0.
        std::swap(ship["parts"]["part_0"], ship["parts"]["part_7"]);
    });
    ShipDesign design;
    ASSERT_TRUE(design.loadFromFile(false, "slot_ship_2"));
    ASSERT_EQ(design.parts.front()->partCounter, 7);
    for (auto& group : design.absorberGroups) {
        // Live health is 5 plus the group id, so group 4 gets 9 and group 7 gets 12, and a value
        // that lands in the wrong member can be told apart.
        group->healthLive = 5.0f + static_cast<float>(group->id);
    }
    design.fleetSlotCode = game::destroyerObjectIdBase;
    ASSERT_TRUE(design.saveDamageState());
    Json::Value root;
    ASSERT_TRUE(game::readJsonFile(shipFile("slot_ship_2"), root));
    const Json::Value& parts = root["ship"]["parts"];
    EXPECT_EQ(parts["part_4"]["absorber_group_health_current"].asDouble(), 9.0);
    // The 12 goes to part_7, the member named by the counter, although that armour was read from
    // part_0.
    EXPECT_EQ(parts["part_7"]["absorber_group_health_current"].asDouble(), 12.0);
    EXPECT_EQ(parts["part_5"]["absorber_group_health_current"].asDouble(), 40.0);
}

TEST_F(ShipDesignTest, SlotCopiesCopyEveryFileOrNone) {
    const std::string ships = player->shipsFolder() + "/";
    folder.write("PLAYERS/Ada/SHIPS/frigate_ship_2.json", "{\"ship\": {}}");
    folder.write("PLAYERS/Ada/SHIPS/frigate_ship_2.png", "PNG2");
    auto* loaded = new ShipDesign();
    // Slot number 3 of the file names is the object id base + 2, the 5005 in the checks below.
    // Copying onto that slot deletes the design loaded for it, which is why the test does not.
    profile().fleetShips[game::destroyerObjectIdBase + 2] = loaded;
    profile().fleetShipList.push_back(loaded);
    testing_support::LogCapture log;
    ASSERT_TRUE(game::copyFrigateSlotFiles(2, 3));
    EXPECT_EQ(folder.read("PLAYERS/Ada/SHIPS/slot_ship_3.png"), "PNG2");
    EXPECT_EQ(folder.read("PLAYERS/Ada/SHIPS/slot_ship_3.json"), "{\"ship\": {}}");
    EXPECT_TRUE(log.contains("OLD SHIP DATA DELETED FOR: 5005"));
    EXPECT_EQ(profile().fleetShips[5005], nullptr);
    // The profile keeps the design in two places, and both must let go of it, or one would be left
    // pointing at a deleted object.
    EXPECT_TRUE(profile().fleetShipList.empty());

    // A missing picture refuses the copy: no empty image, no half copy.
    folder.write("PLAYERS/Ada/SHIPS/frigate_ship_4.json", "{}");
    std::string shown;
    game::profileServices().galaxyViewMessage = [&](const std::string& text, float, int) { shown = text; };
    // Slot 4 has its design but no picture. Neither target may exist afterwards, so the sources
    // must be checked before the first copy is made.
    EXPECT_FALSE(game::copyFrigateSlotFiles(4, 5));
    EXPECT_FALSE(std::filesystem::exists(ships + "slot_ship_5.png"));
    EXPECT_FALSE(std::filesystem::exists(ships + "slot_ship_5.json"));
    EXPECT_FALSE(shown.empty());

    // The mothership: four files, and the profile flies the new design.
    for (const char* name : {"mother_ship_1.json", "mother_ship_1.png", "ship_icon_galaxy_1.png", "warp_icon_1.png"}) {
        // The content of each file is its own name, so reading a target tells which source it came
        // from.
        folder.write(std::string("PLAYERS/Ada/SHIPS/") + name, name);
    }
    ASSERT_TRUE(game::copyMotherShipSlotFiles(1));
    EXPECT_EQ(folder.read("PLAYERS/Ada/SHIPS/players_ship.json"), "mother_ship_1.json");
    EXPECT_EQ(folder.read("PLAYERS/Ada/SHIPS/ms_galaxy_icon.png"), "ship_icon_galaxy_1.png");
    EXPECT_EQ(folder.read("PLAYERS/Ada/SHIPS/warp_icon.png"), "warp_icon_1.png");
    EXPECT_EQ(profile().currentShipName, "players_ship");
    // One of the four files missing is enough to refuse the whole copy.
    std::filesystem::remove(ships + "warp_icon_1.png");
    EXPECT_FALSE(game::copyMotherShipSlotFiles(1));
}

TEST_F(ShipDesignTest, ProfileLoadsItsFleetDesigns) {
    ASSERT_TRUE(design_fixture::fixtureMotherShip(catalogue())->saveToFile());
    ASSERT_TRUE(design_fixture::fixtureDestroyer(catalogue(), 1)->saveToFile());
    // The mothership is found by the profile's current ship name, the destroyer by the file name
    // in an open fleet slot, so both must be set before loadShips.
    profile().currentShipName = "mother_ship_1";
    game::FleetSlot& slot = profile().fleetSlots[0];
    slot.open = true;
    slot.shipFileName = "frigate_ship_1";
    profile().loadShips();
    ASSERT_NE(profile().fleetShips[game::motherShipSlot], nullptr);
    EXPECT_EQ(profile().fleetShips[game::motherShipSlot]->fleetSlotCode, game::motherShipObjectId);
    EXPECT_EQ(profile().fleetShips[game::motherShipSlot]->parts.size(), 9u);
    // The keys differ: the mothership is kept under its slot number, a destroyer under its object
    // id, which is the base plus the slot.
    ShipDesign* destroyer = profile().fleetShips[game::destroyerObjectIdBase];
    ASSERT_NE(destroyer, nullptr);
    EXPECT_EQ(destroyer->unitType, game::UNIT_FRIGATE_SHIP);
    EXPECT_EQ(game::profileServices().shipDesignIdString(destroyer), destroyer->shipIdString);
    // Comes last, because `destroyer` points to one of the designs that are released here.
    profile().releaseFleetShips();
}

}  // namespace
