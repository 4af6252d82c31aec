/*
 * Encodes pixels into a string by giving libpng its own write, flush and error callbacks. A buffer
 * of the wrong size is refused before libpng starts. A later libpng error goes through
 * reportError, which logs it and jumps back to the setjmp in encodeRgbaPng, where the structs are
 * freed and null is returned.
 */
#include "tools/fontgen/PngWriter.h"

#include <png.h>

#include <csetjmp>

#include "engine/base/Log.h"

namespace fontgen {

namespace {

void appendToString(png_structp png, png_bytep data, png_size_t length) {
    auto* output = static_cast<std::string*>(png_get_io_ptr(png));
    output->append(reinterpret_cast<const char*>(data), length);
}

// Passing null instead would make libpng install its default flush, which treats the output
// pointer as a FILE.
void flushNothing(png_structp) {}

void reportError(png_structp png, png_const_charp message) {
    engine::logMessage("FONTGEN: PNG ENCODING FAILED: %s", message);
    // An error callback must not return to libpng, so control leaves by this jump.
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

}  // namespace

std::optional<std::string> encodeRgbaPng(int width, int height, const std::vector<std::uint8_t>& rgba) {
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        engine::logMessage("FONTGEN: PNG ENCODING FAILED: PIXEL BUFFER DOES NOT MATCH %dx%d", width, height);
        return std::nullopt;
    }
    // Everything the error path touches exists before setjmp and outlives it.
    std::string output;
    std::vector<png_const_bytep> rows(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        rows[static_cast<std::size_t>(y)] = rgba.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 4;
    }

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, reportError, ignoreWarning);
    if (png == nullptr) {
        engine::logMessage("FONTGEN: PNG ENCODING FAILED: NO WRITE STRUCT");
        return std::nullopt;
    }
    png_infop info = png_create_info_struct(png);
    // A null info ends the test before setjmp is called. Otherwise setjmp gives 0 on the first
    // pass and 1 when reportError jumps back, and both failures share this cleanup.
    if (info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
        return std::nullopt;
    }
    png_set_write_fn(png, &output, appendToString, flushNothing);
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_rows(png, const_cast<png_bytepp>(rows.data()), static_cast<png_uint_32>(height));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return output;
}

}  // namespace fontgen
