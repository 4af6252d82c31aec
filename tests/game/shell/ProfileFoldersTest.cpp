// The folder listing of the fleet list with its error codes, and the one
// look-up that settles which folder on disk a player name means, whatever
// its letter case, for the fleet list, the profile and its player file.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <string>

#include "ProfileTestSupport.h"
#include "game/shell/DirectoryListing.h"
#include "game/shell/ProfileFolders.h"

using namespace game;
using namespace profile_test;
namespace fs = std::filesystem;

namespace {

struct EntryFacts {
    bool directory;
    bool regular;
    std::string extension;
};

std::map<std::string, EntryFacts> listAll(const std::string& path) {
    std::map<std::string, EntryFacts> found;
    DirectoryListing listing;
    EXPECT_EQ(openDirectory(&listing, path.c_str()), 0);
    while (listing.hasNext != 0) {
        DirectoryEntry entry;
        EXPECT_EQ(readDirectoryEntry(&listing, &entry), 0);
        EXPECT_EQ(std::string(entry.path), path + "/" + entry.name);
        EXPECT_EQ(found.count(entry.name), 0u) << entry.name << " twice";
        found[entry.name] = {entry.isDirectory != 0, entry.isRegular != 0, entry.extension()};
        EXPECT_EQ(nextDirectoryEntry(&listing), 0);
    }
    closeDirectory(&listing);
    closeDirectory(&listing);  // twice is harmless
    return found;
}

TEST(DirectoryListingTest, ReportsEachFailureByItsErrorCode) {
    testing_support::TempDir folder;
    const std::string longPath(directoryPathLimit - 2, 'a');
    DirectoryListing listing;
    DirectoryEntry entry;
    const struct {
        const char* what;
        std::function<int()> call;
        int code;
    } cases[] = {
        {"open without a listing", [] { return openDirectory(nullptr, "."); }, EINVAL},
        {"open without a path", [&] { return openDirectory(&listing, nullptr); }, EINVAL},
        {"open an empty path", [&] { return openDirectory(&listing, ""); }, EINVAL},
        {"open a path too long", [&] { return openDirectory(&listing, longPath.c_str()); }, ENAMETOOLONG},
        {"open a missing folder", [&] { return openDirectory(&listing, folder.file("none").c_str()); }, ENOENT},
        {"read without a listing", [&] { return readDirectoryEntry(nullptr, &entry); }, EINVAL},
        {"read without an entry", [&] { return readDirectoryEntry(&listing, nullptr); }, EINVAL},
        {"read a closed listing", [&] { return readDirectoryEntry(&listing, &entry); }, ENOENT},
        {"step without a listing", [] { return nextDirectoryEntry(nullptr); }, EINVAL},
        {"step a closed listing", [&] { return nextDirectoryEntry(&listing); }, ENOENT},
    };
    for (const auto& c : cases) {
        errno = 0;
        EXPECT_EQ(c.call(), -1) << c.what;
        EXPECT_EQ(errno, c.code) << c.what;
        EXPECT_EQ(listing.hasNext, 0) << c.what;
    }

    // A listing run to its end reads and steps no further.
    ASSERT_EQ(openDirectory(&listing, folder.path().c_str()), 0);
    while (listing.hasNext != 0) {
        ASSERT_EQ(nextDirectoryEntry(&listing), 0);
    }
    errno = 0;
    EXPECT_EQ(readDirectoryEntry(&listing, &entry), -1);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(nextDirectoryEntry(&listing), -1);
    EXPECT_EQ(errno, ENOENT);
}

TEST(DirectoryListingTest, ListsDotsThenEveryEntryOnceWithItsKindAndExtension) {
    testing_support::TempDir folder;
    folder.write("ALPHA1/ALPHA1.plr", "{}");
    folder.write("conf.cfg", "{}");
    folder.write("notes", "x");
    const std::map<std::string, EntryFacts> found = listAll(folder.path());
    ASSERT_EQ(found.size(), 5u);
    EXPECT_TRUE(found.at(".").directory);
    EXPECT_TRUE(found.at("..").directory);
    EXPECT_TRUE(found.at("ALPHA1").directory);
    EXPECT_FALSE(found.at("ALPHA1").regular);
    EXPECT_TRUE(found.at("conf.cfg").regular);
    EXPECT_EQ(found.at("conf.cfg").extension, "cfg");
    EXPECT_EQ(found.at("notes").extension, "");
    // An empty folder still has its two dots.
    EXPECT_EQ(listAll(folder.file("ALPHA1")).size(), 3u);
}

using ProfileFoldersTest = ProfileTest;

TEST_F(ProfileFoldersTest, ANameMeansTheFolderOfAnyCaseTheExactSpellingFirst) {
    for (const char* name : {"ALPHA1", "bob", "BOB", "Cy_3"}) {
        fs::create_directories(playerFolder(name));
    }
    const struct {
        const char* asked;
        const char* found;
    } cases[] = {
        {"alpha1", "ALPHA1"}, {"ALPHA1", "ALPHA1"}, {"bob", "bob"}, {"BOB", "BOB"},
        {"Bob", "BOB"},  // no exact one: the first in name order
        {"cy_3", "Cy_3"},     {"delta", "delta"},   // none on disk: as given
    };
    for (const auto& c : cases) {
        EXPECT_EQ(profileFolderName(c.asked), c.found) << c.asked;
        EXPECT_EQ(profileFolderPath(c.asked), playersFolder() + "/" + c.found) << c.asked;
    }
    EXPECT_TRUE(sameNameIgnoringCase("Alpha1", "aLPHA1"));
    EXPECT_FALSE(sameNameIgnoringCase("alpha1", "alpha12"));
}

TEST_F(ProfileFoldersTest, AProfileAskedInLowerCaseLoadsTheFolderOfCapitals) {
    {
        PlayerProfile made("ALPHA1", scheme());
        made.seed = 1234;
        ASSERT_TRUE(made.save());
    }
    PlayerProfile picked("alpha1", scheme());
    EXPECT_EQ(picked.name, "ALPHA1");
    EXPECT_EQ(picked.seed, 1234);
    EXPECT_EQ(picked.profileFolder(), playerFolder("ALPHA1"));
    EXPECT_EQ(PlayerFile::path("alpha1"), playerFile("ALPHA1"));
    ASSERT_TRUE(picked.save());
    // Nothing was made under the lower-case spelling.
    EXPECT_FALSE(fs::exists(playerFolder("alpha1")));

    // A player file spelled otherwise than its folder is still its file.
    fs::rename(playerFile("ALPHA1"), playerFolder("ALPHA1") + "/alpha1.plr");
    EXPECT_EQ(PlayerFile::path("ALPHA1"), playerFolder("ALPHA1") + "/alpha1.plr");
    PlayerProfile again("Alpha1", scheme());
    EXPECT_EQ(again.seed, 1234);
}

}  // namespace
