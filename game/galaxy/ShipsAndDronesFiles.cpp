// RESOURCE_SHIPS.json and DRONES.json: the resource ships on their way home
// and the drones parked in systems. Both name their systems by id and are
// read after GALAXY.glx, whose id map they look the systems up in.
#include <json/value.h>

#include <string>

#include "engine/base/Log.h"
#include "game/galaxy/GalaxyData.h"
#include "game/galaxy/GalaxyResourceShip.h"
#include "game/galaxy/GalaxyWeapon.h"
#include "game/galaxy/StarSystemData.h"
#include "game/shell/DifficultyBalance.h"
#include "game/shell/GalaxyLimits.h"
#include "game/shell/JsonIo.h"
#include "game/shell/JsonMemberReader.h"
#include "game/shell/PlayerProfile.h"

namespace game {

using engine::logMessage;

namespace {

// These names are shared by the loaders below, both to find the file and to tell keepDamaged which
// one had problems.
const char* const shipsFile = "RESOURCE_SHIPS.json";
const char* const dronesFile = "DRONES.json";

// A missing system is written as -1, a value loadResourceShips recognises: an id of -1 is not
// counted there as damage, while any other unknown id is.
int32_t idOf(const StarSystemData* system) {
    return system != nullptr ? system->systemId : -1;
}

}  // namespace

// Entry names are numbered by the ships written, not by their place in the list, so skipped ships
// leave no gap: with the second of three ships removed, the file holds resource_ship_0 and
// resource_ship_1. With nothing to write the result is a null value, not an object around an empty
// list.
Json::Value GalaxyData::resourceShipsDocument() const {
    Json::Value list(Json::objectValue);
    int index = 0;
    for (const GalaxyResourceShip* ship : resourceShips) {
        // An arrived or lost ship is gone, whether or not the map has swept it yet.
        if (ship->removed) {
            continue;
        }
        Json::Value o(Json::objectValue);
        o["current_system_id"] = idOf(ship->currentSystem);
        o["parent_system_id"] = idOf(ship->parentSystem);
        o["resource_amount"] = jsonReal(ship->resourceAmount);
        o["fuel_amount"] = jsonReal(ship->fuelAmount);
        o["pos_in_galaxy_x"] = jsonReal(ship->position.x);
        o["pos_in_galaxy_y"] = jsonReal(ship->position.y);
        list["resource_ship_" + std::to_string(index++)] = o;
    }
    if (index == 0) {
        return Json::Value();
    }
    Json::Value root(Json::objectValue);
    root["resource_ships"] = list;
    return root;
}

// The weapons list mixes drones with defence bullets, and bullets are left out of the save. As
// with the ships, numbering runs over the written entries and an empty result is a null value.
Json::Value GalaxyData::dronesDocument() const {
    Json::Value list(Json::objectValue);
    int index = 0;
    for (const GalaxyWeapon* drone : weapons) {
        if (drone->type == GalaxyObjectDefenceBullet || drone->removed) {
            continue;
        }
        Json::Value o(Json::objectValue);
        o["attack_lvl"] = jsonReal(drone->attackLevel);
        o["defense_lvl"] = jsonReal(drone->defenseLevel);
        o["lvl"] = drone->level;
        o["parent_sys_id"] = drone->parentSystemId;
        o["turns_left"] = drone->turnsLeft;
        list["drone_" + std::to_string(index++)] = o;
    }
    if (index == 0) {
        return Json::Value();
    }
    Json::Value root(Json::objectValue);
    root["DRONES"] = list;
    return root;
}

// Fills the list only while it is empty, so a second call cannot load the same ships twice. Bad
// entries do not stop the load: what can be used is kept, problems are counted, and a count above
// zero sets the file aside once at the end.
void GalaxyData::loadResourceShips(PlayerProfile& player) {
    if (!resourceShips.empty()) {
        return;
    }
    Json::Value root;
    bool noEntries = false;
    const Json::Value* list = readEntityList(player, shipsFile, "LOAD_RESOURCE_SHIPS_FROM", "ERROR IN RESOURCE SHIP FILE!",
                                             "resource_ships", maxStoredResourceShips, root, noEntries);
    if (list == nullptr) {
        if (noEntries) {
            logMessage("NO RESOURCE SHIP DATA FOR THIS PLAYER!");
        }
        return;
    }
    int problems = 0;
    // The library returns member names in string order, so resource_ship_10 is read before
    // resource_ship_2. With more than ten ships the order in memory can therefore differ from the
    // order that was saved; nothing here may rely on it.
    for (const std::string& member : list->getMemberNames()) {
        const Json::Value& entry = (*list)[member];
        if (!entry.isObject()) {
            ++problems;
            continue;
        }
        MemberReader in(entry, "RESOURCE SHIP FILE");
        auto* ship = new GalaxyResourceShip();
        ship->fuelAmount = in.number("fuel_amount");
        ship->resourceAmount = in.number("resource_amount");
        ship->position = {in.number("pos_in_galaxy_x"), in.number("pos_in_galaxy_y")};
        const int32_t currentId = in.integer("current_system_id");
        const int32_t parentId = in.integer("parent_system_id");
        // Taken after the last field is read and before the systems are checked, so field problems
        // count even for a ship that is then left out.
        problems += in.problems();
        ship->currentSystem = systemById(currentId);
        ship->parentSystem = systemById(parentId);
        // A ship cannot be placed without its current system. It is deleted at this point because
        // neither the parent's link nor the list refers to it yet; moving this test below those
        // steps would leave them with a dangling pointer.
        if (ship->currentSystem == nullptr) {
            logMessage("RESOURCE SHIP %s IS AT SYSTEM %d, WHICH DOES NOT EXIST: LEFT OUT", member.c_str(), currentId);
            problems += currentId != -1 ? 1 : 0;
            delete ship;
            continue;
        }
        // The origin is optional, unlike the current system: the ship stays in the list with a
        // null parent, and is saved again with -1.
        if (ship->parentSystem == nullptr) {
            logMessage("RESOURCE SHIP %s CAME FROM SYSTEM %d, WHICH DOES NOT EXIST", member.c_str(), parentId);
            problems += parentId != -1 ? 1 : 0;
        } else {
            // Restores the link from the system to its ship, which is not stored on its own. If
            // two entries name the same parent, both ships are kept and the system points at the
            // one read last.
            ship->parentSystem->resourceShip = ship;
        }
        resourceShips.push_back(ship);
    }
    if (problems > 0) {
        keepDamaged(player, shipsFile);
    }
}

// The empty test covers defence bullets too, since they share the list: one bullet in it is enough
// to keep the drones from loading.
void GalaxyData::loadDrones(PlayerProfile& player) {
    if (!weapons.empty()) {
        return;
    }
    Json::Value root;
    bool noEntries = false;
    const Json::Value* list = readEntityList(player, dronesFile, "LOAD_DRONES_FROM", "ERROR IN DRONE FILE!", "DRONES",
                                             maxStoredDrones, root, noEntries);
    if (list == nullptr) {
        return;
    }
    const int32_t lifetime = difficultyBalance().DRONE_LIFETIME;
    int problems = 0;
    for (const std::string& member : list->getMemberNames()) {
        const Json::Value& entry = (*list)[member];
        if (!entry.isObject()) {
            ++problems;
            continue;
        }
        MemberReader in(entry, "DRONE FILE");
        const int32_t systemId = in.integer("parent_sys_id");
        StarSystemData* system = systemById(systemId);
        // The system must be settled before the drone is created, because construction already
        // registers the drone in two lists. The reader's count is added here since the jump skips
        // the addition at the end of the loop, and unlike with ships an id of -1 counts as a
        // problem.
        if (system == nullptr) {
            logMessage("DRONE %s IS AT SYSTEM %d, WHICH DOES NOT EXIST: LEFT OUT", member.c_str(), systemId);
            problems += in.problems() + 1;
            continue;
        }
        // The constructor lists the drone with its system and in its galaxy, this one.
        auto* drone = new GalaxyWeapon(GalaxyWeaponDrone, system, system->position);
        drone->position = system->position;
        drone->attackLevel = in.number("attack_lvl");
        drone->defenseLevel = in.number("defense_lvl");
        drone->level = in.integer("lvl");
        drone->turnsLeft = in.integer("turns_left");
        drone->parentSystemId = system->systemId;
        // A loaded drone is at its system already.
        drone->dockedApproach = true;
        // A value above the lifetime is reported only: the drone keeps its stored turns, and the
        // file is not counted as damaged for it.
        if (drone->turnsLeft > lifetime) {
            logMessage("ERROR IN DRONE LIFETIME!: %d", drone->turnsLeft);
        }
        problems += in.problems();
    }
    if (problems > 0) {
        keepDamaged(player, dronesFile);
    }
}

}  // namespace game
