/*
 * Turns a part's kind, size and layer names into a list of tinted layers. A table gives each kind
 * its colours and drawing order; the plan starts with the base and then walks that order, leaving
 * out slots whose name is no picture.
 */
#include "game/catalogue/PartIconPlan.h"

#include "game/shell/UnitType.h"

namespace game {

namespace {

struct KindPlan {
    // Colour index per slot; -1 where the kind has no layer.
    std::array<int, partSpriteLayerCount> colors;
    // Slots after the base, in drawing order.
    std::vector<int> order;
};

KindPlan kindPlan(int32_t unitType, int32_t sizePixels) {
    switch (unitType) {
        case UNIT_SHIP_PART_TURRET_BASIC:
            // Only guns change colours with size; their drawing order is the same on both sides of
            // the limit.
            if (sizePixels <= 64) {
                return {{27, 28, 28, 29, 30}, {3, 1, 2, 4}};
            }
            return {{21, 22, 22, 23, 24}, {3, 1, 2, 4}};
        case UNIT_SHIP_PART_TURRET_LASER:
            return {{13, 14, 14, 15, 16}, {3, 1, 2, 4}};
        case UNIT_SHIP_PART_TURRET_MISSILE:
            return {{17, 18, 19, 20, -1}, {2, 1, 3}};
        case UNIT_SHIP_PART_ENGINE:
            return {{31, 32, 33, -1, -1}, {1, 2}};
        case UNIT_SHIP_PART_SHIELD_GENERATOR:
            return {{34, 35, 36, 37, -1}, {2, 3, 1}};
        case UNIT_SHIP_PART_REACTOR:
            return {{38, 39, 40, 41, 42}, {3, 4, 1, 2}};
        case UNIT_SHIP_PART_DAMAGE_ABSORBER:
            return {{25, 25, -1, -1, -1}, {1}};
        default:
            return {{-1, -1, -1, -1, -1}, {}};
    }
}

// The tint a layer has before the kind's table: slots 1 and 2 colour 12,
// slots 3 and 4 colour 2.
int defaultColor(int slot) {
    return slot <= 2 ? 12 : 2;
}

}  // namespace

bool isLayerPicture(const std::string& name) {
    // The length test rejects the placeholders "" and "-" that partLayerKeys() can leave in a
    // slot.
    return name.size() > 3;
}

PartIconPlan partIconPlan(int32_t unitType, int32_t sizePixels,
                          const std::array<std::string, partSpriteLayerCount>& layerNames) {
    PartIconPlan plan;
    if (!isLayerPicture(layerNames[0])) {
        return plan;
    }
    const KindPlan kind = kindPlan(unitType, sizePixels);
    plan.drawable = true;
    // An unknown kind has -1 here and an empty order, so it yields the base alone in colour 0.
    plan.layers.push_back(IconLayer{0, kind.colors[0] >= 0 ? kind.colors[0] : 0, false});
    const bool gun = unitType == UNIT_SHIP_PART_TURRET_BASIC || unitType == UNIT_SHIP_PART_TURRET_LASER;
    for (int slot : kind.order) {
        const auto index = static_cast<std::size_t>(slot);
        if (!isLayerPicture(layerNames[index]) ||
            (unitType == UNIT_SHIP_PART_REACTOR && sizePixels == 256 && slot == 2)) {
            continue;
        }
        const int color = kind.colors[index] >= 0 ? kind.colors[index] : defaultColor(slot);
        // Slot 2 is the barrel only for guns and lasers; other kinds keep a different layer there.
        // A laser with all pictures gives slots 0, 3, 1, 2, 4 in colours 13, 15, 14, 14, 16.
        plan.layers.push_back(IconLayer{slot, color, gun && slot == 2});
    }
    return plan;
}

}  // namespace game
