#pragma once
// The pictures of the research and rank panels and of the design icons:
// the research buttons' symbols, the preview frame and its backdrop, the
// glow dot of the circuit lines, the research-point, metal, rank and upgrade
// symbols, and the cross over an invalid design. Symbols are white on
// transparent (a translucent body inside a solid rim) so the glow program
// and tints serve every colour; only the preview's backdrop carries colours
// of its own. Deterministic.

#include <vector>

#include "Pictures.h"

namespace guiart {

std::vector<Picture> researchPictures();

}  // namespace guiart
