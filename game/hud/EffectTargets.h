#pragma once
// The off-screen passes the battle effects chain together: programs of
// "BlurGlow.vsh" with a fragment file of the effect, and render targets that
// cover the screen at a fraction of its size (a target of scale s is W/s x
// H/s points, anchored at its centre in the middle of the screen and scaled
// by s, so that drawing it fills the screen). What a target shows goes
// through the program on its sprite, both when it is drawn into the next
// target and when it is drawn on screen. Every layer of the effects builds
// its passes from these; W x H is the design size (the director's window in
// points). Main thread only, with the GL context current.

#include <string>

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

namespace engine {
class DrawNode;
class GLProgram;
class RenderTexture;
class Sprite;
}  // namespace engine

namespace game {

// The design size in whole points.
engine::Size effectScreenSize();

// The effect program of the fragment file (game/gui/EffectProgram.h),
// autoreleased; null (logged) when it does not build.
engine::GLProgram* effectPassProgram(const std::string& fragmentFile);

enum class TargetFiltering { Linear, Nearest };

// A target of (W / scale) x (H / scale) points (truncated), cleared once,
// placed to cover the screen, its sprite drawn through `program` (when not
// null); autoreleased, or null (logged) when it cannot be made.
engine::RenderTexture* createScreenTarget(float scale, engine::GLProgram* program, TargetFiltering filtering);

// A target that shows the last pass of a chain on screen. showPass runs the
// pass's program into it, once per texel of this target (W / scale x H /
// scale) rather than once per screen pixel as drawing the pass's own target
// at `scale` would; the target itself is drawn through the plain sprite
// program, its light added to what lies beneath (or, with `over`, laid over
// it as premultiplied colour). Autoreleased, or null (logged).
engine::RenderTexture* createShownTarget(float scale, bool over = false);

// Clears `shown` and draws `pass` into it at `centre` (through the pass's
// program); nothing when either is null.
void showPass(engine::RenderTexture* shown, engine::RenderTexture* pass, const engine::Point& centre);

// A draw node at the origin with the antialiased program (autoreleased).
engine::DrawNode* createEffectDrawNode();

// "pixel_size" of a blur program: one texel of a target of that many points.
void setPixelSize(engine::GLProgram* program, float points);

// Clears the target to transparent and draws the node into it (a null node
// only clears it).
void captureInto(engine::RenderTexture* target, engine::Node* node);

// Draws a target into the current capture at `centre` with scale 1, then
// puts back where and how large it was (its sprite draws with the target's
// program).
void drawTargetAt(engine::RenderTexture* target, const engine::Point& centre);

// A node that draws its children only inside a box of the target it draws
// into, given as fractions (x0, y0, x1, y1) of the viewport and rounded
// outwards to whole pixels (the scissor test); with an empty box it draws
// nothing. Under a scissor test that is already on, the children draw
// unclipped. Autoreleased by create.
class BoxClipNode : public engine::Node {
public:
    static BoxClipNode* create();
    void setBox(float x0, float y0, float x1, float y1);
    void visit() override;
    bool isBoxEmpty() const { return !(box_[2] > box_[0] && box_[3] > box_[1]); }

private:
    float box_[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

// The node's position, scale and anchor are put back when this goes.
class NodePlacement {
public:
    explicit NodePlacement(engine::Node* node);
    ~NodePlacement();
    NodePlacement(const NodePlacement&) = delete;
    NodePlacement& operator=(const NodePlacement&) = delete;

private:
    engine::Node* node_;
    engine::Point position_;
    engine::Point anchor_;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
};

}  // namespace game
