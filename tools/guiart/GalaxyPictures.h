#pragma once
// The galaxy map's moving things: the nuke, the defence bullet and the drone
// (white symbols with a translucent body inside a solid rim, as the
// interface's; each points up, the way it flies) and a dying queen's
// explosion (a warm burst that carries its own colours). Deterministic.

#include <vector>

#include "Pictures.h"

namespace guiart {

std::vector<Picture> galaxyPictures();

}  // namespace guiart
