#include "game/designer/ExampleDesigns.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/platform/GamePath.h"
#include "game/battle/ShipDesign.h"
#include "game/battle/ShipSlotFiles.h"
#include "game/designer/DesignConversion.h"
#include "game/designer/DesignImages.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/UnitType.h"

namespace game {

std::string exampleDesignPath(int32_t shipClass) {
    return engine::resolveGamePath(shipClass == 0 ? "/BALANCE/EXAMPLE_MOTHERSHIP.json"
                                                  : "/BALANCE/EXAMPLE_DESTROYER.json");
}

bool giveExampleMothership(PlayerProfile& profile) {
    // A profile that names its mothership, or lists a slot 1 design, has one.
    const auto& listed = profile.motherShipsDesigned;
    if (profile.currentShipName.size() >= 4 || std::find(listed.begin(), listed.end(), 1) != listed.end()) {
        return true;
    }
    ShipDesign design;
    if (!design.loadFromFile(true, exampleDesignPath(0), &profile)) {
        engine::logMessage("THE EXAMPLE MOTHERSHIP COULD NOT BE READ");
        return false;
    }
    design.unitType = UNIT_MOTHER_SHIP;
    design.slot = 1;
    design.name = designFileName(UNIT_MOTHER_SHIP, 1);
    if (!design.saveToFile(&profile) || !writeDesignImages(design, &profile)) {
        engine::logMessage("THE EXAMPLE MOTHERSHIP COULD NOT BE SAVED FOR %s", profile.name.c_str());
        return false;
    }
    profile.addDesignedMotherShip(1);
    const bool copied = copyMotherShipSlotFiles(1, &profile);
    profile.save();
    engine::logMessage("EXAMPLE MOTHERSHIP GIVEN TO %s", profile.name.c_str());
    return copied;
}

}  // namespace game
