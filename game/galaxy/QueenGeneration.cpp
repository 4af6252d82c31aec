/*
 * Generates a galaxy queen from a score of 1 to 100: her own strain, its hull with reactors,
 * engines, doors and turrets, and then the child strains she launches. Her size, health, damage
 * and fire rate are interpolated between balance limits, while a child's values come from a random
 * search for the candidate whose score lies nearest the wanted one. generateGalaxyQueen drives the
 * steps in a fixed order, since mount points are found on a finished hull and children need the
 * queen's doors and texture id. The draws come from one generator passed in by the caller, so
 * their order decides the result.
 */
#include "game/galaxy/QueenGeneration.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "game/battle/EnemyStrain.h"
#include "game/galaxy/GalaxyQueen.h"
#include "game/galaxy/QueenIcon.h"
#include "game/graphics/HullOutlines.h"
#include "game/graphics/MountPoints.h"
#include "game/gui/ColorHelpers.h"
#include "game/shell/BalanceReader.h"
#include "game/shell/EnemyBalance.h"
#include "game/shell/FileValueRanges.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/UnitType.h"

namespace game {

using engine::logMessage;
using engine::Point;
using Clock = std::chrono::steady_clock;

namespace {

// Random tries per child strain. Each one draws from the shared generator, so another count also
// changes what is drawn after the search, such as the hull.
constexpr int candidateCount = 1000;

int32_t processTextureCounter = 0;

long millisecondsBetween(Clock::time_point from, Clock::time_point to) {
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(to - from).count());
}

struct Range {
    float min = 0.0f;
    float max = 0.0f;
};

// (value - min) / (max - min); 0 for an empty range, so a balance whose MIN
// equals its MAX keeps every score finite.
float normalised(float value, Range range) {
    const float span = range.max - range.min;
    return span == 0.0f ? 0.0f : (value - range.min) / span;
}

float lerp(Range range, float fraction) {
    return (range.max - range.min) * fraction + range.min;
}

Range wholeRange(int min, int max) {
    return {static_cast<float>(min), static_cast<float>(max)};
}

// The ranges one class draws its candidates from, in draw order; the last is
// the attack range of light and heavy ships and the supply amount of supply
// ships.
struct ClassRanges {
    Range damage;
    Range fireRate;
    Range speed;
    Range health;
    Range batchInterval;
    Range batchSize;
    Range last;
    // Not drawn per candidate: the size follows the score, and generateChildStrain reads
    // batchCount from the light class whatever the strain's class.
    Range size;
    Range batchCount;
};

// The values are matched to ClassRanges by position alone, so two swapped ranges would still
// compile and quietly change the balance. A class outside the three cases gets the light ranges.
ClassRanges rangesOf(EnemyClass enemyClass) {
    const EnemyBalance& b = enemyBalance();
    switch (enemyClass) {
        case EnemyClass::Heavy:
            return {{b.ENEMY_BULLET_DAMAGE_MIN_HEAVY, b.ENEMY_BULLET_DAMAGE_MAX_HEAVY},
                    {b.ENEMY_BULLET_FIRE_RATE_MIN_HEAVY, b.ENEMY_BULLET_FIRE_RATE_MAX_HEAVY},
                    {b.ENEMY_VELOCITY_MIN_HEAVY, b.ENEMY_VELOCITY_MAX_HEAVY},
                    {b.ENEMY_HEALTH_MIN_HEAVY, b.ENEMY_HEALTH_MAX_HEAVY},
                    {b.ENEMY_BATCH_INTERVAL_MIN_HEAVY, b.ENEMY_BATCH_INTERVAL_MAX_HEAVY},
                    wholeRange(b.ENEMY_BATCH_SIZE_MIN_HEAVY, b.ENEMY_BATCH_SIZE_MAX_HEAVY),
                    {b.ENEMY_ATTACK_RANGE_MIN_HEAVY, b.ENEMY_ATTACK_RANGE_MAX_HEAVY},
                    {b.ENEMY_SIZE_MIN_HEAVY, b.ENEMY_SIZE_MAX_HEAVY},
                    wholeRange(b.ENEMY_BATCH_COUNT_IN_STRAIN_MIN_HEAVY, b.ENEMY_BATCH_COUNT_IN_STRAIN_MAX_HEAVY)};
        case EnemyClass::Supply:
            return {{b.ENEMY_BULLET_DAMAGE_MIN_SUPPLY, b.ENEMY_BULLET_DAMAGE_MAX_SUPPLY},
                    {b.ENEMY_BULLET_FIRE_RATE_MIN_SUPPLY, b.ENEMY_BULLET_FIRE_RATE_MAX_SUPPLY},
                    {b.ENEMY_VELOCITY_MIN_SUPPLY, b.ENEMY_VELOCITY_MAX_SUPPLY},
                    {b.ENEMY_HEALTH_MIN_SUPPLY, b.ENEMY_HEALTH_MAX_SUPPLY},
                    {b.ENEMY_BATCH_INTERVAL_MIN_SUPPLY, b.ENEMY_BATCH_INTERVAL_MAX_SUPPLY},
                    wholeRange(b.ENEMY_BATCH_SIZE_MIN_SUPPLY, b.ENEMY_BATCH_SIZE_MAX_SUPPLY),
                    {b.ENEMY_SUPPLY_AMOUNT_MIN, b.ENEMY_SUPPLY_AMOUNT_MAX},
                    {b.ENEMY_SIZE_MIN_SUPPLY, b.ENEMY_SIZE_MAX_SUPPLY},
                    wholeRange(b.ENEMY_BATCH_COUNT_IN_STRAIN_MIN_SUPPLY, b.ENEMY_BATCH_COUNT_IN_STRAIN_MAX_SUPPLY)};
        case EnemyClass::Light:
        default:
            return {{b.ENEMY_LASER_DAMAGE_MIN_LIGHT, b.ENEMY_LASER_DAMAGE_MAX_LIGHT},
                    {b.ENEMY_LASER_FIRE_RATE_MIN_LIGHT, b.ENEMY_LASER_FIRE_RATE_MAX_LIGHT},
                    {b.ENEMY_VELOCITY_MIN_LIGHT, b.ENEMY_VELOCITY_MAX_LIGHT},
                    {b.ENEMY_HEALTH_MIN_LIGHT, b.ENEMY_HEALTH_MAX_LIGHT},
                    {b.ENEMY_BATCH_INTERVAL_MIN_LIGHT, b.ENEMY_BATCH_INTERVAL_MAX_LIGHT},
                    wholeRange(b.ENEMY_BATCH_SIZE_MIN_LIGHT, b.ENEMY_BATCH_SIZE_MAX_LIGHT),
                    {b.ENEMY_ATTACK_RANGE_MIN_LIGHT, b.ENEMY_ATTACK_RANGE_MAX_LIGHT},
                    {b.ENEMY_SIZE_MIN_LIGHT, b.ENEMY_SIZE_MAX_LIGHT},
                    wholeRange(b.ENEMY_BATCH_COUNT_IN_STRAIN_MIN_LIGHT, b.ENEMY_BATCH_COUNT_IN_STRAIN_MAX_LIGHT)};
    }
}

// One candidate's seven values, in draw order.
struct Candidate {
    float damage = 0.0f;
    float fireRate = 0.0f;
    float speed = 0.0f;
    float health = 0.0f;
    float batchInterval = 0.0f;
    float batchSize = 0.0f;
    // Attack range (light, heavy) or supply amount (supply).
    float last = 0.0f;
};

// Separate statements fix the order of the draws; reordering them gives other ships for the same
// generator state.
Candidate drawCandidate(const ClassRanges& r, engine::RandomGenerator& random) {
    Candidate c;
    c.damage = random.nextBetween(r.damage.min, r.damage.max);
    c.fireRate = random.nextBetween(r.fireRate.min, r.fireRate.max);
    c.speed = random.nextBetween(r.speed.min, r.speed.max);
    c.health = random.nextBetween(r.health.min, r.health.max);
    c.batchInterval = random.nextBetween(r.batchInterval.min, r.batchInterval.max);
    c.batchSize = random.nextBetween(r.batchSize.min, r.batchSize.max);
    c.last = random.nextBetween(r.last.min, r.last.max);
    return c;
}

// Light and heavy ships: 2 for a short batch interval, 4 for a large batch, 2
// for a long attack range (best 8, worst 0).
float swarmScore(const ClassRanges& r, float batchInterval, int batchSize, float attackRange) {
    // Damage, fire rate, speed and health do not count here, so for light and heavy strains those
    // four stay as drawn whatever the score. Interval, size and range all at the middle of their
    // ranges give 1 + 2 + 1 = 4.
    return 2.0f * (1.0f - normalised(batchInterval, r.batchInterval)) +
           4.0f * normalised(static_cast<float>(batchSize), r.batchSize) + 2.0f * normalised(attackRange, r.last);
}

float candidateScore(EnemyClass enemyClass, const ClassRanges& r, const Candidate& c) {
    if (enemyClass == EnemyClass::Supply) {
        return supplyStrainScore(c.last, c.damage, c.fireRate, c.health, truncateToInt(c.batchSize), c.speed,
                                 c.batchInterval);
    }
    return swarmScore(r, c.batchInterval, truncateToInt(c.batchSize), c.last);
}

struct ScoreSpan {
    float best = 0.0f;
    float worst = 0.0f;
};

// The best case pairs the shortest batch interval with the top of the other scored ranges, the
// worst case the reverse. Light and heavy give 8 and 0 unless a range is empty; an empty interval
// range earns its 2 points in both cases, because normalised returns 0 for it.
ScoreSpan scoreSpanOf(EnemyClass enemyClass) {
    const ClassRanges r = rangesOf(enemyClass);
    if (enemyClass == EnemyClass::Supply) {
        return {supplyStrainScore(r.last.max, r.damage.max, r.fireRate.max, r.health.max,
                                  truncateToInt(r.batchSize.max), r.speed.max, r.batchInterval.min),
                supplyStrainScore(r.last.min, r.damage.min, r.fireRate.min, r.health.min,
                                  truncateToInt(r.batchSize.min), r.speed.min, r.batchInterval.max)};
    }
    return {swarmScore(r, r.batchInterval.min, truncateToInt(r.batchSize.max), r.last.max),
            swarmScore(r, r.batchInterval.max, truncateToInt(r.batchSize.min), r.last.min)};
}

// NaN fails both comparisons and so counts as out of range.
bool scoreInRange(float score) {
    return score >= 1.0f && score <= 100.0f;
}

// The door a child strain is launched from, or (0, 0) when the queen has no
// such door (a hull that could not be generated).
Point doorAt(const EnemyStrain& queenStrain, std::size_t index) {
    return index < queenStrain.doorPoints.size() ? queenStrain.doorPoints[index] : Point(0.0f, 0.0f);
}

// The doors of the child strains in generation order (door 0 is the rear door,
// kept for the supply strain).
std::vector<std::size_t> childDoorIndexes(int childCount) {
    // One entry per child strain is needed, since the caller indexes the list by child. With three
    // children two share door 1; counts outside 2 to 4 take doors from 1 upwards, and 0 or less
    // gives an empty list.
    switch (childCount) {
        case 2:
            return {1, 2};
        case 3:
            return {1, 1, 2};
        case 4:
            return {1, 2, 3, 4};
        default: {
            std::vector<std::size_t> doors;
            for (int i = 0; i < childCount; ++i) {
                doors.push_back(static_cast<std::size_t>(i) + 1);
            }
            return doors;
        }
    }
}

bool usableOutline(const std::vector<Point>& outline) {
    return outline.size() >= 3;
}

// The even turret counts of the balance's range, one line each. The reader
// holds the range to a queen's turrets; a wider one set some other way is
// listed no further than those.
void logPossibleTurretCounts(int min, int max) {
    constexpr int listedLimit = maxQueenPartCount / 2 + 1;
    // Rounds min up to an even number, in 64 bits so that neither this nor the += 2 can overflow
    // near the int limit. A range of 3 to 8 lists 4, 6 and 8.
    int64_t count = min % 2 == 0 ? int64_t{min} : int64_t{min} + 1;
    int listed = 0;
    for (; count <= max && listed < listedLimit; count += 2, ++listed) {
        logMessage("POSSIBLE TURRET COUNT: %d", static_cast<int>(count));
    }
    if (count <= max) {
        logMessage("POSSIBLE TURRET COUNTS FROM %lld TO %d NOT LISTED", static_cast<long long>(count), max);
    }
}

}  // namespace

// Rounds 2 + score / 50 to the nearest whole number: scores from 1 to below 25 give 2 strains,
// from 25 to below 75 give 3, and from 75 to 100 give 4. A supply strain comes on top of these.
int childStrainCountForScore(float score) {
    return static_cast<int>(std::floor(score / 100.0f * 2.0f + 2.0f + 0.5f));
}

// Scores supply ships against the heavy class's ranges, and only the supply amount against its
// own. The weights add up to 26, but normalised does not clamp, so a value outside the heavy range
// can add more than its weight or go negative. The reachable span therefore has to come from
// scoreSpanOf, not from 0 to 26.
float supplyStrainScore(float supplyAmount, float damage, float fireRate, float health, int batchSize, float speed,
                        float batchInterval) {
    const ClassRanges heavy = rangesOf(EnemyClass::Heavy);
    const EnemyBalance& b = enemyBalance();
    const Range firePower{heavy.damage.min * heavy.fireRate.min, heavy.damage.max * heavy.fireRate.max};
    return 2.0f * (1.0f - normalised(batchInterval, heavy.batchInterval)) +
           4.0f * normalised(static_cast<float>(batchSize), heavy.batchSize) +
           4.0f * normalised(damage * fireRate, firePower) + 4.0f * normalised(health, heavy.health) +
           10.0f * normalised(supplyAmount, {b.ENEMY_SUPPLY_AMOUNT_MIN, b.ENEMY_SUPPLY_AMOUNT_MAX}) +
           2.0f * normalised(speed, heavy.speed);
}

// Each number owns a block of 100 ids: the queen takes the first and her child strains the ones
// after it. Number 0 gives 9000, number 1 gives 9100. The profile's count is only read here, so it
// has to grow elsewhere before the next queen gets a new block.
int32_t nextQueenTextureId() {
    const PlayerProfile* profile = GameState::instance().profile;
    int64_t number = -1;
    if (profile != nullptr) {
        number = profile->queensCreated;
        // The count comes from the player file; ids past the int range would
        // wrap onto other queens' textures.
        constexpr int64_t largest = std::numeric_limits<int32_t>::max() / 100 - 100;
        // The limit is 21474836 - 100 = 21474736; plus 90 and times 100 that is 2147482600, which
        // leaves room for the child ids below the int32_t maximum.
        if (number < 0 || number > largest) {
            logMessage("COUNT OF CREATED QUEENS %lld CANNOT NUMBER A TEXTURE; THE PROCESS COUNTER DOES",
                       static_cast<long long>(number));
            number = -1;
        }
    }
    if (number < 0) {
        number = processTextureCounter++;
    }
    return static_cast<int32_t>((number + 90) * 100);
}

void setQueenTextureCounter(int32_t next) {
    processTextureCounter = next;
}

// Returns 0 on success, and -1 when the score is out of range or the queen has no strain yet; a
// refused call writes nothing and takes no draw.
float computeQueenParameters(GalaxyQueen& queen, float score, engine::RandomGenerator& random) {
    EnemyStrain* strain = queen.queenStrain.get();
    if (!scoreInRange(score) || strain == nullptr) {
        logMessage("ERROR IN QUEEN SCORE: %f", static_cast<double>(score));
        return -1.0f;
    }
    const EnemyBalance& b = enemyBalance();
    logPossibleTurretCounts(b.QUEEN_TURRETS_MIN, b.QUEEN_TURRETS_MAX);
    const float speed = random.nextBetween(b.QUEEN_VELOCITY_MIN, b.QUEEN_VELOCITY_MAX);
    // The turret count goes by steps of the score, not by the balance range, which is only logged:
    // 33 gives 1 turret, 33.5 and 66 give 2, 67 gives 3.
    int turrets = 3;
    if (score <= 33.0f) {
        turrets = 1;
    } else if (score <= 66.0f) {
        turrets = 2;
    }
    const float f = score / 100.0f;
    const float damage = lerp({b.QUEEN_TURRET_DAMAGE_MIN, b.QUEEN_TURRET_DAMAGE_MAX}, f);
    const float fireRate = lerp({b.QUEEN_TURRET_FIRE_RATE_MIN, b.QUEEN_TURRET_FIRE_RATE_MAX}, f);
    const float health = lerp({b.QUEEN_HEALTH_MIN, b.QUEEN_HEALTH_MAX}, f);
    double width = (static_cast<double>(b.QUEEN_SIZE_MAX) - b.QUEEN_SIZE_MIN) * f + b.QUEEN_SIZE_MIN;
    width = std::min(width, static_cast<double>(b.QUEEN_SIZE_MAX));

    strain->targetSize = truncateToInt(static_cast<float>(width));
    strain->health = health;
    // generateGalaxyQueen overwrites this with childStrainCountForScore, so it has to set its
    // count after this call.
    strain->childStrainCount = 1;
    strain->turretCount = turrets;
    strain->bulletDamage = damage;
    strain->fireRate = fireRate;
    strain->maxSpeed = speed;
    logMessage(
        "CREATING QUEEN WITH SCORE: %f WIDTH: %f STRAINS: %d HEALTH: %f NUMBER_OF_TURRETS: %d DMG: %f "
        "FIRE_RATE: %f SPEED: %f",
        static_cast<double>(score), width, 1, static_cast<double>(health), turrets, static_cast<double>(damage),
        static_cast<double>(fireRate), static_cast<double>(speed));
    return 0.0f;
}

// Adds one strain to the queen, or logs and leaves her unchanged when the score is out of range or
// she has no strain of her own. That strain must already carry its textureId, since the child's id
// is counted from it.
void generateChildStrain(GalaxyQueen& queen, EnemyClass enemyClass, Point door, float score,
                         engine::RandomGenerator& random, const EnemyShapeLibrary& shapes) {
    if (!scoreInRange(score)) {
        logMessage("ERROR IN STRAIN SCORE!");
        return;
    }
    if (queen.queenStrain == nullptr) {
        logMessage("QUEEN HAS NO QUEEN STRAIN; NO CHILD STRAIN GENERATED");
        return;
    }
    const Clock::time_point start = Clock::now();
    const ScoreSpan light = scoreSpanOf(EnemyClass::Light);
    const ScoreSpan heavy = scoreSpanOf(EnemyClass::Heavy);
    const ScoreSpan supply = scoreSpanOf(EnemyClass::Supply);
    logMessage("LIGHT ENEMY_STRAIN BEST_SCORE: %f    WORST_SCORE: %f", static_cast<double>(light.best),
               static_cast<double>(light.worst));
    logMessage("HEAVY ENEMY_STRAIN BEST_SCORE: %f    WORST_SCORE: %f", static_cast<double>(heavy.best),
               static_cast<double>(heavy.worst));
    logMessage("SUPPLY ENEMY_STRAIN BEST_SCORE: %f    WORST_SCORE: %f", static_cast<double>(supply.best),
               static_cast<double>(supply.worst));

    auto strain = std::make_unique<EnemyStrain>();
    strain->unitType = UNIT_ENEMY_RECON_SHIP;
    strain->enemyClass = static_cast<int32_t>(enemyClass);
    const ScoreSpan span = enemyClass == EnemyClass::Heavy ? heavy : enemyClass == EnemyClass::Supply ? supply : light;
    // Turns the score into a place between the class's worst and best: with a span of 0 to 8, a
    // score of 25 aims at 2.
    const float target = span.worst + (span.best - span.worst) * score / 100.0f;
    strain->color = engine::RgbColor{255, 50, 10};

    const float groupSize = static_cast<float>(random.next()) / 728.1555786f + 5.0f;
    const float avoidance = static_cast<float>(random.next()) / 18.203888f + 200.0f;
    const ClassRanges ranges = rangesOf(enemyClass);
    // Up to 0.1 is added at random to the score's share, so high scores can pass 1: 0.95 + 0.08 =
    // 1.03 of the span, which std::min cuts back to the largest size.
    const float sizeTerm = random.nextBetween(0.0f, 0.1f) + score / 100.0f;
    const float size = std::min(sizeTerm * (ranges.size.max - ranges.size.min) + ranges.size.min, ranges.size.max);

    Candidate kept;
    float keptDifference = 0.0f;
    for (int i = 0; i < candidateCount; ++i) {
        const Candidate candidate = drawCandidate(ranges, random);
        const float difference = std::fabs(target - candidateScore(enemyClass, ranges, candidate));
        // The first candidate is taken unconditionally, which gives later ones a difference to
        // beat; on a tie the earlier one stays.
        if (i == 0 || difference < keptDifference) {
            kept = candidate;
            keptDifference = difference;
        }
    }
    const Clock::time_point searched = Clock::now();

    const int unitMultiplier = truncateToInt(lerp(rangesOf(EnemyClass::Light).batchCount, score / 100.0f));
    logMessage(
        "CREATED ENEMY STRAIN FOR SCORE: %f  WITH VALUES  SIZE: %f FIRE_RATE: %f DAMAGE: %f HEALTH: %f "
        "VELOCITY: %f BATCH_SIZE: %f BATCH_INTERVAL: %f STRAIN_SIZE: %d",
        static_cast<double>(score), static_cast<double>(size), static_cast<double>(kept.fireRate),
        static_cast<double>(kept.damage), static_cast<double>(kept.health), static_cast<double>(kept.speed),
        static_cast<double>(kept.batchSize), static_cast<double>(kept.batchInterval), unitMultiplier);

    const bool isSupply = enemyClass == EnemyClass::Supply;
    strain->bulletDamage = kept.damage;
    strain->fireRate = kept.fireRate;
    strain->maxSpeed = kept.speed;
    strain->health = kept.health;
    strain->swarmGroupSize = groupSize;
    strain->swarmGroupAvoidanceDistance = avoidance;
    strain->swarmGroupRadius = 1000.0f;
    strain->targetSize = truncateToInt(size);
    strain->batchInterval = kept.batchInterval;
    strain->batchSize = truncateToInt(kept.batchSize);
    strain->supplyAmount = isSupply ? kept.last : 0.0f;
    // Uses the batch size before truncation, so a multiplier of 3 and a size of 4.7 give a cap of
    // 14, not 12, while batchSize itself is 4.
    strain->unitCap = truncateToInt(static_cast<float>(unitMultiplier) * kept.batchSize);
    strain->spawnPoint = door;
    strain->bulletLifeTime = 5.0f;
    strain->attackRange = isSupply ? 0.0f : kept.last;
    logMessage("STRAIN ATTACK RANGE: %f", static_cast<double>(strain->attackRange));
    // Supply ships use a fixed balance value instead of a drawn range. It is set after the log
    // line above, which therefore shows 0 for them.
    if (isSupply) {
        strain->attackRange = enemyBalance().ENEMY_ATTACK_RANGE_MIN_SUPPLY;
    }
    strain->lineWidth = 5;
    strain->turretCount = 1;
    strain->strainScore = score;

    // Runs after the values above because the hull builder is handed the strain and its target
    // size; it also takes the shared generator, so it belongs after the search.
    strain->outline = strainHullOutline(strain->targetSize, *strain, random, shapes);
    const Clock::time_point outlined = Clock::now();
    logMessage("CHILD STRAIN VALUE SEARCH DURATION: %ld   OUTLINE: %ld", millisecondsBetween(start, searched),
               millisecondsBetween(searched, outlined));
    if (usableOutline(strain->outline)) {
        strain->enginePositions = enginePoints(strain->outline);
        if (enemyClass != EnemyClass::Light) {
            placeTurrets(*strain);
        }
    } else {
        logMessage("CHILD STRAIN HAS NO HULL; NO ENGINE OR TURRET PLACED");
    }

    EnemyStrain& queenStrain = *queen.queenStrain;
    // Must run before the push_back below, while the size still counts only the earlier children:
    // the first gets the queen's id + 1, the second + 2.
    strain->textureId = queenStrain.textureId + 1 + static_cast<int32_t>(queen.childStrains.size());
    strain->textureFileName = strain->defaultTextureFileName();
    logMessage("NEW_ENEMY_SHIP_STRAIN_CREATED_WITH_NAME: %s", strain->textureFileName.c_str());
    // queen.childStrains owns the strain and the queen's strain keeps a bare pointer to it, so
    // get() has to come before the move. The pointer survives growth of the vector, but not the
    // clearing of queen.childStrains.
    queenStrain.childStrains.push_back(strain.get());
    queen.childStrains.push_back(std::move(strain));
}

void generateGalaxyQueen(GalaxyQueen& queen, float score, engine::RandomGenerator& random,
                         const EnemyShapeLibrary& shapes) {
    const Clock::time_point t0 = Clock::now();
    if (!scoreInRange(score)) {
        // std::clamp would let NaN through, so it is caught first and becomes 1. A score of 150
        // becomes 100.
        const float bounded = std::isnan(score) ? 1.0f : std::clamp(score, 1.0f, 100.0f);
        logMessage("QUEEN SCORE %f OUTSIDE 1 TO 100; GENERATED FOR %f", static_cast<double>(score),
                   static_cast<double>(bounded));
        score = bounded;
    }
    queen.queenScore = score;
    // Everything generated is made anew, the icon included: until a new one
    // is written the queen shows the symbol.
    queen.spriteName = std::string(1, '-');
    queen.releaseIcon();
    // Frees the children the old queen strain still points at, so that strain must not be used
    // between here and its replacement on the next line.
    queen.childStrains.clear();
    queen.queenStrain = std::make_unique<EnemyStrain>();
    EnemyStrain& strain = *queen.queenStrain;
    strain.textureId = nextQueenTextureId();

    // The result can be ignored: the score has just been bounded and the strain exists, so neither
    // refusal applies.
    computeQueenParameters(queen, score, random);
    strain.childStrainCount = childStrainCountForScore(score);
    const bool hasSupply = queen.queenType == 6 || queen.queenType == 8;
    strain.strainScore = score;
    strain.enemyClass = queen.queenType;
    strain.unitType = UNIT_ENEMY_QUEEN;

    strain.outline = queenHullOutline(strain.targetSize, strain, random, shapes);
    Clock::time_point t1 = Clock::now();
    Clock::time_point t2 = t1;
    if (usableOutline(strain.outline)) {
        strain.reactorPositions = reactorPoints(strain.outline);
        strain.enginePositions = enginePoints(strain.outline);
        t1 = Clock::now();
        // doorPoints and placeTurrets are handed the whole strain, with reactors and engines
        // already filled in, so keep them after those two steps.
        strain.doorPoints = doorPoints(strain.outline, strain);
        t2 = Clock::now();
        placeTurrets(strain);
    } else {
        logMessage("QUEEN HAS NO HULL; NO REACTOR, ENGINE, DOOR OR TURRET PLACED");
    }
    strain.color = colorFromHsl(15, 100, 50);

    const Clock::time_point t3 = Clock::now();
    // The first child is light in every queen; each further one is heavy when its draw is at most
    // 0.5. The classes are drawn before any child is generated, so the searches below do not
    // affect the choice.
    std::vector<EnemyClass> classes{EnemyClass::Light};
    for (int i = 1; i < strain.childStrainCount; ++i) {
        classes.push_back(random.nextFraction() <= 0.5f ? EnemyClass::Heavy : EnemyClass::Light);
    }
    const std::vector<std::size_t> doors = childDoorIndexes(strain.childStrainCount);
    for (std::size_t i = 0; i < classes.size(); ++i) {
        generateChildStrain(queen, classes[i], doorAt(strain, doors[i]), score, random, shapes);
    }
    // Comes last and takes the rear door; childStrainCount does not include it. A queen with score
    // 80 and a supply strain thus has five children, with ids 1 to 5 above her own.
    if (hasSupply) {
        generateChildStrain(queen, EnemyClass::Supply, doorAt(strain, 0), score, random, shapes);
    }

    const EnemyBalance& b = enemyBalance();
    queen.health = strain.health;
    queen.galaxyAttack = lerp({b.QUEEN_GALAXY_ATTACK_MIN, b.QUEEN_GALAXY_ATTACK_MAX}, score / 100.0f);
    logMessage("CREATED GALAXY QUEEN WITH HEALTH: %f   ATTACK: %f", static_cast<double>(queen.health),
               static_cast<double>(queen.galaxyAttack));

    const Clock::time_point t4 = Clock::now();
    strain.textureFileName = strain.defaultTextureFileName();
    logMessage("QUEEN CREATED WITH NAME: %s", strain.textureFileName.c_str());

    const Clock::time_point t5 = Clock::now();
    // Left to the end, when the strains, their mount points and the file names are in place.
    renderQueenIconFile(queen);
    const Clock::time_point t6 = Clock::now();
    logMessage("QUEEN CREATION DURATION: %ld ms  ICON %ld ms  QUEEN_STRAIN: %ld ms  CHILD_STRAIN: %ld ms",
               millisecondsBetween(t0, t6), millisecondsBetween(t5, t6), millisecondsBetween(t1, t2),
               millisecondsBetween(t3, t4));
}

}  // namespace game
