/*
 * Writes a player profile to its JSON file and reads it back. document() copies the profile into
 * one "player" object and save() writes it; load() parses the file, reads the members through a
 * MemberReader and fills the profile. The key strings are the contract between the two directions.
 * Some state lies outside the profile: difficultyRamp is saved and loaded along with it, and the
 * clock can be replaced. load() sets damagedFileUnkept_ when a file that read badly could not be
 * copied aside, and save() then refuses to overwrite it.
 */
#include "game/shell/PlayerFile.h"

#include <json/value.h>

#include <ctime>

#include "engine/base/Log.h"
#include "engine/platform/GamePath.h"
#include "engine/platform/SafeFile.h"
#include "game/shell/BalanceReader.h"
#include "game/shell/ColorSchemeTable.h"
#include "game/shell/DamagedFile.h"
#include "game/shell/DifficultyBalance.h"
#include "game/shell/GameModes.h"
#include "game/shell/GameState.h"
#include "game/shell/JsonIo.h"
#include "game/shell/JsonMemberReader.h"
#include "game/shell/PlayerName.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/ProfileFolders.h"
#include "game/shell/ProfileServices.h"

namespace game {

using engine::logMessage;
using engine::logMessageToFile;

namespace {

// Holds the replacement clock; empty means system time. A static inside the function is built on
// first use, so setClock() also works while other statics are being initialised.
std::function<int64_t()>& clockStorage() {
    static std::function<int64_t()> clock;
    return clock;
}

// A replacement clock has to count seconds since the epoch like std::time, because document()
// passes the value to localtime_r.
int64_t now() {
    if (clockStorage()) {
        return clockStorage()();
    }
    return static_cast<int64_t>(std::time(nullptr));
}

// The keys of the part scores, tutorial flags, help slides and statistics,
// in the profile's array order.
const char* const scoreKeys[partScoreCount] = {
    "small_engine_score",     "medium_engine_score",   "large_engine_score",  "small_reactor_score",
    "medium_reactor_score",   "large_reactor_score",   "medium_shield_score", "small_artillery_score",
    "medium_artillery_score", "large_artillery_score", "medium_laser_score",  "large_laser_score",
    "medium_missile_score",   "large_missile_score",
};

// Position i belongs to statistics[i] on saving and on loading alike, so reordering the keys would
// move stored values to other statistics. A count raised without a new key would leave a null
// pointer at the end.
const char* const statisticKeys[profileStatisticCount] = {
    "STATS_QUEEN_KILL_COUNT",  "STATS_ENEMY_KILL_COUNT",  "STATS_CAPTURED_SYSTEM_COUNT",
    "STATS_LOST_SYSTEM_COUNT", "STATS_NUMBER_OF_BATTLES", "STATS_RESOURCES_COLLECTED",
    "STATS_FUEL_COLLECTED",    "STATS_RANK_POINTS_TOTAL", "STATS_RESEARCH_POINTS_TOTAL",
    "STATS_PARTS_RESEARCHED",  "STATS_SHIPS_BUILT",       "STATS_GAME_TIME",
};

// These spellings are the file format, odd ones included: a changed key would not be found in
// files already written, and its flag would read as false.
const char* const tutorialKeys[tutorialFlagCount] = {
    "tutorial_tip_fortify_system_shown",      "tutorial_tip_researcyh_parts_shown",
    "tutorial_tip_spend_rank_points_shown",   "tutorial_tip_expand_fleet_shown",
    "tutorial_tip_launch_drones_shown",       "tutorial_tip_part_count_increase_shown",
    "tutorial_objectives_design_mothership",  "tutorial_objectives_build_mothership",
    "tutorial_objectives_fly_to_system",      "tutorial_objectives_build_extractor_fort",
    "tutorial_objectives_build_defense_fort", "tutorial_objectives_launch_drone",
    "tutorial_objectives_build_destroyer",    "tutorial_objectives_reserach_part",
};

const char* const helpSlideKeys[helpSlideFlagCount] = {
    "help_slides_shown_in_galaxy",
    "help_slides_shown_in_waves",
    "help_slides_shown_in_battle",
};

// A design file name from the file, or "-" (a problem) when it is not a plain base name.
std::string checkedShipFileName(MemberReader& reader, const char* key, std::string name) {
    // An empty name passes unreported, because that is also what a missing member reads as. The
    // report counts toward the problems for which load() keeps a copy of the file.
    if (!name.empty() && !isSafeShipFileName(name)) {
        reader.reportProblem(key);
        return "-";
    }
    return name;
}

// Appends to what the list already holds. An element that is null or cannot be read goes in as 0,
// so later ones keep their positions; a missing or wrongly typed member adds nothing.
void appendIntegers(MemberReader& reader, const char* key, std::vector<int32_t>& list) {
    const Json::Value* values = reader.array(key);
    for (Json::ArrayIndex i = 0; values != nullptr && i < values->size(); ++i) {
        list.push_back(reader.element<int32_t>(values, key, i, 0, convertJsonInt));
    }
}

// The message hook may be unset; the text is then dropped and saving goes on as usual.
void showOnGalaxyMap(const char* text) {
    if (const auto& show = profileServices().galaxyViewMessage) {
        show(text, 3.0f, -1);
    }
}

// The arguments are variadic, so a format passed here must take exactly these eight in this order:
// %d %s %f %d %d %d %f %s.
void logSlot(const char* format, const FleetSlot& slot) {
    logMessage(format, slot.slotNumber, slot.shipFileName.c_str(), static_cast<double>(slot.healthRatio),
               slot.open ? 1 : 0, slot.buildStartTurn, slot.buildDuration, static_cast<double>(slot.buildCost),
               slot.shipIdString.c_str());
}

}  // namespace

std::string PlayerFile::path(const std::string& playerName) {
    return profilePlayerFilePath(playerName);
}

int64_t PlayerFile::timeStamp() {
    return now();
}

// An empty function brings back the system time. One clock serves all profiles.
void PlayerFile::setClock(std::function<int64_t()> clock) {
    clockStorage() = std::move(clock);
}

// Builds the whole tree in memory and writes no file. The profile is not const because its
// frigateStates are emptied on the way. A field added here also needs a read in load() under the
// same key to survive a restart.
Json::Value PlayerFile::document(PlayerProfile& profile, int64_t timeStamp) {
    Json::Value player(Json::objectValue);
    player["name"] = profile.name;
    player["seed"] = profile.seed;
    // The cast names the 64-bit type of the library. Where int64_t is a different type of the same
    // size, the plain value would be ambiguous between the numeric constructors.
    player["time_stamp"] = Json::Value(static_cast<Json::Int64>(timeStamp));
    {
        const auto seconds = static_cast<std::time_t>(timeStamp);
        std::tm local{};
        // The file keeps the number; the readable local time is for the log only. The text starts
        // empty so that a failed conversion logs an empty string and not uninitialised bytes.
        char text[256] = "";
        if (localtime_r(&seconds, &local) != nullptr) {
            std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
        }
        logMessage("SAVE TIME: %s", text);
    }
    player["mother_ship_created"] = profile.motherShipCreated;
    player["current_ship_name"] = profile.currentShipName;
    player["pos_in_galaxy_x"] = jsonReal(profile.galaxyPosition.x);
    player["pos_in_galaxy_y"] = jsonReal(profile.galaxyPosition.y);
    player["galaxy_created"] = profile.galaxyCreated;
    player["color_scheme_id"] = profile.colorSchemeId;
    player["current_mission_type"] = profile.currentMissionType;
    player["arrival_turn_num"] = profile.arrivalTurn;
    player["SHIP_SLOTS_OPEN"] = profile.shipSlotsOpen;
    player["rank_points_to_use"] = profile.rankPoints;
    player["player_rank"] = profile.playerRank;
    player["xp_cap"] = jsonReal(profile.xpCap);
    player["xp_progress"] = jsonReal(profile.xpProgress);
    player["fuel_amount"] = jsonReal(profile.fuelAmount);
    player["resource_amount"] = jsonReal(profile.resourceAmount);
    player["research_point_amount"] = jsonReal(profile.researchPoints);
    player["drone_lvl"] = profile.droneLevel;
    player["resource_target_for_survival_victory"] = profile.survivalResourceTarget;
    player["resources_left_in_home_system"] = jsonReal(profile.homeSystemResources);
    player["nuke_used"] = profile.nukeUsed;
    player["drone_used"] = profile.droneUsed;
    player["emp_used"] = profile.empUsed;
    player["endless_mode"] = profile.endlessMode;
    player["wave_count"] = profile.waveCount;
    // Research won in a waves battle, handed out on the next galaxy turn.
    player["pending_research"] = jsonReal(profile.pendingResearch);
    player["PREV_SYSTEM_ID"] = profile.previousSystemId;
    player["SHOW_BATTLE_PROMPT"] = profile.showBattlePrompt;
    player["PLAYER_FIRST_CREATED"] = profile.firstCreated;
    player["PART_ID_WHEN_TECH_TREE_CREATED"] = profile.partIdWhenTechTreeCreated;
    // Assigning an array value first makes an empty list come out as []. The reference points into
    // player, so the appends below land in the tree without a further assignment.
    Json::Value& designed = player["ships_designed"] = Json::Value(Json::arrayValue);
    for (int32_t id : profile.shipsDesigned) {
        designed.append(id);
    }
    Json::Value& motherDesigned = player["mother_ships_designed"] = Json::Value(Json::arrayValue);
    for (int32_t id : profile.motherShipsDesigned) {
        motherDesigned.append(id);
    }
    for (int i = 0; i < partScoreCount; ++i) {
        player[scoreKeys[i]] = jsonReal(profile.partScores[static_cast<std::size_t>(i)]);
    }
    // difficultyRamp is no profile member: the value in force now is stored, and load() replaces
    // that shared value.
    player["difficulty"] = jsonReal(difficultyRamp);
    player["mission_counter"] = profile.missionCounter;
    player["frigate_hull_lvl"] = profile.frigateHullLevel;
    player["mother_hull_lvl"] = profile.motherHullLevel;
    player["tech_tree_progress"] = profile.techTreeProgress;
    for (int i = 0; i < profileStatisticCount; ++i) {
        player[statisticKeys[i]] = jsonReal(profile.statistics[static_cast<std::size_t>(i)]);
    }
    player["PART_COUNT_LIMIT_MOTHER"] = profile.partCountLimitMother;
    player["PART_COUNT_LIMIT_FRIGATE"] = profile.partCountLimitFrigate;
    for (int i = 0; i < tutorialFlagCount; ++i) {
        player[tutorialKeys[i]] = profile.tutorialFlags[static_cast<std::size_t>(i)];
    }
    for (int i = 0; i < helpSlideFlagCount; ++i) {
        player[helpSlideKeys[i]] = profile.helpSlidesShown[static_cast<std::size_t>(i)];
    }

    // The fleet is stored as eight parallel arrays: index i of each describes the same slot. Slots
    // 0 and 2 give fleet_slot_num [0, 2], and index 1 of the other seven belongs to slot 2. An
    // append left out for one slot would shift the later slots' values in that array.
    Json::Value fileNames(Json::arrayValue), ratios(Json::arrayValue), open(Json::arrayValue);
    Json::Value starts(Json::arrayValue), durations(Json::arrayValue), costs(Json::arrayValue);
    Json::Value numbers(Json::arrayValue), idStrings(Json::arrayValue);
    for (const auto& [number, slot] : profile.fleetSlots) {
        // Skipped before the first append, so that the arrays stay equally long.
        if (slot.slotNumber < 0) {
            continue;
        }
        fileNames.append(slot.shipFileName);
        ratios.append(jsonReal(slot.healthRatio));
        open.append(slot.open);
        starts.append(slot.buildStartTurn);
        durations.append(slot.buildDuration);
        costs.append(jsonReal(slot.buildCost));
        numbers.append(slot.slotNumber);
        idStrings.append(slot.shipIdString);
        logSlot("SAVED SHIP STATE SLOT: %d  FILE: %s HEALTH: %f OPEN: %d STAR: %d DURATION: %d COST: %f ID_STRING: %s",
                slot);
    }
    player["fleet_slot_file_names"] = fileNames;
    player["fleet_slot_build_ratios"] = ratios;
    player["fleet_slot_open"] = open;
    player["fleet_slot_build_start"] = starts;
    player["fleet_slot_build_duration"] = durations;
    player["fleet_slot_build_cost"] = costs;
    player["fleet_slot_num"] = numbers;
    player["fleet_slot_ship_id_strings"] = idStrings;
    // Emptied for each document built, even when writing the file fails afterwards; a save()
    // refused before document() leaves it alone.
    profile.frigateStates.clear();

    player["turn_count"] = profile.turnCount;
    player["turn_cap"] = profile.turnCap;
    player["max_at_once"] = profile.maxAtOnce;
    player["ship_construct_speed"] = jsonReal(profile.shipConstructSpeed);
    player["max_fortified_sys"] = profile.maxFortifiedSystems;
    player["ms_max_size_vert"] = profile.motherShipMaxHeight;
    player["ms_max_size_horz"] = profile.motherShipMaxWidth;
    player["frigate_max_size_vert"] = profile.frigateMaxHeight;
    player["frigate_max_size_horz"] = profile.frigateMaxWidth;
    player["resource_cap"] = profile.resourceCap;
    player["fuel_cap"] = profile.fuelCap;
    player["upgrade_lvl_fuel"] = profile.upgradeLevelFuel;
    player["upgrade_lvl_resource"] = profile.upgradeLevelResource;
    player["upgrade_lvl_fleet_size"] = profile.upgradeLevelFleetSize;
    player["upgrade_lvl_mothership_size"] = profile.upgradeLevelMotherShipSize;
    player["upgrade_lvl_frigate_size"] = profile.upgradeLevelFrigateSize;
    player["upgrade_lvl_build_speed"] = profile.upgradeLevelBuildSpeed;
    player["upgrade_lvl_fortified"] = profile.upgradeLevelFortified;
    player["upgrade_lvl_drone_cap"] = profile.upgradeLevelDroneCap;
    player["game_complete"] = profile.gameComplete;
    player["game_failed"] = profile.gameFailed;
    player["game_mode"] = profile.gameMode;
    player["difficulty_factor"] = jsonReal(profile.difficultyFactor);
    player["GAME_VERSION"] = GameState::instance().versionString;
    Json::Value& hull = player["hull_segments"] = Json::Value(Json::arrayValue);
    for (float segment : profile.hullSegments) {
        hull.append(jsonReal(segment));
    }
    player["number_of_queens_created"] = profile.queensCreated;

    // Only the first mission of the list is stored. With no mission the member is left out, and
    // load() then adds none.
    if (!profile.missions.empty()) {
        const GalaxyMission& mission = profile.missions.front();
        Json::Value record(Json::objectValue);
        record["MISSION_TYPE"] = mission.missionType;
        record["HAS_PATH"] = mission.hasPath;
        record["MISSION_QUEEN_ID"] = mission.queenId;
        record["MISSION_DURATION"] = mission.duration;
        record["REWARD_METAL"] = mission.rewardMetal;
        record["REWARD_XP"] = mission.rewardXp;
        record["REWARD_FUEL"] = mission.rewardFuel;
        record["MISSION_DESCRIPTION"] = mission.description;
        record["ACCEPTED"] = mission.accepted;
        // With a target system the position comes from the service, or from the mission when no
        // service is set. Without a target both keys are left out and read back as 0.
        if (mission.targetSystem != nullptr) {
            const auto& position = profileServices().starSystemPosition;
            const engine::Point at = position ? position(mission.targetSystem) : mission.position;
            record["MISSION_POS_X"] = jsonReal(at.x);
            record["MISSION_POS_Y"] = jsonReal(at.y);
        }
        record["START_TURN"] = mission.startTurn;
        player["mission"] = record;
    }

    Json::Value root(Json::objectValue);
    root["player"] = player;
    return root;
}

// Returns true only after the file was written. The checks run before document(), so a refused
// save changes neither the file nor the profile. The first refusal is only logged; the later
// failures also show a message on the galaxy map.
bool PlayerFile::save(PlayerProfile& profile) {
    if (!profile.storageUsable_) {
        logMessage("PLAYER FILE NOT SAVED: THE PLAYER NAME OR FOLDER IS NOT USABLE");
        return false;
    }
    const std::string file = path(profile.name);
    // The file on disk then holds the only copy of data that did not read cleanly, and writing
    // would destroy it.
    if (profile.damagedFileUnkept_) {
        logMessage("PLAYER FILE NOT SAVED: THE DAMAGED FILE COULD NOT BE KEPT: %s", file.c_str());
        showOnGalaxyMap("game could not be saved!");
        return false;
    }
    const Json::Value root = document(profile, now());
    if (!writeJsonFile(file, root)) {
        logMessage("ERROR IN SAVING PLAYER FILE: %s", file.c_str());
        showOnGalaxyMap("game could not be saved!");
        return false;
    }
    showOnGalaxyMap("game saved!");
    return true;
}

// Returns false for an invalid name or a file without a usable "player" object; the stored fields
// of the profile are then left as they were. Single bad members do not fail the load. The lists
// are appended to and the fleet slots added to the map, so entries the profile already holds stay
// in it; pass a fresh profile for an exact picture of the file.
bool PlayerFile::load(PlayerProfile& profile, const std::string& playerName) {
    // Checked before the name becomes part of a path. displayedResources is filled on each way
    // out, here from the amount the profile already had.
    if (!isValidPlayerName(playerName)) {
        logMessage("PLAYER FILE NOT LOADED: THE PLAYER NAME IS NOT VALID");
        profile.displayedResources.fill(truncateToInt(profile.resourceAmount));
        return false;
    }
    const std::string file = path(playerName);
    // Tells an absent file from a broken one: only a file that is there is logged as damaged and
    // copied aside.
    bool exists = false;
    const std::string text = readWholeFile(file, exists);
    logMessage("player_load_path: %s", file.c_str());

    Json::Value root;
    std::string errors;
    const bool parsed = parseJson(text, root, &errors);
    // find() takes the key as a begin and an end pointer; sizeof counts the terminator, so 7 - 1 =
    // 6 characters are compared. Unlike operator[], it adds no member when the key is absent, and
    // it is meant for objects, hence the isObject() test before it.
    static const char playerKey[] = "player";
    const Json::Value* playerValue =
        parsed && root.isObject() ? root.find(playerKey, playerKey + sizeof playerKey - 1) : nullptr;
    if (playerValue == nullptr || !playerValue->isObject()) {
        logMessage("ERROR IN LOADING PLAYER FILE!");
        if (exists) {
            logMessage("PLAYER FILE IS DAMAGED: %s", parsed ? "NO \"player\" OBJECT" : errors.c_str());
            profile.damagedFileUnkept_ = !keepDamagedCopy(file, "PLAYER FILE");
        }
        profile.displayedResources.fill(truncateToInt(profile.resourceAmount));
        return false;
    }

    // The reader keeps a reference into root, which therefore has to stay alive and unchanged
    // until the last read below. Calls without a fallback give 0, false or an empty text for a
    // missing member.
    MemberReader in(*playerValue);
    if (in.present("name")) {
        const std::string storedName = in.text("name", playerName);
        if (storedName != playerName) {
            logMessage("PLAYER FILE NAME \"%s\" DIFFERS FROM ITS FOLDER \"%s\": THE FOLDER NAME IS KEPT",
                       storedName.c_str(), playerName.c_str());
        }
    }
    // save() builds its path from this name, so taking the stored one would send the next save to
    // another path.
    profile.name = playerName;
    profile.seed = in.integer("seed");
    profile.galaxyCreated = in.boolean("galaxy_created");
    profile.motherShipCreated = in.boolean("mother_ship_created");
    profile.currentShipName = checkedShipFileName(in, "current_ship_name", in.text("current_ship_name"));
    profile.galaxyPosition.y = in.number("pos_in_galaxy_y");
    profile.galaxyPosition.x = in.number("pos_in_galaxy_x");
    profile.colorSchemeId = in.integer("color_scheme_id");
    logMessage("LOADED PLAYER WITH COLOR SCHEME: %d", profile.colorSchemeId);
    profile.currentMissionType = in.integer("current_mission_type");
    profile.arrivalTurn = in.integer("arrival_turn_num");
    profile.queensCreated = in.integer("number_of_queens_created");
    difficultyRamp = in.number("difficulty");
    profile.missionCounter = in.integer("mission_counter");
    profile.rankPoints = in.integer("rank_points_to_use");
    profile.playerRank = in.integer("player_rank");
    profile.xpCap = in.number("xp_cap");
    profile.xpProgress = in.number("xp_progress");
    profile.fuelAmount = in.number("fuel_amount");
    profile.resourceAmount = in.number("resource_amount");
    profile.researchPoints = in.number("research_point_amount");
    profile.techTreeProgress = in.integer("tech_tree_progress");
    profile.survivalResourceTarget = in.integer("resource_target_for_survival_victory");
    profile.homeSystemResources = in.number("resources_left_in_home_system");
    profile.frigateHullLevel = in.integer("frigate_hull_lvl");
    profile.motherHullLevel = in.integer("mother_hull_lvl");
    profile.nukeUsed = in.boolean("nuke_used");
    profile.droneUsed = in.boolean("drone_used");
    profile.empUsed = in.boolean("emp_used");
    profile.droneLevel = in.integer("drone_lvl");
    profile.previousSystemId = in.integer("PREV_SYSTEM_ID");

    // A missing member ends as false on either path; the branch only separates the log lines.
    if (!in.present("endless_mode")) {
        logMessageToFile("PALYER FILE HAS NO ENDLESS STATE!");
        profile.endlessMode = false;
    } else {
        profile.endlessMode = in.boolean("endless_mode");
        logMessageToFile("LOADED PLAYER ENDLESS MODE SET TO: %d", profile.endlessMode ? 1 : 0);
    }

    profile.showBattlePrompt = in.boolean("SHOW_BATTLE_PROMPT");
    profile.waveCount = in.integer("wave_count");
    // Files from before it was kept read as nothing pending.
    profile.pendingResearch = in.number("pending_research");
    profile.gameComplete = in.boolean("game_complete");
    profile.gameFailed = in.boolean("game_failed");
    profile.gameMode = in.integer("game_mode");
    profile.difficultyFactor = in.number("difficulty_factor");
    profile.firstCreated = in.boolean("PLAYER_FIRST_CREATED");
    profile.partIdWhenTechTreeCreated = in.integer("PART_ID_WHEN_TECH_TREE_CREATED");
    logMessage("LOADED PLAYER WITH GAME_COMPLETE: %d GAME_FAILED: %d GAME_MODE: %d  DIFFICULTY: %f",
               profile.gameComplete ? 1 : 0, profile.gameFailed ? 1 : 0, profile.gameMode,
               static_cast<double>(profile.difficultyFactor));
    // Only the id is stored, so the scheme is looked up again here; colorSchemeId must already
    // have been read.
    profile.colorScheme = ColorSchemeTable::build()[profile.colorSchemeId];

    for (int i = 0; i < partScoreCount; ++i) {
        float& score = profile.partScores[static_cast<std::size_t>(i)];
        // The fallback is the score already in the profile, not 0, so a score missing from the
        // file keeps its starting value.
        score = in.number(scoreKeys[i], score);
    }
    appendIntegers(in, "ships_designed", profile.shipsDesigned);

    // fleet_slot_num decides how many slots are read; the other arrays may be missing or shorter.
    // With numbers [0, 1] and costs [5.0], slot 1 gets cost 0.0 and its other values as stored.
    const Json::Value* numbers = in.array("fleet_slot_num");
    const Json::Value* fileNames = in.array("fleet_slot_file_names");
    const Json::Value* ratios = in.array("fleet_slot_build_ratios");
    const Json::Value* open = in.array("fleet_slot_open");
    const Json::Value* starts = in.array("fleet_slot_build_start");
    const Json::Value* durations = in.array("fleet_slot_build_duration");
    const Json::Value* costs = in.array("fleet_slot_build_cost");
    const Json::Value* idStrings = in.array("fleet_slot_ship_id_strings");
    for (Json::ArrayIndex i = 0; numbers != nullptr && i < numbers->size(); ++i) {
        FleetSlot slot;
        // A slot number that cannot be read is left out, like a negative one.
        slot.slotNumber = in.element<int32_t>(numbers, "fleet_slot_num", i, -1, convertJsonInt);
        // The rest of a skipped entry is not read, so bad values in it are not counted as
        // problems.
        if (slot.slotNumber < 0) {
            continue;
        }
        slot.shipFileName =
            checkedShipFileName(in, "fleet_slot_file_names",
                                in.element<std::string>(fileNames, "fleet_slot_file_names", i, "", convertJsonString));
        slot.healthRatio = in.element<float>(ratios, "fleet_slot_build_ratios", i, 0.0f, convertJsonFloat);
        slot.open = in.element<bool>(open, "fleet_slot_open", i, false, convertJsonBool);
        slot.buildStartTurn = in.element<int32_t>(starts, "fleet_slot_build_start", i, 0, convertJsonInt);
        slot.buildDuration = in.element<int32_t>(durations, "fleet_slot_build_duration", i, 0, convertJsonInt);
        slot.buildCost = in.element<float>(costs, "fleet_slot_build_cost", i, 0.0f, convertJsonFloat);
        slot.shipIdString = in.element<std::string>(idStrings, "fleet_slot_ship_id_strings", i, "", convertJsonString);
        logSlot("LOADED SHIP STATE SLOT: %d  FILE: %s HEALTH: %f OPEN: %d STAR: %d DURATION: %d COST: %f STRING_ID: %s",
                slot);
        // Keyed by slot number: when a number occurs twice, the later entry replaces the earlier
        // one.
        profile.fleetSlots[slot.slotNumber] = slot;
    }
    const Json::Value* hull = in.array("hull_segments");
    for (Json::ArrayIndex i = 0; hull != nullptr && i < hull->size(); ++i) {
        // An unreadable segment goes in as 0.0 and is not left out, so those after it keep their
        // positions.
        profile.hullSegments.push_back(in.element<float>(hull, "hull_segments", i, 0.0f, convertJsonFloat));
    }
    appendIntegers(in, "mother_ships_designed", profile.motherShipsDesigned);

    profile.motherShipMaxHeight = in.integer("ms_max_size_vert");
    profile.motherShipMaxWidth = in.integer("ms_max_size_horz");
    profile.frigateMaxHeight = in.integer("frigate_max_size_vert");
    profile.frigateMaxWidth = in.integer("frigate_max_size_horz");
    profile.resourceCap = in.integer("resource_cap");
    profile.fuelCap = in.integer("fuel_cap");
    logMessage("MAX RESOURCE STORAGE LOADED FROM MEORY: %d FUEL_CAP: %d", profile.resourceCap, profile.fuelCap);
    profile.maxAtOnce = in.integer("max_at_once");
    profile.shipConstructSpeed = in.number("ship_construct_speed");
    profile.maxFortifiedSystems = in.integer("max_fortified_sys");
    profile.shipSlotsOpen = in.integer("SHIP_SLOTS_OPEN");
    for (int i = 0; i < profileStatisticCount; ++i) {
        profile.statistics[static_cast<std::size_t>(i)] = in.number(statisticKeys[i]);
    }
    profile.partCountLimitMother = in.integer("PART_COUNT_LIMIT_MOTHER");
    profile.partCountLimitFrigate = in.integer("PART_COUNT_LIMIT_FRIGATE");
    const auto& stats = profile.statistics;
    // Indexes 0 to 11 are fixed here, so the array needs at least twelve entries, and a statistic
    // added at the end is logged only once this call is extended.
    logMessage("STATS LOADED: %f %f %f %f %f %f %f %f %f %f %f %f", static_cast<double>(stats[0]),
               static_cast<double>(stats[1]), static_cast<double>(stats[2]), static_cast<double>(stats[3]),
               static_cast<double>(stats[4]), static_cast<double>(stats[5]), static_cast<double>(stats[6]),
               static_cast<double>(stats[7]), static_cast<double>(stats[8]), static_cast<double>(stats[9]),
               static_cast<double>(stats[10]), static_cast<double>(stats[11]));

    for (int i = 0; i < tutorialFlagCount; ++i) {
        profile.tutorialFlags[static_cast<std::size_t>(i)] = in.boolean(tutorialKeys[i]);
    }
    for (int i = 0; i < helpSlideFlagCount; ++i) {
        profile.helpSlidesShown[static_cast<std::size_t>(i)] = in.boolean(helpSlideKeys[i]);
    }
    profile.upgradeLevelFuel = in.integer("upgrade_lvl_fuel");
    profile.upgradeLevelResource = in.integer("upgrade_lvl_resource");
    profile.upgradeLevelFleetSize = in.integer("upgrade_lvl_fleet_size");
    profile.upgradeLevelMotherShipSize = in.integer("upgrade_lvl_mothership_size");
    profile.upgradeLevelFrigateSize = in.integer("upgrade_lvl_frigate_size");
    profile.upgradeLevelBuildSpeed = in.integer("upgrade_lvl_build_speed");
    profile.upgradeLevelFortified = in.integer("upgrade_lvl_fortified");
    profile.upgradeLevelDroneCap = in.integer("upgrade_lvl_drone_cap");

    // The cap itself is not in the file; it is derived from the upgrade level and the balance
    // table, so a changed table changes the cap of existing players. A file without the level
    // leaves droneCap untouched.
    if (in.present("upgrade_lvl_drone_cap")) {
        const UpgradeTable& droneCaps = difficultyBalance().rankUpgradeTables[UpgradeDroneCap];
        const int32_t level = profile.upgradeLevelDroneCap;
        // Level 0 is a profile that bought no drone cap upgrade yet (every new
        // one): it keeps the starting cap, which is no fault.
        if (level <= 0) {
            logMessageToFile("DRONE CAP KEPT AT ITS START: %d  UPGRADE_LVL_DRONE_CAP: %d", profile.droneCap, level);
        } else if (droneCaps.empty()) {
            logMessageToFile("ERROR NO DRONE UPGRADE VECTOR!");
        } else {
            // Levels count from 1 and rows from 0, so level 1 takes row 0. With three rows, level
            // 5 gives row 4, which is cut to row 2. The tests above ensure a level of at least 1
            // and a filled table, so neither subtraction wraps below zero.
            auto row = static_cast<std::size_t>(level) - 1;
            if (row >= droneCaps.size()) {
                logMessage("DRONE CAP LEVEL %d ABOVE THE TABLE: ITS LAST LEVEL IS USED", level);
                row = droneCaps.size() - 1;
            }
            profile.droneCap = truncateToInt(droneCaps[row].value);
            logMessageToFile("DRONE CAP LOADED AS: %d  UPGRADE_LVL_DRONE_CAP: %d", profile.droneCap, level);
        }
    }

    if (const Json::Value* missionValue = in.find("mission")) {
        if (!missionValue->isObject()) {
            in.reportProblem("mission");
        } else {
            MemberReader record(*missionValue);
            GalaxyMission mission;
            mission.missionType = record.integer("MISSION_TYPE");
            mission.hasPath = record.boolean("HAS_PATH");
            mission.queenId = record.integer("MISSION_QUEEN_ID");
            mission.duration = record.integer("MISSION_DURATION");
            mission.rewardMetal = record.integer("REWARD_METAL");
            mission.rewardXp = record.integer("REWARD_XP");
            mission.rewardFuel = record.integer("REWARD_FUEL");
            mission.description = record.text("MISSION_DESCRIPTION");
            mission.accepted = record.boolean("ACCEPTED");
            mission.position.x = record.number("MISSION_POS_X");
            mission.position.y = record.number("MISSION_POS_Y");
            // The mission record has a reader with its own count. Without this addition, bad
            // values in the mission alone would not lead to a kept copy of the file.
            in.countProblems(record.problems());
            logMessage("MISSION %d LOADED SUCCESFULLY!  POS %f %f  QUEEN_ID: %d REWARD %d %d %d", mission.missionType,
                       static_cast<double>(mission.position.x), static_cast<double>(mission.position.y),
                       mission.queenId, mission.rewardMetal, mission.rewardFuel, mission.rewardXp);
            profile.missions.push_back(mission);
        }
    }

    profile.turnCount = in.integer("turn_count");
    profile.turnCap = in.integer("turn_cap");
    // Covers a stored zero as well as a missing or unreadable member; each gets a cap of 70.
    if (profile.turnCap == 0) {
        logMessage("FORCED TURN CAP SET FROM PLAYER LOADING");
        profile.turnCap = 70;
    }
    profile.displayedResources.fill(truncateToInt(profile.resourceAmount));

    // Unusable values were replaced by fallbacks, and the next save would write those over the
    // originals, so a copy of the file is kept first. If that fails, the flag blocks saving, but
    // the load still succeeds. Missing members do not count here.
    if (in.problems() > 0) {
        logMessage("PLAYER FILE HAD %d UNUSABLE VALUES: %s", in.problems(), file.c_str());
        profile.damagedFileUnkept_ = !keepDamagedCopy(file, "PLAYER FILE");
    }
    return true;
}

}  // namespace game
