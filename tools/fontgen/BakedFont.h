#pragma once
// The in-memory form of a bitmap font between rasterising and writing: one
// coverage bitmap per glyph with its metrics in whole pixels, the kerning pairs
// and the line metrics. Glyph bitmaps are 8-bit alpha, row by row, top row
// first; the colour is always white, so labels tint it freely. The packer
// fills in each glyph's place in the atlas.

#include <cstdint>
#include <string>
#include <vector>

namespace fontgen {

struct BakedGlyph {
    std::uint32_t id = 0;
    int width = 0;
    int height = 0;
    // Pen to bitmap left edge, line top to bitmap top edge, pen step.
    int xOffset = 0;
    int yOffset = 0;
    int xAdvance = 0;
    std::vector<std::uint8_t> alpha;
    // Top-left corner in the atlas page; (0, 0) for glyphs without pixels.
    int x = 0;
    int y = 0;

    bool isEmpty() const { return width == 0 || height == 0; }
};

struct KerningPair {
    std::uint32_t first = 0;
    std::uint32_t second = 0;
    int amount = 0;
};

struct BakedFont {
    std::string face;
    int size = 0;
    int lineHeight = 0;
    // Distance from the line top to the baseline.
    int base = 0;
    // Extra pixels an effect added around every glyph (the glow's reach).
    int padding = 0;
    std::vector<BakedGlyph> glyphs;
    std::vector<KerningPair> kernings;
};

}  // namespace fontgen
