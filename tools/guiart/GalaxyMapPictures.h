#pragma once
// The galaxy map window's pictures: the system selection and size markers,
// the radar ping, the resource, power, attack and event
// symbols, the resource ship, the end title's decor, the background cross
// and the large background gradient of the map. In the interface's symbol
// style (white, a translucent body in a solid rim) so the game tints them.
// Deterministic.

#include <vector>

#include "Pictures.h"

namespace guiart {

std::vector<Picture> galaxyMapPictures();

}  // namespace guiart
