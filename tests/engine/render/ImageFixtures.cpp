/*
 * Makes image files as byte vectors for the tests. PNGs are put together by hand from chunks, with
 * zlib doing only the compression and the checksums, so nothing checks that the rows fit the
 * stated size and format. TIFF goes through a temporary file and is read back, while WebP is
 * encoded straight to memory.
 */
#include "ImageFixtures.h"

#include <tiffio.h>
#include <webp/encode.h>
#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "support/TempDir.h"

namespace render_fixtures {

namespace {
// Most significant byte first, as PNG stores its integers: 300 becomes 00 00 01 2C.
std::string bigEndian(uint32_t value) {
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
            static_cast<char>(value)};
}
}  // namespace

std::string pngChunk(const std::string& type, const std::string& data) {
    std::string body = type + data;
    // The checksum covers the type and the data, whereas the length written in front counts the
    // data alone.
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
    return bigEndian(static_cast<uint32_t>(data.size())) + body + bigEndian(static_cast<uint32_t>(crc));
}

Bytes makePng(uint32_t width, uint32_t height, int bitDepth, int colorType, const std::vector<std::string>& rows,
              const std::string& extra) {
    std::string header = bigEndian(width) + bigEndian(height);
    header += static_cast<char>(bitDepth);
    header += static_cast<char>(colorType);
    // Compression, filter and interlace method, in that order; zero interlace means the rows come
    // in one pass.
    header += std::string(3, '\0');
    std::string raw;
    for (const std::string& row : rows) {
        raw += '\0';  // filter type none
        raw += row;
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
             static_cast<uLong>(raw.size()));
    // compress has replaced the upper bound in packedSize with the real length, and the unused
    // tail must not reach the chunk.
    packed.resize(packedSize);
    std::string file = "\x89PNG\r\n\x1a\n" + pngChunk("IHDR", header) + extra + pngChunk("IDAT", packed) +
                       pngChunk("IEND", "");
    return Bytes(file.begin(), file.end());
}

Bytes makeTiff(const unsigned char rgba[16]) {
    testing_support::TempDir dir;
    std::string path = dir.file("fixture.tif");
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, 2);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, 2);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 4);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 2);
    // Marks the fourth sample as alpha not yet multiplied into the colours.
    uint16_t extra = EXTRASAMPLE_UNASSALPHA;
    TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, &extra);
    TIFFWriteEncodedStrip(tiff, 0, const_cast<unsigned char*>(rgba), 16);
    // Closing writes out the directory, so the file is complete only after this.
    TIFFClose(tiff);
    return readFile(path);
}

Bytes makeWebp(const unsigned char* rgba, int width, int height) {
    uint8_t* output = nullptr;
    std::size_t size = WebPEncodeLosslessRGBA(rgba, width, height, width * 4, &output);
    Bytes bytes(output, output + size);
    // The buffer belongs to libwebp's allocator, so it is copied and then freed with the library's
    // own function.
    WebPFree(output);
    return bytes;
}

Bytes readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace render_fixtures
