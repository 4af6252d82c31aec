/*
 * Holds the one shared pair of ranges, each starting at its defaults.
 */
#include "game/shell/ShipDesignerValueRanges.h"

namespace game {

ShipDesignerValueRanges shipDesignerValueRanges;

}  // namespace game
