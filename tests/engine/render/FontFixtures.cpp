/*
 * Builds a test font twice from the same cell arithmetic: once as the text that describes each
 * glyph's rectangle, once as the RGBA page holding the pixels. The two loops must keep placing a
 * character in the same cell, since nothing here compares them, and the page name written in the
 * text is the name the PNG gets.
 */
#include "FontFixtures.h"

#include <sstream>
#include <vector>

#include "ImageFixtures.h"

namespace render_fixtures {

std::string testFontText(const std::string& pageFile) {
    std::ostringstream out;
    out << "info face=\"Test\" size=16 bold=0 italic=0 charset=\"\" unicode=1 padding=1,2,3,4 spacing=1,1\n";
    out << "common lineHeight=" << testFontLineHeight << " base=16 scaleW=" << testFontPageWidth
        << " scaleH=" << testFontPageHeight << " pages=1 packed=0\n";
    out << "page id=0 file=\"" << pageFile << "\"\n";
    out << "chars count=95\n";
    for (int id = 32; id <= 126; ++id) {
        const int index = id - 32;
        const int empty = id == 32 ? 0 : 1;
        // Character 65 has index 33, so it sits in column 1 of row 2, at x=10 y=40.
        out << "char id=" << id << " x=" << (index % 16) * 10 << " y=" << (index / 16) * 20
            << " width=" << testFontGlyphWidth * empty << " height=" << testFontGlyphHeight * empty
            << " xoffset=1 yoffset=2 xadvance=" << testFontAdvance << " page=0 chnl=15\n";
    }
    out << "kernings count=1\n";
    out << "kerning first=65 second=86 amount=-2\n";
    return out.str();
}

void writeTestFont(const std::string& folder, const std::string& name) {
    std::vector<std::string> rows(testFontPageHeight, std::string(testFontPageWidth * 4, '\0'));
    // Starts after the space, whose rectangle has no size; its cell stays transparent like the
    // gaps.
    for (int id = 33; id <= 126; ++id) {
        const int index = id - 32;
        const int left = (index % 16) * 10;
        const int top = (index / 16) * 20;
        for (int y = top; y < top + testFontGlyphHeight; ++y) {
            for (int x = left; x < left + testFontGlyphWidth; ++x) {
                rows[static_cast<std::size_t>(y)].replace(static_cast<std::size_t>(x) * 4, 4, "\xff\xff\xff\xff");
            }
        }
    }
    writeFile(folder + "/" + name + ".png", makePng(testFontPageWidth, testFontPageHeight, 8, 6, rows));
    const std::string text = testFontText(name + ".png");
    writeFile(folder + "/" + name + ".fnt", Bytes(text.begin(), text.end()));
}

}  // namespace render_fixtures
