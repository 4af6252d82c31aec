#pragma once
// The GUI blur's boxes: where on the layer its panels lie, so that the blur
// passes and the blurred backdrop cost what the panels cover rather than the
// whole screen. A box is an axis-aligned rectangle in the layer's points.
// Main thread only; the scissor helper needs the GL context current.

#include <functional>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {
class Node;
}

namespace game {

// The box of what `node` and its visible children draw, carried by
// `toLayer` (the node's own space into the layer's): the union of the
// content rectangles of the node and of every visible descendant. A node
// without size adds its origin. `skip` (may be null) is left out with its
// children. A menu draws only its items; its own size (the screen's, unless
// set) counts only with `menuSizes` on.
engine::Rect drawnBox(engine::Node& node, const engine::AffineTransform& toLayer, const engine::Node* skip,
                      bool menuSizes = true);

// The boxes joined until no two of them, each grown by `gap` on every side,
// overlap; the result is sorted by x, then y. Empty boxes are dropped.
std::vector<engine::Rect> joinedBoxes(std::vector<engine::Rect> boxes, float gap);

// The union of the boxes, each clipped to `within` and its edges moved
// outwards to multiples of `grid`, cut into boxes that do not overlap: rows
// of equal spans, a span carried on upwards while the next row has it too.
// The result covers what the boxes cover and nothing more (to the grid), so
// a blending pass drawn in each of them meets every pixel at most once, and
// two boxes far apart are not bridged by the space between them. Sorted by
// y, then x; empty boxes are dropped.
std::vector<engine::Rect> disjointBoxes(const std::vector<engine::Rect>& boxes, const engine::Rect& within,
                                        float grid);

// Whether the box covers no area (a side of zero or less).
bool isEmptyBox(const engine::Rect& box);

// The smallest box holding both.
engine::Rect unionBox(const engine::Rect& a, const engine::Rect& b);

// Where the two boxes overlap; an empty box when they only touch or miss.
engine::Rect commonBox(const engine::Rect& a, const engine::Rect& b);

// Whether `box` overlaps any of `boxes` (touching is not overlapping).
bool meetsAnyBox(const engine::Rect& box, const std::vector<engine::Rect>& boxes);

// `box` grown by `by` on every side.
engine::Rect grownBox(const engine::Rect& box, float by);

// How drawInBoxes turns a box's edges into whole pixels: outwards (a box
// never loses a pixel it touches), or to the nearest pixel, so that boxes
// sharing an edge share it in pixels too and a blending pass meets each
// pixel at most once.
enum class BoxEdges { Outward, Nearest };

// Runs `draw` once per box with the scissor test cut to it, the boxes given
// in points of a target `fullSize` points large (so the same boxes serve a
// target of any resolution: they are taken as fractions of the current
// viewport, their edges rounded as `edges` says). Boxes off the viewport are
// skipped. Under a scissor test already on (a picture drawn again in boxes,
// its children each clipped to them) each box is narrowed to its rectangle,
// and boxes outside it are skipped: nothing lands outside either. The
// scissor test's state and rectangle are put back afterwards.
void drawInBoxes(const std::vector<engine::Rect>& boxes, const engine::Size& fullSize,
                 const std::function<void()>& draw, BoxEdges edges = BoxEdges::Outward);

}  // namespace game
