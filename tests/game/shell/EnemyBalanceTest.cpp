/*
 * Checks the loading of the queen and enemy ship ranges from the balance file into the shared
 * record behind enemyBalance(). Tests write JSON into a temporary game folder and load it either
 * through that folder or by an explicit path, which also returns a report of missing and held
 * keys. A file that parses overwrites the whole record: absent or wrong-typed keys become 0 and
 * numbers outside their allowed range are moved to its nearest end. A file that does not parse
 * changes nothing.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <set>

#include "engine/platform/GamePath.h"
#include "game/shell/EnemyBalance.h"
#include "game/shell/FileValueRanges.h"
#include "game/shell/JsonIo.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using namespace game;
using testing_support::LogCapture;
using testing_support::TempDir;

namespace {

// Points the game folder at a temporary folder holding BALANCE/DIFFICULTY.json
// and starts every test from an empty record; both are restored afterwards.
class EnemyBalanceTest : public ::testing::Test {
protected:
    // Saves before it resets, since the record and the folder outlive the test and the copies are
    // the sole way back.
    void SetUp() override {
        savedFolder_ = engine::gameFolder();
        savedBalance_ = enemyBalance();
        enemyBalance() = EnemyBalance{};
        engine::setGameFolder(dir_.path());
    }
    void TearDown() override {
        engine::setGameFolder(savedFolder_);
        enemyBalance() = savedBalance_;
    }

    void writeFile(const std::string& text) { dir_.write("BALANCE/DIFFICULTY.json", text); }
    // For well-formed input; tests of broken text call writeFile directly, because a JSON tree
    // could not produce it.
    void writeJson(const Json::Value& root) { writeFile(writeJsonString(root)); }
    std::string filePath() const { return dir_.file("BALANCE/DIFFICULTY.json"); }

    TempDir dir_;

private:
    std::string savedFolder_;
    EnemyBalance savedBalance_;
};

// Builds a file with the queen half of the keys. The value 7.5 tells the two kinds of field apart,
// as it stays 7.5 in a float and becomes 7 in an int.
Json::Value queenKeysOnly() {
    Json::Value root(Json::objectValue);
    for (const std::string& key : enemyBalanceKeyNames()) {
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // test for the prefix.
        if (key.rfind("QUEEN_", 0) == 0) {
            root[key] = 7.5;
        }
    }
    return root;
}

}  // namespace

TEST_F(EnemyBalanceTest, KeysAreTheHundredAndSixOfTheFileEachOnce) {
    std::vector<std::string> names = enemyBalanceKeyNames();
    EXPECT_EQ(names.size(), 106u);
    // A set drops duplicates, so equal sizes mean that no name occurs twice. The checks of the
    // first and last name below pin the order of the list.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
    EXPECT_EQ(names.front(), "QUEEN_SIZE_MAX");
    EXPECT_EQ(names.back(), "ENEMY_SUPPLY_AMOUNT_MAX");
}

TEST_F(EnemyBalanceTest, IntegerValuesAreTruncatedTowardZeroAndRealsKept) {
    Json::Value root(Json::objectValue);
    // Rounding would give 3 and 4 for 2.9 and 3.7, where cutting gives 2 and 3. The 2400.25 has an
    // exact float form, so any loss would come from the loader.
    root["QUEEN_TURRETS_MIN"] = 2.9;
    root["ENEMY_BATCH_SIZE_MAX_HEAVY"] = 3.7;
    root["ENEMY_BATCH_COUNT_IN_STRAIN_MIN_LIGHT"] = true;
    root["QUEEN_SIZE_MAX"] = 2400.25;
    root["ENEMY_VELOCITY_MAX_LIGHT"] = 1500;
    writeJson(root);

    loadEnemyDifficultyRanges();

    const EnemyBalance& balance = enemyBalance();
    EXPECT_EQ(balance.QUEEN_TURRETS_MIN, 2);
    EXPECT_EQ(balance.ENEMY_BATCH_SIZE_MAX_HEAVY, 3);
    EXPECT_EQ(balance.ENEMY_BATCH_COUNT_IN_STRAIN_MIN_LIGHT, 1);
    EXPECT_FLOAT_EQ(balance.QUEEN_SIZE_MAX, 2400.25f);
    EXPECT_FLOAT_EQ(balance.ENEMY_VELOCITY_MAX_LIGHT, 1500.0f);
}

TEST_F(EnemyBalanceTest, FileWithOnlyQueenKeysLeavesEnemyShipValuesAtZero) {
    writeJson(queenKeysOnly());
    BalanceLoadReport report = loadEnemyDifficultyRangesFrom(filePath());

    EXPECT_TRUE(report.parsed);
    // Of the 106 keys the file supplies the 26 that start with QUEEN_, which leaves 80. The loop
    // then confirms that no queen key is among the missing ones.
    EXPECT_EQ(report.missingKeys.size(), 80u);
    for (const std::string& key : report.missingKeys) {
        EXPECT_EQ(key.rfind("ENEMY_", 0), 0u) << key;
    }
    const EnemyBalance& balance = enemyBalance();
    EXPECT_FLOAT_EQ(balance.QUEEN_GALAXY_ATTACK_MAX, 7.5f);
    EXPECT_EQ(balance.QUEEN_CHILD_STRAINS_MAX, 7);
    EXPECT_FLOAT_EQ(balance.ENEMY_SIZE_MIN_LIGHT, 0.0f);
    EXPECT_EQ(balance.ENEMY_BATCH_SIZE_MAX_SUPPLY, 0);
    EXPECT_FLOAT_EQ(balance.ENEMY_SUPPLY_AMOUNT_MAX, 0.0f);
}

TEST_F(EnemyBalanceTest, SecondLoadOverwritesEveryValueAndMissingKeysBecomeZero) {
    Json::Value first(Json::objectValue);
    first["QUEEN_HEALTH_MAX"] = 9000;
    first["ENEMY_HEALTH_MAX_HEAVY"] = 800;
    writeJson(first);
    loadEnemyDifficultyRanges();
    // Stops the test if the first load did not work, because the zero expected at the end would
    // then prove nothing.
    ASSERT_FLOAT_EQ(enemyBalance().ENEMY_HEALTH_MAX_HEAVY, 800.0f);

    Json::Value second(Json::objectValue);
    second["QUEEN_HEALTH_MAX"] = 12000;
    writeJson(second);
    loadEnemyDifficultyRanges();

    EXPECT_FLOAT_EQ(enemyBalance().QUEEN_HEALTH_MAX, 12000.0f);
    EXPECT_FLOAT_EQ(enemyBalance().ENEMY_HEALTH_MAX_HEAVY, 0.0f);
}

TEST_F(EnemyBalanceTest, UnreadableFileIsLoggedAndChangesNothing) {
    const std::string cases[] = {"", "{ \"QUEEN_SIZE_MAX\" : ", "not json at all"};
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        // Values that none of the files contain, set again for each text, so both a reset to 0 and
        // a partial load would show.
        enemyBalance().QUEEN_SIZE_MAX = 111.0f;
        enemyBalance().QUEEN_TURRETS_MAX = 4;
        writeFile(text);
        LogCapture capture;
        loadEnemyDifficultyRanges();
        EXPECT_FLOAT_EQ(enemyBalance().QUEEN_SIZE_MAX, 111.0f);
        EXPECT_EQ(enemyBalance().QUEEN_TURRETS_MAX, 4);
        // Fatal, because the next two lines index into the list. Two lines are the full output of
        // a failed enemy load: the path, then the error.
        ASSERT_EQ(capture.lines().size(), 2u);
        EXPECT_EQ(capture.lines()[0], "DIFFICULTY VALUES LOADED: " + filePath());
        EXPECT_EQ(capture.lines()[1], "ERROR IN LOADING DIFFICULTY FILE!");
    }

    // Last case, with no file at all. The record still holds 111 from the loop, since the failed
    // loads there did not touch it.
    std::remove(filePath().c_str());
    LogCapture capture;
    BalanceLoadReport report = loadEnemyDifficultyRangesFrom(filePath());
    EXPECT_FALSE(report.parsed);
    EXPECT_FLOAT_EQ(enemyBalance().QUEEN_SIZE_MAX, 111.0f);
    EXPECT_TRUE(capture.contains("ERROR IN LOADING DIFFICULTY FILE!"));
}

TEST_F(EnemyBalanceTest, WrongTypedValuesReadAsZeroAndAreLoggedWithTheirKey) {
    writeFile(R"({ "QUEEN_HEALTH_MAX" : "lots", "QUEEN_TURRETS_MAX" : [3], "QUEEN_SIZE_MIN" : {},
                   "QUEEN_TURRETS_MIN" : 5e12, "QUEEN_SIZE_MAX" : 3000 })");
    LogCapture capture;
    loadEnemyDifficultyRanges();

    EXPECT_FLOAT_EQ(enemyBalance().QUEEN_HEALTH_MAX, 0.0f);
    EXPECT_EQ(enemyBalance().QUEEN_TURRETS_MAX, 0);
    EXPECT_FLOAT_EQ(enemyBalance().QUEEN_SIZE_MIN, 0.0f);
    // 5e12 does not fit an int, so it counts as a wrong type and reads as 0; it is not held to the
    // upper limit as a too large but readable number would be.
    EXPECT_EQ(enemyBalance().QUEEN_TURRETS_MIN, 0);
    EXPECT_FLOAT_EQ(enemyBalance().QUEEN_SIZE_MAX, 3000.0f);
    for (const char* key : {"QUEEN_HEALTH_MAX", "QUEEN_TURRETS_MAX", "QUEEN_SIZE_MIN", "QUEEN_TURRETS_MIN"}) {
        EXPECT_TRUE(capture.contains(std::string("\"") + key + "\"")) << key;
    }
}

TEST_F(EnemyBalanceTest, ValuesAreHeldToWhatTheyCanMeanOneLogLineEach) {
    Json::Value root(Json::objectValue);
    // The whole-number fields get values that still fit an int, such as -1e9 and 2e9, so they
    // reach the range check. The float fields may go much further, up to 3.4e38, just below the
    // largest float. The 3 and the 16000 are in range and must pass unchanged.
    root["QUEEN_TURRETS_MIN"] = -1e9;
    root["QUEEN_TURRETS_MAX"] = 3;
    root["QUEEN_CHILD_STRAINS_MAX"] = 5000;
    root["QUEEN_SIZE_MAX"] = 1e30;
    root["QUEEN_HEALTH_MIN"] = -16000;
    root["QUEEN_HEALTH_MAX"] = 16000;
    root["ENEMY_BATCH_SIZE_MAX_LIGHT"] = 2e9;
    root["ENEMY_BATCH_COUNT_IN_STRAIN_MIN_LIGHT"] = -6;
    root["ENEMY_ATTACK_RANGE_MAX_HEAVY"] = 1e12;
    root["ENEMY_SUPPLY_AMOUNT_MAX"] = 3.4e38;
    writeJson(root);
    LogCapture capture;
    const BalanceLoadReport report = loadEnemyDifficultyRangesFrom(filePath());

    const EnemyBalance& b = enemyBalance();
    EXPECT_EQ(b.QUEEN_TURRETS_MIN, 0);
    EXPECT_EQ(b.QUEEN_TURRETS_MAX, 3);
    EXPECT_EQ(b.QUEEN_CHILD_STRAINS_MAX, maxQueenPartCount);
    // Compared exactly, not approximately, because a held value is the limit itself and not the
    // result of a calculation.
    EXPECT_EQ(b.QUEEN_SIZE_MAX, maxUnitCoordinate);
    EXPECT_EQ(b.QUEEN_HEALTH_MIN, 0.0f);
    EXPECT_EQ(b.QUEEN_HEALTH_MAX, 16000.0f);
    EXPECT_EQ(b.ENEMY_BATCH_SIZE_MAX_LIGHT, maxStrainUnits);
    EXPECT_EQ(b.ENEMY_BATCH_COUNT_IN_STRAIN_MIN_LIGHT, 0);
    EXPECT_EQ(b.ENEMY_ATTACK_RANGE_MAX_HEAVY, maxUnitRange);
    EXPECT_EQ(b.ENEMY_SUPPLY_AMOUNT_MAX, maxUnitStatistic);
    const std::vector<std::string> held = {"QUEEN_TURRETS_MIN",
                                           "QUEEN_CHILD_STRAINS_MAX",
                                           "QUEEN_SIZE_MAX",
                                           "QUEEN_HEALTH_MIN",
                                           "ENEMY_BATCH_SIZE_MAX_LIGHT",
                                           "ENEMY_BATCH_COUNT_IN_STRAIN_MIN_LIGHT",
                                           "ENEMY_ATTACK_RANGE_MAX_HEAVY",
                                           "ENEMY_SUPPLY_AMOUNT_MAX"};
    // The order of the held keys does not matter here. Sets would hide a repeated key, so the
    // count of log lines below covers that side.
    EXPECT_EQ(std::set<std::string>(report.heldKeys.begin(), report.heldKeys.end()),
              std::set<std::string>(held.begin(), held.end()));
    EXPECT_EQ(capture.count("HELD TO"), static_cast<int>(held.size()));
    EXPECT_TRUE(capture.contains("\"QUEEN_TURRETS_MIN\" -1e+09 OUTSIDE 0 TO 64: HELD TO 0"));
}

TEST_F(EnemyBalanceTest, TheShippedRangesHoldEveryShippedValue) {
    LogCapture capture;
    // Reads the project's own balance file by path, so the temporary folder plays no part. The
    // macro must be a string literal, since it is joined to the rest of the path at compile time.
    const BalanceLoadReport report = loadEnemyDifficultyRangesFrom(TESSARY_SOURCE_ASSETS "/BALANCE/DIFFICULTY.json");
    EXPECT_TRUE(report.parsed);
    EXPECT_TRUE(report.missingKeys.empty());
    // GoogleTest evaluates the message only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(report.heldKeys.empty()) << report.heldKeys.front();
    EXPECT_FALSE(capture.contains("HELD TO"));
}
