// TIFF reading for Image: libtiff reads the buffer through client procedures
// and converts any layout to RGBA with a top-left origin. A failed pixel read
// is a failed decode.
#include <tiffio.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/render/Image.h"

namespace engine {

namespace {

struct TiffSource {
    const unsigned char* bytes;
    toff_t length;
    toff_t offset;
};

tmsize_t readTiff(thandle_t handle, void* out, tmsize_t size) {
    auto* source = static_cast<TiffSource*>(handle);
    if (size < 0 || static_cast<toff_t>(size) > source->length - source->offset) {
        return 0;
    }
    std::memcpy(out, source->bytes + source->offset, static_cast<std::size_t>(size));
    source->offset += static_cast<toff_t>(size);
    return size;
}

tmsize_t writeNothing(thandle_t, void*, tmsize_t) { return 0; }

toff_t seekTiff(thandle_t handle, toff_t offset, int whence) {
    auto* source = static_cast<TiffSource*>(handle);
    // Offsets arrive unsigned; relative moves backwards wrap around, as in lseek.
    toff_t target;
    switch (whence) {
        case SEEK_SET: target = offset; break;
        case SEEK_CUR: target = source->offset + offset; break;
        case SEEK_END: target = source->length + offset; break;
        default: return static_cast<toff_t>(-1);
    }
    if (target > source->length) {
        return static_cast<toff_t>(-1);
    }
    source->offset = target;
    return target;
}

int closeNothing(thandle_t) { return 0; }

toff_t sizeOfTiff(thandle_t handle) { return static_cast<TiffSource*>(handle)->length; }

int mapNothing(thandle_t, void**, toff_t*) { return 0; }

void unmapNothing(thandle_t, void*, toff_t) {}

int logTiffError(TIFF*, void*, const char* module, const char* format, va_list args) {
    char message[512];
    std::vsnprintf(message, sizeof message, format, args);
    logMessage("TIFF ERROR: %s: %s", module ? module : "", message);
    return 1;
}

int ignoreTiffWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

}  // namespace

bool Image::decodeTiff(const unsigned char* bytes, std::size_t length) {
    TiffSource source{bytes, length, 0};
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(options, logTiffError, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, ignoreTiffWarning, nullptr);
    ::TIFF* tiff = TIFFClientOpenExt("file.tif", "r", &source, readTiff, writeNothing, seekTiff, closeNothing,
                                   sizeOfTiff, mapNothing, unmapNothing, options);
    TIFFOpenOptionsFree(options);
    if (!tiff) {
        logMessage("TIFF ERROR: the data could not be opened");
        return false;
    }
    uint32_t width = 0;
    uint32_t height = 0;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    bool decoded = false;
    if (checkSize("TIFF", width, height)) {
        unsigned char* pixels = allocatePixels(std::size_t{width} * height * 4);
        if (pixels) {
            // The raster is 32-bit ABGR words: R, G, B, A in memory order here.
            // Stopping on the first damaged strip keeps garbage out of the image.
            std::memset(pixels, 0, std::size_t{width} * height * 4);
            auto* raster = reinterpret_cast<uint32_t*>(pixels);
            if (TIFFReadRGBAImageOriented(tiff, width, height, raster, ORIENTATION_TOPLEFT, 1) == 1) {
                adoptPixels(pixels, width, height, true, true);
                decoded = true;
            } else {
                logMessage("TIFF ERROR: the pixels could not be read");
                delete[] pixels;
            }
        }
    }
    TIFFClose(tiff);
    return decoded;
}

}  // namespace engine
