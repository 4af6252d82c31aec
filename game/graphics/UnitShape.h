#pragma once
// The fixed unit shapes of "def_shapes.shp": the friendly and enemy bullets
// and the friendly missile, each a member of the root object named by its
// unit-type name ("UNIT_FRIENDLY_BULLET", ...). The texture bank turns them
// into unit data; the data check reads them through here too.

#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Types.h"

namespace Json {
class Value;
}

namespace game {

// The unit shape file, read by relative path from the game folder.
inline constexpr const char* unitShapesFile = "def_shapes.shp";

struct UnitShape {
    std::string name;
    // The points describe one half; the outline is completed with its mirror
    // image about the vertical line through the largest x.
    bool symmetric = false;
    // Pairs of the flat "points" array; an odd last number pairs with y = 0.
    std::vector<engine::Point> points;
    // A missing "color" reads as black.
    engine::RgbColor color{0, 0, 0};
    int gradientWidth = 0;
    bool glow = false;
    int lineWidth = 0;
    int glowType = 0;
};

// Reads the member `unitTypeName` of `root`. A missing member or key reads as
// 0, false or empty; a key of the wrong type reads the same and is logged,
// and so does a non-number among the points (that point is left out).
UnitShape readUnitShape(const Json::Value& root, const std::string& unitTypeName);

}  // namespace game
