#pragma once
// The shield overlays of the designer, as geometry. A shield generator
// covers an arc of its catalogue entry's "fov" degrees at "range" from it,
// centred on the direction (360 - rotation + 90) degrees (a part at
// rotation 0 faces up); the arc is drawn through points every 5 degrees. The
// hull's shield outline is the hull grown by 80 x zoom. Generators whose
// ranges meet are linked: their shields overlap, and the designer shows the
// links of the generator under the mouse and sums their strength.
// Plain code.

#include <vector>

#include "engine/base/Geometry.h"

namespace game {

class ShipDesignPart;
class TechTree;

// At most this many points on an arc.
inline constexpr std::size_t maxShieldArcPoints = 128;

// The arc's points in grid coordinates, from one end to the other.
std::vector<engine::Point> shieldArcPoints(engine::Point position, float rotation, float fov, float range);

// The hull's screen outline grown outwards by 80 x zoom with round joins
// (the largest outline the offset gives); empty for fewer than 3 points.
std::vector<engine::Point> shieldOutline(const std::vector<engine::Point>& hullScreen, float zoom);

// The shield generators of the parts grouped by links (two generators are
// linked when the distance between them is at most the sum of their
// ranges), each group in part order, groups in the order of their first
// generator. A generator without a catalogue entry is left out.
std::vector<std::vector<const ShipDesignPart*>> linkShieldGenerators(const std::vector<ShipDesignPart*>& parts,
                                                                    const TechTree* catalogue);

}  // namespace game
