/*
 * Replaces each glyph's bitmap with a larger one in which the glyph lies over its own blurred
 * halo, then trims the transparent edge. Each glyph is padded, blurred along rows, blurred along
 * columns, scaled and mixed, then cropped, all in whole numbers. The offsets move with the bitmap
 * at both the padding and the cropping step. Bitmap sizes change here, so atlas positions must be
 * assigned afterwards.
 */
#include "tools/fontgen/GlowFilter.h"

#include <algorithm>
#include <cstdint>

namespace fontgen {

namespace {

// Each step adds the row to itself shifted by one, giving the next row of Pascal's triangle, so 2
// * radius steps make 2 * radius + 1 weights. Radius 2 yields 1 4 6 4 1, with the sum 16.
std::vector<std::uint64_t> binomialKernel(int radius) {
    std::vector<std::uint64_t> kernel{1};
    for (int step = 0; step < 2 * radius; ++step) {
        std::vector<std::uint64_t> next(kernel.size() + 1, 0);
        for (std::size_t i = 0; i < kernel.size(); ++i) {
            next[i] += kernel[i];
            next[i + 1] += kernel[i];
        }
        kernel = std::move(next);
    }
    return kernel;
}

// The blur's outermost ring is nearly transparent; dropping the rows and
// columns that end up fully transparent keeps the atlas small.
void cropTransparentBorder(BakedGlyph& glyph) {
    int left = glyph.width;
    int right = -1;
    int top = glyph.height;
    int bottom = -1;
    for (int y = 0; y < glyph.height; ++y) {
        for (int x = 0; x < glyph.width; ++x) {
            if (glyph.alpha[static_cast<std::size_t>(y) * glyph.width + x] != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    // No pixel has any alpha, so there is no box to cut out and the bitmap keeps its size.
    if (right < 0) {
        return;
    }
    const int width = right - left + 1;
    const int height = bottom - top + 1;
    std::vector<std::uint8_t> cropped(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            cropped[static_cast<std::size_t>(y) * width + x] =
                glyph.alpha[static_cast<std::size_t>(y + top) * glyph.width + x + left];
        }
    }
    glyph.alpha = std::move(cropped);
    glyph.width = width;
    glyph.height = height;
    glyph.xOffset += left;
    glyph.yOffset += top;
}

void glowGlyph(BakedGlyph& glyph, const GlowSettings& settings) {
    const int r = settings.radius;
    const int width = glyph.width + 2 * r;
    const int height = glyph.height + 2 * r;
    auto at = [width](int x, int y) { return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x; };

    // The added border is as wide as the kernel reaches, so none of the blur falls outside the
    // padded bitmap.
    std::vector<std::uint64_t> coverage(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    for (int y = 0; y < glyph.height; ++y) {
        for (int x = 0; x < glyph.width; ++x) {
            coverage[at(x + r, y + r)] = glyph.alpha[static_cast<std::size_t>(y) * glyph.width + x];
        }
    }

    // Both passes keep full precision; the kernel sums to 4^r per pass.
    const std::vector<std::uint64_t> kernel = binomialKernel(r);
    std::vector<std::uint64_t> rows(coverage.size(), 0);
    std::vector<std::uint64_t> blurred(coverage.size(), 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint64_t sum = 0;
            for (int k = -r; k <= r; ++k) {
                if (x + k >= 0 && x + k < width) {
                    sum += coverage[at(x + k, y)] * kernel[static_cast<std::size_t>(k + r)];
                }
            }
            rows[at(x, y)] = sum;
        }
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint64_t sum = 0;
            for (int k = -r; k <= r; ++k) {
                if (y + k >= 0 && y + k < height) {
                    sum += rows[at(x, y + k)] * kernel[static_cast<std::size_t>(k + r)];
                }
            }
            blurred[at(x, y)] = sum;
        }
    }

    // Two passes of 4^r each multiply to 2^(4r), which is 16 for radius 1.
    const std::uint64_t kernelTotal = std::uint64_t{1} << (4 * r);
    std::vector<std::uint8_t> alpha(coverage.size(), 0);
    for (std::size_t i = 0; i < alpha.size(); ++i) {
        // Adding half the divisor rounds to the nearest value. With radius 1 and a single pixel of
        // 255, the pixel beside it has a blurred value of 510, so 180 percent gives (510 * 180 +
        // 800) / 1600 = 57.
        const std::uint64_t halo = std::min<std::uint64_t>(
            255, (blurred[i] * static_cast<std::uint64_t>(settings.gainPercent) + kernelTotal * 50) / (kernelTotal * 100));
        const std::uint64_t core = coverage[i];
        // Only bare background loses a faint halo; this leaves fully transparent rows and columns
        // for the crop to find.
        if (core == 0 && halo < settings.minimumHalo) {
            continue;
        }
        // The halo fills only what the core leaves open, so the sum cannot pass 255: core 128 and
        // halo 100 give 128 + 50 = 178.
        alpha[i] = static_cast<std::uint8_t>(core + ((255 - core) * halo + 127) / 255);
    }

    glyph.alpha = std::move(alpha);
    glyph.width = width;
    glyph.height = height;
    glyph.xOffset -= r;
    glyph.yOffset -= r;
    cropTransparentBorder(glyph);
}

}  // namespace

void applyGlow(BakedFont& font, const GlowSettings& settings) {
    if (settings.radius <= 0) {
        return;
    }
    for (BakedGlyph& glyph : font.glyphs) {
        if (!glyph.isEmpty()) {
            glowGlyph(glyph, settings);
        }
    }
    font.padding = settings.radius;
}

}  // namespace fontgen
