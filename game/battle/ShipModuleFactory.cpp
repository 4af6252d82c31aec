/*
 * Keeps a table from module kind to maker and builds a module from a design record by looking its
 * kind up there. The kind is checked first, so a maker registered for some other unit type is
 * never called.
 */
#include "game/battle/ShipModuleFactory.h"

#include <map>

#include "game/battle/ShipDesignPart.h"
#include "game/battle/ShipPart.h"
#include "game/shell/UnitType.h"

namespace game {

namespace {

// A local static is built on first use, so registration works even from another file's static
// initialiser.
std::map<int32_t, ShipModuleMaker>& makers() {
    static std::map<int32_t, ShipModuleMaker> table;
    return table;
}

}  // namespace

void setShipModuleMaker(int32_t unitType, ShipModuleMaker maker) {
    if (maker) {
        makers()[unitType] = std::move(maker);
    } else {
        // An empty std::function throws when called, so the entry is removed and the kind falls
        // back to ShipPart.
        makers().erase(unitType);
    }
}

bool isShipModuleType(int32_t unitType) {
    switch (unitType) {
        case UNIT_SHIP_PART_TURRET_BASIC:
        case UNIT_SHIP_PART_TURRET_MISSILE:
        case UNIT_SHIP_PART_ENGINE:
        case UNIT_SHIP_PART_REACTOR:
        case UNIT_SHIP_PART_TURRET_LASER:
        case UNIT_SHIP_PART_RADAR:
        case UNIT_SHIP_PART_DAMAGE_ABSORBER:
        case UNIT_SHIP_PART_SHIELD_GENERATOR: return true;
        default: return false;
    }
}

ShipPart* makeShipModule(SpaceShip& ship, const PartSpec* entry, const ShipDesignPart& record) {
    if (!isShipModuleType(record.unitType)) {
        return nullptr;
    }
    auto found = makers().find(record.unitType);
    if (found != makers().end()) {
        return found->second(ship, entry, record.position, record.rotation);
    }
    return new ShipPart(&ship, entry, record.unitType, record.position, record.rotation);
}

}  // namespace game
