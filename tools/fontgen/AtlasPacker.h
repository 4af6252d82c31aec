#pragma once
// Places glyph bitmaps on one atlas page, tallest first, each where its top
// edge ends lowest; the page is the smallest power-of-two rectangle (by area,
// then the squarer, then the wider) that holds them all. A transparent gap of `spacing` pixels keeps
// neighbours and the page edge apart, so linear filtering never bleeds one
// glyph into another.

#include <cstdint>
#include <optional>
#include <vector>

#include "tools/fontgen/BakedFont.h"

namespace fontgen {

struct AtlasSize {
    int width = 0;
    int height = 0;
};

// Sets x and y of every glyph. Null when the glyphs do not fit a page of
// maxSide x maxSide pixels; the glyph positions are then unspecified.
std::optional<AtlasSize> packGlyphs(std::vector<BakedGlyph>& glyphs, int spacing, int maxSide);

// The page as RGBA rows, top row first: white everywhere, alpha from the
// glyph bitmaps at their packed positions, transparent elsewhere.
std::vector<std::uint8_t> renderAtlasPixels(const std::vector<BakedGlyph>& glyphs, const AtlasSize& size);

}  // namespace fontgen
