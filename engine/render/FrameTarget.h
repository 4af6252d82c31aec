#pragma once
// FrameTarget stands in for the window's framebuffer while part of a frame is
// drawn, and is copied into it once at the end. On Mesa's software
// rasteriser the window's framebuffer is stored the other way up from the
// render targets, so each glBlitFramebuffer into the window is a drawn
// full-size pass, where between two render targets it is a memory copy: a
// frame that copies several pictures into the window (a picture laid over
// the whole frame, then its changed boxes) pays a pass for each. Drawn into
// this target, those copies are memory copies, and the one copy into the
// window the only pass. The pixels are the same either way, to a level: the
// target starts as the window stands when it is bound (cleared with the
// clear colour, which the caller vouches for), has the window's size and
// 8-bit RGBA, and is copied texel for pixel; only blending into it may round
// a level apart from blending into the window's own (BGRA) buffer (the
// designer: 5 pixels of a frame). Kept RGBA as the render targets are: their
// copies into it then stay memory copies; or, asked at begin, kept the
// window's way, for pictures kept that way too (WindowWayStorage.h).
//
// Main thread, with the GL context current; the GL objects go with it.

#include <cstdint>

namespace engine {

// On (the default): callers that may draw through a FrameTarget do; off:
// everything goes straight to the window as before.
// TESSARY_FRAME_COPIED_ONCE=0 turns it off for the process.
extern bool frameCopiedOnce;

class FrameTarget {
public:
    FrameTarget() = default;
    ~FrameTarget();
    FrameTarget(const FrameTarget&) = delete;
    FrameTarget& operator=(const FrameTarget&) = delete;

    // Binds the target (made, or made again at a new size or way, for the
    // bound viewport's size at origin 0, 0) in place of the bound framebuffer
    // and clears it with the clear colour. False, with the binding unchanged,
    // when the viewport does not start at the origin or a scissor test is on,
    // or the target cannot be made. With `windowWay` it is kept the window's
    // way where the driver can (WindowWayStorage.h): for a caller whose
    // pictures copied into it are kept that way too, every copy then a
    // memory copy, the one into the window as well.
    bool begin(bool windowWay = false);
    // Copies the target into the framebuffer bound at begin and binds that
    // again.
    void end();

private:
    void release();

    uint32_t framebuffer_ = 0;
    uint32_t texture_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool windowWay_ = false;
    uint32_t window_ = 0;
    bool began_ = false;
};

}  // namespace engine
