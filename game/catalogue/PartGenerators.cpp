/*
 * Builds a catalogue part from the ranges the part balance holds for its kind and size. The public
 * functions are thin entries into one shared routine and differ only in the unit type and log text
 * they pass. That routine looks up the ranges, scores the worst statistics, copies the fields the
 * kind uses, and derives unlock price, power use and price from where the score lies in its range.
 * A kind and size without ranges ends the routine early, before the random draw.
 */
#include "game/catalogue/PartGenerators.h"

#include <cmath>
#include <optional>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "game/catalogue/PartRanges.h"
#include "game/catalogue/PartScores.h"
#include "game/shell/UnitType.h"

namespace game {

using engine::logMessage;

namespace {

// Stores the kind's statistics at the worst end of their ranges.
void storeStatistics(GeneratedPart& part, const PartRanges& ranges, const PartStatistics& s) {
    part.mass = s.mass;
    switch (ranges.unitType) {
        case UNIT_SHIP_PART_REACTOR:
            part.power = s.power;
            break;
        // An engine's power use is not copied here; generate() fills it in afterwards, as it does
        // for the other kinds that consume power.
        case UNIT_SHIP_PART_ENGINE:
            part.thrust = s.thrust;
            break;
        case UNIT_SHIP_PART_TURRET_BASIC:
            part.damage = s.damage;
            part.range = s.range;
            part.fov = s.fov;
            part.fireRate = s.fireRate;
            part.barrelCount = 1;
            break;
        case UNIT_SHIP_PART_TURRET_LASER:
            part.damage = s.damage;
            part.range = s.range;
            part.fov = s.fov;
            part.fireRate = s.fireRate;
            part.beamDuration = s.beamDuration;
            part.barrelCount = 1;
            break;
        // The barrel count of a launcher is its missile count, whereas guns and lasers have a
        // fixed single barrel.
        case UNIT_SHIP_PART_TURRET_MISSILE:
            part.damage = s.damage;
            part.range = s.range;
            part.fireRate = s.fireRate;
            part.barrelCount = s.missileCount;
            part.fov = 0.0f;
            break;
        case UNIT_SHIP_PART_SHIELD_GENERATOR:
            part.shieldStrength = s.strength;
            part.range = s.range;
            // The shield's arc travels in the field that holds a turret's field of view, so
            // readers of fov must look at the unit type first.
            part.fov = s.arc;
            part.rechargeRate = s.rechargeRate;
            part.damage = 0.0f;
            part.fireRate = 0.0f;
            part.barrelCount = 0;
            break;
        case UNIT_SHIP_PART_DAMAGE_ABSORBER:
            // Both shields and armour read s.strength, but each stores it in a field of its own.
            part.absorberStrength = s.strength;
            part.fov = 0.0f;
            part.range = 0.0f;
            part.damage = 0.0f;
            part.fireRate = 0.0f;
            part.barrelCount = 0;
            break;
        default:
            break;
    }
}

// PMIN + (PMAX - PMIN) k plus an offset from +10 % of PMIN (draw 0) down to
// -10 % (draw 32767), in single precision.
float priceOf(StatRange price, float k) {
    const auto a = static_cast<float>(static_cast<double>(price.min) * 0.1);
    const auto b = static_cast<float>(-static_cast<double>(price.min) * 0.1);
    // Drawn before the zero check below, so that a price minimum of 0 still uses up one number and
    // the sequence for later parts stays the same.
    const auto draw = static_cast<float>(engine::gameRand());
    const float spread = b - a;
    // For a minimum of 1000, a is 100 and the spread is -200: draw 0 gives +100 and the largest
    // draw gives -100. A zero spread is handled apart because it would be a divisor.
    const float offset = spread == 0.0f ? a : a + draw / (static_cast<float>(engine::gameRandMax) / spread);
    return price.min + (price.max - price.min) * k + offset;
}

// The steps every generator shares; `logLine` (with the target and the real
// score) may be null.
GeneratedPart generate(int32_t unitType, int sizePixels, float targetScore, const char* logLine) {
    // logLine is used as a format string and must take exactly two floating-point values, target
    // first.
    GeneratedPart part;
    part.unitType = unitType;
    part.size = static_cast<float>(sizePixels);
    const std::optional<PartRanges> ranges = partRanges(partBalance(), unitType, sizePixels);
    if (!ranges) {
        logMessage("NO PART OF TYPE %d IS GENERATED AT SIZE %d", unitType, sizePixels);
        // With all three score fields at zero the caller still gets a part carrying its type and
        // size, but no price is worked out for it.
        part.score = 0.0f;
        part.scoreCap = 0.0f;
        part.scoreMin = 0.0f;
        return part;
    }

    const PartStatistics statistics = worstStatistics(*ranges);
    const float score = partScore(*ranges, statistics);
    if (logLine != nullptr) {
        logMessage(logLine, static_cast<double>(targetScore), static_cast<double>(score));
    }
    storeStatistics(part, *ranges, statistics);
    part.score = score;
    part.scoreCap = ranges->scores.highest;
    part.scoreMin = ranges->scores.lowest;
    // k places the score within its range and drives the three interpolations below, so the score
    // fields must be set before this line.
    const float k = normalisedScore(part.score, part.scoreMin, part.scoreCap);

    const auto upgradeSpan = static_cast<float>(ranges->upgradeCostMax - ranges->upgradeCostMin);
    const float unlockPrice = static_cast<float>(ranges->upgradeCostMin) + upgradeSpan * k;
    // Rounds to the nearest whole number, halves upwards: costs of 200 to 1000 with k = 0.25 give
    // 400, and 12.5 would become 13.
    part.unlockPrice = static_cast<float>(std::floor(static_cast<double>(unlockPrice) + 0.5));
    // A reactor is left out because storeStatistics() has already put its energy output into
    // power.
    if (unitType != UNIT_SHIP_PART_REACTOR) {
        part.power = ranges->power.min + (ranges->power.max - ranges->power.min) * k;
    }
    part.partPrice = priceOf(ranges->price, k);
    return part;
}

}  // namespace

GeneratedPart generateReactor(int sizePixels, float targetScore) {
    return generate(UNIT_SHIP_PART_REACTOR, sizePixels, targetScore,
                    "FOUND REACTOR - TARGET_SCORE: %f  REAL_SCORE: %f");
}

GeneratedPart generateEngine(int sizePixels, float targetScore) {
    return generate(UNIT_SHIP_PART_ENGINE, sizePixels, targetScore, "ENGINE CREATED - TARGET_SCORE: %f REAL_SCORE: %f");
}

// Passing no log text silences only the score line; an unsupported size is still logged by
// generate().
GeneratedPart generateArtilleryTurret(int sizePixels, float targetScore) {
    return generate(UNIT_SHIP_PART_TURRET_BASIC, sizePixels, targetScore, nullptr);
}

GeneratedPart generateLaserTurret(int sizePixels, float targetScore) {
    return generate(UNIT_SHIP_PART_TURRET_LASER, sizePixels, targetScore,
                    "CREATING LASER TURRET - TARGET_SCORE: %f REAL_SCORE: %f");
}

GeneratedPart generateMissileTurret(int sizePixels, float targetScore) {
    return generate(UNIT_SHIP_PART_TURRET_MISSILE, sizePixels, targetScore,
                    "CREATING MISSILE TURRET - TARGET_SCORE: %f REAL_SCORE: %f");
}

GeneratedPart generateShieldGenerator(int sizePixels, float targetScore) {
    return generate(UNIT_SHIP_PART_SHIELD_GENERATOR, sizePixels, targetScore,
                    "CREATING TURRET - TARGET_SCORE: %f  REAL_SCORE: %f");
}

GeneratedPart generateDamageAbsorber(int sizePixels, float targetScore) {
    return generate(UNIT_SHIP_PART_DAMAGE_ABSORBER, sizePixels, targetScore,
                    "CREATING DAMAGE ABSORBER - TARGET_SCORE: %f  REAL_SCORE: %f");
}

}  // namespace game
