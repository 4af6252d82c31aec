#pragma once
// How the layer pictures of a generated part are painted: the line widths by
// part size and kind, the grey tones of the fills and gradients (lighter for
// the two reserved guns of a new catalogue), and the glow passes. The
// pictures are grey and white so the icons and the battle can tint them with
// the player's colours. Pure values; the sprite renderer reads them.

#include <cstdint>

#include "engine/base/Types.h"

namespace game {

struct PartSpriteStyle {
    // Outline of the base: 2.5; 1.0 at 64 pixels, 1.5 at 128.
    float baseOutlineWidth = 2.5f;
    // Outline of the gradient top's inner outline: 1.0; reactors 3.0, shield
    // generators 2.0, engines 2.5, turrets above 128 pixels 2.0.
    float gradientTopOutlineWidth = 1.0f;
    // Its glow: 2.0; engines 6.0.
    float gradientTopGlowWidth = 2.0f;
    // Outlines of turret and barrel: 1.5; 1.0 at 64 pixels.
    float turretOutlineWidth = 1.5f;
    float barrelOutlineWidth = 1.5f;

    engine::RgbaColorF baseFill;
    // The gradient over a turret's base.
    engine::RgbaColorF baseGradient;
    // The gradient of the gradient top (turret, shield or base gradient by kind).
    engine::RgbaColorF gradientTopColor;
    engine::RgbaColorF turretFill;
    engine::RgbaColorF coreOuterFill;
    engine::RgbaColorF coreInnerFill;
    engine::RgbaColorF barrelFill;
    engine::RgbaColorF line{1.0f, 1.0f, 1.0f, 1.0f};
};

// Strength of the plain glow passes, and of the inner-outline and core ones.
inline constexpr float partGlowStrength = 0.588f;
inline constexpr float partInnerGlowStrength = 0.9f;

PartSpriteStyle partSpriteStyle(int32_t unitType, float sizePixels, bool lighterGreys);

// The radius of an armour part's glowing dot for a score at `norm` of its
// range: 15 pixels at the bottom, 27 at the top.
float absorberDotRadius(float norm);

// Turrets in the sense of the pictures: gun, missile and laser turrets.
bool isTurretPart(int32_t unitType);

}  // namespace game
