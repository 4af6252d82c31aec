#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FontFixtures.h"
#include "ImageFixtures.h"
#include "SceneGlFixture.h"
#include "engine/base/Array.h"
#include "engine/render/BMFontConfiguration.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/NodeRGBA.h"
#include "support/LogCapture.h"

using namespace engine;
using namespace render_fixtures;
using testing_support::LogCapture;

namespace {

// The test font: glyph i of a line sits at x = 10 i + 5 (pen + x offset 1 +
// half its width 4), and lines are 20 apart with the glyph centres 10 below
// the line top (y offset 2 + half the height 8).
class LabelBMFontTest : public SceneGlTest {
protected:
    void SetUp() override {
        SceneGlTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        writeTestFont(dir_.path(), "mono");
    }

    static LabelBMFont* label(const char* text, float lineWidth = -1.0f) {
        LabelBMFont* made = LabelBMFont::createWithWidth(text, "mono.fnt", lineWidth, Point());
        EXPECT_NE(made, nullptr);
        return made;
    }

    // Each glyph of the displayed text as (tag, x, y); characters without a
    // shown glyph are left out.
    struct Placed {
        int tag;
        float x;
        float y;
        bool operator==(const Placed&) const = default;
    };
    static std::vector<Placed> placed(const LabelBMFont* label) {
        std::vector<Placed> list;
        for (std::size_t i = 0; i < label->getDisplayedText().size(); ++i) {
            const Sprite* glyph = label->glyphAt(static_cast<int>(i));
            if (glyph != nullptr && glyph->isVisible()) {
                list.push_back({static_cast<int>(i), glyph->getPositionX(), glyph->getPositionY()});
            }
        }
        return list;
    }

    static int visibleGlyphs(const LabelBMFont* label) {
        int count = 0;
        for (Object* child : *label->getChildren()) {
            count += static_cast<Node*>(child)->isVisible() ? 1 : 0;
        }
        return count;
    }
};

TEST_F(LabelBMFontTest, LaysOutGlyphsWithKerningAndLineFeeds) {
    LabelBMFont* text = label("AV b");
    EXPECT_EQ(text->getAlignment(), LabelAlignmentLeft);
    // "V" is pulled 2 pixels towards "A"; the space has a glyph of no size.
    EXPECT_EQ(placed(text), (std::vector<Placed>{{0, 5, 10}, {1, 13, 10}, {2, 19, 18}, {3, 33, 10}}));
    EXPECT_EQ(text->getContentSize(), Size(38, 20));
    EXPECT_EQ(text->getChildren()->count(), 4u);

    // Kerning spans a line feed; a trailing line feed adds no line.
    text->setTextPlain("A\nV\n");
    EXPECT_EQ(placed(text), (std::vector<Placed>{{0, 5, 30}, {2, 3, 10}}));
    EXPECT_EQ(text->getContentSize(), Size(10, 40));

    // A character the font lacks (and an undecodable byte) takes no room.
    text->setText(
        "a\xE2\x82\xAC\xFF"
        "b",
        true);
    EXPECT_EQ(text->getDisplayedText(), (std::u16string{u'a', u'\u20AC', char16_t{0xFFFF}, u'b'}));
    EXPECT_EQ(placed(text), (std::vector<Placed>{{0, 5, 10}, {3, 15, 10}}));
    EXPECT_EQ(text->getLabelText(),
              "a\xE2\x82\xAC\xFF"
              "b");

    // A shorter text hides the glyphs it does not use; none is removed.
    const uint32_t children = text->getChildren()->count();
    text->setTextPlain("z");
    EXPECT_EQ(text->getChildren()->count(), children);
    EXPECT_EQ(visibleGlyphs(text), 1);
}

TEST_F(LabelBMFontTest, WrapsAWordCrossingTheLineWidthAndCentresLines) {
    // "hello world foo": the "d" of "world" ends at 109 - 1 = 108 > 100 from
    // the first glyph's left edge, so "world" moves to the second line.
    LabelBMFont* text = label("hello world foo", 100.0f);
    EXPECT_EQ(text->getDisplayedText(), u"hello\nworld foo");
    EXPECT_EQ(text->getContentSize(), Size(90, 40));
    const std::vector<Placed> left = placed(text);
    ASSERT_EQ(left.size(), 14u);
    EXPECT_EQ(left[0], (Placed{0, 5, 30}));     // h
    EXPECT_EQ(left[4], (Placed{4, 45, 30}));    // o
    EXPECT_EQ(left[5], (Placed{6, 5, 10}));     // w
    EXPECT_EQ(left[13], (Placed{14, 85, 10}));  // the last o

    // Centred: each line moves by half the difference between the widest
    // line (content width 90) and its own right edge, and on to the next
    // whole pixel (a glyph half a pixel off the grid loses a row or column).
    text->setAlignment(LabelAlignmentCenter);
    EXPECT_FLOAT_EQ(text->glyphAt(0)->getPositionX(), 5 + (45 - 49 / 2.0f) + 0.5f);
    EXPECT_FLOAT_EQ(text->glyphAt(4)->getPositionX(), 45 + (45 - 49 / 2.0f) + 0.5f);
    EXPECT_FLOAT_EQ(text->glyphAt(6)->getPositionX(), 5 + (45 - 89 / 2.0f) + 0.5f);
    EXPECT_FLOAT_EQ(text->glyphAt(14)->getPositionX(), 85 + (45 - 89 / 2.0f) + 0.5f);

    text->setAlignment(LabelAlignmentRight);
    EXPECT_FLOAT_EQ(text->glyphAt(0)->getPositionX(), 5 + (90 - 49));
    EXPECT_FLOAT_EQ(text->glyphAt(14)->getPositionX(), 85 + (90 - 89));

    // The wrap measures in the label's parent: scaled by 2 the text needs
    // more lines.
    LabelBMFont* scaled = label("hello wor", 100.0f);
    EXPECT_EQ(scaled->getDisplayedText(), u"hello wor");
    scaled->setScale(2.0f);
    EXPECT_EQ(scaled->getDisplayedText(), u"hello\nwor");
}

TEST_F(LabelBMFontTest, BreakingWithoutSpaces) {
    struct Case {
        const char* text;
        float width;
        bool breakWithoutSpaces;
        std::u16string displayed;
    };
    const Case cases[] = {
        {"hi abcdefghijkl", 100, false, u"hi\nabcdefghijkl"},
        {"hi abcdefghijkl", 100, true, u"hi abcdefg\nhijkl"},
        {"abcdefghijklmnop", 100, false, u"abcdefghijklmnop"},
        {"abcdefghijklmnop", 100, true, u"abcdefghij\nklmnop"},
        // Glyphs wider than the line each take a line of their own.
        {"abc", 5, true, u"a\nb\nc"},
        {"one\ntwo three", 60, false, u"one\ntwo\nthree"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LabelBMFont* text = label(nullptr);
        text->setBreakWithoutSpaces(c.breakWithoutSpaces);
        text->setLineWidth(c.width);
        text->setTextPlain(c.text);
        EXPECT_EQ(text->getDisplayedText(), c.displayed);
        EXPECT_EQ(text->getLabelText(), c.text);
    }
}

// Characters the font lacks have no glyph sprite: the wrap keeps them in the
// text and the alignment measures a line to its last shown glyph.
TEST_F(LabelBMFontTest, CharactersWithoutGlyphsKeepWrapAndAlignmentWhole) {
    LabelBMFont* wrapped = label(
        "ab\xE2\x82\xAC\xE2\x82\xAC cd\xE2\x82\xAC"
        "ef",
        50.0f);
    EXPECT_EQ(wrapped->getDisplayedText(),
              u"ab\u20AC\u20AC\ncd\u20AC"
              u"ef");

    // "abcd" first leaves a hidden glyph at index 2, where the euro sign
    // (no glyph) stands in the new text.
    LabelBMFont* text = label("abcd");
    text->setAlignment(LabelAlignmentCenter);
    text->setTextPlain("ab\xE2\x82\xAC\ncdef");
    EXPECT_EQ(text->getContentSize().width, 40.0f);
    // Line one ends at "b" (right edge 19), line two at "f" (right edge 39);
    // the half-pixel shifts round up to whole pixels.
    EXPECT_FLOAT_EQ(text->glyphAt(0)->getPositionX(), 5 + (20 - 19 / 2.0f) + 0.5f);
    EXPECT_FLOAT_EQ(text->glyphAt(1)->getPositionX(), 15 + (20 - 19 / 2.0f) + 0.5f);
    EXPECT_FLOAT_EQ(text->glyphAt(4)->getPositionX(), 5 + (20 - 39 / 2.0f) + 0.5f);
    EXPECT_FLOAT_EQ(text->glyphAt(7)->getPositionX(), 35 + (20 - 39 / 2.0f) + 0.5f);
    EXPECT_FALSE(text->glyphAt(2)->isVisible());
}

TEST_F(LabelBMFontTest, ColourAndOpacityReachEveryGlyph) {
    LabelBMFont* text = label("ab");
    EXPECT_TRUE(text->opacityModifiesColor()) << "PNG pages are premultiplied";
    text->setColor(RgbColor{200, 100, 50});
    text->setOpacity(128);
    Sprite* a = text->glyphAt(0);
    EXPECT_EQ(a->getDisplayedColor(), (RgbColor{200, 100, 50}));
    EXPECT_EQ(a->getDisplayedOpacity(), 128);
    EXPECT_EQ(a->getQuad().tl.colors.a, 128);
    EXPECT_EQ(a->getQuad().tl.colors.r, 100) << "colour premultiplied by opacity";
    // Glyphs made later take the label's colour too.
    text->setTextPlain("abc");
    EXPECT_EQ(text->glyphAt(2)->getDisplayedColor(), (RgbColor{200, 100, 50}));
    EXPECT_EQ(text->glyphAt(2)->getDisplayedOpacity(), 128);

    // A cascading coloured parent tints the label; the label never lets its
    // glyphs pull colour from it.
    NodeRGBA* parent = NodeRGBA::create();
    parent->setCascadesColor(true);
    parent->setCascadesOpacity(true);
    parent->addChild(text);
    parent->setColor(RgbColor{255, 0, 255});
    parent->setOpacity(51);
    EXPECT_EQ(text->getDisplayedColor(), (RgbColor{200, 0, 50}));
    EXPECT_EQ(text->getDisplayedOpacity(), 25);
    EXPECT_EQ(a->getDisplayedColor(), (RgbColor{200, 0, 50}));
    EXPECT_EQ(a->getDisplayedOpacity(), 25);
    EXPECT_EQ(text->getColor(), (RgbColor{200, 100, 50}));
    EXPECT_FALSE(text->cascadesColor());
    EXPECT_FALSE(text->cascadesOpacity());

    text->setOpacityModifiesColor(false);
    EXPECT_FALSE(a->opacityModifiesColor());
    EXPECT_EQ(a->getQuad().tl.colors.r, 200);
}

TEST_F(LabelBMFontTest, FormattedTextIsCutToItsBuffer) {
    LabelBMFont* text = label("");
    setLabelStringFormatted(text, 8, "SCORE %d", 123456);
    EXPECT_EQ(text->getLabelText(), "SCORE 1");
    setLabelStringFormatted(text, 32, "%s/%d", "WAVE", 7);
    EXPECT_EQ(text->getLabelText(), "WAVE/7");
    setLabelStringFormatted(text, 0, "dropped");
    EXPECT_EQ(text->getLabelText(), "");
    setLabelStringFormatted(nullptr, 16, "nothing");
}

TEST_F(LabelBMFontTest, DamagedFontsMakeNoLabel) {
    // A page that is missing, and glyphs reaching outside their page.
    dir_.write("lost.fnt", testFontText("lost.png"));
    std::string oversized = testFontText("mono.png");
    oversized.replace(oversized.find("char id=126 x=140 y=100"), 23, "char id=126 x=155 y=100");
    dir_.write("oversized.fnt", oversized);
    dir_.write("broken.fnt", "common lineHeight=20\n");
    struct Case {
        const char* font;
        const char* logged;
    };
    const Case cases[] = {
        {"missing.fnt", "LABEL FONT GIVES NO CONFIGURATION: missing.fnt"},
        {"broken.fnt", "LABEL FONT GIVES NO CONFIGURATION: broken.fnt"},
        {"lost.fnt", "LABEL FONT IMAGE COULD NOT BE LOADED: lost.png FOR lost.fnt"},
        {"oversized.fnt", "LABEL FONT GLYPH 126 LIES OUTSIDE ITS IMAGE: oversized.fnt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.font);
        LogCapture log;
        EXPECT_EQ(LabelBMFont::createFromText("text", c.font), nullptr);
        EXPECT_TRUE(log.contains(c.logged)) << (log.lines().empty() ? "" : log.lines().back());
    }
    // A label without a font lays nothing out.
    auto* bare = new LabelBMFont();
    EXPECT_TRUE(bare->init());
    bare->setTextPlain("abc");
    EXPECT_EQ(bare->getChildren(), nullptr);
    bare->release();
}

TEST_F(LabelBMFontTest, EveryGameFontMakesALabel) {
    for (const char* font :
         {"futurism_16p.fnt", "futurism_19p.fnt", "futurism_24p.fnt", "futurism_60p.fnt", "whiteGlowSmall.fnt"}) {
        SCOPED_TRACE(font);
        LabelBMFont* text = LabelBMFont::createFromText("Fleet 12", font);
        ASSERT_NE(text, nullptr);
        EXPECT_GT(text->getContentSize().width, 0.0f);
        EXPECT_EQ(visibleGlyphs(text), 8);
    }
}

}  // namespace
