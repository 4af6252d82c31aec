#include "game/designer/ShipDesignerValueRanges.h"

namespace game {

ShipDesignerValueRanges shipDesignerValueRanges;

}  // namespace game
