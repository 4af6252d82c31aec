// The damage a player ship keeps from one battle to the next: the armour
// groups' health written back into the design, its file and its fleet slot,
// and the repair to full health.
#include "engine/base/Log.h"
#include "game/battle/AbsorberGroup.h"
#include "game/battle/ShipDesign.h"
#include "game/battle/ShipDesignPart.h"
#include "game/shell/FleetSlot.h"
#include "game/shell/JsonIo.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/UnitType.h"

namespace game {

using engine::logMessage;

namespace {

// The fleet slot's record of the design's ship: the health ratio, and a
// destroyer that was lost leaves its slot empty.
void storeSlotHealth(PlayerProfile& profile, int32_t fleetSlotCode, float total, float max) {
    // 150 of 600 gives 0.25; a design without health groups has a maximum of 0 and gets 0 instead
    // of a division by zero.
    const float ratio = max > 0.0f ? total / max : 0.0f;
    if (fleetSlotCode == motherShipObjectId) {
        profile.fleetSlots[motherShipSlot].healthRatio = ratio;
        logMessage("MOTHERSHIP HEALTH_RATIO: %f   TOTAL_HEALTH: %f MAX_HEALTH: %f", static_cast<double>(ratio),
                   static_cast<double>(total), static_cast<double>(max));
        return;
    }
    const int32_t slot = fleetSlotCode - destroyerObjectIdBase;
    // The range test must come before the slot is used as an index.
    if (slot < 0 || slot >= destroyerSlotCount) {
        logMessage("SHIP DESIGN OF NO FLEET SLOT (%d): NO SLOT UPDATED", fleetSlotCode);
        return;
    }
    FleetSlot& record = profile.fleetSlots[slot];
    record.healthRatio = ratio;
    // A slot whose build start turn is 1 or later is kept even at ratio 0. For the others, the -1
    // set here replaces the ratio stored just above.
    if (ratio <= 0.0f && record.buildStartTurn < 1) {
        record.buildStartTurn = -1;
        record.buildDuration = -1;
        record.buildCost = -1.0f;
        record.healthRatio = -1.0f;
        // assign(1, '-') rather than = "-": GCC 12 warns falsely of overlap at -O3.
        record.shipFileName.assign(1, '-');
        record.shipIdString.assign(1, '-');
        logMessage("DESTROYER %d LOST IN BATTLE", slot);
    }
    logMessage("FRIGATE HEALTH_RATIO: %f   TOTAL_HEALTH: %f MAX_HEALTH: %f", static_cast<double>(record.healthRatio),
               static_cast<double>(total), static_cast<double>(max));
}

}  // namespace

// Works from the groups down: live health goes to the group and its members, from the members into
// the JSON document and from there to disk, and the totals go into the fleet slot. The result
// tells only whether the file was written; the slot step runs either way if there is a profile.
bool ShipDesign::saveDamageState(PlayerProfile* given) {
    logMessage("SAVING DAMAGE STATE FOR: %s", filePath.c_str());
    float total = 0.0f;
    float max = 0.0f;
    for (const std::unique_ptr<AbsorberGroup>& group : absorberGroups) {
        const float health = group->healthLive;
        for (ShipDesignPart* member : group->members) {
            member->groupHealthStored = health;
        }
        group->healthStored = health;
        total += health;
        max += group->healthMax;
        logMessage("TOTAL_HEALTH: %f MAX_HEALTH: %f  - group->MAX_HEALTH: %f", static_cast<double>(total),
                   static_cast<double>(max), static_cast<double>(group->healthMax));
    }

    logMessage("DAMAGE STATES UPDATE FOR SHIP PARTS");
    const bool hasDocument = document.isObject() && document.isMember("ship") && document["ship"].isObject();
    Json::Value none;
    // A reference, so the health set below lands in the document itself; without a usable document
    // it refers to the empty value.
    Json::Value& partList = hasDocument ? document["ship"]["parts"] : none;
    for (const std::unique_ptr<ShipDesignPart>& part : parts) {
        if (part->unitType != UNIT_SHIP_PART_DAMAGE_ABSORBER) {
            continue;
        }
        logMessage("PART_COUNTER: %d", part->partCounter);
        logMessage("SETTING ABSORBER HEALTH TO: %f   MAX: %f", static_cast<double>(part->groupHealthStored),
                   static_cast<double>(part->groupHealthMax));
        // partCounter carries the number the part has in the file, which can differ from its index
        // in parts when entries were left out on loading.
        const std::string key = "part_" + std::to_string(part->partCounter);
        // JsonCpp's operator[] would add a missing key, so an unknown part is passed over before
        // it is touched.
        if (!partList.isObject() || !partList.isMember(key) || !partList[key].isObject()) {
            logMessage("DESIGN FILE HAS NO MEMBER %s: ITS HEALTH IS NOT STORED", key.c_str());
            continue;
        }
        partList[key]["absorber_group_health_current"] = static_cast<double>(part->groupHealthStored);
    }

    bool written = false;
    // loadFromFile sets no path for a design read by full path, so its damage stays in memory
    // unless a path was already known.
    if (filePath.empty() || !hasDocument) {
        logMessage("SHIP DESIGN HAS NO FILE: DAMAGE STATE NOT WRITTEN");
    } else if (writeJsonFile(filePath, document)) {
        logMessage("JSON FILE UPDATED AND SAVED TO DISK");
        written = true;
    } else {
        logMessage("DAMAGE STATE COULD NOT BE WRITTEN TO: %s", filePath.c_str());
    }

    if (PlayerProfile* profile = designProfile(given)) {
        storeSlotHealth(*profile, fleetSlotCode, total, max);
    }
    return written;
}

bool ShipDesign::repairToFull(PlayerProfile* given) {
    logMessage("REPAIRING SHIP TO FULL STRENGHT");
    for (const std::unique_ptr<AbsorberGroup>& group : absorberGroups) {
        // The live health must be full before the save, because saveDamageState takes the stored
        // values from it.
        group->healthLive = group->healthMax;
        group->healthStored = group->healthMax;
        for (ShipDesignPart* member : group->members) {
            member->groupHealthLive = group->healthMax;
        }
    }
    return saveDamageState(given);
}

}  // namespace game
