/*
 * Checks how the part balance record is filled from JSON, tested for broken rules and turned into
 * derived constants. Each test starts from a built-in record in a temporary game folder; several
 * make a document with a different number under every key, change a few entries, write it out and
 * load it through the real loader. The result lands in the process-wide record behind
 * partBalance(), which is read by member or by key name, next to the load report and the captured
 * log. That record and the game folder outlive a test, so the fixture saves both first and puts
 * them back last.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "engine/platform/GamePath.h"
#include "game/catalogue/InitPartBalance.h"
#include "game/catalogue/PartBalance.h"
#include "game/shell/JsonIo.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using namespace game;
using testing_support::LogCapture;
using testing_support::TempDir;

namespace {

// Points the game folder at a temporary folder holding the part balance file
// and starts every test from the built-in record; both are restored afterwards.
class PartBalanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both copies have to be taken before the two assignments below, or TearDown would bring
        // back the blank record and the temporary folder.
        savedFolder_ = engine::gameFolder();
        savedBalance_ = partBalance();
        partBalance() = PartBalance{};
        engine::setGameFolder(dir_.path());
    }
    void TearDown() override {
        engine::setGameFolder(savedFolder_);
        partBalance() = savedBalance_;
    }

    std::string writeFile(const std::string& text) { return dir_.write("BALANCE/SHIP_PART_SPECS.json", text); }
    // The path is handed over explicitly, so these loads do not depend on the game folder;
    // initPartBalance() takes no path and does.
    BalanceLoadReport load(const Json::Value& root) { return loadPartBalanceFrom(writeFile(writeJsonString(root))); }

    // Every key with a value of its own: i + 1 for key i (whole numbers, so
    // integer members keep them exactly).
    static Json::Value everyKey() {
        Json::Value root(Json::objectValue);
        int i = 0;
        // Numbers follow the order of partBalanceKeyNames(), not the sorted order a Json object
        // keeps, so a check has to walk the same list to know which number belongs to a key.
        for (const std::string& key : partBalanceKeyNames()) {
            root[key] = ++i;
        }
        return root;
    }

    // Looks a key up in the current record. NaN equals nothing, so a failed lookup also fails the
    // caller's comparison instead of passing with a stale number.
    static double value(const std::string& key) {
        double number = std::nan("");
        EXPECT_TRUE(partBalanceValue(partBalance(), key, number)) << key;
        return number;
    }

    TempDir dir_;

private:
    std::string savedFolder_;
    PartBalance savedBalance_;
};

}  // namespace

TEST_F(PartBalanceTest, EveryKeyFillsAMemberOfItsOwn) {
    const std::vector<std::string> keys = partBalanceKeyNames();
    ASSERT_EQ(keys.size(), 286u);
    // A set drops duplicates, so an equal count proves that no key is listed twice.
    EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), 286u);
    int blanks = 0;
    for (const std::string& key : keys) {
        blanks += key.front() == ' ' ? 1 : 0;
    }
    EXPECT_EQ(blanks, 30) << "the upgrade costs keep their leading blank";

    LogCapture capture;
    BalanceLoadReport report = load(everyKey());
    EXPECT_TRUE(report.parsed);
    EXPECT_TRUE(report.missingKeys.empty());
    EXPECT_TRUE(report.wrongTypeKeys.empty());
    // Distinct values come back through distinct members.
    int i = 0;
    for (const std::string& key : keys) {
        EXPECT_EQ(value(key), ++i) << key;
    }
    const PartBalance& b = partBalance();
    // The loop above goes through the key lookup, which would hide two members swapped in both
    // loader and lookup. Reading members directly ties each name to its place in the list: the
    // first key gives 1, the last 286, and the 30 upgrade costs run from 45 to 74. A key inserted
    // in the list shifts every number after it.
    EXPECT_EQ(b.SMALL_REACTOR_MIN_MASS, 1.0f);
    EXPECT_EQ(b.MAX_ENERGY_PRODUCTION, 14.0f);
    EXPECT_EQ(b.MEDIUM_REACTOR_MIN_PRICE, 15.0f);
    EXPECT_EQ(b.SMALL_ARTILLERY_UPGRADE_COST_MIN, 45);
    EXPECT_EQ(b.LARGE_REACTOR_UPGRADE_COST_MAX, 74);
    EXPECT_EQ(b.LARGE_ENGINE_RESEARCH_COST_TOTAL, 89.0f);
    EXPECT_EQ(b.LARGE_ENGINE_COST_RATIO_MASS_EFFICENCY, 146.0f);
    EXPECT_EQ(b.LARGE_ENGINE_MAX_THRUST, 164.0f);
    EXPECT_EQ(b.MEDIUM_MISSILE_MAX_MISSILE_COUNT, 233);
    EXPECT_EQ(b.MEDIUM_DAMAGE_ABSORBER_MAX_STRENGHT, 286.0f);
    EXPECT_TRUE(capture.contains("SHIP PART VALUES LOADED: " + dir_.file("BALANCE/SHIP_PART_SPECS.json")));
    EXPECT_TRUE(capture.contains("READING PART DATA FROM JSON FILE!"));
}

TEST_F(PartBalanceTest, NumbersConvertTheWayTheMembersHoldThem) {
    Json::Value root(Json::objectValue);
    root[" MEDIUM_REACTOR_UPGRADE_COST_MIN"] = 1250.9;
    root["MEDIUM_MISSILE_MAX_MISSILE_COUNT"] = 3.7;
    // The negative fraction tells truncation from rounding down: -2.5 becomes -2, where a floor
    // would give -3.
    root["LARGE_MISSILE_MAX_MISSILE_COUNT"] = -2.5;
    root["MEDIUM_REACTOR_MIN_MASS"] = true;
    root["LARGE_REACTOR_MIN_MASS"] = 0.1;
    // Without its blank the key is another key, which nothing reads.
    root["LARGE_REACTOR_UPGRADE_COST_MIN"] = 40;
    load(root);
    const PartBalance& b = partBalance();
    EXPECT_EQ(b.MEDIUM_REACTOR_UPGRADE_COST_MIN, 1250);
    EXPECT_EQ(b.MEDIUM_MISSILE_MAX_MISSILE_COUNT, 3);
    EXPECT_EQ(b.LARGE_MISSILE_MAX_MISSILE_COUNT, -2);
    EXPECT_EQ(b.MEDIUM_REACTOR_MIN_MASS, 1.0f);
    EXPECT_EQ(b.LARGE_REACTOR_MIN_MASS, 0.1f);
    // The blank-led key is absent from the document and reads as 0; the 40 stored under the name
    // without a blank must not reach the member.
    EXPECT_EQ(b.LARGE_REACTOR_UPGRADE_COST_MIN, 0);
}

TEST_F(PartBalanceTest, DamagedFilesLoadWithALogLineAndTheirFallback) {
    load(everyKey());
    const PartBalance loaded = partBalance();

    // A truncated file, a file that is no object, a missing file: nothing changes.
    for (const char* text : {"{ \"SMALL_REACTOR_MIN_MASS\" : 3", "[1, 2]", ""}) {
        SCOPED_TRACE(text);
        LogCapture capture;
        // The empty text stands for the missing file: it writes nothing and loads a name that was
        // never created. The other two texts overwrite the balance file.
        BalanceLoadReport report = text[0] != '\0' ? loadPartBalanceFrom(writeFile(text))
                                                   : loadPartBalanceFrom(dir_.file("BALANCE/NONE.json"));
        EXPECT_FALSE(report.parsed);
        EXPECT_TRUE(capture.contains("ERROR IN LOADING PART VALUES!"));
        // The truncated text holds 3 for this key while the loaded record holds 1, so a partly
        // applied document would show here.
        EXPECT_EQ(partBalance().SMALL_REACTOR_MIN_MASS, loaded.SMALL_REACTOR_MIN_MASS);
        EXPECT_EQ(partBalance().largeArtilleryScores.highest, loaded.largeArtilleryScores.highest);
    }

    // A value of the wrong type and a missing key read as 0, logged and reported.
    Json::Value root = everyKey();
    root["MEDIUM_ENGINE_MIN_THRUST"] = "fast";
    root[" LARGE_LASER_UPGRADE_COST_MAX"] = Json::Value(Json::arrayValue);
    root.removeMember("LARGE_REACTOR_MAX_ENERGY");
    LogCapture capture;
    BalanceLoadReport report = load(root);
    EXPECT_TRUE(report.parsed);
    EXPECT_EQ(report.missingKeys, std::vector<std::string>{"LARGE_REACTOR_MAX_ENERGY"});
    EXPECT_EQ(report.wrongTypeKeys,
              (std::vector<std::string>{" LARGE_LASER_UPGRADE_COST_MAX", "MEDIUM_ENGINE_MIN_THRUST"}));
    // The record still held the non-zero numbers of the first load, so 0 shows that a bad or
    // absent entry overwrites the old value rather than keeping it.
    EXPECT_EQ(partBalance().MEDIUM_ENGINE_MIN_THRUST, 0.0f);
    EXPECT_EQ(partBalance().LARGE_LASER_UPGRADE_COST_MAX, 0);
    EXPECT_EQ(partBalance().LARGE_REACTOR_MAX_ENERGY, 0.0f);
    EXPECT_TRUE(capture.contains("\"MEDIUM_ENGINE_MIN_THRUST\" IS NOT A NUMBER"));
    EXPECT_TRUE(capture.contains("LARGE_REACTOR_MAX_ENERGY"));
}

TEST_F(PartBalanceTest, BeforeAnyFileOnlyTheSmallArtilleryPowerUseIsSet) {
    const PartBalance fresh;
    int nonZero = 0;
    for (const std::string& key : partBalanceKeyNames()) {
        double number = 0.0;
        ASSERT_TRUE(partBalanceValue(fresh, key, number));
        nonZero += number != 0.0 ? 1 : 0;
    }
    // One non-zero value in total, together with the 20 below, proves that every other key starts
    // at 0.
    EXPECT_EQ(nonZero, 1);
    EXPECT_EQ(fresh.SMALL_ARTILLERY_MAX_POWER_USE, 20.0f);
    double unknown = 0.0;
    EXPECT_FALSE(partBalanceValue(fresh, "MEDIUM_REACTOR_UPGRADE_COST_MIN", unknown)) << "the blank is part of the key";
}

TEST_F(PartBalanceTest, ProblemsNameEveryRuleABalanceBreaks) {
    load(everyKey());
    // Rising values put every MIN below its MAX.
    EXPECT_TRUE(partBalanceProblems(partBalance()).empty());
    PartBalance b = partBalance();
    // Equal bounds count as broken too: the rule asks for MIN strictly below MAX.
    b.MEDIUM_REACTOR_MIN_MASS = 5.0f;
    b.MEDIUM_REACTOR_MAX_MASS = 5.0f;
    b.LARGE_ENGINE_MIN_PRICE = 0.0f;
    b.MEDIUM_LASER_TURRET_RESEARCH_COST_TOTAL = -1.0f;
    b.LARGE_LASER_MIN_BEAM_DURATION = 0.0f;
    // MAX stays above the zero MIN, so this pair breaks only the rule that the duration is above 0
    // and adds one message, not two.
    b.LARGE_LASER_MAX_BEAM_DURATION = 1.0f;
    b.LARGE_MISSILE_MAX_MISSILE_COUNT = 0;
    b.SMALL_ARTILLERY_TURRET_COST_RATIO_DMG = -0.5f;
    b.SMALL_ARTILLERY_UPGRADE_COST_MIN = 9;
    b.SMALL_ARTILLERY_UPGRADE_COST_MAX = 3;
    const std::vector<std::string> problems = partBalanceProblems(b);
    for (const char* expected : {
             "MEDIUM_REACTOR_MIN_MASS is not below MEDIUM_REACTOR_MAX_MASS",
             "LARGE_ENGINE_MIN_PRICE is not above 0",
             "MEDIUM_LASER_TURRET_RESEARCH_COST_TOTAL is not above 0",
             "LARGE_LASER_MIN_BEAM_DURATION is not above 0",
             "LARGE_MISSILE_MAX_MISSILE_COUNT is below 1",
             "SMALL_ARTILLERY_TURRET_COST_RATIO_DMG is below 0",
             " SMALL_ARTILLERY_UPGRADE_COST_MIN is not below  SMALL_ARTILLERY_UPGRADE_COST_MAX",
         }) {
        EXPECT_NE(std::find(problems.begin(), problems.end(), expected), problems.end()) << expected;
    }
    // Seven broken rules give exactly seven messages; the exact count catches extra complaints
    // that the search above would not notice.
    EXPECT_EQ(problems.size(), 7u);
}

TEST_F(PartBalanceTest, InitialisationDerivesTheDesignerAndShipConstants) {
    Json::Value root = everyKey();
    root["LARGE_REACTOR_MAX_ENERGY"] = 450;
    root["MEDIUM_SHIELD_GENERATOR_MAX_STRENGHT"] = 1800.5;
    root["MEDIUM_DAMAGE_ABSORBER_MIN_STRENGHT"] = 30;
    // The file has to be in place first, because initPartBalance() finds it through the game
    // folder set in SetUp.
    writeFile(writeJsonString(root));
    initPartBalance();
    const PartBalanceConstants& c = partBalanceConstants();
    EXPECT_EQ(c.designerBars.mass, 2500.0f);
    // Traced from the three keys set above: 4 x 450 = 1800 for the power bar, the shield strength
    // 1800.5 unchanged with its fraction, and 12 x 30 = 360 for armour.
    EXPECT_EQ(c.designerBars.powerBalance, 1800.0f);
    EXPECT_EQ(c.designerBars.shield, 1800.5f);
    EXPECT_EQ(c.designerBars.armour, 360.0f);
    for (const ShipSpeedRange& speeds : {c.destroyerSpeeds, c.motherShipSpeeds}) {
        EXPECT_EQ(speeds.minVelocity, 500.0f);
        EXPECT_EQ(speeds.maxVelocity, 1400.0f);
        EXPECT_EQ(speeds.minTurnSpeed, 10.0f);
        EXPECT_EQ(speeds.maxTurnSpeed, 40.0f);
    }
}
