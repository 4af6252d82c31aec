#pragma once
// Formats a packed font as a text .fnt file: the "info", "common", "page",
// "chars", "char", "kernings" and "kerning" lines of the common bitmap-font
// text format, one page, lines ending in a line feed. The game's reader tells
// lines apart by their first words ("info face", "common lineHeight", "page
// id", "chars c", "kerning first"), so every line keeps the usual key order.

#include <string>

#include "tools/fontgen/AtlasPacker.h"
#include "tools/fontgen/BakedFont.h"

namespace fontgen {

// pageFile is the atlas image's name as written, without folders.
std::string formatFnt(const BakedFont& font, const AtlasSize& page, const std::string& pageFile);

}  // namespace fontgen
