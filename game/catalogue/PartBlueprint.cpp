/*
 * Places a score within its range, spreads random draws over an interval, works out inset depths
 * and picks the outline builders for a unit type. buildPartOutlines chains the blueprint's own
 * builders with &&, so they fill one record in sequence and the first refusal ends the run.
 */
#include "game/catalogue/PartBlueprint.h"

#include <cmath>

#include "engine/base/Log.h"
#include "game/shell/UnitType.h"

namespace game {

float PartBlueprint::norm() const {
    const float span = scoreCap - scoreMin;
    // Equal bounds or a span that is infinite or NaN count as 0 instead of being divided by. With
    // scoreMin 1 and scoreCap 2, a score of 1.5 gives 0.5; a score outside the range is not
    // clamped.
    if (span == 0.0f || !std::isfinite(span)) {
        return 0.0f;
    }
    return (score - scoreMin) / span;
}

float drawBetween(engine::RandomGenerator& random, float low, float high) {
    // Drawn before the span is tested, so an empty interval also uses up one number and later
    // draws keep their place in the sequence.
    const auto draw = static_cast<float>(random.next());
    const float span = high - low;
    if (span == 0.0f) {
        return low;
    }
    return draw / (static_cast<float>(engine::gameRandMax) / span) + low;
}

int baseInsetDepth(int32_t unitType, float largestX) {
    int n = static_cast<int>(largestX * 0.11f);
    if (unitType == UNIT_SHIP_PART_SHIELD_GENERATOR) {
        n = static_cast<int>(static_cast<float>(n) * 1.5f);
    } else if (unitType == UNIT_SHIP_PART_REACTOR) {
        n = static_cast<int>(largestX * 0.11f * 0.5f);
    }
    // Each step truncates, so the order counts. For largestX 256 a turret base goes 28.16, 28,
    // 25.2, 25; a shield generator 28, 42, 37.8, 37; a reactor 14.08, 14, 12.6, 12.
    return static_cast<int>(static_cast<float>(n) * 0.9f);
}

bool buildPartOutlines(PartBlueprint& blueprint, engine::RandomGenerator& random, const PartShapeLibrary& shapes) {
    const float scale = blueprint.size / 256.0f;
    switch (blueprint.unitType) {
        case UNIT_SHIP_PART_REACTOR:
            return blueprint.buildBaseShape(scale, random, shapes) && blueprint.buildReactorShape(random);
        case UNIT_SHIP_PART_DAMAGE_ABSORBER:
            return blueprint.buildBaseShape(scale, random, shapes);
        case UNIT_SHIP_PART_SHIELD_GENERATOR:
            return blueprint.buildBaseShape(scale, random, shapes) && blueprint.buildShieldDishShape(random, shapes);
        case UNIT_SHIP_PART_ENGINE:
            return blueprint.buildEngineShape(random, shapes);
        case UNIT_SHIP_PART_TURRET_BASIC:
        case UNIT_SHIP_PART_TURRET_LASER:
            // The turret comes before the barrel because turretScale is read only once
            // buildTurretShape has succeeded.
            return blueprint.buildBaseShape(scale, random, shapes) && blueprint.buildTurretShape(random, shapes) &&
                   blueprint.buildTurretInsetOutlines(random) &&
                   blueprint.buildBarrelShape(blueprint.turretScale, random);
        case UNIT_SHIP_PART_TURRET_MISSILE:
            return blueprint.buildBaseShape(scale, random, shapes) && blueprint.buildMissileTurretShape(random, shapes);
        default:
            engine::logMessage("NO OUTLINES FOR PART OF UNIT TYPE %d", blueprint.unitType);
            return false;
    }
}

}  // namespace game
