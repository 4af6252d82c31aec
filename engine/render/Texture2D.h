#pragma once
// Texture2D is one GL 2D texture: its pixel format, its size in pixels, the
// part of it the image covers (max S and T) and whether its colours are
// premultiplied by alpha. Textures are made from decoded images, from raw
// pixels (render textures) or from PVR files; the TextureCache makes and
// shares almost all of them. The GL name is deleted with the texture. Main
// thread only.

#include <cstdint>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Object.h"
#include "engine/render/GLHandle.h"
#include "engine/render/GLStateCache.h"

namespace engine {

class GLProgram;
class Image;

// GL values in this order: min filter, mag filter, wrap S, wrap T.
struct SamplingParameters {
    uint32_t minFilter;
    uint32_t magFilter;
    uint32_t wrapS;
    uint32_t wrapT;
};

class Texture2D : public Object {
public:
    enum PixelFormat : int32_t {
        RGBA8888 = 0,
        RGB888 = 1,
        RGB565 = 2,
        A8 = 3,
        I8 = 4,
        AI88 = 5,
        RGBA4444 = 6,
        RGB5A1 = 7,
        PVRTC4 = 8,
        PVRTC2 = 9,
    };

    static uint32_t bitsPerPixelForFormat(PixelFormat format);
    // The format given to images with alpha; RGBA8888 at start.
    static void setDefaultAlphaPixelFormat(PixelFormat format);
    static PixelFormat defaultAlphaPixelFormat();
    // Whether PVR textures count as premultiplied, whatever the file says.
    static void setPVRHasPremultipliedAlpha(bool premultiplied);

    Texture2D();
    ~Texture2D() override;

    // Uploads level 0 (nothing for the PVRTC formats); null data leaves the
    // pixels undefined (render targets).
    bool initWithData(const void* data, PixelFormat format, uint32_t pixelsWide, uint32_t pixelsHigh,
                      const Size& contentSizeInPixels);
    // RGB images upload as RGB888; images with alpha take the default alpha
    // format, converted on the way.
    bool initWithImage(Image* image);
    bool initWithPVRFile(const std::string& fullPath);
    // ETC files (".pkm") are not supported on this platform: always false.
    bool initWithETCFile(const std::string& fullPath);

    void setSamplingParameters(const SamplingParameters& parameters);
    // Refused (linear kept, logged) while the HUD is scaled.
    void useNearestFiltering();
    void useLinearFiltering();

    virtual PixelFormat getPixelFormat() const { return pixelFormat_; }
    virtual uint32_t getPixelsWide() const { return pixelsWide_; }
    virtual uint32_t getPixelsHigh() const { return pixelsHigh_; }
    virtual uint32_t getName() const { return name_.get(); }
    virtual float getMaxS() const { return maxS_; }
    virtual void setMaxS(float maxS) { maxS_ = maxS; }
    virtual float getMaxT() const { return maxT_; }
    virtual void setMaxT(float maxT) { maxT_ = maxT; }
    // In points: pixels divided by the content scale factor.
    virtual Size getContentSize() const;
    virtual GLProgram* getShaderProgram() const { return shaderProgram_; }
    // Retains the new program, releases the old.
    virtual void setShaderProgram(GLProgram* program);

    const Size& getContentSizeInPixels() const { return contentSize_; }
    bool hasPremultipliedAlpha() const { return premultipliedAlpha_; }
    bool hasMipmaps() const { return hasMipmaps_; }
    // Whether the rows are stored top row first (a render target kept the
    // window's way, WindowWayStorage.h): what samples it flips its rows.
    bool rowsTopFirst() const { return rowsTopFirst_; }
    void setRowsTopFirst(bool topFirst) { rowsTopFirst_ = topFirst; }

private:
    PixelFormat pixelFormat_ = RGBA8888;
    uint32_t pixelsWide_ = 0;
    uint32_t pixelsHigh_ = 0;
    GLHandle<deleteTexture> name_;
    float maxS_ = 0.0f;
    float maxT_ = 0.0f;
    Size contentSize_;
    bool premultipliedAlpha_ = false;
    bool hasMipmaps_ = false;
    bool rowsTopFirst_ = false;
    GLProgram* shaderProgram_ = nullptr;
};

}  // namespace engine
