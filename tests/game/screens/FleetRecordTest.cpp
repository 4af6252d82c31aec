// What the fleet list reads and works out for its entries: the player file's
// details through the project's JSON reader, the difficulty as percentage and
// colour (no NaN for an interval of 0), the file date and the row's places.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>

#include "game/gui/ColorHelpers.h"
#include "game/screens/FleetRecord.h"
#include "support/TempDir.h"

using game::FleetRecord;

namespace {

// Readable depends on finding a player object, not on its members: one of the wrong type or absent
// keeps its default, seed 0 or difficulty 1.0, and the file still counts as readable. A missing
// file, broken JSON or a player that is no object gives the same defaults with readable false.
TEST(FleetRecordTest, ReadsTheDetailsAndCountsAnyUnusableFileAsUnreadable) {
    testing_support::TempDir folder;
    const struct {
        const char* what;
        const char* text;  // null: no file
        bool readable;
        int32_t seed;
        float difficulty;
    } cases[] = {
        {"a whole file",
         R"({"player": {"seed": 1234, "turn_count": 7, "game_complete": true, "game_failed": false,
             "game_mode": 1, "difficulty_factor": 1.25}})",
         true, 1234, 1.25f},
        {"no file", nullptr, false, 0, 1.0f},
        {"not JSON", "{\"player\": ", false, 0, 1.0f},
        {"an array", "[1, 2]", false, 0, 1.0f},
        {"no player object", R"({"player": 5})", false, 0, 1.0f},
        {"members of the wrong type", R"({"player": {"seed": "x", "difficulty_factor": [1]}})", true, 0, 1.0f},
        {"an empty player", R"({"player": {}})", true, 0, 1.0f},
    };
    for (const auto& c : cases) {
        // The case's description doubles as its file name, so no case can read a file another one
        // wrote.
        const std::string path = folder.file(std::string(c.what) + ".plr");
        if (c.text != nullptr) {
            folder.write(std::string(c.what) + ".plr", c.text);
        }
        const FleetRecord record = game::readFleetRecord(path);
        EXPECT_EQ(record.readable, c.readable) << c.what;
        EXPECT_EQ(record.seed, c.seed) << c.what;
        EXPECT_EQ(record.difficultyFactor, c.difficulty) << c.what;
    }
    // Reads the first case's file again by its description, so the two strings must stay the same.
    const FleetRecord whole = game::readFleetRecord(folder.file("a whole file.plr"));
    EXPECT_EQ(whole.turnCount, 7);
    EXPECT_TRUE(whole.gameComplete);
    EXPECT_FALSE(whole.gameFailed);
    EXPECT_EQ(whole.gameMode, 1);
}

TEST(FleetRecordTest, DifficultyRunsFromOneLessToOneMoreIntervalWithOneAtTheMiddle) {
    // An interval of 0 squeezes the range to the single factor 1.0, so both ends and the middle
    // must agree there.
    for (const float interval : {0.5f, 0.3f, 0.0f}) {
        EXPECT_EQ(game::difficultyFactorFor(interval, 0.5f), 1.0f) << interval;
        EXPECT_EQ(game::difficultyPercent(game::difficultyFactorFor(interval, 0.5f)), 100) << interval;
        EXPECT_FLOAT_EQ(game::difficultyFactorFor(interval, 0.0f), 1.0f - interval) << interval;
        EXPECT_FLOAT_EQ(game::difficultyFactorFor(interval, 1.0f), 1.0f + interval) << interval;
    }
    EXPECT_EQ(game::difficultyPercent(1.5f), 150);
    // Converting a NaN to an integer is undefined in C++, so it needs an answer of its own, here
    // 0.
    EXPECT_EQ(game::difficultyPercent(std::nanf("")), 0);

    // The hue falls from 200 at the easy end to 0 at the hard end. With interval 0.5 the range is
    // 0.5 to 1.5, so factor 1.0 lies halfway, at hue 100.
    const engine::RgbColor skyBlue = game::colorFromHsl(200, 100, 50);
    const engine::RgbColor red = game::colorFromHsl(0, 100, 50);
    const engine::RgbColor middle = game::colorFromHsl(100, 100, 50);
    const struct {
        float factor;
        float interval;
        engine::RgbColor colour;
    } colours[] = {
        {0.5f, 0.5f, skyBlue}, {1.5f, 0.5f, red}, {1.0f, 0.5f, middle},
        {0.1f, 0.5f, skyBlue},  // easier than the range: its easy end
        {9.0f, 0.5f, red},      // harder: its hard end
        {1.0f, 0.0f, middle},   // no interval: every factor alike, no NaN
        {1.2f, 0.0f, middle},   {std::nanf(""), 0.5f, skyBlue},
    };
    for (const auto& c : colours) {
        EXPECT_EQ(game::difficultyColor(c.factor, c.interval), c.colour) << c.factor << " in " << c.interval;
    }
}

TEST(FleetRecordTest, DatesReadMonthDayAndClockAndTheRowIsCentred) {
    const char* oldZone = std::getenv("TZ");
    // Copied before setenv, which may invalidate the pointer getenv returned.
    const std::string saved = oldZone != nullptr ? oldZone : "";
    // The expected texts are UTC clock times, so the zone is pinned; tzset makes the C library
    // take up the change.
    setenv("TZ", "UTC", 1);
    tzset();
    EXPECT_EQ(game::fleetDateText(1136214245), "Jan 2 15:04:05 ");  // Mon Jan  2 15:04:05 2006
    EXPECT_EQ(game::fleetDateText(1700000000), "Nov 14 22:13:20 ");
    // An unset TZ differs from an empty one, so it is removed again rather than set to "". The
    // EXPECT checks above carry on after a failure, so this restore is still reached.
    if (oldZone != nullptr) {
        setenv("TZ", saved.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
    EXPECT_EQ(game::fileDateText("/no/such/file"), "-");

    const float centre = 960.0f;
    // Places count from 1 and spread evenly about the centre: the first of two lies half a spacing
    // left, (1 - 1.5) * 170 = -85.
    EXPECT_FLOAT_EQ(game::fleetRowX(1, 3, centre, 170.0f), centre - 170.0f);
    EXPECT_FLOAT_EQ(game::fleetRowX(2, 3, centre, 170.0f), centre);
    EXPECT_FLOAT_EQ(game::fleetRowX(3, 3, centre, 170.0f), centre + 170.0f);
    EXPECT_FLOAT_EQ(game::fleetRowX(1, 1, centre, 170.0f), centre);
    EXPECT_FLOAT_EQ(game::fleetRowX(1, 2, centre, 170.0f), centre - 85.0f);
}

}  // namespace
