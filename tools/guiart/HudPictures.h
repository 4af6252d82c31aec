#pragma once
// The battle HUD's pictures: the drag-selection box's fill (8 x 8, stretched
// over the box), the dark strip behind each hover-box row (stretched to the
// text's width) and the unit command panel's stop symbol (white in the
// symbol style; the button tints it), and the flagship panels' pieces: the
// view's corner brackets, the power core's rings and flow dot, the green
// reminder arrow, the fleet buttons' rotation and facing symbols, the
// controlled-weapon sight, the score screen's continue chevrons and the
// ship state panel's shield symbol, and the game tip's lamp. Deterministic.

#include <vector>

#include "Pictures.h"

namespace guiart {

std::vector<Picture> hudPictures();

}  // namespace guiart
