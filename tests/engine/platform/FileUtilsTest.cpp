/*
 * Tests how file names are resolved to full paths and how file contents are read, from plain files
 * and from zip members. A name passes through the lookup dictionary, then the search paths
 * combined with the resolution directories, and a hit is cached. The fixture gives each test a
 * fresh FileUtils whose resource root is a temporary folder, so the files written there are what
 * the lookups find. Failed reads are checked by an empty result and, in places, by the captured
 * log.
 */
#include <gtest/gtest.h>

#include <zip.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Dictionary.h"
#include "engine/base/String.h"
#include "engine/platform/FileUtils.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using namespace engine;
using testing_support::LogCapture;
using testing_support::TempDir;

namespace {

class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The instance is shared by the whole process. Destroying it first keeps search paths,
        // cached names and lookup entries of an earlier test out of this one.
        FileUtils::destroyInstance();
        files_ = FileUtils::instance();
        files_->setDefaultResourceRoot(root_.path());
        // An empty list still gets the resource root appended, so the root is set before this call
        // and ends up as the one search path.
        files_->setSearchPaths({});
    }
    void TearDown() override {
        FileUtils::destroyInstance();
        AutoreleasePoolStack::instance()->pop();
    }
    // Search paths are stored with a trailing slash, so expected values are built on the root in
    // that form.
    std::string root() const { return root_.path() + "/"; }

    TempDir root_;
    FileUtils* files_ = nullptr;
};

// An ASSERT that fails here returns from this helper alone; the calling test goes on and then
// fails on the archive it cannot read.
void writeZip(const std::string& path, const char* member, const std::string& content) {
    zipFile archive = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(archive, nullptr);
    zip_fileinfo info{};
    ASSERT_EQ(zipOpenNewFileInZip(archive, member, &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                  Z_DEFAULT_COMPRESSION),
              ZIP_OK);
    zipWriteInFileInZip(archive, content.data(), static_cast<unsigned>(content.size()));
    zipCloseFileInZip(archive);
    zipClose(archive, nullptr);
}

}  // namespace

TEST_F(FileUtilsTest, SearchPathsGetTrailingSlashAndRootIsAppendedWhenMissing) {
    TempDir other;
    files_->setSearchPaths({other.path(), "sub"});
    // The relative "sub" is placed under the root while the absolute path is kept. Order matters,
    // as earlier entries are searched first, and the root comes last because the list did not name
    // it.
    const std::vector<std::string> expected = {other.path() + "/", root() + "sub/", root()};
    EXPECT_EQ(files_->getSearchPaths(), expected);

    // A differently spelled root does not count as the root.
    files_->setSearchPaths({root_.path()});
    // Given without its slash, the root gets one and then matches, so it is not appended a second
    // time.
    EXPECT_EQ(files_->getSearchPaths(), (std::vector<std::string>{root()}));
    // This already ends in a slash and is kept as it is. It then differs from the root by one
    // character, so the root is appended as well.
    files_->setSearchPaths({root_.path() + "//"});
    EXPECT_EQ(files_->getSearchPaths(), (std::vector<std::string>{root() + "/", root()}));
}

TEST_F(FileUtilsTest, ResolutionOrderGetsSlashesAndEndsWithEmptyEntry) {
    files_->setSearchResolutionsOrder({"hd"});
    EXPECT_EQ(files_->getSearchResolutionsOrder(), (std::vector<std::string>{"hd/", ""}));
    // The empty entry stands for the folder itself. It is already in the list here, so it keeps
    // its first place and no second one is added at the end.
    files_->setSearchResolutionsOrder({"", "hd/"});
    EXPECT_EQ(files_->getSearchResolutionsOrder(), (std::vector<std::string>{"", "hd/"}));
}

TEST_F(FileUtilsTest, FindsNamesThroughPathsAndResolutionDirectories) {
    root_.write("sub/hd/a.png", "hd");
    root_.write("sub/a.png", "sd");
    root_.write("HUD/frame.png", "frame");
    files_->setSearchResolutionsOrder({"hd"});
    // The resolution directory goes between the folder part of the name and the file: "sub/a.png"
    // with "hd/" becomes "sub/hd/a.png". It wins over the plain "sub/a.png" because "hd/" comes
    // before the empty entry.
    EXPECT_EQ(files_->fullPathForFilename("sub/a.png"), root() + "sub/hd/a.png");
    // A game-folder name that begins with '/' is searched, not taken as absolute.
    EXPECT_EQ(files_->fullPathForFilename("/HUD/frame.png"), root() + "/HUD/frame.png");
    EXPECT_TRUE(files_->isFileExist("/HUD/frame.png"));
    // An absolute path under the root is returned unchanged.
    EXPECT_EQ(files_->fullPathForFilename(root() + "sub/a.png"), root() + "sub/a.png");
}

TEST_F(FileUtilsTest, FoundNamesStayCachedUntilPurgedAndMissingOnesAreSearchedAgain) {
    TempDir second;
    root_.write("x.png", "root");
    second.write("x.png", "second");
    EXPECT_EQ(files_->fullPathForFilename("x.png"), root() + "x.png");
    files_->setSearchPaths({second.path()});
    // New search paths do not drop cached results, so the old location is still returned. Code
    // that changes the paths must purge the cache to see the new order.
    EXPECT_EQ(files_->fullPathForFilename("x.png"), root() + "x.png");
    files_->purgeCachedEntries();
    EXPECT_EQ(files_->fullPathForFilename("x.png"), second.path() + "/x.png");

    // A name found nowhere comes back unchanged. It is not cached, so the same name resolves as
    // soon as the file exists.
    EXPECT_EQ(files_->fullPathForFilename("late.png"), "late.png");
    root_.write("late.png", "now here");
    EXPECT_EQ(files_->fullPathForFilename("late.png"), root() + "late.png");
}

TEST_F(FileUtilsTest, GetFileDataReadsWholeFilesAndLogsMissingOnes) {
    root_.write("empty.txt", "");
    // The length is passed because a constructor taking just the literal would stop at the zero
    // byte and leave one character.
    root_.write("data.bin", std::string("a\0b", 3));
    FileData empty = files_->getFileData("empty.txt");
    // The result tests true although it holds no bytes: it tells whether the read succeeded, so
    // callers must check size separately.
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty.size, 0u);
    FileData data = files_->getFileData("data.bin");
    ASSERT_EQ(data.size, 3u);
    EXPECT_EQ(data.data()[2], 'b');

    LogCapture capture;
    EXPECT_FALSE(files_->getFileData("nothing.txt"));
    EXPECT_TRUE(capture.contains("Get data from file(nothing.txt) failed!"));
    EXPECT_FALSE(files_->getFileData(root_.path()));  // a folder is not a file
}

TEST_F(FileUtilsTest, ZipMembersByExactNameAndFailuresAreLogged) {
    const std::string zipPath = root_.file("pack.zip");
    writeZip(zipPath, "sheets/a.plist", "payload");
    FileData member = files_->getFileDataFromZip(zipPath, "sheets/a.plist");
    ASSERT_TRUE(member);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(member.data()), member.size), "payload");

    LogCapture capture;
    // Member names are matched with their case, so "A.plist" does not find "a.plist".
    EXPECT_FALSE(files_->getFileDataFromZip(zipPath, "sheets/A.plist"));
    EXPECT_TRUE(capture.contains("NO MEMBER sheets/A.plist"));
    EXPECT_FALSE(files_->getFileDataFromZip(zipPath, ""));
    EXPECT_FALSE(files_->getFileDataFromZip(root_.file("none.zip"), "a"));
    // This begins like a zip file but has no archive behind it. The call must return an empty
    // result, just as it does for an archive that does not exist.
    root_.write("junk.zip", "PK\x03\x04 this is not really a zip");
    EXPECT_FALSE(files_->getFileDataFromZip(root_.file("junk.zip"), "a"));
}

TEST_F(FileUtilsTest, FilenameLookupDictionaryRedirectsNames) {
    root_.write("real.png", "x");
    root_.write("lookup.plist",
                "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
                "<key>metadata</key><dict><key>version</key><integer>1</integer></dict>"
                "<key>filenames</key><dict><key>alias.png</key><string>real.png</string>"
                "<key>blank.png</key><string></string></dict></dict></plist>");
    // The dictionary file is itself found through the search paths, so the root must be set before
    // it is loaded.
    files_->loadFilenameLookupDictionaryFromFile("lookup.plist");
    EXPECT_EQ(files_->fullPathForFilename("alias.png"), root() + "real.png");
    // An empty replacement is not used. The name is searched as given, is not found and so comes
    // back unchanged.
    EXPECT_EQ(files_->fullPathForFilename("blank.png"), "blank.png");
    // The redirect applies here too: the folder of the second path is joined with the replacement
    // name, giving "/some/dir/" plus "real.png". No such file has to exist.
    EXPECT_EQ(files_->fullPathFromRelativeFile("alias.png", "/some/dir/sheet.plist"), "/some/dir/real.png");
}
