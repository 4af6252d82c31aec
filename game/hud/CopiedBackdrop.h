#pragma once
// CopiedBackdrop holds a whole-screen picture that stands for several frames
// (the battle's clouds between steps of their clock) and copies it into the
// framebuffer bound at each frame with glBlitFramebuffer. On the software
// rasteriser a copy between two framebuffers stored alike (same size, same
// way up, same channel order) is a memory copy, where drawing the picture is
// a full-screen pass: so the picture is kept in storage like the bound
// framebuffer's (the window's way for the window, RGBA bottom row first for
// a render target) and made again when the bound one changes kind or size.
// The copy is texel for pixel, so what is shown is the kept picture to the
// bit.
//
// Main thread, with the GL context current.

#include <cstdint>

#include "engine/base/RefPtr.h"

namespace engine {
class RenderTexture;
}

namespace game {

class CopiedBackdrop {
public:
    CopiedBackdrop();
    ~CopiedBackdrop();
    CopiedBackdrop(const CopiedBackdrop&) = delete;
    CopiedBackdrop& operator=(const CopiedBackdrop&) = delete;

    // Whether the picture can be copied into the framebuffer bound now,
    // whose viewport must cover `width` x `height` from its corner; makes
    // the picture (stale) when the framebuffer is of another kind or size.
    bool fitsBound(int width, int height);
    // Whether the picture must be drawn again before it is copied.
    bool stale() const { return stale_; }
    void markStale() { stale_ = true; }
    // The picture's target, to draw it into (begin and end its capture);
    // null before fitsBound made it.
    engine::RenderTexture* target() const { return target_.get(); }
    // Drawn: no longer stale.
    void markDrawn() { stale_ = false; }
    // Copies the picture into the bound framebuffer, texel for pixel.
    void copyIntoBound() const;

private:
    engine::RefPtr<engine::RenderTexture> target_;
    int width_ = 0;
    int height_ = 0;
    bool windowWay_ = false;
    bool stale_ = true;
};

}  // namespace game
