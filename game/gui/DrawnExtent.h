#pragma once
// Where a node and its visible descendants draw when visited: the box a layer
// needs to clear and show of a texture they were drawn into. The extent is
// known for the nodes whose drawing the engine lays out from their own
// geometry: sprites (their quad), draw nodes (their vertices), coloured
// layers (their size), render textures (their sprite), batches and plain
// nodes (their children). Anything else that draws (particles, character
// atlases, scenes) is taken to draw anywhere. A plain sprite faded to
// nothing adds no box of its own (its children still do). Of the game's own nodes that
// draw in a draw() of their own, the gas clouds and the battle's
// manipulation layer are never in an interface layer, and the designer's
// panels (its glow) say where they draw through OwnDrawnBox; a new such
// class drawn in an interface layer must do the same. Main thread only.

#include <vector>

#include "engine/base/Geometry.h"

namespace engine {
class Node;
}

namespace game {

class PictureKey;

// A node that draws in a draw() of its own says where, and may say what.
class OwnDrawnBox {
public:
    virtual ~OwnDrawnBox() = default;
    // The box its own draw() covers in the node's space (empty: nothing);
    // false when it may draw anywhere.
    virtual bool ownDrawnBox(engine::Rect& box) const = 0;
    // Adds to `key` what its own draw() draws now (PictureKey.h); false,
    // the default, when that cannot be told: the key then tells nothing.
    virtual bool addOwnDrawing(PictureKey& key) const {
        (void)key;
        return false;
    }
};

// A node class whose visit is its children's, through its transform and in
// their order, with no draw() or visit() of its own (a node holding panels):
// an interface layer's repaint may count it as its children, as it counts a
// plain node (TexturedLayer).
class DrawsOnlyItsChildren {
public:
    virtual ~DrawsOnlyItsChildren() = default;
};

// Adds to `box` (`any`: whether it holds anything yet) the box, carried by
// `toSpace` (the node's own space into the box's), of what the node and its
// visible descendants draw. False when some of it draws where its node
// cannot tell; the box is then of no use.
bool addDrawnExtent(engine::Node& node, const engine::AffineTransform& toSpace, engine::Rect& box, bool& any);

// The same extent as boxes apart: a node that draws nothing of its own (a
// plain node, a menu, a layer) gives its children's boxes one by one when
// together they cover less than half of the box holding them all (buttons
// in opposite corners of the screen), else that one box; any other node
// gives its one box. The boxes may overlap. False as addDrawnExtent.
bool addDrawnBoxes(engine::Node& node, const engine::AffineTransform& toSpace, std::vector<engine::Rect>& boxes);

}  // namespace game
