#pragma once
// The battle HUD's pictures: the drag-selection box's fill (8 x 8, stretched
// over the box), the dark strip behind each hover-box row (stretched to the
// text's width) and the unit command panel's stop symbol (white in the
// symbol style; the button tints it). Deterministic.

#include <vector>

#include "Pictures.h"

namespace guiart {

std::vector<Picture> hudPictures();

}  // namespace guiart
