/*
 * Decodes UTF-8 bytes into 16-bit units and trims white space from the end of such text. One
 * length rule serves both the decoder, which learns from it how many continuation bytes to fold
 * in, and the conversion loop, which uses it to move on whether or not decoding succeeded. No
 * state is kept between calls.
 */
#include "engine/render/Utf16Text.h"

#include <cstring>

namespace engine {

namespace {

// The length a lead byte announces (1 for bytes that lead nothing).
std::size_t sequenceLength(unsigned char lead) {
    if (lead < 0xC0) {
        return 1;
    }
    if (lead < 0xE0) {
        return 2;
    }
    if (lead < 0xF0) {
        return 3;
    }
    if (lead < 0xF8) {
        return 4;
    }
    if (lead < 0xFC) {
        return 5;
    }
    if (lead < 0xFE) {
        return 6;
    }
    return 1;
}

}  // namespace

int32_t decodeUtf8Char(const unsigned char* bytes, std::size_t available) {
    if (available == 0) {
        return -1;
    }
    const unsigned char lead = bytes[0];
    if (lead < 0x80) {
        return lead;
    }
    if (lead < 0xC0 || lead >= 0xFE) {
        return -1;
    }
    const std::size_t length = sequenceLength(lead);
    if (length > available) {
        return -1;
    }
    // Payload bits of the lead byte: 5, 4, 3, 2 or 1 for 2 to 6 bytes.
    int32_t value = lead & ((1 << (7 - length)) - 1);
    // Each continuation byte adds six bits: for E2 82 AC the lead leaves 2, then 2 * 64 + 2 = 130,
    // then 130 * 64 + 44 = 8364, which is 0x20AC.
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char next = bytes[i];
        if (next < 0x80 || next > 0xBF) {
            return -1;
        }
        value = (value << 6) | (next & 0x3F);
    }
    return value;
}

std::u16string utf8ToUtf16(const char* text) {
    std::u16string result;
    if (text == nullptr) {
        return result;
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    const std::size_t size = std::strlen(text);
    std::size_t at = 0;
    while (at < size) {
        const std::size_t length = sequenceLength(bytes[at]);
        const std::size_t available = size - at;
        const int32_t character = decodeUtf8Char(bytes + at, available);
        result.push_back(static_cast<char16_t>(character < 0 ? 0xFFFF : character & 0xFFFF));
        if (length > available) {
            break;
        }
        // The length is at least 1 for every byte value, so the loop always advances; a stray
        // continuation byte counts as 1 and costs one 0xFFFF.
        at += length;
    }
    return result;
}

bool isUnicodeSpace(char16_t unit) {
    return (unit >= 9 && unit <= 13) || unit == 32 || unit == 0x85 || unit == 0xA0 || unit == 0x1680 ||
           (unit >= 0x2000 && unit <= 0x200A) || unit == 0x2028 || unit == 0x2029 || unit == 0x202F || unit == 0x205F ||
           unit == 0x3000;
}

void trimTrailingSpaces(std::u16string& text) {
    while (!text.empty() && isUnicodeSpace(text.back())) {
        text.pop_back();
    }
}

}  // namespace engine
