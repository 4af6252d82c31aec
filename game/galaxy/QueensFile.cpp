// QUEENS.json: the galaxy's living queens, each with its place, state,
// target and counters and the enemy strains it spawns in battle, and the
// clean-up of the queen icons no loaded queen uses.
#include <json/value.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "game/battle/EnemyStrain.h"
#include "game/galaxy/GalaxyData.h"
#include "game/galaxy/GalaxyQueen.h"
#include "game/shell/BalanceReader.h"
#include "game/shell/GalaxyLimits.h"
#include "game/shell/JsonIo.h"
#include "game/shell/JsonMemberReader.h"
#include "game/shell/PlayerProfile.h"

namespace game {

using engine::logMessage;

namespace {

// The icon prefix has to match the base name built in newQueenIconName, or the clean-up would no
// longer recognise the icons.
const char* const queensFile = "QUEENS.json";
const char* const fileLabel = "QUEENS FILE";
const char* const iconPrefix = "QUEEN_ICON_";

// Writes the keys that readQueen and readStrains look up by the same names, so a key renamed here
// has to be renamed there too. The current system is not stored; it is found again from the
// position when the queens are placed.
Json::Value queenJson(const GalaxyQueen& q) {
    Json::Value o(Json::objectValue);
    o["queen_id"] = q.queenId;
    o["fleet_size"] = q.fleetSize;
    o["fleet_fuel"] = q.fleetFuel;
    // The position is cut to whole units, 103.7 becoming 103, while the origin further down keeps
    // its fraction.
    o["pos_x"] = truncateToInt(q.position.x);
    o["pos_y"] = truncateToInt(q.position.y);
    o["rotation"] = jsonReal(q.rotation);
    o["turns_left"] = q.turnsLeft;
    o["mission_type"] = q.missionType;
    o["queen_number"] = q.queenNumber;
    o["arrival_turn"] = q.arrivalTurn;
    o["queen_retreated"] = jsonReal(q.queenRetreated);
    o["sprite_name"] = q.spriteName;
    o["queen_type"] = q.queenType;
    o["queen_score"] = jsonReal(q.queenScore);
    o["org_pos_x"] = jsonReal(q.originPosition.x);
    o["org_pos_y"] = jsonReal(q.originPosition.y);
    o["is_mission_target"] = q.isMissionTarget;
    o["return_home_counter"] = q.returnHomeCounter;
    o["queen_objective"] = q.queenObjective;
    o["marked_for_evolution"] = q.markedForEvolution;
    o["prev_system_id"] = q.prevSystemId;
    o["arrived_at_target_system_in_turn"] = q.arrivedAtTargetTurn;
    o["target_system_id"] = q.targetSystemId;
    o["target_type"] = q.targetType;
    o["queen_health"] = jsonReal(q.health);
    o["galaxy_attack"] = jsonReal(q.galaxyAttack);
    Json::Value strain(Json::objectValue);
    // A queen without a strain still gets the key, with an empty object as its value.
    if (q.queenStrain != nullptr) {
        q.queenStrain->writeJson(strain);
    }
    o["queen_strain_data"] = strain;
    Json::Value children(Json::arrayValue);
    for (const std::unique_ptr<EnemyStrain>& child : q.childStrains) {
        Json::Value c(Json::objectValue);
        child->writeJson(c);
        children.append(c);
    }
    o["child_strain_data"] = children;
    return o;
}

// Reads the stored keys into a freshly constructed queen.
void readQueen(MemberReader& in, GalaxyQueen& q) {
    // Fills the plain values only; the strains follow in readStrains. Problems gather in the
    // reader and are added up by loadQueens.
    q.queenId = in.integer("queen_id");
    q.fleetSize = in.integer("fleet_size");
    q.fleetFuel = in.integer("fleet_fuel");
    q.position = {static_cast<float>(in.integer("pos_x")), static_cast<float>(in.integer("pos_y"))};
    // The file has no start of a move, so a loaded queen begins at rest where she stands.
    q.moveStartPosition = q.position;
    q.rotation = in.number("rotation");
    q.turnsLeft = in.integer("turns_left");
    q.missionType = in.integer("mission_type");
    q.queenNumber = in.integer("queen_number");
    q.arrivalTurn = in.integer("arrival_turn");
    q.queenRetreated = in.number("queen_retreated");
    q.spriteName = in.text("sprite_name");
    q.queenType = in.integer("queen_type");
    q.queenScore = in.number("queen_score");
    q.originPosition = {in.number("org_pos_x"), in.number("org_pos_y")};
    q.isMissionTarget = in.boolean("is_mission_target");
    q.returnHomeCounter = in.integer("return_home_counter");
    q.queenObjective = in.integer("queen_objective");
    q.markedForEvolution = in.integer("marked_for_evolution");
    q.prevSystemId = in.integer("prev_system_id");
    q.arrivedAtTargetTurn = in.integer("arrived_at_target_system_in_turn");
    q.targetSystemId = in.integer("target_system_id");
    q.targetType = in.integer("target_type");
    q.health = in.number("queen_health");
    q.galaxyAttack = in.number("galaxy_attack");
}

// The strains: the queen's own, then each child (listed with the queen and
// with her strain). False when the file holds more children than a queen has.
bool readStrains(MemberReader& in, GalaxyQueen& q) {
    // Stands in for a missing strain, so that readJson still runs on an object.
    static const Json::Value emptyObject(Json::objectValue);
    const Json::Value* own = in.object("queen_strain_data");
    // The strain is created whatever the file holds, so a loaded queen never has a null one, even
    // if she was saved without.
    q.queenStrain = std::make_unique<EnemyStrain>();
    q.queenStrain->readJson(own != nullptr ? *own : emptyObject);
    const Json::Value* children = in.array("child_strain_data");
    if (children == nullptr) {
        return true;
    }
    // Checked before any child is built. One queen over the limit makes loadQueens refuse the
    // whole file.
    if (children->size() > static_cast<Json::ArrayIndex>(maxStoredChildStrains)) {
        logMessage("QUEENS FILE REFUSED: A QUEEN WITH %u CHILD STRAINS, AT MOST %d", children->size(),
                   maxStoredChildStrains);
        return false;
    }
    for (Json::ArrayIndex i = 0; i < children->size(); ++i) {
        const Json::Value& element = (*children)[i];
        if (!element.isObject()) {
            // A broken element is reported and skipped while the other children are still read;
            // the report later stops the icon clean-up.
            in.reportElementProblem("child_strain_data", i);
            continue;
        }
        auto child = std::make_unique<EnemyStrain>();
        child->readJson(element);
        // The plain pointer has to be taken before the move empties child. It stays valid because
        // only ownership passes to the queen's list, while the strain itself stays where it is in
        // memory.
        q.queenStrain->childStrains.push_back(child.get());
        q.childStrains.push_back(std::move(child));
    }
    return true;
}

// "QUEEN_ICON_<number>" with an optional "_<number>", then ".png": the names
// the icon renderer gives.
bool isGeneratedIconName(const std::string& name) {
    const std::string suffix = ".png";
    // The prefix has 11 characters and the suffix 4, so a name needs at least 16. This also keeps
    // the length subtraction below from wrapping round.
    if (name.rfind(iconPrefix, 0) != 0 || name.size() <= std::string(iconPrefix).size() + suffix.size() ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
        return false;
    }
    const std::string middle =
        name.substr(std::string(iconPrefix).size(), name.size() - std::string(iconPrefix).size() - suffix.size());
    const std::size_t underscore = middle.find('_');
    const auto digits = [](const std::string& part) {
        // An empty part fails, so a name ending in an underscore before the suffix is not
        // accepted. The cast is needed because isdigit is undefined for negative char values.
        return !part.empty() && std::all_of(part.begin(), part.end(), [](char c) {
            return std::isdigit(static_cast<unsigned char>(c)) != 0;
        });
    };
    // Only the first underscore splits the name: 9500_2 passes, while 9500_2_3 fails because its
    // second part, 2_3, is not all digits.
    return underscore == std::string::npos ? digits(middle)
                                           : digits(middle.substr(0, underscore)) && digits(middle.substr(underscore + 1));
}

// Deletes the generated icons of the player's QUEEN_ICONS folder that no
// loaded queen names; anything else there stays.
void removeUnusedIcons(const PlayerProfile& player, const std::vector<std::string>& used) {
    namespace fs = std::filesystem;
    const std::string folder = player.profileFolder() + "/QUEEN_ICONS";
    std::error_code error;
    fs::directory_iterator entries(folder, error);
    // A folder that is missing or cannot be opened leaves nothing to clean up.
    if (error) {
        return;
    }
    // An increment that fails turns the iterator into the end iterator, so an error ends the loop
    // instead of throwing.
    for (; entries != fs::directory_iterator(); entries.increment(error)) {
        const std::string name = entries->path().filename().string();
        if (name.size() < 3) {
            continue;
        }
        // Compares whole file names with extension, as the queens store them.
        if (std::find(used.begin(), used.end(), name) != used.end()) {
            logMessage("QUEEN ICON FILE IS IN USE!: %s", name.c_str());
            continue;
        }
        std::error_code kind;
        // A folder that happens to carry an icon's name is kept as well.
        if (!isGeneratedIconName(name) || !entries->is_regular_file(kind)) {
            logMessage("QUEEN ICON FOLDER ENTRY IS NO GENERATED ICON, KEPT: %s", name.c_str());
            continue;
        }
        logMessage("QUEEN ICON FILE NOT IN USE SO ERASE IT: %s", name.c_str());
        const std::string path = folder + "/" + name;
        logMessage("REMOVING GALAXY QUEEN SPRITE: %s", path.c_str());
        std::error_code removal;
        // The form with an error code does not throw, so one file that cannot be deleted does not
        // stop the rest.
        fs::remove(path, removal);
        logMessage("ERROR_CODE: %s", removal.message().c_str());
    }
}

}  // namespace

// Builds the document that loadQueens reads back, with one numbered member for each queen still
// alive.
Json::Value GalaxyData::queensDocument() const {
    Json::Value list(Json::objectValue);
    int index = 0;
    for (const GalaxyQueen* queen : queens) {
        // A dying queen, or one destroyed in battle whose death is still to come.
        if (queen->deathTime >= 0.0f || queen->hasDied()) {
            continue;
        }
        // The index moves on only for queens that are written, so the numbers have no gaps.
        list["galaxy_queen_" + std::to_string(index++)] = queenJson(*queen);
    }
    // With no living queen the result is a null value, not a root with an empty list.
    if (index == 0) {
        return Json::Value();
    }
    Json::Value root(Json::objectValue);
    root["queens"] = list;
    return root;
}

// Reads the stored queens into a local list and hands them to the galaxy only if none makes the
// file unacceptable. The systems must be loaded before this, since ids are checked against them.
// Current systems and target pointers are filled in afterwards by placeQueens.
void GalaxyData::loadQueens(PlayerProfile& player) {
    // A galaxy that already has queens is left alone, so a second call cannot double them.
    if (!queens.empty()) {
        return;
    }
    Json::Value root;
    bool noEntries = false;
    // A null list has two meanings, a file without queens or one that gave no usable list, and
    // noEntries tells them apart.
    const Json::Value* list = readEntityList(player, queensFile, "LOAD_QUEENS_FROM", "ERROR IN LOADING QUEENS FILE!",
                                             "queens", maxStoredQueens, root, noEntries);
    std::vector<std::string> used;
    if (list == nullptr) {
        // Only a file the game wrote without queens says that no icon is used.
        if (noEntries) {
            logMessage("NO GALAXY QUEEN DATA FOR THIS PLAYER!");
            removeUnusedIcons(player, used);
        }
        return;
    }
    int problems = 0;
    int32_t largestId = 0;
    int number = 0;
    std::vector<GalaxyQueen*> loaded;
    bool refused = false;
    // Member names in byte order: "galaxy_queen_10" comes before "galaxy_queen_2".
    for (const std::string& member : list->getMemberNames()) {
        const Json::Value& entry = (*list)[member];
        if (!entry.isObject()) {
            logMessage("QUEENS FILE: %s IS NOT A QUEEN", member.c_str());
            // A bad entry costs only itself; the remaining queens still load.
            ++problems;
            continue;
        }
        MemberReader in(entry, fileLabel);
        auto* queen = new GalaxyQueen();
        queen->owningGalaxy = this;
        readQueen(in, *queen);
        largestId = std::max(largestId, queen->queenId);
        // Noted as soon as it is read, so that the clean-up spares this queen's icon.
        used.push_back(queen->spriteName);
        logMessage("LOADING QUEEN: %d  POS %f %f", number++, static_cast<double>(queen->position.x),
                   static_cast<double>(queen->position.y));
        refused = !readStrains(in, *queen);
        problems += in.problems();
        // The ids are kept as they stand (the queen has no target then),
        // but a file naming systems the galaxy lacks is damaged.
        for (const int32_t id : {queen->targetSystemId, queen->prevSystemId}) {
            // -1 stands for no system and is not a problem.
            if (id != -1 && systemById(id) == nullptr) {
                logMessage("QUEENS FILE: QUEEN %d NAMES SYSTEM %d, WHICH DOES NOT EXIST", queen->queenId, id);
                ++problems;
            }
        }
        // Added even when her strains were refused, so that the clean-up below frees her with the
        // others.
        loaded.push_back(queen);
        if (refused) {
            break;
        }
    }
    // A refusal drops the queens read so far, leaves the galaxy's list empty and deletes no icons.
    if (refused) {
        for (GalaxyQueen* queen : loaded) {
            delete queen;
        }
        keepDamaged(player, queensFile);
        return;
    }
    queens = std::move(loaded);
    // New queens must not reuse a loaded id: ids 3, 12 and 7 set the counter to 13. When no id is
    // above 0 the counter stays as it is.
    if (largestId > 0) {
        GalaxyQueen::setQueenCounter(largestId + 1);
        logMessage("GALAXY QUEEN COUNTER SET TO VALUE: %d", largestId + 1);
    }
    // Smaller problems do not undo the load: the queens read stay in the galaxy, and only the file
    // is handled as damaged.
    if (problems > 0) {
        // A name that did not read would cost its icon: nothing is deleted.
        keepDamaged(player, queensFile);
        return;
    }
    // Reached only when every entry was read without a problem, so the list of used names is
    // complete.
    removeUnusedIcons(player, used);
}

}  // namespace game
