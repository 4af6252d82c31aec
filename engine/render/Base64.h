#pragma once
// Base64 decoding (RFC 4648 alphabet) for data embedded in text files.
// Characters outside the alphabet (line breaks, spaces) are skipped; decoding
// stops at the first '='. At that point one leftover character is an error,
// two give one more byte and three give two; text that ends without '='
// keeps only its complete groups of four.

#include <cstddef>
#include <vector>

namespace engine {

// False (with `out` empty) on error.
bool base64Decode(const char* text, std::size_t length, std::vector<unsigned char>& out);

}  // namespace engine
