/*
 * Installs a shipped design as one of a player's own. The design is loaded, given the unit type,
 * slot and name of its new place, and written out with its pictures before the profile lists it.
 * giveExampleMothership runs this for slot 1, then copies that slot's files and saves the profile.
 */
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

bool saveExampleDesign(PlayerProfile& profile, int32_t shipClass, int32_t designSlot) {
    const bool mothership = shipClass == 0;
    const char* word = mothership ? "MOTHERSHIP" : "DESTROYER";
    ShipDesign design;
    if (!design.loadFromFile(true, exampleDesignPath(shipClass), &profile)) {
        engine::logMessage("THE EXAMPLE %s COULD NOT BE READ", word);
        return false;
    }
    // Set after loading, so it replaces whatever the load left there, and before saving, because
    // the name is built from type and slot.
    design.unitType = mothership ? UNIT_MOTHER_SHIP : UNIT_FRIGATE_SHIP;
    design.slot = designSlot;
    design.name = designFileName(design.unitType, designSlot);
    // The pictures are written only once the design itself is saved; if either fails, the slot is
    // never listed.
    if (!design.saveToFile(&profile) || !writeDesignImages(design, &profile)) {
        engine::logMessage("THE EXAMPLE %s COULD NOT BE SAVED FOR %s", word, profile.name.c_str());
        return false;
    }
    if (mothership) {
        profile.addDesignedMotherShip(designSlot);
    } else {
        profile.addDesignedShip(designSlot);
    }
    return true;
}

bool giveExampleMothership(PlayerProfile& profile) {
    // A profile that names its mothership, or lists a slot 1 design, has one.
    const auto& listed = profile.motherShipsDesigned;
    // A ship name shorter than 4 characters counts as no name.
    if (profile.currentShipName.size() >= 4 || std::find(listed.begin(), listed.end(), 1) != listed.end()) {
        return true;
    }
    if (!saveExampleDesign(profile, 0, 1)) {
        return false;
    }
    const bool copied = copyMotherShipSlotFiles(1, &profile);
    profile.save();
    engine::logMessage("EXAMPLE MOTHERSHIP GIVEN TO %s", profile.name.c_str());
    return copied;
}

}  // namespace game
