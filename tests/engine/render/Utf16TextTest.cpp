#include <gtest/gtest.h>

#include <string>

#include "engine/render/Utf16Text.h"

using namespace engine;

namespace {

TEST(Utf16TextTest, ConvertsOneUnitPerCharacter) {
    struct Case {
        const char* utf8;
        std::u16string expected;
    };
    const Case cases[] = {
        {"", u""},
        {"Fleet 7", u"Fleet 7"},
        {"\xC3\xA9t\xC3\xA9", u"\u00E9t\u00E9"},
        {"\xE2\x82\xAC", u"\u20AC"},
        // A four-byte character keeps the low 16 bits of its code point (U+1F680).
        {"\xF0\x9F\x9A\x80!", std::u16string{char16_t{0xF680}, u'!'}},
        // A lone continuation byte, a lead byte followed by a non-continuation
        // byte and the bytes 0xFE/0xFF decode to 0xFFFF.
        {"a\x80z", std::u16string{u'a', char16_t{0xFFFF}, u'z'}},
        {"\xC3(", std::u16string{char16_t{0xFFFF}}},
        {"\xFE\xFF", std::u16string{char16_t{0xFFFF}, char16_t{0xFFFF}}},
        // A sequence cut by the terminating zero ends the text.
        {"ab\xE2\x82", std::u16string{u'a', u'b', char16_t{0xFFFF}}},
        {"\xF0", std::u16string{char16_t{0xFFFF}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(utf8ToUtf16(c.utf8), c.expected);
    }
    EXPECT_EQ(utf8ToUtf16(nullptr), u"");
}

TEST(Utf16TextTest, DecodesWithinTheBytesAvailable) {
    const unsigned char euro[] = {0xE2, 0x82, 0xAC};
    EXPECT_EQ(decodeUtf8Char(euro, 3), 0x20AC);
    EXPECT_EQ(decodeUtf8Char(euro, 2), -1);
    EXPECT_EQ(decodeUtf8Char(euro, 0), -1);
    // Five- and six-byte forms still decode by their payload bits.
    const unsigned char five[] = {0xF8, 0x88, 0x80, 0x80, 0x80};
    EXPECT_EQ(decodeUtf8Char(five, 5), 0x200000);
}

TEST(Utf16TextTest, SpacesAndTrimming) {
    for (char16_t space : {u'\t', u'\n', u'\r', u' ', u'\u0085', u'\u00A0', u'\u1680', u'\u2000', u'\u200A', u'\u2028',
                           u'\u2029', u'\u202F', u'\u205F', u'\u3000'}) {
        EXPECT_TRUE(isUnicodeSpace(space)) << static_cast<int>(space);
    }
    for (char16_t other : {u'a', u'0', u'\u200B', u'\u0008', u'\u00A1'}) {
        EXPECT_FALSE(isUnicodeSpace(other)) << static_cast<int>(other);
    }
    std::u16string text = u"two words \u3000\n ";
    trimTrailingSpaces(text);
    EXPECT_EQ(text, u"two words");
    std::u16string blank = u"  ";
    trimTrailingSpaces(blank);
    EXPECT_EQ(blank, u"");
}

}  // namespace
