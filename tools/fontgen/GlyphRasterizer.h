#pragma once
// Renders glyphs of a scalable font file to anti-aliased coverage bitmaps with
// FreeType. Outlines get the light (vertical-only) hinting, which keeps small
// sizes crisp on the baseline and x-height without distorting letter widths.
// The FreeType library and face live as long as the rasteriser.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "tools/fontgen/BakedFont.h"

namespace fontgen {

class GlyphRasterizer {
public:
    GlyphRasterizer();
    ~GlyphRasterizer();
    GlyphRasterizer(const GlyphRasterizer&) = delete;
    GlyphRasterizer& operator=(const GlyphRasterizer&) = delete;

    // Logs why and returns false when the file is missing or not a font.
    bool open(const std::string& fontFile);

    // Every character first..last that the font maps to a glyph, at the given
    // pixel size (the em height), with the kerning pairs among them that round
    // to at least one pixel. Null (logged) when FreeType fails.
    std::optional<BakedFont> rasterize(int pixelSize, std::uint32_t first, std::uint32_t last);

private:
    struct Handles;
    std::unique_ptr<Handles> handles_;
};

}  // namespace fontgen
