#pragma once
// Conversions between byte colours and whole-number HSL, the form in which the
// game's colour scales are written (red-to-green health and chance scales are
// hues). Every real-to-integer step truncates toward zero, and the constants
// are the game's own (0.33333 and 0.66666, not exact thirds), so a colour can
// land one level below the exact one: colorFromHsl(180, 100, 50) is
// (0, 252, 255). Values in: hue 0 to 360 (not reduced when larger),
// saturation and lightness 0 to 100.

#include <cstdint>

#include "engine/base/Types.h"

namespace game {

// Hue 0 to 359, saturation and lightness 0 to 100.
void hslFromColor(const engine::RgbColor& color, int& hue, int& saturation, int& lightness);

engine::RgbColor colorFromHsl(int hue, int saturation, int lightness);

// The quality scale of counters, value cells and costs: a value from 0 (worst)
// to 1 (best) shown as colorFromHsl(trunc(value x 120), 100, 50), red through
// yellow to green. Values outside 0..1 are clamped; a NaN is the worst.
engine::RgbColor qualityColor(float value);

// A fraction 0..1 as an opacity 0..255, clamped and truncated.
uint8_t opacityFromFraction(float fraction);

// A float colour's channels as bytes (each x 255, truncated); alpha dropped.
engine::RgbColor byteColor(const engine::RgbaColorF& color);

// A byte colour as floats (each / 255) with the given alpha.
engine::RgbaColorF floatColor(const engine::RgbColor& color, float alpha = 1.0f);

// One channel of colorFromHsl as a whole percentage, from the two
// intermediate values and the channel's hue fraction t.
int hueToChannelPercent(float temp1, float temp2, float t);

}  // namespace game
