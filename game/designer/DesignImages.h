#pragma once
// The pictures a saved design leaves beside its file in the player's SHIPS
// folder, which the fleet screens, the galaxy map and the warp effect show:
//   - "<name>.png": the design with its parts, 166 px for a mothership, 64
//     px for a destroyer;
//   - a mothership also "warp_icon_<slot>.png" (a 70 px silhouette) and
//     "ship_icon_galaxy_<slot>.png" (166 px, hull only).
// Each is drawn by renderDesignIcon, read back and written atomically.
// Main thread only, inside the GL context.

#include <cstdint>
#include <string>
#include <vector>

namespace game {

class PlayerProfile;
class ShipDesign;
struct DesignIconInput;

// What the picture needs of a saved design (parts in the design's space).
DesignIconInput designIconInput(const ShipDesign& design);

// The picture files of a design and their sizes, in writing order.
struct DesignImageFile {
    std::string path;
    int size = 0;
    bool drawParts = true;
    bool silhouette = false;
};
std::vector<DesignImageFile> designImageFiles(const ShipDesign& design, const PlayerProfile& profile);

// Writes every picture; false (logged) when any could not be drawn or
// written (the others are still written) or the player's name may not
// become a path.
bool writeDesignImages(const ShipDesign& design, const PlayerProfile* profile);

}  // namespace game
