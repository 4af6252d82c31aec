/*
 * Tests the packing of glyph boxes into a power-of-two page and the rendering of that page.
 * packGlyphs writes positions into the glyphs and returns the page size, or nothing when they do
 * not fit; expectPlacedApart then checks those positions, and renderAtlasPixels turns glyphs and
 * page into RGBA bytes.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/base/Random.h"
#include "tools/fontgen/AtlasPacker.h"

using fontgen::AtlasSize;
using fontgen::BakedGlyph;
using fontgen::packGlyphs;
using fontgen::renderAtlasPixels;

namespace {

// Every alpha byte is the id, so a rendered pixel tells which glyph it came from. This holds for
// ids 1 to 255; beyond that the byte wraps.
BakedGlyph glyphOfSize(std::uint32_t id, int width, int height) {
    BakedGlyph glyph;
    glyph.id = id;
    glyph.width = width;
    glyph.height = height;
    glyph.alpha.assign(static_cast<std::size_t>(width) * height, static_cast<std::uint8_t>(id));
    return glyph;
}

// Inside the page with the margin, and the spacing kept between neighbours.
void expectPlacedApart(const std::vector<BakedGlyph>& glyphs, const AtlasSize& page, int spacing) {
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const BakedGlyph& a = glyphs[i];
        // Empty glyphs take no room, so their positions are not checked.
        if (a.isEmpty()) {
            continue;
        }
        EXPECT_GE(a.x, spacing);
        EXPECT_GE(a.y, spacing);
        EXPECT_LE(a.x + a.width + spacing, page.width);
        EXPECT_LE(a.y + a.height + spacing, page.height);
        for (std::size_t j = i + 1; j < glyphs.size(); ++j) {
            const BakedGlyph& b = glyphs[j];
            if (b.isEmpty()) {
                continue;
            }
            // Two boxes are apart if a full spacing separates them on at least one axis. With
            // spacing 1, a box at x 1 of width 5 lets its right neighbour start at x 7.
            const bool apart = a.x >= b.x + b.width + spacing || b.x >= a.x + a.width + spacing ||
                               a.y >= b.y + b.height + spacing || b.y >= a.y + a.height + spacing;
            EXPECT_TRUE(apart) << "glyphs " << a.id << " and " << b.id;
        }
    }
}

TEST(AtlasPacker, PicksTheSmallestPowerOfTwoPageThatHoldsTheGlyphs) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> sizes;
        int width;
        int height;
    };
    // Spacing counts at both edges and between boxes: widths 6 and 7 need 1 + 6 + 1 + 7 + 1 = 16,
    // while 7 and 7 need 17. In the three-box case 32 x 16 is expected although 16 x 32 would hold
    // the boxes too, so between pages of equal area the wider one is wanted.
    const std::vector<Case> cases = {
        {"one small glyph", {{5, 7}}, 16, 16},
        {"exactly filling a 16x16 page", {{6, 14}, {7, 14}}, 16, 16},
        {"one pixel too wide for 16", {{15, 4}}, 32, 16},
        {"too tall for 16 goes taller, not wider", {{4, 15}}, 16, 32},
        {"four boxes in two rows", {{6, 6}, {6, 6}, {6, 6}, {6, 6}}, 16, 16},
        {"three boxes one pixel too wide for two rows", {{7, 6}, {7, 6}, {7, 6}, {6, 6}}, 32, 16},
        {"empty glyphs take no room", {{0, 0}, {7, 7}, {0, 12}}, 16, 16},
    };
    for (const Case& c : cases) {
        std::vector<BakedGlyph> glyphs;
        for (const auto& [width, height] : c.sizes) {
            glyphs.push_back(glyphOfSize(static_cast<std::uint32_t>(glyphs.size() + 1), width, height));
        }
        const std::optional<AtlasSize> page = packGlyphs(glyphs, 1, 1024);
        // Stops the test here, because the page is dereferenced below.
        ASSERT_TRUE(page) << c.what;
        EXPECT_EQ(page->width, c.width) << c.what;
        EXPECT_EQ(page->height, c.height) << c.what;
        expectPlacedApart(glyphs, *page, 1);
    }
}

TEST(AtlasPacker, ManyMixedGlyphsStayApartAndFillThePageWell) {
    // A fixed seed gives the same 200 sizes on each run, so a failure can be repeated.
    engine::RandomGenerator random(7);
    std::vector<BakedGlyph> glyphs;
    long area = 0;
    for (std::uint32_t id = 1; id <= 200; ++id) {
        const int width = 1 + random.next() % 30;
        const int height = 1 + random.next() % 40;
        glyphs.push_back(glyphOfSize(id, width, height));
        // Each glyph counts with one spacing of 2 per axis, the room it needs beside its
        // neighbours; the last check wants more than half the page used by this measure.
        area += (width + 2) * (height + 2);
    }
    const std::optional<AtlasSize> page = packGlyphs(glyphs, 2, 2048);
    ASSERT_TRUE(page);
    expectPlacedApart(glyphs, *page, 2);
    EXPECT_GT(static_cast<double>(area) / (page->width * page->height), 0.5) << page->width << "x" << page->height;
}

TEST(AtlasPacker, GlyphsThatDoNotFitTheLargestPageGiveNoAtlas) {
    // 64 pixels plus a margin of 1 on each side need 66, more than the largest page.
    std::vector<BakedGlyph> tooWide = {glyphOfSize(1, 64, 8)};
    EXPECT_FALSE(packGlyphs(tooWide, 1, 64));
    std::vector<BakedGlyph> tooMany;
    // Two boxes of 30 take 1 + 30 + 1 + 30 + 1 = 63 pixels, so a 64 x 64 page holds two rows of
    // two and the fifth has no place.
    for (std::uint32_t id = 1; id <= 5; ++id) {
        tooMany.push_back(glyphOfSize(id, 30, 30));
    }
    EXPECT_FALSE(packGlyphs(tooMany, 1, 64));
}

TEST(AtlasPacker, RenderedPageIsWhiteWithGlyphAlphaAtItsPlace) {
    std::vector<BakedGlyph> glyphs = {glyphOfSize(9, 2, 3), glyphOfSize(200, 3, 2)};
    const std::optional<AtlasSize> page = packGlyphs(glyphs, 1, 64);
    ASSERT_TRUE(page);
    const std::vector<std::uint8_t> rgba = renderAtlasPixels(glyphs, *page);
    ASSERT_EQ(rgba.size(), static_cast<std::size_t>(page->width * page->height * 4));
    int inked = 0;
    for (int y = 0; y < page->height; ++y) {
        for (int x = 0; x < page->width; ++x) {
            const std::uint8_t* pixel = &rgba[(static_cast<std::size_t>(y) * page->width + x) * 4];
            EXPECT_TRUE(pixel[0] == 255 && pixel[1] == 255 && pixel[2] == 255);
            // Outside the glyphs the page is white but fully transparent, so only alpha carries
            // the shapes.
            std::uint8_t expected = 0;
            for (const BakedGlyph& glyph : glyphs) {
                if (x >= glyph.x && x < glyph.x + glyph.width && y >= glyph.y && y < glyph.y + glyph.height) {
                    expected = static_cast<std::uint8_t>(glyph.id);
                }
            }
            EXPECT_EQ(pixel[3], expected) << x << "," << y;
            inked += expected != 0;
        }
    }
    // 2 * 3 + 3 * 2 pixels. Both ids are nonzero, so a glyph that overlapped the other or left the
    // page would lower this count.
    EXPECT_EQ(inked, 12);
}

}  // namespace
