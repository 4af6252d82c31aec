#pragma once
// What a picture drawn from retained nodes depends on, as bytes: the
// vertices of draw nodes, and the placement, colour, texture and blend of
// nodes and their visible children. Nodes giving equal keys draw the same
// pixels into the same target, so a picture drawn from them can be kept
// until the key changes; the designer keeps its drawn layers this way until
// an edit, a zoom, a pan or a fade changes them. Main thread only.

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
    // The node's visibility, transform, colour and opacity, a sprite's
    // texture, rectangle, flips, blend and program, then its visible
    // children in their drawing order.
    void addNode(engine::Node& node);
    void addNumber(float value);

    bool operator==(const PictureKey& other) const = default;

private:
    void addBytes(const void* data, std::size_t size);

    std::vector<unsigned char> bytes_;
};

}  // namespace game
