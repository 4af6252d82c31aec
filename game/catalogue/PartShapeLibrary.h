#pragma once
// The hand-drawn pieces generated ship parts are assembled from: corners and
// decors of part bases, the top and bottom corners of gun, laser and missile
// turrets, shield dishes and engines. Read once per process from
// "/PART_SHAPES.json" in the game folder and kept as twelve shape sets; the
// outline builders draw random members. A missing or invalid file leaves every
// set empty for the rest of the process (logged), and a builder drawing from
// an empty set gets null from randomShape and refuses, naming the set.
// Main thread only.

#include <array>
#include <string>

#include "game/catalogue/ShapeList.h"

namespace Json {
class Value;
}

namespace game {

// The shape document, as a game path.
inline constexpr const char* partShapesFile = "/PART_SHAPES.json";

class PartShapeLibrary {
public:
    enum SetIndex {
        BaseDecorShapes = 0,
        BaseCornerShapes,
        TurretTopCornerShapes,
        TurretBottomCornerShapes,
        LaserTurretTopCornerShapes,
        LaserTurretBottomCornerShapes,
        MissileTurretTopCornerShapes,
        MissileTurretBottomCornerShapes,
        ShieldDishTopCornerShapes,
        ShieldDishBottomCornerShapes,
        EngineTopCornerShapes,
        EngineBottomCornerShapes,
        SetCount
    };

    // The process-wide library, read from the game folder on the first call.
    static PartShapeLibrary& instance();

    // Reads the document at `path` (used by instance, the data check and tests).
    explicit PartShapeLibrary(const std::string& path);
    PartShapeLibrary(const PartShapeLibrary&) = delete;
    PartShapeLibrary& operator=(const PartShapeLibrary&) = delete;

    const ShapeSet& set(SetIndex index) const { return sets_[static_cast<std::size_t>(index)]; }
    // The document member a set is read from ("part_base_corners", ...).
    static const char* memberName(SetIndex index);
    // True when the document parsed as a JSON object.
    bool parsed() const { return parsed_; }

private:
    void parseShapeSets(const Json::Value& root);

    std::array<ShapeSet, SetCount> sets_;
    bool parsed_ = false;
};

}  // namespace game
