/*
 * Draws into a texture through a framebuffer object and reads the pixels back, with a projection
 * in which one unit is one pixel. A test makes a target, calls bind(), draws and then reads.
 * Reading works whichever framebuffer is bound, since the earlier binding is put back afterwards.
 * The projection and the matrix hook are engine-wide and stay until resetProjection().
 */
#include "support/OffscreenTarget.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cstring>

#include "engine/render/GLStateCache.h"
#include "engine/render/MatrixStack.h"
#include "engine/render/RenderHooks.h"
#include "engine/render/WindowWayStorage.h"

namespace testing_support {

OffscreenTarget::OffscreenTarget(int width, int height, Rows rows) : width_(width), height_(height) {
    glGenTextures(1, &texture_);
    engine::bindTexture2D(texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The texture has no mipmaps, and GL's default minifying filter would make it incomplete for
    // sampling.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenFramebuffers(1, &framebuffer_);
    // When the window's way of storage cannot be attached, control falls through to the plain
    // attachment, so the target is usable either way.
    if (rows == Rows::WindowWay && engine::attachWindowWay(framebuffer_, texture_, width, height)) {
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

OffscreenTarget::~OffscreenTarget() {
    glDeleteFramebuffers(1, &framebuffer_);
    engine::deleteTexture(texture_);
}

void OffscreenTarget::bind() {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, width_, height_);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

void OffscreenTarget::unbind() { glBindFramebuffer(GL_FRAMEBUFFER, 0); }

std::vector<Rgba8> OffscreenTarget::pixels() const {
    // Pixel (x, y) lands at index y * width_ + x: in a target 64 wide, (3, 2) is at 131. The read
    // relies on Rgba8 being four bytes in r, g, b, a order.
    std::vector<Rgba8> result(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, result.data());
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
    return result;
}

Rgba8 OffscreenTarget::pixel(int x, int y) const {
    // One pixel read back, not the whole target: tests look at hundreds of
    // pixels one by one.
    Rgba8 result;
    // GL leaves values read from outside the framebuffer undefined, so such a read fails the test
    // and returns transparent black.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        ADD_FAILURE() << "pixel (" << x << ", " << y << ") outside the " << width_ << " x " << height_ << " target";
        return result;
    }
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &result);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
    return result;
}

int OffscreenTarget::countLit() const {
    int lit = 0;
    for (const Rgba8& p : pixels()) {
        if (p.r || p.g || p.b || p.a) {
            ++lit;
        }
    }
    return lit;
}

void usePixelProjection(int width, int height) {
    engine::Matrix4 ortho;
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    std::memset(ortho.m, 0, sizeof ortho.m);
    // The matrix is column by column, with the translation in 12 and 13. For a width of 200, x =
    // 50 becomes 50 * 0.01 - 1 = -0.5.
    ortho.m[0] = 2.0f / w;
    ortho.m[5] = 2.0f / h;
    ortho.m[10] = -1.0f;
    ortho.m[12] = -1.0f;
    ortho.m[13] = -1.0f;
    ortho.m[15] = 1.0f;
    engine::setMatrixMode(engine::MatrixMode::Projection);
    engine::loadIdentityMatrix();
    engine::multiplyCurrentMatrix(ortho);
    // Model-view is left as the current mode, so a test's own transforms do not land in the
    // projection.
    engine::setMatrixMode(engine::MatrixMode::ModelView);
    engine::loadIdentityMatrix();
    // The stack tops are read at each call, so transforms made after this setup count too.
    engine::renderHooks().readMatrixTops = [](float projection[16], float modelView[16]) {
        const engine::Matrix4 p = engine::matrixStackTop(engine::MatrixMode::Projection);
        const engine::Matrix4 mv = engine::matrixStackTop(engine::MatrixMode::ModelView);
        std::memcpy(projection, p.m, sizeof p.m);
        std::memcpy(modelView, mv.m, sizeof mv.m);
    };
}

void resetProjection() {
    engine::freeMatrixStacks();
    engine::renderHooks() = engine::RenderHooks();
}

}  // namespace testing_support
