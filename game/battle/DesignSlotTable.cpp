/*
 * Keeps ship designs in a map from unit type to a fixed array of slots, and moves their ownership
 * in and out. Reading, storing and taking go through entry(), which checks row and slot and logs a
 * refusal, so its callers only have to deal with a null pointer. The rows are made in the
 * constructor and no later call adds one.
 */
#include "game/battle/DesignSlotTable.h"

#include "engine/base/Log.h"
#include "game/battle/ShipDesign.h"
#include "game/shell/UnitType.h"

namespace game {

DesignSlotTable::DesignSlotTable() {
    // operator[] creates the row, with its entries null; the reference it returns is not needed.
    rows_[UNIT_MOTHER_SHIP];
    rows_[UNIT_FRIGATE_SHIP];
}

DesignSlotTable::~DesignSlotTable() = default;

int32_t DesignSlotTable::unitTypeOfClass(int32_t shipClass) {
    switch (shipClass) {
    case 0:
        return UNIT_MOTHER_SHIP;
    case 1:
        return 2;
    case 2:
        return UNIT_FRIGATE_SHIP;
    default:
        return -1;
    }
}

bool DesignSlotTable::hasRow(int32_t unitType) const { return rows_.count(unitType) != 0; }

std::unique_ptr<ShipDesign>* DesignSlotTable::entry(int32_t unitType, int32_t slot) const {
    const auto row = rows_.find(unitType);
    if (row == rows_.end()) {
        engine::logMessage("NO SHIP DESIGNS ARE KEPT FOR UNIT TYPE %d", unitType);
        return nullptr;
    }
    if (slot < 1 || slot > slotCount) {
        engine::logMessage("SHIP DESIGN SLOT %d IS NOT A SLOT (1 TO %d)", slot, slotCount);
        return nullptr;
    }
    // Slots count from 1 and the array from 0: slot 6 is index 5.
    return &row->second[static_cast<std::size_t>(slot - 1)];
}

ShipDesign* DesignSlotTable::design(int32_t unitType, int32_t slot) const {
    std::unique_ptr<ShipDesign>* held = entry(unitType, slot);
    return held != nullptr ? held->get() : nullptr;
}

bool DesignSlotTable::empty() const {
    for (const auto& [unitType, row] : rows_) {
        for (const auto& held : row) {
            if (held) {
                return false;
            }
        }
    }
    return true;
}

std::unique_ptr<ShipDesign> DesignSlotTable::store(int32_t unitType, int32_t slot, std::unique_ptr<ShipDesign> design) {
    std::unique_ptr<ShipDesign>* held = entry(unitType, slot);
    if (held == nullptr) {
        return design;
    }
    // After the swap `design` owns what the entry held before, so the old design goes to the
    // caller instead of being destroyed here.
    std::swap(*held, design);
    return design;
}

std::unique_ptr<ShipDesign> DesignSlotTable::take(int32_t unitType, int32_t slot) {
    std::unique_ptr<ShipDesign>* held = entry(unitType, slot);
    // Moving from the entry leaves it null, so the slot counts as free afterwards.
    return held != nullptr ? std::move(*held) : nullptr;
}

}  // namespace game
