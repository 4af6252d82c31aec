/*
 * Redirects drawing into a texture through a framebuffer object and shows the result with a child
 * sprite. initTarget builds the texture, the framebuffer and the sprite; beginCapture saves the
 * matrices, viewport, scissor and framebuffer and switches to the texture, and endCapture puts the
 * window's state back. The saved values have one place each in the object, so its captures must be
 * paired and cannot nest. draw and readBackImage open a capture themselves and must therefore not
 * be called inside one.
 */
#include "engine/render/RenderTexture.h"

#include <GL/glew.h>

#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "engine/base/Array.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/render/GLCheck.h"
#include "engine/render/Image.h"
#include "engine/render/Matrix4.h"
#include "engine/render/MatrixStack.h"
#include "engine/render/RenderHooks.h"
#include "engine/render/Sprite.h"
#include "engine/render/WindowWayStorage.h"

namespace engine {

namespace {

bool hasQcomExtension() {
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        // Extensions are read one by one by index, the form that core profile contexts offer. The
        // match is on part of the name, so one GL_QCOM extension of whatever kind is enough.
        const auto* name = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (name != nullptr && std::strstr(name, "GL_QCOM") != nullptr) {
            return true;
        }
    }
    return false;
}

// Clears the bound framebuffer's colour to transparent black, whatever the
// clear colour and scissor test were (both are put back).
void clearAttachment() {
    GLfloat savedColor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, savedColor);
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    // glClear obeys the scissor test, so with it left on only the scissor box would be cleared.
    if (scissor == GL_TRUE) {
        GL_CHECK(glDisable(GL_SCISSOR_TEST));
    }
    GL_CHECK(glClearColor(0.0f, 0.0f, 0.0f, 0.0f));
    GL_CHECK(glClear(GL_COLOR_BUFFER_BIT));
    GL_CHECK(glClearColor(savedColor[0], savedColor[1], savedColor[2], savedColor[3]));
    if (scissor == GL_TRUE) {
        GL_CHECK(glEnable(GL_SCISSOR_TEST));
    }
}

GLuint boundFramebuffer() {
    GLint name = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &name);
    return static_cast<GLuint>(name);
}

// A texture without pixels made like the render texture's own.
Texture2D* newBlankTexture(Texture2D::PixelFormat format, uint32_t wide, uint32_t high) {
    // The caller owns the reference returned and has to release it.
    auto* texture = new Texture2D();
    if (!texture->initWithData(nullptr, format, wide, high,
                               Size(static_cast<float>(wide), static_cast<float>(high)))) {
        texture->release();
        return nullptr;
    }
    return texture;
}

// Straight colour from premultiplied: each channel over alpha, as bytes. A
// channel brighter than its alpha (additive drawing) saturates at 255.
void unpremultiply(unsigned char* pixels, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        unsigned char* p = pixels + i * 4;
        // Dividing by an alpha of 0 is impossible, so the colour is dropped to black, even if
        // additive drawing left some there.
        if (p[3] == 0) {
            p[0] = p[1] = p[2] = 0;
            continue;
        }
        const float alpha = static_cast<float>(p[3]) / 255.0f;
        for (int c = 0; c < 3; ++c) {
            // A channel of 64 under alpha 128 gives 127.5, stored as 127.
            const float value = static_cast<float>(p[c]) / 255.0f / alpha * 255.0f;
            p[c] = value >= 255.0f ? uint8_t{255} : static_cast<unsigned char>(value);
        }
    }
}

}  // namespace

RenderTexture::RenderTexture() = default;

RenderTexture::~RenderTexture() {
    releaseReference(sprite_);
    releaseReference(spareTexture_);
    // The name is still 0 if initTarget failed before making the framebuffer.
    if (framebuffer_ != 0) {
        glDeleteFramebuffers(1, &framebuffer_);
    }
    if (depthRenderbuffer_ != 0) {
        glDeleteRenderbuffers(1, &depthRenderbuffer_);
    }
}

RenderTexture* RenderTexture::createWithSize(int width, int height) {
    return createWithFormat(width, height, Texture2D::RGBA8888);
}

RenderTexture* RenderTexture::createWithFormat(int width, int height, Texture2D::PixelFormat format) {
    auto* texture = new RenderTexture();
    if (texture->initWithSize(width, height, format)) {
        return autoreleased(texture);
    }
    texture->release();
    return nullptr;
}

RenderTexture* RenderTexture::createWindowWay(int width, int height) {
    auto* texture = new RenderTexture();
    if (texture->initTarget(width, height, Texture2D::RGBA8888, true)) {
        return autoreleased(texture);
    }
    texture->release();
    return nullptr;
}

bool RenderTexture::initWithSize(int width, int height, Texture2D::PixelFormat format) {
    return initTarget(width, height, format, false);
}

bool RenderTexture::keptWindowWay() const {
    // The texture itself records the row order, so without a sprite, and thus without a texture,
    // the answer is false.
    const Texture2D* texture = getTexture();
    return texture != nullptr && texture->rowsTopFirst();
}

bool RenderTexture::initTarget(int width, int height, Texture2D::PixelFormat format, bool windowWay) {
    const float scale = renderContentScale();
    // Points become whole pixels by truncation: 101 points at scale 1.5 give 151. The 64-bit type
    // lets a large product reach the limit test below instead of overflowing an int.
    const auto wide = static_cast<int64_t>(static_cast<float>(width) * scale);
    const auto high = static_cast<int64_t>(static_cast<float>(height) * scale);
    if (wide < 1 || high < 1 || wide > Image::maxDimension || high > Image::maxDimension) {
        logMessage("RENDER TEXTURE SIZE REFUSED: %d x %d", width, height);
        return false;
    }
    pixelFormat_ = format;
    // Borrowed until the end of this method to put the binding back; beginCapture overwrites it
    // with its own.
    savedFramebuffer_ = boundFramebuffer();

    // No pixels are sent: the texture is cleared on the GPU once it is attached.
    Texture2D* texture = newBlankTexture(format, static_cast<uint32_t>(wide), static_cast<uint32_t>(high));
    if (texture == nullptr) {
        logMessage("RENDER TEXTURE COULD NOT BE MADE: %lld x %lld", static_cast<long long>(wide),
                   static_cast<long long>(high));
        return false;
    }
    if (hasQcomExtension()) {
        // Used only by beginCapture, which attaches it briefly before the real texture. If it
        // cannot be made the pointer is null and that step is skipped.
        spareTexture_ = newBlankTexture(format, static_cast<uint32_t>(wide), static_cast<uint32_t>(high));
    }

    GLint savedRenderbuffer = 0;
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &savedRenderbuffer);
    glGenFramebuffers(1, &framebuffer_);
    // attachWindowWay is tried only when windowWay is set. If it was not asked for or returns
    // false, the flag is false and the ordinary attachment below is made instead.
    texture->setRowsTopFirst(
        windowWay && attachWindowWay(framebuffer_, texture->getName(), static_cast<int>(wide), static_cast<int>(high)));
    GL_CHECK(glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_));
    if (!texture->rowsTopFirst()) {
        GL_CHECK(glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture->getName(), 0));
    }
    clearAttachment();

    texture->useNearestFiltering();

    Sprite* sprite = Sprite::createFromTexture(texture);
    texture->release();  // the sprite holds it now
    if (sprite == nullptr) {
        // The caller's framebuffer is bound again before leaving. The framebuffer and spare
        // texture made so far stay in their members, and the destructor frees them when the create
        // methods release the object.
        GL_CHECK(glBindFramebuffer(GL_FRAMEBUFFER, savedFramebuffer_));
        logMessage("RENDER TEXTURE SPRITE COULD NOT BE MADE");
        return false;
    }
    setSprite(sprite);
    // GL textures are bottom-up: the sprite samples its rows flipped, so a
    // later setScale keeps the picture upright (a texture kept top row first
    // has the sprite turn that round). What is drawn into them is
    // premultiplied.
    sprite->setVerticalFlip(true);
    sprite->setBlendFunc(BlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA});

    GL_CHECK(glBindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(savedRenderbuffer)));
    GL_CHECK(glBindFramebuffer(GL_FRAMEBUFFER, savedFramebuffer_));
    // Until this is set to true, draw does nothing and the texture changes only through explicit
    // captures.
    autoDraw = false;
    addChild(sprite);
    return true;
}

void RenderTexture::setSprite(Sprite* sprite) {
    // Retained before the old one is released, so that passing the current sprite again cannot
    // destroy it in between.
    if (sprite != nullptr) {
        sprite->retain();
    }
    releaseReference(sprite_);
    sprite_ = sprite;
}

Texture2D* RenderTexture::getTexture() const { return sprite_ ? sprite_->getTexture() : nullptr; }

void RenderTexture::setClearColor(float r, float g, float b, float a) {
    clearColor_[0] = r;
    clearColor_[1] = g;
    clearColor_[2] = b;
    clearColor_[3] = a;
}

void RenderTexture::readWindowSize(float& width, float& height) const {
    const RenderHooks& hooks = renderHooks();
    if (hooks.windowSizeInPoints) {
        hooks.windowSizeInPoints(width, height);
        return;
    }
    // Without a director the viewport found at the capture's start is the window.
    const float scale = renderContentScale();
    // The viewport is in pixels, so it is divided by the scale to give points like the hook does.
    width = static_cast<float>(savedViewport_[2]) / scale;
    height = static_cast<float>(savedViewport_[3]) / scale;
}

void RenderTexture::beginCapture() {
    ++captures_;
    // Both stacks are pushed here and popped in endCapture; leaving one out would carry this
    // capture's matrices into later drawing.
    setMatrixMode(MatrixMode::Projection);
    pushMatrix();
    setMatrixMode(MatrixMode::ModelView);
    pushMatrix();

    // Has to be read before the hook and the glViewport call below change it.
    glGetIntegerv(GL_VIEWPORT, savedViewport_);
    savedScissorOn_ = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
    // A scissor box set for the window would cut off parts of the texture, so the test is off
    // during the capture. The box is stored only if the test was on.
    if (savedScissorOn_) {
        glGetIntegerv(GL_SCISSOR_BOX, savedScissor_);
        GL_CHECK(glDisable(GL_SCISSOR_TEST));
    }
    const RenderHooks& hooks = renderHooks();
    // The window's projection is set up afresh first, as the scaling below is worked out against
    // the window size.
    if (hooks.reapplyProjection) {
        hooks.reapplyProjection();
    }

    Texture2D* texture = getTexture();
    // Without a texture a size of 1 x 1 keeps the ratios below from dividing by zero.
    const Size pixels = texture ? texture->getContentSizeInPixels() : Size(1.0f, 1.0f);
    float windowWidth = 0.0f;
    float windowHeight = 0.0f;
    readWindowSize(windowWidth, windowHeight);
    const float scale = renderContentScale();
    // A window of 800 points at scale 2 and a texture 400 pixels wide give 1600/400 = 4. The
    // orthographic matrix then scales x by 4, so x 100 becomes 400, and a 400-pixel viewport
    // spanning 800 points puts it at pixel 200, its place in the window.
    const float widthRatio = windowWidth * scale / pixels.width;
    const float heightRatio = windowHeight * scale / pixels.height;

    GL_CHECK(glViewport(0, 0, static_cast<GLsizei>(pixels.width), static_cast<GLsizei>(pixels.height)));
    // Window coordinates keep their pixel positions in the texture.
    multiplyCurrentMatrix(matrix4Orthographic(-1.0f / widthRatio, 1.0f / widthRatio, -1.0f / heightRatio,
                                              1.0f / heightRatio, -1.0f, 1.0f));

    // Read afresh for each capture, so that drawing returns to whatever target was bound at its
    // start.
    savedFramebuffer_ = boundFramebuffer();
    GL_CHECK(glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_));

    if (spareTexture_ != nullptr && texture != nullptr) {
        // The spare texture takes the clear and is swapped out again at once, so the pixels
        // already in the real texture are kept.
        GL_CHECK(glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                                        spareTexture_->getName(), 0));
        GL_CHECK(glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT));
        GL_CHECK(
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture->getName(), 0));
    }
}

void RenderTexture::beginCaptureWithClear(float r, float g, float b, float a) {
    beginCapture();
    GLfloat saved[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, saved);
    GL_CHECK(glClearColor(r, g, b, a));
    // beginCapture has turned the scissor test off, so this covers the whole texture.
    GL_CHECK(glClear(GL_COLOR_BUFFER_BIT));
    GL_CHECK(glClearColor(saved[0], saved[1], saved[2], saved[3]));
}

bool RenderTexture::beginCaptureFromCopy(const RenderTexture& source) {
    const Texture2D* mine = getTexture();
    const Texture2D* theirs = source.getTexture();
    // Checked before the capture starts: after false no capture is open and endCapture must not be
    // called. After true the caller has to end it.
    if (mine == nullptr || theirs == nullptr || pixelFormat_ != source.pixelFormat_ ||
        mine->getContentSizeInPixels() != theirs->getContentSizeInPixels()) {
        return false;
    }
    beginCapture();
    const auto width = static_cast<GLint>(mine->getContentSizeInPixels().width);
    const auto height = static_cast<GLint>(mine->getContentSizeInPixels().height);
    // The copy obeys the scissor test; the whole picture is wanted.
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    if (scissor == GL_TRUE) {
        GL_CHECK(glDisable(GL_SCISSOR_TEST));
    }
    // Only the read side moves to the source; the draw side stays on this object's framebuffer,
    // which is bound to both again after the copy.
    GL_CHECK(glBindFramebuffer(GL_READ_FRAMEBUFFER, source.framebuffer_));
    GL_CHECK(glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST));
    GL_CHECK(glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_));
    if (scissor == GL_TRUE) {
        GL_CHECK(glEnable(GL_SCISSOR_TEST));
    }
    return true;
}

void RenderTexture::endCapture() {
    GL_CHECK(glBindFramebuffer(GL_FRAMEBUFFER, savedFramebuffer_));
    const RenderHooks& hooks = renderHooks();
    // With the hook the viewport is set from the window size in points; without it the pixel
    // values saved by beginCapture are put back as they were.
    if (hooks.setViewportInPoints) {
        float width = 0.0f;
        float height = 0.0f;
        readWindowSize(width, height);
        hooks.setViewportInPoints(0.0f, 0.0f, width, height);
    } else {
        GL_CHECK(glViewport(savedViewport_[0], savedViewport_[1], savedViewport_[2], savedViewport_[3]));
    }
    if (savedScissorOn_) {
        GL_CHECK(glScissor(savedScissor_[0], savedScissor_[1], savedScissor_[2], savedScissor_[3]));
        GL_CHECK(glEnable(GL_SCISSOR_TEST));
        // Reset so that the stored box is not applied again by a later capture that began with the
        // test off.
        savedScissorOn_ = false;
    }
    setMatrixMode(MatrixMode::Projection);
    popMatrix();
    // The model-view stack goes last, which leaves it as the current one for the drawing that
    // follows.
    setMatrixMode(MatrixMode::ModelView);
    popMatrix();
}

// Returns a new Image that the caller owns, or null if there is no texture, memory is short or the
// image refuses the pixels.
Image* RenderTexture::readBackImage(bool flip) {
    Texture2D* texture = getTexture();
    if (texture == nullptr) {
        return nullptr;
    }
    const Size size = texture->getContentSizeInPixels();
    const auto width = static_cast<uint32_t>(size.width);
    const auto height = static_cast<uint32_t>(size.height);
    // Four bytes per pixel whatever pixelFormat_ is, because the read below asks for RGBA bytes.
    const std::size_t rowBytes = std::size_t{width} * 4;
    const std::size_t bytes = rowBytes * height;

    std::unique_ptr<unsigned char[]> flipped;
    std::unique_ptr<unsigned char[]> read;
    // Both buffers are made before the capture begins, so that running out of memory cannot leave
    // one open.
    try {
        if (flip) {
            flipped.reset(new unsigned char[bytes]);
        }
    } catch (const std::bad_alloc& failure) {
        logMessageToFile("ERROR! BAD ALLOCATION0: %s", failure.what());
        return nullptr;
    }
    try {
        read.reset(new unsigned char[bytes]);
    } catch (const std::bad_alloc& failure) {
        logMessageToFile("ERROR! BAD ALLOCATION1: %s", failure.what());
        return nullptr;
    }

    // Binds this object's framebuffer, from which glReadPixels then takes its pixels.
    beginCapture();
    // Rows must follow each other without padding, as rowBytes assumes.
    GL_CHECK(glPixelStorei(GL_PACK_ALIGNMENT, 1));
    GL_CHECK(glReadPixels(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height), GL_RGBA,
                          GL_UNSIGNED_BYTE, read.get()));
    endCapture();

    unpremultiply(read.get(), std::size_t{width} * height);
    const unsigned char* pixels = read.get();
    if (flip) {
        for (uint32_t row = 0; row < height; ++row) {
            // glReadPixels delivers the framebuffer's bottom row first. With three rows, row 0 is
            // taken from row 2, row 1 from itself and row 2 from row 0.
            std::memcpy(flipped.get() + rowBytes * row, read.get() + rowBytes * (height - 1 - row), rowBytes);
        }
        pixels = flipped.get();
    }
    auto* image = new Image();
    if (!image->initWithRawData(pixels, width, height)) {
        image->release();
        return nullptr;
    }
    return image;
}

void RenderTexture::visit() {
    if (!isVisible()) {
        return;
    }
    pushMatrix();
    applyTransform();
    // The sprite is visited before draw refills the texture. Other children are not visited here
    // but by draw, and only with autoDraw set.
    if (sprite_ != nullptr) {
        sprite_->visit();
    }
    draw();
    popMatrix();
    setArrivalOrder(0);
}

void RenderTexture::draw() {
    if (!autoDraw) {
        return;
    }
    beginCapture();
    // Each clear value is saved and replaced only if its bit is set, then one glClear does all the
    // chosen buffers and the old values return. With no bits set, the children are drawn over the
    // earlier picture.
    if (clearFlags_ != 0) {
        GLfloat savedColor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        GLfloat savedDepth = 0.0f;
        GLint savedStencil = 0;
        if (clearFlags_ & GL_COLOR_BUFFER_BIT) {
            glGetFloatv(GL_COLOR_CLEAR_VALUE, savedColor);
            GL_CHECK(glClearColor(clearColor_[0], clearColor_[1], clearColor_[2], clearColor_[3]));
        }
        if (clearFlags_ & GL_DEPTH_BUFFER_BIT) {
            glGetFloatv(GL_DEPTH_CLEAR_VALUE, &savedDepth);
            GL_CHECK(glClearDepth(clearDepth_));
        }
        if (clearFlags_ & GL_STENCIL_BUFFER_BIT) {
            glGetIntegerv(GL_STENCIL_CLEAR_VALUE, &savedStencil);
            GL_CHECK(glClearStencil(clearStencil_));
        }
        GL_CHECK(glClear(clearFlags_));
        if (clearFlags_ & GL_COLOR_BUFFER_BIT) {
            GL_CHECK(glClearColor(savedColor[0], savedColor[1], savedColor[2], savedColor[3]));
        }
        if (clearFlags_ & GL_DEPTH_BUFFER_BIT) {
            GL_CHECK(glClearDepth(savedDepth));
        }
        if (clearFlags_ & GL_STENCIL_BUFFER_BIT) {
            GL_CHECK(glClearStencil(savedStencil));
        }
    }
    sortChildren();
    if (Array* children = getChildren()) {
        for (uint32_t i = 0; i < children->count(); ++i) {
            // The reference keeps the child alive through its visit, even if that visit removes it
            // from this node.
            RefPtr<Node> child(static_cast<Node*>(children->objectAt(i)));
            // The sprite samples the very texture being drawn into, and reading and writing one
            // texture at once is undefined in GL.
            if (child.get() != sprite_) {
                child->visit();
            }
        }
    }
    endCapture();
}

}  // namespace engine
