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

uint16_t compressionOf(::TIFF* tiff) {
    uint16_t compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &compression);
    return compression;
}

// An uncompressed picture cannot hold more pixel bytes than its file: a
// damaged size would otherwise have libtiff clear a buffer of up to a
// gigabyte before it finds the data missing.
bool uncompressedDataFits(::TIFF* tiff, uint32_t height, std::size_t length) {
    if (compressionOf(tiff) != COMPRESSION_NONE) {
        return true;
    }
    uint64_t needed = 0;
    if (TIFFIsTiled(tiff)) {
        needed = TIFFTileSize64(tiff) * TIFFNumberOfTiles(tiff);
    } else {
        uint16_t planar = PLANARCONFIG_CONTIG;
        uint16_t samples = 1;
        TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar);
        TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
        needed = TIFFScanlineSize64(tiff) * height * (planar == PLANARCONFIG_SEPARATE ? samples : 1u);
    }
    return needed <= length;
}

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
    char problem[1024] = "";
    if (!TIFFRGBAImageOK(tiff, problem)) {
        logMessage("TIFF ERROR: the pixels cannot be read: %s", problem);
    } else if (!TIFFIsCODECConfigured(compressionOf(tiff))) {
        // Nothing could be decoded; libtiff would still clear the strip buffer first.
        logMessage("TIFF ERROR: compression %u is not supported", static_cast<unsigned>(compressionOf(tiff)));
    } else if (!uncompressedDataFits(tiff, height, length)) {
        logMessage("TIFF ERROR: the picture is larger than its data");
    } else if (checkSize("TIFF", width, height, maxForeignPixels)) {
        unsigned char* pixels = allocatePixels(std::size_t{width} * height * 4);
        if (pixels) {
            // The raster is 32-bit ABGR words: R, G, B, A in memory order here.
            // Stopping on the first damaged strip keeps garbage out of the
            // image: a successful read has written every pixel, so the buffer
            // is not cleared first (a few damaged bytes may claim a picture
            // of 2^28 pixels, which then fails at once instead of after
            // clearing a gigabyte).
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
