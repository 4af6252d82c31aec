#pragma once
// The balance ranges of one generated part kind and size, gathered from the
// PartBalance members whose keys name that size by word. Each kind maps the
// words to pixel sizes its own way:
//
//   kind              SMALL  MEDIUM  LARGE
//   reactor             -     256     512
//   engine              -     128     192
//   artillery turret   64     128     384
//   laser turret        -     128     384
//   missile turret      -     128     384
//   shield generator  128     256      -
//   damage absorber    64     128      -
//
// Those fifteen kinds and sizes are the ones the catalogue generates; each has
// its own score range.

#include <cstdint>
#include <optional>
#include <vector>

#include "game/catalogue/PartBalance.h"

namespace game {

struct StatRange {
    float min = 0.0f;
    float max = 0.0f;
};

struct PartRanges {
    int32_t unitType = 0;
    int sizePixels = 0;
    // "SMALL", "MEDIUM" or "LARGE".
    const char* sizeWord = "";
    StatRange mass;
    // Energy produced by a reactor, power used by every other kind.
    StatRange power;
    StatRange thrust;
    StatRange damage;
    StatRange range;
    StatRange fov;
    // Per minute.
    StatRange fireRate;
    StatRange beamDuration;
    // A shield generator's or a damage absorber's strength.
    StatRange strength;
    StatRange arc;
    StatRange rechargeRate;
    StatRange price;
    int upgradeCostMin = 0;
    int upgradeCostMax = 0;
    // A missile turret's missiles per salvo.
    int missileCount = 0;
    PartScoreRange scores;
};

// The statistics a score is computed from (only those of the part's kind count).
struct PartStatistics {
    float mass = 0.0f;
    float power = 0.0f;
    float thrust = 0.0f;
    float damage = 0.0f;
    float range = 0.0f;
    float fov = 0.0f;
    float fireRate = 0.0f;
    float beamDuration = 0.0f;
    float strength = 0.0f;
    float arc = 0.0f;
    float rechargeRate = 0.0f;
    int missileCount = 0;
};

struct GeneratedKindSize {
    int32_t unitType = 0;
    int sizePixels = 0;
};

// The fifteen generated kinds and sizes, kind by kind as in the table above.
const std::vector<GeneratedKindSize>& generatedKindsAndSizes();

// The ranges of a generated kind (UNIT_TYPE) and size in pixels; empty for
// any other.
std::optional<PartRanges> partRanges(const PartBalance& balance, int32_t unitType, int sizePixels);
// Where the balance keeps the score range of a generated kind and size; null
// for any other.
PartScoreRange* partScoreRange(PartBalance& balance, int32_t unitType, int sizePixels);

// Every statistic at its worst end (MAX mass, MIN of everything else; a
// missile turret's missile count) and at its best end (MIN mass, MAX of
// everything else).
PartStatistics worstStatistics(const PartRanges& ranges);
PartStatistics bestStatistics(const PartRanges& ranges);

}  // namespace game
