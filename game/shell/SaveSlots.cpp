#include "game/shell/SaveSlots.h"

#include <json/value.h>

#include <boost/filesystem.hpp>
#include <ctime>
#include <iostream>

#include "engine/base/Log.h"
#include "game/shell/JsonIo.h"
#include "game/shell/PlayerProfile.h"

namespace game {

namespace fs = boost::filesystem;
using engine::logMessage;

namespace {

const char* const slotFolders[] = {"SHIPS", "QUEEN_ICONS"};

bool validSlot(int slot) { return slot >= 1 && slot <= saveSlotCount; }

// Copies the six files and two folders of a save from `from` into the empty
// folder `to`. False at the first failure.
bool copySaveContents(const fs::path& from, const fs::path& to, const std::string& playerName,
                      const char* failureLine) {
    boost::system::error_code error;
    fs::create_directories(to, error);
    if (error) {
        logMessage(failureLine, error.message().c_str());
        return false;
    }
    for (const char* folder : slotFolders) {
        if (!copyDirectory((from / folder).string(), (to / folder).string())) {
            logMessage(failureLine, folder);
            return false;
        }
    }
    for (const std::string& file : saveSlotFileNames(playerName)) {
        fs::copy_file(from / file, to / file, fs::copy_options::overwrite_existing, error);
        if (error) {
            logMessage(failureLine, (file + ": " + error.message()).c_str());
            return false;
        }
    }
    return true;
}

void removeQuietly(const fs::path& path) {
    boost::system::error_code ignored;
    fs::remove_all(path, ignored);
}

// Moves every staged entry over its counterpart in `target`. Each entry's old
// version is first moved into `backup` so that a failure midway can be undone.
bool swapInStaged(const fs::path& staging, const fs::path& target, const fs::path& backup,
                  const std::vector<std::string>& entries) {
    boost::system::error_code error;
    removeQuietly(backup);
    fs::create_directories(backup, error);
    if (error) {
        return false;
    }
    std::vector<std::string> moved;
    for (const std::string& entry : entries) {
        if (fs::exists(target / entry)) {
            fs::rename(target / entry, backup / entry, error);
            if (error) {
                break;
            }
        }
        fs::rename(staging / entry, target / entry, error);
        if (error) {
            // Put this entry's old version back before undoing the rest.
            if (fs::exists(backup / entry)) {
                boost::system::error_code ignored;
                fs::rename(backup / entry, target / entry, ignored);
            }
            break;
        }
        moved.push_back(entry);
    }
    if (error) {
        for (const std::string& entry : moved) {
            boost::system::error_code ignored;
            removeQuietly(target / entry);
            if (fs::exists(backup / entry)) {
                fs::rename(backup / entry, target / entry, ignored);
            }
        }
        return false;
    }
    removeQuietly(backup);
    return true;
}

std::vector<std::string> saveEntries(const std::string& playerName) {
    std::vector<std::string> entries(std::begin(slotFolders), std::end(slotFolders));
    for (const std::string& file : saveSlotFileNames(playerName)) {
        entries.push_back(file);
    }
    return entries;
}

}  // namespace

std::vector<std::string> saveSlotFileNames(const std::string& playerName) {
    return {playerName + ".plr", "GALAXY.glx", "QUEENS.json", "TECH_TREE.json", "DRONES.json", "RESOURCE_SHIPS.json"};
}

std::string saveSlotFolder(const PlayerProfile& profile, int slot) {
    return profile.profileFolder() + "/SAVED_GAMES/SLOT_" + std::to_string(slot);
}

std::vector<std::string> listDirectoryRecursive(const std::string& folder) {
    std::vector<std::string> entries;
    boost::system::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        entries.push_back(it->path().string());
    }
    return entries;
}

bool copyDirectory(const std::string& source, const std::string& destination) {
    try {
        if (!fs::exists(source) || !fs::is_directory(source)) {
            std::cerr << "Source directory " << source << " does not exist or is not a directory." << '\n';
            return false;
        }
        if (fs::exists(destination)) {
            fs::remove_all(destination);
        }
        fs::create_directories(destination);
    } catch (const fs::filesystem_error& error) {
        std::cerr << error.what() << '\n';
        return false;
    }
    bool ok = true;
    for (fs::directory_iterator it(source), end; it != end; ++it) {
        const fs::path target = fs::path(destination) / it->path().filename();
        try {
            if (fs::is_directory(it->path())) {
                if (!copyDirectory(it->path().string(), target.string())) {
                    return false;
                }
            } else {
                fs::copy_file(it->path(), target, fs::copy_options::overwrite_existing);
            }
        } catch (const fs::filesystem_error& error) {
            // A file that could not be copied makes the whole copy a failure.
            std::cerr << error.what() << '\n';
            ok = false;
        }
    }
    return ok;
}

bool copyLiveGameToSlot(const PlayerProfile& profile, int slot) {
    if (!validSlot(slot)) {
        return false;
    }
    logMessage("SAVING GAME TO SLOT: %d", slot);
    const fs::path live = profile.profileFolder();
    const fs::path slotFolder = saveSlotFolder(profile, slot);
    const fs::path staging = slotFolder.string() + ".staging";
    removeQuietly(staging);
    bool ok = copySaveContents(live, staging, profile.name, "ERROR IN PLAYER SAVE FILE COPYING: %s");
    if (ok) {
        boost::system::error_code error;
        fs::create_directories(slotFolder, error);
        ok = !error && swapInStaged(staging, slotFolder, slotFolder.string() + ".old", saveEntries(profile.name));
        if (!ok) {
            logMessage("ERROR IN PLAYER SAVE FILE COPYING: %s", "could not replace the slot");
        }
    }
    removeQuietly(staging);
    return ok;
}

bool restoreSaveSlot(int slot, const PlayerProfile& profile) {
    if (!validSlot(slot)) {
        return false;
    }
    logMessage("COPY OVER DATA!");
    const fs::path live = profile.profileFolder();
    const fs::path staging = live / "SAVED_GAMES" / "RESTORE.staging";
    removeQuietly(staging);
    bool ok = copySaveContents(saveSlotFolder(profile, slot), staging, profile.name,
                               "ERROR IN PLAYER SAVE FILE LOADING COPYING: %s");
    if (ok) {
        ok = swapInStaged(staging, live, live / "SAVED_GAMES" / "RESTORE.old", saveEntries(profile.name));
        if (!ok) {
            logMessage("ERROR IN PLAYER SAVE FILE LOADING COPYING: %s", "could not replace the live files");
        }
    }
    removeQuietly(staging);
    return ok;
}

SaveSlotInfo readSaveSlotInfo(const PlayerProfile& profile, int slot) {
    SaveSlotInfo info;
    const std::string path = saveSlotFolder(profile, slot) + "/" + profile.name + ".plr";
    boost::system::error_code error;
    info.exists = fs::exists(path, error);
    if (!info.exists) {
        return info;
    }
    Json::Value root;
    if (!readJsonFile(path, root) || !root["player"].isObject()) {
        logMessage("ERROR IN LOADING PLAYER FILE!");
        return info;
    }
    info.readable = true;
    info.turn = jsonInt(root["player"], "turn_count");
    // Stored as a 64-bit count; shown as the 32-bit seconds it has always been.
    const Json::Value& stamp = root["player"]["time_stamp"];
    const int64_t seconds = stamp.isIntegral() ? stamp.asInt64() : 0;
    info.timeStamp = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(seconds)));
    return info;
}

std::string formatSlotTime(long long timeStamp) {
    std::time_t time = static_cast<std::time_t>(timeStamp);
    std::tm local{};
    localtime_r(&time, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &local);
    return buffer;
}

}  // namespace game
