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
    EXPECT_EQ(dir.read("ACHIEVEMENTS.json.corrupt"), "{ \"achievements\" : ");

    bool achieved = false;
    EXPECT_FALSE(store.getAchievement("SPEEDRUNNER", achieved));
    EXPECT_FALSE(store.setAchievement("SPEEDRUNNER"));
    EXPECT_TRUE(capture.contains("UNKNOWN ACHIEVEMENT: SPEEDRUNNER"));
    EXPECT_TRUE(store.storeStats());
    EXPECT_FALSE(isDeveloperBuild());
}
