/*
 * Finds the limits for a part's statistics by kind and size. A table built once on first use
 * records, for each generated pair, which members of PartBalance hold its limits; it stores
 * pointers to members, not values. Lookups apply those pointers to whichever balance the caller
 * passes, so changed balance values show up in the next lookup without rebuilding the table. From
 * the resulting ranges the worst and best statistics are read off, the worst being the starting
 * point of generated parts.
 */
#include "game/catalogue/PartRanges.h"

#include <iterator>

#include "game/shell/UnitType.h"

namespace game {

namespace {

// The two members of one range.
struct RangeKeys {
    // Both pointers are set together or both stay null; rangeOf() relies on this and tests only
    // min.
    float PartBalance::*min = nullptr;
    float PartBalance::*max = nullptr;
};
// The counterpart for limits stored as int, since a pointer to a float member cannot refer to
// them.
struct WholeRangeKeys {
    int PartBalance::*min = nullptr;
    int PartBalance::*max = nullptr;
};

// The members of one generated kind and size; a range its kind does not have
// stays null.
struct KindSizeKeys {
    int32_t unitType = 0;
    int sizePixels = 0;
    // Given per row because it does not follow from the pixels: 128 is "MEDIUM" for an engine but
    // "SMALL" for a shield generator.
    const char* sizeWord = "";
    RangeKeys mass;
    RangeKeys power;
    RangeKeys thrust;
    RangeKeys damage;
    RangeKeys range;
    RangeKeys fov;
    RangeKeys fireRate;
    RangeKeys beamDuration;
    RangeKeys strength;
    RangeKeys arc;
    RangeKeys rechargeRate;
    RangeKeys price;
    WholeRangeKeys upgradeCost;
    // One member rather than a pair, as the count does not vary between worst and best. It stays
    // null for kinds other than missile turrets.
    int PartBalance::*missileCount = nullptr;
    // Must be set in every row, because partRanges() and partScoreRange() follow it without a null
    // check; add() takes it as an argument for that reason.
    PartScoreRange PartBalance::*scores = nullptr;
};

// Spells out the member pointers, so RANGE(MEDIUM_REACTOR_MIN_MASS, MEDIUM_REACTOR_MAX_MASS)
// becomes a RangeKeys holding &PartBalance::MEDIUM_REACTOR_MIN_MASS and its maximum. A misspelt
// member name fails to compile.
#define RANGE(min, max)                      \
    RangeKeys {                              \
        &PartBalance::min, &PartBalance::max \
    }
#define WHOLE_RANGE(min, max)                \
    WholeRangeKeys {                         \
        &PartBalance::min, &PartBalance::max \
    }

// Appends a row with its identifying fields set and returns it for the ranges to be filled in. The
// reference points into the vector, so it is valid only until the next add(), which may move the
// rows to new storage.
KindSizeKeys& add(std::vector<KindSizeKeys>& rows, int32_t unitType, int sizePixels, const char* sizeWord,
                  PartScoreRange PartBalance::*scores) {
    KindSizeKeys& row = rows.emplace_back();
    row.unitType = unitType;
    row.sizePixels = sizePixels;
    row.sizeWord = sizeWord;
    row.scores = scores;
    return row;
}

// Each row sits in a block of its own, which ends the life of k before the next add() can
// invalidate it. Every row must set mass, power, price and upgradeCost; of these, upgradeCost is
// the one read without a null check. The other ranges are set only where the kind has them. The
// order of the rows is also the order in which generatedKindsAndSizes() lists them.
std::vector<KindSizeKeys> makeKindSizeKeys() {
    std::vector<KindSizeKeys> rows;
    {
        KindSizeKeys& k = add(rows, UNIT_SHIP_PART_REACTOR, 256, "MEDIUM", &PartBalance::mediumReactorScores);
        k.mass = RANGE(MEDIUM_REACTOR_MIN_MASS, MEDIUM_REACTOR_MAX_MASS);
        // For a reactor the power range is the energy it supplies; in the rows of all other kinds
        // it is the power they use.
        k.power = RANGE(MEDIUM_REACTOR_MIN_ENERGY, MEDIUM_REACTOR_MAX_ENERGY);
        k.price = RANGE(MEDIUM_REACTOR_MIN_PRICE, MEDIUM_REACTOR_MAX_PRICE);
        k.upgradeCost = WHOLE_RANGE(MEDIUM_REACTOR_UPGRADE_COST_MIN, MEDIUM_REACTOR_UPGRADE_COST_MAX);
    }
    {
        KindSizeKeys& k = add(rows, UNIT_SHIP_PART_REACTOR, 512, "LARGE", &PartBalance::largeReactorScores);
        k.mass = RANGE(LARGE_REACTOR_MIN_MASS, LARGE_REACTOR_MAX_MASS);
        k.power = RANGE(LARGE_REACTOR_MIN_ENERGY, LARGE_REACTOR_MAX_ENERGY);
        k.price = RANGE(LARGE_REACTOR_MIN_PRICE, LARGE_REACTOR_MAX_PRICE);
        k.upgradeCost = WHOLE_RANGE(LARGE_REACTOR_UPGRADE_COST_MIN, LARGE_REACTOR_UPGRADE_COST_MAX);
    }
    {
        KindSizeKeys& k = add(rows, UNIT_SHIP_PART_ENGINE, 128, "MEDIUM", &PartBalance::mediumEngineScores);
        k.mass = RANGE(MEDIUM_ENGINE_MIN_MASS, MEDIUM_ENGINE_MAX_MASS);
        k.power = RANGE(MEDIUM_ENGINE_POWER_USE_MIN, MEDIUM_ENGINE_POWER_USE_MAX);
        k.thrust = RANGE(MEDIUM_ENGINE_MIN_THRUST, MEDIUM_ENGINE_MAX_THRUST);
        k.price = RANGE(MEDIUM_ENGINE_MIN_PRICE, MEDIUM_ENGINE_MAX_PRICE);
        k.upgradeCost = WHOLE_RANGE(MEDIUM_ENGINE_UPGRADE_COST_MIN, MEDIUM_ENGINE_UPGRADE_COST_MAX);
    }
    {
        KindSizeKeys& k = add(rows, UNIT_SHIP_PART_ENGINE, 192, "LARGE", &PartBalance::largeEngineScores);
        k.mass = RANGE(LARGE_ENGINE_MIN_MASS, LARGE_ENGINE_MAX_MASS);
        k.power = RANGE(LARGE_ENGINE_POWER_USE_MIN, LARGE_ENGINE_POWER_USE_MAX);
        k.thrust = RANGE(LARGE_ENGINE_MIN_THRUST, LARGE_ENGINE_MAX_THRUST);
        k.price = RANGE(LARGE_ENGINE_MIN_PRICE, LARGE_ENGINE_MAX_PRICE);
        k.upgradeCost = WHOLE_RANGE(LARGE_ENGINE_UPGRADE_COST_MIN, LARGE_ENGINE_UPGRADE_COST_MAX);
    }
    {
        // Guns are the only kind with three sizes, and the only turrets with a 64-pixel one.
        KindSizeKeys& k = add(rows, UNIT_SHIP_PART_TURRET_BASIC, 64, "SMALL", &PartBalance::smallArtilleryScores);
        k.mass = RANGE(SMALL_ARTILLERY_MIN_MASS, SMALL_ARTILLERY_MAX_MASS);
        k.power = RANGE(SMALL_ARTILLERY_MIN_POWER_USE, SMALL_ARTILLERY_MAX_POWER_USE);
        k.damage = RANGE(SMALL_ARTILLERY_MIN_DAMAGE, SMALL_ARTILLERY_MAX_DAMAGE);
        k.range = RANGE(SMALL_ARTILLERY_MIN_RANGE, SMALL_ARTILLERY_MAX_RANGE);
        k.fov = RANGE(SMALL_ARTILLERY_MIN_FOV, SMALL_ARTILLERY_MAX_FOV);
        k.fireRate = RANGE(SMALL_ARTILLERY_MIN_FIRE_RATE, SMALL_ARTILLERY_MAX_FIRE_RATE);
        k.price = RANGE(SMALL_ARTILLERY_TURRET_MIN_PRICE, SMALL_ARTILLERY_TURRET_MAX_PRICE);
        k.upgradeCost = WHOLE_RANGE(SMALL_ARTILLERY_UPGRADE_COST_MIN, SMALL_ARTILLERY_UPGRADE_COST_MAX);
    }
    {
        KindSizeKeys& k = add(rows, UNIT_SHIP_PART_TURRET_BASIC, 128, "MEDIUM", &PartBalance::mediumArtilleryScores);
        k.mass = RANGE(MEDIUM_ARTILLERY_MIN_MASS, MEDIUM_ARTILLERY_MAX_MASS);
        k.power = RANGE(MEDIUM_ARTILLERY_MIN_POWER_USE, MEDIUM_ARTILLERY_MAX_POWER_USE);
        k.damage = RANGE(MEDIUM_ARTILLERY_MIN_DAMAGE, MEDIUM_ARTILLERY_MAX_DAMAGE);
        k.range = RANGE(MEDIUM_ARTILLERY_MIN_RANGE, MEDIUM_ARTILLERY_MAX_RANGE);
        k.fov = RANGE(MEDIUM_ARTILLERY_MIN_FOV, MEDIUM_ARTILLERY_MAX_FOV);
        k.fireRate = RANGE(MEDIUM_ARTILLERY_MIN_FIRE_RATE, MEDIUM_ARTILLERY_MAX_FIRE_RATE);
        k.price = RANGE(MEDIUM_ARTILLERY_TURRET_MIN_PRICE, MEDIUM_ARTILLERY_TURRET_MAX_PRICE);
        k.upgradeCost = WHOLE_RANGE(MEDIUM_ARTILLERY_UPGRADE_COST_MIN, MEDIUM_ARTILLERY_UPGRADE_COST_MAX);
    }
    {
        KindSizeKeys& k = add(rows, UNIT_SHIP_PART_TURRET_BASIC, 384, "LARGE", &PartBalance::largeArtilleryScores);
        k.mass = RANGE(LARGE_ARTILLERY_MIN_MASS, LARGE_ARTILLERY_MAX_MASS);
        k.power = RANGE(LARGE_ARTILLERY_MIN_POWER_USE, LARGE_ARTILLERY_MAX_POWER_USE);
        k.damage = RANGE(LARGE_ARTILLERY_MIN_DAMAGE, LARGE_ARTILLERY_MAX_DAMAGE);
        k.range = RANGE(LARGE_ARTILLERY_MIN_RANGE, LARGE_ARTILLERY_MAX_RANGE);
        k.fov = RANGE(LARGE_ARTILLERY_MIN_FOV, LARGE_ARTILLERY_MAX_FOV);
        k.fireRate = RANGE(LARGE_ARTILLERY_MIN_FIRE_RATE, LARGE_ARTILLERY_MAX_FIRE_RATE);
        k.price = RANGE(LARGE_ARTILLERY_TURRET_MIN_PRICE, LARGE_ARTILLERY_TURRET_MAX_PRICE);
        k.upgradeCost = WHOLE_RANGE(LARGE_ARTILLERY_UPGRADE_COST_MIN, LARGE_ARTILLERY_UPGRADE_COST_MAX);
    }
    {
        KindSizeKeys& k = add(rows, UNIT_SHIP_PART_TURRET_LASER, 128, "MEDIUM", &PartBalance::mediumLaserScores);
        k.mass = RANGE(MEDIUM_LASER_MIN_MASS, MEDIUM_LASER_MAX_MASS);
        k.power = RANGE(MEDIUM_LASER_MIN_POWER_USE, MEDIUM_LASER_MAX_POWER_USE);
        k.damage = RANGE(MEDIUM_LASER_MIN_DAMAGE, MEDIUM_LASER_MAX_DAMAGE);
        k.range = RANGE(MEDIUM_LASER_MIN_RANGE, MEDIUM_LASER_MAX_RANGE);
        k.fov = RANGE(MEDIUM_LASER_MIN_FOV, MEDIUM_LASER_MAX_FOV);
        k.fireRate = RANGE(MEDIUM_LASER_MIN_FIRE_RATE, MEDIUM_LASER_MAX_FIRE_RATE);
        // Beam duration is the one range that lasers have beyond those of guns.
        k.beamDuration = RANGE(MEDIUM_LASER_MIN_BEAM_DURATION, MEDIUM_LASER_MAX_BEAM_DURATION);
        k.price = RANGE(MEDIUM_LASER_TURRET_MIN_PRICE, MEDIUM_LASER_TURRET_MAX_PRICE);
        k.upgradeCost = WHOLE_RANGE(MEDIUM_LASER_UPGRADE_COST_MIN, MEDIUM_LASER_UPGRADE_COST_MAX);
    }
    {
        KindSizeKeys& k = add(rows, UNIT_SHIP_PART_TURRET_LASER, 384, "LARGE", &PartBalance::largeLaserScores);
        k.mass = RANGE(LARGE_LASER_MIN_MASS, LARGE_LASER_MAX_MASS);
        k.power = RANGE(LARGE_LASER_MIN_POWER_USE, LARGE_LASER_MAX_POWER_USE);
        k.damage = RANGE(LARGE_LASER_MIN_DAMAGE, LARGE_LASER_MAX_DAMAGE);
        k.range = RANGE(LARGE_LASER_MIN_RANGE, LARGE_LASER_MAX_RANGE);
        k.fov = RANGE(LARGE_LASER_MIN_FOV, LARGE_LASER_MAX_FOV);
        k.fireRate = RANGE(LARGE_LASER_MIN_FIRE_RATE, LARGE_LASER_MAX_FIRE_RATE);
        k.beamDuration = RANGE(LARGE_LASER_MIN_BEAM_DURATION, LARGE_LASER_MAX_BEAM_DURATION);
        k.price = RANGE(LARGE_LASER_TURRET_MIN_PRICE, LARGE_LASER_TURRET_MAX_PRICE);
        k.upgradeCost = WHOLE_RANGE(LARGE_LASER_UPGRADE_COST_MIN, LARGE_LASER_UPGRADE_COST_MAX);
    }
    {
        // Missile rows set no fov range, so rangeOf() returns a default one for them;
        // storeStatistics() writes 0 for the part in any case.
        KindSizeKeys& k = add(rows, UNIT_SHIP_PART_TURRET_MISSILE, 128, "MEDIUM", &PartBalance::mediumMissileScores);
        k.mass = RANGE(MEDIUM_MISSILE_MIN_MASS, MEDIUM_MISSILE_MAX_MASS);
        k.power = RANGE(MEDIUM_MISSILE_MIN_POWER_USE, MEDIUM_MISSILE_MAX_POWER_USE);
        k.damage = RANGE(MEDIUM_MISSILE_MIN_DAMAGE, MEDIUM_MISSILE_MAX_DAMAGE);
        k.range = RANGE(MEDIUM_MISSILE_MIN_RANGE, MEDIUM_MISSILE_MAX_RANGE);
        k.fireRate = RANGE(MEDIUM_MISSILE_MIN_FIRE_RATE, MEDIUM_MISSILE_MAX_FIRE_RATE);
        k.price = RANGE(MEDIUM_MISSILE_TURRET_MIN_PRICE, MEDIUM_MISSILE_TURRET_MAX_PRICE);
        k.upgradeCost = WHOLE_RANGE(MEDIUM_MISSILE_UPGRADE_COST_MIN, MEDIUM_MISSILE_UPGRADE_COST_MAX);
        // The maximum from the balance serves as the fixed count, so even the worst launcher has
        // its full number of missiles.
        k.missileCount = &PartBalance::MEDIUM_MISSILE_MAX_MISSILE_COUNT;
    }
    {
        KindSizeKeys& k = add(rows, UNIT_SHIP_PART_TURRET_MISSILE, 384, "LARGE", &PartBalance::largeMissileScores);
        k.mass = RANGE(LARGE_MISSILE_MIN_MASS, LARGE_MISSILE_MAX_MASS);
        k.power = RANGE(LARGE_MISSILE_MIN_POWER_USE, LARGE_MISSILE_MAX_POWER_USE);
        k.damage = RANGE(LARGE_MISSILE_MIN_DAMAGE, LARGE_MISSILE_MAX_DAMAGE);
        k.range = RANGE(LARGE_MISSILE_MIN_RANGE, LARGE_MISSILE_MAX_RANGE);
        k.fireRate = RANGE(LARGE_MISSILE_MIN_FIRE_RATE, LARGE_MISSILE_MAX_FIRE_RATE);
        k.price = RANGE(LARGE_MISSILE_TURRET_MIN_PRICE, LARGE_MISSILE_TURRET_MAX_PRICE);
        k.upgradeCost = WHOLE_RANGE(LARGE_MISSILE_UPGRADE_COST_MIN, LARGE_MISSILE_UPGRADE_COST_MAX);
        k.missileCount = &PartBalance::LARGE_MISSILE_MAX_MISSILE_COUNT;
    }
    {
        KindSizeKeys& k = add(rows, UNIT_SHIP_PART_SHIELD_GENERATOR, 128, "SMALL", &PartBalance::smallShieldScores);
        k.mass = RANGE(SMALL_SHIELD_GENERATOR_MIN_MASS, SMALL_SHIELD_GENERATOR_MAX_MASS);
        k.power = RANGE(SMALL_SHIELD_GENERATOR_MIN_POWER_USE, SMALL_SHIELD_GENERATOR_MAX_POWER_USE);
        k.range = RANGE(SMALL_SHIELD_GENERATOR_MIN_RANGE, SMALL_SHIELD_GENERATOR_MAX_RANGE);
        // strength is filled for shields and for armour alike; the unit type tells which of the
        // two is meant.
        k.strength = RANGE(SMALL_SHIELD_GENERATOR_MIN_STRENGHT, SMALL_SHIELD_GENERATOR_MAX_STRENGHT);
        k.arc = RANGE(SMALL_SHIELD_GENERATOR_MIN_ARC, SMALL_SHIELD_GENERATOR_MAX_ARC);
        k.rechargeRate = RANGE(SMALL_SHIELD_GENERATOR_MIN_RECHARGE_RATE, SMALL_SHIELD_GENERATOR_MAX_RECHARGE_RATE);
        k.price = RANGE(SMALL_SHIELD_GENERATOR_MIN_PRICE, SMALL_SHIELD_GENERATOR_MAX_PRICE);
        k.upgradeCost = WHOLE_RANGE(SMALL_SHIELD_UPGRADE_COST_MIN, SMALL_SHIELD_UPGRADE_COST_MAX);
    }
    {
        KindSizeKeys& k = add(rows, UNIT_SHIP_PART_SHIELD_GENERATOR, 256, "MEDIUM", &PartBalance::mediumShieldScores);
        k.mass = RANGE(MEDIUM_SHIELD_GENERATOR_MIN_MASS, MEDIUM_SHIELD_GENERATOR_MAX_MASS);
        k.power = RANGE(MEDIUM_SHIELD_GENERATOR_MIN_POWER_USE, MEDIUM_SHIELD_GENERATOR_MAX_POWER_USE);
        k.range = RANGE(MEDIUM_SHIELD_GENERATOR_MIN_RANGE, MEDIUM_SHIELD_GENERATOR_MAX_RANGE);
        k.strength = RANGE(MEDIUM_SHIELD_GENERATOR_MIN_STRENGHT, MEDIUM_SHIELD_GENERATOR_MAX_STRENGHT);
        k.arc = RANGE(MEDIUM_SHIELD_GENERATOR_MIN_ARC, MEDIUM_SHIELD_GENERATOR_MAX_ARC);
        k.rechargeRate = RANGE(MEDIUM_SHIELD_GENERATOR_MIN_RECHARGE_RATE, MEDIUM_SHIELD_GENERATOR_MAX_RECHARGE_RATE);
        k.price = RANGE(MEDIUM_SHIELD_GENERATOR_MIN_PRICE, MEDIUM_SHIELD_GENERATOR_MAX_PRICE);
        k.upgradeCost = WHOLE_RANGE(MEDIUM_SHIELD_UPGRADE_COST_MIN, MEDIUM_SHIELD_UPGRADE_COST_MAX);
    }
    {
        // Armour has the shortest rows: strength is its only range besides the four that every
        // kind has.
        KindSizeKeys& k = add(rows, UNIT_SHIP_PART_DAMAGE_ABSORBER, 64, "SMALL", &PartBalance::smallAbsorberScores);
        k.mass = RANGE(SMALL_DAMAGE_ABSORBER_MIN_MASS, SMALL_DAMAGE_ABSORBER_MAX_MASS);
        k.power = RANGE(SMALL_DAMAGE_ABSORBER_MIN_POWER_USE, SMALL_DAMAGE_ABSORBER_MAX_POWER_USE);
        k.strength = RANGE(SMALL_DAMAGE_ABSORBER_MIN_STRENGHT, SMALL_DAMAGE_ABSORBER_MAX_STRENGHT);
        k.price = RANGE(SMALL_DAMAGE_ABSORBER_MIN_PRICE, SMALL_DAMAGE_ABSORBER_MAX_PRICE);
        k.upgradeCost = WHOLE_RANGE(SMALL_DAMAGE_ABSORBER_UPGRADE_COST_MIN, SMALL_DAMAGE_ABSORBER_UPGRADE_COST_MAX);
    }
    {
        KindSizeKeys& k = add(rows, UNIT_SHIP_PART_DAMAGE_ABSORBER, 128, "MEDIUM", &PartBalance::mediumAbsorberScores);
        k.mass = RANGE(MEDIUM_DAMAGE_ABSORBER_MIN_MASS, MEDIUM_DAMAGE_ABSORBER_MAX_MASS);
        k.power = RANGE(MEDIUM_DAMAGE_ABSORBER_MIN_POWER_USE, MEDIUM_DAMAGE_ABSORBER_MAX_POWER_USE);
        k.strength = RANGE(MEDIUM_DAMAGE_ABSORBER_MIN_STRENGHT, MEDIUM_DAMAGE_ABSORBER_MAX_STRENGHT);
        k.price = RANGE(MEDIUM_DAMAGE_ABSORBER_MIN_PRICE, MEDIUM_DAMAGE_ABSORBER_MAX_PRICE);
        k.upgradeCost = WHOLE_RANGE(MEDIUM_DAMAGE_ABSORBER_UPGRADE_COST_MIN, MEDIUM_DAMAGE_ABSORBER_UPGRADE_COST_MAX);
    }
    return rows;
}

#undef RANGE
#undef WHOLE_RANGE

const std::vector<KindSizeKeys>& kindSizeKeys() {
    // Built on the first call and constant afterwards, so pointers to its rows, such as those
    // findKeys() returns, stay valid while the program runs. Initialisation of a local static is
    // thread-safe in C++.
    static const std::vector<KindSizeKeys> rows = makeKindSizeKeys();
    return rows;
}

const KindSizeKeys* findKeys(int32_t unitType, int sizePixels) {
    for (const KindSizeKeys& keys : kindSizeKeys()) {
        // Both values must match exactly, with no rounding to the nearest size: a gun of 100
        // pixels finds nothing. If a pair were entered twice, the first row would win.
        if (keys.unitType == unitType && keys.sizePixels == sizePixels) {
            return &keys;
        }
    }
    return nullptr;
}

StatRange rangeOf(const PartBalance& balance, const RangeKeys& keys) {
    // Reading a member through a null member pointer is undefined behaviour, so a range the kind
    // lacks has to be caught here.
    if (keys.min == nullptr) {
        return StatRange{};
    }
    return StatRange{balance.*keys.min, balance.*keys.max};
}

}  // namespace

const std::vector<GeneratedKindSize>& generatedKindsAndSizes() {
    // Derived from the key table instead of being written out again, so a new row there appears
    // here by itself. The list is built once and the returned reference stays valid.
    static const std::vector<GeneratedKindSize> all = [] {
        std::vector<GeneratedKindSize> list;
        for (const KindSizeKeys& keys : kindSizeKeys()) {
            list.push_back(GeneratedKindSize{keys.unitType, keys.sizePixels});
        }
        return list;
    }();
    return all;
}

// Gathers the values of one kind and size from the balance into a self-contained copy. Later
// changes to the balance do not reach a PartRanges already handed out; it has to be fetched again.
std::optional<PartRanges> partRanges(const PartBalance& balance, int32_t unitType, int sizePixels) {
    const KindSizeKeys* keys = findKeys(unitType, sizePixels);
    // The empty result is how generate() learns that a size is not made for a kind.
    if (keys == nullptr) {
        return std::nullopt;
    }
    PartRanges ranges;
    ranges.unitType = unitType;
    ranges.sizePixels = sizePixels;
    ranges.sizeWord = keys->sizeWord;
    ranges.mass = rangeOf(balance, keys->mass);
    ranges.power = rangeOf(balance, keys->power);
    ranges.thrust = rangeOf(balance, keys->thrust);
    ranges.damage = rangeOf(balance, keys->damage);
    ranges.range = rangeOf(balance, keys->range);
    ranges.fov = rangeOf(balance, keys->fov);
    ranges.fireRate = rangeOf(balance, keys->fireRate);
    ranges.beamDuration = rangeOf(balance, keys->beamDuration);
    ranges.strength = rangeOf(balance, keys->strength);
    ranges.arc = rangeOf(balance, keys->arc);
    ranges.rechargeRate = rangeOf(balance, keys->rechargeRate);
    ranges.price = rangeOf(balance, keys->price);
    // These two are read directly, not through rangeOf(), so a row without upgradeCost would
    // follow a null member pointer here.
    ranges.upgradeCostMin = balance.*keys->upgradeCost.min;
    ranges.upgradeCostMax = balance.*keys->upgradeCost.max;
    // Kinds other than missile turrets get 0.
    ranges.missileCount = keys->missileCount != nullptr ? balance.*keys->missileCount : 0;
    ranges.scores = balance.*keys->scores;
    return ranges;
}

// Unlike partRanges(), this gives access to the score range inside the caller's balance, so
// writing through the pointer changes what later partRanges() calls on that balance return. The
// pointer must not outlive the balance, and it is null for a kind and size that is not generated.
PartScoreRange* partScoreRange(PartBalance& balance, int32_t unitType, int sizePixels) {
    const KindSizeKeys* keys = findKeys(unitType, sizePixels);
    return keys != nullptr ? &(balance.*keys->scores) : nullptr;
}

namespace {

// Every statistic at one end of its range; the mass at the other.
PartStatistics statisticsAt(const PartRanges& ranges, bool best) {
    auto end = [best](StatRange range) { return best ? range.max : range.min; };
    PartStatistics statistics;
    // Mass is turned round because a lighter part is the better one; passing it through end()
    // would make the worst part the lightest.
    statistics.mass = best ? ranges.mass.min : ranges.mass.max;
    // Power use follows the same direction as the rest, so the worst part of a consuming kind is
    // also the one that draws least.
    statistics.power = end(ranges.power);
    statistics.thrust = end(ranges.thrust);
    statistics.damage = end(ranges.damage);
    statistics.range = end(ranges.range);
    statistics.fov = end(ranges.fov);
    statistics.fireRate = end(ranges.fireRate);
    statistics.beamDuration = end(ranges.beamDuration);
    statistics.strength = end(ranges.strength);
    statistics.arc = end(ranges.arc);
    statistics.rechargeRate = end(ranges.rechargeRate);
    // The same at both ends, so the count makes no difference between the worst and the best
    // launcher.
    statistics.missileCount = ranges.missileCount;
    return statistics;
}

}  // namespace

// generate() takes its statistics from here, which is why a fresh part starts at the low end.
PartStatistics worstStatistics(const PartRanges& ranges) { return statisticsAt(ranges, false); }

PartStatistics bestStatistics(const PartRanges& ranges) { return statisticsAt(ranges, true); }

}  // namespace game
