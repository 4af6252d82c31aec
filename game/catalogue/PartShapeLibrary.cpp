/*
 * Loads the shape document and sorts its lists into an array of shape sets. The shared library is
 * built on the first call of instance(); its constructor reads, parses and checks the text, and
 * hands the root to parseShapeSets only once it has proved to be an object. One table ties each
 * set's index to its document member and log label, so filling the sets and looking up a member's
 * name cannot disagree.
 */
#include "game/catalogue/PartShapeLibrary.h"

#include <json/value.h>

#include "engine/base/Log.h"
#include "engine/platform/GamePath.h"
#include "game/shell/BalanceReader.h"
#include "game/shell/JsonIo.h"

namespace game {

using engine::logMessage;

namespace {

// Each row carries its own index, so the table need not follow the enum: the corners are filled
// first here although BaseDecorShapes is 0.
struct SetEntry {
    PartShapeLibrary::SetIndex index;
    const char* member;
    // Printed before the set's dump; null for sets that are not dumped.
    const char* label;
};

// In the order the sets are filled.
constexpr SetEntry setEntries[] = {
    {PartShapeLibrary::BaseCornerShapes, "part_base_corners", "BASE_CORNER_SHAPES"},
    {PartShapeLibrary::BaseDecorShapes, "part_base_decors", "BASE_DECOR_SHAPES"},
    {PartShapeLibrary::TurretTopCornerShapes, "part_turret_top_corners", "TURRET_TOP_CORNER_SHAPES"},
    {PartShapeLibrary::TurretBottomCornerShapes, "part_turret_bottom_corners", "TURRET_BOTTOM_CORNER_SHAPES"},
    {PartShapeLibrary::LaserTurretTopCornerShapes, "part_turret_top_corners_laser",
     "LASER_TURRET_TOP_CORNER_SHAPES"},
    {PartShapeLibrary::LaserTurretBottomCornerShapes, "part_turret_bottom_corners_laser",
     "LASER_TURRET_BOTTOM_CORNER_SHAPES"},
    {PartShapeLibrary::MissileTurretTopCornerShapes, "part_missile_top_corner", "TURRET_MISSILE_TOP_CORNER_SHAPES"},
    {PartShapeLibrary::MissileTurretBottomCornerShapes, "part_missile_bottom_corner",
     "TURRET_MISSILE_BOTTOM_CORNER_SHAPES"},
    {PartShapeLibrary::ShieldDishTopCornerShapes, "part_shield_generator_dish_top_corner", nullptr},
    {PartShapeLibrary::ShieldDishBottomCornerShapes, "part_shield_generator_dish_bottom_corner", nullptr},
    {PartShapeLibrary::EngineTopCornerShapes, "part_engine_top_corners", nullptr},
    {PartShapeLibrary::EngineBottomCornerShapes, "part_engine_bottom_corners", nullptr},
};

}  // namespace

PartShapeLibrary& PartShapeLibrary::instance() {
    // A function-local static is constructed once and then kept, so a failed read is not tried
    // again by later calls.
    static PartShapeLibrary library(engine::resolveGamePath(partShapesFile));
    return library;
}

PartShapeLibrary::PartShapeLibrary(const std::string& path) {
    logMessage("READ PART SHAPES: %s", path.c_str());
    Json::Value root;
    std::string errors;
    if (!parseJson(readBalanceText(path), root, &errors)) {
        logMessage("ERROR IN PARSING PART SHAPES JSON: %s", errors.c_str());
        return;
    }
    // Valid JSON may also be an array or a number, and JsonCpp treats looking up a member by name
    // in such a value as an error.
    if (!root.isObject()) {
        logMessage("ERROR IN PARSING PART SHAPES JSON: %s", "THE ROOT IS NOT AN OBJECT");
        return;
    }
    logMessage("VALID PART SHAPES JSON");
    // Set before any set is filled: it vouches for the form of the document, not for the content
    // of a single set.
    parsed_ = true;
    parseShapeSets(root);
}

const char* PartShapeLibrary::memberName(SetIndex index) {
    for (const SetEntry& entry : setEntries) {
        if (entry.index == index) {
            return entry.member;
        }
    }
    // Reached for SetCount, which has no row.
    return "";
}

void PartShapeLibrary::parseShapeSets(const Json::Value& root) {
    for (const SetEntry& entry : setEntries) {
        ShapeSet& set = sets_[static_cast<std::size_t>(entry.index)];
        // The root is const, so a member the document lacks reads as a JSON null and is not added
        // to it.
        set = readShapeList(root[entry.member], entry.member);
        if (entry.label != nullptr) {
            logMessage("%s", entry.label);
            logShapeSet(set);
        }
    }
}

}  // namespace game
