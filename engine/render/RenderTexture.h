#pragma once
// RenderTexture is a node that owns an off-screen framebuffer with a texture
// attached, and a sprite (its child) that shows that texture upright (GL
// keeps the rows bottom up: the sprite's vertical flip, which a setScale on
// it leaves alone, turns them back). Whatever is
// drawn between beginCapture and endCapture goes into the texture instead of
// the window, at the same pixel positions it would take on screen; menus,
// the HUD, blur and glow passes and every generated picture draw through one.
// readBackImage turns the texture into an Image with straight (not
// premultiplied) colours for writing PNG files.
//
// Captures do not nest: one framebuffer binding is saved per capture. Between
// begin and end the viewport and the projection and model-view matrices are
// the capture's own; endCapture restores them. The window's size, viewport and
// projection come through RenderHooks from the director; without it a capture
// keeps the projection it finds and restores the viewport it found.
// A scissor test cutting the target a capture begins over (a picture drawn
// again in boxes) is no part of the capture's own target: it is switched off
// for the capture and put back, rectangle and all, by endCapture.
//
// Ownership: the sprite is retained (and a child); it owns the texture. Main
// thread only, with a current GL context.

#include <cstdint>

#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

namespace engine {

class Image;
class Sprite;

class RenderTexture : public Node {
public:
    RenderTexture();
    ~RenderTexture() override;

    // Autoreleased, or null (logged) when the texture cannot be made.
    static RenderTexture* createWithSize(int width, int height);
    static RenderTexture* createWithFormat(int width, int height, Texture2D::PixelFormat format);
    // An RGBA target kept the window's way (WindowWayStorage.h) where the
    // driver can, else as createWithSize makes it; keptWindowWay tells.
    static RenderTexture* createWindowWay(int width, int height);

    // Sizes in points; the texture has them times the content scale factor,
    // in pixels. A size under 1 pixel is refused.
    bool initWithSize(int width, int height, Texture2D::PixelFormat format);

    virtual Sprite* getSprite() const { return sprite_; }
    // Retains the new sprite, releases the old.
    virtual void setSprite(Sprite* sprite);

    void beginCapture();
    // Begins and clears the texture to the colour (the GL clear colour is put back).
    void beginCaptureWithClear(float r, float g, float b, float a);
    void endCapture();
    // Begins a capture that starts from a copy of the source's pixels instead
    // of a clear: what drawing the source as it stands onto a cleared target
    // gives, in one copy (a memory copy between targets kept alike, a drawn
    // one between targets kept different ways up: WindowWayStorage.h).
    // False, and nothing begun, when the pixel sizes or formats differ.
    bool beginCaptureFromCopy(const RenderTexture& source);

    // The texture's pixels with colours divided by alpha again (clamped to
    // 255), top row first when flipped, else bottom row first as GL keeps
    // them. The caller owns the image; null (logged) when memory is short.
    Image* readBackImage(bool flip);

    // Draws the sprite; with autoDraw on, first draws the other children into
    // the texture.
    void visit() override;
    void draw() override;

    Texture2D* getTexture() const;
    uint32_t getFramebuffer() const { return framebuffer_; }
    // How many captures have begun into it: its pixels change only with a
    // new one.
    uint64_t captureCount() const { return captures_; }
    Texture2D::PixelFormat getPixelFormat() const { return pixelFormat_; }
    // Whether it is kept the window's way: its texture's rows top first.
    bool keptWindowWay() const;

    // What draw clears (GL bit mask) and to what.
    void setClearFlags(uint32_t flags) { clearFlags_ = flags; }
    uint32_t getClearFlags() const { return clearFlags_; }
    void setClearColor(float r, float g, float b, float a);
    void setClearDepth(float depth) { clearDepth_ = depth; }
    void setClearStencil(int32_t stencil) { clearStencil_ = stencil; }

    // Draw the children into the texture on every visit.
    bool autoDraw = false;

private:
    bool initTarget(int width, int height, Texture2D::PixelFormat format, bool windowWay);
    void readWindowSize(float& width, float& height) const;

    Sprite* sprite_ = nullptr;
    uint32_t framebuffer_ = 0;
    uint32_t depthRenderbuffer_ = 0;
    uint32_t savedFramebuffer_ = 0;
    Texture2D* spareTexture_ = nullptr;
    Texture2D::PixelFormat pixelFormat_ = Texture2D::RGBA8888;
    uint32_t clearFlags_ = 0;
    float clearColor_[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float clearDepth_ = 0.0f;
    int32_t clearStencil_ = 0;
    // The viewport found by the last beginCapture, for an endCapture without director.
    int32_t savedViewport_[4] = {0, 0, 0, 0};
    // The scissor test found on by the last beginCapture, and its rectangle.
    bool savedScissorOn_ = false;
    int32_t savedScissor_[4] = {0, 0, 0, 0};
    uint64_t captures_ = 0;
};

}  // namespace engine
