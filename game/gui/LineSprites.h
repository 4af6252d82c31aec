#pragma once
// Lines drawn as stretched sprites of the 128 x 128 line textures (the HUD's
// order lines and the battle's lasers), and the arrow heads drawn at their
// tips. loadLineTextures keeps the three line sprites alive for the whole
// process so their textures stay in the texture cache between screens.
// Main thread only.

#include "engine/base/Geometry.h"
#include "engine/base/Types.h"

namespace engine {
class DrawNode;
class Sprite;
}  // namespace engine

namespace game {

// Creates and retains the sprites of "line_texture.png",
// "line_texture_end.png" and "line_texture_end_hi_res.png" on the first call;
// later calls do nothing. A missing image is logged and simply not held.
void loadLineTextures();
// Lets the line sprites go; the next loadLineTextures loads them again
// (for tests that check that a screen leaves no object behind).
void releaseLineTextures();

// Turns the sprite into a line from start to end, `thickness` units thick:
// scale (|end - start| / 128, thickness / 128), anchor (0, 0.5) at start,
// rotated along the line. The colour and opacity are set only when the
// colour's alpha is above 0.
void stretchLineSprite(const engine::RgbaColor& color, const engine::Point& start, const engine::Point& end,
                       int thickness, engine::Sprite* sprite);

// A green arrow head with its tip at `tip`, pointing along `direction`
// (normally a unit vector): sides 25 degrees off the reversed direction,
// 0.15 x size long, the size raised to 50 when smaller. The fill node gets the
// triangle at alpha intensity / 2, the outline node its outline of width
// intensity x 1.5; either node may be null.
void drawArrowHead(engine::DrawNode* outline, engine::DrawNode* fill, float size, float intensity,
                   const engine::Point& direction, const engine::Point& tip);

}  // namespace game
