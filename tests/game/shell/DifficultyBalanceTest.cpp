/*
 * Checks how a JSON balance file becomes the two shared records that difficultyBalance() and
 * enemyBalance() hand out. A test builds a JSON tree or raw text, writes it into the temporary
 * game folder, runs the loader, then compares the records, the log lines and the load report. One
 * load reads the file twice, first for the enemy ranges and then for the economy, and works out
 * fortification levels from the queen's attack range. In a file that parses, absent or wrong-typed
 * keys become 0; a file that does not parse keeps earlier values except the rank and drone tables.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "engine/platform/GamePath.h"
#include "game/shell/DifficultyBalance.h"
#include "game/shell/EnemyBalance.h"
#include "game/shell/JsonIo.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using namespace game;
using testing_support::LogCapture;
using testing_support::TempDir;

namespace {

// Points the game folder at a temporary folder holding BALANCE/DIFFICULTY.json
// and starts every test from empty records; both are restored afterwards.
class DifficultyBalanceTest : public ::testing::Test {
protected:
    // The copies are taken before anything is reset, because both records and the folder are
    // shared by the whole test program and TearDown has nothing else to restore them from.
    void SetUp() override {
        savedFolder_ = engine::gameFolder();
        savedBalance_ = difficultyBalance();
        savedEnemies_ = enemyBalance();
        difficultyBalance() = DifficultyBalance{};
        enemyBalance() = EnemyBalance{};
        engine::setGameFolder(dir_.path());
    }
    // GoogleTest runs this even after a fatal assertion, and before dir_ is destroyed, so the game
    // folder stops pointing at the temporary folder while that folder's object still exists.
    void TearDown() override {
        engine::setGameFolder(savedFolder_);
        difficultyBalance() = savedBalance_;
        enemyBalance() = savedEnemies_;
    }

    void writeFile(const std::string& text) { dir_.write("BALANCE/DIFFICULTY.json", text); }
    // Goes through real file text instead of handing the tree over, so parsing is tested too.
    // loadDifficultyValues() takes no path and finds the file through the game folder set in
    // SetUp.
    void load(const Json::Value& root) {
        writeFile(writeJsonString(root));
        loadDifficultyValues();
    }
    std::string filePath() const { return dir_.file("BALANCE/DIFFICULTY.json"); }

    TempDir dir_;

private:
    std::string savedFolder_;
    DifficultyBalance savedBalance_;
    EnemyBalance savedEnemies_;
};

// The fields not set here keep the defaults of UpgradeLevel. Tables are compared as whole rows, so
// an expected row also states that the loader left the size fields alone.
UpgradeLevel costAndValue(int cost, float value) {
    UpgradeLevel row;
    row.cost = cost;
    row.value = value;
    return row;
}

// Here the value field keeps its default of -1, as the mothership size rows carry a width and a
// height instead.
UpgradeLevel costAndSize(int cost, float x, float y) {
    UpgradeLevel row;
    row.cost = cost;
    row.sizeX = x;
    row.sizeY = y;
    return row;
}

Json::Value intArray(std::initializer_list<int> values) {
    // Starting from arrayValue makes an empty list come out as an empty array and not as null.
    Json::Value array(Json::arrayValue);
    for (int value : values) {
        array.append(value);
    }
    return array;
}

// The log lines that contain `fragment`, in order.
std::vector<std::string> linesWith(const LogCapture& capture, const std::string& fragment) {
    std::vector<std::string> found;
    for (const std::string& line : capture.lines()) {
        if (line.find(fragment) != std::string::npos) {
            found.push_back(line);
        }
    }
    return found;
}

}  // namespace

TEST_F(DifficultyBalanceTest, RankTablesHaveTheirRowsAndFuelRepeatsItsThirdLevel) {
    Json::Value root(Json::objectValue);
    // The numbers differ per level so that a mixed-up row shows. Level 4 of the fuel upgrade gets
    // cost 4 and value 40, yet the expected table ends with a second copy of level 3, cost 3 and
    // value 30.
    for (int n = 1; n <= 4; ++n) {
        root["fuel_upgrade_" + std::to_string(n) + "_cost"] = n;
        root["fuel_upgrade_" + std::to_string(n) + "_value"] = 10 * n;
        root["ms_size_upgrade_" + std::to_string(n) + "_cost"] = n;
        root["ms_size_upgrade_" + std::to_string(n) + "_value_x"] = 12 + n;
        root["ms_size_upgrade_" + std::to_string(n) + "_value_y"] = 14 + n;
    }
    // Replaces the 16 written by the loop with an explicit null, which reads as 0 just like an
    // absent key; the width of the same row stays 12 + 2 = 14.
    root["ms_size_upgrade_2_value_y"] = Json::nullValue;
    load(root);

    EXPECT_EQ(rankUpgradeTable(UpgradeFuelStorage),
              (UpgradeTable{costAndValue(1, 10), costAndValue(2, 20), costAndValue(3, 30), costAndValue(3, 30)}));
    // A key the file lacks leaves its field 0, not the row's -1.
    EXPECT_EQ(rankUpgradeTable(UpgradeMothershipSize),
              (UpgradeTable{costAndSize(1, 13, 15), costAndSize(2, 14, 0), costAndSize(3, 15, 17),
                            costAndSize(4, 16, 18)}));

    // Pairs of upgrade type and expected row count. Types 3 and 9 have no rows, and -1 lies below
    // the first table, where the lookup must still answer with an empty table. Rows exist for
    // types whose keys are not in this file, since the number of rows does not depend on the file.
    const std::pair<int, std::size_t> rowCounts[] = {{0, 5}, {1, 4}, {2, 4}, {3, 0}, {4, 4},
                                                     {5, 3}, {6, 5}, {7, 3}, {8, 3}, {9, 0}, {-1, 0}};
    for (auto [type, rows] : rowCounts) {
        EXPECT_EQ(rankUpgradeTable(type).size(), rows) << "type " << type;
    }
    EXPECT_EQ(difficultyBalance().droneLevels.size(), 4u);
}

TEST_F(DifficultyBalanceTest, StartFrigateHeightIsTheStartFrigateWidth) {
    Json::Value root(Json::objectValue);
    // Both spellings of the height key hold 9 and the width holds 6, so a result of 6 proves that
    // neither height key is used. The mothership height, with 14, is the contrast: it does come
    // from its own key.
    root["START_FRIGATE_WIDTH"] = 6;
    root["START_FRIGATE_HEIGHT"] = 9;
    root["startFrigateHeight"] = 9;
    root["START_MOTHERSHIP_HEIGHT"] = 14;
    load(root);

    EXPECT_EQ(difficultyBalance().START_FRIGATE_WIDTH, 6);
    EXPECT_EQ(difficultyBalance().startFrigateHeight, 6);
    EXPECT_EQ(difficultyBalance().START_MOTHERSHIP_HEIGHT, 14);
}

TEST_F(DifficultyBalanceTest, NumbersAreReadAsWholeNumbersFloatsOrTruncatedFloats) {
    Json::Value root(Json::objectValue);
    // The fractions sit close to the next whole number, so rounding would be noticed: 1500.7 must
    // give 1500 and 1600.99 must give 1600. The -2.5 separates cutting toward zero, which gives
    // -2, from rounding down, which gives -3. A true reads as 1 in whole and float fields alike.
    root["slot_upgrade_1_cost"] = 1500.7;
    root["slot_upgrade_1_value"] = 2.9;
    root["DRONE_LVL_2_COUNT"] = 2.9;
    root["DRONE_LVL_3_COST"] = 1600.99;
    root["DRONE_LVL_1_PRICE_FUEL"] = 1.5;
    root["DRONE_LIFETIME"] = 6.8;
    root["START_QUEEN_COUNT"] = -2.5;
    root["START_FUEL_CAP"] = 12.99;
    root["START_DRONE_CAP"] = true;
    root["PROBABILITY_OF_FUEL_SYSTEM"] = 0.3;
    root["MAX_XP_CAP"] = true;
    load(root);

    const DifficultyBalance& balance = difficultyBalance();
    EXPECT_EQ(balance.rankUpgradeTables[UpgradeFleetSlots][0].cost, 1500);
    // This field is a float but its file value is cut to a whole number first, so 2.9 becomes 2.0,
    // while priceFuel below keeps its 1.5.
    EXPECT_FLOAT_EQ(balance.rankUpgradeTables[UpgradeFleetSlots][0].value, 2.0f);
    EXPECT_EQ(balance.droneLevels[1].count, 2);
    EXPECT_EQ(balance.droneLevels[2].cost, 1600);
    EXPECT_FLOAT_EQ(balance.droneLevels[0].priceFuel, 1.5f);
    EXPECT_EQ(balance.DRONE_LIFETIME, 6);
    EXPECT_EQ(balance.START_QUEEN_COUNT, -2);
    EXPECT_EQ(balance.START_FUEL_CAP, 12);
    EXPECT_EQ(balance.START_DRONE_CAP, 1);
    EXPECT_FLOAT_EQ(balance.PROBABILITY_OF_FUEL_SYSTEM, 0.3f);
    EXPECT_FLOAT_EQ(balance.MAX_XP_CAP, 1.0f);
    // Drone rows fill only the drone fields.
    EXPECT_FLOAT_EQ(balance.droneLevels[0].value, -1.0f);
    EXPECT_FLOAT_EQ(balance.droneLevels[0].sizeX, -1.0f);
    EXPECT_FLOAT_EQ(balance.droneLevels[0].attack, 0.0f);
}

TEST_F(DifficultyBalanceTest, FortificationLevelsComeFromTheQueensGalaxyAttack) {
    Json::Value root(Json::objectValue);
    root["QUEEN_GALAXY_ATTACK_MIN"] = 10;
    root["QUEEN_GALAXY_ATTACK_MAX"] = 20;
    load(root);

    // Expected strengths for levels 1 to 3 with an attack range of 10 to 20. Level 1 gives no
    // protection, and the extraction strength is half the defence strength: 75 / 2 = 37.5 and 105
    // / 2 = 52.5.
    const float defence[] = {0.0f, 75.0f, 105.0f};
    const float extraction[] = {0.0f, 37.5f, 52.5f};
    for (int level = 1; level <= 3; ++level) {
        UpgradeLevel row = fortificationLevel(level);
        EXPECT_FLOAT_EQ(row.defenceFortStrength, defence[level - 1]) << level;
        EXPECT_FLOAT_EQ(row.extractionFortStrength, extraction[level - 1]) << level;
        EXPECT_EQ(row.cost, -1);
        EXPECT_FLOAT_EQ(row.value, -1.0f);
    }

    // A level without a row gets one of -1 values, which stays.
    EXPECT_EQ(fortificationLevel(5), UpgradeLevel{});
    // Asking for a level has a side effect: the lookup stores the default row in the map, so a
    // mere read makes the map grow.
    EXPECT_EQ(difficultyBalance().fortificationLevels.count(5), 1u);

    // A new load replaces levels 1 to 3 and keeps the others.
    root["QUEEN_GALAXY_ATTACK_MAX"] = 40;
    load(root);
    // The minimum is still 10, so the rise comes from the maximum alone: going from 20 to 40 lifts
    // level 3 from 105 to 165, or 3 for each point.
    EXPECT_FLOAT_EQ(fortificationLevel(3).defenceFortStrength, 165.0f);
    EXPECT_EQ(difficultyBalance().fortificationLevels.size(), 4u);
}

TEST_F(DifficultyBalanceTest, WaveMapsPairKeysWithValues) {
    Json::Value root(Json::objectValue);
    // Three waves, two values: the last wave maps to 0.
    root["WAVES_THAT_INCREASE_QUEEN_COUNTS_KEYS"] = intArray({3, 5, 9});
    root["WAVES_THAT_INCREASE_QUEEN_COUNTS_VALUES"] = intArray({1, 2});
    // A wave given twice keeps its later value; extra values are ignored.
    root["WAVES_THAT_INCREASE_QUEEN_TYPES_KEYS"] = intArray({2, 4, 2});
    root["WAVES_THAT_INCREASE_QUEEN_TYPES_VALUES"] = intArray({5, 6, 7, 8});
    root["WAVES_THAT_INCREASE_FLEET_SLOTS_KEYS"] = intArray({1});
    // Built by hand because intArray can hold whole numbers only; the 2.7 must arrive in the map
    // as 2.
    Json::Value reals(Json::arrayValue);
    reals.append(2.7);
    root["WAVES_THAT_INCREASE_FLEET_SLOTS_VALUES"] = reals;
    // Capturing has to begin before the load, as the pairs are logged while the maps are being
    // filled.
    LogCapture capture;
    load(root);

    // A reference to the shared record, not a copy, so the checks after the second load further
    // down see the new contents through the same name.
    const DifficultyBalance& balance = difficultyBalance();
    EXPECT_EQ(balance.wavesQueenCountIncrease, (std::map<int, int>{{3, 1}, {5, 2}, {9, 0}}));
    EXPECT_EQ(balance.wavesQueenTypeIncrease, (std::map<int, int>{{2, 7}, {4, 6}}));
    EXPECT_EQ(balance.wavesFleetSlotIncrease, (std::map<int, int>{{1, 2}}));
    // The log follows the pairs in file order, not the finished map. Wave 2 therefore appears
    // twice, first with 5 and then with 7, although the map keeps just the 7.
    EXPECT_EQ(linesWith(capture, "WAVE NUM THAT INCREASES"),
              (std::vector<std::string>{"WAVE NUM THAT INCREASES QUEEN COUNT -  3 = 1",
                                        "WAVE NUM THAT INCREASES QUEEN COUNT -  5 = 2",
                                        "WAVE NUM THAT INCREASES QUEEN COUNT -  9 = 0",
                                        "WAVE NUM THAT INCREASES QUEEN TYPE -  2 = 5",
                                        "WAVE NUM THAT INCREASES QUEEN TYPE -  4 = 6",
                                        "WAVE NUM THAT INCREASES QUEEN TYPE -  2 = 7",
                                        "WAVE NUM THAT INCREASES FLEET SLOTS -  1 = 2"}));

    // The maps are emptied before a new load fills them.
    Json::Value fewer(Json::objectValue);
    fewer["WAVES_THAT_INCREASE_QUEEN_COUNTS_KEYS"] = intArray({4});
    fewer["WAVES_THAT_INCREASE_QUEEN_COUNTS_VALUES"] = intArray({3});
    load(fewer);
    EXPECT_EQ(balance.wavesQueenCountIncrease, (std::map<int, int>{{4, 3}}));
    EXPECT_TRUE(balance.wavesQueenTypeIncrease.empty());
    EXPECT_TRUE(balance.wavesFleetSlotIncrease.empty());
}

TEST_F(DifficultyBalanceTest, UnreadableFileLeavesEverythingAtZero) {
    struct Case {
        const char* name;
        bool exists;
        const char* text;
    };
    const Case cases[] = {{"missing", false, ""},
                          {"empty", true, ""},
                          {"truncated", true, "{ \"START_FUEL_CAP\" : 12, "},
                          {"not json", true, "START_FUEL_CAP = 12"}};
    for (const Case& file : cases) {
        SCOPED_TRACE(file.name);
        // Each case needs its own fresh record, since a failed load leaves most fields untouched
        // and would otherwise show values from before.
        difficultyBalance() = DifficultyBalance{};
        // The result is ignored on purpose, because in the first case there is no file to remove
        // yet.
        std::remove(filePath().c_str());
        if (file.exists) {
            writeFile(file.text);
        }
        LogCapture capture;
        BalanceLoadReport report = loadDifficultyValuesFrom(filePath());

        EXPECT_FALSE(report.parsed);
        const DifficultyBalance& balance = difficultyBalance();
        // This is 0 here but 4 after an empty object loads, so the fixed values too are set only
        // once the file has parsed.
        EXPECT_EQ(balance.armourGroupSizeThreshold, 0);
        EXPECT_EQ(balance.START_FUEL_CAP, 0);
        EXPECT_FLOAT_EQ(balance.nukePlutoniumCost, 0.0f);
        EXPECT_TRUE(balance.droneLevels.empty());
        EXPECT_TRUE(balance.fortificationLevels.empty());
        for (int type = 0; type < rankUpgradeTypeCount; ++type) {
            EXPECT_TRUE(rankUpgradeTable(type).empty());
        }
        const std::string loaded = "DIFFICULTY VALUES LOADED: " + filePath();
        // The first pair comes from the enemy ranges, whose message ends in an exclamation mark,
        // and the second from the economy values. The LOADED line is written even for a missing
        // file, so it marks an attempt and not a success.
        EXPECT_EQ(capture.lines(), (std::vector<std::string>{loaded, "ERROR IN LOADING DIFFICULTY FILE!", loaded,
                                                              "ERROR IN LOADING DIFFICULTY FILE"}));
    }
}

TEST_F(DifficultyBalanceTest, UnreadableFileAfterAGoodLoadEmptiesOnlyTheRankAndDroneTables) {
    Json::Value root(Json::objectValue);
    root["START_FUEL_CAP"] = 12;
    root["QUEEN_GALAXY_ATTACK_MIN"] = 10;
    root["WAVES_THAT_INCREASE_QUEEN_COUNTS_KEYS"] = intArray({2});
    root["WAVES_THAT_INCREASE_QUEEN_COUNTS_VALUES"] = intArray({3});
    load(root);
    // The rank and drone tables are cleared although parsing fails, whereas the plain values, the
    // fortification levels and the wave maps still hold what the first load gave them.
    writeFile("{ broken");
    loadDifficultyValues();

    const DifficultyBalance& balance = difficultyBalance();
    EXPECT_EQ(balance.START_FUEL_CAP, 12);
    EXPECT_EQ(balance.armourGroupSizeThreshold, 4);
    EXPECT_FLOAT_EQ(enemyBalance().QUEEN_GALAXY_ATTACK_MIN, 10.0f);
    EXPECT_TRUE(rankUpgradeTable(UpgradeFuelStorage).empty());
    EXPECT_TRUE(balance.droneLevels.empty());
    EXPECT_EQ(balance.fortificationLevels.size(), 3u);
    EXPECT_EQ(balance.wavesQueenCountIncrease.size(), 1u);
}

TEST_F(DifficultyBalanceTest, EmptyObjectReadsEveryKeyAsZeroAndReportsThemAll) {
    LogCapture capture;
    writeFile("{}");
    BalanceLoadReport report = loadDifficultyValuesFrom(filePath());

    EXPECT_TRUE(report.parsed);
    // The economy load reports the enemy keys as well, so the expected list joins both name lists.
    // Sorting removes the order from the comparison, while comparing vectors still catches a key
    // reported twice.
    std::vector<std::string> expected = enemyBalanceKeyNames();
    std::vector<std::string> economy = difficultyBalanceKeyNames();
    expected.insert(expected.end(), economy.begin(), economy.end());
    std::vector<std::string> missing = report.missingKeys;
    std::sort(expected.begin(), expected.end());
    std::sort(missing.begin(), missing.end());
    EXPECT_EQ(missing, expected);
    // All missing keys share a single log line, however many there are.
    EXPECT_EQ(linesWith(capture, "DIFFICULTY FILE LACKS").size(), 1u);

    const DifficultyBalance& balance = difficultyBalance();
    // These four values are not zero although the file has no keys at all, so they do not depend
    // on its contents.
    EXPECT_EQ(balance.armourGroupSizeThreshold, 4);
    EXPECT_FLOAT_EQ(balance.nukePlutoniumCost, 3.0f);
    EXPECT_FLOAT_EQ(balance.galaxyWeaponPriceA, 300.0f);
    EXPECT_FLOAT_EQ(balance.galaxyWeaponPriceB, 200.0f);
    EXPECT_EQ(balance.START_FUEL_CAP, 0);
    // The rows are still created, with cost and value 0, unlike after an unreadable file, where
    // the table is empty.
    EXPECT_EQ(rankUpgradeTable(UpgradeFleetSlots), UpgradeTable(5, costAndValue(0, 0)));
    EXPECT_EQ(fortificationLevel(3).defenceFortStrength, 0.0f);
    EXPECT_TRUE(balance.wavesQueenCountIncrease.empty());
}

TEST_F(DifficultyBalanceTest, WrongTypedValuesReadAsZeroAndAreLoggedWithTheirKey) {
    // Covers text, arrays and objects in place of numbers, and whole numbers that do not fit an
    // int: 3000000000 is above 2147483647. The last key is valid, to show that bad neighbours do
    // not stop the load.
    writeFile(R"({
        "START_FUEL_CAP" : "12",
        "START_FLEET_SIZE" : 3000000000,
        "MAX_XP_CAP" : [250],
        "DRONE_LIFETIME" : { "turns" : 6 },
        "DRONE_LVL_1_COST" : 1e20,
        "slot_upgrade_1_value" : "two",
        "WAVES_THAT_INCREASE_QUEEN_COUNTS_KEYS" : [1, "x", 3],
        "WAVES_THAT_INCREASE_QUEEN_COUNTS_VALUES" : [1, 2, [3]],
        "WAVES_THAT_INCREASE_QUEEN_TYPES_KEYS" : 5,
        "START_DRONE_CAP" : 2
    })");
    LogCapture capture;
    loadDifficultyValues();

    const DifficultyBalance& balance = difficultyBalance();
    EXPECT_EQ(balance.START_FUEL_CAP, 0);
    EXPECT_EQ(balance.START_FLEET_SIZE, 0);
    EXPECT_FLOAT_EQ(balance.MAX_XP_CAP, 0.0f);
    EXPECT_EQ(balance.DRONE_LIFETIME, 0);
    EXPECT_EQ(balance.droneLevels[0].cost, 0);
    EXPECT_FLOAT_EQ(balance.rankUpgradeTables[UpgradeFleetSlots][0].value, 0.0f);
    // A bad element reads as 0 but keeps its place, so the pairs stay aligned: the key "x" turns
    // into wave 0 with value 2, and the value [3] leaves wave 3 with 0.
    EXPECT_EQ(balance.wavesQueenCountIncrease, (std::map<int, int>{{1, 1}, {0, 2}, {3, 0}}));
    EXPECT_TRUE(balance.wavesQueenTypeIncrease.empty());
    EXPECT_EQ(balance.START_DRONE_CAP, 2);
    for (const char* key : {"START_FUEL_CAP", "START_FLEET_SIZE", "MAX_XP_CAP", "DRONE_LIFETIME", "DRONE_LVL_1_COST",
                            "slot_upgrade_1_value", "WAVES_THAT_INCREASE_QUEEN_COUNTS_KEYS[1]",
                            "WAVES_THAT_INCREASE_QUEEN_COUNTS_VALUES[2]", "WAVES_THAT_INCREASE_QUEEN_TYPES_KEYS"}) {
        // The quotes around the key make the match exact, so a list's own name is not found in a
        // line about one of its elements, such as KEYS[1].
        EXPECT_EQ(linesWith(capture, std::string("\"") + key + "\"").size(), 1u) << key;
    }
}
