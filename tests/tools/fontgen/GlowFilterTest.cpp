/*
 * Runs applyGlow on small solid glyphs and checks what it does to their pixels and measures. The
 * glow grows a glyph's box, so both tests first work out from the change in the offsets how far
 * the old pixels have moved, and then look for them at the shifted place. The halo must be even on
 * all sides and leave the advance alone, and a glyph without pixels must stay empty.
 */
#include <gtest/gtest.h>

#include "tools/fontgen/GlowFilter.h"

using fontgen::applyGlow;
using fontgen::BakedFont;
using fontgen::BakedGlyph;

namespace {

BakedGlyph solidGlyph(std::uint32_t id, int width, int height, std::uint8_t alpha) {
    BakedGlyph glyph;
    glyph.id = id;
    glyph.width = width;
    glyph.height = height;
    // The tests subtract the new offsets from these values, so 1 and 2 appear again in their dx
    // and dy.
    glyph.xOffset = 1;
    glyph.yOffset = 2;
    glyph.xAdvance = 6;
    glyph.alpha.assign(static_cast<std::size_t>(width) * height, alpha);
    return glyph;
}

std::uint8_t alphaAt(const BakedGlyph& glyph, int x, int y) {
    return glyph.alpha[static_cast<std::size_t>(y) * glyph.width + x];
}

TEST(GlowFilter, HaloSurroundsTheUntouchedGlyphSymmetrically) {
    BakedFont font;
    font.glyphs = {solidGlyph('I', 4, 6, 255), solidGlyph(' ', 0, 0, 0)};
    font.glyphs[1].alpha.clear();
    applyGlow(font, {3});
    EXPECT_EQ(font.padding, 3);

    const BakedGlyph& glyph = font.glyphs[0];
    // How far the box grew to the left: an offset that went from 1 to -2 gives dx = 3, and the old
    // column 0 is now column 3.
    const int dx = 1 - glyph.xOffset;
    const int dy = 2 - glyph.yOffset;
    ASSERT_TRUE(dx >= 1 && dx <= 3 && dy >= 1 && dy <= 3) << dx << "," << dy;
    EXPECT_EQ(glyph.width, 4 + 2 * dx) << "halo as wide on both sides";
    EXPECT_EQ(glyph.height, 6 + 2 * dy);
    EXPECT_EQ(glyph.xAdvance, 6);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(alphaAt(glyph, x + dx, y + dy), 255);
        }
    }
    const int middle = dy + 3;
    const std::uint8_t next = alphaAt(glyph, dx - 1, middle);
    EXPECT_TRUE(next > 0 && next < 255) << int{next};
    // With dx = 1 there is no second halo column, and dx - 2 would index before the row.
    if (dx >= 2) {
        EXPECT_LT(alphaAt(glyph, dx - 2, middle), next) << "the halo fades outward";
    }
    for (int y = 0; y < glyph.height; ++y) {
        for (int x = 0; x < glyph.width; ++x) {
            EXPECT_EQ(alphaAt(glyph, x, y), alphaAt(glyph, glyph.width - 1 - x, y)) << x << "," << y;
            EXPECT_EQ(alphaAt(glyph, x, y), alphaAt(glyph, x, glyph.height - 1 - y)) << x << "," << y;
        }
    }

    EXPECT_TRUE(font.glyphs[1].isEmpty()) << "the space stays without pixels";
    EXPECT_EQ(font.glyphs[1].xOffset, 1);
}

TEST(GlowFilter, NeverDimsTheGlyphAndRadiusZeroChangesNothing) {
    BakedFont font;
    font.glyphs = {solidGlyph('o', 3, 3, 128)};
    // Copied before any glow is applied, so font still holds the original pixels to compare with.
    BakedFont unchanged = font;
    applyGlow(unchanged, {0});
    EXPECT_EQ(unchanged.glyphs[0].alpha, font.glyphs[0].alpha);
    EXPECT_EQ(unchanged.padding, 0);

    applyGlow(font, {2});
    const BakedGlyph& glyph = font.glyphs[0];
    const int dx = 1 - glyph.xOffset;
    const int dy = 2 - glyph.yOffset;
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            EXPECT_GE(alphaAt(glyph, x + dx, y + dy), 128);
        }
    }
}

}  // namespace
