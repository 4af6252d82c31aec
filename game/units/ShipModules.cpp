/*
 * Connects unit types to the classes that implement them, by giving the module factory one maker
 * function for each type. Registering fills the entries and clearing empties the same ones, so the
 * two functions must cover the same types.
 */
#include "game/units/ShipModules.h"

#include "game/battle/ShipModuleFactory.h"
#include "game/shell/UnitType.h"
#include "game/units/DamageAbsorber.h"
#include "game/units/Radar.h"
#include "game/units/ShieldGenerator.h"
#include "game/units/ShipEngine.h"
#include "game/units/ShipReactor.h"
#include "game/units/TurretBasic.h"
#include "game/units/TurretLaser.h"
#include "game/units/TurretMissile.h"

namespace game {

using engine::Point;

void registerShipModules() {
    // Each maker returns a new object as a plain ShipPart pointer; the battle layer, not the ship,
    // owns it. The cast gives the makers one return type whatever class they build.
    setShipModuleMaker(UNIT_SHIP_PART_TURRET_BASIC, [](SpaceShip& ship, const PartSpec* entry, Point at, float r) {
        return static_cast<ShipPart*>(new TurretBasic(&ship, entry, at, r));
    });
    setShipModuleMaker(UNIT_SHIP_PART_TURRET_MISSILE, [](SpaceShip& ship, const PartSpec* entry, Point at, float r) {
        return static_cast<ShipPart*>(new TurretMissile(&ship, entry, at, r));
    });
    // The makers share one signature, so a kind whose constructor takes no rotation leaves that
    // parameter unnamed and drops the value.
    setShipModuleMaker(UNIT_SHIP_PART_TURRET_LASER, [](SpaceShip& ship, const PartSpec* entry, Point at, float) {
        return static_cast<ShipPart*>(new TurretLaser(&ship, entry, at));
    });
    setShipModuleMaker(UNIT_SHIP_PART_ENGINE, [](SpaceShip& ship, const PartSpec* entry, Point at, float) {
        return static_cast<ShipPart*>(new ShipEngine(&ship, entry, at));
    });
    setShipModuleMaker(UNIT_SHIP_PART_REACTOR, [](SpaceShip& ship, const PartSpec* entry, Point at, float) {
        return static_cast<ShipPart*>(new ShipReactor(&ship, entry, at));
    });
    setShipModuleMaker(UNIT_SHIP_PART_RADAR, [](SpaceShip& ship, const PartSpec* entry, Point at, float) {
        return static_cast<ShipPart*>(new Radar(&ship, entry, at));
    });
    setShipModuleMaker(UNIT_SHIP_PART_DAMAGE_ABSORBER, [](SpaceShip& ship, const PartSpec* entry, Point at, float) {
        return static_cast<ShipPart*>(new DamageAbsorber(&ship, entry, at));
    });
    setShipModuleMaker(UNIT_SHIP_PART_SHIELD_GENERATOR,
                       [](SpaceShip& ship, const PartSpec* entry, Point at, float r) {
                           return static_cast<ShipPart*>(new ShieldGenerator(&ship, entry, at, r));
                       });
}

// A type registered above but left out here would keep its maker after clearing, so a new kind
// needs an entry in both functions.
void clearShipModules() {
    for (int32_t type : {UNIT_SHIP_PART_TURRET_BASIC, UNIT_SHIP_PART_ENGINE, UNIT_SHIP_PART_REACTOR,
                         UNIT_SHIP_PART_RADAR, UNIT_SHIP_PART_DAMAGE_ABSORBER, UNIT_SHIP_PART_SHIELD_GENERATOR,
                         UNIT_SHIP_PART_TURRET_MISSILE}) {
        // An empty maker takes the registered one's place, and the factory falls back to a plain
        // ShipPart.
        setShipModuleMaker(type, {});
    }
    setShipModuleMaker(UNIT_SHIP_PART_TURRET_LASER, {});
}

}  // namespace game
