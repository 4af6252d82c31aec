/*
 * Copies the saved files of a ship design over those of a fleet slot or of the current mothership,
 * inside the profile's SHIPS folder. Both entry points take the same path: find a usable profile,
 * build a list of source and target paths, copy the list, then free the design loaded from the
 * replaced files. That last step comes only after the whole copy has succeeded, so a failed copy
 * leaves the loaded design in place. The shared state is the profile, whose fleetShips map and
 * fleetShipList may both point to the same design.
 */
#include "game/battle/ShipSlotFiles.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/SafeFile.h"
#include "game/battle/ShipDesign.h"
#include "game/shell/FleetSlot.h"
#include "game/shell/PlayerName.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/ProfileServices.h"

namespace game {

using engine::logMessage;

namespace {

using CopyList = std::vector<std::pair<std::string, std::string>>;

// The log line is written in either case; the on-screen message needs the galaxyViewMessage
// service to be set.
void report(const char* text) {
    logMessage("%s", text);
    if (const auto& show = profileServices().galaxyViewMessage) {
        show(text, 3.0f, -1);
    }
}

// The path ends in a slash, so callers append bare file names.
std::string shipsFolder(const PlayerProfile& profile) { return profile.profileFolder() + "/SHIPS/"; }

bool copyOne(const std::string& from, const std::string& to) {
    std::ifstream in(from, std::ios::binary);
    std::ostringstream data;
    data << in.rdbuf();
    // A source that could not be opened leaves the stream failed, so the function returns before
    // the target is written.
    if (!in.good() && !in.eof()) {
        logMessage("COULD NOT READ %s", from.c_str());
        return false;
    }
    if (!engine::writeFileAtomically(to, data.str())) {
        logMessage("COULD NOT WRITE %s", to.c_str());
        return false;
    }
    return true;
}

// Every source must be a regular file before the first target is touched.
bool copyAll(const CopyList& files) {
    for (const auto& [from, to] : files) {
        // With an error code, a missing or unreadable path makes the check return false instead of
        // throwing.
        std::error_code error;
        if (!std::filesystem::is_regular_file(from, error)) {
            logMessage("SHIP FILE TO COPY IS MISSING: %s (NOTHING COPIED)", from.c_str());
            return false;
        }
    }
    // The pairs are copied in list order up to the first failure; those before it have already
    // replaced their targets.
    for (const auto& [from, to] : files) {
        logMessage("COPY_SHIP_FILE\nFROM: %s\nTO: %s", from.c_str(), to.c_str());
        if (!copyOne(from, to)) {
            return false;
        }
    }
    return true;
}

// Frees the profile's loaded design under `key`; the entry stays, empty.
void dropLoadedDesign(PlayerProfile& profile, int32_t key) {
    auto found = profile.fleetShips.find(key);
    if (found == profile.fleetShips.end() || found->second == nullptr) {
        return;
    }
    ShipDesign* design = found->second;
    auto& list = profile.fleetShipList;
    // The pointer is taken out of both the list and the map before the design is freed, so neither
    // is left dangling while the destroy service runs.
    list.erase(std::remove(list.begin(), list.end(), design), list.end());
    found->second = nullptr;
    // When the service is set, it takes over freeing the design; deleting it here as well would
    // free it twice.
    if (const auto& destroy = profileServices().destroyShipDesign) {
        destroy(design);
    } else {
        delete design;
    }
}

PlayerProfile* usableProfile(PlayerProfile* given) {
    // The name test applies to the profile designProfile returns, which need not be the one given.
    PlayerProfile* profile = designProfile(given);
    if (profile == nullptr || !isValidPlayerName(profile->name)) {
        return nullptr;
    }
    return profile;
}

}  // namespace

bool copyFrigateSlotFiles(int32_t designSlot, int32_t fleetFileNumber, PlayerProfile* given) {
    logMessage("COPYING SHIP FROM SLOT: %d  TO SLOT: %d", designSlot, fleetFileNumber);
    PlayerProfile* profile = usableProfile(given);
    if (profile == nullptr) {
        report("the ship could not be assigned: no player");
        return false;
    }
    const std::string base = shipsFolder(*profile);
    const std::string design = "frigate_ship_" + std::to_string(designSlot);
    const std::string target = "slot_ship_" + std::to_string(fleetFileNumber);
    if (!copyAll({{base + design + ".json", base + target + ".json"}, {base + design + ".png", base + target + ".png"}})) {
        report("the ship could not be assigned to the fleet slot");
        return false;
    }
    // File numbers count from 1 while the keys start at the base: file 1 has key
    // destroyerObjectIdBase, file 3 that base plus 2.
    const int32_t key = fleetFileNumber + destroyerObjectIdBase - 1;
    logMessage("SHIPSLOTNUM: %d", key);
    // The count comes first because operator[] would insert an empty entry for a key the map
    // lacks.
    if (profile->fleetShips.count(key) != 0 && profile->fleetShips[key] != nullptr) {
        dropLoadedDesign(*profile, key);
        logMessage("OLD SHIP DATA DELETED FOR: %d", key);
    }
    return true;
}

bool copyMotherShipSlotFiles(int32_t designSlot, PlayerProfile* given) {
    logMessage("COPYING SHIP FROM SLOT: %d", designSlot);
    PlayerProfile* profile = usableProfile(given);
    if (profile == nullptr) {
        report("the mothership could not be changed: no player");
        return false;
    }
    const std::string base = shipsFolder(*profile);
    const std::string n = std::to_string(designSlot);
    // The design number appears only in the sources; the targets have fixed names, so each change
    // overwrites the last. For slot 2, mother_ship_2.json becomes players_ship.json.
    const CopyList files = {
        {base + "mother_ship_" + n + ".json", base + "players_ship.json"},
        {base + "mother_ship_" + n + ".png", base + "players_ship.png"},
        {base + "ship_icon_galaxy_" + n + ".png", base + "ms_galaxy_icon.png"},
        {base + "warp_icon_" + n + ".png", base + "warp_icon.png"},
    };
    if (!copyAll(files)) {
        report("the mothership could not be changed");
        return false;
    }
    // The name is the copied design file's without its extension, and it is set only once all the
    // files are in place.
    profile->currentShipName = "players_ship";
    if (profile->fleetShips.count(motherShipSlot) != 0 && profile->fleetShips[motherShipSlot] != nullptr) {
        dropLoadedDesign(*profile, motherShipSlot);
        logMessage("OLD MOTHERSHIP DATA DELETED");
    }
    return true;
}

}  // namespace game
