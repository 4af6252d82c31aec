/*
 * Copies whole saves between a profile's live folder and its numbered slots, and tests or
 * describes a slot. Saving and restoring follow one path: check slot and profile, settle every
 * unfinished switch, stage a copy, then commit it; restoring also tests the staged copy first.
 * Files are found by the names from saveSlotFileNames, which the copying, the switch entries and
 * the soundness test share. The small functions that build a SaveSetSwitch serve both the
 * operation and its recovery, because a journal is found again only through the same work folder
 * and name.
 */
#include "game/shell/SaveSlots.h"

#include <json/value.h>

#include <boost/filesystem.hpp>
#include <ctime>
#include <iostream>

#include "engine/base/Log.h"
#include "engine/platform/SafeFile.h"
#include "game/shell/JsonIo.h"
#include "game/shell/PlayerName.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/ProfileServices.h"
#include "game/shell/SaveSetSwitch.h"

namespace game {

namespace fs = boost::filesystem;
using engine::logMessage;

namespace {

const char* const slotFolders[] = {"SHIPS", "QUEEN_ICONS"};

// Slots count from 1: with saveSlotCount at 3, both 0 and 4 are refused.
bool validSlot(int slot) { return slot >= 1 && slot <= saveSlotCount; }

// The name has become a folder name: nothing is touched for one that fails
// the check, nor in a profile folder that may not be used.
bool usableProfile(const PlayerProfile& profile) {
    if (!isValidPlayerName(profile.name)) {
        logMessage("SAVE SLOTS REFUSED: THE PLAYER NAME IS NOT VALID");
        return false;
    }
    if (!profile.hasStorage()) {
        logMessage("SAVE SLOTS REFUSED: THE PLAYER FOLDER IS NOT USABLE");
        return false;
    }
    return true;
}

std::string savedGamesFolder(const std::string& profileFolder) { return profileFolder + "/SAVED_GAMES"; }

std::string slotName(int slot) { return "SLOT_" + std::to_string(slot); }

// The entries of one save, folders first, in copy order.
std::vector<std::string> saveEntries(const std::string& playerName) {
    // This list must match what copySaveContents writes: commit refuses a staged set that lacks
    // one of these entries, and an unlisted file would never be moved into place.
    std::vector<std::string> entries(std::begin(slotFolders), std::end(slotFolders));
    for (const std::string& file : saveSlotFileNames(playerName)) {
        entries.push_back(file);
    }
    return entries;
}

// Copying a save into a slot replaces the slot folder as a whole.
SaveSetSwitch slotSwitch(const std::string& profileFolder, int slot) {
    // Target and work folder are the same, and the slot folder is the only entry. Slot 2 is
    // therefore staged as SAVED_GAMES/SLOT_2.new/SLOT_2 and reaches SAVED_GAMES/SLOT_2 by a single
    // rename.
    const std::string work = savedGamesFolder(profileFolder);
    return SaveSetSwitch(work, work, slotName(slot), {slotName(slot)});
}

// Restoring replaces the save's entries in the profile folder.
SaveSetSwitch restoreSwitch(const std::string& profileFolder, const std::string& playerName) {
    // The work files stay in SAVED_GAMES while the entries land one level higher. Two entry names
    // depend on the call: recovery must pass the same player name, or the staged .plr file would
    // not be found.
    return SaveSetSwitch(profileFolder, savedGamesFolder(profileFolder), "RESTORE", saveEntries(playerName));
}

// Copies the six files and two folders of a save from `from` into the empty
// folder `to`. False at the first failure.
bool copySaveContents(const fs::path& from, const fs::path& to, const std::string& playerName,
                      const char* failureLine) {
    boost::system::error_code error;
    fs::create_directories(to, error);
    if (error) {
        // failureLine is used as a format string, so a caller's text must hold exactly one %s.
        logMessage(failureLine, error.message().c_str());
        return false;
    }
    for (const char* folder : slotFolders) {
        // An empty source folder still yields an empty folder in the copy, but a missing one fails
        // the save as a whole.
        if (!engine::fileStepAllowed("slot-copy") || !copyDirectory((from / folder).string(), (to / folder).string())) {
            logMessage(failureLine, folder);
            return false;
        }
    }
    for (const std::string& file : saveSlotFileNames(playerName)) {
        if (!engine::fileStepAllowed("slot-copy")) {
            logMessage(failureLine, file.c_str());
            return false;
        }
        // The error code form reports a missing or unreadable source file here instead of throwing
        // past the caller's abandon().
        fs::copy_file(from / file, to / file, fs::copy_options::overwrite_existing, error);
        if (error) {
            logMessage(failureLine, (file + ": " + error.message()).c_str());
            return false;
        }
    }
    return true;
}

// Whether a file's text would be read whole by its reader (see saveSetIsSound).
bool soundSaveFile(const std::string& file, const std::string& playerName, const std::string& text) {
    const ProfileServices& services = profileServices();
    if (file == playerName + ".plr") {
        Json::Value root;
        return parseJson(text, root) && jsonObject(root, "player").isObject();
    }
    if (file == "TECH_TREE.json") {
        // A judge that is not set accepts the text; testing for it first also keeps it from being
        // called while unset.
        return !services.techTreeFileIsSound || services.techTreeFileIsSound(text);
    }
    // The file name goes along with the text, so one judge can tell the four remaining files
    // apart.
    return !services.galaxySaveFileIsSound || services.galaxySaveFileIsSound(file, text);
}

}  // namespace

// soundSaveFile picks its test by comparing with these names, so a changed name here must be
// changed there too, or the file goes to the wrong judge.
std::vector<std::string> saveSlotFileNames(const std::string& playerName) {
    return {playerName + ".plr", "GALAXY.glx", "QUEENS.json", "TECH_TREE.json", "DRONES.json", "RESOURCE_SHIPS.json"};
}

// TECH_TREE.json is left out, so a galaxy save switch never moves the live one.
std::vector<std::string> galaxySaveSetFileNames(const std::string& playerName) {
    return {"GALAXY.glx", playerName + ".plr", "QUEENS.json", "RESOURCE_SHIPS.json", "DRONES.json"};
}

// The work files lie directly in the profile folder, so this switch does not depend on SAVED_GAMES
// being there.
SaveSetSwitch galaxySaveSwitch(const std::string& profileFolder, const std::string& playerName) {
    return SaveSetSwitch(profileFolder, profileFolder, "GALAXY_SAVE", galaxySaveSetFileNames(playerName));
}

// slotSwitch spells the same path through savedGamesFolder and slotName; the two must agree, or a
// save would be written to one folder and read from another.
std::string saveSlotFolder(const PlayerProfile& profile, int slot) {
    return profile.profileFolder() + "/SAVED_GAMES/SLOT_" + std::to_string(slot);
}

// Lists folders as well as files, each path beginning with `folder`. A folder that cannot be
// opened gives an empty list, and an error on the way ends the list early.
std::vector<std::string> listDirectoryRecursive(const std::string& folder) {
    std::vector<std::string> entries;
    boost::system::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        entries.push_back(it->path().string());
    }
    return entries;
}

// Calls itself for each subfolder. The destination is erased before the source is listed, so the
// two must be separate trees.
bool copyDirectory(const std::string& source, const std::string& destination) {
    try {
        if (!fs::exists(source) || !fs::is_directory(source)) {
            std::cerr << "Source directory " << source << " does not exist or is not a directory." << '\n';
            return false;
        }
        // Without this, files that are gone from the source would live on in the copy.
        if (fs::exists(destination)) {
            fs::remove_all(destination);
        }
        fs::create_directories(destination);
    } catch (const fs::filesystem_error& error) {
        std::cerr << error.what() << '\n';
        return false;
    }
    boost::system::error_code error;
    fs::directory_iterator it(source, error);
    if (error) {
        std::cerr << "Source directory " << source << " cannot be listed: " << error.message() << '\n';
        return false;
    }
    bool ok = true;
    for (const fs::directory_iterator end; it != end;) {
        const fs::path target = fs::path(destination) / it->path().filename();
        try {
            if (fs::is_directory(it->path())) {
                // A failed subfolder ends the copy at once, whereas after a failed file the
                // remaining entries are still tried.
                if (!copyDirectory(it->path().string(), target.string())) {
                    return false;
                }
            } else {
                fs::copy_file(it->path(), target, fs::copy_options::overwrite_existing);
            }
        } catch (const fs::filesystem_error& failure) {
            // A file that could not be copied makes the whole copy a failure.
            std::cerr << failure.what() << '\n';
            ok = false;
        }
        // The iterator is advanced with an error code, and the code is checked before the loop
        // test: a listing that broke off could otherwise look like a normal end and pass as a
        // complete copy.
        it.increment(error);
        if (error) {
            std::cerr << "Source directory " << source << " cannot be listed: " << error.message() << '\n';
            return false;
        }
    }
    return ok;
}

bool copyLiveGameToSlot(const PlayerProfile& profile, int slot) {
    if (!validSlot(slot) || !usableProfile(profile)) {
        return false;
    }
    logMessage("SAVING GAME TO SLOT: %d", slot);
    const char* const failure = "ERROR IN PLAYER SAVE FILE COPYING: %s";
    const std::string live = profile.profileFolder();
    SaveSetSwitch change = slotSwitch(live, slot);
    // The order matters: staging starts only after every earlier switch is settled, since an
    // unfinished one may still have live files to move. beginStaging then calls recover() once
    // more for this switch, which by now has no journal.
    if (!recoverSaveSlotSwitches(live, profile.name) || !change.beginStaging()) {
        logMessage(failure, "an earlier save could not be finished");
        return false;
    }
    // The copy goes one level below the staging folder, because the switch looks for its entry
    // SLOT_<n> there.
    const fs::path slotFolder = fs::path(change.stagingFolder()) / slotName(slot);
    if (!copySaveContents(live, slotFolder, profile.name, failure)) {
        change.abandon();
        return false;
    }
    // No abandon() after a failed commit: it has either cleaned up itself or left a journal whose
    // staged files the next recovery needs. Clearing them here would lose the new entries not yet
    // moved.
    if (!change.commit()) {
        logMessage(failure, "could not replace the slot");
        return false;
    }
    return true;
}

bool restoreSaveSlot(int slot, const PlayerProfile& profile) {
    if (!validSlot(slot) || !usableProfile(profile)) {
        return false;
    }
    logMessage("COPY OVER DATA!");
    const char* const failure = "ERROR IN PLAYER SAVE FILE LOADING COPYING: %s";
    const std::string live = profile.profileFolder();
    SaveSetSwitch change = restoreSwitch(live, profile.name);
    if (!recoverSaveSlotSwitches(live, profile.name) || !change.beginStaging()) {
        logMessage(failure, "an earlier restore could not be finished");
        return false;
    }
    // Here the staging folder itself is the destination, as the entries are the single files and
    // folders and not one slot folder.
    if (!copySaveContents(saveSlotFolder(profile, slot), change.stagingFolder(), profile.name, failure)) {
        change.abandon();
        return false;
    }
    // What is switched in is this copy: it is judged, not the slot.
    if (!saveSetIsSound(change.stagingFolder(), profile.name)) {
        logMessage(failure, "the saved game is damaged; the live game stays as it was");
        change.abandon();
        return false;
    }
    if (!change.commit()) {
        logMessage(failure, "could not replace the live files");
        return false;
    }
    return true;
}

bool saveSetIsSound(const std::string& folder, const std::string& playerName) {
    if (!isValidPlayerName(playerName)) {
        return false;
    }
    for (const char* name : slotFolders) {
        boost::system::error_code error;
        // symlink_status does not follow links, so a link to a folder is refused just like a
        // missing folder.
        if (!fs::is_directory(fs::symlink_status(fs::path(folder) / name, error))) {
            logMessage("SAVE IN %s IS NOT WHOLE: NO %s FOLDER", folder.c_str(), name);
            return false;
        }
    }
    for (const std::string& file : saveSlotFileNames(playerName)) {
        std::string text;
        if (!engine::readWholeFile(folder + "/" + file, text)) {
            logMessage("SAVE IN %s IS NOT WHOLE: %s CANNOT BE READ", folder.c_str(), file.c_str());
            return false;
        }
        if (!soundSaveFile(file, playerName, text)) {
            logMessage("SAVE IN %s IS DAMAGED: %s DOES NOT READ AS SOUND", folder.c_str(), file.c_str());
            return false;
        }
    }
    return true;
}

bool saveSlotIsSound(const PlayerProfile& profile, int slot) {
    return validSlot(slot) && usableProfile(profile) && saveSetIsSound(saveSlotFolder(profile, slot), profile.name);
}

bool recoverSaveSlotSwitches(const std::string& profileFolder, const std::string& playerName) {
    if (!isValidPlayerName(playerName)) {
        return false;
    }
    // A galaxy save and a restore write the live files, which a slot save
    // reads: they go first. Each operation settles every switch before it
    // starts, so at most one of them is ever left unfinished.
    bool ok = galaxySaveSwitch(profileFolder, playerName).recover();
    boost::system::error_code error;
    // Restore and slot switches keep their journals in SAVED_GAMES, so without that folder they
    // have nothing to recover.
    if (!fs::is_directory(savedGamesFolder(profileFolder), error)) {
        return ok;
    }
    // recover() stands to the left of && so that it runs even when an earlier switch failed; `ok`
    // still remembers the failure.
    ok = restoreSwitch(profileFolder, playerName).recover() && ok;
    for (int slot = 1; slot <= saveSlotCount; ++slot) {
        ok = slotSwitch(profileFolder, slot).recover() && ok;
    }
    return ok;
}

// Tells three cases apart: no player file leaves both flags false, a file that does not parse sets
// only `exists`, and a good one sets both. Only the player file is looked at, so `readable` does
// not mean the slot is whole.
SaveSlotInfo readSaveSlotInfo(const PlayerProfile& profile, int slot) {
    SaveSlotInfo info;
    if (!validSlot(slot) || !usableProfile(profile)) {
        return info;
    }
    const std::string path = saveSlotFolder(profile, slot) + "/" + profile.name + ".plr";
    boost::system::error_code error;
    info.exists = fs::exists(path, error);
    if (!info.exists) {
        return info;
    }
    Json::Value root;
    const bool parsed = readJsonFile(path, root);
    const Json::Value& player = jsonObject(root, "player");
    if (!parsed || !player.isObject()) {
        logMessage("ERROR IN LOADING PLAYER FILE!");
        return info;
    }
    info.readable = true;
    info.turn = jsonInt(player, "turn_count");
    // Stored as a 64-bit count; shown as the 32-bit seconds it has always been.
    const int64_t seconds = jsonInt64(player, "time_stamp");
    // Keeps the low 32 bits and reads them as signed: 4294967301, which is 2^32 + 5, becomes 5,
    // and 2147483648 becomes -2147483648.
    info.timeStamp = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(seconds)));
    return info;
}

std::string formatSlotTime(long long timeStamp) {
    std::time_t time = static_cast<std::time_t>(timeStamp);
    std::tm local{};
    localtime_r(&time, &local);
    // A four-digit year gives 19 characters plus the terminator, 20 of the 32 bytes.
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &local);
    return buffer;
}

}  // namespace game
