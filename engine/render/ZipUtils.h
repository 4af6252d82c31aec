#pragma once
// Byte utilities for texture and particle files: zlib and gzip inflation from
// memory, gzip files, the ZTX texture container and Base64. Inflated output is
// capped at inflateOutputLimit so a hostile file cannot exhaust memory.

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

inline constexpr std::size_t inflateOutputLimit = std::size_t{256} << 20;

// zlib or gzip data inflated; empty on any error.
std::vector<unsigned char> inflateMemory(const unsigned char* bytes, std::size_t length);
// The same, starting with a buffer of `hint` bytes that doubles as it fills;
// returns zlib's result (Z_OK on success).
int inflateMemoryWithHint(const unsigned char* bytes, std::size_t length, std::vector<unsigned char>& out,
                          std::size_t hint);
// A gzip file by path: its length, or -1 with `out` empty.
long inflateGZipFile(const std::string& path, std::vector<unsigned char>& out);
// A ZTX file read through FileUtils: its length, or -1 with `out` empty. The
// encrypted variant needs a key that nothing provides and is refused.
long inflateZtxFile(const std::string& path, std::vector<unsigned char>& out);

}  // namespace engine
