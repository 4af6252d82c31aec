#pragma once
// The pictures of the tutorial slide shows (TUTORIAL/...): one diagram per
// topic in the interface's style (deep-space field, cyan frame with cut
// corners, units drawn as the game's markers and rings in the game's
// colours). Deterministic: the star field comes from a fixed hash.

#include <string>
#include <vector>

#include "Canvas.h"

namespace tutorialart {

struct SlidePicture {
    std::string fileName;
    guiart::Canvas canvas;
};

inline constexpr int slideWidth = 640;
inline constexpr int slideHeight = 400;

std::vector<SlidePicture> slidePictures();

}  // namespace tutorialart
