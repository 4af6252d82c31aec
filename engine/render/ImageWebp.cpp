// WebP reading for Image: libwebp decodes straight into the image's buffer as
// non-premultiplied RGBA.
#include <webp/decode.h>

#include "engine/base/Log.h"
#include "engine/render/Image.h"

namespace engine {

// The header is read first so the size can be checked and the buffer allocated before any pixel is
// decoded. The new pixels belong to this method until adoptPixels takes them, so a failed decode
// has to delete them itself.
bool Image::decodeWebp(const unsigned char* bytes, std::size_t length) {
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config)) {
        logMessage("WEBP ERROR: decoder version mismatch");
        return false;
    }
    if (WebPGetFeatures(bytes, length, &config.input) != VP8_STATUS_OK) {
        logMessage("WEBP ERROR: not a readable WebP header");
        return false;
    }
    const auto width = static_cast<uint32_t>(config.input.width);
    const auto height = static_cast<uint32_t>(config.input.height);
    // The signed values are tested as well, because a negative size cast to unsigned would turn
    // into a huge one.
    if (config.input.width <= 0 || config.input.height <= 0 || !checkSize("WEBP", width, height, maxForeignPixels)) {
        return false;
    }
    const std::size_t size = std::size_t{width} * height * 4;
    unsigned char* pixels = allocatePixels(size);
    if (!pixels) {
        return false;
    }
    config.output.colorspace = MODE_RGBA;
    // With external memory libwebp writes into pixels and never owns them, so WebPFreeDecBuffer
    // below leaves the buffer alone on both paths.
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = pixels;
    config.output.u.RGBA.stride = static_cast<int>(width * 4);
    config.output.u.RGBA.size = size;
    const VP8StatusCode status = WebPDecode(bytes, length, &config);
    WebPFreeDecBuffer(&config.output);
    if (status != VP8_STATUS_OK) {
        logMessage("WEBP ERROR: decoding failed with status %d", static_cast<int>(status));
        delete[] pixels;
        return false;
    }
    adoptPixels(pixels, width, height, true, false);
    return true;
}

}  // namespace engine
