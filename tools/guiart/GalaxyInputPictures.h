#pragma once
// The pictures of the galaxy map's end-turn, tooltip and mission panels: the
// dark plate behind the turn counter (black, not tinted), the close cross,
// the end-turn symbol, the mission window's arrow, the hourglass and the
// supply symbol (white in the symbol style, tinted and glowing in the game).
// Deterministic.

#include <vector>

#include "Pictures.h"

namespace guiart {

std::vector<Picture> galaxyInputPictures();

}  // namespace guiart
