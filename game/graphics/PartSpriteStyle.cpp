/*
 * Turns a part's kind, pixel size and the lighter-greys flag into one filled-in style value. The
 * struct's defaults apply first; the size then narrows outlines, the kind widens the gradient
 * top's lines, and the flag picks the base greys. Nothing is kept between calls, so equal
 * arguments give equal styles.
 */
#include "game/graphics/PartSpriteStyle.h"

#include "game/shell/UnitType.h"

namespace game {

namespace {

constexpr engine::RgbaColorF grey(float level) {
    return engine::RgbaColorF{level, level, level, 1.0f};
}

}  // namespace

bool isTurretPart(int32_t unitType) {
    return unitType == UNIT_SHIP_PART_TURRET_BASIC || unitType == UNIT_SHIP_PART_TURRET_MISSILE ||
           unitType == UNIT_SHIP_PART_TURRET_LASER;
}

float absorberDotRadius(float norm) {
    // A norm of 0.5 gives 0.7 * 60 * 0.5 = 21 pixels. The norm is not clamped here, so one above 1
    // gives a dot larger than 27.
    return (norm * 0.4f + 0.5f) * 60.0f * 0.5f;
}

PartSpriteStyle partSpriteStyle(int32_t unitType, float sizePixels, bool lighterGreys) {
    PartSpriteStyle style;
    // Exact matches, not ranges: a size such as 96 or 256 keeps the default widths.
    if (sizePixels == 64.0f) {
        style.baseOutlineWidth = 1.0f;
        style.turretOutlineWidth = 1.0f;
        style.barrelOutlineWidth = 1.0f;
    } else if (sizePixels == 128.0f) {
        style.baseOutlineWidth = 1.5f;
    }
    const bool turret = isTurretPart(unitType);
    switch (unitType) {
        case UNIT_SHIP_PART_REACTOR:
            style.gradientTopOutlineWidth = 3.0f;
            break;
        case UNIT_SHIP_PART_SHIELD_GENERATOR:
            style.gradientTopOutlineWidth = 2.0f;
            break;
        case UNIT_SHIP_PART_ENGINE:
            style.gradientTopOutlineWidth = 2.5f;
            style.gradientTopGlowWidth = 6.0f;
            break;
        default:
            if (turret && sizePixels > 128.0f) {
                style.gradientTopOutlineWidth = 2.0f;
            }
            break;
    }
    style.baseFill = grey((lighterGreys ? 200.0f : 150.0f) / 255.0f);
    style.baseGradient = grey((lighterGreys ? 220.0f : 190.0f) / 255.0f);
    if (turret) {
        style.gradientTopColor = grey(220.0f / 255.0f);
    } else if (unitType == UNIT_SHIP_PART_SHIELD_GENERATOR) {
        style.gradientTopColor = grey(230.0f / 255.0f);
    } else {
        // Has to come after baseGradient is set, since it copies it; this colour therefore follows
        // the lighter-greys flag, while the turret and shield tones do not.
        style.gradientTopColor = style.baseGradient;
    }
    style.turretFill = grey(180.0f / 255.0f);
    style.coreOuterFill = grey(0.9f);
    style.coreInnerFill = grey(0.85f);
    style.barrelFill = grey(0.9f);
    return style;
}

}  // namespace game
