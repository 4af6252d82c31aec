#pragma once
// Pictures the widgets and windows render once, at creation, into render
// targets and keep as sprites: filled and outlined polygons, the rounded body
// of buttons and toggles with its lit gradient, the blurred glow of an
// outline, and the small rounded square of the slide switch's knob. Only the
// progress bars redraw afterwards.
//
// Every returned sprite is autoreleased and holds the rendered texture itself
// (the render target that drew it is gone); it shows the picture upright and
// samples it with linear filtering. Main thread only, with a GL context.

#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Types.h"

namespace engine {
class RenderTexture;
class Sprite;
}  // namespace engine

namespace game {

// A new sprite of what the render target holds, upright (GL keeps the rows
// bottom up), linearly filtered, premultiplied blending; it keeps the texture
// when the target goes. Null when the target has no texture.
engine::Sprite* spriteOfTarget(engine::RenderTexture* target);

// The polygon (convex, in target coordinates) filled and then outlined with
// the antialiased draw-node program, in a width x height target cleared to
// transparent. No fill when the fill alpha is 0, no outline when the outline
// width or alpha is 0. Anchor and position (0, 0).
engine::Sprite* renderPolygonSprite(const std::vector<engine::Point>& points, int width, int height,
                                    const engine::RgbaColorF& fill, float outlineWidth,
                                    const engine::RgbaColorF& outline);

// A width x height rectangle with corners of radius 8, `outlineWidth` thick,
// drawn with a margin of twice the outline width on every side: filled with
// the fill colour at `fillAlpha` (lit by renderGradientSprite when `gradient`
// is set) and outlined in the outline colour. Anchor (0.5, 0.5), position
// (0, 0), opacity 255.
engine::Sprite* createRoundedRectSprite(bool gradient, float fillAlpha, float width, float height,
                                        const engine::RgbColor& outlineColor, const engine::RgbColor& fillColor,
                                        float outlineWidth);

// A blurred copy of the sprite, 20 units wider and higher, through the
// "BlurGlow_horz_gui.fsh" and "BlurGlow_vert_gui.fsh" passes. The sprite's
// anchor and position are put back. Null when the sprite is null.
engine::Sprite* blurGlowSprite(engine::Sprite* sprite);

// The sprite's texture drawn through "GuiGradient_btn.fsh": a light of the
// colour from the gradient position (a fraction of the sprite's size), a band
// along the edge in button mode, round otherwise. Anchor and position (0, 0).
// Null when the sprite is null.
engine::Sprite* renderGradientSprite(const engine::RgbaColor& color, const engine::Point& gradientPosition,
                                     bool buttonMode, engine::Sprite* sprite);

// A size x size square with corners of radius 5, filled with the colour at
// half alpha and outlined in it, drawn with a margin of twice the outline
// width. Anchor (0.5, 0.5), opacity 220.
engine::Sprite* createRoundedSquareSprite(int size, float outlineWidth, const engine::RgbColor& color);

}  // namespace game
