#pragma once
// The player's saved designs as the designer keeps them: one row per ship
// class's unit type (0 the mothership, 5 destroyers), six entries each, entry
// slot - 1 holding the design of that slot or nothing. The table owns its
// designs. Class 1 (unit type 2) has no row: asking for it, or for a slot
// outside 1 to 6, gives null and a log line, never a missing row.
// DesignModel holds the table and makes sure no design is destroyed while
// the editor shows its parts.

#include <array>
#include <cstdint>
#include <map>
#include <memory>

namespace game {

class ShipDesign;

class DesignSlotTable {
public:
    static constexpr int32_t slotCount = 6;

    DesignSlotTable();
    ~DesignSlotTable();
    DesignSlotTable(const DesignSlotTable&) = delete;
    DesignSlotTable& operator=(const DesignSlotTable&) = delete;

    // The unit type of a ship class: 0 -> 0, 2 -> 5, 1 -> 2; -1 for others.
    static int32_t unitTypeOfClass(int32_t shipClass);

    bool hasRow(int32_t unitType) const;
    // The design of a row and slot (1 to 6), or null.
    ShipDesign* design(int32_t unitType, int32_t slot) const;
    // Whether any entry holds a design.
    bool empty() const;
    // Puts a design into an entry and hands back the one it held (null when
    // none). A missing row or slot refuses the design: it is handed back.
    std::unique_ptr<ShipDesign> store(int32_t unitType, int32_t slot, std::unique_ptr<ShipDesign> design);
    // Takes the design out of an entry (null when it holds none).
    std::unique_ptr<ShipDesign> take(int32_t unitType, int32_t slot);

private:
    std::unique_ptr<ShipDesign>* entry(int32_t unitType, int32_t slot) const;

    mutable std::map<int32_t, std::array<std::unique_ptr<ShipDesign>, slotCount>> rows_;
};

}  // namespace game
