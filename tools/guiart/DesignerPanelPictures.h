#pragma once
// The pictures of the ship designer's panels: the command symbols (save,
// reset, erase), the galaxy map and help symbols, the build-area orientation
// and import symbols, the manual-control mark of the part information panel,
// the palette's newest-part dot and page arrows, and the palette's category
// and price symbols the research panel already draws (under the names the
// designer loads). White on transparent in the interface's symbol style;
// the game tints them. Deterministic.

#include <vector>

#include "Pictures.h"

namespace guiart {

std::vector<Picture> designerPanelPictures();

}  // namespace guiart
