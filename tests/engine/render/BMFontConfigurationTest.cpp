/*
 * Loads BMFont text files through BMFontConfiguration and checks the parsed values, the cache and
 * the refusal of damaged input. Fonts are written to a temporary folder that the fixture makes the
 * search path, and are then requested by name; the last test reads the built assets instead. Most
 * variants are one good font text with a single passage changed. Loaded configurations are shared
 * through a static cache, so the fixture purges it after each test and then compares the number of
 * live objects.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "FontFixtures.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/BMFontConfiguration.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using namespace engine;
using namespace render_fixtures;
using testing_support::LogCapture;
using testing_support::TempDir;

namespace {

// Gives each test a folder, a current autorelease pool and a check that no object outlives it.
class BMFontConfigurationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A pool has to be current from here on, because TearDown pops one without asking.
        if (!AutoreleasePoolStack::instance()->currentPool()) {
            AutoreleasePoolStack::instance()->push();
        }
        startObjects_ = Object::liveObjectCount();
        FileUtils::instance()->setSearchPaths({dir_.path() + "/"});
    }
    void TearDown() override {
        // The order matters: the cache lets go of its fonts, the pool then releases what it still
        // holds, and the count is read last, when neither can keep a configuration alive.
        BMFontConfiguration::purgeCache();
        AutoreleasePoolStack::instance()->pop();
        FileUtils::destroyInstance();
        EXPECT_EQ(Object::liveObjectCount(), startObjects_);
    }

    // The test font's text with one line replaced (or added at the end when
    // `from` is empty).
    static std::string fontWith(const std::string& from, const std::string& to) {
        std::string text = testFontText("page.png");
        if (from.empty()) {
            return text + to;
        }
        const std::size_t at = text.find(from);
        // A passage that is not in the font text is reported by name here, before replace throws
        // out_of_range for npos.
        EXPECT_NE(at, std::string::npos) << from;
        // Just the first match is replaced, so "width=8" damages one char line and leaves the
        // later ones good.
        return text.replace(at, from.size(), to);
    }

    TempDir dir_;
    int64_t startObjects_ = 0;
};

TEST_F(BMFontConfigurationTest, ReadsGlyphsKerningAndPage) {
    dir_.write("mono.fnt", testFontText("mono.png"));
    BMFontConfiguration* font = BMFontConfiguration::configurationForFile("mono.fnt");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->getLineHeight(), testFontLineHeight);
    EXPECT_EQ(font->getAtlasFile(), "mono.png");
    const BMFontPadding& padding = font->getPadding();
    // Put in one vector, the four sides are checked together, in the file's order: top, right,
    // bottom, left.
    EXPECT_EQ((std::vector<int>{padding.top, padding.right, padding.bottom, padding.left}),
              (std::vector<int>{1, 2, 3, 4}));

    // The "chars count" line adds nothing: exactly the 95 char lines.
    EXPECT_EQ(font->getCharacterSet().size(), 95u);
    const BMFontGlyph* a = font->glyph('A');
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->x, 10.0f);
    EXPECT_EQ(a->y, 40.0f);
    EXPECT_EQ(a->width, 8.0f);
    EXPECT_EQ(a->height, 16.0f);
    EXPECT_EQ(a->xOffset, 1);
    EXPECT_EQ(a->yOffset, 2);
    EXPECT_EQ(a->xAdvance, 10);
    // A space has nothing to draw, but it must still be a glyph and not be dropped for its zero
    // width.
    const BMFontGlyph* space = font->glyph(32);
    ASSERT_NE(space, nullptr);
    EXPECT_EQ(space->width, 0.0f);
    // An id the font does not have gives null, not a substitute glyph.
    EXPECT_EQ(font->glyph(200), nullptr);
    EXPECT_FALSE(font->hasCharacter(200));

    // The first id takes the upper 16 bits and the second the lower: 65 x 65536 + 86 = 4259926.
    // Keys stay distinct just as long as the second id is below 65536, and the damaged files
    // further down show larger ids being refused.
    EXPECT_EQ(BMFontConfiguration::kerningKey(65, 86), 65u * 65536u + 86u);
    EXPECT_EQ(font->kerningAmount(65, 86), -2);
    // Pairs have a direction: the font kerns A before V, and the reversed pair, having no entry,
    // gives 0.
    EXPECT_EQ(font->kerningAmount(86, 65), 0);
}

TEST_F(BMFontConfigurationTest, LineEndingsDuplicatesAndPages) {
    std::string crlf;
    for (char c : testFontText("mono.png")) {
        // A carriage return that the parser failed to strip would cling to the last value of a
        // line, so the two fonts are compared field by field below.
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    dir_.write("lf.fnt", testFontText("mono.png"));
    dir_.write("crlf.fnt", crlf);
    BMFontConfiguration* lf = BMFontConfiguration::configurationForFile("lf.fnt");
    BMFontConfiguration* windows = BMFontConfiguration::configurationForFile("crlf.fnt");
    ASSERT_NE(lf, nullptr);
    ASSERT_NE(windows, nullptr);
    EXPECT_EQ(windows->getAtlasFile(), lf->getAtlasFile());
    EXPECT_EQ(windows->getLineHeight(), lf->getLineHeight());
    EXPECT_EQ(windows->getCharacterSet(), lf->getCharacterSet());
    EXPECT_EQ(windows->glyph('~')->xAdvance, lf->glyph('~')->xAdvance);
    EXPECT_EQ(windows->kerningAmount(65, 86), -2);

    // A repeated char id keeps the later glyph; the last page line wins.
    dir_.write("twice.fnt", fontWith("",
                                     "char id=65 x=150 y=100 width=8 height=16 xoffset=0 yoffset=0 xadvance=9\n"
                                     "page id=1 file=\"second.png\"\n"));
    BMFontConfiguration* twice = BMFontConfiguration::configurationForFile("twice.fnt");
    ASSERT_NE(twice, nullptr);
    // The first line for A has x 10 and xadvance 10, so 150 and 9 can come from the appended line
    // alone.
    EXPECT_EQ(twice->glyph('A')->x, 150.0f);
    EXPECT_EQ(twice->glyph('A')->xAdvance, 9);
    EXPECT_EQ(twice->getAtlasFile(), "second.png");

    // The page lies beside the font as the caller named it.
    dir_.write("fonts/small.fnt", testFontText("small.png"));
    BMFontConfiguration* nested = BMFontConfiguration::configurationForFile("fonts/small.fnt");
    ASSERT_NE(nested, nullptr);
    // The file itself says just small.png; the fonts/ part is taken from the requested name.
    EXPECT_EQ(nested->getAtlasFile(), "fonts/small.png");
}

TEST_F(BMFontConfigurationTest, CacheKeysAreTheNamesAsGiven) {
    dir_.write("mono.fnt", testFontText("mono.png"));
    BMFontConfiguration* first = BMFontConfiguration::configurationForFile("mono.fnt");
    ASSERT_NE(first, nullptr);
    // Getting the same pointer shows that the second request was answered from the cache.
    EXPECT_EQ(BMFontConfiguration::configurationForFile("mono.fnt"), first);
    // The full path leads to the same file, but the cache compares names as text, so the font is
    // loaded a second time. The first one is still cached, so its address cannot have been reused
    // for the new object.
    BMFontConfiguration* spelledOtherwise = BMFontConfiguration::configurationForFile(dir_.file("mono.fnt"));
    ASSERT_NE(spelledOtherwise, nullptr);
    EXPECT_NE(spelledOtherwise, first);
}

TEST_F(BMFontConfigurationTest, DamagedFilesGiveNoConfiguration) {
    // `logged` is the part of the message that tells which check refused the file; the general
    // malformed message is expected in every case.
    struct Case {
        const char* name;
        std::string text;
        const char* logged;
    };
    const Case cases[] = {
        {"no-common.fnt", fontWith("common lineHeight=20", "common base=16"), "no common line"},
        {"zero-height.fnt", fontWith("lineHeight=20", "lineHeight=0"), "common line"},
        {"no-page.fnt", fontWith("page id=0 file=\"page.png\"", "page id=0"), "page line"},
        {"escaping-page.fnt", fontWith("file=\"page.png\"", "file=\"../../etc/page.png\""), "page line"},
        {"absolute-page.fnt", fontWith("file=\"page.png\"", "file=\"/tmp/page.png\""), "page line"},
        {"no-advance.fnt",
         fontWith("xoffset=1 yoffset=2 xadvance=10 page=0 chnl=15\nchar id=34",
                  "xoffset=1 yoffset=2 page=0 chnl=15\nchar id=34"),
         "LINE 6: char line"},
        {"bad-width.fnt", fontWith("width=8", "width=wide"), "char line"},
        {"negative-height.fnt", fontWith("height=16", "height=-16"), "char line"},
        {"huge-offset.fnt", fontWith("xoffset=1", "xoffset=40000"), "char line"},
        {"id-out-of-range.fnt", fontWith("", "char id=70000 x=0 y=0 width=1 height=1 xoffset=0 yoffset=0 xadvance=1\n"),
         "id beyond 65535"},
        {"bad-kerning.fnt", fontWith("amount=-2", "amount="), "kerning line"},
        {"kerning-out-of-range.fnt", fontWith("second=86", "second=65536"), "kerning line"},
        {"no-glyphs.fnt", "common lineHeight=20\npage id=0 file=\"page.png\"\n", "no glyphs"},
        {"binary.fnt", std::string("BMF\x03\x01\x00\x00\x00", 8), "no common line"},
        {"empty.fnt", "", "no common line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir_.write(c.name, c.text);
        LogCapture log;
        EXPECT_EQ(BMFontConfiguration::configurationForFile(c.name), nullptr);
        EXPECT_TRUE(log.contains("BMFONT FILE MALFORMED")) << (log.lines().empty() ? "" : log.lines().back());
        EXPECT_TRUE(log.contains(c.logged)) << (log.lines().empty() ? "" : log.lines().back());
        // Nothing was cached: the next request reads the file again.
        LogCapture again;
        // The second capture starts empty, so the message found in it must come from this request
        // and not from the first.
        EXPECT_EQ(BMFontConfiguration::configurationForFile(c.name), nullptr);
        EXPECT_TRUE(again.contains("BMFONT FILE MALFORMED"));
    }
    LogCapture log;
    EXPECT_EQ(BMFontConfiguration::configurationForFile("missing.fnt"), nullptr);
    // A file that cannot be read has a message of its own, which keeps it apart from a malformed
    // one.
    EXPECT_TRUE(log.contains("BMFONT FILE COULD NOT BE READ: missing.fnt"));
}

// The game's five fonts are rendered at build time into the assets folder.
TEST_F(BMFontConfigurationTest, TheGeneratedFontsAreInTheAssetsFolder) {
    // This replaces the temporary folder as search path, so the fonts below must come from the
    // assets.
    FileUtils::instance()->setSearchPaths({std::string(TESSARY_ASSETS_DIR) + "/"});
    for (const char* name :
         {"futurism_16p.fnt", "futurism_19p.fnt", "futurism_24p.fnt", "futurism_60p.fnt", "whiteGlowSmall.fnt"}) {
        SCOPED_TRACE(name);
        BMFontConfiguration* font = BMFontConfiguration::configurationForFile(name);
        ASSERT_NE(font, nullptr);
        EXPECT_GT(font->getLineHeight(), 0);
        EXPECT_TRUE(font->hasCharacter('A'));
        EXPECT_TRUE(font->hasCharacter(' '));
        // The fonts are requested without a folder, so the atlas name has none either and can be
        // joined to the assets folder directly.
        EXPECT_TRUE(std::filesystem::is_regular_file(std::string(TESSARY_ASSETS_DIR) + "/" + font->getAtlasFile()))
            << font->getAtlasFile();
    }
}

}  // namespace
