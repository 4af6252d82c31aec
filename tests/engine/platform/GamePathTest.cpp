/*
 * Tests the translation of Windows-style game paths into portable ones, and the file helpers that
 * write, flush, read and clean up saves. The game folder and the file step hook are process-wide
 * settings, so a test that sets one resets it before it ends. Writes go to a ".tmp" file beside
 * the target, which is then renamed over it; the tests check both the result and that no temporary
 * file stays behind.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/GamePath.h"
#include "engine/platform/SafeFile.h"
#include "support/TempDir.h"

using namespace engine;

TEST(GamePathTest, WindowsFormatsBecomePortablePaths) {
    setGameFolder("/home/p/.local/share/tessary/");
    struct Case {
        const char* in;
        const char* out;
    };
    // Backslashes become slashes and runs of slashes become one. A leading slash then stands for
    // the game folder: "//BALANCE//DIFFICULTY.json" ends as the folder plus
    // "BALANCE/DIFFICULTY.json". A path that already starts with the game folder does not get it
    // twice, and a relative name stays relative.
    const Case cases[] = {
        {"//BALANCE//DIFFICULTY.json", "/home/p/.local/share/tessary/BALANCE/DIFFICULTY.json"},
        {"/HUD/frame.png", "/home/p/.local/share/tessary/HUD/frame.png"},
        {"\\PLAYERS\\conf.cfg", "/home/p/.local/share/tessary/PLAYERS/conf.cfg"},
        {"/home/p/.local/share/tessary\\PLAYERS\\ann\\ann.plr",
         "/home/p/.local/share/tessary/PLAYERS/ann/ann.plr"},
        {"futurism_16p.fnt", "futurism_16p.fnt"},
        {"SOUNDS\\hit.wav", "SOUNDS/hit.wav"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(resolveGamePath(c.in), c.out) << c.in;
    }
    // The formatted text already holds the game folder, so formatting followed by resolving must
    // not put it in front again.
    EXPECT_EQ(formatGamePath("%s\\PLAYERS\\%s\\%s.plr", gameFolder().c_str(), "ann", "ann"),
              "/home/p/.local/share/tessary/PLAYERS/ann/ann.plr");
    setGameFolder("");
}

TEST(GamePathTest, BeforeTheGameFolderIsKnownRootedNamesStayInTheWorkingDirectory) {
    setGameFolder("");
    // With no folder set the leading slash is dropped, so the name does not point at the root of
    // the file system.
    EXPECT_EQ(resolveGamePath("/log.txt"), "log.txt");
    EXPECT_EQ(resolveGamePath("//BALANCE//DIFFICULTY.json"), "BALANCE/DIFFICULTY.json");
}

TEST(SafeFileTest, WritesAtomicallyAndFailsWithoutTouchingTheOldFile) {
    testing_support::TempDir dir;
    std::string path = dir.write("save.json", "old");
    ASSERT_TRUE(writeFileAtomically(path, "new"));
    EXPECT_EQ(dir.read("save.json"), "new");
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    // The missing parent folder is not created; the write reports failure instead.
    EXPECT_FALSE(writeFileAtomically(dir.file("missing/save.json"), "x"));

    // A failure once the temporary file is written (a full disk at the
    // rename, whatever the user's rights): the old file stays as it was.
    std::vector<std::string> steps;
    // The hook is told the name of a step about to run, and returning false makes that step fail.
    // Recording the names also shows that the rename is the one step reported for this write.
    setFileStepHook([&](std::string_view step) {
        steps.emplace_back(step);
        return false;
    });
    EXPECT_FALSE(writeFileAtomically(path, "lost"));
    // The hook holds a reference to the local steps and would fail later writes too, so it is
    // removed before the checks.
    setFileStepHook(nullptr);
    EXPECT_EQ(steps, std::vector<std::string>{"atomic-write-rename"});
    EXPECT_EQ(dir.read("save.json"), "new");
    // A failed rename must also delete the temporary file, or it would be left for the leftover
    // cleaning.
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

// Pictures written now and flushed with the next save: the same atomic
// replacement, and a flush that settles what is owed once, whatever became
// of the files since.
TEST(SafeFileTest, WritesFlushedLaterReplaceAtomicallyAndAreFlushedOnce) {
    testing_support::TempDir dir;
    const std::string path = dir.write("part.png", "old");
    ASSERT_TRUE(writeFileFlushedLater(path, "new"));
    EXPECT_EQ(dir.read("part.png"), "new");
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    // Here just the rename is refused, and other steps pass. The new content is lost while the
    // file keeps "new" from the first write.
    setFileStepHook([](std::string_view step) { return step != "atomic-write-rename"; });
    EXPECT_FALSE(writeFileFlushedLater(path, "lost"));
    setFileStepHook(nullptr);
    EXPECT_EQ(dir.read("part.png"), "new");
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    // The first write to part.png still owes its flush; the failed second one must not make the
    // flush report an error.
    EXPECT_TRUE(flushOwedWrites());

    // A picture removed before the flush (a refused part's), or with its
    // folder (a player erased), owes nothing; an atomic save settles what is
    // owed before it, and nothing is owed after it.
    const std::string removed = dir.write("removed.png", "");
    ASSERT_TRUE(writeFileFlushedLater(removed, "x"));
    std::filesystem::remove(removed);
    std::filesystem::create_directories(dir.file("gone"));
    ASSERT_TRUE(writeFileFlushedLater(dir.file("gone/a.png"), "a"));
    std::filesystem::remove_all(dir.file("gone"));
    EXPECT_TRUE(flushOwedWrites());
    // b.png is owed when the catalogue is saved. Flushing it as part of that save means a
    // catalogue on disk does not refer to a picture whose data is still pending.
    ASSERT_TRUE(writeFileFlushedLater(dir.file("b.png"), "b"));
    ASSERT_TRUE(writeFileAtomically(dir.file("catalogue.json"), "{}"));
    EXPECT_EQ(dir.read("b.png"), "b");
    EXPECT_TRUE(flushOwedWrites());
}

TEST(SafeFileTest, ReadsWholeRegularFilesOnly) {
    testing_support::TempDir dir;
    // The explicit length keeps the zero byte and what follows it: a, zero, b, newline and 0xff
    // make 5 bytes.
    const std::string binary("a\0b\n\xff", 5);
    std::string text = "stale";
    ASSERT_TRUE(readWholeFile(dir.write("data.bin", binary), text));
    EXPECT_EQ(text, binary);
    ASSERT_TRUE(readWholeFile(dir.write("empty.txt", ""), text));
    EXPECT_TRUE(text.empty());
    // The output is filled beforehand to show that a failed read clears it, so a caller cannot
    // mistake old text for the file's content.
    text = "stale";
    EXPECT_FALSE(readWholeFile(dir.file("missing.txt"), text));
    EXPECT_TRUE(text.empty());
    EXPECT_FALSE(readWholeFile(dir.path(), text));
}

TEST(SafeFileTest, LeftoverCleaningTouchesOnlyWhatAnInterruptedWriteOfOursLeaves) {
    namespace fs = std::filesystem;
    testing_support::TempDir dir;
    testing_support::TempDir outside;
    // This file is reached from the cleaned folder by a symbolic link and by a hard link, and must
    // survive with its content.
    const std::string elsewhere = outside.write("precious.txt", "keep me");
    outside.write("notes.tmp", "keep me too");
    dir.write("save.json.tmp", "{ half");
    dir.write("save.json", "{}");
    dir.write("fresh.json.tmp", "{ never renamed");  // its first write
    fs::create_symlink(elsewhere, dir.file("link.json.tmp"));
    // A hard link is a regular file by type, so it takes the link count to tell it from a
    // temporary file with a single name.
    fs::create_hard_link(elsewhere, dir.file("shared.json.tmp"));
    fs::create_directories(dir.file("folder.tmp"));
    // The name without ".tmp" belongs to a folder, which a file write could not have been about to
    // replace, so this file is kept.
    dir.write("beside.tmp", "x");
    fs::create_directories(dir.file("beside"));
    // Cleaning does not go down into subfolders, so this one stays.
    dir.write("SHIPS/design.json.tmp", "{");
    fs::create_symlink(outside.path(), dir.file("linked"));

    // The two removed are save.json.tmp, whose finished file exists, and fresh.json.tmp, whose
    // finished file does not.
    EXPECT_EQ(removeInterruptedWrites(dir.path()), 2);
    EXPECT_FALSE(fs::exists(dir.file("save.json.tmp")));
    EXPECT_FALSE(fs::exists(dir.file("fresh.json.tmp")));
    for (const char* kept :
         {"save.json", "link.json.tmp", "shared.json.tmp", "folder.tmp", "beside.tmp", "SHIPS/design.json.tmp"}) {
        // symlink_status looks at the link itself. Following it would test precious.txt instead
        // and would not show whether the link was still there.
        EXPECT_TRUE(fs::exists(fs::symlink_status(dir.file(kept)))) << kept;
    }
    EXPECT_EQ(outside.read("precious.txt"), "keep me");

    // A folder that is a link is not cleaned, wherever it leads.
    EXPECT_EQ(removeInterruptedWrites(dir.file("linked")), 0);
    EXPECT_EQ(outside.read("notes.tmp"), "keep me too");
    EXPECT_EQ(removeInterruptedWrites(dir.file("missing")), 0);
}
