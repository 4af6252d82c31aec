#pragma once
// TexturePVR reads a PowerVR texture file (container versions 2 and 3, plain,
// gzip or ZTX packed) into mipmap records and uploads them as one GL texture.
// It records at most 16 levels: a file that declares more is refused, as is a
// level shorter than its pixels need. Levels halve down to 1 x 1 pixel, square
// or not; PVRTC levels count at least 2 x 2 blocks. PVRTC data needs the GPU extension that
// desktop GL lacks, so those files fail cleanly here. Texture2D takes over the
// GL name with takeName; otherwise the name is deleted with the reader.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/render/GLHandle.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/Texture2D.h"

namespace engine {

class TexturePVR : public Object {
public:
    static constexpr int maxMipmaps = 16;

    struct MipmapRecord {
        const unsigned char* address = nullptr;
        std::size_t length = 0;
    };

    // One row of the format table.
    struct FormatInfo {
        uint32_t version2Code;
        uint64_t version3Code;
        uint32_t internalFormat;
        uint32_t format;
        uint32_t type;
        uint32_t bitsPerPixel;
        bool compressed;
        Texture2D::PixelFormat pixelFormat;
    };

    TexturePVR();
    ~TexturePVR() override;

    // Reads, unpacks and uploads; false (logged) on any failure.
    bool initWithContentsOfFile(const std::string& path);
    bool unpackV2(const unsigned char* data, std::size_t length);
    bool unpackV3(const unsigned char* data, std::size_t length);
    // Every uncompressed level holds the bytes its size needs (logged when
    // not); checked again by createGLTexture. Needs no GL context.
    bool levelsComplete() const;
    bool createGLTexture();

    // Hands the GL name to the caller, who then deletes it.
    uint32_t takeName() { return name_.release(); }
    uint32_t getName() const { return name_.get(); }
    uint32_t getWidth() const { return width_; }
    uint32_t getHeight() const { return height_; }
    int getNumberOfMipmaps() const { return numberOfMipmaps_; }
    const MipmapRecord& getMipmap(int level) const { return mipmaps_[level]; }
    Texture2D::PixelFormat getFormat() const { return format_ ? format_->pixelFormat : Texture2D::RGBA8888; }

private:
    // Appends one level sized for the current format, cut to `available`.
    bool recordLevel(const unsigned char* address, std::size_t available, uint32_t width, uint32_t height);

    MipmapRecord mipmaps_[maxMipmaps];
    int numberOfMipmaps_ = 0;
    uint32_t width_ = 0;
    uint32_t height_ = 0;
    GLHandle<deleteTexture> name_;
    const FormatInfo* format_ = nullptr;
    std::vector<unsigned char> file_;
};

}  // namespace engine
