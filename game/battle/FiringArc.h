#pragma once
// The wedge the HUD draws for a weapon's firing arc: an outer and an inner
// edge swept about the weapon in steps of at most 10 degrees (an arc of 90
// degrees in 9 steps, of 45 in 5 steps of 9). Pure geometry; the part draws
// it (ShipPart::drawFiringArc).

#include <vector>

#include "engine/base/Geometry.h"

namespace game {

struct FiringArcShape {
    // One point per step boundary, from the start edge on, counter-clockwise:
    // steps + 1 points each (both empty for an arc of no width).
    std::vector<engine::Point> outer;
    std::vector<engine::Point> inner;
    int steps() const { return outer.empty() ? 0 : static_cast<int>(outer.size()) - 1; }
};

// The outer and inner start points turned about `centre` by 0, step, 2 step,
// ... up to the whole arc, where the arc is cut into ceil(arc / 10) equal
// steps. Arcs beyond a full turn are drawn as one turn; an arc of 0 degrees
// or less (or not a number) has no points.
FiringArcShape firingArcShape(engine::Point centre, engine::Point outerStart, engine::Point innerStart,
                              float arcDegrees);

}  // namespace game
