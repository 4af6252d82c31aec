#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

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
    EXPECT_EQ(formatGamePath("%s\\PLAYERS\\%s\\%s.plr", gameFolder().c_str(), "ann", "ann"),
              "/home/p/.local/share/tessary/PLAYERS/ann/ann.plr");
    setGameFolder("");
}

TEST(GamePathTest, BeforeTheGameFolderIsKnownRootedNamesStayInTheWorkingDirectory) {
    setGameFolder("");
    EXPECT_EQ(resolveGamePath("/log.txt"), "log.txt");
    EXPECT_EQ(resolveGamePath("//BALANCE//DIFFICULTY.json"), "BALANCE/DIFFICULTY.json");
}

TEST(SafeFileTest, WritesAtomicallyAndFailsWithoutTouchingTheOldFile) {
    testing_support::TempDir dir;
    std::string path = dir.write("save.json", "old");
    ASSERT_TRUE(writeFileAtomically(path, "new"));
    EXPECT_EQ(dir.read("save.json"), "new");
    EXPECT_FALSE(writeFileAtomically(dir.file("missing/save.json"), "x"));

    // A folder that refuses writes: the old file stays as it was.
    if (geteuid() != 0) {
        chmod(dir.path().c_str(), 0555);
        EXPECT_FALSE(writeFileAtomically(path, "lost"));
        chmod(dir.path().c_str(), 0755);
        EXPECT_EQ(dir.read("save.json"), "new");
    }
}
