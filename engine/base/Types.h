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

// The GL blend factors the engine uses, as their GL enum values so that this
// header needs no GL header (engine/render/GLStateCache.cpp checks them).
inline constexpr uint32_t blendZero = 0;                 // GL_ZERO
inline constexpr uint32_t blendOne = 1;                  // GL_ONE
inline constexpr uint32_t blendSrcAlpha = 0x0302;        // GL_SRC_ALPHA
inline constexpr uint32_t blendOneMinusSrcAlpha = 0x0303;  // GL_ONE_MINUS_SRC_ALPHA

// Two GL blend factors (source, destination), kept as plain enums values. The
// default suits premultiplied alpha.
struct BlendFunc {
    uint32_t src = blendOne;
    uint32_t dst = blendOneMinusSrcAlpha;
    constexpr bool operator==(const BlendFunc&) const = default;
};

// Textures with premultiplied alpha, with straight alpha, and additive light.
inline constexpr BlendFunc blendPremultiplied{blendOne, blendOneMinusSrcAlpha};
inline constexpr BlendFunc blendStraightAlpha{blendSrcAlpha, blendOneMinusSrcAlpha};
inline constexpr BlendFunc blendAdditive{blendSrcAlpha, blendOne};

inline constexpr RgbColor colorWhite{255, 255, 255};
inline constexpr RgbColor colorBlack{0, 0, 0};

}  // namespace engine
