/*
 * Decodes base64 by shifting six bits per character into a 24-bit group and writing three bytes
 * each time four characters are in. The tail after the loop turns a padded partial group into its
 * last one or two bytes.
 */
#include "engine/render/Base64.h"

#include <cstdint>

namespace engine {

namespace {
int valueOf(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}
}  // namespace

bool base64Decode(const char* text, std::size_t length, std::vector<unsigned char>& out) {
    out.clear();
    if (!text) {
        return false;
    }
    out.reserve(length * 3 / 4 + 1);
    uint32_t group = 0;
    int pending = 0;
    bool padded = false;
    for (std::size_t i = 0; i < length; ++i) {
        if (text[i] == '=') {
            padded = true;
            break;
        }
        const int value = valueOf(text[i]);
        if (value < 0) {
            continue;
        }
        group = (group << 6) | static_cast<uint32_t>(value);
        if (++pending == 4) {
            // "TWFu" has the values 19, 22, 5 and 46, which make the group 0x4D616E and so the
            // bytes 0x4D, 0x61, 0x6E.
            out.push_back(static_cast<unsigned char>(group >> 16));
            out.push_back(static_cast<unsigned char>(group >> 8));
            out.push_back(static_cast<unsigned char>(group));
            group = 0;
            pending = 0;
        }
    }
    if (padded) {
        if (pending == 1) {
            out.clear();
            return false;
        }
        if (pending == 2) {
            // Two characters carry 12 bits, the low four being filler: "TQ==" gives 0x4D0 and the
            // byte 0x4D.
            out.push_back(static_cast<unsigned char>(group >> 4));
        } else if (pending == 3) {
            out.push_back(static_cast<unsigned char>(group >> 10));
            out.push_back(static_cast<unsigned char>(group >> 2));
        }
    }
    return true;
}

}  // namespace engine
