#pragma once
// The UTF-8 to UTF-16 conversion and white-space helpers of the bitmap-font
// labels. Labels hold their texts as 16-bit units, one per character: a
// character beyond the 16-bit range keeps only its low 16 bits, and a
// sequence that cannot be decoded becomes 0xFFFF.

#include <cstdint>
#include <string>

namespace engine {

// The character at `bytes`, reading at most `available` bytes; -1 when the
// lead byte fits no pattern, a continuation byte is outside 0x80-0xBF or the
// sequence is cut short.
int32_t decodeUtf8Char(const unsigned char* bytes, std::size_t available);
// One unit per character up to the terminating zero; a null text gives an
// empty result, and a sequence cut by the terminator ends the text with
// 0xFFFF.
std::u16string utf8ToUtf16(const char* text);
bool isUnicodeSpace(char16_t unit);
// Removes the run of white-space units at the end.
void trimTrailingSpaces(std::u16string& text);

}  // namespace engine
