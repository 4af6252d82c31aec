#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "SceneGlFixture.h"
#include "engine/base/RefPtr.h"
#include "engine/render/BMFontConfiguration.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/Image.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Utf16Text.h"

using namespace engine;
using namespace render_fixtures;

namespace {

// A label drawn with one of the generated fonts, compared pixel by pixel with
// the same text composed on the CPU from the font's own page and metrics.
// The fonts are rasterised at build time from a system typeface, so a stored
// picture would break with every change of the typeface or the rasteriser;
// the composed reference follows the font and still catches wrong texture
// coordinates, flips, offsets, kerning, blending or a missing glyph.
class LabelRenderTest : public SceneGlTest {
protected:
    struct Composed {
        std::vector<float> rgba;  // premultiplied, rows from the bottom up
        int covered = 0;          // pixels with any coverage
    };

    // The text as the label lays it out: pen from the origin, one line, the
    // glyph's top edge `yoffset` below the line's top.
    static Composed compose(const BMFontConfiguration& font, const Image& page, const char* text, int originX,
                            int originY, int width, int height) {
        Composed result;
        result.rgba.assign(static_cast<std::size_t>(width * height * 4), 0.0f);
        int pen = 0;
        char16_t previous = 0xFFFF;
        const int lineTop = originY + font.getLineHeight();
        for (char16_t c : utf8ToUtf16(text)) {
            const BMFontGlyph* glyph = font.glyph(c);
            if (glyph == nullptr) {
                continue;
            }
            const int kerning = font.kerningAmount(previous, c);
            const int left = originX + pen + glyph->xOffset + kerning;
            const int top = lineTop - glyph->yOffset;
            for (int row = 0; row < static_cast<int>(glyph->height); ++row) {
                for (int column = 0; column < static_cast<int>(glyph->width); ++column) {
                    const int x = left + column;
                    const int y = top - 1 - row;
                    if (x < 0 || y < 0 || x >= width || y >= height) {
                        continue;
                    }
                    const std::size_t texel =
                        (static_cast<std::size_t>(glyph->y) + static_cast<std::size_t>(row)) * page.getWidth() +
                        static_cast<std::size_t>(glyph->x) + static_cast<std::size_t>(column);
                    const unsigned char* source = page.getData() + texel * 4;
                    float* target = &result.rgba[static_cast<std::size_t>(y * width + x) * 4];
                    const float alpha = source[3] / 255.0f;
                    for (int channel = 0; channel < 4; ++channel) {
                        target[channel] = source[channel] / 255.0f + target[channel] * (1.0f - alpha);
                    }
                }
            }
            pen += glyph->xAdvance + kerning;
            previous = c;
        }
        for (std::size_t i = 3; i < result.rgba.size(); i += 4) {
            result.covered += result.rgba[i] > 0.0f ? 1 : 0;
        }
        return result;
    }
};

TEST_F(LabelRenderTest, DrawnLabelMatchesTheTextComposedFromTheFont) {
    const char* text = "Tessary AV 0123 fleet";
    const char* fontFile = "futurism_24p.fnt";
    constexpr int width = 320;
    constexpr int height = 48;
    constexpr int originX = 6;
    constexpr int originY = 8;

    LabelBMFont* label = LabelBMFont::createFromText(text, fontFile);
    ASSERT_NE(label, nullptr);
    label->setAnchorPoint(Point(0, 0));
    label->setPosition(Point(originX, originY));
    OffscreenTarget target(width, height);
    const uint32_t draws = drawCallCount;
    label->visit();
    EXPECT_EQ(drawCallCount, draws + 1) << "a whole label is one draw call";
    const std::vector<Pixel> drawn = target.readPixels();

    const BMFontConfiguration* font = BMFontConfiguration::configurationForFile(fontFile);
    ASSERT_NE(font, nullptr);
    RefPtr<Image> page(new Image());
    page->release();
    ASSERT_TRUE(page->initWithImageFile(font->getAtlasFile()));
    ASSERT_TRUE(page->isPremultipliedAlpha());
    const Composed expected = compose(*font, *page, text, originX, originY, width, height);
    ASSERT_GT(expected.covered, 500) << "the reference must show the text";

    int mismatched = 0;
    int worst = 0;
    int drawnCovered = 0;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        const unsigned char got[4] = {drawn[i].r, drawn[i].g, drawn[i].b, drawn[i].a};
        drawnCovered += got[3] > 0 ? 1 : 0;
        int difference = 0;
        for (int channel = 0; channel < 4; ++channel) {
            const int want = static_cast<int>(expected.rgba[i * 4 + static_cast<std::size_t>(channel)] * 255.0f + 0.5f);
            difference = std::max(difference, std::abs(want - got[channel]));
        }
        worst = std::max(worst, difference);
        mismatched += difference > 2 ? 1 : 0;
    }
    EXPECT_EQ(mismatched, 0) << "worst channel difference " << worst;
    EXPECT_EQ(drawnCovered, expected.covered);
}

// A font with an odd line height, anchored at its middle (as panels place
// their small labels), puts the glyphs' edges half a pixel off the grid; with
// nearest filtering the sampler then draws every glyph one texel row low and
// the top row vanishes: a "0" turns into a "U". Each glyph must come out whole
// wherever the anchor puts it.
TEST_F(LabelRenderTest, GlyphsComeOutWholeWhateverTheAnchor) {
    const char* fontFile = "futurism_16p.fnt";
    const BMFontConfiguration* font = BMFontConfiguration::configurationForFile(fontFile);
    ASSERT_NE(font, nullptr);
    ASSERT_EQ(font->getLineHeight() % 2, 1) << "the case needs a font with an odd line height";
    RefPtr<Image> page(new Image());
    page->release();
    ASSERT_TRUE(page->initWithImageFile(font->getAtlasFile()));
    constexpr int size = 64;

    struct Case {
        const char* text;
        Point anchor;
    };
    const Case cases[] = {{"0", Point(0.5f, 0.5f)}, {"/12000", Point(0.0f, 0.5f)}, {"O8D0", Point(0.5f, 0.5f)},
                          {"0", Point(1.0f, 1.0f)}};
    for (std::size_t n = 0; n < std::size(cases); ++n) {
        const Case& c = cases[n];
        SCOPED_TRACE(std::string(c.text) + " anchored at " + std::to_string(c.anchor.x) + ", " +
                     std::to_string(c.anchor.y));
        LabelBMFont* label = LabelBMFont::createFromText(c.text, fontFile);
        ASSERT_NE(label, nullptr);
        label->setAnchorPoint(c.anchor);
        label->setPosition(Point(size / 2, size / 2));
        OffscreenTarget target(size, size);
        label->visit();
        const std::vector<Pixel> drawn = target.readPixels();

        // The label's lower-left corner may sit anywhere within a pixel of
        // where the anchor puts it; the picture must be the composed text
        // at one of those whole-pixel places.
        const int left = size / 2 - static_cast<int>(c.anchor.x * label->getContentSize().width);
        const int bottom = size / 2 - static_cast<int>(c.anchor.y * label->getContentSize().height);
        int fewestMismatched = size * size;
        int covered = 0;
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const Composed expected = compose(*font, *page, c.text, left + dx, bottom + dy, size, size);
                covered = std::max(covered, expected.covered);
                int mismatched = 0;
                for (std::size_t i = 0; i < drawn.size(); ++i) {
                    const int want = static_cast<int>(expected.rgba[i * 4 + 3] * 255.0f + 0.5f);
                    mismatched += std::abs(want - drawn[i].a) > 2 ? 1 : 0;
                }
                fewestMismatched = std::min(fewestMismatched, mismatched);
            }
        }
        ASSERT_GT(covered, 20) << "the reference must show the text";
        EXPECT_EQ(fewestMismatched, 0) << "a glyph is cut or shifted inside its quad";
        target.savePng("label_whole_glyphs_" + std::to_string(n) + ".png");
    }
}

}  // namespace
