/*
 * Turns a measured empty rectangle into less fill work. emptyMiddleOf finds the rectangle in
 * texels, setEmptyMiddle stores it on the sprite, and draw converts it to fractions of the quad,
 * cuts the quad into a grid there and hands the triangles of the outer cells to
 * drawSpriteTriangles. The rectangle counts texels of the picture as it was when measured, so a
 * picture that changes needs a new measurement. Whenever a precondition of the cut fails, draw
 * falls back to Sprite::draw.
 */
#include "game/gui/HollowSprite.h"

#include <GL/glew.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

#include "engine/base/Object.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"

namespace game {

// Read anew on every draw, so a change takes effect the next time a sprite is drawn, with no need
// to rebuild it.
bool hollowSpritesDrawnWhole = false;

namespace {

// Two texels inside the empty texels on every side.
constexpr float inset = 2.0f;

// a + (b - a) * f, giving a and b themselves at 0 and 1 so that the frame's
// outer corners are the whole quad's.
engine::QuadVertex lerp(const engine::QuadVertex& a, const engine::QuadVertex& b, float f) {
    // Returning the end points untouched avoids the rounding of a + (b - a), which need not give
    // exactly b in floats.
    if (f <= 0.0f) {
        return a;
    }
    if (f >= 1.0f) {
        return b;
    }
    // The copy brings the colour of a along and nothing below blends it. That is right only
    // because draw has already checked that all four corners have the same colour.
    engine::QuadVertex v = a;
    v.vertices.x = a.vertices.x + (b.vertices.x - a.vertices.x) * f;
    v.vertices.y = a.vertices.y + (b.vertices.y - a.vertices.y) * f;
    v.vertices.z = a.vertices.z + (b.vertices.z - a.vertices.z) * f;
    v.texCoords.u = a.texCoords.u + (b.texCoords.u - a.texCoords.u) * f;
    v.texCoords.v = a.texCoords.v + (b.texCoords.v - a.texCoords.v) * f;
    return v;
}

}  // namespace

HollowSprite* HollowSprite::createFromTexture(engine::Texture2D* texture) {
    if (texture == nullptr) {
        return nullptr;
    }
    // Until autoreleased takes over, this function owns the new sprite, so a failed init has to
    // release it here.
    auto* sprite = new HollowSprite();
    if (!sprite->initFromTexture(texture)) {
        sprite->release();
        return nullptr;
    }
    return engine::autoreleased(sprite);
}

void HollowSprite::draw() {
    engine::Texture2D* texture = getTexture();
    const engine::SpriteQuad& quad = getQuad();
    engine::GLProgram* program = getShaderProgram();
    // The texture's axes along the quad's, and one colour at every corner.
    const bool plain = quad.bl.texCoords.v == quad.br.texCoords.v && quad.tl.texCoords.v == quad.tr.texCoords.v &&
                       quad.bl.texCoords.u == quad.tl.texCoords.u && quad.br.texCoords.u == quad.tr.texCoords.u &&
                       quad.bl.texCoords.u != quad.br.texCoords.u && quad.bl.texCoords.v != quad.tl.texCoords.v &&
                       quad.bl.colors == quad.br.colors && quad.bl.colors == quad.tl.colors &&
                       quad.bl.colors == quad.tr.colors;
    // The size test is written as a negated "greater than" so that a NaN size also ends in the
    // whole draw. The plain test matters twice: it lets positions and texture coordinates be cut
    // at the same fractions, and its unequal coordinates keep the divisions below from dividing by
    // zero.
    if (hollowSpritesDrawnWhole || texture == nullptr || program == nullptr || getBatchNode() != nullptr || !plain ||
        !(emptyMiddle_.size.width > 0.0f && emptyMiddle_.size.height > 0.0f)) {
        Sprite::draw();
        return;
    }
    // The empty texels as fractions of the quad, from its lower left.
    const auto wide = static_cast<float>(texture->getPixelsWide());
    const auto high = static_cast<float>(texture->getPixelsHigh());
    // Gives where a texture coordinate lies between two edges of the quad, clamped to 0..1. With a
    // texture 100 texels wide, an empty middle from 20 to 80 and u running from 0 to 1, x0 is 0.2
    // and x1 is 0.8.
    const auto along = [](float at, float from, float to) { return std::clamp((at - from) / (to - from), 0.0f, 1.0f); };
    float x0 = along(emptyMiddle_.getMinX() / wide, quad.bl.texCoords.u, quad.br.texCoords.u);
    float x1 = along(emptyMiddle_.getMaxX() / wide, quad.bl.texCoords.u, quad.br.texCoords.u);
    float y0 = along(emptyMiddle_.getMinY() / high, quad.bl.texCoords.v, quad.tl.texCoords.v);
    float y1 = along(emptyMiddle_.getMaxY() / high, quad.bl.texCoords.v, quad.tl.texCoords.v);
    // A mirrored quad has u running from 1 to 0, so the same 20 and 80 of 100 give 0.8 and 0.2.
    // Swapping restores the ascending order that the grid needs; the rows below get the same
    // treatment.
    if (x0 > x1) {
        std::swap(x0, x1);
    }
    if (y0 > y1) {
        std::swap(y0, y1);
    }
    // The cut must lie strictly inside the quad. If the quad shows only a part of the texture,
    // clamping can push an edge to 0 or 1, or both edges together, and some cells would then have
    // no area.
    if (!(x0 > 0.0f && x1 < 1.0f && x0 < x1 && y0 > 0.0f && y1 < 1.0f && y0 < y1)) {
        Sprite::draw();
        return;
    }
    // A 4 x 4 grid of corners; the eight cells round the middle one.
    const std::array<float, 4> xs{0.0f, x0, x1, 1.0f};
    const std::array<float, 4> ys{0.0f, y0, y1, 1.0f};
    std::array<engine::QuadVertex, 16> grid;
    // Row j first finds its two ends on the quad's left and right edges, then fills in the four
    // columns between them, so corner (i, j) lands at index j * 4 + i.
    for (std::size_t j = 0; j < 4; ++j) {
        const engine::QuadVertex left = lerp(quad.bl, quad.tl, ys[j]);
        const engine::QuadVertex right = lerp(quad.br, quad.tr, ys[j]);
        for (std::size_t i = 0; i < 4; ++i) {
            grid[j * 4 + i] = lerp(left, right, xs[i]);
        }
    }
    // Eight cells of two triangles each make 8 * 6 = 48 vertices.
    std::vector<engine::QuadVertex> triangles;
    triangles.reserve(48);
    for (std::size_t j = 0; j < 3; ++j) {
        for (std::size_t i = 0; i < 3; ++i) {
            if (i == 1 && j == 1) {
                continue;
            }
            // a is the cell's lower left corner, a + 1 the one to its right and a + 4 the one
            // above. The first cell gives 0, 1, 4 and 1, 5, 4: two triangles with the same winding
            // that share the diagonal from 1 to 4.
            const std::size_t a = j * 4 + i;
            for (const std::size_t corner : {a, a + 1, a + 4, a + 1, a + 5, a + 4}) {
                triangles.push_back(grid[corner]);
            }
        }
    }

    drawSpriteTriangles(*this, *program, triangles);
    // drawSpriteTriangles does not count its draw call, so the count is kept here.
    ++engine::drawCallCount;
}

void drawSpriteTriangles(const engine::Sprite& sprite, engine::GLProgram& program,
                         const std::vector<engine::QuadVertex>& triangles) {
    engine::useProgram(program.getProgramHandle());
    program.uploadBuiltinUniforms();
    const engine::BlendFunc blend = sprite.getBlendFunc();
    engine::setBlendFunction(blend.src, blend.dst);
    engine::bindTexture2D(sprite.getTexture() != nullptr ? sprite.getTexture()->getName() : 0);
    engine::enableVertexAttributes(engine::VertexAttribFlagPosColorTex);
    // The pointers below address the vector's own memory, which GL reads during glDrawArrays. The
    // vector must therefore stay alive and unchanged until that call returns, and no buffer may be
    // bound to GL_ARRAY_BUFFER, or GL would take the addresses for offsets into it.
    const auto* base = reinterpret_cast<const char*>(triangles.data());
    const auto stride = static_cast<GLsizei>(sizeof(engine::QuadVertex));
    glVertexAttribPointer(engine::VertexAttribPosition, 3, GL_FLOAT, GL_FALSE, stride,
                          base + offsetof(engine::QuadVertex, vertices));
    glVertexAttribPointer(engine::VertexAttribTexCoords, 2, GL_FLOAT, GL_FALSE, stride,
                          base + offsetof(engine::QuadVertex, texCoords));
    // Colours are bytes; GL_TRUE has GL scale them so that 255 reaches the shader as 1.0.
    glVertexAttribPointer(engine::VertexAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          base + offsetof(engine::QuadVertex, colors));
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(triangles.size()));
}

// Works in three steps: read the pixels, note for each row the empty run through the middle
// column, then try the spans of rows that contain the middle row and keep the largest common run.
engine::Rect emptyMiddleOf(engine::RenderTexture& target, float least) {
    const engine::Texture2D* texture = target.getTexture();
    if (texture == nullptr) {
        return {};
    }
    const engine::Size size = texture->getContentSizeInPixels();
    const auto width = static_cast<int>(size.width);
    const auto height = static_cast<int>(size.height);
    if (width < 1 || height < 1) {
        return {};
    }
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    // The read has to happen between beginCapture and endCapture, while the target is what GL
    // reads from. Alignment 1 means rows follow each other without padding, as the index in the
    // lambda below assumes.
    target.beginCapture();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    target.endCapture();
    const auto empty = [&](int x, int y) {
        const unsigned char* p = &pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x) * 4];
        return p[0] == 0 && p[1] == 0 && p[2] == 0 && p[3] == 0;
    };
    const int cx = width / 2;
    const int cy = height / 2;
    // Every candidate rectangle contains this texel, so if it is not empty there is nothing to
    // search.
    if (!empty(cx, cy)) {
        return {};
    }
    // Each row's empty run through the middle column (none: -1).
    std::vector<int> left(static_cast<std::size_t>(height), -1);
    std::vector<int> right(static_cast<std::size_t>(height), -1);
    for (int y = 0; y < height; ++y) {
        if (!empty(cx, y)) {
            continue;
        }
        // Both ends are inclusive. In a row 8 wide with cx = 4 and texels 2 to 6 empty, l ends at
        // 2 and r at 6.
        int l = cx;
        while (l > 0 && empty(l - 1, y)) {
            --l;
        }
        int r = cx;
        while (r + 1 < width && empty(r + 1, y)) {
            ++r;
        }
        left[static_cast<std::size_t>(y)] = l;
        right[static_cast<std::size_t>(y)] = r;
    }
    // The rows about the middle one whose common run holds the most texels.
    long best = 0;
    engine::Rect found;
    int lowLeft = left[static_cast<std::size_t>(cy)];
    int lowRight = right[static_cast<std::size_t>(cy)];
    // The outer loop moves the first row away from the middle, the inner one the last row, and
    // each stops at a row without a run. All runs contain cx, so their intersection is never
    // empty. If the middle row's run is 2 to 6 and the next row's is 3 to 9, the common run is 3
    // to 6: 4 * 2 = 8 texels beat the 5 of the middle row alone.
    for (int y0 = cy; y0 >= 0 && left[static_cast<std::size_t>(y0)] >= 0; --y0) {
        lowLeft = std::max(lowLeft, left[static_cast<std::size_t>(y0)]);
        lowRight = std::min(lowRight, right[static_cast<std::size_t>(y0)]);
        int l = lowLeft;
        int r = lowRight;
        for (int y1 = cy; y1 < height && left[static_cast<std::size_t>(y1)] >= 0; ++y1) {
            l = std::max(l, left[static_cast<std::size_t>(y1)]);
            r = std::min(r, right[static_cast<std::size_t>(y1)]);
            const long area = static_cast<long>(r - l + 1) * static_cast<long>(y1 - y0 + 1);
            if (area > best) {
                best = area;
                found = engine::Rect(static_cast<float>(l), static_cast<float>(y0), static_cast<float>(r - l + 1),
                                     static_cast<float>(y1 - y0 + 1));
            }
        }
    }
    // A found rectangle at (3, 4) of 10 x 8 texels becomes one at (5, 6) of 6 x 4. One narrower
    // than 4 texels gets a negative size here, which the check below turns away for any least of 0
    // or more.
    const engine::Rect inner(found.origin.x + inset, found.origin.y + inset, found.size.width - 2.0f * inset,
                             found.size.height - 2.0f * inset);
    if (inner.size.width < least || inner.size.height < least) {
        return {};
    }
    return inner;
}

}  // namespace game
