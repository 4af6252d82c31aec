/*
 * Prices, builds, repairs and scuttles the ships of the fleet, and finishes builds as turns pass.
 * FleetYard keeps figures for one shown slot: refreshShipValue() derives the ship's values from
 * the profile, pointAtDesign() sets a design's net price and turns against them, and the commands
 * charge or pay by those figures. Each command therefore refreshes them after changing the slot.
 * Checks come before payment, and in waves mode a slot is reset at once instead of starting a
 * countdown. updateShipBuilding() advances the countdowns, and completeShipBuild() announces and
 * repairs a finished ship.
 */
#include "game/galaxy/FleetBuilding.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/base/Log.h"
#include "game/battle/DesignSlotTable.h"
#include "game/battle/ShipDesign.h"
#include "game/battle/ShipSlotFiles.h"
#include "game/gui/MenuClock.h"
#include "game/shell/AchievementStore.h"
#include "game/shell/AudioManager.h"
#include "game/shell/DifficultyBalance.h"
#include "game/shell/GameModes.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/ProfileServices.h"

namespace game {

using engine::logMessage;

namespace {

constexpr int completeSound = 20;

bool wavesMode() {
    return GameMode == gameModeWaves;
}

// The format must take exactly one int. Results longer than 63 characters are cut.
std::string formatted(const char* format, int value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The subscript creates a record for a slot that has none, so the number is written each time to
// keep the record in step with its key.
FleetSlot& slotRecord(PlayerProfile& profile, int32_t slot) {
    FleetSlot& record = profile.fleetSlots[slot];
    record.slotNumber = slot;
    return record;
}

void playBuildSound(float delay) {
    if (AudioManager* audio = AudioManager::instance()) {
        audio->playSound(SoundId::ShipQueued, AudioChannel::Hud, false, false, nullptr, 0.0f, 0.0f, delay);
    }
}

void logSlotStates(const PlayerProfile& profile) {
    for (const auto& [number, record] : profile.fleetSlots) {
        logMessage("SLOT: %d  BUILD_COST: %f  BUILD_DURATION: %d  BUILD_START: %d  HEALTH_RATIO: %f", number,
                   static_cast<double>(record.buildCost), record.buildDuration, record.buildStartTurn,
                   static_cast<double>(record.healthRatio));
    }
}

}  // namespace

// Only the size of the price counts, so a charge may be passed as a negative number. A price of
// -350 at a construction speed of 100 gives 3.5, rounded up to 4 turns.
int32_t buildTurnsForPrice(const PlayerProfile& profile, float price) {
    if (profile.currentShipName.size() < 4) {
        return 1;
    }
    // Written as a negation so that a NaN speed is caught along with zero and negative ones,
    // before the division.
    if (!(profile.shipConstructSpeed > 0.0f)) {
        logMessage("NO SHIP CONSTRUCTION SPEED: %f, BUILD TAKES ONE TURN", static_cast<double>(profile.shipConstructSpeed));
        return 1;
    }
    const float turns = std::ceil(std::fabs(price) / profile.shipConstructSpeed);
    // A price beyond any metal cap would not fit a turn count.
    if (!(turns < 1.0e6f)) {
        return 1000000;
    }
    // A price of 0 would give 0 turns, so the result is raised to one.
    return std::max(1, static_cast<int32_t>(turns));
}

// A ship worth 1000 at half health costs 0.5 * 1000 * 0.3 = 150. A value and a ratio of -1, as for
// a slot without a ship, give -0.6, which truncates to 0.
int32_t repairPriceFor(float shipValue, float healthRatio) {
    if (healthRatio >= 1.0f || healthRatio == 0.0f) {
        return 0;
    }
    const double price = (1.0 - static_cast<double>(healthRatio)) * static_cast<double>(shipValue) *
                         static_cast<double>(repairPriceFactor);
    return static_cast<int32_t>(price);
}

// The offer holds its own copies of the id, price and validity, so it does not depend on the
// table's entry afterwards.
std::optional<FleetDesignOffer> designOfferFromTable(const DesignSlotTable& table, int32_t kind, int32_t designSlot) {
    const ShipDesign* design = table.design(kind, designSlot);
    if (design == nullptr) {
        return std::nullopt;
    }
    return FleetDesignOffer{design->shipIdString, design->shipPrice, design->valid};
}

void FleetYard::showSlot(int32_t slot) {
    // Any number outside the destroyer range, the profile's own mothership number included, is
    // shown as -1.
    shownSlot = slot < 0 || slot >= motherShipSlot ? -1 : slot;
    refreshShipValue();
}

void FleetYard::refreshShipValue() {
    const int32_t slot = profileSlot();
    const float value = profile_.slotShipPrice(kind(), slot);
    shipValue = static_cast<int32_t>(value);
    // Looked up with find, so that merely viewing a slot does not create a record for it. A
    // missing record counts as a health ratio of -1.
    auto found = profile_.fleetSlots.find(slot);
    const float ratio = found == profile_.fleetSlots.end() ? -1.0f : found->second.healthRatio;
    repairPrice = repairPriceFor(value, ratio);
    logMessage("CURREN REPAIR PRICE CALUCLATION  - SHIP_VALUE: %f BUILD_RATIO: %f REPAIR_PRICE_FACTOR: %f",
               static_cast<double>(value), static_cast<double>(ratio), static_cast<double>(repairPriceFactor));
    // A damaged ship is worth its price less the repair: 1000 at half health leaves 850.
    currentValue = value > 0.0f ? static_cast<int32_t>(value - static_cast<float>(repairPrice)) : 0;
    underConstruction = profile_.isSlotUnderConstruction(slot);
}

bool FleetYard::pointAtDesign(int32_t designSlot) {
    const std::optional<FleetDesignOffer> offer =
        host.designOffer ? host.designOffer(kind(), designSlot) : std::nullopt;
    if (!offer) {
        return false;
    }
    // Negative means metal to pay, positive means metal handed back. A ship worth 850 against a
    // design of 1200 gives -350, while a design of 300 gives 550. Only a design dearer than the
    // ship has its turns worked out; others take one.
    netPrice = currentValue - offer->price;
    buildTurns = netPrice < 0 ? buildTurnsForPrice(profile_, static_cast<float>(netPrice)) : 1;
    return true;
}

// Tries the host's own message line first, then the galaxy map's, and at last the log, so the text
// is not lost when no window listens.
void FleetYard::message(const std::string& text, float seconds, int soundCode) const {
    if (host.showMessage) {
        host.showMessage(text, seconds, soundCode);
    } else if (const auto& show = profileServices().galaxyViewMessage) {
        show(text, seconds, soundCode);
    } else {
        logMessage("FLEET MESSAGE WITHOUT A WINDOW: %s", text.c_str());
    }
}

FleetCommandResult FleetYard::repair() {
    const int32_t slot = profileSlot();
    if (profile_.isSlotUnderConstruction(slot)) {
        message("ship already under construction", 2.0f);
        return FleetCommandResult::Refused;
    }
    if (repairPrice <= 0) {
        message("nothing to repair", 2.0f);
        return FleetCommandResult::Refused;
    }
    const auto price = static_cast<float>(repairPrice);
    // The last check, and the one that takes the metal: nothing after it may refuse, or the player
    // would have paid for no repair.
    if (!profile_.spendResources(price)) {
        message("not enough resources for repair", 2.0f);
        return FleetCommandResult::Refused;
    }
    const int32_t turns = buildTurnsForPrice(profile_, price);
    logMessage("REPAIR STARTED FOR SLOT %d: %d METAL OVER %d TURNS, %.0f METAL LEFT", slot, repairPrice,
               wavesMode() ? 0 : turns, static_cast<double>(profile_.resourceAmount));
    slotRecord(profile_, slot);
    // Waves mode has no turns to wait for, so the slot is reset at once; otherwise the countdown
    // starts, and a mothership under repair gives up its planned warp.
    if (wavesMode()) {
        profile_.resetFleetSlot(slot);
    } else {
        profile_.startSlotConstruction(slot, turns, price);
        if (showsMotherShip() && host.cancelPlannedWarp) {
            host.cancelPlannedWarp();
        }
    }
    if (showsMotherShip()) {
        profile_.resetMotherShipSlot();
    }
    message("repair started", 1.5f);
    // Paid once: the shown price must not be charged again (waves mode repairs at once).
    refreshShipValue();
    return FleetCommandResult::Done;
}

// Destroyer files are numbered from 1 while slots count from 0, hence the shown slot plus one. The
// mothership has a single set and needs only the design slot.
bool FleetYard::copyDesignFiles(int32_t designSlot) const {
    if (showsMotherShip()) {
        return host.copyMotherShipFiles ? host.copyMotherShipFiles(designSlot)
                                        : copyMotherShipSlotFiles(designSlot, &profile_);
    }
    return host.copyFrigateFiles ? host.copyFrigateFiles(designSlot, shownSlot + 1)
                                 : copyFrigateSlotFiles(designSlot, shownSlot + 1, &profile_);
}

FleetCommandResult FleetYard::build(int32_t designSlot) {
    const bool waves = wavesMode();
    const std::optional<FleetDesignOffer> offer =
        host.designOffer ? host.designOffer(kind(), designSlot) : std::nullopt;
    // Worked out again here, so the charge does not come from a design pointed at earlier.
    if (offer) {
        pointAtDesign(designSlot);
    }
    logMessage("SLOT_BTN_WITH SHIP PRICE: %d  CURRENT_SELL_PRICE: %d", currentValue, netPrice);
    const int32_t slot = profileSlot();
    // Tested before the empty design slot, so a slot that is busy gets its message even when there
    // is no design to build.
    if (!waves && profile_.isSlotUnderConstruction(slot)) {
        message("ship is under construction", 3.0f);
        return FleetCommandResult::Refused;
    }
    if (!offer) {
        return FleetCommandResult::Ignored;
    }
    if (!offer->valid) {
        message("ship design is not valid", 3.0f);
        return FleetCommandResult::Refused;
    }
    // Only compares; the metal is taken further down, because the design or the file copy may
    // still be refused.
    if (netPrice < 0 && static_cast<float>(-netPrice) > profile_.resourceAmount) {
        message("insufficient funds", 3.0f);
        return FleetCommandResult::Refused;
    }
    FleetSlot& record = slotRecord(profile_, slot);
    // Designs are compared by id string, so rebuilding the ship already in the slot is refused
    // before its files are touched.
    if (record.shipIdString == offer->idString) {
        message(showsMotherShip() ? "already building this ship design" : "identical ship design", 3.0f);
        return FleetCommandResult::Refused;
    }
    // The copy says itself why it failed; the build then takes nothing.
    if (!copyDesignFiles(designSlot)) {
        return FleetCommandResult::Refused;
    }
    // Set only after the copy worked, so a failed copy leaves the record naming the ship whose
    // files are still there.
    record.shipIdString = offer->idString;
    if (showsMotherShip()) {
        if (waves) {
            profile_.resetFleetSlot(slot);
        } else {
            profile_.startSlotConstruction(slot, buildTurns, static_cast<float>(netPrice));
        }
        profile_.resetMotherShipSlot();
        if (!waves && host.cancelPlannedWarp) {
            host.cancelPlannedWarp();
        }
    } else {
        record.shipFileName = formatted("slot_ship_%d", shownSlot + 1);
        logMessage("SLOT: %d  FILE_NAME: %s", shownSlot + 1, record.shipFileName.c_str());
        if (waves) {
            profile_.resetFleetSlot(slot);
        } else {
            profile_.startSlotConstruction(slot, buildTurns, static_cast<float>(netPrice));
            profile_.save();
        }
    }
    // Settles the difference between the old ship and the new design in one step. The funds were
    // compared above, and netPrice has not changed since.
    if (netPrice < 0) {
        profile_.spendResources(static_cast<float>(-netPrice));
    } else {
        profile_.addResources(static_cast<float>(netPrice));
    }
    logMessage("BUILD SHIP FROM SLOT: %d", designSlot);
    lastBuildTime = host.clock ? host.clock() : menuClock;
    // Follows the slot change and the payment, so the panel's figures describe the new ship.
    refreshShipValue();
    // The delay holds the sound back until waves mode shows the new ship.
    playBuildSound(waves ? wavesBuildDelay : -1.0f);
    if (!waves) {
        countBuilder();
    }
    // Stores the settled metal along with the slot.
    profile_.save();
    return FleetCommandResult::Done;
}

// The counter grows with each call, with or without Steam. From the target on, each further build
// asks again, so an unlock that did not take is tried once more.
void FleetYard::countBuilder() const {
    AchievementStore& store = AchievementStore::instance();
    const int count = store.addToCounter("BUILDER");
    logMessage("STEAM ACHIEVEMENT BUILDER: %d", count);
    if (count < difficultyBalance().ACHIEVEMENT_BUILDER_TARGET || !GameState::instance().steamAvailable) {
        return;
    }
    // Starts as false, so a read that fails without filling it leads to the unlock being set.
    bool achieved = false;
    const bool read = store.getAchievement("BUILDER", achieved);
    logMessage("BUILDER STATE: %d  pbAchieved: %d", read ? 1 : 0, achieved ? 1 : 0);
    if (!achieved) {
        store.setAchievement("BUILDER");
        logMessage("BUILDER ACHIEVEMENT UNLCOKED");
        store.storeStats();
    }
}

FleetCommandResult FleetYard::scuttleShip() {
    if (showsMotherShip()) {
        logMessage("THE MOTHERSHIP CANNOT BE SCUTTLED");
        return FleetCommandResult::Ignored;
    }
    FleetSlot& record = slotRecord(profile_, shownSlot);
    // A negative health ratio means there is no ship to sell, so nothing is paid. Otherwise the
    // amount is the current value as last worked out, with the repair cost already taken off.
    const int32_t paid = record.healthRatio >= 0.0f ? currentValue : 0;
    if (record.healthRatio >= 0.0f) {
        profile_.addResources(static_cast<float>(currentValue));
    }
    logMessage("SHIP OF SLOT %d SCUTTLED FOR %d METAL", shownSlot + 1, paid);
    // An empty slot of the same number; the open flag and the loaded design's id stay.
    FleetSlot emptied;
    emptied.open = record.open;
    emptied.slotNumber = record.slotNumber;
    emptied.shipObjectId = record.shipObjectId;
    // Assigned through the reference, so the slot keeps its place in the profile and only its
    // contents are replaced.
    record = emptied;
    profile_.save();
    // Works the figures out again, so they follow the emptied slot and not the ship just sold.
    showSlot(shownSlot);
    return FleetCommandResult::Done;
}

void updateShipBuilding(PlayerProfile& profile) {
    logMessage("UPDATING SHIP BUILDING");
    for (auto& [number, record] : profile.fleetSlots) {
        // The mothership's slot advances even if its open flag is clear. A finished build can call
        // the completion hook from inside this loop, so that hook must not erase the slot being
        // visited.
        if (record.open || number == motherShipSlot) {
            record.slotNumber = number;
            record.advanceBuild();
        }
    }
}

void completeShipBuild(PlayerProfile& profile, int32_t slot) {
    // Players see destroyers counted from 1, so slot 2 reads "ship 3 complete".
    const std::string text = slot > 999 ? std::string("mothership complete") : formatted("ship %d complete", slot + 1);
    if (const auto& show = profileServices().galaxyViewMessage) {
        show(text, 2.0f, completeSound);
    } else {
        logMessage("FLEET MESSAGE WITHOUT A WINDOW: %s", text.c_str());
    }
    profile.statistics[StatShipsBuilt] += 1.0f;
    // Loaded ships are keyed by object id, not by slot, so a destroyer's slot is shifted by the
    // base. A ship that is not loaded is simply not repaired here.
    auto loaded = profile.fleetShips.find(slot > 999 ? motherShipSlot : slot + destroyerObjectIdBase);
    if (loaded != profile.fleetShips.end() && loaded->second != nullptr) {
        if (const auto& repair = profileServices().repairShipDesign) {
            repair(loaded->second);
        }
    }
    logMessage("SLOT STATES AFTER SHIP COMPLETE:");
    logSlotStates(profile);
}

}  // namespace game
