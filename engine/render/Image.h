#pragma once
// Image holds one decoded picture in memory: 8-bit RGB (3 bytes a pixel) or
// RGBA (4 bytes) rows from top to bottom, with its size and whether the
// colours are already multiplied by alpha. It decodes PNG, JPEG, TIFF and WebP
// data and raw RGBA pixels, and writes PNG and JPEG files. An Image is filled
// once by one decode and then only read; decoding touches no GL and no shared
// state, so the texture cache's loader thread decodes too. A failed decode
// logs why and leaves the image empty; callers drop it.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/Object.h"

namespace engine {

class Image : public Object {
public:
    enum Format { JPG = 0, PNG = 1, TIFF = 2, WEBP = 3, RAW_DATA = 4, UNKNOWN = 5 };
    // How hard a PNG write squeezes: Small (zlib's default level, every row
    // filter tried) or Quick (level 1, the "sub" filter alone), for pictures
    // the game makes for itself and reads back soon: larger files, written
    // in much less time (a battle's enemy sheet step about 40% shorter). The
    // pixels read back are the same either way.
    enum class PngEffort { Small, Quick };
    // When the file reaches the disk: before savePng returns (Now), or with
    // the next atomic save of any file (Later: a picture the game draws
    // again from data it keeps, which only a saved file makes matter;
    // engine::writeFileFlushedLater).
    enum class FileFlush { Now, Later };

    // Sizes are 16-bit; larger pictures (and more pixels than a 1 GiB RGBA
    // buffer) are refused rather than cut.
    static constexpr uint32_t maxDimension = 65535;
    static constexpr uint64_t maxPixels = uint64_t{1} << 28;
    // TIFF and WebP pictures, which the game neither ships nor writes, are
    // held to 4096 x 4096 pixels: a few damaged bytes of either can claim a
    // size whose decoding alone takes many seconds.
    static constexpr uint64_t maxForeignPixels = uint64_t{1} << 24;

    Image();
    ~Image() override;

    // Reads the whole file through FileUtils; a missing or empty file fails.
    bool initWithImageFile(const std::string& file, Format format = UNKNOWN);
    // UNKNOWN detects PNG, TIFF and JPEG from the first bytes (never WebP).
    bool initWithImageData(const void* bytes, std::size_t length, Format format = UNKNOWN, uint32_t width = 0,
                           uint32_t height = 0);
    // Copies width × height × 4 bytes of straight RGBA.
    bool initWithRawData(const void* bytes, uint32_t width, uint32_t height);

    bool decodePng(const unsigned char* bytes, std::size_t length);
    // The picture as decodePng gives it back from the PNG savePng writes of
    // it, without the file: a new image (the caller releases it) of the
    // straight 8-bit RGBA pixels premultiplied the same way. Null for any
    // other layout (no alpha, already premultiplied) or when memory is short.
    Image* copyAsDecodedFromPng() const;
    bool decodeJpeg(const unsigned char* bytes, std::size_t length);
    bool decodeTiff(const unsigned char* bytes, std::size_t length);
    bool decodeWebp(const unsigned char* bytes, std::size_t length);

    // ".png" anywhere in the lower-cased name writes PNG, else ".jpg" writes
    // JPEG, else false. Files are replaced atomically.
    bool writeToFile(const std::string& file);
    bool savePng(const std::string& file, PngEffort effort = PngEffort::Small, FileFlush flush = FileFlush::Now);
    bool saveJpeg(const std::string& file);

    virtual uint16_t getWidth() const { return width_; }
    virtual uint16_t getHeight() const { return height_; }
    virtual int32_t getBitsPerComponent() const { return bitsPerComponent_; }

    const unsigned char* getData() const { return data_.get(); }
    unsigned char* getData() { return data_.get(); }
    std::size_t getDataLength() const;
    bool hasAlpha() const { return hasAlpha_; }
    bool isPremultipliedAlpha() const { return premultiplied_; }

    // Decoders hand over a new pixel buffer (new[]) with its size and layout.
    void adoptPixels(unsigned char* pixels, uint32_t width, uint32_t height, bool hasAlpha, bool premultiplied);
    // Width and height within the 16-bit limits and the pixel budget; logs the refusal.
    static bool checkSize(const char* codec, uint64_t width, uint64_t height, uint64_t budget = maxPixels);
    // A buffer of the size, or null (logged) when memory is short.
    static unsigned char* allocatePixels(std::size_t size);

private:
    void reset();

    uint16_t width_ = 0;
    uint16_t height_ = 0;
    int32_t bitsPerComponent_ = 0;
    std::unique_ptr<unsigned char[]> data_;
    bool hasAlpha_ = false;
    bool premultiplied_ = false;
};

}  // namespace engine
