#pragma once
// Small image files made in memory for the image and texture tests: PNGs
// assembled chunk by chunk (so any colour type, bit depth or damage can be
// made), and TIFF, JPEG and WebP files from their libraries.

#include <cstdint>
#include <string>
#include <vector>

namespace render_fixtures {

using Bytes = std::vector<unsigned char>;

std::string pngChunk(const std::string& type, const std::string& data);
// A PNG from unfiltered rows; `extra` chunks go between IHDR and IDAT.
Bytes makePng(uint32_t width, uint32_t height, int bitDepth, int colorType, const std::vector<std::string>& rows,
              const std::string& extra = "");
// A 2x2 RGBA TIFF of the given pixels (16 bytes), written by libtiff.
Bytes makeTiff(const unsigned char rgba[16]);
// A lossless WebP of the RGBA pixels.
Bytes makeWebp(const unsigned char* rgba, int width, int height);
Bytes readFile(const std::string& path);
void writeFile(const std::string& path, const Bytes& bytes);

}  // namespace render_fixtures
