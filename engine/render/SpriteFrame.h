#pragma once
// A SpriteFrame names a rectangle of a texture together with the trimming
// data of the picture packed into it: whether it is stored rotated by 90
// degrees, the offset of the trimmed picture's centre from the untrimmed
// centre, and the untrimmed size. Every value is kept in pixels and in points
// (pixels divided by the content scale factor at initialisation). A frame
// either holds its texture (retained) or only the texture's file name, which
// the sprite showing it loads through the TextureCache.

#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Object.h"

namespace engine {

class Texture2D;

class SpriteFrame : public Object {
public:
    SpriteFrame() = default;
    ~SpriteFrame() override;

    // Autoreleased frames over a texture or a texture file name.
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rectInPixels, bool rotated,
                                          const Point& offsetInPixels, const Size& untrimmedSizeInPixels);
    static SpriteFrame* createWithTextureFilename(const std::string& file, const Rect& rectInPixels, bool rotated,
                                                  const Point& offsetInPixels, const Size& untrimmedSizeInPixels);

    bool initWithTexture(Texture2D* texture, const Rect& rectInPixels, bool rotated, const Point& offsetInPixels,
                         const Size& untrimmedSizeInPixels);
    bool initWithTextureFilename(const std::string& file, const Rect& rectInPixels, bool rotated,
                                 const Point& offsetInPixels, const Size& untrimmedSizeInPixels);

    // A new frame with the same values and texture, owned by the caller.
    SpriteFrame* clone() const;
    Object* copyObject() const override { return clone(); }

    const Rect& getRect() const { return rect_; }
    const Rect& getRectInPixels() const { return rectInPixels_; }
    bool isRotated() const { return rotated_; }
    const Point& getOffset() const { return offset_; }
    const Point& getOffsetInPixels() const { return offsetInPixels_; }
    const Size& getOriginalSize() const { return untrimmedSize_; }
    const Size& getOriginalSizeInPixels() const { return untrimmedSizeInPixels_; }
    Texture2D* getTexture() const { return texture_; }
    const std::string& getTextureFilename() const { return textureFilename_; }

private:
    void storeGeometry(const Rect& rectInPixels, bool rotated, const Point& offsetInPixels,
                       const Size& untrimmedSizeInPixels);

    Point offset_;
    Size untrimmedSize_;
    Rect rectInPixels_;
    bool rotated_ = false;
    Rect rect_;
    Point offsetInPixels_;
    Size untrimmedSizeInPixels_;
    Texture2D* texture_ = nullptr;
    std::string textureFilename_;
};

}  // namespace engine
