/*
 * Checks how a new sprite file gets its name: it goes in the player's own folder, under a token
 * that differs from call to call. The fixture points the game at a temporary folder before each
 * test, so the names and the files behind them can be checked on disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/platform/GamePath.h"
#include "game/graphics/PartSpriteName.h"
#include "game/shell/GameState.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

class PartSpriteNameTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setGameFolder(folder.path());
        // GameState is shared by the whole process, so search paths left by an earlier test are
        // dropped first.
        game::GameState::instance().searchPath.clear();
    }
    void TearDown() override { engine::setGameFolder(""); }

    testing_support::TempDir folder;
};

}  // namespace

TEST_F(PartSpriteNameTest, NamesLieInThePlayersFolderWhichIsMadeWhenMissing) {
    std::set<std::string> names;
    for (int i = 0; i < 20; ++i) {
        const auto name = game::makePartSpriteName("Ada");
        ASSERT_TRUE(name);
        EXPECT_EQ(name->relativeName, "PLAYERS//Ada//PART_SPRITES//" + name->claim.token + ".png");
        // Compared as paths, so doubled separators do not count as a difference.
        EXPECT_EQ(fs::path(name->fullPath), fs::path(folder.file("PLAYERS/Ada/PART_SPRITES/" + name->claim.token + ".png")));
        // The file exists as soon as the name is returned, before a picture is written.
        EXPECT_TRUE(fs::exists(name->fullPath));
        names.insert(name->relativeName);
    }
    EXPECT_EQ(names.size(), 20u);
}

TEST_F(PartSpriteNameTest, WithoutAPlayerTheEmptyPlayersFolderIsUsedAndARefusedNameGetsNone) {
    const auto name = game::makePartSpriteName("");
    ASSERT_TRUE(name);
    // Searching backwards from position 0 can only match at the start, so this tests the prefix.
    EXPECT_EQ(name->relativeName.rfind("PLAYERS//EMPTY_PLAYER//PART_SPRITES//", 0), 0u);
    EXPECT_TRUE(fs::is_directory(folder.file("PLAYERS/EMPTY_PLAYER/PART_SPRITES")));
    testing_support::LogCapture log;
    EXPECT_FALSE(game::makePartSpriteName("../escape"));
    EXPECT_TRUE(log.contains("THE PLAYER NAME IS NOT VALID"));
    EXPECT_FALSE(fs::exists(folder.file("escape")));
    // A folder that cannot be made gives no name.
    folder.write("PLAYERS/Bob", "a file where the folder should be");
    EXPECT_FALSE(game::makePartSpriteName("Bob"));
}
