/*
 * Checks how a player profile goes to its JSON file and comes back, and what happens when that
 * file is missing, incomplete, damaged or full of wrong values. The usual path is to put a file in
 * the player's folder, construct a PlayerProfile, which loads the file in its constructor, and
 * then look at its fields, the log and the files on disk. The file and the LogCapture must
 * therefore be in place before the profile is built. The game folder, profileServices(),
 * difficultyBalance() and difficultyRamp lie outside the profile, so changing them affects
 * profiles built afterwards.
 */
#include <gtest/gtest.h>

#include <json/value.h>

#include <filesystem>
#include <set>
#include <utility>
#include <vector>

#include "ProfileTestSupport.h"
#include "game/shell/ColorSchemeTable.h"
#include "game/shell/JsonIo.h"
#include "support/LogCapture.h"

using namespace game;
using namespace profile_test;
using testing_support::LogCapture;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {

// Gives every stored field a value unlike its starting one.
void fillEveryStoredField(PlayerProfile& p) {
    p.arrivalTurn = 4;
    p.shipConstructSpeed = 2.5f;
    p.maxAtOnce = 3;
    p.turnCount = 17;
    p.turnCap = 66;
    p.partCountLimitMother = 15;
    p.partCountLimitFrigate = 8;
    p.waveCount = 5;
    p.maxFortifiedSystems = 4;
    p.gameComplete = true;
    p.gameFailed = true;
    p.endlessMode = true;
    p.gameMode = 1;
    p.difficultyFactor = 1.25f;
    p.playerRank = 6;
    p.xpProgress = 12.5f;
    p.xpCap = 95.0f;
    p.currentMissionType = 2;
    p.showBattlePrompt = true;
    p.previousSystemId = 31;
    p.motherShipMaxHeight = 11;
    p.motherShipMaxWidth = 10;
    p.frigateMaxHeight = 7;
    p.frigateMaxWidth = 6;
    // Each index gets its own value (0.1, 0.2, 0.3 and so on), so two scores swapped between
    // saving and loading would show.
    for (std::size_t i = 0; i < p.partScores.size(); ++i) {
        p.partScores[i] = 0.1f * static_cast<float>(i + 1);
    }
    p.frigateHullLevel = 2;
    p.motherHullLevel = 3;
    p.firstCreated = false;
    p.survivalResourceTarget = 25000;
    p.homeSystemResources = 4321.25f;
    p.queensCreated = 9;
    p.upgradeLevelFuel = 1;
    p.upgradeLevelResource = 2;
    p.upgradeLevelFleetSize = 3;
    p.upgradeLevelFortified = 4;
    p.upgradeLevelDroneCap = 2;
    p.upgradeLevelMotherShipSize = 1;
    p.upgradeLevelFrigateSize = 2;
    p.upgradeLevelBuildSpeed = 3;
    p.droneLevel = 2;
    p.currentShipName = "mother_7";
    p.colorSchemeId = 3;
    p.seed = 4242;
    p.galaxyCreated = true;
    p.motherShipCreated = true;
    p.shipSlotsOpen = 4;
    p.shipsDesigned = {7, 3, 11};
    p.motherShipsDesigned = {2};
    FleetSlot& slot = p.fleetSlots[2];
    slot.healthRatio = 0.5f;
    slot.open = true;
    slot.buildStartTurn = 15;
    slot.buildDuration = 2;
    slot.buildCost = 450.5f;
    slot.shipFileName = "destroyer_2";
    slot.shipIdString = "D-2";
    p.hullSegments = {1.0f, 0.25f, 0.0f};
    p.techTreeProgress = 100;
    p.partIdWhenTechTreeCreated = 88;
    p.missionCounter = 5;
    p.galaxyPosition = {1234.5f, -678.25f};
    p.nukeUsed = true;
    p.droneUsed = true;
    p.empUsed = true;
    for (std::size_t i = 0; i < p.statistics.size(); ++i) {
        p.statistics[i] = 1.5f * static_cast<float>(i + 1);
    }
    p.tutorialFlags.fill(true);
    // A single false among true flags reveals a shift in position that an array of equal flags
    // would hide.
    p.tutorialFlags[3] = false;
    p.helpSlidesShown = {true, false, true};
    p.rankPoints = 2;
    p.fuelCap = 1500;
    p.resourceCap = 6000;
    p.fuelAmount = 750.5f;
    p.resourceAmount = 2999.75f;
    p.researchPoints = 33.25f;
    p.pendingResearch = 12.5f;
    // The ramp is a global stored along with the profile, not a member of p, so a test that wants
    // to see it loaded has to change it after saving.
    difficultyRamp = 0.375f;
}

GalaxyMission sampleMission() {
    GalaxyMission mission;
    mission.missionType = 3;
    mission.hasPath = true;
    mission.queenId = 12;
    mission.duration = 4;
    mission.rewardMetal = 500;
    mission.rewardXp = 40;
    mission.rewardFuel = 60;
    mission.description = "hold the line";
    mission.accepted = true;
    // Neither this turn nor the position below is expected back by the round-trip test: the turn
    // reads as -1, and the position is replaced by that of the target system.
    mission.startTurn = 14;
    mission.position = {10.0f, 20.0f};
    return mission;
}

// A new profile's file as JSON, to build variants from.
Json::Value newProfileDocument() {
    Json::Value root;
    // A fatal ASSERT can only stand in a function returning void, so this one uses EXPECT.
    EXPECT_TRUE(parseJson(fixture("new_profile.plr"), root));
    return root;
}

using PlayerFileTest = ProfileTest;

TEST_F(PlayerFileTest, SaveAndLoadKeepEveryStoredField) {
    // The address is only compared, never followed. The service answers (-3500.5, 812) for it
    // while the mission itself holds (10, 20), so the position checked after loading tells which
    // of the two was stored.
    auto* system = reinterpret_cast<StarSystemData*>(0x5000);
    profileServices().starSystemPosition = [system](const StarSystemData* s) {
        return s == system ? engine::Point(-3500.5f, 812.0f) : engine::Point();
    };
    Json::Value savedDocument;
    {
        PlayerProfile original("Ada", scheme());
        fillEveryStoredField(original);
        GalaxyMission first = sampleMission();
        first.targetSystem = system;
        original.missions = {first, sampleMission()};
        original.frigateStates = {{0, 0.5f}};
        ASSERT_TRUE(original.save());
        EXPECT_TRUE(original.frigateStates.empty()) << "a save empties the battle's destroyer states";
        // Taken after save(), which changes the profile by emptying the destroyer states, so the
        // document shows the profile as the save left it.
        savedDocument = PlayerFile::document(original, 0);
    }
    // Moved away from the saved 0.375, so that finding 0.375 again after loading proves it came
    // from the file.
    difficultyRamp = 0.0f;
    LogCapture capture;
    PlayerProfile loaded("Ada", scheme());
    EXPECT_FALSE(capture.contains("ERROR IN LOADING PLAYER FILE!"));
    EXPECT_FALSE(capture.contains("WRONG TYPE"));
    EXPECT_EQ(difficultyRamp, 0.375f);

    // Every member the file holds comes back (the mission is checked below).
    Json::Value loadedDocument = PlayerFile::document(loaded, 0);
    // Missions don't come back whole (the start turn turns into -1 and the target pointer into
    // null), so they would make the two documents differ.
    savedDocument["player"].removeMember("mission");
    loadedDocument["player"].removeMember("mission");
    // The writer sorts its keys, so equal documents give equal text, and a failure prints both in
    // full.
    EXPECT_EQ(writeJsonString(loadedDocument), writeJsonString(savedDocument));

    ASSERT_EQ(loaded.missions.size(), 1u) << "only the first mission is stored";
    const GalaxyMission& mission = loaded.missions.front();
    EXPECT_EQ(mission.missionType, 3);
    EXPECT_TRUE(mission.hasPath);
    EXPECT_EQ(mission.queenId, 12);
    EXPECT_EQ(mission.duration, 4);
    EXPECT_EQ(mission.rewardMetal, 500);
    EXPECT_EQ(mission.rewardXp, 40);
    EXPECT_EQ(mission.rewardFuel, 60);
    EXPECT_EQ(mission.description, "hold the line");
    EXPECT_TRUE(mission.accepted);
    EXPECT_EQ(mission.position, engine::Point(-3500.5f, 812.0f)) << "the target system's position";
    EXPECT_EQ(mission.startTurn, -1) << "the start turn is not read back";
    EXPECT_EQ(mission.targetSystem, nullptr);

    // Derived fields are rebuilt.
    EXPECT_EQ(loaded.droneCap, 3) << "drone level 2 of the table";
    EXPECT_EQ(loaded.colorScheme, ColorSchemeTable::build()[3]);
    // The stored amount 2999.75 loses its fraction and fills both displayed values.
    EXPECT_EQ(loaded.displayedResources, (std::array<int32_t, 2>{2999, 2999}));
    EXPECT_EQ(loaded.partCountAtBuilderExit, 15);
}

// The first save empties frigateStates, so the second one starts without them. Equal bytes show
// that the file doesn't depend on that list still being filled, and that saving has no effect that
// adds up.
TEST_F(PlayerFileTest, SavingTwiceWritesTheSameFile) {
    PlayerProfile profile("Ada", scheme());
    fillEveryStoredField(profile);
    profile.frigateStates = {{1, 0.25f}};
    ASSERT_TRUE(profile.save());
    const std::string first = readFile(playerFile("Ada"));
    ASSERT_TRUE(profile.save());
    EXPECT_EQ(readFile(playerFile("Ada")), first);
    EXPECT_FALSE(fs::exists(playerFile("Ada") + ".tmp"));
}

TEST_F(PlayerFileTest, MissingMembersFollowTheReadingRule) {
    // Starting from a valid document leaves the edits below as the only cause of what the checks
    // find. Since player is a reference into root, they change the text written later.
    Json::Value root = newProfileDocument();
    Json::Value& player = root["player"];
    player.removeMember("small_engine_score");
    player["medium_engine_score"] = 0.75;
    player.removeMember("seed");
    player.removeMember("player_rank");
    player.removeMember("endless_mode");
    player.removeMember("upgrade_lvl_drone_cap");
    player.removeMember("pending_research");
    player["turn_cap"] = 0;
    player["fleet_slot_num"] = Json::Value(Json::arrayValue);
    // Arrays are matched by position, not by slot number: element 0 goes to slot 0, element 1 with
    // number -1 is skipped together with its name, element 2 goes to slot 2, and element 3 goes to
    // slot 1000, for which the three names below have no entry.
    for (int number : {0, -1, 2, 1000}) {
        player["fleet_slot_num"].append(number);
    }
    player["fleet_slot_file_names"] = Json::Value(Json::arrayValue);
    for (const char* file : {"zero_ship", "never_read", "two_ship"}) {
        player["fleet_slot_file_names"].append(file);
    }
    writePlayerFile("Ada", writeJsonString(root));

    LogCapture capture;
    PlayerProfile profile("Ada", scheme());
    // Two rules meet here: a missing score keeps the constructor's 0.01, while a missing seed
    // becomes 0 and not the starting 20.
    EXPECT_EQ(profile.partScores[0], 0.01f) << "a missing score stays";
    EXPECT_EQ(profile.partScores[1], 0.75f);
    EXPECT_EQ(profile.seed, 0) << "a missing member reads as 0";
    EXPECT_EQ(profile.playerRank, 0);
    EXPECT_FALSE(profile.endlessMode);
    EXPECT_TRUE(capture.contains("PALYER FILE HAS NO ENDLESS STATE!"));
    // A stored cap of 0 is replaced by 70, which is also not the 50 that a fresh profile starts
    // with.
    EXPECT_EQ(profile.turnCap, 70);
    EXPECT_TRUE(capture.contains("FORCED TURN CAP SET FROM PLAYER LOADING"));
    EXPECT_EQ(profile.droneCap, 1) << "no drone level read: the starting cap stays";
    EXPECT_EQ(profile.pendingResearch, 0.0f) << "a file from before pending research was kept";
    EXPECT_FALSE(capture.contains("ERROR NO DRONE UPGRADE VECTOR!"));

    // Slot 1 (-1 in the file) keeps the constructor's record; the element at
    // that position of the other arrays is not read.
    EXPECT_EQ(profile.fleetSlots.at(0).shipFileName, "zero_ship");
    EXPECT_EQ(profile.fleetSlots.at(1).shipFileName, "-");
    EXPECT_EQ(profile.fleetSlots.at(2).shipFileName, "two_ship");
    // Arrays shorter than "fleet_slot_num" read as missing at the end.
    EXPECT_EQ(profile.fleetSlots.at(1000).shipFileName, "");
    EXPECT_FALSE(fs::exists(playerFile("Ada") + ".corrupt")) << "missing members are no damage";
}

TEST_F(PlayerFileTest, DroneCapComesFromTheLevelTable) {
    // Pairs of stored level and expected cap. Levels count from 1, so level 1 reads the table's
    // first entry, 2, and level 3 its last, 5. Level 9 is held to that last entry, while 0 and -2
    // leave the starting cap of 1.
    const std::vector<std::pair<int, int>> cases = {{0, 1}, {1, 2}, {3, 5}, {9, 5}, {-2, 1}};
    for (const auto& [level, cap] : cases) {
        SCOPED_TRACE(level);
        Json::Value root = newProfileDocument();
        root["player"]["upgrade_lvl_drone_cap"] = level;
        writePlayerFile("Ada", writeJsonString(root));
        // A new capture for each level keeps the messages of earlier levels out of the checks
        // below.
        LogCapture capture;
        PlayerProfile profile("Ada", scheme());
        EXPECT_EQ(profile.droneCap, cap);
        // No upgrade bought is the usual state of a profile, not an error.
        EXPECT_FALSE(capture.contains("ERROR NO DRONE UPGRADE VECTOR!"));
        EXPECT_EQ(capture.contains("DRONE CAP KEPT AT ITS START: 1"), level <= 0);
        EXPECT_EQ(capture.contains("ABOVE THE TABLE"), level > 3);
    }
    // A bought level without a table to read it from is one.
    game::difficultyBalance().rankUpgradeTables[game::UpgradeDroneCap].clear();
    // The same level 2 that gives a cap of 3 with the table in place now falls back to 1, this
    // time with an error in the log.
    Json::Value root = newProfileDocument();
    root["player"]["upgrade_lvl_drone_cap"] = 2;
    writePlayerFile("Ada", writeJsonString(root));
    LogCapture capture;
    PlayerProfile profile("Ada", scheme());
    EXPECT_EQ(profile.droneCap, 1);
    EXPECT_TRUE(capture.contains("ERROR NO DRONE UPGRADE VECTOR!"));
}

// Follows one damaged file through three loads: the first copies it aside, the second finds that
// copy and adds none, and the third meets different damage and needs a second name.
TEST_F(PlayerFileTest, CorruptFileIsKeptAsideAndTheProfileStartsFresh) {
    const std::string corrupt = fixture("corrupt_truncated.plr");
    writePlayerFile("Ada", corrupt);
    {
        LogCapture capture;
        PlayerProfile profile("Ada", scheme());
        EXPECT_TRUE(capture.contains("player_load_path: "));
        EXPECT_TRUE(capture.contains("ERROR IN LOADING PLAYER FILE!"));
        EXPECT_EQ(profile.turnCap, 50);
        EXPECT_EQ(profile.displayedResources, (std::array<int32_t, 2>{1500, 1500}));
        EXPECT_EQ(readFile(playerFile("Ada")), corrupt) << "loading never writes";
        EXPECT_EQ(readFile(playerFile("Ada") + ".corrupt"), corrupt);
        // Saving stays allowed because the damaged bytes are already kept in the copy, so writing
        // over the original loses nothing.
        EXPECT_TRUE(profile.canSave());
    }
    {
        // Loading the same damage again keeps no second copy.
        PlayerProfile again("Ada", scheme());
        EXPECT_FALSE(fs::exists(playerFile("Ada") + ".corrupt.2"));
        ASSERT_TRUE(again.save());
    }
    // The save replaced the damaged file with one that parses, while the copy still holds the old
    // bytes.
    Json::Value root;
    EXPECT_TRUE(parseJson(readFile(playerFile("Ada")), root));
    EXPECT_EQ(readFile(playerFile("Ada") + ".corrupt"), corrupt);

    // Later, different damage is kept beside the first copy.
    writePlayerFile("Ada", "{ \"player\" : ");
    PlayerProfile third("Ada", scheme());
    EXPECT_EQ(readFile(playerFile("Ada") + ".corrupt"), corrupt);
    EXPECT_EQ(readFile(playerFile("Ada") + ".corrupt.2"), "{ \"player\" : ");
}

TEST_F(PlayerFileTest, UnusableDocumentsFallBackToStartingValues) {
    // Some of these don't parse, others parse but hold no "player" object; both kinds must end in
    // the same fallback.
    const char* const documents[] = {
        "",         "[ 1, 2 ]",          "{ \"player\" : null }", "{ \"player\" : [ 1 ] }", "{ \"player\" : \"Ada\" }",
        "\"text\"", "{ \"other\" : {} }"};
    for (const char* text : documents) {
        SCOPED_TRACE(text);
        // With a new game folder for each text the copy is named ".corrupt" every time; in a
        // shared folder, later texts would meet the copies of earlier ones.
        TempDir other;
        other.write("PLAYERS/conf.cfg", "{}");
        engine::setGameFolder(other.path());
        other.write("PLAYERS/Ada/Ada.plr", text);
        LogCapture capture;
        PlayerProfile profile("Ada", scheme());
        EXPECT_TRUE(capture.contains("ERROR IN LOADING PLAYER FILE!"));
        // Seed 20 is the constructor's value. A document that was accepted but lacked the seed
        // would have given 0, so this shows the whole document was turned down.
        EXPECT_EQ(profile.seed, 20);
        EXPECT_EQ(profile.fleetSlots.size(), 7u);
        EXPECT_EQ(readFile(other.file("PLAYERS/Ada/Ada.plr.corrupt")), text);
    }
    // The game folder set in the loop belonged to a TempDir that ended with its pass, so the
    // fixture's own folder is put back.
    engine::setGameFolder(folder.path());
}

// A missing file logs the same error as a damaged one, but there is nothing to copy aside, so no
// ".corrupt" appears and saving is free to create the file.
TEST_F(PlayerFileTest, MissingFileInAnExistingFolderStartsFresh) {
    fs::create_directories(playerFolder("Ada"));
    LogCapture capture;
    PlayerProfile profile("Ada", scheme());
    EXPECT_TRUE(capture.contains("player_load_path: "));
    EXPECT_TRUE(capture.contains("ERROR IN LOADING PLAYER FILE!"));
    EXPECT_EQ(profile.turnCap, 50);
    EXPECT_EQ(profile.displayedResources, (std::array<int32_t, 2>{1500, 1500}));
    EXPECT_FALSE(fs::exists(playerFile("Ada"))) << "loading writes nothing";
    EXPECT_FALSE(fs::exists(playerFile("Ada") + ".corrupt"));
    EXPECT_TRUE(profile.save());
}

// Unlike a damaged document, this one is accepted and judged value by value: an unusable value
// falls back alone, and readable ones such as the score 0.5 or the name in slot 1000 still come
// through.
TEST_F(PlayerFileTest, HostileValuesReadAsDefaultsAndNeverBecomePaths) {
    const std::string hostile = fixture("hostile_types.plr");
    writePlayerFile("Ada", hostile);
    LogCapture capture;
    PlayerProfile profile("Ada", scheme());
    EXPECT_FALSE(capture.contains("ERROR IN LOADING PLAYER FILE!"));
    EXPECT_EQ(profile.name, "Ada");
    EXPECT_EQ(profile.seed, 0);
    EXPECT_EQ(profile.playerRank, 0);
    EXPECT_EQ(profile.xpCap, 0.0f);
    EXPECT_EQ(profile.resourceAmount, 0.0f) << "beyond the float range";
    EXPECT_EQ(profile.turnCap, 70);
    EXPECT_FALSE(profile.galaxyCreated);
    EXPECT_EQ(profile.currentShipName, "-");
    EXPECT_EQ(profile.waveCount, 0);
    EXPECT_EQ(profile.partScores[0], 0.01f);
    EXPECT_EQ(profile.partScores[1], 0.5f);
    // An unreadable element becomes 0 in its place instead of being dropped, so the 3 after it
    // keeps its index.
    EXPECT_EQ(profile.shipsDesigned, (std::vector<int32_t>{1, 0, 3}));
    EXPECT_TRUE(profile.hullSegments.empty());
    EXPECT_TRUE(profile.missions.empty());
    EXPECT_EQ(profile.droneCap, 1);
    EXPECT_EQ(profile.fleetSlots.at(0).shipFileName, "-") << "an unreadable slot number is left out";
    EXPECT_EQ(profile.fleetSlots.at(1).shipFileName, "-");
    EXPECT_EQ(profile.fleetSlots.at(1).healthRatio, 0.0f);
    EXPECT_FALSE(profile.fleetSlots.at(1).open);
    EXPECT_EQ(profile.fleetSlots.at(1000).shipFileName, "mother_x");
    EXPECT_TRUE(capture.contains("PLAYER FILE VALUE \"seed\" HAS THE WRONG TYPE"));
    EXPECT_TRUE(capture.contains("PLAYER FILE VALUE \"fleet_slot_build_ratios\"[1]"));

    // The file is kept as it was; saving goes to the profile's own folder.
    EXPECT_EQ(readFile(playerFile("Ada") + ".corrupt"), hostile);
    // The save is allowed to replace the file because the copy checked above was made, even though
    // loading itself reported no error.
    ASSERT_TRUE(profile.save());
    Json::Value root;
    ASSERT_TRUE(parseJson(readFile(playerFile("Ada")), root));
    EXPECT_EQ(root["player"]["name"].asString(), "Ada");
}

// The name given to the constructor decides the folder; the one in the file is logged as different
// and then ignored, both for the profile's name and for the path it saves to.
TEST_F(PlayerFileTest, NameInTheFileNeverLeadsToAnotherFolder) {
    for (const char* stored : {"Other", "../Victim", "", "Ada/../../x"}) {
        SCOPED_TRACE(stored);
        Json::Value root = newProfileDocument();
        root["player"]["name"] = stored;
        // Loading 99 instead of the starting 20 shows that a wrong name doesn't cost the player
        // the rest of the file.
        root["player"]["seed"] = 99;
        writePlayerFile("Ada", writeJsonString(root));
        LogCapture capture;
        PlayerProfile profile("Ada", scheme());
        EXPECT_EQ(profile.name, "Ada");
        EXPECT_EQ(profile.seed, 99);
        EXPECT_TRUE(capture.contains("DIFFERS FROM ITS FOLDER"));
        ASSERT_TRUE(profile.save());
        EXPECT_EQ(profile.playerFilePath(), playerFile("Ada"));
    }
    // Directory order is unspecified, so the entries go into a set before comparing.
    std::set<std::string> players;
    for (const auto& entry : fs::directory_iterator(folder.file("PLAYERS"))) {
        players.insert(entry.path().filename().string());
    }
    EXPECT_EQ(players, (std::set<std::string>{"Ada", "conf.cfg"}));
    // Joined to PLAYERS, "../Victim" would land one level up, directly in the game folder, where
    // the listing above doesn't look.
    EXPECT_FALSE(fs::exists(folder.file("Victim")));
}

TEST_F(PlayerFileTest, SaveReportsFailureAndOnlyThenNotSaved) {
    std::vector<std::string> messages;
    PlayerProfile profile("Ada", scheme());
    // The lambda holds a reference to messages, so it must not be called once this test has ended.
    profileServices().galaxyViewMessage = [&](const std::string& text, float seconds, int sound) {
        messages.push_back(text);
        EXPECT_EQ(seconds, 3.0f);
        EXPECT_EQ(sound, -1);
    };
    ASSERT_TRUE(profile.save());
    EXPECT_EQ(messages, (std::vector<std::string>{"game saved!"}));

    // A folder where the file should be: the write cannot replace it.
    fs::remove(playerFile("Ada"));
    // Creating the inner folder also makes a folder at the player file's path, and because it
    // isn't empty, a file can't simply be moved over it.
    fs::create_directories(playerFile("Ada") + "/blocker");
    LogCapture capture;
    EXPECT_FALSE(profile.save());
    EXPECT_TRUE(capture.contains("ERROR IN SAVING PLAYER FILE"));
    EXPECT_EQ(messages.back(), "game could not be saved!");
    EXPECT_EQ(messages.size(), 2u);

    // Without a galaxy map window nothing is shown.
    profileServices().galaxyViewMessage = nullptr;
    // The blocking folder has content, which fs::remove would refuse to delete, so the whole tree
    // goes before the last save.
    fs::remove_all(playerFile("Ada"));
    EXPECT_TRUE(profile.save());
}

TEST_F(PlayerFileTest, UnreadableFileThatCannotBeKeptIsNeverWrittenOver) {
    // A folder in place of the player file can be neither read nor copied.
    fs::create_directories(playerFile("Ada") + "/inside");
    LogCapture capture;
    PlayerProfile profile("Ada", scheme());
    EXPECT_TRUE(capture.contains("ERROR IN LOADING PLAYER FILE!"));
    // This is the opposite of the truncated file above: with no copy kept aside, a save would
    // destroy the only data there is, so the profile refuses it for as long as it reports false
    // here.
    EXPECT_FALSE(profile.canSave());
    EXPECT_FALSE(profile.save());
    EXPECT_TRUE(capture.contains("PLAYER FILE NOT SAVED"));
    // The inner folder shows that the refused save didn't clear the path first.
    EXPECT_TRUE(fs::exists(playerFile("Ada") + "/inside"));
}

}  // namespace
