#pragma once
// Generation of a galaxy queen from one number, its score (1 to 100, higher
// is stronger): the queen strain (statistics, hull, reactor, engine, doors,
// turrets), two to four child strains of swarm ships (plus a supply strain
// for queen types 6 and 8), the queen's galaxy health and attack, the
// texture numbers and names, and the icon. Every statistic lies between a
// MIN and a MAX of the enemy balance ranges; a range whose MIN equals its MAX
// gives that value, and its term of a strain score counts 0.
//
// Every draw comes from the generator passed in (by default the calling
// thread's game generator, which the callers seed), in a fixed order, so one
// seed gives the same queen. Texture numbers follow the loaded profile's count
// of created queens, which the caller advances after each queen; without a
// profile a process-wide counter numbers them. Main thread only.

#include <cstdint>

#include "engine/base/Geometry.h"
#include "engine/base/Random.h"
#include "game/graphics/EnemyShapeLibrary.h"

namespace game {

class GalaxyQueen;
enum class EnemyClass : int32_t;

// Fills the freshly constructed queen (its queen type set, 5 to 8) from the
// score. A score outside 1 to 100 (or not a number) is logged and generated
// at the nearest bound (1 for not a number), so the queen is always complete.
// The icon is rendered through the registered renderer (QueenIcon.h).
void generateGalaxyQueen(GalaxyQueen& queen, float score, engine::RandomGenerator& random = engine::threadRandom(),
                         const EnemyShapeLibrary& shapes = enemyShapeLibrary());

// The queen strain's statistics for the score: speed (one draw), turret
// count (1 up to 33, 2 up to 66, else 3), damage, fire rate, health and
// target width. -1 (logged, nothing changed) for a score outside 1 to 100 or
// a queen without a queen strain; 0 otherwise.
float computeQueenParameters(GalaxyQueen& queen, float score, engine::RandomGenerator& random = engine::threadRandom());

// Generates one child strain of the class for the score, launched from the
// door (queen sprite coordinates), and appends it to the queen's child
// strains and to its queen strain's list. The statistics are the best of
// 1000 random candidates against the class's target score. Nothing for a
// score outside 1 to 100 or a queen without a queen strain (logged).
void generateChildStrain(GalaxyQueen& queen, EnemyClass enemyClass, engine::Point door, float score,
                         engine::RandomGenerator& random = engine::threadRandom(),
                         const EnemyShapeLibrary& shapes = enemyShapeLibrary());

// The score of a supply strain, each statistic normalised with the heavy
// ships' ranges except the supply amount: 2 for the batch interval (shorter
// is better), 4 each for the batch size, damage times fire rate and health,
// 10 for the supply amount, 2 for the speed.
float supplyStrainScore(float supplyAmount, float damage, float fireRate, float health, int batchSize, float speed,
                        float batchInterval);

// The child strain count for a score: 2 below 25, 3 from 25, 4 from 75.
int childStrainCountForScore(float score);

// The texture id of the next queen: (n + 90) x 100 with n the loaded
// profile's count of created queens, or the process-wide counter (advanced
// here) without a profile. Child strains take the ids after it.
int32_t nextQueenTextureId();
// The process-wide counter's next value, and setting it (tests).
void setQueenTextureCounter(int32_t next);

}  // namespace game
