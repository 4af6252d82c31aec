/*
 * Tests how textures are created from raw pixels, decoded images and PVR files, checking the
 * outcome by asking GL for parameters and pixels. PVR files are assembled in memory by two
 * builders, one for each container version, so that single header fields can be made to disagree
 * with the data that follows. Valid files are loaded first, then a table of damaged ones, each of
 * which must fail with its own message and leave no GL texture. Hooks and the default alpha format
 * are global, so the fixture resets them after each test.
 */
#include <gtest/gtest.h>

#include <GL/glew.h>
#include <zlib.h>

#include <cstring>

#include "ImageFixtures.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Configuration.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/RenderHooks.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TexturePVR.h"
#include "support/GlTestContext.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using namespace engine;
using namespace render_fixtures;
using testing_support::LogCapture;
using testing_support::TempDir;

namespace {

class TextureTest : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_GL_CONTEXT();
        if (!AutoreleasePoolStack::instance()->currentPool()) {
            AutoreleasePoolStack::instance()->push();
        }
        startObjects_ = Object::liveObjectCount();
    }
    void TearDown() override {
        renderHooks() = RenderHooks();
        // The default format outlasts a test that changes it, and later tests expect RGBA8888.
        Texture2D::setDefaultAlphaPixelFormat(Texture2D::RGBA8888);
        AutoreleasePoolStack::instance()->pop();
        ShaderCache::purge();
        Configuration::purge();
        FileUtils::destroyInstance();
        if (!IsSkipped()) {
            EXPECT_EQ(Object::liveObjectCount(), startObjects_);
        }
    }

    static RefPtr<Texture2D> newTexture() {
        RefPtr<Texture2D> texture(new Texture2D());
        texture->release();
        return texture;
    }

    // Level 0 of the bound texture as the given format and type, packed tightly.
    static Bytes readBack(Texture2D* texture, GLenum format, GLenum type, std::size_t size) {
        // The size must cover the whole level in the requested format and type, because
        // glGetTexImage writes without knowing the buffer's length.
        Bytes pixels(size);
        bindTexture2D(texture->getName());
        // GL pads packed rows to four bytes by default, which would turn the 9-byte rows of a
        // three-pixel RGB texture into 12. The setting stays in force afterwards.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, format, type, pixels.data());
        return pixels;
    }

    static GLint texParameter(Texture2D* texture, GLenum name) {
        GLint value = 0;
        // Texture parameters are read from whichever texture is bound, so this one is bound first.
        bindTexture2D(texture->getName());
        glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
        return value;
    }

    int64_t startObjects_ = 0;
};

TEST_F(TextureTest, UploadAlignmentFollowsTheRowLength) {
    struct Case {
        Texture2D::PixelFormat format;
        uint32_t width;
        GLint alignment;
    };
    // The alignment is the largest of 8, 4, 2 and 1 that divides the row length: 3 RGB pixels take
    // 9 bytes and give 1, 2 RGBA pixels take 8 and give 8, 1 RGB565 pixel takes 2 and gives 2.
    const Case cases[] = {
        {Texture2D::RGB888, 3, 1}, {Texture2D::RGBA8888, 2, 8}, {Texture2D::RGBA8888, 1, 4},
        {Texture2D::RGB565, 1, 2}, {Texture2D::A8, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "format " << c.format << " width " << c.width);
        // Two rows at four bytes a pixel, enough for the widest format in the table; narrower ones
        // read only part of it.
        Bytes data(c.width * 2 * 4, 0x33);
        RefPtr<Texture2D> texture = newTexture();
        ASSERT_TRUE(texture->initWithData(data.data(), c.format, c.width, 2, Size(1.0f, 2.0f)));
        GLint alignment = 0;
        // The upload leaves its alignment set in GL, which is how it can be seen here.
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
        EXPECT_EQ(alignment, c.alignment);
        EXPECT_NE(texture->getName(), 0u);
        // The content is one pixel wide, so a texture 3 wide uses a third of its width, while both
        // of its rows are used.
        EXPECT_FLOAT_EQ(texture->getMaxS(), 1.0f / static_cast<float>(c.width));
        EXPECT_FLOAT_EQ(texture->getMaxT(), 1.0f);
        EXPECT_NE(texture->getShaderProgram(), nullptr);
    }
    // Three-pixel RGB rows (9 bytes) arrive unpadded.
    const Bytes rgb = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
    RefPtr<Texture2D> texture = newTexture();
    texture->initWithData(rgb.data(), Texture2D::RGB888, 3, 2, Size(3.0f, 2.0f));
    // With an alignment of 4 GL would take the second row from byte 12 instead of 9, and the bytes
    // would come back shifted.
    EXPECT_EQ(readBack(texture.get(), GL_RGB, GL_UNSIGNED_BYTE, 18), rgb);
}

TEST_F(TextureTest, ImagesTakeTheirFormatFromAlphaAndTheDefault) {
    const unsigned char rgba[8] = {0xF0, 0x80, 0x10, 0xFF, 0x20, 0x40, 0x60, 0x00};
    RefPtr<Image> image(new Image());
    image->release();
    ASSERT_TRUE(image->initWithRawData(rgba, 2, 1));

    RefPtr<Texture2D> texture = newTexture();
    ASSERT_TRUE(texture->initWithImage(image.get()));
    EXPECT_EQ(texture->getPixelFormat(), Texture2D::RGBA8888);
    EXPECT_EQ(readBack(texture.get(), GL_RGBA, GL_UNSIGNED_BYTE, 8), Bytes(rgba, rgba + 8));

    struct Case {
        Texture2D::PixelFormat format;
        GLenum type;
        uint16_t expected[2];
    };
    // Each channel keeps its top bits. F0 80 10 FF becomes F, 8, 1, F, or F81F. In 5-5-5-1 it
    // becomes 30, 16, 2 and 1, or F405; 20 40 60 00 becomes 4, 8, 12 and 0, or 2218.
    const Case cases[] = {
        {Texture2D::RGBA4444, GL_UNSIGNED_SHORT_4_4_4_4, {0xF81F, 0x2460}},
        {Texture2D::RGB5A1, GL_UNSIGNED_SHORT_5_5_5_1, {0xF405, 0x2218}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        Texture2D::setDefaultAlphaPixelFormat(c.format);
        RefPtr<Texture2D> packed = newTexture();
        ASSERT_TRUE(packed->initWithImage(image.get()));
        EXPECT_EQ(packed->getPixelFormat(), c.format);
        Bytes bytes = readBack(packed.get(), GL_RGBA, c.type, 4);
        uint16_t values[2];
        // GL packs these types as 16-bit values in the machine's own byte order, so they are
        // compared as numbers and not byte by byte.
        std::memcpy(values, bytes.data(), 4);
        EXPECT_EQ(values[0], c.expected[0]);
        EXPECT_EQ(values[1], c.expected[1]);
    }

    const Bytes rgbPng = makePng(1, 1, 8, 2, {std::string("\x01\x02\x03", 3)});
    ASSERT_TRUE(image->initWithImageData(rgbPng.data(), rgbPng.size()));
    ASSERT_TRUE(texture->initWithImage(image.get()));
    // The default is still RGB5A1 from the loop's last turn, but it applies to images with alpha;
    // this PNG has none.
    EXPECT_EQ(texture->getPixelFormat(), Texture2D::RGB888);
    EXPECT_FALSE(texture->hasPremultipliedAlpha());
    EXPECT_EQ(texture->getContentSizeInPixels(), Size(1.0f, 1.0f));
}

TEST_F(TextureTest, FilteringAndContentScale) {
    RefPtr<Texture2D> texture = newTexture();
    // Null data reserves the 8x4 texture without filling it; only its parameters matter here. The
    // content covers 6 of the 8 columns.
    texture->initWithData(nullptr, Texture2D::RGBA8888, 8, 4, Size(6.0f, 4.0f));
    texture->useNearestFiltering();
    EXPECT_EQ(texParameter(texture.get(), GL_TEXTURE_MIN_FILTER), GL_NEAREST);
    EXPECT_EQ(texParameter(texture.get(), GL_TEXTURE_MAG_FILTER), GL_NEAREST);

    // 768 / 900 is about 0.8533, which the log shows as 0.853. With the HUD scaled, a request for
    // nearest filtering must give linear instead.
    renderHooks().hudScale = [] { return 768.0f / 900.0f; };
    LogCapture log;
    texture->useNearestFiltering();
    EXPECT_TRUE(log.contains("ALIASING DISABLED WHEN HUD SCALER IN USE!: 0.853"));
    EXPECT_EQ(texParameter(texture.get(), GL_TEXTURE_MIN_FILTER), GL_LINEAR);

    texture->setSamplingParameters({GL_NEAREST, GL_LINEAR, GL_REPEAT, GL_CLAMP_TO_EDGE});
    EXPECT_EQ(texParameter(texture.get(), GL_TEXTURE_WRAP_S), GL_REPEAT);

    renderHooks().contentScaleFactor = [] { return 2.0f; };
    // The content size is in points, 6x4 pixels divided by 2. The texture coordinate below stays
    // at 6 / 8, as it depends on pixels alone.
    EXPECT_EQ(texture->getContentSize(), Size(3.0f, 2.0f));
    EXPECT_FLOAT_EQ(texture->getMaxS(), 0.75f);
}

// PVR files built field by field.
void put32(Bytes& bytes, std::size_t at, uint32_t value) {
    // Lowest byte first: 0x12345678 is stored as 78 56 34 12. The caller must leave room for four
    // bytes at this offset.
    for (int i = 0; i < 4; ++i) {
        bytes[at + static_cast<std::size_t>(i)] = static_cast<unsigned char>(value >> (8 * i));
    }
}

// The declared length and the bytes really present are separate arguments, so a test can make the
// header promise more than the file holds.
Bytes pvrV2(uint32_t width, uint32_t height, uint32_t formatCode, uint32_t dataLength, std::size_t actualData) {
    // Header fields not set below keep the filler value 0x5A, as does the pixel data.
    Bytes file(52 + actualData, 0x5A);
    put32(file, 0, 52);
    put32(file, 4, height);
    put32(file, 8, width);
    put32(file, 12, 0);
    put32(file, 16, formatCode);
    put32(file, 20, dataLength);
    std::memcpy(file.data() + 44, "PVR!", 4);
    put32(file, 48, 1);
    return file;
}

Bytes pvrV3(uint32_t width, uint32_t height, uint64_t pixelFormat, uint32_t mipmaps, uint32_t metadata,
            std::size_t actualData) {
    // Here the byte count covers the metadata as well as the pixels, since the metadata sits
    // between the header and the first level.
    Bytes file(52 + actualData, 0x5A);
    std::memcpy(file.data(), "PVR\x03", 4);
    put32(file, 4, 0);
    // The 64-bit format is stored low half first, so the channel letters come before their bit
    // counts.
    put32(file, 8, static_cast<uint32_t>(pixelFormat));
    put32(file, 12, static_cast<uint32_t>(pixelFormat >> 32));
    put32(file, 24, height);
    put32(file, 28, width);
    put32(file, 32, 1);
    put32(file, 36, 1);
    put32(file, 40, 1);
    put32(file, 44, mipmaps);
    put32(file, 48, metadata);
    return file;
}

constexpr uint64_t rgba8888 = 0x0808080861626772ull;  // "rgba" 8,8,8,8
// Read from the lowest byte up: the letters r, g, b and a zero, then the counts 5, 6, 5 and 0.
constexpr uint64_t rgb565 = 0x0005060500626772ull;    // "rgb" 5,6,5

TEST_F(TextureTest, PvrFilesLoadWithBoundedMipmapRecords) {
    TempDir dir;
    Configuration::instance()->gatherGpuInfo();
    // The PVRTC case in the table below expects a refusal, which holds only where the GPU lacks
    // support.
    ASSERT_FALSE(Configuration::instance()->supportsPVRTC) << "desktop GL has no PVRTC";

    // 4x4 RGBA with levels of 64, 16 and 4 bytes.
    writeFile(dir.file("mips.pvr"), pvrV2(4, 4, 0x12, 84, 84));
    RefPtr<Texture2D> texture = newTexture();
    ASSERT_TRUE(texture->initWithPVRFile(dir.file("mips.pvr")));
    EXPECT_TRUE(texture->hasMipmaps());
    EXPECT_EQ(texture->getPixelFormat(), Texture2D::RGBA8888);
    EXPECT_EQ(texture->getPixelsWide(), 4u);
    EXPECT_EQ(texParameter(texture.get(), GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_NEAREST);

    RefPtr<TexturePVR> reader(new TexturePVR());
    reader->release();
    // The number of levels follows from the 84 bytes of data: 4x4, 2x2 and 1x1 pixels at four
    // bytes each take 64, 16 and 4.
    ASSERT_TRUE(reader->initWithContentsOfFile(dir.file("mips.pvr")));
    ASSERT_EQ(reader->getNumberOfMipmaps(), 3);
    EXPECT_EQ(reader->getMipmap(0).length, 64u);
    EXPECT_EQ(reader->getMipmap(1).length, 16u);
    EXPECT_EQ(reader->getMipmap(2).length, 4u);

    // Not square: 8x4, 4x2, 2x1 and 1x1 pixels, in either container.
    for (const Bytes& file : {pvrV3(8, 4, rgba8888, 4, 0, 128 + 32 + 8 + 4), pvrV2(8, 4, 0x12, 172, 172)}) {
        // The shorter side stops at 1 while the longer keeps halving, so the levels take 128, 32,
        // 8 and 4 bytes, 172 in all. The reader is reused, so its earlier records must be
        // replaced, not added to.
        writeFile(dir.file("wide.pvr"), file);
        ASSERT_TRUE(reader->initWithContentsOfFile(dir.file("wide.pvr")));
        ASSERT_EQ(reader->getNumberOfMipmaps(), 4);
        EXPECT_EQ(reader->getMipmap(2).length, 8u);
        EXPECT_EQ(reader->getMipmap(3).length, 4u);
        EXPECT_EQ(reader->getMipmap(0).length + reader->getMipmap(1).length, 160u);
    }

    // Eight bytes of metadata, then 2x2 pixels of two bytes each.
    writeFile(dir.file("plain.pvr3"), pvrV3(2, 2, rgb565, 1, 8, 8 + 8));
    ASSERT_TRUE(texture->initWithPVRFile(dir.file("plain.pvr3")));
    EXPECT_EQ(texture->getPixelFormat(), Texture2D::RGB565);
    // The same object held a mipmapped file before; loading a single level has to clear that
    // state.
    EXPECT_FALSE(texture->hasMipmaps());

    // A gzip-packed file goes through the gzip reader.
    Bytes raw = pvrV2(2, 2, 0x12, 16, 16);
    // Written with zlib, so that the file on disk is compressed and must be unpacked before its
    // header can be read.
    gzFile packed = gzopen(dir.file("packed.pvr.gz").c_str(), "wb");
    gzwrite(packed, raw.data(), static_cast<unsigned>(raw.size()));
    gzclose(packed);
    EXPECT_TRUE(texture->initWithPVRFile(dir.file("packed.pvr.gz")));

    struct Case {
        const char* name;
        Bytes file;
        const char* logged;
    };
    // Each entry breaks one thing. A 1x1 RGBA level takes 4 bytes, so 272 bytes of version 2 data
    // would make far more than 16 levels, while version 3 states its 17 outright. A 4x4 RGBA level
    // needs 64 bytes, but only 10 or 20 follow the header.
    const Case cases[] = {
        {"shorter than its header", Bytes(40, 0), "PVR FILE REFUSED"},
        {"wrong tag", [] { Bytes f = pvrV2(2, 2, 0x12, 16, 16); f[44] = 'X'; return f; }(), "PVR FILE REFUSED"},
        {"unknown version 2 format", pvrV2(2, 2, 0x42, 16, 16), "PVR FORMAT NOT SUPPORTED"},
        {"PVRTC without GPU support", pvrV2(8, 8, 0x19, 32, 32), "PVR FORMAT NOT SUPPORTED"},
        {"BGRA without GPU support", pvrV2(2, 2, 0x1A, 16, 16), "PVR FORMAT NOT SUPPORTED"},
        {"version 2 data for more than 16 levels", pvrV2(1, 1, 0x12, 17 * 16, 17 * 16), "MORE THAN 16 MIPMAP"},
        {"version 3 with 17 levels", pvrV3(1, 1, rgba8888, 17, 0, 17 * 16), "MORE THAN 16 MIPMAP"},
        {"version 3 metadata past the end", pvrV3(2, 2, rgba8888, 1, 1000, 16), "METADATA PASSES THE END"},
        {"level shorter than its pixels", pvrV3(4, 4, rgba8888, 1, 0, 10), "PVR LEVEL 0 TOO SHORT"},
        {"declared length past the file", pvrV2(4, 4, 0x12, 64, 20), "PVR LEVEL 0 TOO SHORT"},
        {"no pixels", pvrV2(0, 4, 0x12, 64, 64), "PVR FILE HAS NO PIXELS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(dir.file("bad.pvr"), c.file);
        // Opened inside the loop, so a message from an earlier case cannot satisfy this one.
        LogCapture log;
        RefPtr<Texture2D> bad = newTexture();
        EXPECT_FALSE(bad->initWithPVRFile(dir.file("bad.pvr")));
        EXPECT_TRUE(log.contains(c.logged));
        // A refused file must leave the object without a GL texture, not with a half-filled one.
        EXPECT_EQ(bad->getName(), 0u);
    }
    LogCapture log;
    EXPECT_FALSE(texture->initWithPVRFile(dir.file("absent.pvr")));
    // The file does exist, so the refusal is about the format and not about a missing file.
    EXPECT_FALSE(texture->initWithETCFile(dir.write("any.pkm", "PKM 10")));
    EXPECT_TRUE(log.contains("ETC TEXTURES ARE NOT SUPPORTED"));
}

}  // namespace
