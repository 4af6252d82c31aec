// JPEG reading and writing for Image, with libjpeg-turbo from and to memory.
// libjpeg reports errors by longjmp through our error manager, so the
// functions that set the jump point keep their buffers in a plain struct owned
// by the caller. Warnings about damaged data (a truncated file, corrupt
// entropy data) fail the decode too: libjpeg would otherwise fill the missing
// part with grey and report success.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include <csetjmp>
#include <jerror.h>
#include <jpeglib.h>

#include "engine/base/Log.h"
#include "engine/platform/SafeFile.h"
#include "engine/render/Image.h"

namespace engine {

namespace {

// The manager must stay the first member: libjpeg hands back a pointer to it, and the handlers
// cast that pointer to JpegErrors to reach the jump buffer.
struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// libjpeg requires error_exit not to return, and its default one ends the process. The text is
// formatted before the jump, while the codec's state is still intact.
[[noreturn]] void jumpOnError(j_common_ptr info) {
    char message[JMSG_LENGTH_MAX];
    info->err->format_message(info, message);
    logMessage("%d", 0);
    logMessage("JPEG ERROR: %s", message);
    std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1);
}

void failOnWarning(j_common_ptr info, int level) {
    // libjpeg passes -1 for a warning and 0 or more for trace messages, which are dropped here.
    if (level < 0) {
        jumpOnError(info);
    }
}

// Filled through a pointer so the buffer can still be found after a longjmp; a local of readJpeg
// changed after setjmp would have an indeterminate value.
struct JpegDecoded {
    unsigned char* pixels = nullptr;
    JDIMENSION width = 0;
    JDIMENSION height = 0;
};

bool readJpeg(jpeg_decompress_struct* decoder, const unsigned char* bytes, std::size_t length, JpegDecoded* out) {
    auto* errors = reinterpret_cast<JpegErrors*>(decoder->err);
    // The jump point must be set before the first libjpeg call that can fail. A jump lands here
    // with a nonzero result, and the caller does the clean-up.
    if (setjmp(errors->jump)) {
        return false;
    }
    jpeg_create_decompress(decoder);
    jpeg_mem_src(decoder, bytes, static_cast<unsigned long>(length));
    jpeg_read_header(decoder, TRUE);
    if (decoder->jpeg_color_space == JCS_RGB) {
        logMessage("JPEG ERROR: data stored as RGB is not supported");
        return false;
    }
    // Grey and YCbCr are converted to RGB. Other colour spaces keep libjpeg's default output, and
    // a four-component one such as CMYK then fails the component check below.
    if (decoder->jpeg_color_space == JCS_GRAYSCALE || decoder->jpeg_color_space == JCS_YCbCr) {
        decoder->out_color_space = JCS_RGB;
    }
    jpeg_start_decompress(decoder);
    // The image holds 3 bytes a pixel; CMYK and the like cannot be stored.
    if (decoder->output_components != 3) {
        logMessage("JPEG ERROR: %d colour components are not supported", decoder->output_components);
        return false;
    }
    // The output size and component count are final only after jpeg_start_decompress.
    out->width = decoder->output_width;
    out->height = decoder->output_height;
    if (!Image::checkSize("JPEG", out->width, out->height)) {
        return false;
    }
    const std::size_t rowBytes = std::size_t{out->width} * 3;
    out->pixels = Image::allocatePixels(rowBytes * out->height);
    if (!out->pixels) {
        return false;
    }
    // Reading a row advances output_scanline, which both ends the loop and places the next row: at
    // 100 pixels wide, row 2 starts at byte 600.
    while (decoder->output_scanline < decoder->output_height) {
        JSAMPROW row = out->pixels + rowBytes * decoder->output_scanline;
        jpeg_read_scanlines(decoder, &row, 1);
    }
    jpeg_finish_decompress(decoder);
    return true;
}

// The two buffers have different owners' rules: libjpeg allocates bytes with malloc, so it goes to
// free, while rgb comes from new[] and goes to delete[].
struct JpegEncoded {
    unsigned char* bytes = nullptr;
    unsigned long length = 0;
    unsigned char* rgb = nullptr;
};

bool writeJpeg(jpeg_compress_struct* encoder, const Image* image, JpegEncoded* out) {
    auto* errors = reinterpret_cast<JpegErrors*>(encoder->err);
    if (setjmp(errors->jump)) {
        return false;
    }
    jpeg_create_compress(encoder);
    // With a null buffer libjpeg allocates and grows its own. The pointer and length are valid for
    // the caller only once jpeg_finish_compress has run.
    jpeg_mem_dest(encoder, &out->bytes, &out->length);
    encoder->image_width = image->getWidth();
    encoder->image_height = image->getHeight();
    encoder->input_components = 3;
    encoder->in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so it has to be set before this call.
    jpeg_set_defaults(encoder);
    const std::size_t pixels = std::size_t{image->getWidth()} * image->getHeight();
    const unsigned char* rgb = image->getData();
    // JPEG has no alpha, so the fourth byte is dropped and the colours are copied as stored,
    // neither blended nor divided by alpha.
    if (image->hasAlpha()) {
        out->rgb = Image::allocatePixels(pixels * 3);
        if (!out->rgb) {
            return false;
        }
        for (std::size_t i = 0; i < pixels; ++i) {
            std::memcpy(out->rgb + i * 3, image->getData() + i * 4, 3);
        }
        rgb = out->rgb;
    }
    jpeg_start_compress(encoder, TRUE);
    const std::size_t rowBytes = std::size_t{image->getWidth()} * 3;
    while (encoder->next_scanline < encoder->image_height) {
        // The libjpeg interface takes non-const rows, though it only reads them when compressing.
        auto row = const_cast<JSAMPROW>(rgb + rowBytes * encoder->next_scanline);
        jpeg_write_scanlines(encoder, &row, 1);
    }
    jpeg_finish_compress(encoder);
    return true;
}

}  // namespace

bool Image::decodeJpeg(const unsigned char* bytes, std::size_t length) {
    // Zeroed so that jpeg_destroy_decompress finds a null memory manager, and nothing to free,
    // when creation itself failed.
    jpeg_decompress_struct decoder{};
    JpegErrors errors{};
    decoder.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = jumpOnError;
    errors.manager.emit_message = failOnWarning;
    JpegDecoded decoded;
    const bool read = readJpeg(&decoder, bytes, length, &decoded);
    jpeg_destroy_decompress(&decoder);
    if (!read) {
        // Covers a failure halfway through the rows as well as one before allocation, where the
        // pointer is still null.
        delete[] decoded.pixels;
        return false;
    }
    // The decoder has no alpha channel to offer, so the image is plain RGB and now owns the
    // buffer.
    adoptPixels(decoded.pixels, decoded.width, decoded.height, false, false);
    return true;
}

bool Image::saveJpeg(const std::string& file) {
    if (!getData()) {
        logMessage("JPEG WRITE FAILED: %s: the image is empty", file.c_str());
        return false;
    }
    jpeg_compress_struct encoder{};
    JpegErrors errors{};
    encoder.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = jumpOnError;
    JpegEncoded encoded;
    const bool written = writeJpeg(&encoder, this, &encoded);
    jpeg_destroy_compress(&encoder);
    delete[] encoded.rgb;
    bool saved = false;
    if (written) {
        // The picture is encoded completely in memory first, so an encoding error leaves an
        // existing file as it was.
        saved = writeFileAtomically(file, std::string_view(reinterpret_cast<const char*>(encoded.bytes),
                                                           encoded.length));
    }
    std::free(encoded.bytes);
    if (!saved) {
        logMessage("JPEG WRITE FAILED: %s", file.c_str());
    }
    return saved;
}

}  // namespace engine
