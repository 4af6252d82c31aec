#pragma once
// Where the map's glow can be lit: the screen cut into square cells, and the
// cells that a drawn triangle (or a drawn box) comes within `reach` points of,
// joined into disjoint rectangles. The glow's blur passes and the glow's
// composite run only inside them; outside, the blur of an empty picture is
// empty, so the glow there is the transparent black the targets are cleared
// to. The cells are geometry; drawInBoxes (BoxEdges::Nearest) runs the draws
// one scissored draw a rectangle, or drawCoveringSpriteInBoxes in one draw.

#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {
class Node;
class Sprite;
struct ShapeVertex;
}  // namespace engine

namespace game {

class MapGlowCells {
public:
    // A grid of `cell`-point cells over a screen of `screen` points; what
    // is marked later counts `reach` points about it.
    MapGlowCells(engine::Size screen, float cell, float reach);

    // Marks the cells within reach of each triangle of the list (three
    // vertices each; a last partial triangle is ignored).
    void markTriangles(const engine::ShapeVertex* vertices, uint32_t count);
    // Marks the cells within reach of the box.
    void markBox(const engine::Rect& box);

    // The marked cells as disjoint rectangles (clipped to the screen): runs
    // along each row, a run joined with the same run of the row below.
    std::vector<engine::Rect> rectangles() const;
    bool anyMarked() const;

private:
    void markTriangle(engine::Point a, engine::Point b, engine::Point c);
    // The range of cell indices a span of points touches, clamped to the grid;
    // false when the span misses the grid.
    bool cellRange(float from, float to, int count, int& first, int& last) const;

    engine::Size screen_;
    float cell_;
    float reach_;
    int columns_;
    int rows_;
    std::vector<uint8_t> marked_;
};

// Draws `sprite` (drawn by `holder` as its visit would: the holder's
// transform, then the sprite's; the holder may be the sprite) only inside
// `boxes`, points of `fullSize`, with each edge on the pixel nearest to it as
// drawInBoxes with BoxEdges::Nearest puts it: the same pixels, each drawn
// once, in one draw of a quad per box where drawInBoxes draws the whole
// quad once per box under a scissor (on a software rasteriser every draw
// has a fixed cost, and the glow's cells come to a hundred rectangles).
// For a sprite that covers the current target exactly, unturned, as the
// glow's pass targets and its scaled-up composite do.
void drawCoveringSpriteInBoxes(engine::Node& holder, engine::Sprite& sprite, const std::vector<engine::Rect>& boxes,
                               const engine::Size& fullSize);

}  // namespace game
