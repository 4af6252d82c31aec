/*
 * Converts one star system between its in-memory form and its JSON object, with one function for
 * each direction. Both functions spell out the keys by hand, so a key changed on one side has to
 * change on the other as well. Links to neighbours are written as system ids, and reading hands
 * those ids back to the caller instead of setting pointers. Problems met while reading are counted
 * and the reading carries on, so the caller has to look at the returned result before it uses the
 * system. The extent is never stored: it is worked out again once the planets have been read.
 */
#include "game/galaxy/StarSystemJson.h"

#include <json/value.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/base/Log.h"
#include "game/galaxy/StarSystemData.h"
#include "game/shell/JsonIo.h"
#include "game/shell/JsonMemberReader.h"

namespace game {

using engine::logMessage;

namespace {

// 1.5 times the farthest planet's distance from the sun (moons do not count),
// and "map_size" 1.5 times that, truncated; a size beyond the integer range
// stops at its end.
void recomputeExtent(StarSystemData& system) {
    // Starting at 0 means a system without planets gets an extent and a map size of 0. With a
    // single planet at (3000, 4000) the distance is 5000, the extent 7500 and the map size 11250.
    float farthest = 0.0f;
    for (const PlanetData& planet : system.planets) {
        farthest = std::max(farthest, std::hypot(planet.position.x, planet.position.y));
    }
    system.extent = farthest * 1.5f;
    // Worked out in double because a float cannot hold the largest int32_t exactly, which would
    // blur the comparison below.
    const double size = static_cast<double>(system.extent) * 1.5;
    constexpr double largest = std::numeric_limits<int32_t>::max();
    // The comparison has to come before the cast, since converting a double outside the int32_t
    // range is undefined behaviour. An infinite size also ends at the maximum.
    system.mapSize = size < largest ? static_cast<int32_t>(size) : std::numeric_limits<int32_t>::max();
}

}  // namespace

// The members of a Json::Value object are kept sorted by key, so the order of the assignments here
// does not set the order in the file.
Json::Value starSystemJson(const StarSystemData& s) {
    Json::Value o(Json::objectValue);
    o["system_id"] = s.systemId;
    o["pos_in_galaxy_x"] = jsonReal(s.position.x);
    o["pos_in_galaxy_y"] = jsonReal(s.position.y);
    writeBodyColour(o, "sun_color", s.sunColour);
    // Taken from the list itself, so it agrees with the planet objects written at the end. The
    // cast picks one integer constructor of Json::Value, which a plain size_t can leave ambiguous.
    o["num_of_planets"] = static_cast<Json::UInt>(s.planets.size());
    o["system_name"] = s.name;
    o["sun_radius"] = jsonReal(s.sunRadius);
    // Reading replaces this value with one derived from the planets, so editing it in a file does
    // not change the loaded system.
    o["map_size"] = s.mapSize;
    o["system_size_scaler"] = jsonReal(s.sizeScaler);
    // Writes the field as it stands; the list of queens is not consulted here.
    o["num_of_queens"] = s.storedQueenCount;
    o["center_of_action_x"] = jsonReal(s.centreOfAction.x);
    o["center_of_action_y"] = jsonReal(s.centreOfAction.y);
    o["poi_priority"] = s.poiPriority;
    // The odd spelling is part of the file format and the reader uses the same one, as it does for
    // "hive_strenght". Correcting it on one side only would make the field read as missing.
    o["last_time_systm_vas_visited_by_queen"] = s.lastQueenVisitTurn;
    o["has_warp_gate"] = s.hasWarpGate;
    o["conquer_state"] = s.conquerState;
    o["fortification_type"] = s.fortificationType;
    o["poi_queens_alive"] = s.poiQueensAlive;
    o["poi_queens_max_current"] = s.poiQueensMaxCurrent;
    o["defense_state"] = jsonReal(s.defenseState);
    o["attack_state"] = jsonReal(s.attackState);
    o["extraction_state"] = jsonReal(s.extractionState);
    o["system_fort_lvl"] = s.fortLevel;
    o["prev_hive_queen_created_turn"] = s.prevHiveQueenCreatedTurn;
    o["upgrade_used_for_this_turn"] = s.upgradeUsedThisTurn;
    o["plut_prod_rate"] = jsonReal(s.plutoniumProductionRate);
    o["metal_prod_rate"] = jsonReal(s.metalProductionRate);
    o["metal_produced"] = jsonReal(s.metalProduced);
    o["metal_cap"] = jsonReal(s.metalCap);
    o["max_metal_extraction"] = jsonReal(s.maxMetalExtraction);
    o["max_fuel_extraction"] = jsonReal(s.maxFuelExtraction);
    o["turns_left_before_enemy_capture"] = s.turnsLeftBeforeEnemyCapture;
    o["sys_visited"] = s.visited;
    o["sys_fow_visited"] = s.fogVisited;
    o["visit_state"] = s.visitState;
    o["create_queens"] = s.createQueens;
    o["is_end_system"] = s.isEndSystem;
    o["is_start_system"] = s.isStartSystem;
    o["is_mission_target"] = s.isMissionTarget;
    o["poi_reward_fuel"] = s.poiRewardFuel;
    o["poi_reward_metal"] = s.poiRewardMetal;
    o["poi_reward_parts"] = s.poiRewardParts;
    o["poi_reward_xp"] = s.poiRewardXp;
    o["poi_reward_collected"] = s.poiRewardCollected;
    o["poi_reward_part_id"] = s.poiRewardPartId;
    o["hive_strenght"] = jsonReal(s.hiveStrength);
    o["prev_turn_queens_created"] = s.prevTurnQueensCreated;
    o["visit_reward_metal"] = s.visitRewardMetal;
    o["visit_reward_plutonium"] = s.visitRewardPlutonium;
    o["emp_state"] = s.empState;
    o["max_number_of_queens"] = s.maxNumberOfQueens;
    o["background_color_id"] = s.backgroundColourId;
    o["hive_type"] = s.hiveType;
    o["hive_lvl"] = s.hiveLevel;
    if (!s.hiveQueenTypes.empty()) {
        Json::Value types(Json::arrayValue);
        for (int32_t type : s.hiveQueenTypes) {
            types.append(type);
        }
        o["hive_queen_types"] = std::move(types);
    }
    // Pointers mean nothing in a file, so each neighbour is stored by its id. The list must not
    // hold a null pointer, because every entry is dereferenced.
    if (!s.neighbours.empty()) {
        Json::Value ids(Json::arrayValue);
        for (const StarSystemData* neighbour : s.neighbours) {
            ids.append(neighbour->systemId);
        }
        o["neighbour_systems"] = std::move(ids);
    }
    // The points are flattened into one list of alternating x and y: (1, 2) and (3, 4) become [1,
    // 2, 3, 4].
    if (!s.protectionPoints.empty()) {
        Json::Value points(Json::arrayValue);
        for (const engine::Point& p : s.protectionPoints) {
            points.append(jsonReal(p.x));
            points.append(jsonReal(p.y));
        }
        o["protection_points"] = std::move(points);
    }
    o["planet_protection_time"] = s.planetProtectionTime;
    // Each planet writes itself into the system's own object, and its place in the list is the
    // index it is given.
    for (std::size_t j = 0; j < s.planets.size(); ++j) {
        s.planets[j].writeJson(o, static_cast<int>(j));
    }
    return o;
}

// Expects a freshly made system: the queen types and protection points are appended without
// clearing the lists first, so a system read twice would hold them twice. The neighbour list of
// the system is left alone.
StarSystemReadResult readStarSystemJson(const Json::Value& object, StarSystemData& s) {
    StarSystemReadResult result;
    MemberReader in(object, "GALAXY FILE");
    s.systemId = in.integer("system_id");
    s.position = {in.number("pos_in_galaxy_x"), in.number("pos_in_galaxy_y")};
    s.sunColour = readBodyColour(in, "sun_color");
    s.name = in.text("system_name");
    s.sunRadius = in.number("sun_radius");
    // Only a passing value, as recomputeExtent overwrites it near the end.
    s.mapSize = in.integer("map_size");
    s.sizeScaler = in.number("system_size_scaler");
    s.storedQueenCount = in.integer("num_of_queens");
    s.centreOfAction = {in.number("center_of_action_x"), in.number("center_of_action_y")};
    s.poiPriority = in.integer("poi_priority");
    s.lastQueenVisitTurn = in.integer("last_time_systm_vas_visited_by_queen");
    s.hasWarpGate = in.boolean("has_warp_gate");
    s.conquerState = in.integer("conquer_state");
    s.fortificationType = in.integer("fortification_type");
    s.poiQueensAlive = in.integer("poi_queens_alive");
    s.poiQueensMaxCurrent = in.integer("poi_queens_max_current");
    s.defenseState = in.number("defense_state");
    s.attackState = in.number("attack_state");
    s.extractionState = in.number("extraction_state");
    s.fortLevel = in.integer("system_fort_lvl");
    s.prevHiveQueenCreatedTurn = in.integer("prev_hive_queen_created_turn");
    s.upgradeUsedThisTurn = in.boolean("upgrade_used_for_this_turn");
    s.plutoniumProductionRate = in.number("plut_prod_rate");
    s.metalProductionRate = in.number("metal_prod_rate");
    s.metalProduced = in.number("metal_produced");
    s.metalCap = in.number("metal_cap");
    s.maxMetalExtraction = in.number("max_metal_extraction");
    s.maxFuelExtraction = in.number("max_fuel_extraction");
    if (s.extractionState > 0.0f) {
        logMessage("LOADED EXTRACTION STATE: %f  MAX_METAL_EXTRACTION: %f", static_cast<double>(s.extractionState),
                   static_cast<double>(s.maxMetalExtraction));
    }
    s.turnsLeftBeforeEnemyCapture = in.integer("turns_left_before_enemy_capture");
    s.visited = in.boolean("sys_visited");
    s.fogVisited = in.boolean("sys_fow_visited");
    s.visitState = in.integer("visit_state");
    s.createQueens = in.integer("create_queens");
    s.isEndSystem = in.boolean("is_end_system");
    s.isStartSystem = in.boolean("is_start_system");
    // Mission targets come back from the player file's mission.
    s.isMissionTarget = -1;
    s.poiRewardFuel = in.integer("poi_reward_fuel");
    s.poiRewardMetal = in.integer("poi_reward_metal");
    s.poiRewardParts = in.integer("poi_reward_parts");
    s.poiRewardXp = in.integer("poi_reward_xp");
    s.poiRewardCollected = in.boolean("poi_reward_collected");
    s.poiRewardPartId = in.integer("poi_reward_part_id");
    s.hiveStrength = in.number("hive_strenght");
    s.prevTurnQueensCreated = in.integer("prev_turn_queens_created");
    s.visitRewardMetal = in.integer("visit_reward_metal");
    s.visitRewardPlutonium = in.integer("visit_reward_plutonium");
    s.empState = in.integer("emp_state");
    s.maxNumberOfQueens = in.integer("max_number_of_queens");
    s.backgroundColourId = in.integer("background_color_id");
    s.hiveType = in.integer("hive_type");
    s.hiveLevel = in.integer("hive_lvl");
    if (const Json::Value* types = in.array("hive_queen_types")) {
        for (Json::ArrayIndex i = 0; i < types->size(); ++i) {
            // Whatever the conversion yields is pushed, so the list keeps the length it has in the
            // file. The neighbour ids below are treated differently.
            const int32_t type = in.element<int32_t>(types, "hive_queen_types", i, 0, convertJsonInt);
            logMessage("LOADING SUPPORTED QUEEN TYPE FOR HIVE: %d", type);
            s.hiveQueenTypes.push_back(type);
        }
    }
    if (const Json::Value* ids = in.array("neighbour_systems")) {
        for (Json::ArrayIndex i = 0; i < ids->size(); ++i) {
            int32_t id = 0;
            if (convertJsonInt((*ids)[i], id)) {
                result.neighbourIds.push_back(id);
            } else {
                in.reportElementProblem("neighbour_systems", i);
            }
        }
    }
    if (const Json::Value* points = in.array("protection_points")) {
        // Undoes the flattening of the writer two values at a time: [1, 2, 3] gives (1, 2) and (3,
        // 0).
        for (Json::ArrayIndex i = 0; i < points->size(); i += 2) {
            // An odd last value pairs with 0.
            const float x = in.element<float>(points, "protection_points", i, 0.0f, convertJsonFloat);
            const float y = in.element<float>(points, "protection_points", i + 1, 0.0f, convertJsonFloat);
            s.protectionPoints.emplace_back(x, y);
        }
    }
    s.planetProtectionTime = in.integer("planet_protection_time");
    // Takes the whole object, since the planets are members of it, and reports straight into the
    // result. A refusal does not stop the reading here; it is up to the caller to act on it.
    s.planets = readPlanetList(object, &result.problems, &result.refused);
    // Has to follow both the planets, which it measures, and the read of "map_size", which it
    // replaces.
    recomputeExtent(s);
    // Added and not assigned, because the planets may already have put their own problems into the
    // count. It comes after the last read through the reader so that none is left out.
    result.problems += in.problems();
    return result;
}

}  // namespace game
