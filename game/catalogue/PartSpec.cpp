/*
 * Tells whether a ship class may carry a part, without adding map entries.
 */
#include "game/catalogue/PartSpec.h"

namespace game {

bool PartSpec::usableBy(int32_t shipClass) const {
    auto found = usableByShipClass.find(shipClass);
    return found != usableByShipClass.end() && found->second;
}

}  // namespace game
