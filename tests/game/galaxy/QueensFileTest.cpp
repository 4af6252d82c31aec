// QUEENS.json, RESOURCE_SHIPS.json and DRONES.json: what they keep and leave
// out, the order entries come back in, the queen counter, the queen icons
// no queen uses, entries that name no system, damaged files, and a campaign
// that comes back byte for byte.

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "GalaxyTestSupport.h"
#include "game/galaxy/GalaxyResourceShip.h"
#include "game/galaxy/GalaxyWeapon.h"
#include "game/shell/JsonIo.h"
#include "support/LogCapture.h"

using game::GalaxyData;
using game::GalaxyQueen;
using game::GalaxyWeapon;
using game::StarSystemData;
using galaxy_test::addSystem;
using galaxy_test::link;
using testing_support::LogCapture;
namespace fs = std::filesystem;

namespace {

// Each test builds the galaxy in memory, saves it for the player Ada and reads it into a second
// GalaxyData, so that what comes back can be compared with what was there. Home is added before
// east, so they are systems[0] and systems[1] in the loaded galaxy too.
class QueensFileTest : public galaxy_test::GalaxyRulesTest {
protected:
    void SetUp() override {
        GalaxyRulesTest::SetUp();
        home = makeHome(addSystem(*galaxy, 0.0f, 0.0f));
        east = addSystem(*galaxy, 1500.0f, 0.0f);
        link(home, east);
    }

    // The player's galaxy read back from the files, queens, ships and drones included.
    std::unique_ptr<GalaxyData> loadAll() {
        auto back = std::make_unique<GalaxyData>();
        // The systems have to be there first, because queens, ships and drones are stored with the
        // ids of their systems and are tied to them by those ids.
        back->load(*player);
        back->loadQueens(*player);
        back->placeQueens();
        back->loadResourceShips(*player);
        back->loadDrones(*player);
        return back;
    }
    Json::Value saved(const std::string& file) const {
        Json::Value root;
        // This is EXPECT and not ASSERT because the function returns a value, and ASSERT only
        // works in functions that return void. After a failed read the test goes on with whatever
        // root holds.
        EXPECT_TRUE(game::readJsonFile(playerFolder("Ada") + "/" + file, root)) << file;
        return root;
    }
    std::string text(const std::string& file) const { return profile_test::readFile(playerFolder("Ada") + "/" + file); }
    std::string iconFolder() const { return playerFolder("Ada") + "/QUEEN_ICONS"; }
    // Deletes the galaxy's queens.
    void dropQueens() {
        for (GalaxyQueen* queen : galaxy->queens) {
            delete queen;
        }
        // The galaxy and the systems point to the same queens, so both kinds of list are emptied
        // once the queens are deleted.
        galaxy->queens.clear();
        for (StarSystemData* system : galaxy->systems) {
            system->queens.clear();
        }
    }

    StarSystemData* home = nullptr;
    StarSystemData* east = nullptr;
};

TEST_F(QueensFileTest, LivingQueensAreKeptWithWholePositionsAndNumberedWithoutGaps) {
    GalaxyQueen* first = queenAt(east);
    // Saving cuts the fraction off towards zero: 1234.9 becomes 1234, not 1235, and -56.7 becomes
    // -56, not -57.
    first->position = {1234.9f, -56.7f};
    first->queenNumber = 1;
    GalaxyQueen* dying = queenAt(east);
    // There are two ways to be dead here: this queen goes through die(), the next only gets a
    // death time, and a death time of 0 already counts.
    dying->die();
    GalaxyQueen* fallen = queenAt(east);
    fallen->deathTime = 0.0f;
    GalaxyQueen* last = queenAt(home);
    last->queenNumber = 4;
    ASSERT_TRUE(galaxy->saveAll(*player));

    const Json::Value queens = saved("QUEENS.json")["queens"];
    // Only the first and the fourth queen are written. Names count the saved queens, not their
    // places in the list, so the fourth becomes galaxy_queen_1, as her queen number 4 confirms.
    EXPECT_EQ(queens.getMemberNames(), (std::vector<std::string>{"galaxy_queen_0", "galaxy_queen_1"}));
    EXPECT_TRUE(queens["galaxy_queen_0"]["pos_x"].isInt());
    EXPECT_EQ(queens["galaxy_queen_0"]["pos_x"].asInt(), 1234);
    EXPECT_EQ(queens["galaxy_queen_0"]["pos_y"].asInt(), -56);
    EXPECT_EQ(queens["galaxy_queen_1"]["queen_number"].asInt(), 4);

    const std::unique_ptr<GalaxyData> back = loadAll();
    ASSERT_EQ(back->queens.size(), 2u);
    EXPECT_EQ(back->queens[0]->position, engine::Point(1234.0f, -56.0f));
    // The start of the move is set to the loaded position as well, so the queen does not come back
    // halfway through a move.
    EXPECT_EQ(back->queens[0]->moveStartPosition, engine::Point(1234.0f, -56.0f));
    EXPECT_EQ(back->queens[0]->owningGalaxy, back.get());
    EXPECT_EQ(back->queens[0]->currentSystem, back->systems[1]);
}

TEST_F(QueensFileTest, QueensComeBackInMemberNameOrderRaiseTheCounterAndLoadOnlyOnce) {
    // Twelve is enough to get names with two digits, where the order by text and the order by
    // number part ways.
    for (int i = 0; i < 12; ++i) {
        queenAt(east)->queenNumber = i;
    }
    ASSERT_TRUE(galaxy->saveAll(*player));
    std::unique_ptr<GalaxyData> back = loadAll();
    std::vector<int32_t> numbers;
    for (const GalaxyQueen* queen : back->queens) {
        numbers.push_back(queen->queenNumber);
    }
    // Names are compared as text, so galaxy_queen_10 and galaxy_queen_11 come before
    // galaxy_queen_2.
    EXPECT_EQ(numbers, (std::vector<int32_t>{0, 1, 10, 11, 2, 3, 4, 5, 6, 7, 8, 9}));
    // The pointers are kept, not the numbers, so the comparison would also notice queens that were
    // replaced by equal ones.
    const std::vector<GalaxyQueen*> first = back->queens;
    back->loadQueens(*player);
    EXPECT_EQ(back->queens, first) << "loaded into a galaxy that has queens: nothing happens";

    // Ids 3, 17 and 9: the next queen made is 18.
    dropQueens();
    // The highest id is neither first nor last, so 18 can only come from the largest id, not from
    // the last one read (9) or from the number of queens (3).
    for (int32_t id : {3, 17, 9}) {
        queenAt(east)->queenId = id;
    }
    ASSERT_TRUE(galaxy->saveAll(*player));
    back = loadAll();
    ASSERT_EQ(back->queens.size(), 3u);
    // Making a queen is what uses up the next id, so this temporary one reads the counter.
    EXPECT_EQ(GalaxyQueen().queenId, 18);
}

TEST_F(QueensFileTest, IconsNoLoadedQueenNamesAreDeletedWhenTheyAreGeneratedOnes) {
    GalaxyQueen* queen = queenAt(east);
    queen->spriteName = "QUEEN_ICON_9100.png";
    ASSERT_TRUE(galaxy->saveAll(*player));
    // The queen uses 9100, so it stays. 9200 and 9300_2 have the generated form and no queen, so
    // they go. Small letters, the .PNG ending and notes.txt do not fit the form, and such files
    // are left alone.
    for (const char* name : {"QUEEN_ICON_9100.png", "QUEEN_ICON_9200.png", "QUEEN_ICON_9300_2.png",
                             "queen_icon_9100.png", "QUEEN_ICON_9400.PNG", "notes.txt"}) {
        folder.write("PLAYERS/Ada/QUEEN_ICONS/" + std::string(name), "x");
    }
    // This has the name of an unused generated icon but is a folder, and only files are deleted.
    fs::create_directories(iconFolder() + "/QUEEN_ICON_9500.png");
    const std::unique_ptr<GalaxyData> back = loadAll();
    std::set<std::string> left;
    for (const auto& entry : fs::directory_iterator(iconFolder())) {
        left.insert(entry.path().filename().string());
    }
    EXPECT_EQ(left, (std::set<std::string>{"QUEEN_ICON_9100.png", "queen_icon_9100.png", "QUEEN_ICON_9400.PNG",
                                           "notes.txt", "QUEEN_ICON_9500.png"}));

    // Without queens the file holds null, and every generated icon goes.
    dropQueens();
    // The icon 9100 is still on disk from above; with no queen left to name it, the next load
    // deletes it too.
    ASSERT_TRUE(galaxy->saveAll(*player));
    EXPECT_EQ(text("QUEENS.json"), "null\n");
    LogCapture log;
    const std::unique_ptr<GalaxyData> empty = loadAll();
    EXPECT_TRUE(log.contains("NO GALAXY QUEEN DATA FOR THIS PLAYER!"));
    EXPECT_TRUE(empty->queens.empty());
    EXPECT_FALSE(fs::exists(iconFolder() + "/QUEEN_ICON_9100.png"));
    EXPECT_TRUE(fs::exists(iconFolder() + "/notes.txt"));
}

TEST_F(QueensFileTest, DamagedFilesAreKeptAsideLoadNothingAndDeleteNoIcon) {
    queenAt(east)->spriteName = "QUEEN_ICON_9100.png";
    ASSERT_TRUE(galaxy->saveAll(*player));
    folder.write("PLAYERS/Ada/QUEEN_ICONS/QUEEN_ICON_9100.png", "x");
    // The three texts fail at different depths: the first cannot be parsed, the second parses but
    // has a list in place of named members, and in the third only one field has the wrong type.
    const struct {
        const char* name;
        const char* queens;
    } cases[] = {
        {"not JSON", "{ \"queens\" : { \"galaxy_queen_0\" : "},
        {"a list where the queens go", "{ \"queens\" : [ 1, 2 ] }"},
        {"a value of the wrong type", "{ \"queens\" : { \"galaxy_queen_0\" : { \"sprite_name\" : 7 } } }"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The copy from the case before is removed, so one that exists after the load was made by
        // this case.
        fs::remove(playerFolder("Ada") + "/QUEENS.json.corrupt");
        folder.write("PLAYERS/Ada/QUEENS.json", c.queens);
        GalaxyData back;
        back.load(*player);
        back.loadQueens(*player);
        EXPECT_TRUE(fs::exists(playerFolder("Ada") + "/QUEENS.json.corrupt"));
        // No queen was loaded, yet the icon stays. A file that holds null says there are no queens
        // and lets the icons go; a damaged one does not tell which icons are in use.
        EXPECT_TRUE(fs::exists(iconFolder() + "/QUEEN_ICON_9100.png"));
        EXPECT_TRUE(back.canSave()) << "a copy is kept, so saving may go on";
    }
}

TEST_F(QueensFileTest, QueensNamingNoSystemKeepTheirIdsAndTheFileIsKeptAside) {
    GalaxyQueen* queen = queenAt(east);
    // Only the ids are set, not the pointers, as the ids are what the file stores.
    queen->targetType = 1;
    queen->targetSystemId = home->systemId;
    queen->prevSystemId = east->systemId;
    queenAt(home);
    ASSERT_TRUE(galaxy->saveAll(*player));
    EXPECT_FALSE(fs::exists(playerFolder("Ada") + "/QUEENS.json.corrupt")) << "every id names a system";

    std::string queens = text("QUEENS.json");
    // Only the first match is changed, so each call alters one queen. A failed ASSERT leaves just
    // the lambda: the text stays as it was, and the test runs on but counts as failed.
    const auto replace = [&queens](const std::string& from, const std::string& to) {
        const std::size_t at = queens.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        queens.replace(at, from.size(), to);
    };
    replace("\"target_system_id\" : " + std::to_string(home->systemId), "\"target_system_id\" : 404");
    replace("\"prev_system_id\" : " + std::to_string(east->systemId), "\"prev_system_id\" : 405");
    folder.write("PLAYERS/Ada/QUEENS.json", queens);
    LogCapture log;
    const std::unique_ptr<GalaxyData> back = loadAll();
    EXPECT_TRUE(log.contains("NAMES SYSTEM 404, WHICH DOES NOT EXIST"));
    EXPECT_TRUE(log.contains("NAMES SYSTEM 405, WHICH DOES NOT EXIST"));
    // The copy holds the edited text byte for byte, with both unknown ids in it.
    EXPECT_EQ(text("QUEENS.json.corrupt"), queens);
    ASSERT_EQ(back->queens.size(), 2u);
    // The queen is looked up by her unknown id, which works only if loading keeps that id although
    // no system answers to it.
    const auto target = std::find_if(back->queens.begin(), back->queens.end(),
                                     [](const GalaxyQueen* q) { return q->targetSystemId == 404; });
    ASSERT_NE(target, back->queens.end());
    // The pointer stays null while the id is kept. That 405 is found on the same queen shows that
    // both edits hit one entry.
    EXPECT_EQ((*target)->targetSystem, nullptr);
    EXPECT_EQ((*target)->prevSystemId, 405);
}

TEST_F(QueensFileTest, ShipsAndDronesComeBackAtTheirSystemsAndEntriesNamingNoSystemAreLeftOut) {
    auto* ship = new game::GalaxyResourceShip();
    ship->currentSystem = east;
    ship->parentSystem = east;
    // 125.5, 2 and 0.25 are exact in binary, so the loaded values can be compared with EXPECT_EQ.
    ship->resourceAmount = 125.5f;
    ship->fuelAmount = 2.0f;
    ship->position = {1860.0f, 0.0f};
    galaxy->resourceShips.push_back(ship);
    east->resourceShip = ship;
    // The drone gets a system here and is not added to any list by the test, yet it is saved with
    // the galaxy. Its position is home's on purpose, to differ from that of its system.
    auto* drone = new GalaxyWeapon(game::GalaxyWeaponDrone, east, home->position);
    drone->attackLevel = 0.25f;
    drone->defenseLevel = 2.0f;
    drone->level = 1;
    drone->turnsLeft = 7;
    ASSERT_TRUE(galaxy->saveAll(*player));

    LogCapture log;
    std::unique_ptr<GalaxyData> back = loadAll();
    ASSERT_EQ(back->resourceShips.size(), 1u);
    game::GalaxyResourceShip* shipBack = back->resourceShips[0];
    EXPECT_EQ(shipBack->currentSystem, back->systems[1]);
    EXPECT_EQ(back->systems[1]->resourceShip, shipBack);
    EXPECT_EQ(shipBack->resourceAmount, 125.5f);
    EXPECT_EQ(shipBack->fuelAmount, 2.0f);
    EXPECT_EQ(shipBack->position, engine::Point(1860.0f, 0.0f));
    ASSERT_EQ(back->weapons.size(), 1u);
    GalaxyWeapon* droneBack = back->weapons[0];
    EXPECT_EQ(back->systems[1]->drones, std::vector<GalaxyWeapon*>{droneBack});
    // A loaded drone stands at its parent system, not at the home position it was made with.
    EXPECT_EQ(droneBack->position, east->position);
    EXPECT_TRUE(droneBack->dockedApproach);
    EXPECT_EQ(droneBack->attackLevel, 0.25f);
    EXPECT_EQ(droneBack->defenseLevel, 2.0f);
    EXPECT_EQ(droneBack->level, 1);
    EXPECT_EQ(droneBack->turnsLeft, 7) << "more than DRONE_LIFETIME 5: kept, with a line";
    EXPECT_TRUE(log.contains("ERROR IN DRONE LIFETIME!: 7"));

    // Ids naming no system: the entry is left out, the id map untouched.
    folder.write("PLAYERS/Ada/RESOURCE_SHIPS.json",
                 "{ \"resource_ships\" : { \"resource_ship_0\" : { \"current_system_id\" : 999, "
                 "\"parent_system_id\" : 2 }, \"resource_ship_1\" : { \"current_system_id\" : 2, "
                 "\"parent_system_id\" : 998 } } }");
    folder.write("PLAYERS/Ada/DRONES.json", "{ \"DRONES\" : { \"drone_0\" : { \"parent_sys_id\" : 997 } } }");
    back = loadAll();
    // Home and east are the two entries. Looking up 999, 998 and 997 must not add any, as
    // operator[] on a map would.
    EXPECT_EQ(back->idMap.size(), 2u);
    // The first ship names no system it is at and is dropped. The second is at a known system and
    // lacks only its parent, so it is kept with a null parent.
    ASSERT_EQ(back->resourceShips.size(), 1u) << "a ship needs the system it is at";
    EXPECT_EQ(back->resourceShips[0]->parentSystem, nullptr);
    EXPECT_TRUE(back->weapons.empty());
    // What was left out stays in the copies of the damaged files.
    EXPECT_NE(text("RESOURCE_SHIPS.json.corrupt").find("999"), std::string::npos);
    EXPECT_NE(text("DRONES.json.corrupt").find("997"), std::string::npos);

    // Nothing to hold: null, and the loader says so.
    back->resourceShips.front()->removed = true;
    back->weapons.clear();
    ASSERT_TRUE(back->saveAll(*player));
    EXPECT_EQ(text("RESOURCE_SHIPS.json"), "null\n") << "an arrived ship is not kept";
    EXPECT_EQ(text("DRONES.json"), "null\n");
    // A fresh capture starts here, so the line looked for below must come from this last load.
    LogCapture again;
    loadAll();
    EXPECT_TRUE(again.contains("NO RESOURCE SHIP DATA FOR THIS PLAYER!"));
}

TEST_F(QueensFileTest, TwelveDronesLoadInMemberNameOrder) {
    for (int i = 0; i < 12; ++i) {
        // Drones alternate between home and east, so the expected order also shows that they load
        // across the whole galaxy by name and not system by system. The level serves as a tag for
        // the order they were made in.
        auto* drone = new GalaxyWeapon(game::GalaxyWeaponDrone, i % 2 == 0 ? home : east, home->position);
        drone->level = i;
    }
    ASSERT_TRUE(galaxy->saveAll(*player));
    const std::unique_ptr<GalaxyData> back = loadAll();
    std::vector<int32_t> levels;
    for (const GalaxyWeapon* drone : back->weapons) {
        levels.push_back(drone->level);
    }
    EXPECT_EQ(levels, (std::vector<int32_t>{0, 1, 10, 11, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST_F(QueensFileTest, ACampaignWithQueensShipsAndDronesSavedLoadedAndSavedAgainChangesNoByte) {
    // The fixed seed gives the created queens the same random traits in every run.
    engine::gameSrand(8);
    for (StarSystemData* system : {home, east, east}) {
        galaxy->createQueenAtSystem(70, 6, *system);
    }
    galaxy->queens[1]->targetType = 1;
    galaxy->queens[1]->targetSystemId = home->systemId;
    // 33.25 and 99.75 have exact binary forms, so writing and reading them as text need not change
    // a digit.
    galaxy->queens[1]->rotation = 33.25f;
    auto* ship = new game::GalaxyResourceShip();
    ship->currentSystem = east;
    ship->parentSystem = east;
    ship->resourceAmount = 99.75f;
    galaxy->resourceShips.push_back(ship);
    auto* drone = new GalaxyWeapon(game::GalaxyWeaponDrone, home, home->position);
    drone->turnsLeft = 2;
    ASSERT_TRUE(galaxy->saveAll(*player));

    const char* files[] = {"GALAXY.glx", "Ada.plr", "QUEENS.json", "RESOURCE_SHIPS.json", "DRONES.json"};
    // The files are compared from the second save on. The first one is not the yardstick, because
    // saving cuts the fractions off positions, so the galaxy in memory may differ from what is
    // read back.
    ASSERT_TRUE(loadAll()->saveAll(*player));
    std::vector<std::string> once;
    for (const char* file : files) {
        once.push_back(text(file));
    }
    // Index 2 is QUEENS.json. This makes sure that it really holds queens with their nested strain
    // data, so that the comparison is not between two nearly empty files.
    EXPECT_NE(once[2].find("child_strain_data"), std::string::npos);
    ASSERT_TRUE(loadAll()->saveAll(*player));
    for (std::size_t i = 0; i < once.size(); ++i) {
        EXPECT_EQ(text(files[i]), once[i]) << files[i];
    }
}

}  // namespace
