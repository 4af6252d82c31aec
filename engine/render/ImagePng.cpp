// PNG reading and writing for Image, with libpng's classic interface. libpng
// reports errors by longjmp, so the functions that set the jump point keep
// every buffer in a plain struct owned by their caller and no object with a
// destructor lives across the jump.
#include <png.h>

#include <cstring>
#include <string_view>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/SafeFile.h"
#include "engine/render/Image.h"

namespace engine {

namespace {

// The offset never exceeds the length: readFromMemory moves it only after checking the request.
struct PngSource {
    const unsigned char* bytes;
    std::size_t length;
    std::size_t offset;
};

// Belongs to decodePng, so both buffers can be released whether readPng returns normally or
// through the jump.
struct PngDecoded {
    unsigned char* pixels = nullptr;
    png_bytep* rows = nullptr;
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int channels = 0;
};

void readFromMemory(png_structp png, png_bytep out, png_size_t length) {
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    // Comparing with the bytes left avoids a sum that could wrap. With 100 bytes and offset 90, a
    // request for 12 exceeds the 10 left and ends the decode; png_error does not return.
    if (length > source->length - source->offset) {
        png_error(png, "pngReaderCallback failed");
    }
    std::memcpy(out, source->bytes + source->offset, length);
    source->offset += length;
}

// An error handler of libpng must not return. The jump goes to the setjmp in readPng or writePng,
// which then returns false.
[[noreturn]] void logErrorAndJump(png_structp png, png_const_charp message) {
    logMessage("PNG ERROR: %s", message);
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

// Fills `out`; false after any libpng error. The caller frees the buffers.
bool readPng(png_structp png, png_infop info, PngDecoded* out) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_read_info(png, info);
    // These describe the file as stored. They are read before the conversions are set up, because
    // after png_read_update_info the getters report the converted layout.
    const int colorType = png_get_color_type(png, info);
    const int bitDepth = png_get_bit_depth(png, info);
    if (colorType == PNG_COLOR_TYPE_PALETTE) {
        png_set_palette_to_rgb(png);
    }
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) {
        png_set_expand_gray_1_2_4_to_8(png);
    }
    // A tRNS chunk gives transparency to a picture without an alpha channel. Expanding it yields a
    // fourth channel, so such a palette picture ends up as RGBA.
    if (png_get_valid(png, info, PNG_INFO_tRNS)) {
        png_set_tRNS_to_alpha(png);
    }
    if (bitDepth == 16) {
        png_set_strip_16(png);
    }
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) {
        png_set_gray_to_rgb(png);
    }
    // Lets png_read_image run all passes of an interlaced file.
    png_set_interlace_handling(png);
    // Must follow the conversion requests, since it works out the row size and channel count that
    // are read next.
    png_read_update_info(png, info);

    out->width = png_get_image_width(png, info);
    out->height = png_get_image_height(png, info);
    out->channels = png_get_channels(png, info);
    if (!Image::checkSize("PNG", out->width, out->height)) {
        return false;
    }
    const std::size_t rowBytes = png_get_rowbytes(png, info);
    // The row pointers and the image's own length assume tightly packed rows: 100 pixels of 4
    // channels must give exactly 400 bytes.
    if ((out->channels != 3 && out->channels != 4) || rowBytes != std::size_t{out->width} * out->channels) {
        logMessage("PNG ERROR: unexpected layout after conversion (%d channels)", out->channels);
        return false;
    }
    out->pixels = Image::allocatePixels(rowBytes * out->height);
    out->rows = new (std::nothrow) png_bytep[out->height];
    // Both results are stored before the test, so if only one allocation failed the caller still
    // frees the other.
    if (!out->pixels || !out->rows) {
        return false;
    }
    for (png_uint_32 y = 0; y < out->height; ++y) {
        out->rows[y] = out->pixels + rowBytes * y;
    }
    png_read_image(png, out->rows);
    return true;
}

struct PngSink {
    std::vector<unsigned char>* bytes;
};

// libpng delivers the file in pieces, in order, and each is appended to the vector.
void writeToMemory(png_structp png, png_bytep data, png_size_t length) {
    auto* sink = static_cast<PngSink*>(png_get_io_ptr(png));
    sink->bytes->insert(sink->bytes->end(), data, data + length);
}

// An explicit function is needed, because for a null one libpng installs its default flush, which
// would treat the sink pointer as a FILE.
void flushNothing(png_structp) {}

bool writePng(png_structp png, png_infop info, const Image* image, png_bytep* rows, Image::PngEffort effort) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    // Small sets nothing and keeps libpng's own compression level and filter choice. The options
    // must be set before the first row is written.
    if (effort == Image::PngEffort::Quick) {
        png_set_compression_level(png, 1);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    }
    png_set_IHDR(png, info, image->getWidth(), image->getHeight(), 8,
                 image->hasAlpha() ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, info);
    return true;
}

// Straight RGBA to premultiplied, rounded as the textures the game loads
// from PNG files have always been.
void premultiplyAsDecoded(unsigned char* pixel, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i, pixel += 4) {
        // Adding 1 lets a shift by 8 stand in for a division by 255. Alpha 255 gives factor 256
        // and keeps 200 as 200; alpha 128 gives 200 * 129 >> 8 = 100; alpha 0 gives 0 for any
        // colour. The result rounds down and never exceeds 255. Textures and copyAsDecodedFromPng
        // must agree, so both use this one formula.
        const unsigned factor = pixel[3] + 1u;
        pixel[0] = static_cast<unsigned char>((pixel[0] * factor) >> 8);
        pixel[1] = static_cast<unsigned char>((pixel[1] * factor) >> 8);
        pixel[2] = static_cast<unsigned char>((pixel[2] * factor) >> 8);
    }
}

}  // namespace

bool Image::decodePng(const unsigned char* bytes, std::size_t length) {
    // The check does not consume the signature: the source below starts at offset 0 and libpng
    // reads the eight bytes again.
    if (length < 8 || png_sig_cmp(bytes, 0, 8) != 0) {
        logMessage("PNG ERROR: not a PNG signature");
        return false;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, logErrorAndJump, ignoreWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // This one test covers both failures, since info is null too when the reader could not be
    // created.
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        logMessage("PNG ERROR: no memory for the reader");
        return false;
    }
    PngSource source{bytes, length, 0};
    png_set_read_fn(png, &source, readFromMemory);
    PngDecoded decoded;
    const bool read = readPng(png, info, &decoded);
    // Frees only libpng's own structures; the pixels and row table were allocated here and are
    // released separately.
    png_destroy_read_struct(&png, &info, nullptr);
    delete[] decoded.rows;
    if (!read) {
        delete[] decoded.pixels;
        return false;
    }
    // After the conversions four channels means RGBA. Its colours are multiplied in place before
    // the hand-over, so for this decoder the alpha and premultiplied flags are always equal.
    const bool alpha = decoded.channels == 4;
    if (alpha) {
        premultiplyAsDecoded(decoded.pixels, std::size_t{decoded.width} * decoded.height);
    }
    adoptPixels(decoded.pixels, decoded.width, decoded.height, alpha, alpha);
    return true;
}

Image* Image::copyAsDecodedFromPng() const {
    // Straight pixels are required because the shortcut multiplies once, just as decoding the
    // written file would; colours already multiplied would be darkened twice.
    if (!data_ || !hasAlpha_ || premultiplied_ || bitsPerComponent_ != 8) {
        return nullptr;
    }
    const std::size_t count = std::size_t{width_} * height_;
    unsigned char* pixels = allocatePixels(count * 4);
    if (pixels == nullptr) {
        return nullptr;
    }
    std::memcpy(pixels, data_.get(), count * 4);
    premultiplyAsDecoded(pixels, count);
    auto* copy = new Image();
    // The copy has its own buffer, so either image can be released first.
    copy->adoptPixels(pixels, width_, height_, true, true);
    return copy;
}

bool Image::savePng(const std::string& file, PngEffort effort, FileFlush flush) {
    if (!getData()) {
        logMessage("PNG WRITE FAILED: %s: the image is empty", file.c_str());
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, logErrorAndJump, ignoreWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // Held here and not in writePng, so that the jump back into writePng skips no destructor.
    std::vector<unsigned char> encoded;
    PngSink sink{&encoded};
    png_set_write_fn(png, &sink, writeToMemory, flushNothing);
    const std::size_t rowBytes = std::size_t{getWidth()} * (hasAlpha() ? 4 : 3);
    std::vector<png_bytep> rows(getHeight());
    for (std::size_t y = 0; y < rows.size(); ++y) {
        // The rows point into the image itself, without a copy. The pixels are written as stored,
        // so premultiplied colours are not divided back.
        rows[y] = getData() + rowBytes * y;
    }
    const bool written = writePng(png, info, this, rows.data(), effort);
    png_destroy_write_struct(&png, &info);
    if (!written) {
        logMessage("PNG WRITE FAILED: %s", file.c_str());
        return false;
    }
    std::string_view view(reinterpret_cast<const char*>(encoded.data()), encoded.size());
    // Reached only with a complete encoding, so a failed one never touches the target file. In the
    // Later case, true does not yet mean that the data is on the disk.
    if (!(flush == FileFlush::Now ? writeFileAtomically(file, view) : writeFileFlushedLater(file, view))) {
        logMessage("PNG WRITE FAILED: %s: the file could not be written", file.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
