#pragma once
// Pieces the galaxy map's own panels share: the corner strokes of a frame
// with two cut corners (top left, bottom right), and the glowing warp frame
// behind a deploy or end-turn button ("warp_button_frame.png" at 0.8, drawn
// with the warp symbol program). Main thread only, inside the GL context.

#include <vector>

#include "engine/base/Geometry.h"
#include "game/gui/GuiWindow.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

namespace game {

class GuiButton;
class GuiMenu;

// Strokes along the two cut corners of a width x height frame.
std::vector<WindowDecorLine> cutCornerDecor(float width, float height, float corner);

// The panel frame of a width x height panel with those two corners cut and
// stroked (createPanelFrame's outline and decor). Autoreleased, not added;
// null when it cannot be rendered.
GuiWindow* createCutCornerFrame(float width, float height, float corner);

// The warp frame centred on `at` in `parent` (under the button, z 1).
engine::Sprite* addWarpFrame(engine::Node* parent, engine::Point at);

// The deploy button (50 x 50, the attack symbol, tooltip "deploy fleet to
// star system") with its warp frame, centred on `at`, added to the menu.
// Null when the button cannot be built.
GuiButton* addDeployButton(GuiMenu* menu, engine::Node* parent, int tag, engine::Point at);

}  // namespace game
