/*
 * Keeps a picture in storage that matches the bound framebuffer and copies it there. A frame calls
 * fitsBound first, redraws the picture if it is stale, marks it drawn, and then copies.
 */
#include "game/hud/CopiedBackdrop.h"

#include <GL/glew.h>

#include "engine/render/RenderTexture.h"

namespace game {

CopiedBackdrop::CopiedBackdrop() = default;
CopiedBackdrop::~CopiedBackdrop() = default;

bool CopiedBackdrop::fitsBound(int width, int height) {
    GLint bound = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    if (width <= 0 || height <= 0 || viewport[0] != 0 || viewport[1] != 0 || viewport[2] != width ||
        viewport[3] != height) {
        return false;
    }
    // The window is framebuffer 0; everything else is a render target.
    const bool windowWay = bound == 0;
    if (target_ && width_ == width && height_ == height && windowWay_ == windowWay) {
        return true;
    }
    target_.reset();
    target_ = windowWay ? engine::RenderTexture::createWindowWay(width, height)
                        : engine::RenderTexture::createWithSize(width, height);
    width_ = width;
    height_ = height;
    windowWay_ = windowWay;
    // New storage holds no picture yet, so it must be drawn before the next copy, even if the old
    // one was up to date.
    stale_ = true;
    return static_cast<bool>(target_);
}

void CopiedBackdrop::copyIntoBound() const {
    if (!target_) {
        return;
    }
    // Only the read binding is changed and put back; the draw binding is the copy's destination
    // and stays as the caller left it.
    GLint read = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target_->getFramebuffer());
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(read));
}

}  // namespace game
