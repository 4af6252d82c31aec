// GALAXY.glx and the galaxy save set: the galaxy's document, its loader, and
// saveAll, which switches the five files of a campaign in together.
#include <json/value.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <utility>

#include "engine/base/Log.h"
#include "engine/platform/GamePath.h"
#include "engine/platform/SafeFile.h"
#include "game/galaxy/GalaxyData.h"
#include "game/galaxy/StarSystemData.h"
#include "game/galaxy/StarSystemJson.h"
#include "game/shell/DamagedFile.h"
#include "game/shell/GalaxyLimits.h"
#include "game/shell/GameState.h"
#include "game/shell/JsonIo.h"
#include "game/shell/JsonMemberReader.h"
#include "game/shell/PlayerFile.h"
#include "game/shell/PlayerName.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/ProfileServices.h"
#include "game/shell/SaveSetSwitch.h"
#include "game/shell/SaveSlots.h"

namespace game {

using engine::logMessage;

namespace {

const char* const fileLabel = "GALAXY FILE";

// Stored links up to the generator's fallback length come back; longer ones
// were never made by the game.
constexpr float storedLinkLimit = 2100.0f;

// Builds the indexed member names, so "star_system_" and 3 give "star_system_3". Writer and reader
// both use it, which keeps their keys the same.
std::string numbered(const char* prefix, int index) {
    return prefix + std::to_string(index);
}

// The three entity files of a save: their list member and its limit.
struct EntityFile {
    const char* name;
    const char* listKey;
    int32_t limit;
};
const EntityFile entityFiles[] = {
    {"QUEENS.json", "queens", maxStoredQueens},
    {"RESOURCE_SHIPS.json", "resource_ships", maxStoredResourceShips},
    {"DRONES.json", "DRONES", maxStoredDrones},
};

// What an entity file's parsed root holds: nothing (null, or no list: a file
// as the game writes it with nothing to hold), its list, or neither.
enum class ListShape { NoEntries, List, Damaged };

// Sorts a parsed root into the three shapes for both the loader and the soundness check, so the
// two agree. For "queens", a null root, {} and {"queens": null} hold no entries; {"queens": []} is
// damaged, because the list must be an object. The list pointer is meant for use only when the
// result is List.
ListShape entityListShape(const Json::Value& root, const char* listKey, int32_t limit, const Json::Value*& list) {
    list = root.isObject() ? root.find(listKey, listKey + std::strlen(listKey)) : nullptr;
    if ((list == nullptr || list->isNull()) && (root.isNull() || root.isObject())) {
        return ListShape::NoEntries;
    }
    if (list == nullptr || !list->isObject() || list->size() > static_cast<Json::ArrayIndex>(limit)) {
        return ListShape::Damaged;
    }
    return ListShape::List;
}

void showOnGalaxyMap(const char* text) {
    // The message callback may be unset, for instance when nothing displays the galaxy; the text
    // is then dropped without an error.
    if (const auto& show = profileServices().galaxyViewMessage) {
        show(text, 3.0f, -1);
    }
}

}  // namespace

Json::Value GalaxyData::document() {
    Json::Value galaxy(Json::objectValue);
    galaxy["num_of_systems"] = static_cast<Json::UInt>(systems.size());
    galaxy["name"] = name;
    galaxy["radius"] = static_cast<double>(radius);
    galaxy["pois_determined"] = pointsDetermined;
    galaxy["GAME_VERSION"] = GameState::instance().versionString;
    Json::Value rimList(Json::arrayValue);
    for (float rim : rims) {
        rimList.append(static_cast<double>(rim));
    }
    galaxy["rims"] = std::move(rimList);
    // Recounted from the systems in the loop below, so the count must be written after that loop.
    // This is why the method changes the model and cannot be const.
    pointOfInterestCount = 0;
    for (std::size_t i = 0; i < systems.size(); ++i) {
        if (systems[i]->poiPriority > 0) {
            ++pointOfInterestCount;
        }
        // Keys run from 0 without gaps, in list order. The reader rebuilds them from
        // num_of_systems alone, so count and keys must stay in agreement.
        galaxy[numbered("star_system_", static_cast<int>(i))] = starSystemJson(*systems[i]);
    }
    for (std::size_t i = 0; i < endPoints.size(); ++i) {
        Json::Value point(Json::objectValue);
        point["pos_x"] = static_cast<double>(endPoints[i].x);
        point["pos_y"] = static_cast<double>(endPoints[i].y);
        galaxy[numbered("game_end_point_", static_cast<int>(i))] = std::move(point);
    }
    galaxy["num_of_end_points"] = static_cast<Json::UInt>(endPoints.size());
    galaxy["num_of_pois"] = pointOfInterestCount;
    Json::Value root(Json::objectValue);
    root["galaxy"] = std::move(galaxy);
    return root;
}

// Fills the model in two passes: first the systems, with their link ids set aside, then the links
// once each system exists. Unusable values add to the problem count and reading goes on. When it
// returns false the model may be half filled, and the caller must clear or discard it.
bool GalaxyData::readDocument(const Json::Value& galaxy, int& problems) {
    MemberReader in(galaxy, fileLabel);
    const int32_t systemCount = in.integer("num_of_systems");
    const int32_t endPointCount = in.integer("num_of_end_points");
    // Both counts are checked before anything is stored, since they drive the loops that allocate
    // systems and end points.
    if (systemCount < 0 || endPointCount < 0 || systemCount > maxStoredSystems || endPointCount > maxStoredEndPoints) {
        logMessage("GALAXY FILE REFUSED: %d SYSTEMS AND %d END POINTS, 0 TO %d AND 0 TO %d", systemCount, endPointCount,
                   maxStoredSystems, maxStoredEndPoints);
        return false;
    }
    name = in.text("name");
    radius = in.number("radius");
    seed = in.integer("seed");
    pointsDetermined = in.boolean("pois_determined");
    pointOfInterestCount = in.integer("num_of_pois");
    if (pointOfInterestCount < 0) {
        logMessage("GALAXY FILE: A NEGATIVE COUNT OF POINTS OF INTEREST: %d", pointOfInterestCount);
        ++problems;
    }
    if (const Json::Value* rimList = in.array("rims")) {
        for (Json::ArrayIndex i = 0; i < rimList->size(); ++i) {
            rims.push_back(in.element<float>(rimList, "rims", i, 0.0f, convertJsonFloat));
        }
    }

    std::vector<std::vector<int32_t>> neighbourIds;
    // Systems whose id a later system took.
    std::vector<StarSystemData*> displaced;
    for (int i = 0; i < systemCount; ++i) {
        static const Json::Value empty(Json::objectValue);
        const std::string key = numbered("star_system_", i);
        const Json::Value* object = in.object(key.c_str());
        auto* system = new StarSystemData();
        // A missing entry is read as an empty object, so it still yields a system and the list
        // positions keep matching the file's indices.
        const StarSystemReadResult read = readStarSystemJson(object != nullptr ? *object : empty, *system);
        system->owningGalaxy = this;
        // Listed before the refusal test so that the model already owns the system; on an early
        // return, the clean-up then deletes it with the others.
        systems.push_back(system);
        if (read.refused) {
            return false;
        }
        problems += read.problems;
        // Kept parallel to the system list, with entry i belonging to system i. The ids cannot be
        // resolved yet, because a link may name a system that comes later in the file.
        neighbourIds.push_back(read.neighbourIds);
        // Ids name systems: one given twice leaves links that cannot be told
        // apart. The later system takes the entry.
        const auto [entry, added] = idMap.try_emplace(system->systemId, system);
        // On a duplicate, try_emplace leaves the earlier system in place. If A and then B both
        // carry id 7, the entry still points to A here, so A is set aside and 7 is rebound to B. A
        // third system with id 7 would displace B in the same way.
        if (!added) {
            logMessage("GALAXY FILE: SYSTEM ID %d GIVEN TO %s AND %s", system->systemId, entry->second->name.c_str(),
                       system->name.c_str());
            displaced.push_back(entry->second);
            entry->second = system;
            ++problems;
        }
        if (system->poiPriority > 0) {
            pointsOfInterest.push_back(system);
        }
    }

    // Has to wait until all systems and link ids are read, because a free id must lie past the
    // highest of them. It renumbers only the displaced systems, so the link look-ups below still
    // reach the system that kept the id.
    giveFreeIds(displaced, neighbourIds);

    for (int i = 0; i < endPointCount; ++i) {
        const std::string key = numbered("game_end_point_", i);
        static const Json::Value empty(Json::objectValue);
        const Json::Value* object = in.object(key.c_str());
        MemberReader point(object != nullptr ? *object : empty, fileLabel);
        endPoints.push_back({point.number("pos_x"), point.number("pos_y"), 0.0f});
        problems += point.problems();
    }

    for (std::size_t i = 0; i < systems.size(); ++i) {
        StarSystemData* system = systems[i];
        for (int32_t id : neighbourIds[i]) {
            StarSystemData* neighbour = systemById(id);
            if (neighbour == nullptr) {
                logMessage("NEIGHBOUR SYSTEM %d OF %s DOES NOT EXIST; NOT LINKED", id, system->name.c_str());
                ++problems;
            } else if (system->position.distanceTo(neighbour->position) > storedLinkLimit) {
                // Unlike a missing system, a link that is too long does not add to the problems,
                // so it alone neither makes the file count as damaged nor causes a copy to be
                // kept.
                logMessage("NEIGHBOUR SYSTEM %d OF %s IS TOO FAR; NOT LINKED", id, system->name.c_str());
            } else {
                system->addNeighbour(neighbour, true);
            }
        }
    }
    // Taken last, because the reader goes on collecting problems through the system and end point
    // look-ups above.
    problems += in.problems();
    return true;
}

void GalaxyData::giveFreeIds(const std::vector<StarSystemData*>& displaced,
                             const std::vector<std::vector<int32_t>>& neighbourIds) {
    if (displaced.empty()) {
        return;
    }
    // Past every id the file names, so that the next save writes ids that
    // tell the systems apart and no stored link comes to name another system
    // (links and queens keep naming the later system).
    int64_t next = std::numeric_limits<int32_t>::min();
    // The maximum is held in 64 bits so that stepping past the largest 32-bit id can be detected
    // instead of overflowing. With system ids 1, 2 and 2 and a link to 9, the maximum is 9 and the
    // displaced system gets 10.
    for (const StarSystemData* system : systems) {
        next = std::max<int64_t>(next, system->systemId);
    }
    for (const std::vector<int32_t>& ids : neighbourIds) {
        for (int32_t id : ids) {
            next = std::max<int64_t>(next, id);
        }
    }
    for (StarSystemData* system : displaced) {
        if (++next > std::numeric_limits<int32_t>::max()) {
            logMessage("GALAXY FILE: NO FREE ID LEFT FOR %s", system->name.c_str());
            return;
        }
        system->systemId = static_cast<int32_t>(next);
        // The displaced system lost its map entry to the later one, so it needs a new entry to be
        // found by id again.
        idMap[system->systemId] = system;
        logMessage("GALAXY FILE: %s TAKES THE FREE ID %d", system->name.c_str(), system->systemId);
    }
}

bool GalaxyData::load(PlayerProfile& player) {
    if (!player.galaxyCreated) {
        return false;
    }
    player.galaxy = this;
    if (!player.hasStorage()) {
        logMessage("GALAXY NOT LOADED: THE PLAYER NAME OR FOLDER IS NOT USABLE");
        return false;
    }
    const std::string path = engine::formatGamePath("%s\\PLAYERS\\%s\\GALAXY.glx",
                                                    GameState::instance().searchPath.c_str(), player.name.c_str());
    logMessage("loading_galaxy: %s", path.c_str());
    bool exists = false;
    const std::string text = readWholeFile(path, exists);
    Json::Value root;
    std::string errors;
    const bool parsed = parseJson(text, root, &errors);
    static const char galaxyKey[] = "galaxy";
    // The key is passed as a begin and end pointer, and the subtraction leaves out the terminating
    // zero. Using find rather than the index operator avoids adding a missing member.
    const Json::Value* galaxy =
        parsed && root.isObject() ? root.find(galaxyKey, galaxyKey + sizeof galaxyKey - 1) : nullptr;
    if (galaxy == nullptr || !galaxy->isObject()) {
        logMessage("ERROR IN LOADING GALAXY FILE!\n\n%s", parsed ? "no \"galaxy\" object" : errors.c_str());
        // A missing file leaves nothing to preserve, so saving stays allowed. An existing file
        // must be copied first, as a later save would replace it; if the copy fails, canSave turns
        // false and saveAll refuses.
        if (exists) {
            damagedFileUnkept_ = !keepDamagedCopy(path, fileLabel);
        }
        return false;
    }

    owningPlayer = &player;
    int problems = 0;
    if (!readDocument(*galaxy, problems)) {
        // The refused document may have filled part of the model, so each field that readDocument
        // touches goes back to its empty value. The systems have to be deleted, not just unlisted,
        // because the model owns them.
        deleteSystems();
        endPoints.clear();
        rims.clear();
        name.clear();
        radius = 0.0f;
        seed = 0;
        pointsDetermined = false;
        pointOfInterestCount = 0;
        owningPlayer = nullptr;
        damagedFileUnkept_ = !keepDamagedCopy(path, fileLabel);
        return false;
    }
    // The model is still usable, so the load succeeds. The copy is for the values that could not
    // be read, which the next save would no longer contain.
    if (problems > 0) {
        logMessage("GALAXY FILE HAD %d UNUSABLE VALUES: %s", problems, path.c_str());
        damagedFileUnkept_ = !keepDamagedCopy(path, fileLabel);
    }
    return true;
}

bool GalaxyData::readSaveFile(const PlayerProfile& player, const char* file, const char* loading,
                              const char* failure, Json::Value& root) {
    root = Json::Value();
    if (!player.hasStorage()) {
        logMessage("%s NOT LOADED: THE PLAYER NAME OR FOLDER IS NOT USABLE", file);
        return false;
    }
    const std::string path = engine::formatGamePath("%s\\PLAYERS\\%s\\%s", GameState::instance().searchPath.c_str(),
                                                    player.name.c_str(), file);
    bool exists = false;
    const std::string text = readWholeFile(path, exists);
    logMessage("%s: %s", loading, path.c_str());
    std::string errors;
    if (!parseJson(text, root, &errors)) {
        logMessage("%s\n\n%s", failure, errors.c_str());
        // A failed parse may leave partial content behind, so the caller gets a null root along
        // with the false result.
        root = Json::Value();
        if (exists) {
            // The copy is attempted on the left of the "or", so an earlier failure cannot skip it.
            // The "or" also keeps that earlier failure: once one file could not be kept, a later
            // success with another file does not allow saving again.
            damagedFileUnkept_ = !keepDamagedCopy(path, file) || damagedFileUnkept_;
        }
        return false;
    }
    return true;
}

void GalaxyData::keepDamaged(const PlayerProfile& player, const char* file) {
    const std::string path = engine::formatGamePath("%s\\PLAYERS\\%s\\%s", GameState::instance().searchPath.c_str(),
                                                    player.name.c_str(), file);
    logMessage("%s HAD UNUSABLE VALUES: %s", file, path.c_str());
    damagedFileUnkept_ = !keepDamagedCopy(path, file) || damagedFileUnkept_;
}

// Turns one entity file into a list pointer. The pointer leads into root, so the caller must keep
// root alive and unchanged while using it. A null result has two meanings told apart by noEntries:
// true for a readable file with nothing to hold, false for a file that was missing, unreadable or
// refused.
const Json::Value* GalaxyData::readEntityList(const PlayerProfile& player, const char* file, const char* loading,
                                              const char* failure, const char* listKey, int32_t limit,
                                              Json::Value& root, bool& noEntries) {
    noEntries = false;
    if (!readSaveFile(player, file, loading, failure, root)) {
        return nullptr;
    }
    const Json::Value* list = nullptr;
    switch (entityListShape(root, listKey, limit, list)) {
        case ListShape::NoEntries:
            noEntries = true;
            return nullptr;
        case ListShape::Damaged:
            logMessage("%s REFUSED: NO \"%s\" LIST OR MORE THAN %d ENTRIES", file, listKey, limit);
            keepDamaged(player, file);
            return nullptr;
        case ListShape::List:
            break;
    }
    return list;
}

bool GalaxyData::isSoundSaveFile(const std::string& fileName, const std::string& text) {
    Json::Value root;
    if (!parseJson(text, root)) {
        return false;
    }
    if (fileName == "GALAXY.glx") {
        static const char galaxyKey[] = "galaxy";
        const Json::Value* galaxy = root.isObject() ? root.find(galaxyKey, galaxyKey + sizeof galaxyKey - 1) : nullptr;
        if (galaxy == nullptr || !galaxy->isObject()) {
            return false;
        }
        // Reads into a throwaway model with the same code that load uses, so both apply the same
        // rules. Its destructor deletes the systems, even after a refusal partway through, and
        // also logs the deletion message.
        GalaxyData scratch;
        int problems = 0;
        return scratch.readDocument(*galaxy, problems) && problems == 0;
    }
    for (const EntityFile& file : entityFiles) {
        if (fileName != file.name) {
            continue;
        }
        const Json::Value* list = nullptr;
        const ListShape shape = entityListShape(root, file.listKey, file.limit, list);
        if (shape != ListShape::List) {
            return shape == ListShape::NoEntries;
        }
        // Only the kind of each entry is checked here; the values inside an entry are not looked
        // at.
        for (const Json::Value& entry : *list) {
            if (!entry.isObject()) {
                return false;
            }
        }
        return true;
    }
    // Reached by names outside the galaxy files, for which parsing as JSON was the only test.
    return true;
}

// Runs as checks, recovery, staging and commit, in that order. The documents are written into a
// staging folder first, so a failed write leaves the live files as they were. Each failure goes
// through refuse, which logs the reason, tells the player and supplies the false result.
bool GalaxyData::saveAll(PlayerProfile& player) {
    const auto refuse = [](const char* why) {
        logMessage("GALAXY NOT SAVED: %s", why);
        showOnGalaxyMap("game could not be saved!");
        return false;
    };
    if (!isValidPlayerName(player.name)) {
        return refuse("THE PLAYER NAME IS NOT VALID");
    }
    if (!player.canSave()) {
        return refuse("THE DAMAGED PLAYER FILE COULD NOT BE KEPT");
    }
    if (!canSave()) {
        return refuse("THE DAMAGED GALAXY FILE COULD NOT BE KEPT");
    }
    const std::string folder = player.profileFolder();
    // Whatever an earlier save or restore left half done is settled first.
    if (!recoverSaveSlotSwitches(folder, player.name)) {
        return refuse("AN EARLIER SAVE COULD NOT BE FINISHED");
    }
    // Created only after recovery has succeeded, so a new switch does not start on top of an
    // unfinished one.
    SaveSetSwitch change = galaxySaveSwitch(folder, player.name);
    if (!change.beginStaging()) {
        return refuse("NO ROOM TO BUILD THE NEW FILES");
    }

    const bool createdBefore = player.galaxyCreated;
    // Set before the documents are built, so that the player document is made from a profile that
    // already has its galaxy. Both failure paths further down must put the old value back.
    player.galaxyCreated = true;
    const std::string staging = change.stagingFolder() + "/";
    const std::vector<std::string> files = galaxySaveSetFileNames(player.name);
    // Names and documents are paired by position: galaxySaveSetFileNames must list the galaxy,
    // player, queens, ships and drones files in this order. The loop below runs over the names, so
    // a sixth name without a sixth document would read past this array.
    const Json::Value documents[] = {
        document(),
        PlayerFile::document(player, PlayerFile::timeStamp()),
        queensDocument(),
        resourceShipsDocument(),
        dronesDocument(),
    };
    bool written = true;
    // The switch flushes the staged files before it commits them.
    for (std::size_t i = 0; i < files.size() && written; ++i) {
        written = engine::writeStagedFile(staging + files[i], writeJsonString(documents[i]));
    }
    if (!written) {
        // The loop stops at the first failed write, so the staging folder may hold only some of
        // the files; the switch is abandoned rather than committed with an incomplete set.
        change.abandon();
        player.galaxyCreated = createdBefore;
        return refuse("THE NEW FILES COULD NOT BE WRITTEN");
    }
    if (!change.commit()) {
        player.galaxyCreated = createdBefore;
        return refuse("THE NEW FILES COULD NOT BE SWITCHED IN");
    }
    // Success is shown only once the commit has gone through, not when the staged files are
    // written.
    showOnGalaxyMap("game saved!");
    return true;
}

}  // namespace game
