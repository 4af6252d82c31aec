/*
 * Collects the design files a player may import by testing a fixed set of paths. The example comes
 * first; then the player folders are listed, their names filtered, and six numbered paths tried
 * for each. addCandidate is the single gate into the list: it drops paths that are not regular
 * files and adds the file time to the rest.
 */
#include "game/designer/ImportCandidates.h"

#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/platform/GamePath.h"
#include "game/designer/ExampleDesigns.h"
#include "game/shell/PlayerName.h"
#include "game/shell/ProfileFolders.h"

namespace game {

namespace {

namespace fs = std::filesystem;

// symlink_status does not follow links, so a link is refused even when it points to a regular
// file. A missing file or a failed query is not regular either.
bool isRegularFile(const std::string& path) {
    std::error_code error;
    return fs::symlink_status(path, error).type() == fs::file_type::regular;
}

// A time that cannot be read becomes "-", and the design is still offered.
std::string fileTimeText(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return "-";
    }
    std::tm local{};
    if (localtime_r(&info.st_mtime, &local) == nullptr) {
        return "-";
    }
    char text[32] = {};
    if (asctime_r(&local, text) == nullptr) {
        return "-";
    }
    std::string result(text);
    // asctime_r ends its text with a line break, which would otherwise end up in the panel's text.
    while (!result.empty() && (result.back() == '\n' || result.back() == ' ')) {
        result.pop_back();
    }
    return result;
}

void addCandidate(std::vector<ImportCandidate>& list, const std::string& path, const std::string& owner,
                  const std::string& title) {
    engine::logMessage("CHECK IF SHIP FILE EXISTS: %s", path.c_str());
    if (isRegularFile(path)) {
        list.push_back({path, owner, title, fileTimeText(path)});
    }
}

}  // namespace

std::vector<ImportCandidate> listImportCandidates(int32_t shipClass) {
    const bool mothership = shipClass == 0;
    const std::string word = mothership ? "mothership" : "destroyer";
    std::vector<ImportCandidate> list;
    addCandidate(list, exampleDesignPath(shipClass), "EXAMPLE", "example " + word);

    const std::string players = engine::resolveGamePath("/PLAYERS");
    std::error_code error;
    std::vector<std::string> commanders;
    // The error_code forms keep an unreadable folder from throwing: the walk stops, the error is
    // logged, and commanders found so far are still used.
    for (fs::directory_iterator it(players, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        // A folder leading out of the game folder is no commander's.
        if (name.size() >= 3 && isValidPlayerName(name) && it->is_directory(error) && isProfileFolderUsable(name)) {
            commanders.push_back(name);
        }
    }
    if (error) {
        engine::logMessage("PLAYER FOLDERS COULD NOT BE LISTED: %s", error.message().c_str());
    }
    const std::string prefix = mothership ? "mother" : "frigate";
    const std::string shortWord = mothership ? "mother" : "destroyer";
    for (const std::string& commander : commanders) {
        for (int n = 1; n <= 6; ++n) {
            // File names and titles use different words: for destroyers, n = 3 reads
            // "frigate_ship_3.json" and is titled "destroyer 3".
            const std::string path =
                players + "/" + commander + "/SHIPS/" + prefix + "_ship_" + std::to_string(n) + ".json";
            addCandidate(list, path, commander, shortWord + " " + std::to_string(n));
        }
    }
    return list;
}

}  // namespace game
