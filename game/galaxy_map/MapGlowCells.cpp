/*
 * Keeps one byte per square cell of the screen and sets it where a box or triangle comes within
 * reach_ of the cell, then turns the marked cells into rectangles. Both ways of marking widen the
 * shape's bounds by reach_ and pass them through cellRange to get clamped index ranges; larger
 * triangles are then tested cell by cell against their real outline. Marks only add up, since no
 * method clears them. The free function at the end takes such rectangles and draws a sprite inside
 * them as one triangle list, cutting its quad by interpolation.
 */
#include "game/galaxy_map/MapGlowCells.h"

#include <algorithm>
#include <cmath>

#include <GL/glew.h>

#include "engine/render/DrawNodeBuffer.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/MatrixStack.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "game/gui/CellRectangles.h"
#include "game/gui/HollowSprite.h"

namespace game {

using engine::Point;

namespace {

// The triangle's extent along the axis (not normalised), as [low, high].
void project(const Point (&t)[3], Point axis, float& low, float& high) {
    // Both bounds start from the first vertex, not from zero, so a triangle lying wholly to one
    // side of the origin does not get an interval stretched back to it.
    low = high = t[0].x * axis.x + t[0].y * axis.y;
    for (int i = 1; i < 3; ++i) {
        const float p = t[i].x * axis.x + t[i].y * axis.y;
        low = std::min(low, p);
        high = std::max(high, p);
    }
}

// Whether the triangle meets the box [x0, x1] x [y0, y1] (separating axes:
// the box's two, already known to overlap, and the three edge normals).
bool triangleMeetsBox(const Point (&t)[3], float x0, float y0, float x1, float y1) {
    const Point corners[4] = {Point(x0, y0), Point(x1, y0), Point(x0, y1), Point(x1, y1)};
    for (int i = 0; i < 3; ++i) {
        const Point edge = t[(i + 1) % 3] - t[i];
        // A quarter turn of the edge gives its normal. Its length does not matter, because
        // triangle and box are projected onto the same axis. Two equal vertices give a zero axis,
        // on which both intervals are [0, 0], so that edge never separates anything.
        const Point axis(-edge.y, edge.x);
        float low = 0.0f;
        float high = 0.0f;
        project(t, axis, low, high);
        float boxLow = corners[0].x * axis.x + corners[0].y * axis.y;
        float boxHigh = boxLow;
        for (const Point& corner : corners) {
            const float p = corner.x * axis.x + corner.y * axis.y;
            boxLow = std::min(boxLow, p);
            boxHigh = std::max(boxHigh, p);
        }
        // The comparisons are strict, so shapes that only touch count as meeting.
        if (boxHigh < low || high < boxLow) {
            return false;
        }
    }
    return true;
}

}  // namespace

// The grid size is worked out from cell_, which is initialised first because the header declares
// it first; keep that order. The ceiling covers a partial last cell: a width of 1000 with cells of
// 64 gives 15.625, so 16 columns.
MapGlowCells::MapGlowCells(engine::Size screen, float cell, float reach)
    : screen_(screen),
      cell_(std::max(cell, 1.0f)),
      reach_(std::max(reach, 0.0f)),
      columns_(std::max(1, static_cast<int>(std::ceil(screen.width / cell_)))),
      rows_(std::max(1, static_cast<int>(std::ceil(screen.height / cell_)))),
      marked_(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), 0) {}

bool MapGlowCells::cellRange(float from, float to, int count, int& first, int& last) const {
    // Written as negated comparisons so that a NaN bound counts as a miss and never reaches the
    // casts to int below.
    if (!(to >= 0.0f) || !(from <= static_cast<float>(count) * cell_)) {
        return false;
    }
    // With cells of 64, a span from -30 floors to index -1 and is clamped to 0; a bound exactly on
    // the far edge floors to count and is clamped to count - 1.
    first = std::clamp(static_cast<int>(std::floor(from / cell_)), 0, count - 1);
    last = std::clamp(static_cast<int>(std::floor(to / cell_)), 0, count - 1);
    return true;
}

// Reach is added along each axis separately, so the widened box keeps square corners and every
// cell in its index range is marked without a further test.
void MapGlowCells::markBox(const engine::Rect& box) {
    int c0 = 0;
    int c1 = 0;
    int r0 = 0;
    int r1 = 0;
    if (!cellRange(box.getMinX() - reach_, box.getMaxX() + reach_, columns_, c0, c1) ||
        !cellRange(box.getMinY() - reach_, box.getMaxY() + reach_, rows_, r0, r1)) {
        return;
    }
    for (int r = r0; r <= r1; ++r) {
        std::fill_n(marked_.begin() + r * columns_ + c0, c1 - c0 + 1, uint8_t{1});
    }
}

void MapGlowCells::markTriangle(Point a, Point b, Point c) {
    const Point t[3] = {a, b, c};
    const float minX = std::min({a.x, b.x, c.x});
    const float maxX = std::max({a.x, b.x, c.x});
    const float minY = std::min({a.y, b.y, c.y});
    const float maxY = std::max({a.y, b.y, c.y});
    int c0 = 0;
    int c1 = 0;
    int r0 = 0;
    int r1 = 0;
    if (!cellRange(minX - reach_, maxX + reach_, columns_, c0, c1) ||
        !cellRange(minY - reach_, maxY + reach_, rows_, r0, r1)) {
        return;
    }
    // Small triangles (a dot's, a short piece of a ring) take their whole
    // box; long thin ones (a line across the screen) only the cells they cross.
    const bool small = (c1 - c0) <= 1 && (r1 - r0) <= 1;
    for (int r = r0; r <= r1; ++r) {
        for (int col = c0; col <= c1; ++col) {
            uint8_t& cell = marked_[static_cast<std::size_t>(r * columns_ + col)];
            if (cell != 0) {
                continue;
            }
            // The cell is widened by reach_ on all sides instead of the triangle. With cells of 64
            // and a reach of 10, column 2 is tested as 118 to 202.
            const float x0 = static_cast<float>(col) * cell_ - reach_;
            const float y0 = static_cast<float>(r) * cell_ - reach_;
            if (small || triangleMeetsBox(t, x0, y0, x0 + cell_ + 2.0f * reach_, y0 + cell_ + 2.0f * reach_)) {
                cell = 1;
            }
        }
    }
}

void MapGlowCells::markTriangles(const engine::ShapeVertex* vertices, uint32_t count) {
    if (vertices == nullptr) {
        return;
    }
    for (uint32_t i = 0; i + 2 < count; i += 3) {
        markTriangle(Point(vertices[i].x, vertices[i].y), Point(vertices[i + 1].x, vertices[i + 1].y),
                     Point(vertices[i + 2].x, vertices[i + 2].y));
    }
}

bool MapGlowCells::anyMarked() const {
    return std::any_of(marked_.begin(), marked_.end(), [](uint8_t cell) { return cell != 0; });
}

std::vector<engine::Rect> MapGlowCells::rectangles() const {
    return markedCellRectangles(marked_, columns_, rows_, cell_, screen_);
}

namespace {

// Bilinear blend of the quad's corners, with (0, 0) at the bottom left and (1, 1) at the top
// right. Only x, y, u and v are blended; all other vertex data is copied from the bottom left
// corner.
engine::QuadVertex between(const engine::SpriteQuad& quad, float across, float up) {
    const auto mix = [&](float bl, float br, float tl, float tr) {
        const float bottom = bl + (br - bl) * across;
        const float top = tl + (tr - tl) * across;
        return bottom + (top - bottom) * up;
    };
    engine::QuadVertex v = quad.bl;
    v.vertices.x = mix(quad.bl.vertices.x, quad.br.vertices.x, quad.tl.vertices.x, quad.tr.vertices.x);
    v.vertices.y = mix(quad.bl.vertices.y, quad.br.vertices.y, quad.tl.vertices.y, quad.tr.vertices.y);
    v.texCoords.u = mix(quad.bl.texCoords.u, quad.br.texCoords.u, quad.tl.texCoords.u, quad.tr.texCoords.u);
    v.texCoords.v = mix(quad.bl.texCoords.v, quad.br.texCoords.v, quad.tl.texCoords.v, quad.tr.texCoords.v);
    return v;
}

}  // namespace

void drawCoveringSpriteInBoxes(engine::Node& holder, engine::Sprite& sprite, const std::vector<engine::Rect>& boxes,
                               const engine::Size& fullSize) {
    engine::GLProgram* program = sprite.getShaderProgram();
    if (boxes.empty() || fullSize.width <= 0.0f || fullSize.height <= 0.0f || program == nullptr ||
        !holder.isVisible() || !sprite.isVisible()) {
        return;
    }
    GLint viewport[4] = {0, 0, 0, 0};
    // The pixel size comes from the viewport now set, so the target and its viewport must be in
    // place before the call.
    glGetIntegerv(GL_VIEWPORT, viewport);
    if (viewport[2] <= 0 || viewport[3] <= 0) {
        return;
    }
    // A box edge as a share of the target: the nearest pixel edge.
    const auto share = [&](float at, float full, int size) {
        // For 1000 points over 1500 pixels, an edge at 100.5 falls on pixel 150.75, is rounded to
        // 151 and returned as 151 / 1500. Boxes that share an edge get the same value for it, so
        // no gap or overlap opens between them.
        const double s = std::clamp(static_cast<double>(at) / static_cast<double>(full), 0.0, 1.0);
        return static_cast<float>(static_cast<double>(std::lround(s * size)) / size);
    };
    const engine::SpriteQuad& quad = sprite.getQuad();
    std::vector<engine::QuadVertex> vertices;
    vertices.reserve(boxes.size() * 6);
    for (const engine::Rect& box : boxes) {
        const float x0 = share(box.getMinX(), fullSize.width, viewport[2]);
        const float x1 = share(box.getMaxX(), fullSize.width, viewport[2]);
        const float y0 = share(box.getMinY(), fullSize.height, viewport[3]);
        const float y1 = share(box.getMaxY(), fullSize.height, viewport[3]);
        // A box thinner than a pixel can round to nothing, and one wholly off the target has both
        // edges clamped to the same end.
        if (x1 <= x0 || y1 <= y0) {
            continue;
        }
        const engine::QuadVertex bl = between(quad, x0, y0);
        const engine::QuadVertex br = between(quad, x1, y0);
        const engine::QuadVertex tl = between(quad, x0, y1);
        const engine::QuadVertex tr = between(quad, x1, y1);
        vertices.insert(vertices.end(), {bl, br, tl, tl, br, tr});
    }
    if (vertices.empty()) {
        return;
    }
    engine::pushMatrix();
    // When the holder is the sprite itself, its transform must go in once, not twice.
    if (&holder != &sprite) {
        holder.applyTransform();
    }
    sprite.applyTransform();
    drawSpriteTriangles(sprite, *program, vertices);
    engine::popMatrix();
}

}  // namespace game
