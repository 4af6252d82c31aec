#pragma once
// The two directions between the designer's editing model and a ShipDesign
// record, the form in which designs are saved, loaded and flown:
//   - makeShipDesign turns what the editor shows into a new design: the
//     full hull moved so its bounding box starts at (0, 0), the offset it was
//     moved by, copies of the placed parts in that space shifted by (50, 50),
//     the armour groups' strengths, the figures, class, slot, build area;
//   - showShipDesign puts a design back into the editor: the left half of
//     its hull, its part records on their squares (the editor then shows
//     the design's own records), power lines routed again and the armour
//     regrouped in ascending saved group id.
// A design shown and saved again gives the same design. Squares are stored
// as (column, row); a part's place follows from its squares. Main thread
// only; no GL.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Types.h"

namespace game {

class DesignModel;
class ShipDesign;

// Every saved part and line point is shifted by this, after the offset.
inline constexpr float designPartMargin = 50.0f;

// "mother_ship_<slot>" for unit type 0, "frigate_ship_<slot>" for 5, else
// "ERROR STRINGI" (no file is ever written under that name: saving refuses
// names the slot files do not have).
std::string designFileName(int32_t unitType, int32_t slot);

// A new design of what the editor shows, owned by the caller; valid is the
// validator's verdict. Null with fewer than 2 half-outline points.
std::unique_ptr<ShipDesign> makeShipDesign(const DesignModel& model, engine::RgbColor hullColour, bool valid);

// How many leading points of a saved hull are the editor's half outline:
// those up to the last one on or left of the axis (in designer space, the
// offset added) before the first point right of it; the plain half of the
// count when fewer than 2 lie there (a hull drawn right of the axis).
std::size_t savedHalfOutlineCount(const std::vector<engine::Point>& hull, engine::Point offset, float axis);

// Shows the design in the editor (the design keeps its records; the model
// points to them). Squares the grid lacks are skipped; a part left without
// any is taken out of the design and deleted (logged).
void showShipDesign(DesignModel& model, ShipDesign& design);

}  // namespace game
