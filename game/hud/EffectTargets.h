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

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

namespace engine {
class DrawNode;
class GLProgram;
class RenderTexture;
class Sprite;
class SpriteBatchNode;
}  // namespace engine

namespace game {

class BoxClipNode;
class ScreenCells;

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

// Draws a target into the current capture at `centre` with scale `scale`
// (1: texel for texel), then puts back where and how large it was (its
// sprite draws with the target's program).
void drawTargetAt(engine::RenderTexture* target, const engine::Point& centre, float scale = 1.0f);

// How far (screen points) a blur of two passes spreads its source: each pass
// reaches `taps` taps of `spacing` texels (and one more by linear filtering)
// of a target at `scale`; the shown target's upscaling adds one texel more.
constexpr float blurReach(float taps, float spacing, float scale) {
    return (2.0f * (taps * spacing + 1.0f) + 1.0f) * scale;
}

// For tests: every effect box covers the whole screen (ScreenBox::onScreen),
// so the passes run everywhere, as they would without boxes.
extern bool effectBoxesCoverScreen;
// The exhaust trails' and the light trails' blurs run, and their shown
// targets show, over one box around all their shapes rather than in the
// cells of a grid the shapes touch (read at each frame's passes).
extern bool trailsInOneBox;

// Where an effect's light may lie on screen, in points: the box of what a
// pass draws, grown by how far its blurs reach. Empty until something is
// added; the effects clip their passes and their shown targets to it, so
// that a pass costs what it covers rather than the whole screen.
class ScreenBox {
public:
    bool isEmpty() const { return !(any_ && x1_ > x0_ && y1_ > y0_); }
    // Grows the box to hold the square of half-side `margin` about `at`.
    void add(const engine::Point& at, float margin = 0.0f);
    void add(const ScreenBox& other);
    // The box grown by `by` on every side (an empty box stays empty).
    ScreenBox grown(float by) const;
    // The part of the box on a screen of `screen` (empty when none is; the
    // whole screen with effectBoxesCoverScreen).
    ScreenBox onScreen(const engine::Size& screen) const;
    // The box as fractions (x0, y0, x1, y1) of `screen`, for BoxClipNode.
    void clip(BoxClipNode* node, const engine::Size& screen) const;
    float x0() const { return x0_; }
    float y0() const { return y0_; }
    float x1() const { return x1_; }
    float y1() const { return y1_; }

private:
    float x0_ = 0.0f;
    float y0_ = 0.0f;
    float x1_ = 0.0f;
    float y1_ = 0.0f;
    bool any_ = false;
};

// The box of a draw node's shapes in its own coordinates (the antialiased
// rims are in the vertices); the effects' draw nodes hold screen points.
ScreenBox drawNodeBox(const engine::DrawNode& node);
// Marks in `cells` where the draw node's triangles lie, grown by `reach`
// (a few neighbouring triangles, one shape's, marked together).
void markDrawNodeCells(const engine::DrawNode& node, float reach, ScreenCells& cells);
// A trail blur's parts within `box`: the cells (of `cell` points over the
// screen, made in `cells` when first asked) that the draw node's triangles
// and the `more` boxes, grown by `reach`, touch. None (the whole box) for an
// empty box, with trailsInOneBox or with effectBoxesCoverScreen.
std::vector<ScreenBox> trailCellParts(std::unique_ptr<ScreenCells>& cells, float cell, const engine::DrawNode& node,
                                      float reach, const ScreenBox& box, const std::vector<ScreenBox>& more = {});

// Clears `into` (a screen target of `scale`) and draws `from` (as large)
// into it through its program, only inside `box`; nothing is drawn for an
// empty box, and nothing happens when `into` is null.
void boxedPass(engine::RenderTexture* into, engine::RenderTexture* from, const ScreenBox& box, float scale);
// The same from a target of another size: `from`, a screen target of
// `fromScale`, drawn scaled to cover `into`, a screen target of `intoScale`
// (a smaller `into` reads `from` averaged down by its linear filtering).
void boxedPass(engine::RenderTexture* into, float intoScale, engine::RenderTexture* from, float fromScale,
               const ScreenBox& box);
// The same drawn only where `box` meets each of `parts` (boxes that overlap
// none of the others, their edges on whole texels of `into`); with no parts
// inside the whole box.
void boxedPass(engine::RenderTexture* into, float intoScale, engine::RenderTexture* from, float fromScale,
               const ScreenBox& box, const std::vector<ScreenBox>& parts);
// Where two boxes meet (empty when they do not).
ScreenBox meetingOf(const ScreenBox& a, const ScreenBox& b);

// The box on screen of a sheet's quads as the batch draws them where it
// stands (hidden sprites' quads, collapsed to a point, are left out), each
// quad cut to the screen grown by `reach`: a quad farther off lights no
// pixel of the screen through a blur of that reach, and one on the other
// side of the screen does not stretch the box over the space between. With
// `cells`, each quad so cut, grown by `reach`, is marked there too.
ScreenBox batchBox(engine::SpriteBatchNode& batch, const engine::Size& screen, float reach,
                   ScreenCells* cells = nullptr);

// While it lives, drawing into the current capture of a screen target of
// `scale` lands only inside `box` (rounded outwards to whole texels); the
// capture must have been cleared before. Nested in another scissor it
// leaves that one as it is.
class CaptureScissor {
public:
    CaptureScissor(const ScreenBox& box, float scale);
    ~CaptureScissor();
    CaptureScissor(const CaptureScissor&) = delete;
    CaptureScissor& operator=(const CaptureScissor&) = delete;

private:
    bool enabled_ = false;
};

// A node that draws its children only inside a box of the target it draws
// into, given as fractions (x0, y0, x1, y1) of the viewport and rounded
// outwards to whole pixels (the scissor test); with an empty box it draws
// nothing. Under a scissor test that is already on, the children draw
// unclipped. Given parts (boxes within the box, none overlapping another),
// the children are drawn once inside each part instead (a part's edges go
// to the nearest pixel: parts that meet share their edge). Autoreleased by
// create.
class BoxClipNode : public engine::Node {
public:
    static BoxClipNode* create();
    // The box, with no parts.
    void setBox(float x0, float y0, float x1, float y1);
    // One more part, as fractions like the box.
    void addPart(float x0, float y0, float x1, float y1);
    std::size_t partCount() const { return parts_.size() / 4; }
    // Four fractions a part, x0, y0, x1, y1.
    const std::vector<float>& parts() const { return parts_; }
    void visit() override;
    bool isBoxEmpty() const { return !(box_[2] > box_[0] && box_[3] > box_[1]); }
    // x0, y0, x1, y1.
    const float* box() const { return box_; }

private:
    // Draws the children with the scissor on the box of fractions of the
    // viewport (x, y, width, height), its edges rounded outwards or, with
    // `nearest`, to the nearest pixel.
    void visitInside(const float* box, const int* viewport, bool nearest);

    float box_[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // Four fractions a part.
    std::vector<float> parts_;
};

// Adds `child` to `parent` inside a new clip node (with an empty box until
// it is given one) at z `z`; returns the clip node, or null (`child` then
// added as it is) when none could be made or `child` is null.
BoxClipNode* addInClipNode(engine::Node& parent, engine::Node* child, int z = 0);

// Clips `clip` to `box` and draws inside each of `parts` only (boxes within
// it, none overlapping another, in screen points of `screen`); with no parts
// it is box.clip.
void clipInParts(BoxClipNode* clip, const ScreenBox& box, const std::vector<ScreenBox>& parts,
                 const engine::Size& screen);

// The box of what a draw node's triangles cover of a screen of `screen`
// (the node's coordinates being screen points): each triangle's box cut to
// the screen, so that the screen's part of a large ring is a band, not the
// whole screen.
ScreenBox drawNodeBoxOnScreen(const engine::DrawNode& node, const engine::Size& screen);

// Puts a new clip node (empty box) where `child` stands in its parent, at
// its z, and `child` into it; returns the clip node, or null (`child` left
// where it was) when `child` is null, has no parent or none could be made.
BoxClipNode* clipInPlace(engine::Node* child);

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
