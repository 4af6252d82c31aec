/*
 * Rates a part by where its statistics lie in the ranges of its kind and size. Each statistic is
 * scaled to its range, combined by a formula for the kind and multiplied by a factor that favours
 * low mass. partScore takes ranges the caller already has, while the functions per kind look them
 * up in the current balance first. computeScoreRanges runs the same formulas on the worst and best
 * parts and stores the results in the balance, and normalisedScore places a score between two such
 * ends.
 */
#include "game/catalogue/PartScores.h"

#include <cmath>

#include "engine/base/Log.h"
#include "game/shell/UnitType.h"

namespace game {

using engine::logMessage;

namespace {

// (x - MIN) / (MAX - MIN) in single precision; 1 for an empty range.
float norm(float value, StatRange range) {
    // Not clamped: a value outside the range gives a result below 0 or above 1.
    const float span = range.max - range.min;
    if (span == 0.0f) {
        return 1.0f;
    }
    return (value - range.min) / span;
}

// The weight of a part's mass in the score: base + lightness (1 - m), 1 at
// MIN mass and `base` at MAX.
double massFactor(float mass, StatRange range, double base, double lightness) {
    // With 0.8 and 0.2, a mass halfway through its range gives 0.9. An empty mass range counts as
    // the heaviest and gives the base.
    return base + lightness * (1.0 - static_cast<double>(norm(mass, range)));
}

// 3 (d + 1), the sum d + 1 taken to single precision first.
double damageTerm(float damage, StatRange range) {
    // The term runs from 3 to 6, so even the weakest damage counts for more than a full range or
    // field of fire. Dropping the narrowing cast could change the last digits of scores.
    const auto plusOne = static_cast<float>(static_cast<double>(norm(damage, range)) + 1.0);
    return 3.0 * static_cast<double>(plusOne);
}

// With no empty ranges, reactors, engines and absorbers score 0 to 1, shield generators 0 to 3,
// missile turrets 2.4 to 7 and the other turrets 2.4 to 8. The fire rate, recharge rate and
// missile count play no part.
double rawScore(const PartRanges& ranges, const PartStatistics& s) {
    switch (ranges.unitType) {
        case UNIT_SHIP_PART_REACTOR:
            return massFactor(s.mass, ranges.mass, 0.5, 0.5) * static_cast<double>(norm(s.power, ranges.power));
        case UNIT_SHIP_PART_ENGINE:
            return massFactor(s.mass, ranges.mass, 0.5, 0.5) * static_cast<double>(norm(s.thrust, ranges.thrust));
        case UNIT_SHIP_PART_TURRET_BASIC:
        case UNIT_SHIP_PART_TURRET_LASER:
            return (damageTerm(s.damage, ranges.damage) + static_cast<double>(norm(s.range, ranges.range)) +
                    static_cast<double>(norm(s.fov, ranges.fov))) *
                   massFactor(s.mass, ranges.mass, 0.8, 0.2);
        case UNIT_SHIP_PART_TURRET_MISSILE:
            return (damageTerm(s.damage, ranges.damage) + static_cast<double>(norm(s.range, ranges.range))) *
                   massFactor(s.mass, ranges.mass, 0.8, 0.2);
        case UNIT_SHIP_PART_SHIELD_GENERATOR:
            return (static_cast<double>(norm(s.strength, ranges.strength)) +
                    static_cast<double>(norm(s.range, ranges.range)) + static_cast<double>(norm(s.arc, ranges.arc))) *
                   massFactor(s.mass, ranges.mass, 0.8, 0.2);
        case UNIT_SHIP_PART_DAMAGE_ABSORBER:
            return massFactor(s.mass, ranges.mass, 0.5, 0.5) * static_cast<double>(norm(s.strength, ranges.strength));
        default:
            // NaN marks an unknown kind; partScore logs it and returns 0.
            return std::nan("");
    }
}

// The score of one kind and size from the current balance.
float scoreOfSize(int32_t unitType, int sizePixels, const PartStatistics& statistics) {
    const std::optional<PartRanges> ranges = partRanges(partBalance(), unitType, sizePixels);
    if (!ranges) {
        logMessage("ERROR IN SCORE: NO BALANCE RANGES FOR PART TYPE %d OF SIZE %d", unitType, sizePixels);
        return 0.0f;
    }
    return partScore(*ranges, statistics);
}

}  // namespace

float partScore(const PartRanges& ranges, const PartStatistics& statistics) {
    const auto score = static_cast<float>(rawScore(ranges, statistics));
    // Catches NaN and infinity, so one bad statistic can't spread into prices.
    if (!std::isfinite(score)) {
        logMessage("ERROR IN SCORE");
        return 0.0f;
    }
    return score;
}

float normalisedScore(float score, float lowest, float highest) {
    const float span = highest - lowest;
    // An empty range gives 0 here, unlike norm, which gives 1.
    if (span == 0.0f) {
        return 0.0f;
    }
    // For a range of 2.4 to 8, a score of 5.2 gives 0.5. Scores outside the range are not clamped.
    const float ratio = (score - lowest) / span;
    return std::isfinite(ratio) ? ratio : 0.0f;
}

float reactorScore(float mass, float energy, int sizePixels) {
    PartStatistics s;
    s.mass = mass;
    s.power = energy;
    return scoreOfSize(UNIT_SHIP_PART_REACTOR, sizePixels, s);
}

float engineScore(float mass, float thrust, int sizePixels) {
    PartStatistics s;
    s.mass = mass;
    s.thrust = thrust;
    return scoreOfSize(UNIT_SHIP_PART_ENGINE, sizePixels, s);
}

// Shares its formula with the laser turret; only the ranges looked up differ.
float artilleryTurretScore(float mass, float damage, float range, float fov, int sizePixels) {
    PartStatistics s;
    s.mass = mass;
    s.damage = damage;
    s.range = range;
    s.fov = fov;
    return scoreOfSize(UNIT_SHIP_PART_TURRET_BASIC, sizePixels, s);
}

float laserTurretScore(float mass, float damage, float range, float fov, int sizePixels) {
    PartStatistics s;
    s.mass = mass;
    s.damage = damage;
    s.range = range;
    s.fov = fov;
    return scoreOfSize(UNIT_SHIP_PART_TURRET_LASER, sizePixels, s);
}

float missileTurretScore(float mass, float damage, float range, int sizePixels) {
    PartStatistics s;
    s.mass = mass;
    s.damage = damage;
    s.range = range;
    return scoreOfSize(UNIT_SHIP_PART_TURRET_MISSILE, sizePixels, s);
}

float shieldGeneratorScore(float mass, float strength, float range, float arc, int sizePixels) {
    PartStatistics s;
    s.mass = mass;
    s.strength = strength;
    s.range = range;
    s.arc = arc;
    return scoreOfSize(UNIT_SHIP_PART_SHIELD_GENERATOR, sizePixels, s);
}

float damageAbsorberScore(float mass, float strength, int sizePixels) {
    PartStatistics s;
    s.mass = mass;
    s.strength = strength;
    return scoreOfSize(UNIT_SHIP_PART_DAMAGE_ABSORBER, sizePixels, s);
}

// Must run after the balance values are set and again whenever they change, or prices follow
// outdated score ranges.
void computeScoreRanges() {
    PartBalance& balance = partBalance();
    for (const GeneratedKindSize& kind : generatedKindsAndSizes()) {
        const std::optional<PartRanges> ranges = partRanges(balance, kind.unitType, kind.sizePixels);
        // Used without a check, so every listed kind and size must be known to both lookups.
        PartScoreRange* scores = partScoreRange(balance, kind.unitType, kind.sizePixels);
        scores->lowest = partScore(*ranges, worstStatistics(*ranges));
        scores->highest = partScore(*ranges, bestStatistics(*ranges));
    }
}

}  // namespace game
