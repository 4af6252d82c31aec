/*
 * Maps the pictures of a part to the five catalogue slots, by kind, and supplies a fixed set of
 * opponents' pictures for reserved turrets. Both functions use the same slot order for guns, so
 * one result can stand in for the other.
 */
#include "game/catalogue/PartLayerKeys.h"

#include "game/catalogue/PartBlueprint.h"
#include "game/shell/UnitType.h"

namespace game {

PartLayerNames partLayerKeys(const PartBlueprint& part) {
    switch (part.unitType) {
        case UNIT_SHIP_PART_REACTOR:
            return {part.baseSprite, part.coreTopSprite, part.coreSprite, part.baseDecorSprite, part.gradientTopSprite};
        case UNIT_SHIP_PART_DAMAGE_ABSORBER:
            // The exact float comparison works because 64 is represented exactly; any other size
            // takes the blueprint's own decor.
            return {part.baseSprite, part.size == 64.0f ? "damage_absorber_dot_small.png" : part.baseDecorSprite, "",
                    "", ""};
        case UNIT_SHIP_PART_SHIELD_GENERATOR:
            return {part.baseSprite, part.turretSprite, part.baseDecorSprite, part.gradientTopSprite, ""};
        case UNIT_SHIP_PART_ENGINE:
            return {part.baseSprite, part.baseDecorSprite, part.gradientTopSprite, "", ""};
        case UNIT_SHIP_PART_TURRET_BASIC:
        case UNIT_SHIP_PART_TURRET_LASER:
            return {part.baseSprite, part.turretSprite, part.barrelSprite, part.baseDecorSprite,
                    part.gradientTopSprite};
        case UNIT_SHIP_PART_TURRET_MISSILE:
            return {part.baseSprite, part.turretSprite, part.baseDecorSprite, part.gradientTopSprite, ""};
        // An unknown kind keeps only its base picture.
        default:
            return {part.baseSprite, "", "", "", ""};
    }
}

PartLayerNames reservedTurretLayers(float sizePixels) {
    // Of the generated gun sizes, 64 and 128 get the heavy enemy ship's set and 384 the queen's.
    // Exactly 180 still counts as the smaller set.
    if (sizePixels > 180.0f) {
        return {"QUEEN_PARTS/QUEEN_TURRET_BASE.png", "QUEEN_PARTS/QUEEN_TURRET_TURRET.png",
                "QUEEN_PARTS/QUEEN_TURRET_BARREL.png", "QUEEN_PARTS/QUEEN_TURRET_BASE_DECOR.png",
                "QUEEN_PARTS/QUEEN_TURRET_TURRET_DECOR.png"};
    }
    return {"QUEEN_PARTS/heavy_enemy_turret_base.png", "QUEEN_PARTS/heavy_enemy_turret_turret.png",
            "QUEEN_PARTS/heavy_enemy_turret_barrel.png", "QUEEN_PARTS/heavy_enemy_turret_base_decor.png",
            "QUEEN_PARTS/heavy_enemy_turret_decor.png"};
}

}  // namespace game
