/*
 * Fills the profile's service table with lambdas over ShipDesign, so that profile code handles
 * designs only through pointers and these calls.
 */
#include "game/battle/ShipDesignServices.h"

#include "game/battle/ShipDesign.h"
#include "game/shell/ProfileServices.h"

namespace game {

void registerShipDesignServices() {
    ProfileServices& services = profileServices();
    services.loadShipDesign = [](const std::string& baseName, int32_t objectId) {
        auto* design = new ShipDesign();
        // The result is not passed on: after a failed read the caller still gets a record, holding
        // its initial values, and frees it through destroyShipDesign.
        design->loadFromFile(false, baseName);
        design->fleetSlotCode = objectId;
        return design;
    };
    services.destroyShipDesign = [](ShipDesign* design) { delete design; };
    services.shipDesignIdString = [](const ShipDesign* design) {
        return design != nullptr ? design->shipIdString : std::string("-");
    };
    services.shipDesignPrice = [](const ShipDesign* design) { return design != nullptr ? design->shipPrice : -1; };
    services.repairShipDesign = [](ShipDesign* design) {
        if (design != nullptr) {
            design->repairToFull();
        }
    };
}

}  // namespace game
