#pragma once
// AAScene is the base of the game's full screens (menu, battle, score, end):
// a scene that never draws its children straight to the window. Each frame
// renderScene draws them into a window-sized render target, and visit shows
// that target through a full-window shader: the shockwave distortion of up to
// maxShockwaves expanding rings that the explosion system feeds, or a plain
// copy when the settings ask to bypass it (and in any frame with no wave to
// show, which looks the same and costs far less). With "crt_effect" on, a second
// full-window pass adds a colour split towards the edges and moving scan lines.
// Children marked postProcessBypass are left out of the capture and drawn
// afterwards, on top and untouched, in the order of the children list.
//
// A scene whose target nobody else reads (setDrawnStraightWhenStill, off by
// default) skips the target in every frame that would only copy it: without
// the CRT pass and with no wave to move a pixel, the frame is cleared to the
// target's opaque black and the children are drawn straight into it, which
// gives the same pixels for a full-window pass less. Such a scene draws its
// frames with waves straight too (wavesOverStraightFrame, on by default): the
// children into the frame, then only the waves' box, grown by the farthest a
// wave moves a read, copied into the target and drawn back through the
// shockwave program inside the box; the same pixels for the copy of the
// rest of the window less. Only where the frame's viewport is the target's
// size, texel for pixel; elsewhere the target as before.
//
// A scene whose target stands opaque over the whole window and is shown as it
// stands (setShownByBlitWhenStill, off by default; the menus and the score
// screen, whose target is their panels' blur source) shows it, in a frame
// with no wave to move a pixel and no CRT pass, by a framebuffer blit instead
// of the copy program: the same pixels over a cleared frame, a memory copy in
// place of a full-window blended pass. With sceneShownByBlit off, or when the
// scene is moved, scaled, turned or tinted, clipped by a scissor, or drawn
// into a frame of another size or with samples, the copy program draws it.
// Such a scene's target is kept the window's way (engine::WindowWayStorage,
// with engine::targetsKeptWindowWay and where the driver can): its blit into
// the window is then a memory copy, not a drawn full-window pass. Whatever
// reads the target through a sprite sees the same picture; the shockwave
// program is told the rows' way.
//
// A bypass child that is an interface layer drawing an opaque picture of its
// own straight over the whole window (TexturedLayer::bottomCoversLayer: the
// designer's design), standing where it covers the window, hides the target
// in full: the target is then not shown at all (its frame left cleared), the
// same pixels for a full-window copy less; it is still drawn, for whoever
// reads it. sceneShownUnderCoveringLayer brings back the show.
// Such a layer copies its picture onto the frame, then its changed boxes
// over it: the bypass children are then drawn into a frame-size target and
// copied into the frame once (engine::FrameTarget, engine::frameCopiedOnce),
// the same pixels (to a level where blending rounds apart) for the window's
// dear copies made one. When that layer's texture is kept the window's way
// (the designer's, designerLayerKeptWindowWay), so is the frame target: its
// copy into the window is then a memory copy too.
//
// A target that holds nothing but its clear (setShownByBlitWhenStill, and
// the scene says so: targetHoldsOnlyItsClear; the menu scene's while the
// galaxy map draws the menu's clouds and stars under its own picture) is
// not copied onto the frame where it would be blitted: the frame is cleared
// to the target's opaque black in its place: the same pixels, the clear
// running on the rasteriser's threads where the copy held the main thread
// (sceneBareTargetCopied brings the copy back).
//
// Nothing but the bypass children shows until setShockwaveShader has made the
// targets; the creator calls it once, before the scene is shown. The name is
// the game's own: the scene does no anti-aliasing.
//
// Ownership: the scene holds one reference to each target and to each program
// it built (the targets' sprites hold the programs too). Main thread only,
// with the GL context current.

#include <functional>
#include <memory>

#include "engine/scene/Scene.h"

namespace engine {
class FrameTarget;
class GLProgram;
class RenderTexture;
}  // namespace engine

namespace game {

// On (the default): scenes that ask for it show their still target by a blit
// (see above); off: always through the copy program.
extern bool sceneShownByBlit;

// On: the target is shown under a bypass layer that covers the window too
// (the older way); off: not shown there (the default; see above).
extern bool sceneShownUnderCoveringLayer;

// On: a target holding only its clear is copied onto the frame like any
// other (the older way; TESSARY_BARE_TARGET_CLEARED=0); off: the frame is
// cleared in its place (the default; see above).
extern bool sceneBareTargetCopied;

// Whether a scene drawn straight when still draws its wave frames straight
// too (see above); off: through its target, as before.
extern bool wavesOverStraightFrame;

class AAScene : public engine::Scene {
public:
    static constexpr int maxShockwaves = 10;
    // How far (pixels) a wave may move a pixel's read: its strength at most,
    // one more for the linear filtering.
    static constexpr int waveReadReach = 101;

    // The shader texts the programs are built from (the engine adds its
    // version line and built-in uniform header).
    static const char* const vertexShaderSource;
    static const char* const copyShaderSource;
    static const char* const shockwaveShaderSource;
    static const char* const crtShaderSource;

    AAScene();
    ~AAScene() override;

    static AAScene* create();

    // The plain node init: the scene keeps a content size of zero.
    bool init() override;
    void visit() override;
    // Draws the children, less the bypass ones, into the scene target.
    virtual void renderScene();
    // Draws the scene target through its program (and the CRT pass) where
    // the scene shows; visit calls it after renderScene.
    void showSceneTarget();

    // Builds the scene target with the shockwave program (enable decides
    // whether it distorts) or, with "bypass_scene_shader", the plain copy;
    // and with "crt_effect" the CRT target. A second call keeps the targets.
    void setShockwaveShader(bool enable);

    // Makes the scene target again (once there is one), kept the way
    // engine::targetsKeptWindowWay now asks; blank until the next frame
    // draws it, and never at the old one's address.
    void remakeSceneTarget();

    // For a scene whose target only feeds its own window pass (see above).
    void setDrawnStraightWhenStill(bool on) { drawnStraightWhenStill_ = on; }
    // Whether a visit now would draw the children straight into the frame.
    bool drawsStraight() const;
    // For a scene whose still target may be shown by a blit (see above).
    void setShownByBlitWhenStill(bool on) { shownByBlitWhenStill_ = on; }
    // Whether the last showSceneTarget showed the target by a blit (or, a
    // bare target, by the clear in its place).
    bool blittedLastShow() const { return blittedLastShow_; }
    // Whether the last show cleared the frame in place of a bare target's
    // copy (see above).
    bool clearedForBareTargetLastShow() const { return clearedForBareTarget_; }
    // Whether the target holds nothing but its opaque black clear now, as
    // the scene last drew it; false here.
    virtual bool targetHoldsOnlyItsClear() { return false; }
    // Whether the last visit left the target unshown under a covering layer.
    bool hidUnderLayerLastVisit() const { return hidUnderLayer_; }
    // Whether the last visit drew its bypass children through the frame
    // target (see above).
    bool copiedFrameOnceLastVisit() const { return copiedFrameOnce_; }

    // Whether a visit now would draw the children straight into the frame
    // and the waves over their box of it (the bound viewport the target's
    // size).
    bool drawsWavesOverFrame() const;
    // After the children were drawn straight into the frame: the waves' box
    // of it copied into the scene target, grown by waveReadReach, and drawn
    // back through the shockwave program inside the box; visit calls it when
    // drawsWavesOverFrame says so.
    void showWavesOverFrame();
    // How a straight frame starts: the bound frame cleared to opaque black
    // (the clear colour and scissor test are put back).
    static void clearFrameAsTarget();

    engine::RenderTexture* getSceneTarget() const { return sceneTarget_; }
    // Whether `child` is the one visible child drawn into the scene target
    // (every other one bypasses it or is hidden).
    bool targetHoldsOnly(const engine::Node* child);
    engine::RenderTexture* getCrtTarget() const { return crtTarget_; }
    // The program the explosion system sets the shockwave uniforms on.
    engine::GLProgram* getSceneProgram() const { return sceneProgram_; }
    engine::GLProgram* getCrtProgram() const { return crtProgram_; }

private:
    engine::RenderTexture* makeSceneTarget() const;
    // Whether a bypass layer hides the target in full (see above).
    bool coveredByBypassLayer();
    // Whether a bypass layer's texture is kept the window's way: the frame
    // target then is too.
    bool coveringLayerKeptWindowWay() const;
    enum class WaveArea { None, Part, Whole };
    // The children, less the bypass ones, into whatever is bound.
    void drawCapturedChildren();
    // What the scene program's waves may move this frame, by its own
    // uniforms; for Part, `bounds` gets the box (x0, y0, x1, y1) as fractions
    // of the screen.
    WaveArea shockwaveArea(float bounds[4]) const;
    // Runs `draw` (which draws the scene target's sprite) through the
    // shockwave program where waves may move pixels and through the plain
    // copy elsewhere.
    void drawSceneTarget(const std::function<void()>& draw);
    // Copies the scene target onto the bound frame when the scene shows it
    // as it stands there (see above); false, and nothing drawn, otherwise.
    bool blitSceneTarget();

    engine::RenderTexture* sceneTarget_ = nullptr;
    engine::RenderTexture* crtTarget_ = nullptr;
    engine::GLProgram* sceneProgram_ = nullptr;
    // The plain copy the scene target shows when no wave distorts it (only
    // beside the shockwave program).
    engine::GLProgram* stillProgram_ = nullptr;
    engine::GLProgram* crtProgram_ = nullptr;
    bool drawnStraightWhenStill_ = false;
    bool shownByBlitWhenStill_ = false;
    bool blittedLastShow_ = false;
    bool clearedForBareTarget_ = false;
    bool hidUnderLayer_ = false;
    bool copiedFrameOnce_ = false;
    // Made on the first frame that uses it.
    std::unique_ptr<engine::FrameTarget> frameTarget_;
};

}  // namespace game
