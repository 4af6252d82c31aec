#pragma once
// The fixed pictures of battle units and generated hull textures: the hex
// cells and planet tiles the hull renderer stamps, bullets, missile, flames,
// recharge dots, the queen's reactor, engines and launch bays, the debris
// shard, the beam glows, the explosions' flashes, the star's light and lens
// flare, the outline ring, the guard symbol and the warp gate (the queen and repair symbols are drawn by
// gui_art). Pictures the game tints are
// white on transparent (shape in alpha, shading in a few grey levels); the
// alien parts carry the queens' amber palette and the player's pieces a cold
// cyan, so both sides read apart at a glance. Deterministic.

#include <string>
#include <vector>

#include "Canvas.h"

namespace unitart {

struct Picture {
    std::string fileName;  // relative to the assets folder, "/" separated
    guiart::Canvas canvas;
};

// Every single-file picture, in a fixed order.
std::vector<Picture> unitPictures();

// The frames of the bullets-and-flames sheet, by frame name (upright).
std::vector<Picture> effectSheetFrames();

}  // namespace unitart
