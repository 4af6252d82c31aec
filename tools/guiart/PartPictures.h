#pragma once
// The fixed pictures of the part catalogue: the two hexagon decor marks the
// part sprite renderer keeps loaded, the small armour part's glowing dot
// (white, tinted by the player's colours), and the opponents' gun turrets
// the reserved catalogue parts show in battle (QUEEN_PARTS/, in the queens'
// dark hull and amber light, never tinted). Deterministic.

#include <vector>

#include "Pictures.h"

namespace guiart {

std::vector<Picture> partPictures();

}  // namespace guiart
