#pragma once
// What the part information panel writes in its rows, as pure tables: the
// footprint label of a size code ("2x2"), the size class of a kind and size
// ("small", "medium", "large"), and the colour of a value between the
// balance range of its kind and size (red at the range's worst end, green
// at its best; reversed rows, such as mass and power use, are best low).
//
// The ranges are the MIN and MAX keys of the part balance
// ("//BALANCE//SHIP_PART_SPECS.json"), named by kind and size code: for
// example a 2 x 2 artillery turret's damage reads
// "MEDIUM_ARTILLERY_MIN_DAMAGE" and "MEDIUM_ARTILLERY_MAX_DAMAGE". A value
// without a range (a kind or size the balance does not list, or a range
// whose MIN equals its MAX) counts as at the best end: green, or red on a
// reversed row. Values beyond the range are held at its ends.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/base/Types.h"
#include "game/catalogue/PartRanges.h"

namespace game {

struct PartBalance;

// The statistic a row shows.
enum class PartInfoStat { PowerUse, Energy, Mass, Range, Thrust, Damage, Strength };

// "1x1", "2x2", ... by size code; "invalid size string" for codes 1 to 4,
// 16 and anything outside 0 to 17.
std::string partSizeLabel(int32_t sizeCode);
// "small", "medium", "large" or "-".
std::string partSizeClassLabel(int32_t unitType, int32_t sizeCode);

// The MIN and MAX keys of a row's range; none when the kind and size have none.
struct PartInfoKeys {
    std::string min;
    std::string max;
};
std::optional<PartInfoKeys> partInfoKeys(PartInfoStat stat, int32_t unitType, int32_t sizeCode);
// The range of a row from the balance; none as above, and none when a key
// is not one the balance holds.
std::optional<StatRange> partInfoRange(const PartBalance& balance, PartInfoStat stat, int32_t unitType,
                                       int32_t sizeCode);

// Where a value lies in its range, 0 (worst) to 1 (best); 1 without a range.
float partInfoRatio(float value, const std::optional<StatRange>& range, bool reversed);
// The colour of a value (see above): qualityColor of the ratio.
engine::RgbColor partInfoColor(float value, const std::optional<StatRange>& range, bool reversed);

// Whether a row is best low (power use and mass).
bool isReversedStat(PartInfoStat stat);

}  // namespace game
