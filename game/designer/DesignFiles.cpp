/*
 * Moves designs between the editor model, the slot table and the player's files. A save builds a
 * record from the model, writes it, hands it to the slot table, has its pictures drawn and shows
 * it again before the profile is updated. Loading goes the other way and replaces slot records
 * with what their files hold. An import waits in pending_ and moves to applied_ once shown. The
 * model points into the shown record, so an import may be destroyed only after the model has let
 * go of it.
 */
#include "game/designer/DesignFiles.h"

#include "engine/base/Log.h"
#include "game/battle/DesignSlotTable.h"
#include "game/battle/ShipDesign.h"
#include "game/designer/DesignConversion.h"
#include "game/designer/DesignModel.h"
#include "game/shell/AchievementStore.h"
#include "game/shell/DifficultyBalance.h"
#include "game/shell/GameSettings.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/UnitType.h"

namespace game {

namespace {

// The tip queue's type of the recommended-specs tip.
constexpr int recommendedSpecsTip = 10;
constexpr int saveSound = 32;

}  // namespace

DesignFiles::DesignFiles(DesignModel& model, PlayerProfile* profile, std::function<float()> gameClock,
                         DesignFilesHost host)
    : model_(model), profile_(profile), gameClock_(std::move(gameClock)), host_(std::move(host)) {}

DesignFiles::~DesignFiles() {
    // The editor must not keep records of a design that goes.
    if (model_.shownDesign() != nullptr &&
        (model_.shownDesign() == applied_.get() || model_.shownDesign() == pending_.get())) {
        model_.clearDesign();
    }
}

// Without a clock the time stays 0, so no interval ever passes: just the first save is counted and
// a pending import does not land.
float DesignFiles::now() const { return gameClock_ ? gameClock_() : 0.0f; }

void DesignFiles::message(const std::string& text, float seconds, int soundCode) const {
    if (host_.showInfoMessage) {
        host_.showInfoMessage(text, seconds, soundCode);
    } else {
        engine::logMessage("DESIGNER MESSAGE: %s", text.c_str());
    }
}

// --- Saving -------------------------------------------------------------------

bool DesignFiles::constructShipForPlayer() {
    if (model_.outline().leftShape.size() < 2) {
        return false;
    }
    engine::logMessage("CONSTRUCT SHIP FOR PLAYER");
    const int32_t unitType = DesignSlotTable::unitTypeOfClass(model_.shipClass());
    if (!saveDesign(designFileName(unitType, model_.slot()))) {
        message("ship not saved", 3.0f);
        return false;
    }
    message("ship saved", 3.0f);
    engine::logMessage("ship constructed for player finished");
    if (host_.playSound) {
        host_.playSound(saveSound);
    }
    if (host_.refreshDesignSlots) {
        host_.refreshDesignSlots();
    }
    model_.clearUnsavedChanges();
    return true;
}

void DesignFiles::countEngineer() {
    const float time = now();
    // The time starts at -1, so the first save counts at once. After a count at 100, a save at 110
    // or at exactly 115 is skipped and one at 116 counts. Skipped saves leave the time alone, so
    // frequent saving does not push the window forward.
    if (engineerCountTime_ >= 0.0f && time - engineerCountTime_ <= engineerCountInterval) {
        return;
    }
    AchievementStore& store = AchievementStore::instance();
    const int count = store.addToCounter("ENGINEER");
    engineerCountTime_ = time;
    engine::logMessage("STEAM ACHIEVEMENT BUILDER: %d", count);
    if (count < difficultyBalance().ACHIEVEMENT_ENGINEER_TARGET || !GameState::instance().steamAvailable) {
        return;
    }
    bool achieved = false;
    // The read result is only logged; the decision rests on the flag, which starts as false.
    const bool read = store.getAchievement("ENGINEER", achieved);
    engine::logMessage("ENGINEE STATE: %d  pbAchieved: %d", read ? 1 : 0, achieved ? 1 : 0);
    if (!achieved) {
        store.setAchievement("ENGINEER");
        engine::logMessage("BUILDER ACHIEVEMENT UNLCOKED");
        store.storeStats();
    }
}

void DesignFiles::queueSpecsTip() const {
    // The order matters: both host functions are tested for being set before
    // recommendedSpecsMissing is called as the last condition.
    if (GameSettings::instance().disableGameTips || model_.shipClass() != 0 || !host_.recommendedSpecsMissing ||
        !host_.queueTip || !host_.recommendedSpecsMissing()) {
        return;
    }
    host_.queueTip(recommendedSpecsTip, 100.0f, "RECOMMENDED SPECS",
                   "Your design does not meet the recommended min specs for mothership! ## You can see the min "
                   "specs at the bottom of the screen.");
}

bool DesignFiles::saveDesign(const std::string& name) {
    countEngineer();
    queueSpecsTip();
    // Lines the game clock's first seconds skipped are routed before they are written.
    model_.routeAllPowerLines(true);
    // With no validator connected the design is still saved, but marked as not valid.
    const bool valid = host_.validate ? host_.validate() : false;
    std::unique_ptr<ShipDesign> design = makeShipDesign(model_, hullColour_, valid);
    if (design == nullptr) {
        return false;
    }
    // Set before the pictures are written, because designImageFiles builds their file names from
    // it.
    design->name = name;
    if (!design->saveToFile(profile_)) {
        engine::logMessage("SHIP DESIGN %s WAS NOT SAVED: THE SLOT KEEPS ITS DESIGN", name.c_str());
        return false;
    }
    // Class, slot and address are noted now because the move below empties the pointer, and all
    // three are needed afterwards.
    const int32_t unitType = design->unitType;
    const int32_t slot = design->slot;
    ShipDesign* saved = design.get();
    model_.storeSlotDesign(unitType, slot, std::move(design));
    // The table must really hold this record before it is used further. On a mismatch the raw
    // pointer may no longer point to anything, so it is compared but not dereferenced.
    if (model_.slotDesigns().design(unitType, slot) != saved) {
        return false;
    }
    // The pictures are drawn from the design as written, before the editor
    // shows it: showing it takes its parts into the editor's space.
    if (host_.writeImages && !host_.writeImages(*saved, profile_)) {
        message("ship pictures not saved", 3.0f);
    } else {
        engine::logMessage("png saved");
    }
    // The editor shows what was written. Showing it cleared the verdict's
    // caption and lines: the written design is judged again, so an invalid
    // one keeps its reasons on screen until the player changes it.
    showDesign(*saved);
    if (host_.validate) {
        host_.validate();
    }
    if (profile_ != nullptr) {
        if (unitType == UNIT_MOTHER_SHIP) {
            profile_->addDesignedMotherShip(slot);
        } else if (unitType == UNIT_FRIGATE_SHIP) {
            profile_->addDesignedShip(slot);
        }
        profile_->save();
        if (host_.createDesignSlots) {
            host_.createDesignSlots();
        }
        if (host_.refreshFleetImages) {
            host_.refreshFleetImages(unitType, slot);
        }
    }
    return true;
}

// --- Loading ------------------------------------------------------------------

void DesignFiles::showDesign(ShipDesign& design) {
    showShipDesign(model_, design);
    if (host_.designShown) {
        host_.designShown();
    }
}

void DesignFiles::reloadSavedDesign(int32_t shipClass, int32_t slot) {
    const int32_t unitType = DesignSlotTable::unitTypeOfClass(shipClass);
    if (!model_.slotDesigns().hasRow(unitType) || model_.slotDesigns().design(unitType, slot) == nullptr) {
        return;
    }
    auto design = std::make_unique<ShipDesign>();
    design->loadFromFile(false, designFileName(unitType, slot), profile_);
    model_.storeSlotDesign(unitType, slot, std::move(design));
    // Both forced setters come after the store, so the table already holds the reread record when
    // they run.
    model_.setShipClass(shipClass, true);
    model_.setSlot(slot, true);
}

void DesignFiles::openForPlayer(PlayerProfile& profile) {
    profile_ = &profile;
    // The previous player's records go first; otherwise slots that the new profile does not list
    // would keep the old designs.
    model_.releaseSlotDesigns();
    const auto load = [this](int32_t unitType, const std::vector<int32_t>& slots) {
        for (const int32_t slot : slots) {
            // Slot numbers come from the profile and count from 1. A 0 or a number above slotCount
            // is logged and passed over, and the rest of the list still loads.
            if (slot < 1 || slot > DesignSlotTable::slotCount) {
                engine::logMessage("DESIGNED SLOT %d IS NOT A SLOT: SKIPPED", slot);
                continue;
            }
            auto design = std::make_unique<ShipDesign>();
            design->loadFromFile(false, designFileName(unitType, slot), profile_);
            model_.storeSlotDesign(unitType, slot, std::move(design));
        }
    };
    load(UNIT_MOTHER_SHIP, profile.motherShipsDesigned);
    load(UNIT_FRIGATE_SHIP, profile.shipsDesigned);
    // Used for the hull of later saves through makeShipDesign; the rim of the pictures takes
    // colour 0 instead.
    hullColour_ = profile.colorScheme.colors[1];
    if (host_.createDesignSlots) {
        host_.createDesignSlots();
    }
    if (host_.refreshDesignSlots) {
        host_.refreshDesignSlots();
    }
    model_.setSlot(1, true);
    model_.setShipClass(0, true);
}

// --- Importing ----------------------------------------------------------------

void DesignFiles::setPendingImport(std::unique_ptr<ShipDesign> design) {
    // The assignment below destroys the old pending design, so the model has to drop its pointers
    // to that design's parts beforehand. Passing null just cancels the waiting import, and
    // choosing another one starts the delay again.
    if (pending_ != nullptr && model_.shownDesign() == pending_.get()) {
        model_.clearDesign();
    }
    pending_ = std::move(design);
    pendingTime_ = now();
}

void DesignFiles::dropImportIfUnused() {
    // The applied import is kept exactly as long as the editor shows it. Once another design is
    // shown nothing here needs its records, and the next updateImport call frees them.
    if (applied_ != nullptr && model_.shownDesign() != applied_.get()) {
        applied_.reset();
    }
}

bool DesignFiles::updateImport() {
    dropImportIfUnused();
    // A design chosen at 20.0 still waits at 21.0, since 1.0 <= 1.0, and lands on the first call
    // after that.
    if (pending_ == nullptr || now() - pendingTime_ <= importDelay) {
        return false;
    }
    // Taken out of pending_ before it is shown, so a designShown callback that sets a new pending
    // import cannot destroy the design being shown.
    std::unique_ptr<ShipDesign> landing = std::move(pending_);
    // Showing it lets go of the previous import's records first.
    showDesign(*landing);
    applied_ = std::move(landing);
    return true;
}

}  // namespace game
