/*
 * Turns a part's kind, size code and statistic into the labels, balance range and colour of an
 * information row. For a colour, keyPrefix picks the balance name, partInfoKeys adds the statistic
 * to form two keys, partInfoRange looks both up, and partInfoRatio places the value between them.
 * A null prefix means the combination has no range and travels up the chain as an empty optional.
 * The labels come from switches of their own and never consult the balance. Nothing here keeps
 * state.
 */
#include "game/designer/PartInfoRows.h"

#include <algorithm>
#include <cmath>

#include "game/catalogue/PartBalance.h"
#include "game/catalogue/PartSize.h"
#include "game/gui/ColorHelpers.h"
#include "game/shell/UnitType.h"

namespace game {

namespace {

// These words become the tail of the lookup keys, so changing a letter changes which key the
// balance is asked for.
const char* statName(PartInfoStat stat) {
    switch (stat) {
        case PartInfoStat::PowerUse: return "POWER_USE";
        case PartInfoStat::Energy: return "ENERGY";
        case PartInfoStat::Mass: return "MASS";
        case PartInfoStat::Range: return "RANGE";
        case PartInfoStat::Thrust: return "THRUST";
        case PartInfoStat::Damage: return "DAMAGE";
        case PartInfoStat::Strength: return "STRENGHT";
    }
    return "";
}

// Tests small, medium, large in that order. Callers pass -1 with a null name for a class the kind
// lacks; a size code that matches no slot also gives null, so both cases look the same to them.
const char* bySize(int32_t sizeCode, int32_t small, const char* smallName, int32_t medium, const char* mediumName,
                   int32_t large, const char* largeName) {
    if (sizeCode == small) {
        return smallName;
    }
    if (sizeCode == medium) {
        return mediumName;
    }
    if (sizeCode == large) {
        return largeName;
    }
    return nullptr;
}

// The key prefix of a turret's ranges.
const char* weaponPrefix(int32_t unitType, int32_t sizeCode) {
    switch (unitType) {
        case UNIT_SHIP_PART_TURRET_BASIC:
            return bySize(sizeCode, PART_SIZE_ONE_SQUARE, "SMALL_ARTILLERY", PART_SIZE_TWO_BY_TWO, "MEDIUM_ARTILLERY",
                          PART_SIZE_SIX_BY_SIX, "LARGE_ARTILLERY");
        // Lasers and missiles have no small prefix, so a 1x1 one gets no range, although
        // partSizeClassLabel still calls it "small".
        case UNIT_SHIP_PART_TURRET_LASER:
            return bySize(sizeCode, -1, nullptr, PART_SIZE_TWO_BY_TWO, "MEDIUM_LASER", PART_SIZE_SIX_BY_SIX,
                          "LARGE_LASER");
        case UNIT_SHIP_PART_TURRET_MISSILE:
            return bySize(sizeCode, -1, nullptr, PART_SIZE_TWO_BY_TWO, "MEDIUM_MISSILE", PART_SIZE_SIX_BY_SIX,
                          "LARGE_MISSILE");
        default: return nullptr;
    }
}

const char* reactorPrefix(int32_t sizeCode) {
    return bySize(sizeCode, PART_SIZE_TWO_BY_TWO, "SMALL_REACTOR", PART_SIZE_FOUR_BY_FOUR, "MEDIUM_REACTOR",
                  PART_SIZE_EIGHT_BY_EIGHT, "LARGE_REACTOR");
}

const char* enginePrefix(int32_t sizeCode) {
    return bySize(sizeCode, PART_SIZE_ONE_BY_TWO, "SMALL_ENGINE", PART_SIZE_TWO_BY_FOUR, "MEDIUM_ENGINE",
                  PART_SIZE_THREE_BY_SIX, "LARGE_ENGINE");
}

// The prefix of a row's keys; null when the kind and size have no range.
const char* keyPrefix(PartInfoStat stat, int32_t unitType, int32_t sizeCode) {
    const bool shieldCode = sizeCode == PART_SIZE_FOUR_BY_FOUR;
    switch (stat) {
        case PartInfoStat::PowerUse:
            if (unitType == UNIT_SHIP_PART_ENGINE) {
                return enginePrefix(sizeCode);
            }
            if (unitType == UNIT_SHIP_PART_SHIELD_GENERATOR) {
                return shieldCode ? "MEDIUM_SHIELD_GENERATOR" : nullptr;
            }
            // Only turrets get a prefix here; a reactor or damage absorber reaches the default
            // case and comes back null.
            return weaponPrefix(unitType, sizeCode);
        case PartInfoStat::Energy:
            return unitType == UNIT_SHIP_PART_REACTOR ? reactorPrefix(sizeCode) : nullptr;
        case PartInfoStat::Mass:
            switch (unitType) {
                case UNIT_SHIP_PART_REACTOR: return reactorPrefix(sizeCode);
                case UNIT_SHIP_PART_ENGINE: return enginePrefix(sizeCode);
                case UNIT_SHIP_PART_SHIELD_GENERATOR: return shieldCode ? "MEDIUM_SHIELD_GENERATOR" : nullptr;
                default: return weaponPrefix(unitType, sizeCode);
            }
        case PartInfoStat::Range:
        case PartInfoStat::Damage:
            return weaponPrefix(unitType, sizeCode);
        case PartInfoStat::Thrust:
            return unitType == UNIT_SHIP_PART_ENGINE ? enginePrefix(sizeCode) : nullptr;
        case PartInfoStat::Strength:
            // Strength is the one shield row with a range at every size: 4x4 reads the medium keys
            // and any other code the small ones, while mass and power use give null for anything
            // but 4x4.
            if (unitType == UNIT_SHIP_PART_SHIELD_GENERATOR) {
                return shieldCode ? "MEDIUM_SHIELD_GENERATOR" : "SMALL_SHIELD_GENERATOR";
            }
            // Absorbers are named only in this row; for the other statistics they end up without a
            // prefix.
            if (unitType == UNIT_SHIP_PART_DAMAGE_ABSORBER) {
                return bySize(sizeCode, PART_SIZE_ONE_SQUARE, "SMALL_DAMAGE_ABSORBER", PART_SIZE_TWO_BY_TWO,
                              "MEDIUM_DAMAGE_ABSORBER", -1, nullptr);
            }
            return nullptr;
    }
    return nullptr;
}

}  // namespace

std::string partSizeLabel(int32_t sizeCode) {
    switch (sizeCode) {
        case PART_SIZE_ONE_SQUARE: return "1x1";
        case PART_SIZE_TWO_BY_TWO: return "2x2";
        case PART_SIZE_THREE_BY_THREE: return "3x3";
        case PART_SIZE_FOUR_BY_FOUR: return "4x4";
        case PART_SIZE_SIX_BY_SIX: return "6x6";
        case PART_SIZE_EIGHT_BY_EIGHT: return "8x8";
        case PART_SIZE_THREE_BY_FOUR: return "3x4";
        case PART_SIZE_TWO_BY_THREE: return "2x3";
        case PART_SIZE_ONE_BY_TWO: return "1x2";
        case PART_SIZE_THREE_BY_SIX: return "3x6";
        case PART_SIZE_TWO_BY_FOUR: return "2x4";
        case PART_SIZE_TWO_SQUARES_HORIZONTAL_CENTER: return "2x1";
        case PART_SIZE_FOUR_SQUARES_HORIZONTAL_CENTER: return "4x1";
        default: return "invalid size string";
    }
}

// The classes are chosen separately from the key prefixes and need not agree with them: a 4x4
// shield generator is "large" here, while its keys begin with MEDIUM. Do not derive one from the
// other.
std::string partSizeClassLabel(int32_t unitType, int32_t sizeCode) {
    const char* label = nullptr;
    switch (unitType) {
        case UNIT_SHIP_PART_TURRET_BASIC:
        case UNIT_SHIP_PART_TURRET_MISSILE:
        case UNIT_SHIP_PART_TURRET_LASER:
            label = bySize(sizeCode, PART_SIZE_ONE_SQUARE, "small", PART_SIZE_TWO_BY_TWO, "medium",
                           PART_SIZE_SIX_BY_SIX, "large");
            break;
        case UNIT_SHIP_PART_REACTOR:
            label = bySize(sizeCode, -1, nullptr, PART_SIZE_FOUR_BY_FOUR, "medium", PART_SIZE_EIGHT_BY_EIGHT, "large");
            break;
        case UNIT_SHIP_PART_ENGINE:
            label = bySize(sizeCode, -1, nullptr, PART_SIZE_TWO_BY_FOUR, "medium", PART_SIZE_THREE_BY_SIX, "large");
            break;
        case UNIT_SHIP_PART_SHIELD_GENERATOR:
            label = bySize(sizeCode, -1, nullptr, PART_SIZE_TWO_BY_TWO, "medium", PART_SIZE_FOUR_BY_FOUR, "large");
            break;
        case UNIT_SHIP_PART_DAMAGE_ABSORBER:
            label = bySize(sizeCode, PART_SIZE_ONE_SQUARE, "small", PART_SIZE_TWO_BY_TWO, "medium", -1, nullptr);
            break;
        default: break;
    }
    // An unlisted kind and an unlisted size both leave the label null and show the same dash.
    return label != nullptr ? label : "-";
}

std::optional<PartInfoKeys> partInfoKeys(PartInfoStat stat, int32_t unitType, int32_t sizeCode) {
    const char* prefix = keyPrefix(stat, unitType, sizeCode);
    if (prefix == nullptr) {
        return std::nullopt;
    }
    // Made a std::string first so that + joins text; two plain char pointers cannot be added.
    const std::string base = prefix;
    // The engines' power-use keys put the statistic first.
    if (stat == PartInfoStat::PowerUse && unitType == UNIT_SHIP_PART_ENGINE) {
        // A 2x4 engine asks for MEDIUM_ENGINE_POWER_USE_MIN here, but for MEDIUM_ENGINE_MIN_MASS
        // in its mass row.
        return PartInfoKeys{base + "_POWER_USE_MIN", base + "_POWER_USE_MAX"};
    }
    return PartInfoKeys{base + "_MIN_" + statName(stat), base + "_MAX_" + statName(stat)};
}

std::optional<StatRange> partInfoRange(const PartBalance& balance, PartInfoStat stat, int32_t unitType,
                                       int32_t sizeCode) {
    const std::optional<PartInfoKeys> keys = partInfoKeys(stat, unitType, sizeCode);
    double min = 0.0;
    double max = 0.0;
    // The order matters: the keys are tested before they are dereferenced. One failed lookup drops
    // the whole range, so a half-filled pair never reaches the ratio.
    if (!keys || !partBalanceValue(balance, keys->min, min) || !partBalanceValue(balance, keys->max, max)) {
        return std::nullopt;
    }
    return StatRange{static_cast<float>(min), static_cast<float>(max)};
}

float partInfoRatio(float value, const std::optional<StatRange>& range, bool reversed) {
    // Stays 1 without a usable range or for a value that is NaN or infinite, which would otherwise
    // spoil the division. With a range of 10 to 30, a value of 15 gives 0.25, or 0.75 when
    // reversed.
    float ratio = 1.0f;
    // An empty range (MIN = MAX) places nothing: the value counts as at the top.
    if (range && range->max != range->min && std::isfinite(value)) {
        ratio = std::clamp((value - range->min) / (range->max - range->min), 0.0f, 1.0f);
    }
    // The flip comes last, so it also applies to the default: a reversed row without a range ends
    // at 0.
    return reversed ? 1.0f - ratio : ratio;
}

engine::RgbColor partInfoColor(float value, const std::optional<StatRange>& range, bool reversed) {
    return qualityColor(partInfoRatio(value, range, reversed));
}

// The ratio and colour functions do not ask this themselves; their caller has to pass the answer
// as the reversed flag.
bool isReversedStat(PartInfoStat stat) { return stat == PartInfoStat::PowerUse || stat == PartInfoStat::Mass; }

}  // namespace game
