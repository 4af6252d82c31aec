#pragma once
// What each research tag stands for. A research tag (193 to 207) names one
// part kind and size the player can research: the research panel has a
// button per tag (all but 206) with an icon and a counter against the tag's
// cap, and the part generator lays out its rows and picks its balance values
// by the tag. Also here: how the research panel files a part kind into the
// designer's palette (the circuit path of its category, the palette's page
// and size filter). Pure tables, usable without a screen.

#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"
#include "game/catalogue/PartStat.h"

namespace game {

struct DifficultyBalance;

inline constexpr int firstResearchTag = 193;
inline constexpr int lastResearchTag = 207;

struct ResearchTagInfo {
    int tag = 0;
    // UNIT_TYPE and PartSize code of the parts it makes.
    int32_t unitType = 0;
    int32_t partSize = 0;
    // The part's size in pixels.
    int sizePixels = 0;
    // The part generator's title.
    const char* title = "";
    // The research panel's button; 206 has none.
    bool hasButton = false;
    const char* tooltip = "";
    const char* icon = "";
    // Multiplies the scale the button gives its icon.
    float iconScale = 1.0f;
    // The button's centre in the research panel, origin bottom left.
    engine::Point position;
    // The DifficultyBalance member capping the researched parts; null: cap 0.
    int DifficultyBalance::*cap = nullptr;
    // The part generator's setting rows, top to bottom.
    std::vector<PartStat> upgradeRows;
};

// The fifteen tags, in the order the research panel creates its buttons
// (193 to 199, 204, 205, 200 to 203, 207), 206 last.
const std::vector<ResearchTagInfo>& researchTags();
// The entry of a tag; null for any other number.
const ResearchTagInfo* findResearchTag(int tag);

// The kind and size of a research button's tag; for a number that is not a
// button's tag the two outputs are left as they are.
void researchTagToKindAndSize(int tag, int32_t& unitType, int32_t& partSize);
// How many parts of that kind and size may be researched; 0 for a kind and
// size no research button has.
int researchCap(int32_t unitType, int32_t partSize);

// The generator's result cells for a tag: its setting rows plus power, except
// for reactors (whose power is a setting) and armour (which uses none).
std::vector<PartStat> researchSpecRows(const ResearchTagInfo& info);

// The circuit path of a kind's category: 0 turrets, 1 engines, 2 reactors,
// 3 shields, 4 armour; -1 for other kinds.
int researchPathKey(int32_t unitType);
// The designer palette's page of a kind (174 to 181); -1 when it has none.
int paletteCommandId(int32_t unitType);
// The palette's size filter that shows a part of that kind and size: 182
// small, 183 medium, 184 large; -1 (every size) when none fits.
int paletteSizeFilter(int32_t unitType, int32_t partSize);

}  // namespace game
