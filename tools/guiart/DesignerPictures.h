#pragma once
// The ship designer's own pictures: the backdrop under its build grid and
// the tutorial arrow that points at its help and research buttons (white,
// a translucent body inside a solid rim, pointing down; the designer turns
// it toward its button). Deterministic.

#include <vector>

#include "Pictures.h"

namespace guiart {

std::vector<Picture> designerPictures();

}  // namespace guiart
