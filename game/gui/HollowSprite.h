#pragma once
// A sprite whose picture is empty (every channel 0) in a rectangle about its
// middle, drawn as the frame round that rectangle: eight quads sharing their
// corners, so the frame covers each pixel the whole quad would outside the
// rectangle exactly once, and the middle, where the picture would add or
// blend nothing, is never touched. The panels' outline and glow pictures are
// such frames round large empty middles; a software rasteriser then blends
// only the frame's pixels. The empty rectangle is found once, by reading the
// picture back (emptyMiddleOf), and shrunk by two texels so that neither
// linear filtering nor rounding of a scaled draw reaches a texel outside it.
// Without an empty rectangle, in a batch, turned in its texture, or with
// hollowSpritesDrawnWhole, the sprite is drawn whole as any other. Main
// thread only, with the GL context current.

#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteQuad.h"

namespace engine {
class GLProgram;
class RenderTexture;
}  // namespace engine

namespace game {

// On: hollow sprites are drawn whole (the older way); off: as their frame
// (the default).
extern bool hollowSpritesDrawnWhole;

class HollowSprite : public engine::Sprite {
public:
    // Autoreleased; null for a null texture.
    static HollowSprite* createFromTexture(engine::Texture2D* texture);

    // The empty rectangle in texels of the texture, rows counted from the
    // texture's first (as GL stores them); an empty rectangle: none.
    void setEmptyMiddle(const engine::Rect& texels) { emptyMiddle_ = texels; }
    const engine::Rect& getEmptyMiddle() const { return emptyMiddle_; }

    void draw() override;

private:
    engine::Rect emptyMiddle_;
};

// Draws the triangles (three vertices each, in the sprite's own space under
// the current transform) with the sprite's texture and blend through the
// program.
void drawSpriteTriangles(const engine::Sprite& sprite, engine::GLProgram& program,
                         const std::vector<engine::QuadVertex>& triangles);

// The largest rectangle about the middle of the target's picture in which
// every channel of every texel is 0, shrunk by two texels (see above); empty
// when the middle texel holds anything or the rectangle would be smaller
// than `least` texels on a side. Reads the picture back.
engine::Rect emptyMiddleOf(engine::RenderTexture& target, float least);

}  // namespace game
