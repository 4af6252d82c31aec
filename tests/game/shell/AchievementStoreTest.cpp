/*
 * Exercises the achievement store through the file it saves to. The tests share one store
 * instance, so each starts with init on a file in its own temporary folder, and a second init on
 * the same path stands in for a restart of the game. Flags set with setAchievement are saved by
 * storeStats before that restart, while counters are read back without it.
 */
#include <gtest/gtest.h>

#include "game/shell/AchievementStore.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using namespace game;
using testing_support::LogCapture;
using testing_support::TempDir;

TEST(AchievementStoreTest, SetStoreAndReadBackAcrossRequests) {
    TempDir dir;
    AchievementStore& store = AchievementStore::instance();
    ASSERT_TRUE(store.init(dir.file("ACHIEVEMENTS.json")));
    // Starts as true so that the expected false proves the call wrote it.
    bool achieved = true;
    ASSERT_TRUE(store.getAchievement("ENGINEER", achieved));
    EXPECT_FALSE(achieved);
    ASSERT_TRUE(store.setAchievement("ENGINEER"));
    ASSERT_TRUE(store.storeStats());

    ASSERT_TRUE(store.init(dir.file("ACHIEVEMENTS.json")));
    ASSERT_TRUE(store.getAchievement("ENGINEER", achieved));
    EXPECT_TRUE(achieved);
    ASSERT_TRUE(store.getAchievement("VETERAN", achieved));
    EXPECT_FALSE(achieved);

    ASSERT_TRUE(store.resetAllStats());
    ASSERT_TRUE(store.requestCurrentStats());
    ASSERT_TRUE(store.getAchievement("ENGINEER", achieved));
    EXPECT_FALSE(achieved);
}

TEST(AchievementStoreTest, UnknownNamesAndCorruptFilesAreLoggedNeverFatal) {
    TempDir dir;
    dir.write("ACHIEVEMENTS.json", "{ \"achievements\" : ");
    LogCapture capture;
    AchievementStore& store = AchievementStore::instance();
    ASSERT_TRUE(store.init(dir.file("ACHIEVEMENTS.json")));
    EXPECT_TRUE(capture.contains("ACHIEVEMENT FILE IS CORRUPT"));
    // The unreadable text is kept unchanged under a second name, and the store still starts, since
    // init returned true above.
    EXPECT_EQ(dir.read("ACHIEVEMENTS.json.corrupt"), "{ \"achievements\" : ");

    bool achieved = false;
    EXPECT_FALSE(store.getAchievement("SPEEDRUNNER", achieved));
    EXPECT_FALSE(store.setAchievement("SPEEDRUNNER"));
    EXPECT_TRUE(capture.contains("UNKNOWN ACHIEVEMENT: SPEEDRUNNER"));
    EXPECT_TRUE(store.storeStats());
    EXPECT_FALSE(isDeveloperBuild());
}

TEST(AchievementStoreTest, CountersSurviveARestartAndAWipe) {
    TempDir dir;
    AchievementStore& store = AchievementStore::instance();
    ASSERT_TRUE(store.init(dir.file("ACHIEVEMENTS.json")));
    EXPECT_EQ(store.counter("ENGINEER"), 0);
    EXPECT_EQ(store.addToCounter("ENGINEER"), 1);
    EXPECT_EQ(store.addToCounter("ENGINEER", 2), 3);
    EXPECT_EQ(store.addToCounter("RESEARCHER"), 1);
    // A name the store does not know returns 0 and leaves no count behind, as the check after the
    // restart shows.
    EXPECT_EQ(store.addToCounter("SPEEDRUNNER"), 0);

    // Written at once: a fresh start reads the counts back.
    ASSERT_TRUE(store.init(dir.file("ACHIEVEMENTS.json")));
    EXPECT_EQ(store.counter("ENGINEER"), 3);
    EXPECT_EQ(store.counter("RESEARCHER"), 1);
    EXPECT_EQ(store.counter("SPEEDRUNNER"), 0);

    ASSERT_TRUE(store.resetAllStats());
    ASSERT_TRUE(store.requestCurrentStats());
    EXPECT_EQ(store.counter("ENGINEER"), 0);
}
