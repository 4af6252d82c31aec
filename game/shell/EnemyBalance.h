#pragma once
// The queen and enemy-ship ranges of the difficulty balance file. Queen and
// strain generation draws every queen and enemy statistic between a MIN and a
// MAX of this record, so the file must keep each MIN below its MAX; the loader
// itself does not compare them. One process-wide record, filled at start-up
// by loadEnemyDifficultyRanges and read directly by member name: the members
// are named exactly as the file's keys. Values marked int are read as numbers
// and truncated toward zero. Every value is held at the reader to what it can
// mean (game/shell/FileValueRanges.h: a hull size, a distance, a statistic, a
// count), none below 0, one log line each. Everything is 0 until the file has
// been read.

#include <string>
#include <vector>

#include "game/shell/BalanceLoadReport.h"

namespace game {

// The difficulty balance file, as a game path (resolved inside the game folder).
inline constexpr const char* difficultyBalanceFile = "//BALANCE//DIFFICULTY.json";

struct EnemyBalance {
    // Queens: hull width, turret count, damage and fire rate, health, ranges,
    // the galaxy attack, speed.
    float QUEEN_SIZE_MAX = 0.0f, QUEEN_SIZE_MIN = 0.0f;
    int QUEEN_TURRETS_MIN = 0, QUEEN_TURRETS_MAX = 0;
    float QUEEN_TURRET_DAMAGE_MIN = 0.0f, QUEEN_TURRET_DAMAGE_MAX = 0.0f;
    float QUEEN_TURRET_FIRE_RATE_MIN = 0.0f, QUEEN_TURRET_FIRE_RATE_MAX = 0.0f;
    float QUEEN_HEALTH_MAX = 0.0f, QUEEN_HEALTH_MIN = 0.0f;
    float QUEEN_TURRET_RANGE_MIN = 0.0f, QUEEN_TURRET_RANGE_MAX = 0.0f;
    float QUEEN_SPAWN_RANGE_MIN = 0.0f, QUEEN_SPAWN_RANGE_MAX = 0.0f;
    float QUEEN_GALAXY_ATTACK_MIN = 0.0f, QUEEN_GALAXY_ATTACK_MAX = 0.0f;
    int QUEEN_CHILD_STRAINS_MIN = 0, QUEEN_CHILD_STRAINS_MAX = 0;
    float QUEEN_STOP_RANGE_MIN = 0.0f, QUEEN_STOP_RANGE_MAX = 0.0f;
    float QUEEN_VELOCITY_MIN = 0.0f, QUEEN_VELOCITY_MAX = 0.0f;
    float QUEEN_WAIT_DURATION_MIN = 0.0f, QUEEN_WAIT_DURATION_MAX = 0.0f;
    float QUEEN_CHANGE_DIRECTION_INTERVAL_MIN = 0.0f, QUEEN_CHANGE_DIRECTION_INTERVAL_MAX = 0.0f;

    // Light swarm ships (laser).
    float ENEMY_SIZE_MIN_LIGHT = 0.0f, ENEMY_SIZE_MAX_LIGHT = 0.0f;
    float ENEMY_HEALTH_MIN_LIGHT = 0.0f, ENEMY_HEALTH_MAX_LIGHT = 0.0f;
    float ENEMY_VELOCITY_MIN_LIGHT = 0.0f, ENEMY_VELOCITY_MAX_LIGHT = 0.0f;
    int ENEMY_SWARM_GROUP_SIZE_MIN_LIGHT = 0, ENEMY_SWARM_GROUP_SIZE_MAX_LIGHT = 0;
    float ENEMY_GROUP_AVOIDANCE_DIST_MIN_LIGHT = 0.0f, ENEMY_GROUP_AVOIDANCE_DIST_MAX_LIGHT = 0.0f;
    float ENEMY_GROUP_RADIUS_DIST_MIN_LIGHT = 0.0f, ENEMY_GROUP_RADIUS_DIST_MAX_LIGHT = 0.0f;
    float ENEMY_TARGET_SEARCH_RANGE_MIN_LIGHT = 0.0f, ENEMY_TARGET_SEARCH_RANGE_MAX_LIGHT = 0.0f;
    float ENEMY_BATCH_INTERVAL_MIN_LIGHT = 0.0f, ENEMY_BATCH_INTERVAL_MAX_LIGHT = 0.0f;
    int ENEMY_BATCH_SIZE_MIN_LIGHT = 0, ENEMY_BATCH_SIZE_MAX_LIGHT = 0;
    int ENEMY_BATCH_COUNT_IN_STRAIN_MIN_LIGHT = 0, ENEMY_BATCH_COUNT_IN_STRAIN_MAX_LIGHT = 0;
    float ENEMY_ATTACK_RANGE_MIN_LIGHT = 0.0f, ENEMY_ATTACK_RANGE_MAX_LIGHT = 0.0f;
    float ENEMY_LASER_DAMAGE_MIN_LIGHT = 0.0f, ENEMY_LASER_DAMAGE_MAX_LIGHT = 0.0f;
    float ENEMY_LASER_FIRE_RATE_MIN_LIGHT = 0.0f, ENEMY_LASER_FIRE_RATE_MAX_LIGHT = 0.0f;
    float ENEMY_STRAIN_SCORE_MAX_LIGHT = 0.0f, ENEMY_STRAIN_SCORE_MIN_LIGHT = 0.0f;

    // Heavy ships (one gun turret).
    float ENEMY_SIZE_MIN_HEAVY = 0.0f, ENEMY_SIZE_MAX_HEAVY = 0.0f;
    float ENEMY_HEALTH_MIN_HEAVY = 0.0f, ENEMY_HEALTH_MAX_HEAVY = 0.0f;
    float ENEMY_VELOCITY_MIN_HEAVY = 0.0f, ENEMY_VELOCITY_MAX_HEAVY = 0.0f;
    int ENEMY_SWARM_GROUP_SIZE_MIN_HEAVY = 0, ENEMY_SWARM_GROUP_SIZE_MAX_HEAVY = 0;
    float ENEMY_GROUP_AVOIDANCE_DIST_MIN_HEAVY = 0.0f, ENEMY_GROUP_AVOIDANCE_DIST_MAX_HEAVY = 0.0f;
    float ENEMY_GROUP_RADIUS_DIST_MIN_HEAVY = 0.0f, ENEMY_GROUP_RADIUS_DIST_MAX_HEAVY = 0.0f;
    float ENEMY_TARGET_SEARCH_RANGE_MIN_HEAVY = 0.0f, ENEMY_TARGET_SEARCH_RANGE_MAX_HEAVY = 0.0f;
    float ENEMY_BATCH_INTERVAL_MIN_HEAVY = 0.0f, ENEMY_BATCH_INTERVAL_MAX_HEAVY = 0.0f;
    int ENEMY_BATCH_SIZE_MIN_HEAVY = 0, ENEMY_BATCH_SIZE_MAX_HEAVY = 0;
    int ENEMY_BATCH_COUNT_IN_STRAIN_MIN_HEAVY = 0, ENEMY_BATCH_COUNT_IN_STRAIN_MAX_HEAVY = 0;
    float ENEMY_ATTACK_RANGE_MIN_HEAVY = 0.0f, ENEMY_ATTACK_RANGE_MAX_HEAVY = 0.0f;
    float ENEMY_BULLET_DAMAGE_MIN_HEAVY = 0.0f, ENEMY_BULLET_DAMAGE_MAX_HEAVY = 0.0f;
    float ENEMY_BULLET_FIRE_RATE_MIN_HEAVY = 0.0f, ENEMY_BULLET_FIRE_RATE_MAX_HEAVY = 0.0f;

    // Supply ships, which feed their queen.
    float ENEMY_SIZE_MIN_SUPPLY = 0.0f, ENEMY_SIZE_MAX_SUPPLY = 0.0f;
    float ENEMY_HEALTH_MIN_SUPPLY = 0.0f, ENEMY_HEALTH_MAX_SUPPLY = 0.0f;
    float ENEMY_VELOCITY_MIN_SUPPLY = 0.0f, ENEMY_VELOCITY_MAX_SUPPLY = 0.0f;
    int ENEMY_SWARM_GROUP_SIZE_MIN_SUPPLY = 0, ENEMY_SWARM_GROUP_SIZE_MAX_SUPPLY = 0;
    float ENEMY_GROUP_AVOIDANCE_DIST_MIN_SUPPLY = 0.0f, ENEMY_GROUP_AVOIDANCE_DIST_MAX_SUPPLY = 0.0f;
    float ENEMY_GROUP_RADIUS_DIST_MIN_SUPPLY = 0.0f, ENEMY_GROUP_RADIUS_DIST_MAX_SUPPLY = 0.0f;
    float ENEMY_BATCH_INTERVAL_MIN_SUPPLY = 0.0f, ENEMY_BATCH_INTERVAL_MAX_SUPPLY = 0.0f;
    int ENEMY_BATCH_SIZE_MIN_SUPPLY = 0, ENEMY_BATCH_SIZE_MAX_SUPPLY = 0;
    int ENEMY_BATCH_COUNT_IN_STRAIN_MIN_SUPPLY = 0, ENEMY_BATCH_COUNT_IN_STRAIN_MAX_SUPPLY = 0;
    float ENEMY_ATTACK_RANGE_MIN_SUPPLY = 0.0f, ENEMY_ATTACK_RANGE_MAX_SUPPLY = 0.0f;
    float ENEMY_BULLET_DAMAGE_MIN_SUPPLY = 0.0f, ENEMY_BULLET_DAMAGE_MAX_SUPPLY = 0.0f;
    float ENEMY_BULLET_FIRE_RATE_MIN_SUPPLY = 0.0f, ENEMY_BULLET_FIRE_RATE_MAX_SUPPLY = 0.0f;
    float ENEMY_SUPPLY_AMOUNT_MIN = 0.0f, ENEMY_SUPPLY_AMOUNT_MAX = 0.0f;
};

// The process-wide record; only the loader writes it.
EnemyBalance& enemyBalance();

// Reads the queen and enemy keys of the difficulty file in the game folder.
// A file that is missing or not valid JSON is logged and changes nothing; a
// missing key reads as 0.
void loadEnemyDifficultyRanges();
// The same from an explicit path, reporting the keys the file lacked, those
// of the wrong type and those held to their range.
BalanceLoadReport loadEnemyDifficultyRangesFrom(const std::string& path);

// Every key the loader reads, in its read order.
std::vector<std::string> enemyBalanceKeyNames();

}  // namespace game
