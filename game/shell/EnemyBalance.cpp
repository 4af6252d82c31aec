/*
 * Fills the process-wide enemy record from the difficulty file by walking one table. Each row ties
 * a key's text to the member it fills and to the range allowed for it, so loading and listing the
 * keys share the same rows and order. A load reads and parses the text, then for each row reads
 * the number, holds it to the range, notes whether that changed it, and stores it. The record is
 * untouched until the parse has succeeded.
 */
#include "game/shell/EnemyBalance.h"

#include <json/value.h>

#include "engine/base/Log.h"
#include "engine/platform/GamePath.h"
#include "game/shell/BalanceReader.h"
#include "game/shell/FileValueRanges.h"
#include "game/shell/JsonIo.h"

namespace game {

namespace {

// One key of the file, the member it fills and the range its value is held
// to: a float member, or an int member that takes the number truncated
// toward zero.
struct EnemyKey {
    // This text is both the lookup name in the JSON and the name given in the report.
    const char* name;
    // Exactly one of the two member pointers is set in each row; the loader tests this one to
    // decide how to read and where to store.
    float EnemyBalance::*real;
    int EnemyBalance::*whole;
    // The bounds are floats for int members too, because both kinds pass through the same clamp.
    float low;
    float high;
};

// What each kind of value can mean: a hull's width, a distance, a
// statistic (health, damage, rates, speeds, times, amounts, scores), a count
// of a strain's ships, a count of a queen's turrets or child strains.
struct Limits {
    // Both bounds are copied into every row that names this kind, so changing a kind's limits
    // changes all its keys together.
    float low;
    float high;
};
// Each kind starts at 0, so the 0 read for a missing key is within range and is not reported as
// held.
constexpr Limits hullSize{0.0f, maxUnitCoordinate};
constexpr Limits distance{0.0f, maxUnitRange};
constexpr Limits statistic{0.0f, maxUnitStatistic};
constexpr Limits unitCount{0.0f, static_cast<float>(maxStrainUnits)};
constexpr Limits queenPartCount{0.0f, static_cast<float>(maxQueenPartCount)};

// clang-format off
#define REAL(key, limits) EnemyKey{#key, &EnemyBalance::key, nullptr, (limits).low, (limits).high}
// The key's spelling produces both the JSON name and the member pointer, so the two cannot drift
// apart, and a name that is not a member fails to compile. The member's type must match the macro
// as well: an int member needs this one, a float member the other. A new key therefore needs a
// member in EnemyBalance and one row here; the loader and the key list then pick it up.
#define WHOLE(key, limits) EnemyKey{#key, nullptr, &EnemyBalance::key, (limits).low, (limits).high}

// Queen keys, then the light, heavy and supply keys, then the supply amount.
const EnemyKey enemyKeys[] = {
    REAL(QUEEN_SIZE_MAX, hullSize), REAL(QUEEN_SIZE_MIN, hullSize),
    WHOLE(QUEEN_TURRETS_MIN, queenPartCount), WHOLE(QUEEN_TURRETS_MAX, queenPartCount),
    REAL(QUEEN_TURRET_DAMAGE_MIN, statistic), REAL(QUEEN_TURRET_DAMAGE_MAX, statistic),
    REAL(QUEEN_TURRET_FIRE_RATE_MIN, statistic), REAL(QUEEN_TURRET_FIRE_RATE_MAX, statistic),
    REAL(QUEEN_HEALTH_MAX, statistic), REAL(QUEEN_HEALTH_MIN, statistic),
    REAL(QUEEN_TURRET_RANGE_MIN, distance), REAL(QUEEN_TURRET_RANGE_MAX, distance),
    REAL(QUEEN_SPAWN_RANGE_MIN, distance), REAL(QUEEN_SPAWN_RANGE_MAX, distance),
    REAL(QUEEN_GALAXY_ATTACK_MIN, statistic), REAL(QUEEN_GALAXY_ATTACK_MAX, statistic),
    WHOLE(QUEEN_CHILD_STRAINS_MIN, queenPartCount), WHOLE(QUEEN_CHILD_STRAINS_MAX, queenPartCount),
    REAL(QUEEN_STOP_RANGE_MIN, distance), REAL(QUEEN_STOP_RANGE_MAX, distance),
    REAL(QUEEN_VELOCITY_MIN, statistic), REAL(QUEEN_VELOCITY_MAX, statistic),
    REAL(QUEEN_WAIT_DURATION_MIN, statistic), REAL(QUEEN_WAIT_DURATION_MAX, statistic),
    REAL(QUEEN_CHANGE_DIRECTION_INTERVAL_MIN, statistic), REAL(QUEEN_CHANGE_DIRECTION_INTERVAL_MAX, statistic),
    REAL(ENEMY_SIZE_MIN_LIGHT, hullSize), REAL(ENEMY_SIZE_MAX_LIGHT, hullSize),
    REAL(ENEMY_HEALTH_MIN_LIGHT, statistic), REAL(ENEMY_HEALTH_MAX_LIGHT, statistic),
    REAL(ENEMY_VELOCITY_MIN_LIGHT, statistic), REAL(ENEMY_VELOCITY_MAX_LIGHT, statistic),
    WHOLE(ENEMY_SWARM_GROUP_SIZE_MIN_LIGHT, unitCount), WHOLE(ENEMY_SWARM_GROUP_SIZE_MAX_LIGHT, unitCount),
    REAL(ENEMY_GROUP_AVOIDANCE_DIST_MIN_LIGHT, distance), REAL(ENEMY_GROUP_AVOIDANCE_DIST_MAX_LIGHT, distance),
    REAL(ENEMY_GROUP_RADIUS_DIST_MIN_LIGHT, distance), REAL(ENEMY_GROUP_RADIUS_DIST_MAX_LIGHT, distance),
    REAL(ENEMY_TARGET_SEARCH_RANGE_MIN_LIGHT, distance), REAL(ENEMY_TARGET_SEARCH_RANGE_MAX_LIGHT, distance),
    REAL(ENEMY_BATCH_INTERVAL_MIN_LIGHT, statistic), REAL(ENEMY_BATCH_INTERVAL_MAX_LIGHT, statistic),
    WHOLE(ENEMY_BATCH_SIZE_MIN_LIGHT, unitCount), WHOLE(ENEMY_BATCH_SIZE_MAX_LIGHT, unitCount),
    WHOLE(ENEMY_BATCH_COUNT_IN_STRAIN_MIN_LIGHT, unitCount), WHOLE(ENEMY_BATCH_COUNT_IN_STRAIN_MAX_LIGHT, unitCount),
    REAL(ENEMY_ATTACK_RANGE_MIN_LIGHT, distance), REAL(ENEMY_ATTACK_RANGE_MAX_LIGHT, distance),
    REAL(ENEMY_LASER_DAMAGE_MIN_LIGHT, statistic), REAL(ENEMY_LASER_DAMAGE_MAX_LIGHT, statistic),
    REAL(ENEMY_LASER_FIRE_RATE_MIN_LIGHT, statistic), REAL(ENEMY_LASER_FIRE_RATE_MAX_LIGHT, statistic),
    REAL(ENEMY_STRAIN_SCORE_MAX_LIGHT, statistic), REAL(ENEMY_STRAIN_SCORE_MIN_LIGHT, statistic),
    REAL(ENEMY_SIZE_MIN_HEAVY, hullSize), REAL(ENEMY_SIZE_MAX_HEAVY, hullSize),
    REAL(ENEMY_HEALTH_MIN_HEAVY, statistic), REAL(ENEMY_HEALTH_MAX_HEAVY, statistic),
    REAL(ENEMY_VELOCITY_MIN_HEAVY, statistic), REAL(ENEMY_VELOCITY_MAX_HEAVY, statistic),
    WHOLE(ENEMY_SWARM_GROUP_SIZE_MIN_HEAVY, unitCount), WHOLE(ENEMY_SWARM_GROUP_SIZE_MAX_HEAVY, unitCount),
    REAL(ENEMY_GROUP_AVOIDANCE_DIST_MIN_HEAVY, distance), REAL(ENEMY_GROUP_AVOIDANCE_DIST_MAX_HEAVY, distance),
    REAL(ENEMY_GROUP_RADIUS_DIST_MIN_HEAVY, distance), REAL(ENEMY_GROUP_RADIUS_DIST_MAX_HEAVY, distance),
    REAL(ENEMY_TARGET_SEARCH_RANGE_MIN_HEAVY, distance), REAL(ENEMY_TARGET_SEARCH_RANGE_MAX_HEAVY, distance),
    REAL(ENEMY_BATCH_INTERVAL_MIN_HEAVY, statistic), REAL(ENEMY_BATCH_INTERVAL_MAX_HEAVY, statistic),
    WHOLE(ENEMY_BATCH_SIZE_MIN_HEAVY, unitCount), WHOLE(ENEMY_BATCH_SIZE_MAX_HEAVY, unitCount),
    WHOLE(ENEMY_BATCH_COUNT_IN_STRAIN_MIN_HEAVY, unitCount), WHOLE(ENEMY_BATCH_COUNT_IN_STRAIN_MAX_HEAVY, unitCount),
    REAL(ENEMY_ATTACK_RANGE_MIN_HEAVY, distance), REAL(ENEMY_ATTACK_RANGE_MAX_HEAVY, distance),
    REAL(ENEMY_BULLET_DAMAGE_MIN_HEAVY, statistic), REAL(ENEMY_BULLET_DAMAGE_MAX_HEAVY, statistic),
    REAL(ENEMY_BULLET_FIRE_RATE_MIN_HEAVY, statistic), REAL(ENEMY_BULLET_FIRE_RATE_MAX_HEAVY, statistic),
    REAL(ENEMY_SIZE_MIN_SUPPLY, hullSize), REAL(ENEMY_SIZE_MAX_SUPPLY, hullSize),
    REAL(ENEMY_HEALTH_MIN_SUPPLY, statistic), REAL(ENEMY_HEALTH_MAX_SUPPLY, statistic),
    REAL(ENEMY_VELOCITY_MIN_SUPPLY, statistic), REAL(ENEMY_VELOCITY_MAX_SUPPLY, statistic),
    WHOLE(ENEMY_SWARM_GROUP_SIZE_MIN_SUPPLY, unitCount), WHOLE(ENEMY_SWARM_GROUP_SIZE_MAX_SUPPLY, unitCount),
    REAL(ENEMY_GROUP_AVOIDANCE_DIST_MIN_SUPPLY, distance), REAL(ENEMY_GROUP_AVOIDANCE_DIST_MAX_SUPPLY, distance),
    REAL(ENEMY_GROUP_RADIUS_DIST_MIN_SUPPLY, distance), REAL(ENEMY_GROUP_RADIUS_DIST_MAX_SUPPLY, distance),
    REAL(ENEMY_BATCH_INTERVAL_MIN_SUPPLY, statistic), REAL(ENEMY_BATCH_INTERVAL_MAX_SUPPLY, statistic),
    WHOLE(ENEMY_BATCH_SIZE_MIN_SUPPLY, unitCount), WHOLE(ENEMY_BATCH_SIZE_MAX_SUPPLY, unitCount),
    WHOLE(ENEMY_BATCH_COUNT_IN_STRAIN_MIN_SUPPLY, unitCount), WHOLE(ENEMY_BATCH_COUNT_IN_STRAIN_MAX_SUPPLY, unitCount),
    REAL(ENEMY_ATTACK_RANGE_MIN_SUPPLY, distance), REAL(ENEMY_ATTACK_RANGE_MAX_SUPPLY, distance),
    REAL(ENEMY_BULLET_DAMAGE_MIN_SUPPLY, statistic), REAL(ENEMY_BULLET_DAMAGE_MAX_SUPPLY, statistic),
    REAL(ENEMY_BULLET_FIRE_RATE_MIN_SUPPLY, statistic), REAL(ENEMY_BULLET_FIRE_RATE_MAX_SUPPLY, statistic),
    REAL(ENEMY_SUPPLY_AMOUNT_MIN, statistic), REAL(ENEMY_SUPPLY_AMOUNT_MAX, statistic),
};
// clang-format on

#undef REAL
#undef WHOLE

}  // namespace

// The record is built on the first call and lives until the process ends, so the reference may be
// kept. Later loads write into the same object.
EnemyBalance& enemyBalance() {
    static EnemyBalance balance;
    return balance;
}

// The report is dropped here; a caller that needs to know which keys were missing or held uses the
// explicit-path form.
void loadEnemyDifficultyRanges() {
    loadEnemyDifficultyRangesFrom(engine::resolveGamePath(difficultyBalanceFile));
}

// Works through the whole table even when keys are missing or wrong, so one call reports all such
// keys. Every row is stored, which means a second load does not keep older values: a key absent
// from the new file sets its member back to 0.
BalanceLoadReport loadEnemyDifficultyRangesFrom(const std::string& path) {
    BalanceLoadReport report;
    std::string text = readBalanceText(path);
    // Logged before the parse, so it names the path that was tried even when the error line
    // follows.
    engine::logMessage("DIFFICULTY VALUES LOADED: %s", path.c_str());
    Json::Value root;
    // Leaving here returns a report with empty lists and keeps the values of any earlier load.
    if (!parseJson(text, root)) {
        engine::logMessage("ERROR IN LOADING DIFFICULTY FILE!");
        return report;
    }
    report.parsed = true;
    BalanceReader reader(root);
    EnemyBalance& balance = enemyBalance();
    for (const EnemyKey& key : enemyKeys) {
        // Whole values are truncated before the range is applied: 2.9 becomes 2, and -0.5 becomes
        // 0, which is in range and not reported. For a float member -0.5 stays as it is and is
        // then raised to 0 and reported.
        const float read =
            key.real != nullptr ? reader.readReal(key.name) : static_cast<float>(reader.readTruncated(key.name));
        const float held = clampedFileValue(read, key.low, key.high, key.name);
        // The comparison is against the number as read, after truncation, so dropping a fraction
        // does not count as holding the key.
        if (held != read) {
            report.heldKeys.emplace_back(key.name);
        }
        if (key.real != nullptr) {
            balance.*key.real = held;
        } else {
            // The value was already whole when read, so this cast back to int is not a second
            // rounding step for counts of ordinary size; a float holds whole numbers exactly up to
            // 16777216.
            balance.*key.whole = static_cast<int>(held);
        }
    }
    // The reader learns of missing and mistyped keys as they are asked for, so these lists are
    // complete only after the loop.
    report.missingKeys = reader.missingKeys();
    report.wrongTypeKeys = reader.wrongTypeKeys();
    return report;
}

// Built from the table alone, without opening the file, so it can be called before any load and
// gives the same list whatever the file holds.
std::vector<std::string> enemyBalanceKeyNames() {
    std::vector<std::string> names;
    for (const EnemyKey& key : enemyKeys) {
        names.emplace_back(key.name);
    }
    return names;
}

}  // namespace game
