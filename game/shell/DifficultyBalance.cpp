#include "game/shell/DifficultyBalance.h"

#include <json/value.h>

#include <algorithm>
#include <cassert>
#include <cstring>
#include <iterator>

#include "engine/base/Log.h"
#include "engine/platform/GamePath.h"
#include "game/shell/BalanceReader.h"
#include "game/shell/EnemyBalance.h"
#include "game/shell/JsonIo.h"

namespace game {

using engine::logMessage;

namespace {

enum class ScalarKind { Integer, Real, Truncated };

// One scalar key of the file and the member it fills. Integer keys take the
// number as a whole number, real keys as a float, truncated keys as a float
// cut toward zero into an int member.
struct ScalarKey {
    const char* name;
    ScalarKind kind;
    int DifficultyBalance::*whole;
    float DifficultyBalance::*real;
};

#define INTEGER(key) ScalarKey{#key, ScalarKind::Integer, &DifficultyBalance::key, nullptr}
#define TRUNCATED(key) ScalarKey{#key, ScalarKind::Truncated, &DifficultyBalance::key, nullptr}
#define REAL(key) ScalarKey{#key, ScalarKind::Real, nullptr, &DifficultyBalance::key}

// Every scalar key, in the order the file is read; the level tables and the
// log lines come in between (see loadDifficultyValuesFrom).
const ScalarKey scalarKeys[] = {
    INTEGER(START_FUEL_CAP),
    INTEGER(START_RESOURCE_CAP_CONQUEST),
    INTEGER(START_RESOURCE_CAP_WAVES),
    INTEGER(START_RESOURCE_VALUE_CONQUEST),
    INTEGER(START_RESOURCE_VALUE_WAVES),
    INTEGER(START_FLEET_SIZE),
    INTEGER(START_MOTHERSHIP_WIDTH),
    INTEGER(START_MOTHERSHIP_HEIGHT),
    INTEGER(START_FRIGATE_WIDTH),
    INTEGER(START_BUILD_SPEED),
    INTEGER(START_FORTIFIED_SYSTEMS_CAP),
    INTEGER(START_DRONE_CAP),
    REAL(GALAXY_WEAPON_FORTIFY_DEFENSE_PRICE),
    REAL(GALAXY_WEAPON_FORTIFY_EXTRACTION_PRICE),
    REAL(FORT_EXTRACTION_MIN_VALUE), REAL(FORT_EXTRACTION_MAX_VALUE),
    REAL(FORT_EXTRACTION_MIN_COST), REAL(FORT_EXTRACTION_MAX_COST),
    REAL(FORT_DEFENSE_MIN_VALUE), REAL(FORT_DEFENSE_MAX_VALUE),
    REAL(FORT_DEFENSE_MIN_COST), REAL(FORT_DEFENSE_MAX_COST),
    REAL(MAX_RESOURCE_METAL_PER_PLANET), REAL(MIN_RESOURCE_METAL_PER_PLANET),
    REAL(MAX_FUEL_PER_PLANET), REAL(MIN_FUEL_PER_PLANET),
    REAL(PROBABILITY_OF_FUEL_SYSTEM),
    INTEGER(MAX_NUMBER_OF_QUEENS_PER_SYSTEM_AT_STRAT),
    INTEGER(TURN_NUMBER_WHEN_MAX_QUEEN_COUNT_INCREASED_TO_2),
    INTEGER(TURN_NUMBER_WHEN_MAX_QUEEN_COUNT_INCREASED_TO_3),
    INTEGER(TURN_NUMBER_WHEN_MAX_QUEEN_COUNT_INCREASED_TO_4),
    INTEGER(TURN_NUMBER_WHEN_MAX_QUEENS_PER_SYSTEM_1),
    INTEGER(TURN_NUMBER_WHEN_MAX_QUEENS_PER_SYSTEM_2),
    INTEGER(TURN_NUMBER_WHEN_MAX_QUEENS_PER_SYSTEM_3),
    INTEGER(TURN_NUMBER_WHEN_MAX_QUEENS_PER_SYSTEM_4),
    INTEGER(TURN_NUMBER_WHEN_MAX_QUEENS_PER_SYSTEM_5),
    REAL(QUEEN_EVOLUTION_PROBABILITY_PER_TURN),
    REAL(QUEEN_FLEET_REPAIR_PROBABILITY_PER_TURN),
    REAL(QUEEN_FLEET_SIZE_INCREASE_PROBABILITY_PER_TURN),
    INTEGER(HIVE_QUEEN_PRODUCTION_INTERVAL_IN_TURNS),
    INTEGER(HOME_SYSTEM_HEALTH_AT_START),
    INTEGER(HOME_SYSTEM_RESOURCE_TARGET),
    REAL(QUEEN_FLEET_SPLIT_PROBABILITY_AT_START),
    REAL(QUEEN_FLEET_SPLIT_PROBABILITY_MAX),
    INTEGER(MAX_NUMBER_OF_ATTACKING_QUEEN_FLEETS_MIN), INTEGER(MAX_NUMBER_OF_ATTACKING_QUEEN_FLEETS_MAX),
    INTEGER(SAFE_TURNS_COUNT),
    REAL(QUEEN_DMG_TO_HOME_MIN), REAL(QUEEN_DMG_TO_HOME_MAX),
    REAL(HOME_SYSTEM_RESOURCE_START),
    REAL(BATTLE_REWARD_METAL_QUEEN_KILL_MIN), REAL(BATTLE_REWARD_METAL_QUEEN_KILL_MAX),
    REAL(BATTLE_REWARD_FUEL_QUEEN_KILL_MIN), REAL(BATTLE_REWARD_FUEL_QUEEN_KILL_MAX),
    REAL(BATTLE_REWARD_XP_QUEEN_KILL_MIN), REAL(BATTLE_REWARD_XP_QUEEN_KILL_MAX),
    REAL(BATTLE_REWARD_METAL_DEFENSE_MIN), REAL(BATTLE_REWARD_METAL_DEFENSE_MAX),
    REAL(BATTLE_REWARD_FUEL_DEFENSE_MIN), REAL(BATTLE_REWARD_FUEL_DEFENSE_MAX),
    REAL(BATTLE_REWARD_XP_DEFENSE_MIN), REAL(BATTLE_REWARD_XP_DEFENSE_MAX),
    REAL(BATTLE_REWARD_METAL_WAVES_MIN), REAL(BATTLE_REWARD_METAL_WAVES_MAX),
    REAL(BATTLE_REWARD_RESEARCH_WAVES_MIN), REAL(BATTLE_REWARD_RESEARCH_WAVES_MAX),
    REAL(GALAXY_QUEEN_KILL_XP_REWARD_MIN), REAL(GALAXY_QUEEN_KILL_XP_REWARD_MAX),
    REAL(GALAXY_QUEEN_KILL_RESEARCH_POINTS_MIN), REAL(GALAXY_QUEEN_KILL_RESEARCH_POINTS_MAX),
    TRUNCATED(DRONE_LIFETIME),
    REAL(POI_REWARD_METAL_MIN), REAL(POI_REWARD_METAL_MAX),
    REAL(POI_REWARD_FUEL_MIN), REAL(POI_REWARD_FUEL_MAX),
    REAL(POI_REWARD_XP_MIN), REAL(POI_REWARD_XP_MAX),
    REAL(RETREAT_XP_COST),
    REAL(RETREAT_METAL_COST),
    REAL(MAX_XP_CAP),
    REAL(XP_CAP_INC),
    REAL(SHIP_MASS_PER_SQUARE),
    REAL(SHIP_RES_COST_PER_SQUARE),
    TRUNCATED(MIN_NUM_OF_QUEENS_ALIVE_PER_HIVE), TRUNCATED(MAX_NUM_OF_QUEENS_ALIVE_PER_HIVE),
    REAL(DIFFICULTY_INTERVAL),
    REAL(DIFFICULTY_MAX_REACH_TURN),
    REAL(MIN_RESEARCH_POINT_PER_TURN), REAL(MAX_RESEARCH_POINT_PER_TURN),
    REAL(MIN_RESEARCH_POINT_PER_WARP), REAL(MAX_RESEARCH_POINT_PER_WARP),
    TRUNCATED(START_QUEEN_COUNT),
    REAL(START_QUEEN_MIN_RADIUS), REAL(START_QUEEN_MAX_RADIUS),
    INTEGER(NUMBER_OF_HIVE_SYSTEMS),
    REAL(HIVE_SYSTEM_MIN_INTERVAL), REAL(HIVE_SYSTEM_MAX_INTERVAL),
    INTEGER(TURN_COUNT_TO_REACH),
    INTEGER(START_PART_COUNT_LIMIT),
    INTEGER(PART_COUNT_MAX_LIMIT),
    INTEGER(START_PART_COUNT_LIMIT_FRIGATE),
    INTEGER(PART_COUNT_MAX_LIMIT_FRIGATE),
    REAL(PLAYER_MIN_DIST_FROM_HIVE), REAL(PLAYER_MAX_DIST_FROM_HIVE),
    REAL(PERCENTAGE_OF_SYSTEMS_WITH_RESOURCES),
    INTEGER(ACHIEVEMENT_ENGINEER_TARGET),
    INTEGER(ACHIEVEMENT_RESEARCHER_TARGET),
    INTEGER(ACHIEVEMENT_CONQUEROR_TARGET),
    INTEGER(ACHIEVEMENT_VETERAN_TARGET),
    INTEGER(ACHIEVEMENT_BUILDER_TARGET),
    INTEGER(WAVE_LIMIT_QUEEN_SCORE_MAX_REACEHS_MAX),
    INTEGER(WAVE_LIMIT_QUEEN_SCORE_MIN_REACHES_MAX),
    INTEGER(PART_COUNT_MAX_CIW_TURRET),
    INTEGER(PART_COUNT_MAX_MEDIUM_ARTILLERY_TURRET),
    INTEGER(PART_COUNT_MAX_LARGE_ARTILLERY_TURRET),
    INTEGER(PART_COUNT_MAX_MEDIUM_LASER_TURRET),
    INTEGER(PART_COUNT_MAX_LARGE_LASER_TURRET),
    INTEGER(PART_COUNT_MAX_MEDIUM_MISSILE_TURRET),
    INTEGER(PART_COUNT_MAX_LARGE_MISSILE_TURRET),
    INTEGER(PART_COUNT_MAX_LARGE_REACTOR),
    INTEGER(PART_COUNT_MAX_MEDIUM_REACTOR),
    INTEGER(PART_COUNT_MAX_LARGE_ENGINE),
    INTEGER(PART_COUNT_MAX_MEDIUM_ENGINE),
    INTEGER(PART_COUNT_MAX_MEDIUM_SHIELD_GENERATOR),
    INTEGER(PART_COUNT_MAX_SMALL_SHIELD_GENERATOR),
    INTEGER(PART_COUNT_MAX_MEDIUM_ARMOR),
    INTEGER(PART_COUNT_MAX_SMALL_ARMOR),
    REAL(POWER_CORE_RECHARGE_DURATION),
    REAL(LARGE_TURRET_RECHARGE_DURATION),
};

#undef INTEGER
#undef TRUNCATED
#undef REAL

// The keys of one rank-upgrade table: "<prefix>_<n>_cost" with either
// "<prefix>_<n>_value" or, for the build areas, "<prefix>_<n>_value_x" and
// "<prefix>_<n>_value_y". The fuel table has one row more than key levels:
// its last row reads the last level's keys again.
struct RankTableKeys {
    RankUpgradeType type;
    const char* prefix;
    int rows;
    int keyLevels;
    bool buildArea;
};

const RankTableKeys fuelStorageKeys{UpgradeFuelStorage, "fuel_upgrade", 4, 3, false};
const RankTableKeys resourceStorageKeys{UpgradeResourceStorage, "metal_upgrade", 4, 4, false};
const RankTableKeys fleetSlotKeys{UpgradeFleetSlots, "slot_upgrade", 5, 5, false};
const RankTableKeys mothershipSizeKeys{UpgradeMothershipSize, "ms_size_upgrade", 4, 4, true};
const RankTableKeys destroyerSizeKeys{UpgradeDestroyerSize, "frigate_size_upgrade", 3, 3, true};
const RankTableKeys buildSpeedKeys{UpgradeBuildSpeed, "build_speed_upgrade", 3, 3, false};
const RankTableKeys fortifiedSystemsKeys{UpgradeFortifiedSystems, "fortified_systems_cap", 5, 5, false};
const RankTableKeys droneCapKeys{UpgradeDroneCap, "drone_upgrade", 3, 3, false};

const RankTableKeys* const rankTablesInReadOrder[] = {
    &fuelStorageKeys, &resourceStorageKeys, &fleetSlotKeys, &mothershipSizeKeys,
    &destroyerSizeKeys, &buildSpeedKeys, &fortifiedSystemsKeys, &droneCapKeys,
};

const int droneLevelCount = 4;
// The fields of a drone level, in read order: "DRONE_LVL_<n>_<field>".
const char* const droneFields[] = {"COST", "ATTACK", "DEFENSE", "RANGE", "COUNT", "PRICE_RESOURCE", "PRICE_FUEL"};

// A wave map and its two parallel arrays; `what` completes its log line.
struct WaveMapKeys {
    const char* keys;
    const char* values;
    const char* what;
    std::map<int, int> DifficultyBalance::*map;
};

const WaveMapKeys waveMaps[] = {
    {"WAVES_THAT_INCREASE_QUEEN_COUNTS_KEYS", "WAVES_THAT_INCREASE_QUEEN_COUNTS_VALUES", "QUEEN COUNT",
     &DifficultyBalance::wavesQueenCountIncrease},
    {"WAVES_THAT_INCREASE_QUEEN_TYPES_KEYS", "WAVES_THAT_INCREASE_QUEEN_TYPES_VALUES", "QUEEN TYPE",
     &DifficultyBalance::wavesQueenTypeIncrease},
    {"WAVES_THAT_INCREASE_FLEET_SLOTS_KEYS", "WAVES_THAT_INCREASE_FLEET_SLOTS_VALUES", "FLEET SLOTS",
     &DifficultyBalance::wavesFleetSlotIncrease},
};

std::string levelKey(const char* prefix, int level, const char* suffix) {
    return std::string(prefix) + "_" + std::to_string(level) + "_" + suffix;
}

std::string droneKey(int level, const char* field) {
    return "DRONE_LVL_" + std::to_string(level) + "_" + field;
}

// Walks scalarKeys in order, so the loader can stop after a given key to read
// a table or log a line, and go on from there.
class ScalarCursor {
public:
    ScalarCursor(BalanceReader& reader, DifficultyBalance& balance) : reader_(reader), balance_(balance) {}

    // Reads the keys from the current position up to and including `last`.
    void readThrough(const char* last) {
        bool reachedLast = false;
        while (!reachedLast && next_ < std::size(scalarKeys)) {
            const ScalarKey& key = scalarKeys[next_++];
            read(key);
            reachedLast = std::strcmp(key.name, last) == 0;
        }
        assert(reachedLast && "the key is not ahead in scalarKeys");
    }

private:
    void read(const ScalarKey& key) {
        switch (key.kind) {
        case ScalarKind::Integer:
            balance_.*key.whole = reader_.readInteger(key.name);
            break;
        case ScalarKind::Truncated:
            balance_.*key.whole = reader_.readTruncated(key.name);
            break;
        case ScalarKind::Real:
            balance_.*key.real = reader_.readReal(key.name);
            break;
        }
    }

    BalanceReader& reader_;
    DifficultyBalance& balance_;
    std::size_t next_ = 0;
};

void readRankTable(BalanceReader& reader, DifficultyBalance& balance, const RankTableKeys& keys) {
    UpgradeTable rows;
    for (int row = 0; row < keys.rows; ++row) {
        int level = std::min(row + 1, keys.keyLevels);
        UpgradeLevel entry;
        entry.cost = reader.readInteger(levelKey(keys.prefix, level, "cost"));
        if (keys.buildArea) {
            entry.sizeX = static_cast<float>(reader.readInteger(levelKey(keys.prefix, level, "value_x")));
            entry.sizeY = static_cast<float>(reader.readInteger(levelKey(keys.prefix, level, "value_y")));
        } else {
            entry.value = static_cast<float>(reader.readInteger(levelKey(keys.prefix, level, "value")));
        }
        rows.push_back(entry);
    }
    balance.rankUpgradeTables[keys.type] = std::move(rows);
}

void logDroneCapLevels(const DifficultyBalance& balance) {
    logMessage("LOADING DRONE UPGRADE VALUES VALUES");
    const UpgradeTable& levels = balance.rankUpgradeTables[UpgradeDroneCap];
    for (std::size_t i = 0; i < levels.size(); ++i) {
        logMessage("%d - COST: %d  VALUE: %d", static_cast<int>(i + 1), levels[i].cost,
                   truncateToInt(levels[i].value));
    }
}

// Levels 1 to 3 from the queens' galaxy attack: a level-3 fortification holds
// out against three of the strongest queens' attacks on top of four and a half
// of the weakest; level 2 lies halfway, level 1 has no strength of its own.
// Extraction forts get half the defence strength.
void buildFortificationLevels(DifficultyBalance& balance) {
    const EnemyBalance& enemies = enemyBalance();
    float low = enemies.QUEEN_GALAXY_ATTACK_MIN * 4.5f;
    float high = enemies.QUEEN_GALAXY_ATTACK_MAX * 3.0f + low;
    float middle = low + (high - low) * 0.5f;
    const float defence[] = {0.0f, middle, high};
    for (int level = 1; level <= 3; ++level) {
        UpgradeLevel row;
        row.defenceFortStrength = defence[level - 1];
        row.extractionFortStrength = defence[level - 1] * 0.5f;
        balance.fortificationLevels[level] = row;
    }
}

void readDroneLevels(BalanceReader& reader, DifficultyBalance& balance) {
    for (int level = 1; level <= droneLevelCount; ++level) {
        UpgradeLevel row;
        row.cost = reader.readTruncated(droneKey(level, "COST"));
        row.attack = reader.readReal(droneKey(level, "ATTACK"));
        row.defense = reader.readReal(droneKey(level, "DEFENSE"));
        row.range = reader.readReal(droneKey(level, "RANGE"));
        row.count = reader.readTruncated(droneKey(level, "COUNT"));
        row.priceResource = reader.readReal(droneKey(level, "PRICE_RESOURCE"));
        row.priceFuel = reader.readReal(droneKey(level, "PRICE_FUEL"));
        balance.droneLevels.push_back(row);
    }
}

// Element i of KEYS maps to element i of VALUES (0 when VALUES is shorter); a
// wave number given twice keeps its later value.
void readWaveMap(BalanceReader& reader, DifficultyBalance& balance, const WaveMapKeys& keys) {
    std::map<int, int>& map = balance.*keys.map;
    const Json::Value& waves = reader.readArray(keys.keys);
    const Json::Value& values = reader.readArray(keys.values);
    for (Json::ArrayIndex i = 0; i < waves.size(); ++i) {
        auto element = [i](const char* key) { return std::string(key) + '[' + std::to_string(i) + ']'; };
        int wave = BalanceReader::wholeNumberOf(waves[i], element(keys.keys));
        int value = i < values.size() ? BalanceReader::wholeNumberOf(values[i], element(keys.values)) : 0;
        map[wave] = value;
        logMessage("WAVE NUM THAT INCREASES %s -  %d = %d", keys.what, wave, value);
    }
}

}  // namespace

DifficultyBalance& difficultyBalance() {
    static DifficultyBalance balance;
    return balance;
}

void loadDifficultyValues() { loadDifficultyValuesFrom(engine::resolveGamePath(difficultyBalanceFile)); }

BalanceLoadReport loadDifficultyValuesFrom(const std::string& path) {
    BalanceLoadReport enemyReport = loadEnemyDifficultyRangesFrom(path);

    DifficultyBalance& balance = difficultyBalance();
    for (UpgradeTable& table : balance.rankUpgradeTables) {
        table.clear();
    }
    balance.droneLevels.clear();

    BalanceLoadReport report;
    std::string text = readBalanceText(path);
    logMessage("DIFFICULTY VALUES LOADED: %s", path.c_str());
    Json::Value root;
    if (!parseJson(text, root)) {
        logMessage("ERROR IN LOADING DIFFICULTY FILE");
        return report;
    }
    report.parsed = true;
    balance.armourGroupSizeThreshold = 4;

    BalanceReader reader(root);
    ScalarCursor scalars(reader, balance);
    scalars.readThrough("START_FUEL_CAP");
    readRankTable(reader, balance, fuelStorageKeys);
    scalars.readThrough("START_RESOURCE_VALUE_WAVES");
    readRankTable(reader, balance, resourceStorageKeys);
    scalars.readThrough("START_FLEET_SIZE");
    readRankTable(reader, balance, fleetSlotKeys);
    scalars.readThrough("START_MOTHERSHIP_HEIGHT");
    readRankTable(reader, balance, mothershipSizeKeys);
    scalars.readThrough("START_FRIGATE_WIDTH");
    balance.startFrigateHeight = reader.readInteger("START_FRIGATE_WIDTH");
    readRankTable(reader, balance, destroyerSizeKeys);
    scalars.readThrough("START_BUILD_SPEED");
    readRankTable(reader, balance, buildSpeedKeys);
    scalars.readThrough("START_FORTIFIED_SYSTEMS_CAP");
    readRankTable(reader, balance, fortifiedSystemsKeys);
    scalars.readThrough("START_DRONE_CAP");
    readRankTable(reader, balance, droneCapKeys);
    logDroneCapLevels(balance);

    scalars.readThrough("GALAXY_WEAPON_FORTIFY_EXTRACTION_PRICE");
    buildFortificationLevels(balance);
    scalars.readThrough("PROBABILITY_OF_FUEL_SYSTEM");
    logMessage("PROBABILITY OF FUEL SYSTEM!");
    scalars.readThrough("TURN_NUMBER_WHEN_MAX_QUEEN_COUNT_INCREASED_TO_4");
    logMessage("TURNS WHEN MAX QUEEN FLEET SIZES INCREASED: %d %d %d %d",
               balance.MAX_NUMBER_OF_QUEENS_PER_SYSTEM_AT_STRAT,
               balance.TURN_NUMBER_WHEN_MAX_QUEEN_COUNT_INCREASED_TO_2,
               balance.TURN_NUMBER_WHEN_MAX_QUEEN_COUNT_INCREASED_TO_3,
               balance.TURN_NUMBER_WHEN_MAX_QUEEN_COUNT_INCREASED_TO_4);
    balance.nukePlutoniumCost = 3.0f;
    balance.galaxyWeaponPriceA = 300.0f;
    balance.galaxyWeaponPriceB = 200.0f;

    scalars.readThrough("QUEEN_EVOLUTION_PROBABILITY_PER_TURN");
    logMessage("QUEEN_EVOLUTION_PROBABILITY_PER_TURN1: %f",
               static_cast<double>(balance.QUEEN_EVOLUTION_PROBABILITY_PER_TURN));
    scalars.readThrough("HIVE_QUEEN_PRODUCTION_INTERVAL_IN_TURNS");
    logMessage("CURRENT QUEEN EVOLUTION PROB: %f   INCREASE_PROB: %f   QUEEN_PRODUCTION_INTERVAL: %d",
               static_cast<double>(balance.QUEEN_EVOLUTION_PROBABILITY_PER_TURN),
               static_cast<double>(balance.QUEEN_FLEET_SIZE_INCREASE_PROBABILITY_PER_TURN),
               balance.HIVE_QUEEN_PRODUCTION_INTERVAL_IN_TURNS);

    scalars.readThrough("ACHIEVEMENT_BUILDER_TARGET");
    logMessage("ACHIEVEMENT LIMITS %d %d %d %d %d", balance.ACHIEVEMENT_ENGINEER_TARGET,
               balance.ACHIEVEMENT_RESEARCHER_TARGET, balance.ACHIEVEMENT_CONQUEROR_TARGET,
               balance.ACHIEVEMENT_VETERAN_TARGET, balance.ACHIEVEMENT_BUILDER_TARGET);
    readDroneLevels(reader, balance);

    for (const WaveMapKeys& keys : waveMaps) {
        (balance.*keys.map).clear();
    }
    for (const WaveMapKeys& keys : waveMaps) {
        readWaveMap(reader, balance, keys);
    }
    scalars.readThrough("WAVE_LIMIT_QUEEN_SCORE_MIN_REACHES_MAX");
    logMessage("WAVE MODE DIFFICULTY DATA LOADED\nMIN_MAX_REACHED: %d MAX_MAX_REACHED: %d",
               balance.WAVE_LIMIT_QUEEN_SCORE_MIN_REACHES_MAX, balance.WAVE_LIMIT_QUEEN_SCORE_MAX_REACEHS_MAX);
    scalars.readThrough("LARGE_TURRET_RECHARGE_DURATION");

    report.missingKeys = enemyReport.missingKeys;
    report.missingKeys.insert(report.missingKeys.end(), reader.missingKeys().begin(), reader.missingKeys().end());
    report.wrongTypeKeys = enemyReport.wrongTypeKeys;
    report.wrongTypeKeys.insert(report.wrongTypeKeys.end(), reader.wrongTypeKeys().begin(),
                                reader.wrongTypeKeys().end());
    report.heldKeys = enemyReport.heldKeys;
    if (!report.missingKeys.empty()) {
        logMessage("DIFFICULTY FILE LACKS %d KEYS, READ AS 0; FIRST: %s", static_cast<int>(report.missingKeys.size()),
                   report.missingKeys.front().c_str());
    }
    return report;
}

UpgradeTable rankUpgradeTable(int type) {
    if (type < 0 || type >= rankUpgradeTypeCount) {
        return UpgradeTable();
    }
    return difficultyBalance().rankUpgradeTables[static_cast<std::size_t>(type)];
}

UpgradeLevel fortificationLevel(int level) { return difficultyBalance().fortificationLevels[level]; }

std::vector<std::string> difficultyBalanceKeyNames() {
    std::vector<std::string> names;
    for (const ScalarKey& key : scalarKeys) {
        names.emplace_back(key.name);
    }
    for (const RankTableKeys* keys : rankTablesInReadOrder) {
        for (int level = 1; level <= keys->keyLevels; ++level) {
            names.push_back(levelKey(keys->prefix, level, "cost"));
            if (keys->buildArea) {
                names.push_back(levelKey(keys->prefix, level, "value_x"));
                names.push_back(levelKey(keys->prefix, level, "value_y"));
            } else {
                names.push_back(levelKey(keys->prefix, level, "value"));
            }
        }
    }
    for (int level = 1; level <= droneLevelCount; ++level) {
        for (const char* field : droneFields) {
            names.push_back(droneKey(level, field));
        }
    }
    for (const WaveMapKeys& keys : waveMaps) {
        names.emplace_back(keys.keys);
        names.emplace_back(keys.values);
    }
    return names;
}

}  // namespace game
