#pragma once
// The three save slots of a profile: "PLAYERS/<name>/SAVED_GAMES/SLOT_<n>",
// each a copy of the live player file, the four galaxy files, the part
// catalogue and the SHIPS and QUEEN_ICONS folders. Saving and restoring build
// the new set completely beside the old one and switch it in through a
// SaveSetSwitch, so that after a failure, or a kill at any instant followed by
// recoverSaveSlotSwitches at the next start, a slot and the live profile each
// hold one whole save, never a mix of two; a failure is reported as one.
// Nothing here touches the disk for a profile whose name fails
// isValidPlayerName.

#include <string>
#include <vector>

#include "game/shell/SaveSetSwitch.h"

namespace game {

class PlayerProfile;

inline constexpr int saveSlotCount = 3;

// The six files a slot holds, in copy order (the player file first).
std::vector<std::string> saveSlotFileNames(const std::string& playerName);
std::string saveSlotFolder(const PlayerProfile& profile, int slot);

// Copies one folder tree over another (the destination is emptied first).
// False, with the reason on stderr, when the source is not a folder or a copy
// failed.
bool copyDirectory(const std::string& source, const std::string& destination);
std::vector<std::string> listDirectoryRecursive(const std::string& folder);

// Copies the live files of the profile into the slot. The caller saves the
// live game first. False (logged) when anything could not be copied; the
// slot then keeps its previous save.
bool copyLiveGameToSlot(const PlayerProfile& profile, int slot);
// Copies the slot back over the live files: all of them or, on any failure
// (logged), none. False when the slot is incomplete, a file of it does not
// read as sound (saveSetIsSound, judged on the copy about to be switched in)
// or a copy failed.
bool restoreSaveSlot(int slot, const PlayerProfile& profile);

// Whether the save in `folder` (a slot, or a copy of one) would be read
// whole: its SHIPS and QUEEN_ICONS are folders, and each of its six files is
// a file that its reader takes as it stands: the player file parses with a
// "player" object, the others as ProfileServices' galaxySaveFileIsSound and
// techTreeFileIsSound judge them (a file nobody judges need only be there).
// False, with a log line naming the first file that is not.
bool saveSetIsSound(const std::string& folder, const std::string& playerName);
// The same for a slot of the profile.
bool saveSlotIsSound(const PlayerProfile& profile, int slot);

// The five files a galaxy save (GalaxyData::saveAll) writes together, and the
// switch that puts them in place in the profile folder (its work files are
// "GALAXY_SAVE.new", ".old" and ".switch" there).
std::vector<std::string> galaxySaveSetFileNames(const std::string& playerName);
SaveSetSwitch galaxySaveSwitch(const std::string& profileFolder, const std::string& playerName);

// Finishes a galaxy save, slot save or restore that a kill interrupted, or
// throws away its unfinished copy, in the profile folder of that player. The
// profile's constructor runs it before the player file is read; every galaxy
// save, slot save and restore runs it first. False when something is left for
// the next try.
bool recoverSaveSlotSwitches(const std::string& profileFolder, const std::string& playerName);

// What a slot's player file says, for the save/load panel.
struct SaveSlotInfo {
    bool exists = false;
    bool readable = false;
    int turn = 0;
    long long timeStamp = 0;
};
SaveSlotInfo readSaveSlotInfo(const PlayerProfile& profile, int slot);
// "%Y-%m-%d %H:%M:%S" in local time of a time stamp in seconds.
std::string formatSlotTime(long long timeStamp);

}  // namespace game
