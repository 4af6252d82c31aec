/*
 * Chooses a fixed help text for a part. Engines, reactors, shields and armour have one text
 * whatever their size, while turrets are passed on to a second lookup that also tests the size
 * code. Whatever matches neither lookup ends at the same "-" that a null part gets.
 */
#include "game/catalogue/PartHelpText.h"

#include "game/catalogue/PartSize.h"
#include "game/catalogue/PartSpec.h"
#include "game/shell/UnitType.h"

namespace game {

namespace {

// Shared by the large gun and the large laser; each puts its own title in front.
const char* const playerControlledTurret =
    "Player controlled. You select the target for this turret.\n\nCan only be installed on mothership!\n"
    "Can be quick charged with power core charge\n\nVery effective against QUEENS";

// Size codes 0 (one square), 5 (two by two) and 8 (six by six) of a turret kind.
std::string turretText(int32_t unitType, int32_t sizeCode) {
    // A size without a text leaves the switch through break and reaches the final return: a laser
    // turret with size code 0 gives "-".
    switch (unitType) {
        case UNIT_SHIP_PART_TURRET_BASIC:
            if (sizeCode == PART_SIZE_ONE_SQUARE) {
                return "CLOSE-IN WEAPON SYSTEM\n\nAttacks all enemy units except Queens.\n"
                       "Short range but really fast fire rate.\n\nALL your ships should have many CIWS turrets!";
            }
            if (sizeCode == PART_SIZE_TWO_BY_TWO) {
                return "MEDIUM ARTILLERY TURRET\n\nAttacks all units";
            }
            if (sizeCode == PART_SIZE_SIX_BY_SIX) {
                // The title is made a std::string first because two character pointers cannot be
                // joined with +.
                return std::string("LARGE ARTILLERY TURRET\n\n") + playerControlledTurret;
            }
            break;
        case UNIT_SHIP_PART_TURRET_LASER:
            if (sizeCode == PART_SIZE_TWO_BY_TWO) {
                return "MEDIUM LASER TURRET\n\nAttacks all units";
            }
            if (sizeCode == PART_SIZE_SIX_BY_SIX) {
                return std::string("LARGE LASER TURRET\n\n") + playerControlledTurret;
            }
            break;
        case UNIT_SHIP_PART_TURRET_MISSILE:
            if (sizeCode == PART_SIZE_TWO_BY_TWO) {
                return "MEDIUM MISSILE TURRET\n\nAttacks all units.\nHas 360 field of fire.";
            }
            if (sizeCode == PART_SIZE_SIX_BY_SIX) {
                // Written out in full because the field-of-fire line stands between title and
                // shared wording, and the line breaks differ. A change to playerControlledTurret
                // therefore has to be repeated here.
                return "LARGE MISSILE TURRET\n\nHas 360 field of fire.\nPlayer controlled. You select the target "
                       "for this turret.\nCan only be installed on mothership!\nCan be quick charged with power "
                       "core charge\n\nVery effective against QUEENS";
            }
            break;
        default:
            break;
    }
    return "-";
}

}  // namespace

std::string partHelpText(const PartSpec* part) {
    if (part == nullptr) {
        return "-";
    }
    switch (part->unit_type) {
        case UNIT_SHIP_PART_ENGINE:
            return "SHIP ENGINE\n\nCreates thrust for the ship.\nThrust affects the ships speed and turn speed";
        case UNIT_SHIP_PART_REACTOR:
            return "GENERATOR\n\nGenerates power for your ship.\nAll parts except armor uses energy.";
        case UNIT_SHIP_PART_SHIELD_GENERATOR:
            return "SHIELD GENERATOR\n\nGenerates directional shield.\n\nWhen installed to mothership can be\n"
                   "quick charged with core charge";
        case UNIT_SHIP_PART_DAMAGE_ABSORBER:
            return "ARMOR\n\nGroup armors next to each other to combine strength!\nMax group size is 4 armors.\n"
                   "Turrets are linked to closest armor group.\nWhen armor group health reaches 0 the linked "
                   "turrets stop working!";
        default:
            // Unknown kinds also arrive here, and turretText() answers them with "-".
            return turretText(part->unit_type, part->part_size);
    }
}

}  // namespace game
