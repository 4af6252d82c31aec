#pragma once
// The campaign's economy and pacing from the difficulty balance file: the
// starting values of a new profile, the rank-upgrade, drone and fortification
// level tables, planet yields, queen pacing, rewards, part-count limits,
// waves-mode pacing and achievement targets. One process-wide record, filled at
// start-up by loadDifficultyValues (which has the queen and enemy ranges of the
// same file read first) and read directly by member name: the scalar members
// are named exactly as the file's keys, misspellings included. Nothing writes
// the record after the load. Every member is 0 and every table empty before it.

#include <array>
#include <map>
#include <string>
#include <vector>

#include "game/shell/BalanceLoadReport.h"
#include "game/shell/UpgradeLevel.h"

namespace game {

// The rank-upgrade types; 3 has no table.
enum RankUpgradeType : int {
    UpgradeFleetSlots = 0,
    UpgradeResourceStorage = 1,
    UpgradeFuelStorage = 2,
    UpgradeMothershipSize = 4,
    UpgradeDestroyerSize = 5,
    UpgradeFortifiedSystems = 6,
    UpgradeDroneCap = 7,
    UpgradeBuildSpeed = 8,
};
inline constexpr int rankUpgradeTypeCount = 9;

// Row i holds level i + 1.
using UpgradeTable = std::vector<UpgradeLevel>;
// Four rows, levels 1 to 4, indexed by the player's drone level.
using DroneLevelTable = std::vector<UpgradeLevel>;
// Fortification level -> the strengths a repaired fortification of that level gets.
using FortificationLevelTable = std::map<int, UpgradeLevel>;

struct DifficultyBalance {
    // Starting values of a new profile: storage, fleet, ship build areas, build
    // speed, fortified-system and drone caps. Destroyers start square, so
    // startFrigateHeight repeats START_FRIGATE_WIDTH.
    int START_FUEL_CAP = 0;
    int START_RESOURCE_CAP_CONQUEST = 0;
    int START_RESOURCE_CAP_WAVES = 0;
    int START_RESOURCE_VALUE_CONQUEST = 0;
    int START_RESOURCE_VALUE_WAVES = 0;
    int START_FLEET_SIZE = 0;
    int START_MOTHERSHIP_WIDTH = 0;
    int START_MOTHERSHIP_HEIGHT = 0;
    int START_FRIGATE_WIDTH = 0;
    int startFrigateHeight = 0;
    int START_BUILD_SPEED = 0;
    int START_FORTIFIED_SYSTEMS_CAP = 0;
    int START_DRONE_CAP = 0;

    // Fortifications: build prices, and the strength and upgrade cost ranges.
    float GALAXY_WEAPON_FORTIFY_DEFENSE_PRICE = 0.0f;
    float GALAXY_WEAPON_FORTIFY_EXTRACTION_PRICE = 0.0f;
    float FORT_EXTRACTION_MIN_VALUE = 0.0f, FORT_EXTRACTION_MAX_VALUE = 0.0f;
    float FORT_EXTRACTION_MIN_COST = 0.0f, FORT_EXTRACTION_MAX_COST = 0.0f;
    float FORT_DEFENSE_MIN_VALUE = 0.0f, FORT_DEFENSE_MAX_VALUE = 0.0f;
    float FORT_DEFENSE_MIN_COST = 0.0f, FORT_DEFENSE_MAX_COST = 0.0f;

    // Galaxy generation: yields of resource systems.
    float MAX_RESOURCE_METAL_PER_PLANET = 0.0f, MIN_RESOURCE_METAL_PER_PLANET = 0.0f;
    float MAX_FUEL_PER_PLANET = 0.0f, MIN_FUEL_PER_PLANET = 0.0f;
    float PROBABILITY_OF_FUEL_SYSTEM = 0.0f;

    // Queen pacing: fleet size classes by turn, evolution, growth, splitting,
    // attacks on the player; the home system's metal stock, the survival-victory
    // target and the queens' damage to it.
    int MAX_NUMBER_OF_QUEENS_PER_SYSTEM_AT_STRAT = 0;
    int TURN_NUMBER_WHEN_MAX_QUEEN_COUNT_INCREASED_TO_2 = 0;
    int TURN_NUMBER_WHEN_MAX_QUEEN_COUNT_INCREASED_TO_3 = 0;
    int TURN_NUMBER_WHEN_MAX_QUEEN_COUNT_INCREASED_TO_4 = 0;
    int TURN_NUMBER_WHEN_MAX_QUEENS_PER_SYSTEM_1 = 0;
    int TURN_NUMBER_WHEN_MAX_QUEENS_PER_SYSTEM_2 = 0;
    int TURN_NUMBER_WHEN_MAX_QUEENS_PER_SYSTEM_3 = 0;
    int TURN_NUMBER_WHEN_MAX_QUEENS_PER_SYSTEM_4 = 0;
    int TURN_NUMBER_WHEN_MAX_QUEENS_PER_SYSTEM_5 = 0;
    float QUEEN_EVOLUTION_PROBABILITY_PER_TURN = 0.0f;
    float QUEEN_FLEET_REPAIR_PROBABILITY_PER_TURN = 0.0f;
    float QUEEN_FLEET_SIZE_INCREASE_PROBABILITY_PER_TURN = 0.0f;
    int HIVE_QUEEN_PRODUCTION_INTERVAL_IN_TURNS = 0;
    int HOME_SYSTEM_HEALTH_AT_START = 0;
    int HOME_SYSTEM_RESOURCE_TARGET = 0;
    float QUEEN_FLEET_SPLIT_PROBABILITY_AT_START = 0.0f;
    float QUEEN_FLEET_SPLIT_PROBABILITY_MAX = 0.0f;
    int MAX_NUMBER_OF_ATTACKING_QUEEN_FLEETS_MIN = 0, MAX_NUMBER_OF_ATTACKING_QUEEN_FLEETS_MAX = 0;
    int SAFE_TURNS_COUNT = 0;
    float QUEEN_DMG_TO_HOME_MIN = 0.0f, QUEEN_DMG_TO_HOME_MAX = 0.0f;
    float HOME_SYSTEM_RESOURCE_START = 0.0f;

    // Rewards of battles, galaxy kills and points of interest; retreat costs;
    // the experience cap; drone lifetime in turns.
    float BATTLE_REWARD_METAL_QUEEN_KILL_MIN = 0.0f, BATTLE_REWARD_METAL_QUEEN_KILL_MAX = 0.0f;
    float BATTLE_REWARD_FUEL_QUEEN_KILL_MIN = 0.0f, BATTLE_REWARD_FUEL_QUEEN_KILL_MAX = 0.0f;
    float BATTLE_REWARD_XP_QUEEN_KILL_MIN = 0.0f, BATTLE_REWARD_XP_QUEEN_KILL_MAX = 0.0f;
    float BATTLE_REWARD_METAL_DEFENSE_MIN = 0.0f, BATTLE_REWARD_METAL_DEFENSE_MAX = 0.0f;
    float BATTLE_REWARD_FUEL_DEFENSE_MIN = 0.0f, BATTLE_REWARD_FUEL_DEFENSE_MAX = 0.0f;
    float BATTLE_REWARD_XP_DEFENSE_MIN = 0.0f, BATTLE_REWARD_XP_DEFENSE_MAX = 0.0f;
    float BATTLE_REWARD_METAL_WAVES_MIN = 0.0f, BATTLE_REWARD_METAL_WAVES_MAX = 0.0f;
    float BATTLE_REWARD_RESEARCH_WAVES_MIN = 0.0f, BATTLE_REWARD_RESEARCH_WAVES_MAX = 0.0f;
    float GALAXY_QUEEN_KILL_XP_REWARD_MIN = 0.0f, GALAXY_QUEEN_KILL_XP_REWARD_MAX = 0.0f;
    float GALAXY_QUEEN_KILL_RESEARCH_POINTS_MIN = 0.0f, GALAXY_QUEEN_KILL_RESEARCH_POINTS_MAX = 0.0f;
    int DRONE_LIFETIME = 0;
    float POI_REWARD_METAL_MIN = 0.0f, POI_REWARD_METAL_MAX = 0.0f;
    float POI_REWARD_FUEL_MIN = 0.0f, POI_REWARD_FUEL_MAX = 0.0f;
    float POI_REWARD_XP_MIN = 0.0f, POI_REWARD_XP_MAX = 0.0f;
    float RETREAT_XP_COST = 0.0f;
    float RETREAT_METAL_COST = 0.0f;
    float MAX_XP_CAP = 0.0f;
    float XP_CAP_INC = 0.0f;
    float SHIP_MASS_PER_SQUARE = 0.0f;
    float SHIP_RES_COST_PER_SQUARE = 0.0f;

    // Hives, difficulty ramp, research income, starting queens, campaign length
    // and the designs' part-count limits.
    int MIN_NUM_OF_QUEENS_ALIVE_PER_HIVE = 0, MAX_NUM_OF_QUEENS_ALIVE_PER_HIVE = 0;
    float DIFFICULTY_INTERVAL = 0.0f;
    float DIFFICULTY_MAX_REACH_TURN = 0.0f;
    float MIN_RESEARCH_POINT_PER_TURN = 0.0f, MAX_RESEARCH_POINT_PER_TURN = 0.0f;
    float MIN_RESEARCH_POINT_PER_WARP = 0.0f, MAX_RESEARCH_POINT_PER_WARP = 0.0f;
    int START_QUEEN_COUNT = 0;
    float START_QUEEN_MIN_RADIUS = 0.0f, START_QUEEN_MAX_RADIUS = 0.0f;
    int NUMBER_OF_HIVE_SYSTEMS = 0;
    float HIVE_SYSTEM_MIN_INTERVAL = 0.0f, HIVE_SYSTEM_MAX_INTERVAL = 0.0f;
    int TURN_COUNT_TO_REACH = 0;
    int START_PART_COUNT_LIMIT = 0;
    int PART_COUNT_MAX_LIMIT = 0;
    int START_PART_COUNT_LIMIT_FRIGATE = 0;
    int PART_COUNT_MAX_LIMIT_FRIGATE = 0;
    float PLAYER_MIN_DIST_FROM_HIVE = 0.0f, PLAYER_MAX_DIST_FROM_HIVE = 0.0f;
    float PERCENTAGE_OF_SYSTEMS_WITH_RESOURCES = 0.0f;

    // Achievement targets.
    int ACHIEVEMENT_ENGINEER_TARGET = 0;
    int ACHIEVEMENT_RESEARCHER_TARGET = 0;
    int ACHIEVEMENT_CONQUEROR_TARGET = 0;
    int ACHIEVEMENT_VETERAN_TARGET = 0;
    int ACHIEVEMENT_BUILDER_TARGET = 0;

    // Waves mode: the waves at which the queen score bounds reach 100.
    int WAVE_LIMIT_QUEEN_SCORE_MAX_REACEHS_MAX = 0;
    int WAVE_LIMIT_QUEEN_SCORE_MIN_REACHES_MAX = 0;

    // How many parts of each kind and size the catalogue may hold.
    int PART_COUNT_MAX_CIW_TURRET = 0;
    int PART_COUNT_MAX_MEDIUM_ARTILLERY_TURRET = 0;
    int PART_COUNT_MAX_LARGE_ARTILLERY_TURRET = 0;
    int PART_COUNT_MAX_MEDIUM_LASER_TURRET = 0;
    int PART_COUNT_MAX_LARGE_LASER_TURRET = 0;
    int PART_COUNT_MAX_MEDIUM_MISSILE_TURRET = 0;
    int PART_COUNT_MAX_LARGE_MISSILE_TURRET = 0;
    int PART_COUNT_MAX_LARGE_REACTOR = 0;
    int PART_COUNT_MAX_MEDIUM_REACTOR = 0;
    int PART_COUNT_MAX_LARGE_ENGINE = 0;
    int PART_COUNT_MAX_MEDIUM_ENGINE = 0;
    int PART_COUNT_MAX_MEDIUM_SHIELD_GENERATOR = 0;
    int PART_COUNT_MAX_SMALL_SHIELD_GENERATOR = 0;
    int PART_COUNT_MAX_MEDIUM_ARMOR = 0;
    int PART_COUNT_MAX_SMALL_ARMOR = 0;

    // Battle recharge times in seconds.
    float POWER_CORE_RECHARGE_DURATION = 0.0f;
    float LARGE_TURRET_RECHARGE_DURATION = 0.0f;

    // Set by the loader, not read from the file.
    int armourGroupSizeThreshold = 0;
    float nukePlutoniumCost = 0.0f;
    float galaxyWeaponPriceA = 0.0f;
    float galaxyWeaponPriceB = 0.0f;

    // Indexed by RankUpgradeType; the entry of type 3 stays empty.
    std::array<UpgradeTable, rankUpgradeTypeCount> rankUpgradeTables;
    DroneLevelTable droneLevels;
    FortificationLevelTable fortificationLevels;

    // Waves mode: wave number -> the queen count, a queen type that becomes
    // possible, the number of fleet slots from that wave on.
    std::map<int, int> wavesQueenCountIncrease;
    std::map<int, int> wavesQueenTypeIncrease;
    std::map<int, int> wavesFleetSlotIncrease;
};

// The process-wide record; only the loader writes it.
DifficultyBalance& difficultyBalance();

// Reads the difficulty file in the game folder: first the queen and enemy
// ranges, then the economy. A file that is missing or not valid JSON is logged
// and leaves the values as they were (the rank-upgrade and drone tables are
// emptied first); a missing key reads as 0, a value of the wrong type reads as
// 0 and is logged with its key.
void loadDifficultyValues();
// The same from an explicit path, reporting the keys the file lacked (the
// enemy keys included); a non-empty list is also logged in one line.
BalanceLoadReport loadDifficultyValuesFrom(const std::string& path);

// A copy of the level table of a rank-upgrade type; empty for 3 and for any
// number outside 0 to 8.
UpgradeTable rankUpgradeTable(int type);
// The row of a fortification level; a level without a row gets one of -1
// values, which is inserted.
UpgradeLevel fortificationLevel(int level);

// Every key the economy loader reads, each once: the scalar keys in read
// order, then the rank-upgrade tables, the drone levels and the wave arrays.
std::vector<std::string> difficultyBalanceKeyNames();

}  // namespace game
