/*
 * Converts colours between bytes, floats and whole-number HSL without keeping any state. On the
 * way from HSL, colorFromHsl derives two intermediate values, shifts the hue by about a third
 * either way for red and blue, and has each channel worked out as a whole percentage before it is
 * scaled to a byte. That percentage step makes the result coarser than a byte, so a colour taken
 * to HSL and back may change.
 */
#include "game/gui/ColorHelpers.h"

#include <algorithm>
#include <cstdint>

namespace game {

void hslFromColor(const engine::RgbColor& color, int& hue, int& saturation, int& lightness) {
    const float r = static_cast<float>(color.r) / 255.0f;
    const float g = static_cast<float>(color.g) / 255.0f;
    const float b = static_cast<float>(color.b) / 255.0f;
    const float maxValue = std::max({r, g, b});
    const float minValue = std::min({r, g, b});
    const float light = (maxValue + minValue) / 2.0f;
    float sat = 0.0f;
    float sixths = 0.0f;
    // A grey has equal channels, so it skips the divisions by d and keeps hue and saturation 0.
    if (maxValue != minValue) {
        const float d = maxValue - minValue;
        sat = light < 0.5f ? d / (maxValue + minValue) : d / (2.0f - maxValue - minValue);
        // Later hits replace earlier ones when two channels share the maximum.
        if (maxValue == r) {
            sixths = (g - b) / d;
        }
        if (maxValue == g) {
            sixths = (b - r) / d + 2.0f;
        }
        if (maxValue == b) {
            sixths = (r - g) / d + 4.0f;
        }
    }
    float degrees = sixths * 60.0f;
    // Only the red case with more blue than green gets here below zero: (255, 0, 128) gives about
    // -30.1 degrees, which becomes 329.9 and is returned as 329.
    if (degrees < 0.0f) {
        degrees += 360.0f;
    }
    hue = static_cast<int>(degrees);
    saturation = static_cast<int>(sat * 100.0f);
    lightness = static_cast<int>(light * 100.0f);
}

// The channel rises over the first sixth of the hue circle, stays at temp1 up to one half, falls
// until two thirds and rests at temp2 after that. t has to be within 0 to 1 already; colorFromHsl
// wraps it.
int hueToChannelPercent(float temp1, float temp2, float t) {
    if (6.0f * t < 1.0f) {
        return static_cast<int>(((temp1 - temp2) * 6.0f * t + temp2) * 100.0f);
    }
    if (2.0f * t < 1.0f) {
        return static_cast<int>(temp1 * 100.0f);
    }
    if (3.0f * t < 2.0f) {
        // For hue 180 at full saturation and lightness 50, green arrives with t = 0.5, temp1 = 1
        // and temp2 = 0: 0.16666 * 6 is 0.99996, cut to 99 percent and then to byte 252.
        const double channel =
            static_cast<double>(temp1 - temp2) * (0.66666 - static_cast<double>(t)) * 6.0 + static_cast<double>(temp2);
        return static_cast<int>(channel * 100.0);
    }
    return static_cast<int>(temp2 * 100.0f);
}

namespace {
uint8_t channelFromPercent(int percent) {
    return static_cast<uint8_t>(static_cast<int>(static_cast<float>(percent) / 100.0f * 255.0f));
}
}  // namespace

engine::RgbColor colorFromHsl(int hue, int saturation, int lightness) {
    const float h = static_cast<float>(hue) / 360.0f;
    const float s = static_cast<float>(saturation) / 100.0f;
    const float l = static_cast<float>(lightness) / 100.0f;
    int red = lightness;
    int green = lightness;
    int blue = lightness;
    if (saturation != 0) {
        const float temp1 = l < 0.5f ? (s + 1.0f) * l : s + l - s * l;
        const float temp2 = 2.0f * l - temp1;
        float tr = h + 0.33333f;
        if (tr > 1.0f) {
            tr -= 1.0f;
        }
        float tb = h - 0.33333f;
        if (tb < 0.0f) {
            tb += 1.0f;
        }
        red = hueToChannelPercent(temp1, temp2, tr);
        green = hueToChannelPercent(temp1, temp2, h);
        blue = hueToChannelPercent(temp1, temp2, tb);
    }
    return {channelFromPercent(red), channelFromPercent(green), channelFromPercent(blue)};
}

engine::RgbColor qualityColor(float value) {
    // A NaN fails the comparison and so ends at 0, which std::min alone would not ensure.
    const float clamped = value > 0.0f ? std::min(value, 1.0f) : 0.0f;
    return colorFromHsl(static_cast<int>(clamped * 120.0f), 100, 50);
}

uint8_t opacityFromFraction(float fraction) {
    const float clamped = fraction > 0.0f ? std::min(fraction, 1.0f) : 0.0f;
    return static_cast<uint8_t>(clamped * 255.0f);
}

engine::RgbColor byteColor(const engine::RgbaColorF& color) {
    return {static_cast<uint8_t>(color.r * 255.0f), static_cast<uint8_t>(color.g * 255.0f),
            static_cast<uint8_t>(color.b * 255.0f)};
}

engine::RgbaColorF floatColor(const engine::RgbColor& color, float alpha) {
    return {static_cast<float>(color.r) / 255.0f, static_cast<float>(color.g) / 255.0f,
            static_cast<float>(color.b) / 255.0f, alpha};
}

}  // namespace game
