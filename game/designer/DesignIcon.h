#pragma once
// The small pictures of a ship design that the fleet screens, the galaxy map
// and the warp effect show, drawn when the designer saves a design: the hull
// outline filled with the design's colour and rimmed in the player's colour,
// the power lines of the placed parts, each part's small icon at its place,
// and a red cross over a design that is not valid; or, on request, a plain
// white silhouette.
//
// The design is handed over as a DesignIconInput, the few things of a ship
// design the picture needs; the ship design record fills it. The rim colour
// (colour 0 of the scheme) and the player's part icons come from the profile
// in use (GameState); without one the rim is the interface cyan and no part
// icon is drawn.
//
// Main thread only, inside the GL context.

#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Types.h"

namespace engine {
class Sprite;
}

namespace game {

struct DesignIconPart {
    // In the design's coordinates (the design offset is taken off).
    engine::Point position;
    // A PartSize code; its footprint sizes the icon.
    int32_t partSize = 0;
    // Names the icon "PLAYERS/<player>/PART_ICONS/SHIP_PART_<n>_small.png".
    int32_t partNumber = -1;
    // Drawn when it has two points or more, like the position.
    std::vector<engine::Point> powerLine;
};

struct DesignIconInput {
    engine::RgbColor color{255, 255, 255};
    // The hull outline, its last point joining the first.
    std::vector<engine::Point> outline;
    engine::Point offset;
    bool valid = true;
    // In the design's order.
    std::vector<DesignIconPart> parts;
};

// A size x size picture of the design: the hull's longer side spans 90 % of
// it, centred. With drawParts the power lines and part icons are drawn (not
// for a silhouette). An invalid design shows only its rim, twice as thick,
// and the red cross. The sprite shows the picture upright and carries one
// reference for the caller, who releases it. Null when no render target can
// be made.
engine::Sprite* renderDesignIcon(const DesignIconInput& design, int size, bool drawParts, bool silhouette);

}  // namespace game
