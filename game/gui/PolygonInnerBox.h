#pragma once
// A box of whole pixels lying inside an outline, found on a coarse grid: not
// the largest box there is, but one no outline edge touches and whose middle
// lies inside (even-odd), so every pixel of it is inside. A frame's glow
// passes skip it: the glow is cut away inside the outline anyway.

#include <vector>

#include "engine/base/Geometry.h"

namespace game {

// In the coordinates of a `height` high picture the outline's points are
// given in; the box also lies inside the outline mirrored upside down (y to
// height - y) and is the same box mirrored, so it holds however a pass flips
// the picture. `margin` is taken off every side. An empty rectangle when none
// is found.
engine::Rect innerBoxOfOutline(const std::vector<engine::Point>& outline, float height, float margin);

// The picture's `width` x `height` pixels outside `box`, as at most four
// boxes (the whole picture when the box is empty).
std::vector<engine::Rect> boxesAround(const engine::Rect& box, float width, float height);

}  // namespace game
