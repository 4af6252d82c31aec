/*
 * Creates GL textures from raw pixels, decoded images or PVR files and sets how they are sampled.
 * initWithImage picks a pixel format, converts if needed and passes the pixels to initWithData,
 * which uploads them and resets the attributes; initWithPVRFile instead takes over a GL name made
 * by its reader and fills the same fields itself. Both routes end with the default shader program
 * from the ShaderCache, when there is one. The two file-wide settings are read while a texture is
 * being made, so changing them affects later textures only.
 */
#include "engine/render/Texture2D.h"

#include <GL/glew.h>

#include <memory>
#include <new>

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/render/GLCheck.h"
#include "engine/render/GLProgram.h"
#include "engine/render/Image.h"
#include "engine/render/RenderHooks.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/TexturePVR.h"

namespace engine {

namespace {
Texture2D::PixelFormat alphaPixelFormat = Texture2D::RGBA8888;
bool pvrPremultiplied = false;

struct UploadFormat {
    GLenum internalFormat;
    GLenum format;
    GLenum type;
};

UploadFormat uploadFormatFor(Texture2D::PixelFormat format) {
    switch (format) {
        case Texture2D::RGBA8888: return {GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE};
        case Texture2D::RGB888: return {GL_RGB, GL_RGB, GL_UNSIGNED_BYTE};
        case Texture2D::RGB565: return {GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
        case Texture2D::A8: return {GL_ALPHA, GL_ALPHA, GL_UNSIGNED_BYTE};
        case Texture2D::I8: return {GL_LUMINANCE, GL_LUMINANCE, GL_UNSIGNED_BYTE};
        case Texture2D::AI88: return {GL_LUMINANCE_ALPHA, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE};
        case Texture2D::RGBA4444: return {GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4};
        case Texture2D::RGB5A1: return {GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1};
        case Texture2D::PVRTC4:
        case Texture2D::PVRTC2: break;
    }
    // Zeros mark a format with no plain upload; initWithData tests for them and skips
    // glTexImage2D.
    return {0, 0, 0};
}

// 16-bit pixels from 8-bit RGBA for the two packed alpha formats.
std::unique_ptr<uint16_t[]> packPixels(const unsigned char* rgba, std::size_t count, Texture2D::PixelFormat format) {
    // The nothrow form turns a failed allocation into a null result, which initWithImage reports
    // instead of an exception leaving the loader.
    std::unique_ptr<uint16_t[]> packed(new (std::nothrow) uint16_t[count]);
    if (!packed) {
        return packed;
    }
    for (std::size_t i = 0; i < count; ++i, rgba += 4) {
        const unsigned r = rgba[0];
        const unsigned g = rgba[1];
        const unsigned b = rgba[2];
        const unsigned a = rgba[3];
        if (format == Texture2D::RGBA4444) {
            // Keeps the top four bits of each channel: (255, 128, 0, 255) becomes 0xF80F.
            packed[i] = static_cast<uint16_t>(((r >> 4) << 12) | ((g >> 4) << 8) | ((b >> 4) << 4) | (a >> 4));
        } else {
            // Keeps five bits per colour and the top bit of alpha, so alpha 127 becomes 0 and 128
            // becomes 1. The colour (255, 128, 0, 255) gives 0xFC01.
            packed[i] = static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 3) << 6) | ((b >> 3) << 1) | (a >> 7));
        }
    }
    return packed;
}
}  // namespace

uint32_t Texture2D::bitsPerPixelForFormat(PixelFormat format) {
    switch (format) {
        case RGBA8888: return 32;
        case RGB888: return 24;
        case RGB565:
        case AI88:
        case RGBA4444:
        case RGB5A1: return 16;
        case A8:
        case I8: return 8;
        case PVRTC4: return 4;
        case PVRTC2: return 2;
    }
    return 0;
}

void Texture2D::setDefaultAlphaPixelFormat(PixelFormat format) { alphaPixelFormat = format; }
Texture2D::PixelFormat Texture2D::defaultAlphaPixelFormat() { return alphaPixelFormat; }
void Texture2D::setPVRHasPremultipliedAlpha(bool premultiplied) { pvrPremultiplied = premultiplied; }

Texture2D::Texture2D() = default;

// Only the program reference is dropped by hand; name_ is a handle that deletes the GL name
// itself.
Texture2D::~Texture2D() { releaseReference(shaderProgram_); }

bool Texture2D::initWithData(const void* data, PixelFormat format, uint32_t pixelsWide, uint32_t pixelsHigh,
                             const Size& contentSizeInPixels) {
    const uint32_t bytesPerRow = pixelsWide * bitsPerPixelForFormat(format) / 8;
    // The rows of data are tightly packed, so the alignment must divide the row length. An RGB888
    // row of 5 pixels has 15 bytes and needs alignment 1; with GL's default of 4, GL would step 16
    // bytes per row and skew the picture.
    GLint alignment = 1;
    if (bytesPerRow % 8 == 0) {
        alignment = 8;
    } else if (bytesPerRow % 4 == 0) {
        alignment = 4;
    } else if (bytesPerRow % 2 == 0) {
        alignment = 2;
    }
    GL_CHECK(glPixelStorei(GL_UNPACK_ALIGNMENT, alignment));

    GLuint name = 0;
    glGenTextures(1, &name);
    name_.reset(name);
    bindTexture2D(name);
    GL_CHECK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE));
    GL_CHECK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE));
    // GL's default min filter uses mipmaps, and a texture with only level 0 would be incomplete
    // under it, so a plain filter has to be set.
    GL_CHECK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR));
    GL_CHECK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR));
    const UploadFormat upload = uploadFormatFor(format);
    if (upload.format != 0) {
        GL_CHECK(glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(upload.internalFormat),
                              static_cast<GLsizei>(pixelsWide), static_cast<GLsizei>(pixelsHigh), 0, upload.format,
                              upload.type, data));
    }
    contentSize_ = contentSizeInPixels;
    pixelsWide_ = pixelsWide;
    pixelsHigh_ = pixelsHigh;
    pixelFormat_ = format;
    // The share of the texture's width the content covers: 100 pixels in a texture 128 wide give
    // 0.78125. The test avoids a division by zero for an empty texture.
    maxS_ = pixelsWide > 0 ? contentSizeInPixels.width / static_cast<float>(pixelsWide) : 0.0f;
    maxT_ = pixelsHigh > 0 ? contentSizeInPixels.height / static_cast<float>(pixelsHigh) : 0.0f;
    // Raw pixels count as not premultiplied; a caller that knows better must set the flag after
    // this method, as initWithImage does.
    premultipliedAlpha_ = false;
    hasMipmaps_ = false;
    ShaderCache* shaders = ShaderCache::instance();
    setShaderProgram(shaders ? shaders->programByName("ShaderPositionTexture") : nullptr);
    return true;
}

bool Texture2D::initWithImage(Image* image) {
    if (!image || !image->getData()) {
        logMessage("TEXTURE FROM AN EMPTY IMAGE REFUSED");
        return false;
    }
    const uint32_t width = image->getWidth();
    const uint32_t height = image->getHeight();
    const Size size(static_cast<float>(width), static_cast<float>(height));
    if (!image->hasAlpha()) {
        initWithData(image->getData(), RGB888, width, height, size);
    } else {
        const PixelFormat format = alphaPixelFormat;
        // Only these two formats are converted. With any other default, an image with alpha is
        // uploaded and recorded as RGBA8888.
        if (format == RGBA4444 || format == RGB5A1) {
            // The width is widened first so that the pixel count is not computed in 32 bits. The
            // buffer may go at the end of this block, because glTexImage2D has read the pixels by
            // the time it returns.
            std::unique_ptr<uint16_t[]> packed = packPixels(image->getData(), std::size_t{width} * height, format);
            if (!packed) {
                logMessage("ERROR! BAD ALLOCATION: texture conversion of %u x %u", width, height);
                return false;
            }
            initWithData(packed.get(), format, width, height, size);
        } else {
            initWithData(image->getData(), RGBA8888, width, height, size);
        }
    }
    // Must follow initWithData, which sets the flag to false.
    premultipliedAlpha_ = image->isPremultipliedAlpha();
    return true;
}

bool Texture2D::initWithPVRFile(const std::string& fullPath) {
    RefPtr<TexturePVR> reader(new TexturePVR());
    // Drops the reference from new and leaves the RefPtr as the owner, so the reader is freed on
    // every return. Releasing before the RefPtr held it would destroy it at once.
    reader->release();
    if (!reader->initWithContentsOfFile(fullPath)) {
        return false;
    }
    // From here the GL name belongs to this texture and no longer to the reader. A failed read
    // returns above, before any field has changed.
    name_.reset(reader->takeName());
    pixelsWide_ = reader->getWidth();
    pixelsHigh_ = reader->getHeight();
    contentSize_ = Size(static_cast<float>(pixelsWide_), static_cast<float>(pixelsHigh_));
    maxS_ = 1.0f;
    maxT_ = 1.0f;
    premultipliedAlpha_ = pvrPremultiplied;
    pixelFormat_ = reader->getFormat();
    hasMipmaps_ = reader->getNumberOfMipmaps() > 1;
    ShaderCache* shaders = ShaderCache::instance();
    setShaderProgram(shaders ? shaders->programByName("ShaderPositionTexture") : nullptr);
    return true;
}

bool Texture2D::initWithETCFile(const std::string& fullPath) {
    logMessage("ETC TEXTURES ARE NOT SUPPORTED: %s", fullPath.c_str());
    return false;
}

// The values go to GL unchanged, without regard to hasMipmaps_, so a mipmap min filter must be
// passed only for a texture that has its mipmap levels.
void Texture2D::setSamplingParameters(const SamplingParameters& parameters) {
    bindTexture2D(name_.get());
    GL_CHECK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(parameters.minFilter)));
    GL_CHECK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(parameters.magFilter)));
    GL_CHECK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLint>(parameters.wrapS)));
    GL_CHECK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLint>(parameters.wrapT)));
}

void Texture2D::useNearestFiltering() {
    // A missing hook gives -1, which counts as no HUD scaling and lets nearest filtering through.
    const float hudScale = renderHooks().hudScale ? renderHooks().hudScale() : -1.0f;
    if (hudScale > 0.0f) {
        logMessage("ALIASING DISABLED WHEN HUD SCALER IN USE!: %f", static_cast<double>(hudScale));
        useLinearFiltering();
        return;
    }
    bindTexture2D(name_.get());
    // The min filter follows hasMipmaps_, so that smaller levels are used where they exist;
    // magnification has no mipmap variants.
    GL_CHECK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                             hasMipmaps_ ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST));
    GL_CHECK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST));
}

void Texture2D::useLinearFiltering() {
    bindTexture2D(name_.get());
    GL_CHECK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, hasMipmaps_ ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR));
    GL_CHECK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR));
}

// Divides at each call, so a changed scale factor shows at once: 512 pixels are 512 points at
// scale 1 and 256 at scale 2. Without the hook the scale is 1.
Size Texture2D::getContentSize() const {
    const float scale = renderHooks().contentScaleFactor ? renderHooks().contentScaleFactor() : 1.0f;
    return Size(contentSize_.width / scale, contentSize_.height / scale);
}

void Texture2D::setShaderProgram(GLProgram* program) {
    // Retaining comes first so that setting the program already held cannot free it. Null is
    // allowed and leaves the texture without a program.
    if (program) {
        program->retain();
    }
    releaseReference(shaderProgram_);
    shaderProgram_ = program;
}

}  // namespace engine
