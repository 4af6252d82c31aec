#pragma once
// What a picture drawn from retained nodes depends on, as bytes: the
// vertices of draw nodes, and the placement, colour, texture and blend of
// nodes and their visible children. Nodes giving equal keys draw the same
// pixels into the same target, so a picture drawn from them can be kept
// until the key changes; the designer keeps its drawn layers this way until
// an edit, a zoom, a pan or a fade changes them, and an interface layer its
// blur mask while its panels stand. A sprite's texture counts by its name:
// a picture redrawn into the same texture is not seen. Main thread only.

#include <cstdint>
#include <vector>

namespace engine {
class DrawNode;
class Node;
}  // namespace engine

namespace game {

class PictureKey {
public:
    void clear() { bytes_.clear(); }
    // The node's vertices, as appended since its last clearShapes.
    void addVertices(const engine::DrawNode& node);
    // The node's visibility, transform, content size, colour and opacity, a
    // sprite's texture, rectangle, flips, blend and program, a draw node's
    // vertices, then its visible children in their drawing order.
    void addNode(engine::Node& node);
    // Whether the key of the node tells everything the node and its visible
    // descendants draw: none is a render texture (its picture changes under
    // one texture), a particle system, a character atlas, an interface layer
    // (drawn through its texture), a scene
    // or a node drawing in a draw() of its own (which says so by being an
    // OwnDrawnBox, see DrawnExtent.h). A program's uniforms are not in the
    // key: a program animated by its uniforms is not told.
    static bool coversDrawing(engine::Node& node);
    void addNumber(float value);

    bool operator==(const PictureKey& other) const = default;

private:
    void addBytes(const void* data, std::size_t size);

    std::vector<unsigned char> bytes_;
};

}  // namespace game
