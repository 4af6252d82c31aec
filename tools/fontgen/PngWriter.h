#pragma once
// Encodes 8-bit RGBA pixels as a PNG file image with libpng. Nothing varying
// (no time stamp, fixed compression settings) goes into the file, so the same
// pixels always give the same bytes.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fontgen {

// rgba holds width x height pixels, top row first. Null (logged) on a libpng
// error or when the buffer does not match the size.
std::optional<std::string> encodeRgbaPng(int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace fontgen
