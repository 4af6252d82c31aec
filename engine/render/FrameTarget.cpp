/*
 * Diverts a frame's drawing into a texture of the viewport's size and then copies it to the
 * framebuffer that was bound before. begin builds the target when it is first needed or no longer
 * fits, and binds it; end does the copy and binds the former framebuffer again. Each successful
 * begin needs its end, as another begin is refused until then.
 */
#include "engine/render/FrameTarget.h"

#include <GL/glew.h>

#include "engine/base/EnvironmentSwitch.h"
#include "engine/base/Log.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/WindowWayStorage.h"

namespace engine {

// Read from the environment once, during static initialization; true unless switched off there.
bool frameCopiedOnce = !environmentSwitchedOff("TESSARY_FRAME_COPIED_ONCE");

FrameTarget::~FrameTarget() { release(); }

void FrameTarget::release() {
    if (framebuffer_ != 0) {
        glDeleteFramebuffers(1, &framebuffer_);
        framebuffer_ = 0;
    }
    if (texture_ != 0) {
        deleteTexture(texture_);
        texture_ = 0;
    }
    width_ = height_ = 0;
    windowWay_ = false;
}

bool FrameTarget::begin(bool windowWay) {
    if (began_) {
        return false;
    }
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    // end copies a rectangle starting at (0, 0), so an offset viewport would not match it, and a
    // scissor would confine the clear below to a part of the target.
    if (viewport[0] != 0 || viewport[1] != 0 || viewport[2] <= 0 || viewport[3] <= 0 ||
        glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE) {
        return false;
    }
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    // Settled before the comparison, so that a request for storage that is not available matches
    // an existing plain target instead of rebuilding it each time.
    windowWay = windowWay && windowWayStorageAvailable();
    if (framebuffer_ == 0 || width_ != viewport[2] || height_ != viewport[3] || windowWay_ != windowWay) {
        release();
        GLuint texture = 0;
        glGenTextures(1, &texture);
        texture_ = texture;
        bindTexture2D(texture_);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glGenFramebuffers(1, &framebuffer_);
        windowWay_ = windowWay && attachWindowWay(framebuffer_, texture_, viewport[2], viewport[3]);
        if (!windowWay_) {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, viewport[2], viewport[3], 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        if (!windowWay_) {
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
        }
        const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        // The caller's framebuffer is bound again before the status is judged, so a failed build
        // returns with the binding as it was found.
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
        if (status != GL_FRAMEBUFFER_COMPLETE) {
            logMessage("FRAME TARGET NOT MADE: FRAMEBUFFER STATUS 0x%x", status);
            // Zeroes the handles and the size, so the next begin builds afresh.
            release();
            return false;
        }
        width_ = viewport[2];
        height_ = viewport[3];
    }
    window_ = static_cast<uint32_t>(bound);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glClear(GL_COLOR_BUFFER_BIT);
    began_ = true;
    return true;
}

void FrameTarget::end() {
    if (!began_) {
        return;
    }
    began_ = false;
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    // A blit obeys the scissor of the draw framebuffer, so one left on by the frame would cut the
    // copy. It is turned on again afterwards if it was on.
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, window_);
    // Both rectangles have the same size, so each pixel is copied to its own place without
    // scaling.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, window_);
    if (scissor == GL_TRUE) {
        glEnable(GL_SCISSOR_TEST);
    }
}

}  // namespace engine
