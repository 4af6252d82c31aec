// The folder listing of the fleet list with its error codes, and the one
// look-up that settles which folder on disk a player name means, whatever
// its letter case, for the fleet list, the profile and its player file.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "ProfileTestSupport.h"
#include "game/shell/DirectoryListing.h"
#include "game/shell/ProfileFolders.h"
#include "game/shell/SaveSlots.h"
#include "support/LogCapture.h"

using namespace game;
using namespace profile_test;
using testing_support::LogCapture;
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

// Every entry under a folder, links not followed, with its kind, size and
// times (access, change, modification): what a read, a write, a rename or a
// removal there would change.
std::map<std::string, std::string> listingWithTimes(const std::string& root) {
    std::map<std::string, std::string> entries;
    const auto describe = [](const std::string& path) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0) {
            return std::string("(gone)");
        }
        return std::to_string(info.st_mode) + " " + std::to_string(info.st_size) + " " +
               std::to_string(info.st_atim.tv_nsec) + "." + std::to_string(info.st_atim.tv_sec) + " " +
               std::to_string(info.st_mtim.tv_nsec) + "." + std::to_string(info.st_mtim.tv_sec) + " " +
               std::to_string(info.st_ctim.tv_nsec) + "." + std::to_string(info.st_ctim.tv_sec);
    };
    // Listed first, then described: the listing itself reads the folders.
    std::vector<fs::path> paths{root};
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        paths.push_back(entry.path());
    }
    for (const fs::path& path : paths) {
        entries[fs::relative(path, root).string()] = describe(path.string());
    }
    return entries;
}

TEST_F(ProfileFoldersTest, FoldersThatLeadOutOfTheGameFolderAreNeitherReadWrittenNorCleaned) {
    // A player's files outside the game folder, leftovers of writes among them.
    testing_support::TempDir outside;
    outside.write("LINKED.plr", "{ \"player\" : { \"seed\" : 99, \"turn_count\" : 4 } }");
    outside.write("LINKED.plr.tmp", "{ half");
    outside.write("GALAXY.glx", "{ \"galaxy\" : {} }");
    outside.write("saves/SLOT_1/SAVER.plr", "{ \"player\" : { \"turn_count\" : 3 } }");
    outside.write("saves/SLOT_1/GALAXY.glx.tmp", "x");
    outside.write("ships/hammer.json", "{}");
    outside.write("ships/hammer.json.tmp", "{");
    const std::map<std::string, std::string> before = listingWithTimes(outside.path());

    // A fleet folder that is a link, fleets whose SAVED_GAMES, SHIPS or player
    // file is one, a link to nowhere and a link to itself.
    fs::create_directories(folder.file("PLAYERS"));
    fs::create_directory_symlink(outside.path(), playerFolder("LINKED"));
    for (const char* name : {"SAVER", "SHIPPER", "FILER"}) {
        PlayerProfile made(name, scheme());
        ASSERT_TRUE(made.save());
    }
    fs::remove_all(playerFolder("SAVER") + "/SAVED_GAMES");
    fs::create_directory_symlink(outside.file("saves"), playerFolder("SAVER") + "/SAVED_GAMES");
    fs::remove_all(playerFolder("SHIPPER") + "/SHIPS");
    fs::create_directory_symlink(outside.file("ships"), playerFolder("SHIPPER") + "/SHIPS");
    fs::remove(playerFile("FILER"));
    fs::create_symlink(outside.file("LINKED.plr"), playerFile("FILER"));
    fs::create_directory_symlink("/nonexistent/tessary", playerFolder("NOWHERE"));
    fs::create_directory_symlink(playerFolder("LOOPER"), playerFolder("LOOPER"));

    LogCapture log;
    for (int round = 0; round < 2; ++round) {
        for (const char* name : {"LINKED", "SAVER", "SHIPPER", "FILER", "NOWHERE", "LOOPER"}) {
            SCOPED_TRACE(name);
            EXPECT_FALSE(isProfileFolderUsable(name));
            PlayerProfile profile(name, scheme());
            EXPECT_FALSE(profile.hasStorage());
            EXPECT_FALSE(profile.canSave());
            EXPECT_EQ(profile.seed, 20) << "nothing was read";
            EXPECT_FALSE(profile.save());
            EXPECT_FALSE(copyLiveGameToSlot(profile, 1));
            EXPECT_FALSE(restoreSaveSlot(1, profile));
            EXPECT_FALSE(readSaveSlotInfo(profile, 1).exists);
        }
    }
    // Once for each, however often the profiles are asked for.
    EXPECT_EQ(log.count("PLAYER FOLDER REFUSED"), 6);
    EXPECT_TRUE(log.contains(playerFolder("SAVER") + "/SAVED_GAMES IS A SYMBOLIC LINK"));
    EXPECT_EQ(listingWithTimes(outside.path()), before);
    EXPECT_FALSE(fs::exists(playerFolder("NOWHERE") + "/SHIPS"));

    // A fleet of its own, beside them, opens and is cleaned as ever.
    {
        PlayerProfile made("REAL", scheme());
        made.seed = 5;
        ASSERT_TRUE(made.save());
    }
    folder.write("PLAYERS/REAL/REAL.plr.tmp", "{ half");
    EXPECT_TRUE(isProfileFolderUsable("REAL"));
    PlayerProfile real("REAL", scheme());
    EXPECT_TRUE(real.canSave());
    EXPECT_EQ(real.seed, 5);
    EXPECT_FALSE(fs::exists(playerFile("REAL") + ".tmp"));
    EXPECT_TRUE(isProfileFolderUsable("NEWCOMER")) << "a folder still to be made is made inside";
}

}  // namespace
