#include "game/shell/ProfileFolders.h"

#include <filesystem>
#include <system_error>

#include "engine/platform/GamePath.h"
#include "game/shell/GameState.h"

namespace game {

namespace fs = std::filesystem;

namespace {

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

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
    if (!fs::exists(fs::path(folder) / file, error)) {
        file = folderName + ".plr";
    }
    return folder + "/" + file;
}

}  // namespace game
