/*
 * Connects the battle's service callbacks to the concrete unit classes. Registering only stores
 * the callbacks; ships are made when the battle calls them.
 */
#include "game/units/BattleUnitServices.h"

#include "engine/base/Geometry.h"
#include "game/battle/BattleServices.h"
#include "game/units/Bullet.h"
#include "game/units/EnemyShip.h"
#include "game/units/EnemySwarms.h"
#include "game/units/FrigateShip.h"
#include "game/units/MotherShip.h"

namespace game {

void registerBattleUnits() {
    BattleServices& services = battleServices();
    // The makers are registered when this runs, not now, because registerBulletMaker writes into
    // the objectPool that exists at that moment and does nothing without one.
    services.stockObjectPool = [] {
        registerBulletMaker();
        registerEnemyShipMaker();
    };
    services.createFlagship = [](ShipDesign* design) -> SpaceShip* { return new MotherShip(design); };
    services.createDestroyer = [](ShipDesign* design, engine::Point at, int32_t slot) -> SpaceShip* {
        auto* frigate = new FrigateShip(design, at.x, at.y);
        frigate->fleetSlot = slot;
        frigate->fleetIndex = slot;
        return frigate;
    };
    services.groupSwarms = groupSwarms;
}

}  // namespace game
