/*
 * Describes one picture on a packed texture, in pixels and in points, and manages the reference to
 * that texture. The create functions go through an init method, which replaces the texture
 * reference and hands the geometry to storeGeometry, the one place that converts pixels to points.
 * Each init method sets texture_ itself, so clone can start from the file name form and attach the
 * texture afterwards.
 */
#include "engine/render/SpriteFrame.h"

#include "engine/render/RenderHooks.h"
#include "engine/render/Texture2D.h"

namespace engine {

SpriteFrame::~SpriteFrame() {
    releaseReference(texture_);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rectInPixels, bool rotated,
                                            const Point& offsetInPixels, const Size& untrimmedSizeInPixels) {
    auto* frame = new SpriteFrame();
    frame->initWithTexture(texture, rectInPixels, rotated, offsetInPixels, untrimmedSizeInPixels);
    return autoreleased(frame);
}

SpriteFrame* SpriteFrame::createWithTextureFilename(const std::string& file, const Rect& rectInPixels, bool rotated,
                                                    const Point& offsetInPixels, const Size& untrimmedSizeInPixels) {
    auto* frame = new SpriteFrame();
    frame->initWithTextureFilename(file, rectInPixels, rotated, offsetInPixels, untrimmedSizeInPixels);
    return autoreleased(frame);
}

// The new texture is retained before the old one is released, so passing the texture already held
// cannot destroy it in between. A null texture is accepted.
bool SpriteFrame::initWithTexture(Texture2D* texture, const Rect& rectInPixels, bool rotated,
                                  const Point& offsetInPixels, const Size& untrimmedSizeInPixels) {
    if (texture != nullptr) {
        texture->retain();
    }
    releaseReference(texture_);
    texture_ = texture;
    storeGeometry(rectInPixels, rotated, offsetInPixels, untrimmedSizeInPixels);
    return true;
}

bool SpriteFrame::initWithTextureFilename(const std::string& file, const Rect& rectInPixels, bool rotated,
                                          const Point& offsetInPixels, const Size& untrimmedSizeInPixels) {
    releaseReference(texture_);
    texture_ = nullptr;
    textureFilename_ = file;
    storeGeometry(rectInPixels, rotated, offsetInPixels, untrimmedSizeInPixels);
    return true;
}

// The scale is read once here, so a later change leaves the stored points alone: 64 pixels at
// scale 2 stay 32 points.
void SpriteFrame::storeGeometry(const Rect& rectInPixels, bool rotated, const Point& offsetInPixels,
                                const Size& untrimmedSizeInPixels) {
    const float scale = renderContentScale();
    rectInPixels_ = rectInPixels;
    rotated_ = rotated;
    offsetInPixels_ = offsetInPixels;
    untrimmedSizeInPixels_ = untrimmedSizeInPixels;
    rect_ = Rect(rectInPixels.origin.x / scale, rectInPixels.origin.y / scale, rectInPixels.size.width / scale,
                 rectInPixels.size.height / scale);
    offset_ = Point(offsetInPixels.x / scale, offsetInPixels.y / scale);
    untrimmedSize_ = Size(untrimmedSizeInPixels.width / scale, untrimmedSizeInPixels.height / scale);
}

SpriteFrame* SpriteFrame::clone() const {
    auto* copy = new SpriteFrame();
    // This call sets texture_ to null, so the retained texture must be attached after it. The
    // points are recomputed at the current scale.
    copy->initWithTextureFilename(textureFilename_, rectInPixels_, rotated_, offsetInPixels_, untrimmedSizeInPixels_);
    if (texture_ != nullptr) {
        texture_->retain();
    }
    copy->texture_ = texture_;
    return copy;
}

}  // namespace engine
