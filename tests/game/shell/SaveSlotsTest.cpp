/*
 * Checks saving to a slot, restoring from it and the directory copy beneath them, on real files
 * and without injected steps. A test usually writes a live game marked with a tag, copies it to a
 * slot, changes one side and reads the entries back, so the tag shows which save each one came
 * from. Failures are caused by real obstacles: a file that was removed, or a directory sitting
 * under a file's name.
 */
#include "ProfileTestSupport.h"
#include "game/shell/SaveSlots.h"
#include "support/LogCapture.h"

using namespace game;
using profile_test::readFile;

namespace {

class SaveSlotsTest : public profile_test::ProfileTest {
protected:
    // A live game: the player file, the five other files and two folders.
    void writeLiveGame(PlayerProfile& profile, const std::string& tag) {
        // The profile writes its own player file, so that file carries no tag. Tests that need to
        // recognise it read its bytes beforehand and compare with those.
        ASSERT_TRUE(profile.save());
        for (const char* file : {"GALAXY.glx", "QUEENS.json", "TECH_TREE.json", "DRONES.json", "RESOURCE_SHIPS.json"}) {
            folder.write("PLAYERS/Ada/" + std::string(file), tag + " " + file);
        }
        folder.write("PLAYERS/Ada/SHIPS/hammer.json", tag + " hammer");
        folder.write("PLAYERS/Ada/QUEEN_ICONS/q1.png", tag + " icon");
    }
    // Takes a path relative to Ada's folder. An entry that is missing reads as empty text.
    std::string live(const std::string& entry) const { return readFile(playerFolder("Ada") + "/" + entry); }
};

}  // namespace

TEST_F(SaveSlotsTest, SaveThenRestoreReproducesTheLiveFilesByteForByte) {
    PlayerProfile profile("Ada", scheme());
    writeLiveGame(profile, "first");
    // Kept from before the save, as the reference for the byte comparison after the restore.
    const std::string player = live("Ada.plr");
    ASSERT_TRUE(copyLiveGameToSlot(profile, 2));

    // Play on: everything changes, a design is added.
    folder.write("PLAYERS/Ada/GALAXY.glx", "later galaxy");
    // This text is not valid JSON, which does not matter to the restore: the live file is replaced
    // whole.
    folder.write("PLAYERS/Ada/Ada.plr", "later player");
    folder.write("PLAYERS/Ada/SHIPS/new.json", "later design");

    ASSERT_TRUE(restoreSaveSlot(2, profile));
    EXPECT_EQ(live("Ada.plr"), player);
    EXPECT_EQ(live("GALAXY.glx"), "first GALAXY.glx");
    EXPECT_EQ(live("RESOURCE_SHIPS.json"), "first RESOURCE_SHIPS.json");
    EXPECT_EQ(live("SHIPS/hammer.json"), "first hammer");
    // The restored folder replaces the live one and is not merged into it, so a design added after
    // the save has to disappear.
    EXPECT_FALSE(std::filesystem::exists(playerFolder("Ada") + "/SHIPS/new.json"));
    EXPECT_EQ(live("QUEEN_ICONS/q1.png"), "first icon");

    SaveSlotInfo info = readSaveSlotInfo(profile, 2);
    EXPECT_TRUE(info.exists && info.readable);
    // The fixture's fixed clock supplied this time when the profile was saved.
    EXPECT_EQ(info.timeStamp, 1700000000);
    EXPECT_FALSE(readSaveSlotInfo(profile, 1).exists);
}

TEST_F(SaveSlotsTest, SavingTwiceKeepsOnlyTheDesignsOfTheSecondSave) {
    PlayerProfile profile("Ada", scheme());
    writeLiveGame(profile, "first");
    ASSERT_TRUE(copyLiveGameToSlot(profile, 1));
    // Swapping one design for another between the saves means that hammer.json could only be in
    // the slot as a leftover of the first save.
    std::filesystem::remove(playerFolder("Ada") + "/SHIPS/hammer.json");
    folder.write("PLAYERS/Ada/SHIPS/anvil.json", "anvil");
    ASSERT_TRUE(copyLiveGameToSlot(profile, 1));
    const std::string slotShips = saveSlotFolder(profile, 1) + "/SHIPS";
    EXPECT_FALSE(std::filesystem::exists(slotShips + "/hammer.json"));
    EXPECT_EQ(readFile(slotShips + "/anvil.json"), "anvil");
}

TEST_F(SaveSlotsTest, AnIncompleteSlotRestoresNothing) {
    PlayerProfile profile("Ada", scheme());
    writeLiveGame(profile, "slot");
    ASSERT_TRUE(copyLiveGameToSlot(profile, 3));
    // One missing file is enough to make the slot unusable as a whole, although the rest of it
    // could still be copied.
    std::filesystem::remove(saveSlotFolder(profile, 3) + "/TECH_TREE.json");
    writeLiveGame(profile, "live");
    const std::string player = live("Ada.plr");

    testing_support::LogCapture capture;
    EXPECT_FALSE(restoreSaveSlot(3, profile));
    EXPECT_TRUE(capture.contains("ERROR IN PLAYER SAVE FILE LOADING COPYING"));
    // Not a mix of two saves: every live file is as it was.
    EXPECT_EQ(live("Ada.plr"), player);
    EXPECT_EQ(live("GALAXY.glx"), "live GALAXY.glx");
    EXPECT_EQ(live("QUEENS.json"), "live QUEENS.json");
    EXPECT_EQ(live("SHIPS/hammer.json"), "live hammer");
    // The refused restore must also clear away its staging folder.
    EXPECT_FALSE(std::filesystem::exists(playerFolder("Ada") + "/SAVED_GAMES/RESTORE.staging"));
}

TEST_F(SaveSlotsTest, ACopyFailingMidwayLeavesTheLiveProfileAndTheOldSlotUntouched) {
    PlayerProfile profile("Ada", scheme());
    writeLiveGame(profile, "slot");
    ASSERT_TRUE(copyLiveGameToSlot(profile, 1));
    writeLiveGame(profile, "live");
    // A live entry that cannot be copied as a file makes the next save fail
    // halfway through (after the folders and the first files were copied).
    const std::string queens = playerFolder("Ada") + "/QUEENS.json";
    std::filesystem::remove(queens);
    std::filesystem::create_directory(queens);
    EXPECT_FALSE(copyLiveGameToSlot(profile, 1));
    // The slot still shows the tag of the first save, both in a plain file and in a folder, so
    // nothing of the aborted copy reached it.
    EXPECT_EQ(readFile(saveSlotFolder(profile, 1) + "/GALAXY.glx"), "slot GALAXY.glx");
    EXPECT_EQ(readFile(saveSlotFolder(profile, 1) + "/SHIPS/hammer.json"), "slot hammer");
    // The obstacle is removed and the live file put back, so that the restore below can fail only
    // because of the slot.
    std::filesystem::remove(queens);
    folder.write("PLAYERS/Ada/QUEENS.json", "live QUEENS.json");

    // The same in the slot makes a restore fail the same way.
    const std::string slotDrones = saveSlotFolder(profile, 1) + "/DRONES.json";
    std::filesystem::remove(slotDrones);
    std::filesystem::create_directory(slotDrones);
    EXPECT_FALSE(restoreSaveSlot(1, profile));
    // These entries still carry the live tag, although the slot holds intact copies of both.
    EXPECT_EQ(live("GALAXY.glx"), "live GALAXY.glx");
    EXPECT_EQ(live("SHIPS/hammer.json"), "live hammer");
}

TEST_F(SaveSlotsTest, CopyDirectoryEmptiesTheDestinationAndRefusesAMissingSource) {
    folder.write("a/one.txt", "1");
    folder.write("a/sub/two.txt", "2");
    folder.write("b/stale.txt", "old");
    ASSERT_TRUE(copyDirectory(folder.file("a"), folder.file("b")));
    EXPECT_EQ(readFile(folder.file("b/sub/two.txt")), "2");
    EXPECT_FALSE(std::filesystem::exists(folder.file("b/stale.txt")));
    // The three entries are one.txt, the folder sub and sub/two.txt, so folders are counted too.
    EXPECT_EQ(listDirectoryRecursive(folder.file("b")).size(), 3u);
    // A missing source has to be noticed before the destination is emptied, or the files copied
    // above would be lost.
    EXPECT_FALSE(copyDirectory(folder.file("missing"), folder.file("b")));
    EXPECT_TRUE(std::filesystem::exists(folder.file("b/one.txt")));  // a refused copy changes nothing
    EXPECT_EQ(formatSlotTime(0).size(), 19u);
}
