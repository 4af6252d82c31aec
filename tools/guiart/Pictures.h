#pragma once
// The interface pictures: cursor, symbols, knob, indicator light, gauge
// background, line textures, loading decor, the empty-space backdrop, the
// cross markers of window frames, the close symbol of panels, the queen
// symbol (coloured, the one picture here the game does not tint) and the
// invisible sprite.
// Everything the game tints is white on transparent, its shape in the alpha
// channel and its brightness in a few alpha levels (a translucent body, a
// solid rim), so one picture serves every tint. Deterministic.

#include <string>
#include <vector>

#include "Canvas.h"

namespace guiart {

struct Picture {
    std::string fileName;
    Canvas canvas;
};

std::vector<Picture> allPictures();

}  // namespace guiart
