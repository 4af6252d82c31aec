#pragma once
// The menu's pictures: the maker's logo of the start-up scene, the title of
// the main menu, the back arrow of every menu window (neutral and active),
// the options' resolution arrow, the cloud sprites and layer masks of the gas
// clouds, and the frames of the menu's star sheet. Pictures the game tints or
// colours through a shader (arrow, clouds, masks) are white on transparent;
// the logo, title and back arrow carry the interface's cyan. Deterministic.

#include <string>
#include <vector>

#include "Canvas.h"

namespace menuart {

struct Picture {
    std::string fileName;
    guiart::Canvas canvas;
};

// Every single-file picture, in a fixed order.
std::vector<Picture> menuPictures();

// The frames of "stars_sprite_batch", by frame name.
std::vector<Picture> starFrames();

}  // namespace menuart
