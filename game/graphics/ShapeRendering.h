#pragma once
// Renders a battle unit's texture from its outline: the hull of a player's
// ship (with its hex cells, inner glow, power lines and border), a queen or a
// swarm ship from its strain (hex cells shaded by the features it carries,
// the queen's generated power lines, the swarm ship's orange border), a
// planet or asteroid (tiled surface) and the plain bullet and missile shapes.
// Everything is drawn on a canvas 100 pixels larger than the outline's extent
// with the outline moved by (50, 50), clipped to the filled outline, and
// handed back as a sprite that turns about the outline's centroid.
//
// The receiver (a texture-bank record or a battle object) takes the result;
// this code knows neither. Main thread only, with a GL context; planets draw
// their tiles from the game generator of the calling thread.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Types.h"
#include "game/graphics/PowerLineOverlay.h"
#include "game/gui/Triangulation.h"

namespace engine {
class Sprite;
class Texture2D;
}

namespace game {

struct ColorScheme;
struct ShipDrawing;

// A strain's hull as the renderer reads it, in texture coordinates (outline
// + 50): queen (unit type 22) or swarm ship (10).
struct StrainHull {
    int32_t unitType = -1;
    // Queens: the child strains' classes and doors, the first reactor
    // position (when `hasReactor`) and the turret placements.
    QueenLineLayout layout;
    bool hasReactor = false;
};

struct ShapeTextureRequest {
    // The outline in shape coordinates and its triangulation; the triangles
    // are moved by (50, 50) in place when they are filled.
    std::vector<engine::Point> outline;
    std::vector<Triangle>* triangles = nullptr;
    engine::RgbColor color;
    // The receiver's unit type: 6 asteroid and 13 planet get a surface, 10
    // swarm ship an orange border, 34 escape ship glow and hex cells.
    int32_t unitType = -1;
    const ShipDrawing* design = nullptr;
    const StrainHull* strain = nullptr;
    // The outline's centroid and extent.
    engine::Point centre;
    engine::Size size;
    // The player's colours (slots 0 to 2); null reads the current profile's,
    // or the first player scheme without one.
    const ColorScheme* scheme = nullptr;
};

struct ShapeTexture {
    // Retained for the receiver; null when nothing could be rendered.
    engine::Sprite* sprite = nullptr;
    engine::Point anchor;
    bool flipped = false;
    // A queen's generated power lines, for her strain to keep.
    std::optional<QueenPowerLines> queenLines;
};

ShapeTexture renderShapeToTexture(const ShapeTextureRequest& request);

// A new sprite (retained for the receiver) of a hull texture the renderer
// made, set up as renderShapeToTexture hands it over: rows flipped,
// premultiplied, turning about the outline's centroid `centre`. No queen
// lines. An empty result for a null texture.
ShapeTexture hullSprite(engine::Texture2D* texture, engine::Point centre);

// The sprite of "queen_symbol.png" that stands for a queen in low-memory
// mode, anchored like her hull; an empty result (logged) when the picture is
// missing.
ShapeTexture queenSymbolTexture(engine::Point centre);

// The colours the renderers use for the player when the request names none.
const ColorScheme& playerColorScheme();

}  // namespace game
