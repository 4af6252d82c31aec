/*
 * Checks that claiming a unique file creates both the folder and the file on the spot, that
 * releasing takes back a claim nobody wrote to, and that an unusable folder yields an empty
 * result. Each test works in a TempDir of its own, so claims of one test do not meet those of
 * another.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "engine/platform/UniqueFile.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

TEST(UniqueFileTest, ClaimsFreshNamesInAFolderItCreates) {
    testing_support::TempDir dir;
    const std::string folder = dir.file("PLAYERS/EMPTY_PLAYER/PART_SPRITES");
    std::set<std::string> tokens;
    for (int i = 0; i < 200; ++i) {
        const std::optional<engine::ClaimedFile> claimed = engine::claimUniqueFile(folder, ".png");
        ASSERT_TRUE(claimed);
        EXPECT_EQ(claimed->path, folder + "/" + claimed->token + ".png");
        EXPECT_EQ(claimed->token.size(), 12u);
        EXPECT_EQ(claimed->token.find_first_not_of("0123456789abcdefghijklmnopqrstuvwxyz"), std::string::npos);
        EXPECT_TRUE(fs::exists(claimed->path));
        tokens.insert(claimed->token);
    }
    // The set drops repeats, so 200 entries mean that no token was handed out twice.
    EXPECT_EQ(tokens.size(), 200u);
}

TEST(UniqueFileTest, ReleasingRemovesOnlyAnUnwrittenClaim) {
    testing_support::TempDir dir;
    const auto unused = engine::claimUniqueFile(dir.path(), ".png");
    const auto written = engine::claimUniqueFile(dir.path(), ".png");
    ASSERT_TRUE(unused && written);
    // The temporary stream closes at the end of this statement, so the text has reached the file
    // before the release below.
    std::ofstream(written->path) << "picture";
    engine::releaseClaimedFile(*unused);
    engine::releaseClaimedFile(*written);
    EXPECT_FALSE(fs::exists(unused->path));
    EXPECT_TRUE(fs::exists(written->path));
}

TEST(UniqueFileTest, AFolderThatCannotBeMadeIsRefused) {
    testing_support::TempDir dir;
    // A plain file stands where a parent folder is needed, so PART_SPRITES cannot be created under
    // it.
    const std::string blocker = dir.write("file", "not a folder");
    testing_support::LogCapture log;
    EXPECT_FALSE(engine::claimUniqueFile(blocker + "/PART_SPRITES", ".png"));
    EXPECT_TRUE(log.contains("CANNOT CREATE FOLDER"));
    // Root is not held back by permission bits, so the locked folder would still take a file.
    if (::geteuid() != 0) {
        const std::string locked = dir.file("locked");
        fs::create_directories(locked);
        fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_FALSE(engine::claimUniqueFile(locked, ".png"));
        fs::permissions(locked, fs::perms::owner_all);
    }
}
