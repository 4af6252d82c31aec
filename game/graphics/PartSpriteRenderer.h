#pragma once
// The layer pictures of a generated part, drawn from its blueprint and saved
// as PNG files in the player's PART_SPRITES folder: base (fill, outline and
// glow; turrets also a gradient), gradient top (the inner outline shaded),
// base decor (circuits, or an engine's line group; an armour part's blurred
// dot instead), the reactor's two core bands, the turret (a shield
// generator's dish) and the barrel. Every layer lies on a transparent canvas
// 50 pixels larger than its outline, the geometry moved by (25, 25), which
// the blueprint keeps afterwards. Greys and white only: the icons and the
// battle tint them.
//
// A layer's name is stored in the blueprint only once its file is written.
// When a layer cannot be drawn or written, the files this call wrote are
// removed again and the result is false (logged); the caller builds the part
// anew or refuses it. Main thread, with a GL context.

#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Random.h"
#include "engine/base/Types.h"

namespace game {

struct PartBlueprint;

// Draws and saves the layers of the part (kind from part.unitType); the
// player's name selects the folder (EMPTY_PLAYER when empty). Lighter greys
// for the reserved guns of a new catalogue.
bool savePartSprites(PartBlueprint& part, const std::string& playerName, bool lighterGreys,
                     engine::RandomGenerator& random);

// Draws the polygon's outline (no fill) into the canvas being captured,
// antialiased.
void outlinePolygon(const std::vector<engine::Point>& points, const engine::RgbaColorF& color, float width);

}  // namespace game
