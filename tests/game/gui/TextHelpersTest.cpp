/*
 * Tests word wrapping, word splitting and random strings. Wrapping is measured at a fixed ten
 * units per character, so a limit of 80 means eight characters. Random strings are compared with a
 * second generator started from the same seed.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "game/gui/TextHelpers.h"
#include "support/LogCapture.h"

using namespace game;
using Lines = std::vector<std::string>;

namespace {

// Every character 10 units wide, blanks included.
float tenPerCharacter(const std::string& text) { return 10.0f * static_cast<float>(text.size()); }

Lines wrap(const std::string& text, float maxWidth) { return wrapTextLines(text, tenPerCharacter, maxWidth); }

}  // namespace

TEST(TextHelpersTest, WrapBreaksBeforeTheWordThatReachesTheWidth) {
    // "aa bb" is 50 wide; adding " cc" makes 80, which reaches 80.
    EXPECT_EQ(wrap("aa bb cc dd", 80.0f), (Lines{"aa bb", "cc dd"}));
    // Any run of white space separates words.
    EXPECT_EQ(wrap("aa\t bb\n\ncc", 1000.0f), (Lines{"aa bb cc"}));
    // A last line of one word keeps the blank it was measured with.
    EXPECT_EQ(wrap("aaaa bbbb", 80.0f), (Lines{"aaaa", " bbbb"}));
    // No words means no lines at all, not one empty line.
    EXPECT_EQ(wrap("", 100.0f), Lines{});
    EXPECT_EQ(wrap("   ", 100.0f), Lines{});
}

TEST(TextHelpersTest, WrapHonoursForcedAndParagraphBreaks) {
    // One "#" ends the current line, and "##" also adds an empty one. The last line here is a
    // single word, so it keeps its leading blank, unlike "three four" below.
    EXPECT_EQ(wrap("a ## b", 1000.0f), (Lines{"a", "", " b"}));
    EXPECT_EQ(wrap("# a", 1000.0f), (Lines{"", " a"}));
    EXPECT_EQ(wrap("one two # three four", 1000.0f), (Lines{"one two", "three four"}));
    // "#" glued to a word is just text.
    EXPECT_EQ(wrap("a #b", 1000.0f), (Lines{"a #b"}));
}

TEST(TextHelpersTest, WrapPlacesAWordWiderThanTheLineOnItsOwn) {
    testing_support::LogCapture log;
    // The word is 100 wide against a limit of 50. It is not cut, and no empty line goes before it
    // when it comes first.
    EXPECT_EQ(wrap("abcdefghij x y", 50.0f), (Lines{"abcdefghij", "x y"}));
    EXPECT_EQ(wrap("x abcdefghij", 50.0f), (Lines{"x", "abcdefghij"}));
    EXPECT_TRUE(log.contains("ADDING LINE: abcdefghij"));
}

// Unlike in wrapping, only the blank separates words, and neighbouring blanks yield empty ones.
// Each blank ends a word, so a trailing one adds nothing after it: " " gives one empty word, not
// two.
TEST(TextHelpersTest, SplitWordsCutsAtEverySingleBlank) {
    const struct {
        std::string text;
        Lines words;
    } cases[] = {
        {"a  b ", {"a", "", "b"}},
        {" a", {"", "a"}},
        {"", {}},
        {"tab\there line\nend", {"tab\there", "line\nend"}},
        {"one", {"one"}},
        {" ", {""}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(splitWords(c.text), c.words) << '"' << c.text << '"';
    }
}

TEST(TextHelpersTest, RandomStringsComeFromTheGameGenerator) {
    engine::gameSrand(7);
    const std::string first = randomBase36String(16);
    ASSERT_EQ(first.size(), 16u);
    for (char c : first) {
        EXPECT_NE(std::string("0123456789abcdefghijklmnopqrstuvwxyz").find(c), std::string::npos) << c;
    }
    // Rebuilds the string with one draw per character, modulo 36, as an index into digits and
    // letters. The equal states checked afterwards rule out extra draws.
    engine::RandomGenerator same(7);
    std::string expected;
    for (int i = 0; i < 16; ++i) {
        expected += "0123456789abcdefghijklmnopqrstuvwxyz"[same.next() % 36];
    }
    EXPECT_EQ(first, expected);
    EXPECT_EQ(engine::threadRandom().state(), same.state());

    EXPECT_EQ(randomBase36String(0), "");
    EXPECT_EQ(randomBase36String(-3), "");
    testing_support::LogCapture log;
    // The length is capped: asking for 600 gives 511.
    EXPECT_EQ(randomBase36String(600).size(), 511u);
}
