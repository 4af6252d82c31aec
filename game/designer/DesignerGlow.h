#pragma once
// The ship designer's glow: the hull outline, the shield arcs, the power
// lines and the build area's frame drawn at half the screen's size and
// blurred in two passes, "BlurGlow_horz.fsh" then "BlurGlow_vert_builder.fsh"
// (uniform "pixel_size"), so thick lines get a soft light around them. The
// designer fills a Frame with what to draw (screen points) every frame,
// calls render, and then draw() over its grid: the blurred light, scaled back
// to the screen's size about the screen's centre, added to what lies beneath.
//
// Kept (designerGlowKept, the default): the passes run only in a frame that
// is shown and only when the lines differ from the ones last blurred, the
// vertical one over the box the light can reach (the lines' box grown by the
// blur's reach) into a screen-size target of its own; draw() adds that
// target over the box. Otherwise the passes run every frame and the vertical
// one runs as the picture is drawn, over the whole screen. The two ways give
// the same picture.
//
// Holds its render targets, programs and draw node (retained, drawn by
// hand). Main thread only, with the GL context current.

#include <memory>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Types.h"
#include "game/gui/PictureKey.h"

namespace engine {
class DrawNode;
class GLProgram;
class RenderTexture;
class Sprite;
}  // namespace engine

namespace game {

// See above; tests switch it off to compare.
extern bool designerGlowKept;

class DesignerGlow {
public:
    struct Frame {
        // The hull's screen points (a segment for two, a closed line for more).
        std::vector<engine::Point> hull;
        engine::RgbaColorF hullColor{1.0f, 1.0f, 1.0f, 1.0f};
        // 1, falling to 0 while the design is erased.
        float fade = 1.0f;
        float zoom = 0.25f;
        // Each shield generator's arc, when the shield display is on.
        std::vector<std::vector<engine::Point>> shieldArcs;
        // The power lines as far as they have grown.
        std::vector<std::vector<engine::Point>> powerLines;
        engine::RgbaColorF lineColor{1.0f, 1.0f, 1.0f, 1.0f};
        // The build area's frame.
        std::vector<engine::Point> buildAreaFrame;
        // The ring about a part held over the grid (radius 0: none).
        engine::Point ringCentre;
        float ringRadius = 0.0f;
    };

    // Null (logged) when a render target or a program cannot be made.
    static std::unique_ptr<DesignerGlow> create(engine::Size screen);
    ~DesignerGlow();
    DesignerGlow(const DesignerGlow&) = delete;
    DesignerGlow& operator=(const DesignerGlow&) = delete;

    void render(const Frame& frame);
    // The blurred glow added over the current target.
    void draw();

    // The sprite draw() shows.
    engine::Sprite* glowSprite() const;
    // Where draw() adds light while kept (screen points; empty: nowhere).
    const engine::Rect& lightBox() const { return lightBox_; }
    // How many times the lines have been blurred.
    uint32_t blurCount() const { return blurCount_; }
    // Adds what draw() draws now to `key`: while kept, the kept picture
    // (how many blurs made it, its box and its sprite); false when not kept,
    // the picture then changing with every frame's passes.
    bool addDrawing(PictureKey& key) const;
    engine::DrawNode* drawNode() const { return drawNode_; }
    engine::GLProgram* horizontalProgram() const { return horizontal_; }
    engine::GLProgram* verticalProgram() const { return vertical_; }

private:
    explicit DesignerGlow(engine::Size screen);
    bool init();

    engine::Size screen_;
    engine::RenderTexture* first_ = nullptr;
    engine::RenderTexture* second_ = nullptr;
    // While kept: the vertical pass's result, at the screen's size.
    engine::RenderTexture* blurred_ = nullptr;
    engine::GLProgram* horizontal_ = nullptr;
    engine::GLProgram* vertical_ = nullptr;
    engine::DrawNode* drawNode_ = nullptr;
    // The lines of the kept picture, and its box.
    PictureKey blurredKey_;
    bool hasBlurred_ = false;
    engine::Rect lightBox_;
    uint32_t blurCount_ = 0;
};

}  // namespace game
