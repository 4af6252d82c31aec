#pragma once
// Colour and blending value types shared by nodes and drawing code.

#include <cstdint>

namespace engine {

struct RgbColor {
    uint8_t r = 255, g = 255, b = 255;
    constexpr bool operator==(const RgbColor&) const = default;
};

struct RgbaColor {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr bool operator==(const RgbaColor&) const = default;
};

struct RgbaColorF {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
    constexpr bool operator==(const RgbaColorF&) const = default;
};

// Two GL blend factors (source, destination), kept as plain enums values.
struct BlendFunc {
    uint32_t src = 1;       // GL_ONE
    uint32_t dst = 0x0303;  // GL_ONE_MINUS_SRC_ALPHA
    constexpr bool operator==(const BlendFunc&) const = default;
};

inline constexpr RgbColor colorWhite{255, 255, 255};
inline constexpr RgbColor colorBlack{0, 0, 0};

}  // namespace engine
