/*
 * Turns encoded or raw bytes into one owned pixel buffer and picks the codec for reading and
 * writing. The init methods empty the image first, then choose a decoder by the given format or by
 * the leading bytes. The size check, the allocation and the final hand-over are shared helpers:
 * pixels are allocated, filled, and given to adoptPixels, which sets the buffer and its
 * description together. A failure before that last step leaves an image that was just reset empty.
 */
#include "engine/render/Image.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <new>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

Image::Image() = default;

Image::~Image() = default;

void Image::reset() {
    data_.reset();
    width_ = 0;
    height_ = 0;
    bitsPerComponent_ = 0;
    hasAlpha_ = false;
    premultiplied_ = false;
}

std::size_t Image::getDataLength() const {
    if (!data_) {
        return 0;
    }
    // Widening the first factor makes the whole product std::size_t; 65535 x 4097 x 4 would
    // overflow a 32-bit int.
    return std::size_t{width_} * height_ * (hasAlpha_ ? 4u : 3u);
}

bool Image::checkSize(const char* codec, uint64_t width, uint64_t height, uint64_t budget) {
    if (width == 0 || height == 0) {
        logMessage("%s IMAGE HAS NO PIXELS (%llu x %llu)", codec, static_cast<unsigned long long>(width),
                   static_cast<unsigned long long>(height));
        return false;
    }
    // The side limits are tested first, so the product stays below 2^32 and cannot wrap. 16384 x
    // 16384 is exactly maxPixels and passes; 32768 x 8193 has legal sides but is over the budget.
    if (width > maxDimension || height > maxDimension || width * height > budget) {
        logMessage("%s IMAGE TOO LARGE (%llu x %llu)", codec, static_cast<unsigned long long>(width),
                   static_cast<unsigned long long>(height));
        return false;
    }
    return true;
}

// The caller owns the result and must either pass it to adoptPixels or release it with delete[].
unsigned char* Image::allocatePixels(std::size_t size) {
    auto* pixels = new (std::nothrow) unsigned char[size];
    if (!pixels) {
        logMessage("ERROR! BAD ALLOCATION: %zu bytes for image pixels", size);
    }
    return pixels;
}

// Takes ownership and frees the buffer held before. The casts cut sizes above 65535, so callers
// pass sizes that checkSize has accepted, and the buffer must match the layout, since
// getDataLength is computed from these fields.
void Image::adoptPixels(unsigned char* pixels, uint32_t width, uint32_t height, bool alpha, bool premultiplied) {
    data_.reset(pixels);
    width_ = static_cast<uint16_t>(width);
    height_ = static_cast<uint16_t>(height);
    bitsPerComponent_ = 8;
    hasAlpha_ = alpha;
    premultiplied_ = premultiplied;
}

bool Image::initWithImageFile(const std::string& file, Format format) {
    reset();
    FileUtils* fileUtils = FileUtils::instance();
    FileData data = fileUtils->getFileData(fileUtils->fullPathForFilename(file), "rb");
    if (!data || data.size == 0) {
        return false;
    }
    // No size is passed on, so RAW_DATA fails here: the default 0 x 0 is refused by
    // initWithRawData.
    return initWithImageData(data.data(), data.size, format);
}

bool Image::initWithImageData(const void* bytes, std::size_t length, Format format, uint32_t width,
                              uint32_t height) {
    reset();
    if (!bytes || length == 0) {
        return false;
    }
    const auto* data = static_cast<const unsigned char*>(bytes);
    // A named format is final: when its decoder refuses the data, the detection below is not
    // tried.
    switch (format) {
        case JPG: return decodeJpeg(data, length);
        case PNG: return decodePng(data, length);
        case TIFF: return decodeTiff(data, length);
        case WEBP: return decodeWebp(data, length);
        case RAW_DATA:
            // The length is known here, so short raw data is refused instead of over-read.
            if (length < std::size_t{width} * height * 4) {
                logMessage("RAW IMAGE DATA TOO SHORT: %zu bytes for %u x %u", length, width, height);
                return false;
            }
            return initWithRawData(data, width, height);
        case UNKNOWN: break;
    }
    static constexpr unsigned char pngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (length > 8 && std::memcmp(data, pngSignature, 8) == 0) {
        return decodePng(data, length);
    }
    if (length >= 3) {
        // TIFF files open with their byte order, "II" for little-endian or "MM" for big-endian.
        if ((data[0] == 'I' && data[1] == 'I') || (data[0] == 'M' && data[1] == 'M')) {
            return decodeTiff(data, length);
        }
        // FF D8 is the JPEG start-of-image marker.
        if (data[0] == 0xFF && data[1] == 0xD8) {
            return decodeJpeg(data, length);
        }
    }
    logMessage("IMAGE FORMAT NOT RECOGNISED (%zu bytes)", length);
    return false;
}

// The bytes must hold width * height * 4 readable bytes, since no length is given to check
// against. They must not be this image's own pixels, which reset() frees before the copy.
bool Image::initWithRawData(const void* bytes, uint32_t width, uint32_t height) {
    reset();
    if (!bytes || width == 0 || height == 0) {
        return false;
    }
    logMessageToFile("IMAGE initWithRawData nSize: %ld nHeight: %ld nWidth: %ld  nBitsPerComponent: %d",
                     static_cast<long>(std::size_t{width} * height * 4), static_cast<long>(height),
                     static_cast<long>(width), 8);
    if (!checkSize("RAW", width, height)) {
        return false;
    }
    const std::size_t size = std::size_t{width} * height * 4;
    auto* pixels = new (std::nothrow) unsigned char[size];
    if (!pixels) {
        logMessageToFile("ERROR! BAD ALLOCATION: %s", "std::bad_alloc");
        return false;
    }
    std::memcpy(pixels, bytes, size);
    adoptPixels(pixels, width, height, true, false);
    return true;
}

bool Image::writeToFile(const std::string& file) {
    // A name needs at least one character besides the four of the extension, so ".png" alone is
    // refused.
    if (file.size() <= 4) {
        return false;
    }
    std::string lower = file;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // PNG is tested first, so "a.png.jpg" is written as PNG. The lowered copy serves only this
    // test; the file keeps the case of the given name.
    if (lower.find(".png") != std::string::npos) {
        return savePng(file);
    }
    if (lower.find(".jpg") != std::string::npos) {
        return saveJpeg(file);
    }
    return false;
}

}  // namespace engine
