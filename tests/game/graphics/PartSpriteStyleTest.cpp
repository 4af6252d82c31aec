/*
 * Pins down the drawing style of part sprites: line widths by kind and size, grey levels of the
 * fills, and the dot radius on armour. The style is a plain result of kind, size and the reserved
 * flag, so each test asks for one and compares its fields.
 */
#include <gtest/gtest.h>

#include "game/graphics/PartSpriteStyle.h"
#include "game/shell/UnitType.h"

using namespace game;

TEST(PartSpriteStyleTest, LineWidthsBySizeAndKind) {
    // The base line grows from 1 at 64 pixels to 1.5 at 128 and 2.5 from 192 up. The engine stands
    // out with a glow 6 wide, where the other rows have 2.
    const struct {
        int32_t unitType;
        float size;
        float base, top, topGlow, turret;
    } table[] = {
        {UNIT_SHIP_PART_TURRET_BASIC, 64, 1.0f, 1.0f, 2.0f, 1.0f},
        {UNIT_SHIP_PART_TURRET_BASIC, 128, 1.5f, 1.0f, 2.0f, 1.5f},
        {UNIT_SHIP_PART_TURRET_LASER, 384, 2.5f, 2.0f, 2.0f, 1.5f},
        {UNIT_SHIP_PART_TURRET_MISSILE, 384, 2.5f, 2.0f, 2.0f, 1.5f},
        {UNIT_SHIP_PART_REACTOR, 512, 2.5f, 3.0f, 2.0f, 1.5f},
        {UNIT_SHIP_PART_SHIELD_GENERATOR, 256, 2.5f, 2.0f, 2.0f, 1.5f},
        {UNIT_SHIP_PART_ENGINE, 192, 2.5f, 2.5f, 6.0f, 1.5f},
        {UNIT_SHIP_PART_DAMAGE_ABSORBER, 64, 1.0f, 1.0f, 2.0f, 1.0f},
    };
    for (const auto& row : table) {
        const PartSpriteStyle style = partSpriteStyle(row.unitType, row.size, false);
        EXPECT_EQ(style.baseOutlineWidth, row.base) << row.unitType << "/" << row.size;
        EXPECT_EQ(style.gradientTopOutlineWidth, row.top) << row.unitType << "/" << row.size;
        EXPECT_EQ(style.gradientTopGlowWidth, row.topGlow) << row.unitType << "/" << row.size;
        EXPECT_EQ(style.turretOutlineWidth, row.turret) << row.unitType << "/" << row.size;
        // The barrel has no column of its own because it must be as wide as the turret line.
        EXPECT_EQ(style.barrelOutlineWidth, row.turret) << row.unitType << "/" << row.size;
    }
}

TEST(PartSpriteStyleTest, GreysOfFillsAndGradients) {
    const PartSpriteStyle gun = partSpriteStyle(UNIT_SHIP_PART_TURRET_BASIC, 128, false);
    EXPECT_FLOAT_EQ(gun.baseFill.r, 150.0f / 255.0f);
    EXPECT_FLOAT_EQ(gun.baseGradient.g, 190.0f / 255.0f);
    EXPECT_FLOAT_EQ(gun.gradientTopColor.b, 220.0f / 255.0f);
    EXPECT_FLOAT_EQ(gun.turretFill.r, 180.0f / 255.0f);
    EXPECT_FLOAT_EQ(gun.barrelFill.r, 0.9f);
    // The two reserved guns of a new catalogue are lighter.
    const PartSpriteStyle reserved = partSpriteStyle(UNIT_SHIP_PART_TURRET_BASIC, 128, true);
    // Compared with the ordinary gun, the fill rises from 150 to 200 and the gradient from 190 to
    // 220.
    EXPECT_FLOAT_EQ(reserved.baseFill.r, 200.0f / 255.0f);
    EXPECT_FLOAT_EQ(reserved.baseGradient.r, 220.0f / 255.0f);
    EXPECT_FLOAT_EQ(partSpriteStyle(UNIT_SHIP_PART_SHIELD_GENERATOR, 128, false).gradientTopColor.r, 230.0f / 255.0f);
    EXPECT_FLOAT_EQ(partSpriteStyle(UNIT_SHIP_PART_REACTOR, 256, false).gradientTopColor.r, 190.0f / 255.0f);
    const PartSpriteStyle reactor = partSpriteStyle(UNIT_SHIP_PART_REACTOR, 256, false);
    EXPECT_FLOAT_EQ(reactor.coreOuterFill.r, 0.9f);
    EXPECT_FLOAT_EQ(reactor.coreInnerFill.r, 0.85f);
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ(reactor.line, (engine::RgbaColorF{1.0f, 1.0f, 1.0f, 1.0f}));
}

TEST(PartSpriteStyleTest, ArmourDotGrowsWithTheScore) {
    EXPECT_FLOAT_EQ(absorberDotRadius(0.0f), 15.0f);
    // The radius grows evenly, 15 plus 12 times the score position: 15 + 12 * 0.5 = 21.
    EXPECT_FLOAT_EQ(absorberDotRadius(0.5f), 21.0f);
    EXPECT_FLOAT_EQ(absorberDotRadius(1.0f), 27.0f);
}
