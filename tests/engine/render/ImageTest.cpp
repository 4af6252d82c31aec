/*
 * Exercises Image through its loaders and writers: files are decoded and their pixels compared,
 * and damaged, truncated or oversized input must be refused with a particular log message. Files
 * made by the fixtures or by Image's own writers serve as input. Two pixel forms run through the
 * tests: raw and WebP data keep their colours as given, while PNG and TIFF with alpha come back
 * premultiplied, so expected values are either converted first or taken from another decoded file.
 * Tests that load from disk drop the shared FileUtils at their end.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "ImageFixtures.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using namespace engine;
using namespace render_fixtures;
using testing_support::LogCapture;
using testing_support::TempDir;

namespace {

// The smart pointer takes its own reference, so the one that came with new is given up and the
// pointer is left as sole owner.
RefPtr<Image> newImage() {
    RefPtr<Image> image(new Image());
    image->release();
    return image;
}

std::vector<unsigned char> pixels(const Image& image) {
    return std::vector<unsigned char>(image.getData(), image.getData() + image.getDataLength());
}

using Pixels = std::vector<unsigned char>;

TEST(ImageTest, PngColourTypesDecodeToEightBitRgbOrPremultipliedRgba) {
    // Palette entries 0 and 1; the transparency chunk gives entry 0 alpha 127.
    const std::string palette = pngChunk("PLTE", std::string("\xC8\x64\x32\x0A\x14\x1E", 6));
    const std::string paletteAlpha = pngChunk("tRNS", std::string("\x7F", 1));
    struct Case {
        const char* name;
        Bytes file;
        bool alpha;
        Pixels expected;
    };
    // Premultiplying is (c * (a + 1)) >> 8, so 200 with alpha 127 gives 200 * 128 / 256 = 100.
    // Palette entry 1 has no transparency byte and counts as opaque. The one-bit row 0x80 holds a
    // set and a clear pixel. A grey equal to the transparent key, 0x10, gets alpha 0, which also
    // zeroes its colour. Sixteen-bit samples keep their high byte: 0x1234 becomes 0x12. Strings
    // containing zero bytes carry an explicit length, without which they would end at the first
    // zero.
    const Case cases[] = {
        {"palette with transparency", makePng(2, 1, 8, 3, {std::string("\x00\x01", 2)}, palette + paletteAlpha),
         true, {100, 50, 25, 127, 10, 20, 30, 255}},
        {"palette without transparency", makePng(2, 1, 8, 3, {std::string("\x00\x01", 2)}, palette), false,
         {200, 100, 50, 10, 20, 30}},
        {"grey 1 bit", makePng(2, 1, 1, 0, {std::string("\x80", 1)}), false, {255, 255, 255, 0, 0, 0}},
        {"grey with transparency chunk", makePng(2, 1, 8, 0, {std::string("\x10\x20", 2)},
                                                  pngChunk("tRNS", std::string("\x00\x10", 2))),
         true, {0, 0, 0, 0, 32, 32, 32, 255}},
        {"grey with alpha", makePng(1, 1, 8, 4, {std::string("\xC8\x7F", 2)}), true, {100, 100, 100, 127}},
        {"rgb 16 bit", makePng(1, 1, 16, 2, {std::string("\x12\x34\x56\x78\x9A\xBC", 6)}), false,
         {0x12, 0x56, 0x9A}},
        {"rgba 8 bit", makePng(1, 1, 8, 6, {std::string("\xC8\x64\x32\x7F", 4)}), true, {100, 50, 25, 127}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Image> image = newImage();
        ASSERT_TRUE(image->initWithImageData(c.file.data(), c.file.size()));
        EXPECT_EQ(image->hasAlpha(), c.alpha);
        EXPECT_EQ(image->isPremultipliedAlpha(), c.alpha);
        EXPECT_EQ(image->getBitsPerComponent(), 8);
        EXPECT_EQ(pixels(*image), c.expected);
    }
}

TEST(ImageTest, FormatDetectionHandsDataToTheRightDecoder) {
    struct Case {
        const char* name;
        std::string data;
        const char* logged;
    };
    // The stubs are too short to decode, so a failure is expected and the logged text tells which
    // decoder, if any, was chosen.
    const Case cases[] = {
        {"one byte", "I", "IMAGE FORMAT NOT RECOGNISED"},
        {"tiff byte order", "II*", "TIFF ERROR"},
        {"jpeg start of image", "\xFF\xD8\xFF", "JPEG ERROR"},
        {"png signature only", std::string("\x89PNG\r\n\x1a\n\x00", 9), "PNG ERROR"},
        {"webp is never detected", "RIFF\x10\x00\x00\x00WEBPVP8L", "IMAGE FORMAT NOT RECOGNISED"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        RefPtr<Image> image = newImage();
        EXPECT_FALSE(image->initWithImageData(c.data.data(), c.data.size()));
        EXPECT_TRUE(log.contains(c.logged));
        EXPECT_EQ(image->getData(), nullptr);
    }
    RefPtr<Image> image = newImage();
    // Null data is refused even with a length, and a zero length even with data.
    EXPECT_FALSE(image->initWithImageData(nullptr, 4));
    EXPECT_FALSE(image->initWithImageData("x", 0));
}

TEST(ImageTest, DamagedFilesFailWithALoggedReason) {
    const unsigned char tiffPixels[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 9, 9, 9, 9};
    const Bytes png = makePng(4, 4, 8, 6, std::vector<std::string>(4, std::string(16, '\x40')));
    const Bytes tiff = makeTiff(tiffPixels);
    const Bytes webp = makeWebp(std::vector<unsigned char>(64 * 64 * 4, 0x55).data(), 64, 64);
    RefPtr<Image> source = newImage();
    TempDir dir;
    ASSERT_TRUE(source->initWithRawData(std::vector<unsigned char>(16 * 16 * 4, 0x80).data(), 16, 16));
    ASSERT_TRUE(source->saveJpeg(dir.file("fixture.jpg")));
    const Bytes jpeg = readFile(dir.file("fixture.jpg"));

    auto cut = [](const Bytes& bytes, std::size_t keep) { return Bytes(bytes.begin(), bytes.begin() + keep); };
    // Takes its bytes by value, so the shared fixture stays whole and calls can be nested to
    // damage several bytes.
    auto flip = [](Bytes bytes, std::size_t at) {
        bytes[at] ^= 0xFF;
        return bytes;
    };
    struct Case {
        const char* name;
        Bytes data;
        Image::Format format;
        const char* logged;
    };
    // The PNG signature takes 8 bytes, then the header chunk has 8 of length and type and 13 of
    // data, so its checksum begins at 29. The image chunk's data starts at 29 + 4 + 8 = 41, which
    // puts 45 inside the compressed stream. Cutting 20 bytes removes the 12-byte end chunk, a
    // 4-byte checksum and the last 4 bytes of that stream. In the TIFF, bytes 4 to 7 hold the
    // directory offset. In the WebP, 30 to 32 lie past the 25 bytes of headers and dimensions.
    const Case cases[] = {
        {"png ending inside its image data", cut(png, png.size() - 20), Image::PNG, "pngReaderCallback failed"},
        {"png with a damaged header checksum", flip(png, 29), Image::PNG, "PNG ERROR"},
        {"png with damaged image data", flip(png, 45), Image::PNG, "PNG ERROR"},
        {"jpeg cut in half", cut(jpeg, jpeg.size() / 2), Image::JPG, "JPEG ERROR"},
        {"jpeg with only its header", cut(jpeg, 20), Image::JPG, "JPEG ERROR"},
        {"tiff cut before its pixels", cut(tiff, 10), Image::TIFF, "TIFF ERROR"},
        {"tiff with a broken directory offset", flip(tiff, 5), Image::TIFF, "TIFF ERROR"},
        {"webp cut in half", cut(webp, webp.size() / 2), Image::WEBP, "WEBP ERROR"},
        {"webp with damaged data", flip(flip(flip(webp, 30), 31), 32), Image::WEBP, "WEBP ERROR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        RefPtr<Image> image = newImage();
        // The format is named, so the failure has to come from that decoder and not from
        // detection.
        EXPECT_FALSE(image->initWithImageData(c.data.data(), c.data.size(), c.format));
        EXPECT_TRUE(log.contains(c.logged));
        EXPECT_EQ(image->getDataLength(), 0u);
    }
}

TEST(ImageTest, SmallFilesClaimingHugePicturesAreRefusedBeforeDecoding) {
    // Found by fuzzing: 170 bytes of TIFF claiming 32770 x 7170 pixels in
    // JPEG strips, 108 bytes of lossless WebP claiming 8409 x 8364; their
    // decoding took 7 and 17 seconds.
    const std::string tiff(
        "\x49\x49\x2a\x00\x18\x00\x00\x00\xff\x00\x00\xff\x00\xff\x00\x80\x00\x00\xff\x00\xff\xff\xff\xff"
        "\x0b\x00\x00\x01\x03\x00\x01\x00\x00\x00\x02\x80\x00\x00\x01\x01\x03\x00\x01\x00\x00\x00\x02\x1c"
        "\x00\x00\x02\x01\x03\x00\x04\x00\x00\x00\xa2\x00\x00\x00\x03\x01\x03\x00\x01\x00\x00\x00\x07\x00"
        "\x00\x00\x06\x01\x03\x00\x01\x00\x00\x00\x02\x00\x00\x00\x11\x01\x04\x00\x01\x00\x00\x00\x08\x00"
        "\x00\x00\x15\x01\x04\x00\x01\x00\x00\x00\x04\x00\x00\x00\x16\x01\x03\x00\x01\x00\x00\x00\x02\x00"
        "\x00\x00\x17\x01\x04\x00\x01\x00\x00\x00\x10\x00\x00\x00\x1c\x01\x03\x00\x01\x00\x00\x00\x01\x00"
        "\x00\x00\x52\x01\x03\x00\x01\x00\x00\x00\x02\x00\x00\x00\x00\x00\x00\x00\x08\x00\x08\x00\x08\x00"
        "\x08\x00",
        170);
    const std::string webp(
        "\x52\x49\x46\x46\x34\x00\x00\x00\x57\x45\x42\x50\x56\x50\x38\x4c\x27\x00\x00\x00\x2f\xd8\xe0\x2a"
        "\x18\xcd\x64\x44\x5d\x03\x11\x11\x11\x11\x11\x38\x4c\x27\x00\x00\x00\x2f\xc0\x11\x11\x11\x27\x11"
        "\x01\x00\x11\x11\x11\x46\x46\x34\x00\x00\x00\x57\x45\x42\x50\x56\x50\x38\x4c\x27\x00\x00\x00\x2f"
        "\xd8\xe0\x2a\x18\xcd\x64\x44\x5d\x03\x11\x11\x11\x11\x11\x38\x4c\x27\x00\x00\x00\x2f\xc0\x11\x11"
        "\x11\x27\x11\x01\x00\x11\x11\x11\x11\x11\x11\x11",
        108);
    // The message quotes the claimed size, which shows that the refusal rests on the header. At
    // four bytes a pixel, 32770 x 7170 would need 939,843,600 bytes.
    const struct {
        const std::string& data;
        Image::Format format;
        const char* logged;
    } cases[] = {{tiff, Image::TIFF, "TIFF IMAGE TOO LARGE (32770 x 7170)"},
                 {webp, Image::WEBP, "WEBP IMAGE TOO LARGE (8409 x 8364)"}};
    for (const auto& c : cases) {
        LogCapture log;
        RefPtr<Image> image = newImage();
        EXPECT_FALSE(image->initWithImageData(c.data.data(), c.data.size(), c.format));
        EXPECT_TRUE(log.contains(c.logged)) << c.logged;
    }
}

TEST(ImageTest, TiffAndWebpDecode) {
    const unsigned char rgba[16] = {200, 100, 50, 127, 0, 255, 0, 255, 0, 0, 255, 255, 10, 20, 30, 255};
    const Bytes tiff = makeTiff(rgba);
    RefPtr<Image> image = newImage();
    ASSERT_TRUE(image->initWithImageData(tiff.data(), tiff.size()));  // detected by "II"
    EXPECT_TRUE(image->hasAlpha());
    EXPECT_TRUE(image->isPremultipliedAlpha());
    ASSERT_EQ(image->getWidth(), 2);
    // Only the first pixel is translucent. It is left out of the comparison below, because
    // premultiplying changes its colours, while the three opaque ones must come through unchanged.
    ASSERT_EQ(image->getDataLength(), 16u);
    // libtiff premultiplies unassociated alpha while converting.
    EXPECT_EQ(Pixels(image->getData() + 4, image->getData() + 16),
              Pixels(rgba + 4, rgba + 16));

    const Bytes webp = makeWebp(rgba, 2, 2);
    // The same object is loaded a second time, so the TIFF's pixels and its premultiplied flag
    // must be replaced.
    ASSERT_TRUE(image->initWithImageData(webp.data(), webp.size(), Image::WEBP));
    EXPECT_TRUE(image->hasAlpha());
    EXPECT_FALSE(image->isPremultipliedAlpha());
    EXPECT_EQ(pixels(*image), Pixels(rgba, rgba + 16));
}

TEST(ImageTest, WrittenPngReadsBackExactlyAndJpegClosely) {
    TempDir dir;
    std::vector<unsigned char> rgba(5 * 3 * 4);
    for (std::size_t i = 0; i < rgba.size(); ++i) {
        // Wraps modulo 256, which spreads the alpha bytes as well as the colours: byte 3 is 111
        // and byte 7 is 259 - 256 = 3.
        rgba[i] = static_cast<unsigned char>(i * 37);
    }
    RefPtr<Image> original = newImage();
    ASSERT_TRUE(original->initWithRawData(rgba.data(), 5, 3));
    ASSERT_TRUE(original->writeToFile(dir.file("SHIP.PNG.old")));  // the name test ignores case and position
    ASSERT_TRUE(original->writeToFile(dir.file("ship.jpg")));
    // Neither name contains an extension the writer knows, and the call must say so by returning
    // false.
    EXPECT_FALSE(original->writeToFile(dir.file("ship.bmp")));
    EXPECT_FALSE(original->writeToFile("a.pn"));

    RefPtr<Image> png = newImage();
    ASSERT_TRUE(png->initWithImageFile(dir.file("SHIP.PNG.old")));
    ASSERT_EQ(png->getWidth(), 5);
    ASSERT_EQ(png->getHeight(), 3);
    ASSERT_TRUE(png->hasAlpha());
    Pixels expected = rgba;
    for (std::size_t i = 0; i < expected.size(); i += 4) {
        for (int c = 0; c < 3; ++c) {
            // The file stores straight colours and the decoder premultiplies them. In the first
            // pixel, 37 with alpha 111 becomes 37 * 112 >> 8 = 16; with alpha 255 the factor is
            // 256, so the colour is kept exactly.
            expected[i + c] = static_cast<unsigned char>((rgba[i + c] * (rgba[i + 3] + 1u)) >> 8);
        }
    }
    EXPECT_EQ(pixels(*png), expected);

    // Opaque RGB round-trips byte for byte.
    Pixels rgb(4 * 2 * 3);
    for (std::size_t i = 0; i < rgb.size(); ++i) {
        // Values fall from 255 to 255 - 23 * 9 = 48, so none wraps. The 24 bytes make two rows of
        // 4 x 3 = 12.
        rgb[i] = static_cast<unsigned char>(255 - i * 9);
    }
    const Bytes rgbPng = makePng(4, 2, 8, 2, {std::string(rgb.begin(), rgb.begin() + 12),
                                              std::string(rgb.begin() + 12, rgb.end())});
    RefPtr<Image> opaque = newImage();
    ASSERT_TRUE(opaque->initWithImageData(rgbPng.data(), rgbPng.size()));
    ASSERT_TRUE(opaque->savePng(dir.file("opaque.png")));
    RefPtr<Image> reread = newImage();
    ASSERT_TRUE(reread->initWithImageFile(dir.file("opaque.png")));
    EXPECT_FALSE(reread->hasAlpha());
    EXPECT_EQ(pixels(*reread), rgb);

    // Flat colours survive JPEG's loss within a few levels.
    RefPtr<Image> flat = newImage();
    // Alpha is 0x60 too, but JPEG has no alpha and the writer drops it without applying it, so the
    // colours must stay near 0x60 instead of falling to 96 * 97 >> 8 = 36.
    ASSERT_TRUE(flat->initWithRawData(Pixels(16 * 16 * 4, 0x60).data(), 16, 16));
    ASSERT_TRUE(flat->saveJpeg(dir.file("flat.jpg")));
    RefPtr<Image> jpeg = newImage();
    ASSERT_TRUE(jpeg->initWithImageFile(dir.file("flat.jpg")));
    EXPECT_FALSE(jpeg->hasAlpha());
    ASSERT_EQ(jpeg->getDataLength(), 16u * 16u * 3u);
    for (unsigned char value : pixels(*jpeg)) {
        ASSERT_NEAR(value, 0x60, 3);
    }
    // Drops the shared FileUtils instance, so nothing it holds carries over to later tests.
    FileUtils::destroyInstance();
}

TEST(ImageTest, QuickPngWritesReadBackTheSamePixelsAsSmallOnes) {
    // Rows that differ from their neighbours in every channel, so the row
    // filters and the compression both have work to do.
    TempDir dir;
    constexpr uint32_t width = 61;
    constexpr uint32_t height = 37;
    std::vector<unsigned char> rgba(std::size_t{width} * height * 4);
    for (std::size_t i = 0; i < rgba.size(); ++i) {
        rgba[i] = static_cast<unsigned char>((i * 7 + (i / (width * 4)) * 13) ^ (i >> 3));
    }
    // initWithRawData takes four bytes a pixel and gives an image with alpha, so the RGB case has
    // to start from a decoded PNG.
    const Bytes rgbPng = makePng(2, 2, 8, 2, {std::string("\x10\x20\x30\x40\x50\x60", 6),
                                              std::string("\xf0\xe0\xd0\xc0\xb0\xa0", 6)});
    RefPtr<Image> straight = newImage();
    ASSERT_TRUE(straight->initWithRawData(rgba.data(), width, height));
    RefPtr<Image> opaque = newImage();
    ASSERT_TRUE(opaque->initWithImageData(rgbPng.data(), rgbPng.size()));
    for (Image* original : {straight.get(), opaque.get()}) {
        SCOPED_TRACE(original->hasAlpha() ? "RGBA" : "RGB");
        ASSERT_TRUE(original->savePng(dir.file("small.png"), Image::PngEffort::Small));
        ASSERT_TRUE(original->savePng(dir.file("quick.png"), Image::PngEffort::Quick));
        RefPtr<Image> small = newImage();
        RefPtr<Image> quick = newImage();
        ASSERT_TRUE(small->initWithImageFile(dir.file("small.png")));
        ASSERT_TRUE(quick->initWithImageFile(dir.file("quick.png")));
        EXPECT_EQ(quick->getWidth(), original->getWidth());
        EXPECT_EQ(quick->hasAlpha(), original->hasAlpha());
        // Both sides are decoded files. The RGBA original holds straight colours while decoding
        // premultiplies, so comparing with it directly would fail.
        EXPECT_EQ(pixels(*quick), pixels(*small));
    }
    FileUtils::destroyInstance();
}

TEST(ImageTest, CopyAsDecodedFromPngIsWhatTheWrittenFileDecodesTo) {
    // Every alpha level with colours that round differently when premultiplied.
    TempDir dir;
    std::vector<unsigned char> rgba;
    for (int alpha = 0; alpha < 256; ++alpha) {
        // Gives 256 rows of 6 pixels, one row for each alpha. The exclusive or stays within a byte
        // because both operands do, and it makes the third channel vary with alpha.
        for (const int colour : {0, 1, 127, 128, 200, 255}) {
            rgba.insert(rgba.end(), {static_cast<unsigned char>(colour), static_cast<unsigned char>(255 - colour),
                                     static_cast<unsigned char>(colour ^ alpha), static_cast<unsigned char>(alpha)});
        }
    }
    RefPtr<Image> straight = newImage();
    ASSERT_TRUE(straight->initWithRawData(rgba.data(), 6, 256));
    // This round trip through disk supplies the expected result, so the test needs no
    // premultiplying formula of its own.
    ASSERT_TRUE(straight->savePng(dir.file("straight.png"), Image::PngEffort::Quick));
    RefPtr<Image> decoded = newImage();
    ASSERT_TRUE(decoded->initWithImageFile(dir.file("straight.png")));
    // The copy comes as a plain pointer with a reference owned by this test, which has to release
    // it once the comparisons are done.
    Image* copy = straight->copyAsDecodedFromPng();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getWidth(), decoded->getWidth());
    EXPECT_EQ(copy->getHeight(), decoded->getHeight());
    EXPECT_EQ(copy->hasAlpha(), decoded->hasAlpha());
    EXPECT_EQ(copy->isPremultipliedAlpha(), decoded->isPremultipliedAlpha());
    EXPECT_EQ(pixels(*copy), pixels(*decoded));
    EXPECT_EQ(pixels(*straight), Pixels(rgba.begin(), rgba.end())) << "the original is left as it was";

    // A copy of the decoded (premultiplied) picture, or of one without
    // alpha, would not be what its file decodes to: none is made.
    EXPECT_EQ(decoded->copyAsDecodedFromPng(), nullptr);
    const Bytes rgbPng = makePng(2, 1, 8, 2, {std::string("\x10\x20\x30\x40\x50\x60", 6)});
    RefPtr<Image> opaque = newImage();
    ASSERT_TRUE(opaque->initWithImageData(rgbPng.data(), rgbPng.size()));
    EXPECT_EQ(opaque->copyAsDecodedFromPng(), nullptr);
    copy->release();
    FileUtils::destroyInstance();
}

TEST(ImageTest, RawDataAndMissingFiles) {
    LogCapture log;
    RefPtr<Image> image = newImage();
    const unsigned char rgba[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // A width of zero is refused rather than giving an empty image.
    EXPECT_FALSE(image->initWithRawData(rgba, 0, 1));
    EXPECT_FALSE(image->initWithImageData(rgba, 4, Image::RAW_DATA, 2, 1)) << "shorter than 2 x 1 x 4";
    ASSERT_TRUE(image->initWithImageData(rgba, 8, Image::RAW_DATA, 2, 1));
    EXPECT_TRUE(image->hasAlpha());
    EXPECT_FALSE(image->isPremultipliedAlpha());
    EXPECT_EQ(pixels(*image), Pixels(rgba, rgba + 8));

    EXPECT_FALSE(image->initWithImageFile("/nonexistent/folder/none.png", Image::PNG));
    // The load before this one succeeded, so this also shows that a failed one discards the old
    // pixels.
    EXPECT_EQ(image->getData(), nullptr);
    TempDir dir;
    // The file exists but holds no bytes, a different case from a missing one.
    EXPECT_FALSE(image->initWithImageFile(dir.write("empty.png", ""), Image::PNG));
    FileUtils::destroyInstance();
}

}  // namespace
