#pragma once
// What a picture drawn from retained nodes depends on, as bytes. Two keys
// that compare equal mean the nodes would draw the same pixels into the same
// target again, so a picture drawn from them can be kept until the key
// changes: the designer keeps its drawn layers this way until an edit, a
// zoom, a pan or a fade changes them, an interface layer its blur mask while
// its panels stand, and a layer kept while still (TexturedLayer) its whole
// picture.
//
// For each node of a subtree the key holds: the node itself (its address and
// type), its visibility (a hidden node adds nothing more), z, transform,
// content size and program; a displayed colour and opacity; a blend; a
// texture (by its GL name); for a sprite its rectangle, offset, flips and
// rotation; for a render texture how many captures went into it and the
// sprite that shows it; for a draw node its blend mode and every byte of its
// vertices; then its children in their drawing order.
//
// That tells everything the engine's sprites, batches and their labels,
// render textures, draw nodes, coloured layers and plain nodes (which draw
// nothing of their own) draw. A node drawing from state of its own cannot be
// told: a particle system, a character atlas, an interface layer (drawn
// through a texture of its own), a scene, or one of the game's nodes with a
// draw() of its own (which say so by being an OwnDrawnBox, see
// DrawnExtent.h) unless it adds what that draws itself (addOwnDrawing: the
// designer's panels, whose glow is a kept picture). A key holding one that
// cannot be told tells nothing: it equals no key, itself included, so a
// picture keyed by it is drawn again every time.
//
// Assumed: a program draws the same with the same uniforms each frame (a
// program animated by its uniforms is not told), and a texture holds the
// same pixels while its name stands (a picture redrawn into the same
// texture is not told, except a render texture's, through its captures).
// Main thread only.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {
class DrawNode;
class Node;
}  // namespace engine

namespace game {

// On (the default): a node drawing in a draw() of its own is told by what it
// adds itself (OwnDrawnBox::addOwnDrawing); off: never (the older way).
extern bool ownDrawingTold;

class PictureKey {
public:
    void clear() {
        bytes_.clear();
        tellsAll_ = true;
    }
    // The node's vertices, as appended since its last clearShapes.
    void addVertices(const engine::DrawNode& node);
    // The node and its descendants as above; false (and the key then tells
    // nothing) when one of them draws from state of its own.
    bool addNode(engine::Node& node);
    void addNumber(float value);
    void addWord(uint64_t value);
    void addAddress(const void* address);

    // Whether every node added could be told (see above).
    bool tellsAll() const { return tellsAll_; }

    bool operator==(const PictureKey& other) const {
        return tellsAll_ && other.tellsAll_ && bytes_ == other.bytes_;
    }

private:
    void addBytes(const void* data, std::size_t size);
    // Makes the key tell nothing; false.
    bool untold();

    std::vector<unsigned char> bytes_;
    bool tellsAll_ = true;
};

}  // namespace game
