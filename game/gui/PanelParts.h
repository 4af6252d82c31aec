#pragma once
// The pieces panels are built from, in the interface's one style: the
// notched panel frame with its corner strokes, the small boxes behind values
// and counters, icon buttons, glowing symbols, and the interface scale for
// small screens. Panels call these instead of repeating the style's colours,
// numbers and steps. Main thread only, with the GL context current (frames
// and buttons render their pictures at creation).

#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "game/gui/GuiWindow.h"

namespace engine {
class DrawNode;
class LabelBMFont;
class Node;
class Sprite;
}  // namespace engine

namespace game {

class GuiButton;

// A width x height rectangle, clockwise from (0, 0), with a notch 4 units deep
// and `notchLength` long in the middle of its left and right sides (12 points).
std::vector<engine::Point> notchedPanelOutline(float width, float height, float notchLength);

// The four corner strokes of a width x height panel, 28 units along each side.
std::vector<WindowDecorLine> cornerDecorLines(float width, float height);

// A panel's frame: the outline with the decor strokes in the interface cyan
// (stroke width 5, the light at the bottom left), filled with the panel fill,
// tagged GuiWindowFrameTag. It is placed so that the outline's (0, 0) falls
// on its parent's origin (the frame's own margin lies outside), so a panel
// lays its children out in outline coordinates. Autoreleased, not added; null
// when it cannot be rendered.
GuiWindow* createPanelFrame(std::vector<engine::Point> outline, const std::vector<WindowDecorLine>& decor,
                            float cornerArgument);

// A plain width x height box of the same colours (the frame behind a value,
// a counter or a caption), anchor (0.5, 0.5). Autoreleased, not added; null
// when it cannot be rendered.
GuiWindow* createValueBox(float width, float height);

// A standard button (kind 0, cyan outline, panel fill) with a glowing symbol
// of the image file, 0.8 of its shorter side. Autoreleased; null when the
// button cannot be rendered. A missing image leaves the button without one.
GuiButton* createIconButton(int tag, int width, int height, const std::string& imageFile);

// The close button of panels: 30 x 30 with the close symbol.
GuiButton* createCloseButton(int tag);

// A symbol drawn with the glowing white-symbol program, placed as createSprite
// does. A picture that cannot be loaded gives an empty sprite that draws
// nothing (and is logged).
engine::Sprite* createGlowSymbol(const std::string& imageFile, const engine::Point& anchor,
                                 const engine::Point& position, engine::Node* parent, int z, float scale);

// A light that runs along a circuit line: the glow dot ("reserach_glow_dot.png")
// tinted orange, added onto what lies beneath, anchored at its centre and
// invisible (opacity 0) until an animation shows it.
engine::Sprite* createCircuitMarker(engine::Node* parent);

// Samples the label's font picture with linear filtering, for labels that are
// scaled while they animate.
void smoothLabelFont(engine::LabelBMFont* label);

// The dark glass the pointer's tooltips and hover boxes stand on, so their
// text reads over whatever lies beneath: a rounded rectangle (corners of
// radius 8) reaching 8 units past `content` (in the draw node's space),
// filled with the tooltip glass. Clears the node first; returns the glass's
// box.
engine::Rect drawHoverGlass(engine::DrawNode* node, const engine::Rect& content);

// On screens below 900 units the interface is scaled down (hudScale above 0):
// the node takes that scale and records it as its blur scale. Nothing
// otherwise.
void applyHudScale(engine::Node* node);

}  // namespace game
