#pragma once
// What a node and its descendants draw, written down as the properties their
// drawing is laid out from: for each node its place in the tree, type,
// visibility, z, transform, size and program; for a sprite its texture,
// rectangle, offset, flips, blend and displayed colour; for a batch its
// texture and blend; for a render texture how many captures went into it
// and its sprite; for a draw node its vertices; for anything with a
// displayed colour that colour. Two records that compare equal mean the
// subtree would draw the same pixels again, for the nodes whose drawing the
// engine lays out from those alone (sprites, batches and their labels,
// render textures, draw nodes, coloured layers and plain nodes, which draw
// nothing of their own: the same convention as DrawnExtent.h). A node that
// draws from state of its own (particles, character atlases, scenes, the
// game's nodes with a draw() of their own, which say so through
// OwnDrawnBox) cannot be written down. Programs are taken to draw the same
// with the same uniforms each frame, and a texture to hold the same pixels
// while its name stands (the pictures the interface draws into a render
// texture it then shows through a sprite of its own, a colour dot or the
// caret, are drawn once). Main thread only.

#include <cstdint>
#include <vector>

namespace engine {
class Node;
}

namespace game {

// Appends the node's and its descendants' record to `record`; false when
// some of it draws from state the record cannot hold (the record is then of
// no use).
bool recordDrawnState(engine::Node& node, std::vector<uint64_t>& record);

}  // namespace game
