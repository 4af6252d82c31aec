#pragma once
// A small monospace bitmap font written by the tests, so glyph positions can
// be asserted exactly: characters 32-126 in 10 x 20 cells, sixteen to a row,
// on a 160 x 120 page; each glyph is an opaque white 8 x 16 block at its
// cell's corner with x offset 1, y offset 2 and advance 10 (space is an empty
// glyph with the same advance); line height 20; one kerning pair, "A" then
// "V", of -2.

#include <string>

namespace render_fixtures {

inline constexpr int testFontLineHeight = 20;
inline constexpr int testFontAdvance = 10;
inline constexpr int testFontGlyphWidth = 8;
inline constexpr int testFontGlyphHeight = 16;
inline constexpr int testFontPageWidth = 160;
inline constexpr int testFontPageHeight = 120;

// The .fnt text with the page file name given.
std::string testFontText(const std::string& pageFile);
// Writes "<name>.fnt" and "<name>.png" into the folder.
void writeTestFont(const std::string& folder, const std::string& name);

}  // namespace render_fixtures
