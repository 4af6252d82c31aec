/*
 * Turns a research tag and a set of slider settings into the numbers of the part it would make,
 * and those numbers into a generated part. A fixed table links each tag to the balance members
 * that hold its research total and cost shares; researchBalance joins these with the statistic
 * ranges of the tag's kind and size. computePartResearch works from that result in a fixed order:
 * statistics and costs, then the score, then the price and power that depend on the score.
 * researchGeneratedPart copies the outcome into the part record, and the success roll stands apart
 * from both.
 */
#include "game/catalogue/PartResearch.h"

#include <cmath>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "game/catalogue/PartBalance.h"
#include "game/catalogue/PartScores.h"
#include "game/catalogue/ResearchTags.h"
#include "game/shell/UnitType.h"

namespace game {

namespace {

using B = PartBalance;
using Ratio = std::pair<PartStat, float B::*>;

// Where a tag's research total and cost ratios are kept. The shield and
// armour research keys name another size word than their statistic keys.
struct ResearchKeys {
    // The number findKeys matches; the kind and pixel size of the same tag come from
    // findResearchTag, not from this table.
    int tag;
    // A pointer to member names a field without reading it, so the table can be built once while
    // the values are read from the balance at each researchBalance call.
    float B::*total;
    // Statistics absent from this list end up with ratio 0 and so take no setting and cost
    // nothing.
    std::vector<Ratio> ratios;
};

// Serves the artillery and laser turrets. The missile turrets spell out their lists in the table
// because they have no field-of-fire ratio. All five parameters have the same type, so the
// compiler won't notice two swapped arguments.
std::vector<Ratio> turretRatios(float B::*damage, float B::*fireRate, float B::*fov, float B::*range, float B::*mass) {
    return {{PartStatDamage, damage},
            {PartStatFireRate, fireRate},
            {PartStatFieldOfFire, fov},
            {PartStatRange, range},
            {PartStatMassEfficiency, mass}};
}

// The arguments run arc, range, strength, rate, mass; as with turretRatios, a swapped pair would
// compile and charge the wrong statistic.
std::vector<Ratio> shieldRatios(float B::*arc, float B::*range, float B::*strength, float B::*rate, float B::*mass) {
    return {{PartStatShieldArc, arc},
            {PartStatRange, range},
            {PartStatShieldStrength, strength},
            {PartStatRechargeRate, rate},
            {PartStatMassEfficiency, mass}};
}

// One entry for each tag from 193 to 207. Mind the order of the shield pair: 204 is the LARGE
// entry and 205 the MEDIUM one, while the other kinds go from smaller to larger.
const std::vector<ResearchKeys>& researchKeys() {
    // Built on the first call and kept until the program ends, so the pointers findKeys hands out
    // stay valid.
    static const std::vector<ResearchKeys> keys = {
        {193, &B::SMALL_ARTILLERY_TURRET_RESEARCH_COST_TOTAL,
         turretRatios(&B::SMALL_ARTILLERY_TURRET_COST_RATIO_DMG, &B::SMALL_ARTILLERY_TURRET_COST_RATIO_FIRE_RATE,
                      &B::SMALL_ARTILLERY_TURRET_COST_RATIO_FOV, &B::SMALL_ARTILLERY_TURRET_COST_RATIO_RANGE,
                      &B::SMALL_ARTILLERY_TURRET_COST_RATIO_MASS_EFFICENCY)},
        {194, &B::MEDIUM_ARTILLERY_TURRET_RESEARCH_COST_TOTAL,
         turretRatios(&B::MEDIUM_ARTILLERY_TURRET_COST_RATIO_DMG, &B::MEDIUM_ARTILLERY_TURRET_COST_RATIO_FIRE_RATE,
                      &B::MEDIUM_ARTILLERY_TURRET_COST_RATIO_FOV, &B::MEDIUM_ARTILLERY_TURRET_COST_RATIO_RANGE,
                      &B::MEDIUM_ARTILLERY_TURRET_COST_RATIO_MASS_EFFICENCY)},
        {195, &B::LARGE_ARTILLERY_TURRET_RESEARCH_COST_TOTAL,
         turretRatios(&B::LARGE_ARTILLERY_TURRET_COST_RATIO_DMG, &B::LARGE_ARTILLERY_TURRET_COST_RATIO_FIRE_RATE,
                      &B::LARGE_ARTILLERY_TURRET_COST_RATIO_FOV, &B::LARGE_ARTILLERY_TURRET_COST_RATIO_RANGE,
                      &B::LARGE_ARTILLERY_TURRET_COST_RATIO_MASS_EFFICENCY)},
        {196, &B::MEDIUM_LASER_TURRET_RESEARCH_COST_TOTAL,
         turretRatios(&B::MEDIUM_LASER_TURRET_COST_RATIO_DMG, &B::MEDIUM_LASER_TURRET_COST_RATIO_FIRE_RATE,
                      &B::MEDIUM_LASER_TURRET_COST_RATIO_FOV, &B::MEDIUM_LASER_TURRET_COST_RATIO_RANGE,
                      &B::MEDIUM_LASER_TURRET_COST_RATIO_MASS_EFFICENCY)},
        {197, &B::LARGE_LASER_TURRET_RESEARCH_COST_TOTAL,
         turretRatios(&B::LARGE_LASER_TURRET_COST_RATIO_DMG, &B::LARGE_LASER_TURRET_COST_RATIO_FIRE_RATE,
                      &B::LARGE_LASER_TURRET_COST_RATIO_FOV, &B::LARGE_LASER_TURRET_COST_RATIO_RANGE,
                      &B::LARGE_LASER_TURRET_COST_RATIO_MASS_EFFICENCY)},
        {198,
         &B::MEDIUM_MISSILE_TURRET_RESEARCH_COST_TOTAL,
         {{PartStatDamage, &B::MEDIUM_MISSILE_TURRET_COST_RATIO_DMG},
          {PartStatFireRate, &B::MEDIUM_MISSILE_TURRET_COST_RATIO_FIRE_RATE},
          {PartStatRange, &B::MEDIUM_MISSILE_TURRET_COST_RATIO_RANGE},
          {PartStatMassEfficiency, &B::MEDIUM_MISSILE_TURRET_COST_RATIO_MASS_EFFICENCY}}},
        {199,
         &B::LARGE_MISSILE_TURRET_RESEARCH_COST_TOTAL,
         {{PartStatDamage, &B::LARGE_MISSILE_TURRET_COST_RATIO_DMG},
          {PartStatFireRate, &B::LARGE_MISSILE_TURRET_COST_RATIO_FIRE_RATE},
          {PartStatRange, &B::LARGE_MISSILE_TURRET_COST_RATIO_RANGE},
          {PartStatMassEfficiency, &B::LARGE_MISSILE_TURRET_COST_RATIO_MASS_EFFICENCY}}},
        {200,
         &B::MEDIUM_ENGINE_RESEARCH_COST_TOTAL,
         {{PartStatThrust, &B::MEDIUM_ENGINE_COST_RATIO_THRUST},
          {PartStatMassEfficiency, &B::MEDIUM_ENGINE_COST_RATIO_MASS_EFFICENCY}}},
        {201,
         &B::LARGE_ENGINE_RESEARCH_COST_TOTAL,
         {{PartStatThrust, &B::LARGE_ENGINE_COST_RATIO_THRUST},
          {PartStatMassEfficiency, &B::LARGE_ENGINE_COST_RATIO_MASS_EFFICENCY}}},
        {202,
         &B::MEDIUM_REACTOR_RESEARCH_COST_TOTAL,
         {{PartStatPower, &B::MEDIUM_REACTOR_COST_RATIO_POWER},
          {PartStatMassEfficiency, &B::MEDIUM_REACTOR_COST_RATIO_MASS_EFFICENCY}}},
        {203,
         &B::LARGE_REACTOR_RESEARCH_COST_TOTAL,
         {{PartStatPower, &B::LARGE_REACTOR_COST_RATIO_POWER},
          {PartStatMassEfficiency, &B::LARGE_REACTOR_COST_RATIO_MASS_EFFICENCY}}},
        {204, &B::LARGE_SHIELD_GENERATOR_RESEARCH_COST_TOTAL,
         shieldRatios(&B::LARGE_SHIELD_GENERATOR_COST_RATIO_ARC, &B::LARGE_SHIELD_GENERATOR_COST_RATIO_RANGE,
                      &B::LARGE_SHIELD_GENERATOR_COST_RATIO_STRENGTH, &B::LARGE_SHIELD_GENERATOR_COST_RATIO_RATE,
                      &B::LARGE_SHIELD_GENERATOR_COST_RATIO_MASS_EFFICENCY)},
        {205, &B::MEDIUM_SHIELD_GENERATOR_RESEARCH_COST_TOTAL,
         shieldRatios(&B::MEDIUM_SHIELD_GENERATOR_COST_RATIO_ARC, &B::MEDIUM_SHIELD_GENERATOR_COST_RATIO_RANGE,
                      &B::MEDIUM_SHIELD_GENERATOR_COST_RATIO_STRENGTH, &B::MEDIUM_SHIELD_GENERATOR_COST_RATIO_RATE,
                      &B::MEDIUM_SHIELD_GENERATOR_COST_RATIO_MASS_EFFICENCY)},
        {206,
         &B::MEDIUM_ARMOR_RESEARCH_COST_TOTAL,
         {{PartStatArmorStrength, &B::MEDIUM_DAMAGE_ABSORBER_COST_RATIO_STRENGTH},
          {PartStatMassEfficiency, &B::MEDIUM_DAMAGE_ABSORBER_COST_RATIO_MASS_EFFICENCY}}},
        {207,
         &B::LARGE_ARMOR_RESEARCH_COST_TOTAL,
         {{PartStatArmorStrength, &B::LARGE_DAMAGE_ABSORBER_COST_RATIO_STRENGTH},
          {PartStatMassEfficiency, &B::LARGE_DAMAGE_ABSORBER_COST_RATIO_MASS_EFFICENCY}}},
    };
    return keys;
}

const ResearchKeys* findKeys(int tag) {
    for (const ResearchKeys& keys : researchKeys()) {
        if (keys.tag == tag) {
            return &keys;
        }
    }
    // A tag without an entry gives null, which researchBalance turns into an empty result.
    return nullptr;
}

// The range a statistic's setting moves in, from the kind's ranges.
StatRange statRange(const PartRanges& kind, PartStat stat) {
    // There is no default branch, so a compiler that checks enum switches can point out a PartStat
    // added without a range here.
    switch (stat) {
        case PartStatDamage:
            return kind.damage;
        case PartStatFireRate:
            return kind.fireRate;
        case PartStatFieldOfFire:
            return kind.fov;
        case PartStatRange:
            return kind.range;
        // Both strengths read the one strength range of the kind; the cost ratios decide which of
        // the two a setting really moves.
        case PartStatShieldStrength:
        case PartStatArmorStrength:
            return kind.strength;
        case PartStatRechargeRate:
            return kind.rechargeRate;
        case PartStatShieldArc:
            return kind.arc;
        // The plain mass range, MIN to MAX; computePartResearch reverses the setting, not the
        // range.
        case PartStatMassEfficiency:
            return kind.mass;
        case PartStatThrust:
            return kind.thrust;
        case PartStatPower:
            return kind.power;
        case PartStatMissileCount:
            break;
    }
    // An empty range, 0 to 0.
    return {};
}

// Linear from min at 0 to max at 1: a range of 20 to 60 at 0.25 gives 30. The fraction is not
// clamped, so one outside 0 to 1 lands outside the range.
float along(const StatRange& range, float fraction) {
    return range.min + (range.max - range.min) * fraction;
}

// Maps the PartStat array onto the named fields partScore reads. The two strengths share one field
// there, so the kind picks which is passed on. The beam duration has no source here and stays 0,
// which the score does not use.
PartStatistics scoreStatistics(const PartStatValues& s, int32_t unitType) {
    PartStatistics statistics;
    statistics.mass = s[PartStatMassEfficiency];
    statistics.power = s[PartStatPower];
    statistics.thrust = s[PartStatThrust];
    statistics.damage = s[PartStatDamage];
    statistics.range = s[PartStatRange];
    statistics.fov = s[PartStatFieldOfFire];
    statistics.fireRate = s[PartStatFireRate];
    statistics.strength =
        unitType == UNIT_SHIP_PART_DAMAGE_ABSORBER ? s[PartStatArmorStrength] : s[PartStatShieldStrength];
    statistics.arc = s[PartStatShieldArc];
    statistics.rechargeRate = s[PartStatRechargeRate];
    statistics.missileCount = static_cast<int>(s[PartStatMissileCount]);
    return statistics;
}

}  // namespace

// Needs the tag's kind and size, its table entry and the ranges for that size; if one of them is
// missing the result is empty, so callers never see a half-filled balance.
std::optional<ResearchBalance> researchBalance(int tag) {
    const ResearchTagInfo* info = findResearchTag(tag);
    const ResearchKeys* keys = findKeys(tag);
    if (info == nullptr || keys == nullptr) {
        return std::nullopt;
    }
    const PartBalance& balance = partBalance();
    const std::optional<PartRanges> kind = partRanges(balance, info->unitType, info->sizePixels);
    if (!kind) {
        return std::nullopt;
    }
    ResearchBalance result;
    result.kind = *kind;
    result.total = balance.*(keys->total);
    for (const auto& [stat, ratio] : keys->ratios) {
        result.ratios[static_cast<std::size_t>(stat)] = balance.*ratio;
    }
    // Ranges are filled in even for statistics without a cost ratio, because computePartResearch
    // still reads the minimum of the fire rate and recharge rate from them.
    for (int k = 0; k < partStatCount; ++k) {
        result.ranges[static_cast<std::size_t>(k)] = statRange(*kind, static_cast<PartStat>(k));
    }
    // Armour draws no power at all.
    result.power = info->unitType == UNIT_SHIP_PART_DAMAGE_ABSORBER ? StatRange{} : kind->power;
    result.price = kind->price;
    return result;
}

// The steps depend on each other: the score needs the finished statistics, and the price and power
// use need the score. Settings are used as given, without clamping.
PartResearch computePartResearch(int tag, const PartStatValues& settings, float probability) {
    PartResearch research;
    const ResearchTagInfo* info = findResearchTag(tag);
    const std::optional<ResearchBalance> balance = researchBalance(tag);
    if (info == nullptr || !balance) {
        return research;
    }
    const bool reactor = info->unitType == UNIT_SHIP_PART_REACTOR;
    PartStatValues& s = research.statistics;
    // These two starting values must be set before the loop, which overwrites them when the
    // statistic has a cost share.
    s[PartStatFireRate] = balance->ranges[PartStatFireRate].min;
    s[PartStatRechargeRate] = balance->ranges[PartStatRechargeRate].min;

    for (int k = 0; k < partStatCount; ++k) {
        const auto index = static_cast<std::size_t>(k);
        const float weight = balance->total * balance->ratios[index];
        // Written as a negated comparison so that a NaN weight is skipped along with zero and
        // negative ones.
        if (!(weight > 0.0f)) {
            continue;
        }
        const float v = settings[index];
        const StatRange& range = balance->ranges[index];
        // With a total of 1000 and a ratio of 0.3 the weight is 300, so a setting of 0.5 costs
        // 150.
        research.statCost[index] = v * weight;
        // A higher mass-efficiency setting gives a lighter part.
        s[index] = k == PartStatMassEfficiency ? along(range, 1.0f - v) : along(range, v);
        const PartStatText* text = partStatText(k);
        // The fields go in declaration order: shown, value, max, min, inverted, with max before
        // min.
        research.cells[index] = {true, s[index], range.max, range.min, text != nullptr && text->inverted};
    }

    research.scoreMin = balance->kind.scores.lowest;
    research.scoreCap = balance->kind.scores.highest;
    research.score = partScore(balance->kind, scoreStatistics(s, info->unitType));
    // The place of the score in its range, 0 at the lowest and 1 at the highest. For a range of 1
    // to 5 a score of 3 gives 0.5, and a price range of 200 to 600 then gives 400.
    const float place = normalisedScore(research.score, research.scoreMin, research.scoreCap);
    research.partPrice = along(balance->price, place);
    // A reactor's power was already set by its own slider in the loop, and its score was computed
    // from it, so it must not be replaced here.
    if (!reactor) {
        // The power use follows the part's quality; it is shown as a drain.
        const float power = along(balance->power, place);
        // The statistic keeps the positive amount; only the cell shows it negated.
        s[PartStatPower] = power;
        research.cells[PartStatPower] = {true, -power, balance->power.max, balance->power.min, true};
    } else {
        // More energy is better for a reactor, whatever the shared text for the power statistic
        // says.
        research.cells[PartStatPower].inverted = false;
    }

    float sum = 0.0f;
    for (float cost : research.statCost) {
        sum += cost;
    }
    // The chance scales the whole cost: statistics costing 600 together come to 300 at a
    // probability of 0.5.
    research.researchCost = sum * probability;
    return research;
}

// Both arguments must belong to the same tag, since the kind and size come from the info and
// everything else from the research.
GeneratedPart researchGeneratedPart(const ResearchTagInfo& info, const PartResearch& research) {
    const PartStatValues& s = research.statistics;
    GeneratedPart part;
    part.unitType = info.unitType;
    part.mass = s[PartStatMassEfficiency];
    part.power = std::fabs(s[PartStatPower]);
    part.size = static_cast<float>(info.sizePixels);
    part.thrust = s[PartStatThrust];
    part.fireRate = s[PartStatFireRate];
    part.range = s[PartStatRange];
    part.damage = s[PartStatDamage];
    part.score = research.score;
    part.scoreCap = research.scoreCap;
    part.scoreMin = research.scoreMin;
    part.partPrice = research.partPrice;
    part.shieldStrength = s[PartStatShieldStrength];
    part.absorberStrength = s[PartStatArmorStrength];
    part.rechargeRate = s[PartStatRechargeRate];
    // A shield generator's arc travels in the same field as a turret's field of fire.
    part.fov = info.unitType == UNIT_SHIP_PART_SHIELD_GENERATOR ? s[PartStatShieldArc] : s[PartStatFieldOfFire];
    part.barrelCount = static_cast<int32_t>(s[PartStatMissileCount]);
    part.unlockPrice = 0.0f;
    return part;
}

bool researchRollSucceeds(float probability, int draw) {
    const auto p = static_cast<double>(probability);
    // Compared in double precision: the float nearest to 0.99 is slightly above it, so a
    // probability of 0.99f already succeeds.
    if (p > 0.99) {
        return true;
    }
    // At 0.75 the count is 75, so a draw of 174 leaves 74 and succeeds while 175 leaves 75 and
    // fails. Truncation can lose an entry: 0.29f lies just below 0.29 and gives 28.
    const auto count = static_cast<int>(p * 100.0);
    return draw % 100 < count;
}

}  // namespace game
