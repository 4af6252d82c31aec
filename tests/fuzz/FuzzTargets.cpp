/*
 * Pairs each target's name with its entry; the libFuzzer program looks one up by name, and the
 * corpus test runs them all.
 */
#include "FuzzTargets.h"

namespace fuzz {

const std::vector<Target>& targets() {
    // A new entry needs a row here and a corpus folder of the same name with at least one input,
    // or the corpus test fails. Names must be unique and keep to letters, digits and underscores,
    // because they also become GoogleTest parameter names.
    static const std::vector<Target> all = {
        {"settings", settings},
        {"player_file", playerFile},
        {"save_slot_info", saveSlotInfo},
        {"tech_tree", techTree},
        {"balance", balance},
        {"ship_design", shipDesign},
        {"shape_file", shapeFile},
        {"enemy_strain", enemyStrain},
        {"property_list", propertyList},
        {"sprite_sheet", spriteSheet},
        {"particle_file", particleFile},
        {"bitmap_font", bitmapFont},
        {"image_png", imagePng},
        {"image_jpeg", imageJpeg},
        {"image_tiff", imageTiff},
        {"image_webp", imageWebp},
        {"texture_pvr", texturePvr},
        {"inflate", inflate},
        {"gzip_file", gzipFile},
        {"ztx_file", ztxFile},
        {"zip_member", zipMember},
        {"audio_file", audioFile},
        {"achievement_store", achievementStore},
        {"tech_tree_sheet", techTreeSheet},
        {"design_battle", designBattle},
        {"queen_generation", queenGeneration},
        {"balance_queens", balanceQueens},
        {"credits_file", creditsFile},
        {"fleet_record", fleetRecord},
        {"galaxy_file", galaxyFile},
        {"queens_file", queensFile},
        {"resource_ships_file", resourceShipsFile},
        {"drones_file", dronesFile},
        {"automation_script", automationScript},
    };
    // The table is static, so the reference stays valid after the call.
    return all;
}

}  // namespace fuzz
