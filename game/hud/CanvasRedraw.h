#pragma once
// How the HUD redraws its shape canvases (render textures of the screen's
// size holding a few rings, circles or fills, each shown through a clip
// node) on a shown frame. The canvas is cleared only in the 32-point cells
// its shapes covered at the last redraw and cover now (what lies outside
// them is clear already), and shown only in the cells its shapes cover: a
// full-screen clear and show would cost a screen's pixels for a ring or an
// orbit's thin line. A canvas that was left empty and gets no shape is not
// touched at all. What a canvas holds before its first redraw is not known:
// that redraw clears it whole. hudCanvasesClearedWhole brings back the whole
// clear at every redraw and one box round all the shapes.
//
// The shapes are in screen points (the canvas has the screen's size and is
// drawn one to one). Main thread only, with the GL context current.

#include <functional>
#include <initializer_list>
#include <vector>

#include "game/hud/EffectTargets.h"

namespace engine {
class DrawNode;
class RenderTexture;
}  // namespace engine

namespace game {

// On: every redraw clears the whole canvas and shows it in one box (the
// older way); off: cleared and shown in the shapes' cells (the default).
extern bool hudCanvasesClearedWhole;

class CanvasRedraw {
public:
    static constexpr float cell = 32.0f;

    // Clears what needs clearing, runs `draw` into the canvas (with none,
    // visits each node) and clips `clip` (may be null) to the cells of the
    // nodes' shapes.
    void redraw(engine::RenderTexture& canvas, BoxClipNode* clip, std::initializer_list<engine::DrawNode*> nodes,
                const std::function<void()>& draw = {});
    // Whether the last redraw captured into the canvas (false: it was empty
    // and stayed so).
    bool capturedLastRedraw() const { return captured_; }
    // The boxes (screen points) the last redraw cleared; empty when it
    // cleared the whole canvas or did not capture.
    const std::vector<ScreenBox>& clearedBoxes() const { return cleared_; }

private:
    // Whether the canvas is known to be clear outside drawnParts_.
    bool known_ = false;
    std::vector<ScreenBox> drawnParts_;
    bool captured_ = false;
    std::vector<ScreenBox> cleared_;
};

}  // namespace game
