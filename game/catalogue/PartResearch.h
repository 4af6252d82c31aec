#pragma once
// The numbers behind the part generator: from the player's settings (one
// value from 0 to 1 per statistic) and the chance of success, the statistics
// of the part a research tag would make, its score, build price and power,
// what each statistic adds to the research cost, and the research cost
// itself. Everything comes from the part balance (PartBalance): a research
// total per kind and size, shared out between the statistics by cost ratios,
// and the statistic ranges of the kind and size.
//
// A statistic whose cost ratio is 0 takes no setting: it stays 0, except the
// fire rate and the recharge rate, which take their minimum. A statistic with
// a ratio but no setting row (the generator shows only some) has the setting
// 0: it costs nothing and sits at its worst end, so the mass is the heaviest.
// The score is taken from the statistics just computed, and the price (and,
// but for reactors, the power use) follows the score's place in the score
// range of the kind and size. Pure functions, usable without a screen.

#include <array>
#include <cstdint>
#include <optional>

#include "game/catalogue/GeneratedPart.h"
#include "game/catalogue/PartRanges.h"
#include "game/catalogue/PartStat.h"

namespace game {

struct ResearchTagInfo;

using PartStatValues = std::array<float, partStatCount>;

// What a research tag draws from the part balance.
struct ResearchBalance {
    // The research cost of a part at its best settings.
    float total = 0.0f;
    // Shares of the total, by PartStat.
    PartStatValues ratios{};
    // The range each setting moves its statistic in, by PartStat.
    std::array<StatRange, partStatCount> ranges{};
    // Power use, or a reactor's energy.
    StatRange power;
    StatRange price;
    // The statistic ranges and score range of the kind and size.
    PartRanges kind;
};

// What a result cell shows: a value within a range, and whether the smaller
// end is the better one.
struct ResearchCell {
    bool shown = false;
    float value = 0.0f;
    float max = 0.0f;
    float min = 0.0f;
    bool inverted = false;
};

struct PartResearch {
    // The statistics, by PartStat (the armour strength and the shield
    // strength apart; the mass under mass efficiency; the power as used, a
    // reactor's as produced).
    PartStatValues statistics{};
    PartStatValues statCost{};
    std::array<ResearchCell, partStatCount> cells{};
    float score = 0.0f;
    float scoreMin = 0.0f;
    float scoreCap = 0.0f;
    float partPrice = 0.0f;
    float researchCost = 0.0f;
};

// The balance values of a research tag; empty for a number that is no tag.
std::optional<ResearchBalance> researchBalance(int tag);

// The research of a tag at these settings and this chance (0 to 1). An
// unknown tag gives an empty result (no cost).
PartResearch computePartResearch(int tag, const PartStatValues& settings, float probability);

// The generated part the builders receive for a research result.
GeneratedPart researchGeneratedPart(const ResearchTagInfo& info, const PartResearch& research);

// The chance of a roll: count = trunc(p x 100) of 100 entries are successes,
// and above 0.99 every roll succeeds. `draw` is the game generator's draw
// (0 to 32767) that picks the entry.
bool researchRollSucceeds(float probability, int draw);

}  // namespace game
