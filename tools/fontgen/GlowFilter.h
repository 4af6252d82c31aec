#pragma once
// Bakes a soft halo around each glyph: the bitmap grows by the radius on every
// side and its alpha becomes the glyph's own coverage laid over a blurred,
// brightened copy of it. The blur is a binomial kernel (a close, integer-only
// stand-in for a Gaussian), so the result is the same on every machine.

#include <cstdint>

#include "tools/fontgen/BakedFont.h"

namespace fontgen {

struct GlowSettings {
    int radius = 4;
    // Halo brightness relative to the blurred coverage, in percent.
    int gainPercent = 180;
    // Halo alpha below this is dropped, so the faint fringe takes no room.
    std::uint64_t minimumHalo = 3;
};

// Grows every glyph with pixels by up to the radius on each side and shifts
// its offsets so the glyph itself stays where it was; advances and kerning are untouched. Records the radius
// as the font's padding.
void applyGlow(BakedFont& font, const GlowSettings& settings);

}  // namespace fontgen
