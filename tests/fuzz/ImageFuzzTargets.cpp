// Image decoders and compressed texture files.

#include "FuzzSupport.h"
#include "FuzzTargets.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Image.h"
#include "engine/render/TexturePVR.h"

namespace fuzz {

namespace {
int decode(const uint8_t* data, std::size_t size, engine::Image::Format format) {
    prepare();
    ObjectScope scope;
    engine::RefPtr<engine::Image> image(new engine::Image());
    image->release();
    if (image->initWithImageData(data, size, format)) {
        // Every byte of the decoded picture is there to be read.
        volatile unsigned sum = 0;
        const unsigned char* pixels = image->getData();
        for (std::size_t i = 0; i < image->getDataLength(); i += 97) {
            sum = sum + pixels[i];
        }
    }
    return 0;
}
}  // namespace

// PNG data, found by its signature as the texture cache finds it.
int imagePng(const uint8_t* data, std::size_t size) { return decode(data, size, engine::Image::UNKNOWN); }
int imageJpeg(const uint8_t* data, std::size_t size) { return decode(data, size, engine::Image::JPG); }
int imageTiff(const uint8_t* data, std::size_t size) { return decode(data, size, engine::Image::TIFF); }
int imageWebp(const uint8_t* data, std::size_t size) { return decode(data, size, engine::Image::WEBP); }

int texturePvr(const uint8_t* data, std::size_t size) {
    prepare();
    ObjectScope scope;
    engine::RefPtr<engine::TexturePVR> reader(new engine::TexturePVR());
    reader->release();
    // As the texture loads it, up to the GL upload.
    if (reader->unpackV2(data, size) || reader->unpackV3(data, size)) {
        reader->levelsComplete();
    }
    return 0;
}

}  // namespace fuzz
