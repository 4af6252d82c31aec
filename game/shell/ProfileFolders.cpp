/*
 * Turns a player's name into paths below the players' folder and decides whether the folder found
 * there may be used. The path functions all go through findEntryIgnoringCase, which reads the disk
 * on each call, so an answer follows what is there at that moment. The usability check takes the
 * resolved path, tests the folder itself, then its real location, then what it holds, and stops at
 * the first refusal.
 */
#include "game/shell/ProfileFolders.h"

#include <filesystem>
#include <set>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/platform/GamePath.h"
#include "game/shell/GameState.h"

namespace game {

namespace fs = std::filesystem;
using engine::logMessage;

namespace {

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Whether a real path lies in (or is) a real folder.
bool liesInside(const fs::path& real, const fs::path& folder) {
    // Whole path components are compared, not characters: /game/data2 is not inside /game/data,
    // although the text begins the same.
    auto part = real.begin();
    for (const fs::path& step : folder) {
        if (part == real.end() || *part != step) {
            return false;
        }
        ++part;
    }
    return true;
}

// What makes one entry of a profile unusable, or null: a link may lead
// anywhere, and reading a pipe or a device would hang or mislead the loaders.
const char* entryRefusal(const fs::file_status& status) {
    // This works only on a status from symlink_status; fs::status follows the link and would
    // report its target instead.
    if (fs::is_symlink(status)) {
        return "A SYMBOLIC LINK";
    }
    if (!fs::is_directory(status) && !fs::is_regular_file(status)) {
        return "NEITHER A FILE NOR A FOLDER";
    }
    return nullptr;
}

// Why the existing profile folder may not be used, or null.
const char* folderRefusal(const fs::path& folder, fs::path& culprit) {
    std::error_code error;
    culprit = folder;
    const fs::file_status status = fs::symlink_status(folder, error);
    if (const char* refusal = entryRefusal(status)) {
        return refusal;
    }
    if (!fs::is_directory(status)) {
        return "NO FOLDER";
    }
    const fs::path gameFolder = fs::weakly_canonical(fs::path(playersFolder()).parent_path(), error);
    // Resolving the full path also catches a link higher up: if PLAYERS itself pointed elsewhere,
    // the profile folder would look ordinary but its real path would fall outside.
    const fs::path real = fs::canonical(folder, error);
    if (error || !liesInside(real, gameFolder)) {
        return "OUTSIDE THE GAME FOLDER";
    }
    // The walk follows no link: each one is met as an entry and refused.
    fs::recursive_directory_iterator it(folder, fs::directory_options::none, error);
    for (const fs::recursive_directory_iterator end; !error && it != end; it.increment(error)) {
        std::error_code kind;
        if (const char* refusal = entryRefusal(it->symlink_status(kind))) {
            culprit = it->path();
            return refusal;
        }
    }
    // An error ends the loop early, so a tree walked only in part is refused rather than accepted.
    return error ? "NOT READABLE" : nullptr;
}

}  // namespace

std::string playersFolder() {
    return engine::formatGamePath("%s\\PLAYERS", GameState::instance().searchPath.c_str());
}

bool sameNameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lowerAscii(a[i]) != lowerAscii(b[i])) {
            return false;
        }
    }
    return true;
}

std::string findEntryIgnoringCase(const std::string& folder, const std::string& name) {
    std::error_code error;
    if (name.empty() || fs::exists(fs::path(folder) / name, error)) {
        return name;
    }
    std::string best;
    fs::directory_iterator it(folder, error);
    for (const fs::directory_iterator end; !error && it != end; it.increment(error)) {
        const std::string entry = it->path().filename().string();
        // Directory order is unspecified, so the smallest spelling is kept to make the choice
        // repeatable: for "anna", "ANNA" wins over "Anna" because capitals sort first.
        if (sameNameIgnoringCase(entry, name) && (best.empty() || entry < best)) {
            best = entry;
        }
    }
    return best.empty() ? name : best;
}

std::string profileFolderName(const std::string& playerName) {
    return findEntryIgnoringCase(playersFolder(), playerName);
}

std::string profileFolderPath(const std::string& playerName) {
    return playersFolder() + "/" + profileFolderName(playerName);
}

std::string profilePlayerFilePath(const std::string& playerName) {
    const std::string folderName = profileFolderName(playerName);
    const std::string folder = playersFolder() + "/" + folderName;
    std::string file = findEntryIgnoringCase(folder, playerName + ".plr");
    std::error_code error;
    // The look-up hands back the name it was given when nothing matches, so existence has to be
    // tested again before falling back to the folder's own spelling.
    if (!fs::exists(fs::path(folder) / file, error)) {
        file = folderName + ".plr";
    }
    return folder + "/" + file;
}

bool isProfileFolderUsable(const std::string& playerName) {
    const fs::path folder = profileFolderPath(playerName);
    std::error_code error;
    // The link itself is examined, so a link with a missing target still counts as existing and
    // goes on to be refused.
    if (!fs::exists(fs::symlink_status(folder, error))) {
        return true;
    }
    fs::path culprit;
    const char* refusal = folderRefusal(folder, culprit);
    if (refusal == nullptr) {
        return true;
    }
    static std::set<std::string> logged;
    if (logged.insert(culprit.string()).second) {
        logMessage("PLAYER FOLDER REFUSED: %s IS %s", culprit.c_str(), refusal);
    }
    return false;
}

}  // namespace game
