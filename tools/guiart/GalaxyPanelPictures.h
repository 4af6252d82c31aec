#pragma once
// The pictures of the galaxy panels and the battle's retreat control: the
// empty ship symbol, the slot lock, the used-turn mark, the galaxy
// crosshair, the drone's small button symbol and its range ring, the gear
// and retry symbols, the plus of the ship editing buttons and the warp
// button's frame (white in the symbol style, tinted by the game), and two
// coloured pictures the game does not tint: the warp gate and the nuke's
// explosion sprite. Deterministic.

#include <vector>

#include "Pictures.h"

namespace guiart {

std::vector<Picture> galaxyPanelPictures();

}  // namespace guiart
