/*
 * Draws antialiased shapes into a grid of floating-point RGBA pixels and saves it as a PNG. A
 * shape is a function giving the signed distance from a point to its edge in pixels, negative
 * inside; the functions at the end build such shapes and combine them. Painting turns distance
 * into coverage and blends through over, which drawOver uses as well. Colours are stored not
 * multiplied by alpha, and only blur switches to multiplied values for its own work. writePng
 * converts the pixels to bytes at the very end.
 */
#include "Canvas.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace guiart {

namespace {
// Spreads the edge over one pixel: a centre 0.5 or more inside is fully covered, one on the edge
// half covered, and one 0.2 outside gets 0.3.
float coverageOf(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }
}  // namespace

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                                              Color{0.0f, 0.0f, 0.0f, 0.0f}) {}

// Blends color on top of a stored pixel. Dividing by the new alpha keeps the colour unmultiplied:
// white at alpha 0.5 over a clear pixel stays white at 0.5, while over opaque black it gives grey
// 0.5 at alpha 1. A zero result is set to clear to avoid dividing by zero.
void Canvas::over(std::size_t index, const Color& color) {
    Color& dst = pixels_[index];
    const float a = color.a + dst.a * (1.0f - color.a);
    if (a <= 0.0f) {
        dst = Color{0.0f, 0.0f, 0.0f, 0.0f};
        return;
    }
    dst.r = (color.r * color.a + dst.r * dst.a * (1.0f - color.a)) / a;
    dst.g = (color.g * color.a + dst.g * dst.a * (1.0f - color.a)) / a;
    dst.b = (color.b * color.a + dst.b * dst.a * (1.0f - color.a)) / a;
    dst.a = a;
}

// The shape is asked at pixel centres, hence the added 0.5, so whole-number coordinates lie on the
// lines between pixels. Coverage and strength scale only the alpha.
void Canvas::paint(const Distance& shape, const Color& color, float strength) {
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const float coverage = coverageOf(shape(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
            if (coverage <= 0.0f) {
                continue;
            }
            Color c = color;
            c.a *= coverage * strength;
            over(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x), c);
        }
    }
}

// Takes the field's alpha as it is, with no coverage step, so any soft edge must come from the
// field itself.
void Canvas::paintField(const std::function<Color(float x, float y)>& field) {
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const Color c = field(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            if (c.a > 0.0f) {
                over(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x), c);
            }
        }
    }
}

// Colours need no change because they are not multiplied by alpha. Factor 2 turns alpha 0.3 into
// 0.6 and 0.7 into 1.
void Canvas::scaleAlpha(float factor) {
    for (Color& c : pixels_) {
        c.a = std::clamp(c.a * factor, 0.0f, 1.0f);
    }
}

// A Gaussian blur cut off at three sigma: sigma 2 gives radius 6 and 13 weights. Sigma must be
// above zero, since its square is a divisor. The weights are scaled to sum to 1, so overall
// brightness is kept away from the borders.
void Canvas::blur(float sigma) {
    const int radius = static_cast<int>(std::ceil(sigma * 3.0f));
    std::vector<float> kernel(static_cast<std::size_t>(2 * radius + 1));
    float sum = 0.0f;
    for (int i = -radius; i <= radius; ++i) {
        const float w = std::exp(-static_cast<float>(i * i) / (2.0f * sigma * sigma));
        kernel[static_cast<std::size_t>(i + radius)] = w;
        sum += w;
    }
    for (float& w : kernel) {
        w /= sum;
    }
    // Premultiplied, so colour does not bleed from transparent pixels.
    std::vector<Color> work(pixels_.size());
    for (std::size_t i = 0; i < pixels_.size(); ++i) {
        const Color& c = pixels_[i];
        work[i] = Color{c.r * c.a, c.g * c.a, c.b * c.a, c.a};
    }
    // Blurs along one axis and leaves the result in work for the next call. Two passes at radius 6
    // read at most 26 samples per pixel, where a square kernel would read 169.
    auto pass = [&](bool horizontal) {
        std::vector<Color> result(work.size(), Color{0.0f, 0.0f, 0.0f, 0.0f});
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                Color acc{0.0f, 0.0f, 0.0f, 0.0f};
                for (int i = -radius; i <= radius; ++i) {
                    const int sx = horizontal ? x + i : x;
                    const int sy = horizontal ? y : y + i;
                    // Samples beyond the canvas count as transparent and their weight is not
                    // shared out, so the image fades towards its borders.
                    if (sx < 0 || sy < 0 || sx >= width_ || sy >= height_) {
                        continue;
                    }
                    const float w = kernel[static_cast<std::size_t>(i + radius)];
                    const Color& s = work[static_cast<std::size_t>(sy) * static_cast<std::size_t>(width_) +
                                          static_cast<std::size_t>(sx)];
                    acc.r += s.r * w;
                    acc.g += s.g * w;
                    acc.b += s.b * w;
                    acc.a += s.a * w;
                }
                result[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] =
                    acc;
            }
        }
        work.swap(result);
    };
    pass(true);
    pass(false);
    for (std::size_t i = 0; i < pixels_.size(); ++i) {
        const Color& c = work[i];
        pixels_[i] = c.a > 0.0f ? Color{c.r / c.a, c.g / c.a, c.b / c.a, c.a} : Color{0.0f, 0.0f, 0.0f, 0.0f};
    }
}

// The offset may be negative or reach past the far side; pixels that land outside are skipped.
void Canvas::drawOver(const Canvas& other, int x0, int y0) {
    for (int y = 0; y < other.height_; ++y) {
        for (int x = 0; x < other.width_; ++x) {
            const int tx = x + x0;
            const int ty = y + y0;
            if (tx < 0 || ty < 0 || tx >= width_ || ty >= height_) {
                continue;
            }
            over(static_cast<std::size_t>(ty) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(tx),
                 other.at(x, y));
        }
    }
}

Canvas Canvas::flippedVertically() const {
    Canvas flipped(width_, height_);
    for (int y = 0; y < height_; ++y) {
        std::copy_n(pixels_.begin() + static_cast<std::ptrdiff_t>(y) * width_, width_,
                    flipped.pixels_.begin() + static_cast<std::ptrdiff_t>(height_ - 1 - y) * width_);
    }
    return flipped;
}

// There is no range check, so x and y must lie inside the canvas.
Color Canvas::at(int x, int y) const {
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
}

std::vector<std::uint8_t> Canvas::toBytes() const {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(pixels_.size() * 4);
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    for (const Color& c : pixels_) {
        // Where alpha rounds to 0, as 0.001 does, the colour is written as 0 too, so invisible
        // pixels all give the same four bytes.
        const bool clear = byte(c.a) == 0;
        bytes.push_back(clear ? 0 : byte(c.r));
        bytes.push_back(clear ? 0 : byte(c.g));
        bytes.push_back(clear ? 0 : byte(c.b));
        bytes.push_back(byte(c.a));
    }
    return bytes;
}

Distance circle(float cx, float cy, float radius) {
    return [=](float x, float y) { return std::hypot(x - cx, y - cy) - radius; };
}

// Radius 10 with half width 2 covers the band from 8 to 12 pixels around the centre.
Distance ring(float cx, float cy, float radius, float halfWidth) {
    return [=](float x, float y) { return std::fabs(std::hypot(x - cx, y - cy) - radius) - halfWidth; };
}

Distance capsule(float x0, float y0, float x1, float y1, float halfWidth) {
    return [=](float x, float y) {
        const float dx = x1 - x0;
        const float dy = y1 - y0;
        const float lengthSquared = dx * dx + dy * dy;
        // t is the place on the segment nearest to the point, from 0 at the start to 1 at the end.
        // Clamping it gives round ends, and a segment of no length becomes a circle.
        float t = lengthSquared > 0.0f ? ((x - x0) * dx + (y - y0) * dy) / lengthSquared : 0.0f;
        t = std::clamp(t, 0.0f, 1.0f);
        return std::hypot(x - (x0 + t * dx), y - (y0 + t * dy)) - halfWidth;
    };
}

// Measures to a box shrunk by cornerRadius, then takes the radius off again, which rounds the
// corners. With half sizes 10 and 6 and radius 2, the centre gives -4 - 2 = -6, the distance to
// the nearer side. The radius must not exceed the smaller half size.
Distance roundedBox(float cx, float cy, float halfWidth, float halfHeight, float cornerRadius) {
    return [=](float x, float y) {
        const float qx = std::fabs(x - cx) - halfWidth + cornerRadius;
        const float qy = std::fabs(y - cy) - halfHeight + cornerRadius;
        const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
        return outside + std::min(std::max(qx, qy), 0.0f) - cornerRadius;
    };
}

// Finds the nearest edge for the size of the distance and counts crossings for its sign. The last
// point joins the first, and without points the result is 1e30, which paints nothing.
Distance polygon(std::vector<std::pair<float, float>> points) {
    return [points = std::move(points)](float x, float y) {
        float nearest = 1e30f;
        bool inside = false;
        const std::size_t n = points.size();
        for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
            const auto [xi, yi] = points[i];
            const auto [xj, yj] = points[j];
            const float ex = xj - xi;
            const float ey = yj - yi;
            const float lengthSquared = ex * ex + ey * ey;
            float t = lengthSquared > 0.0f ? ((x - xi) * ex + (y - yi) * ey) / lengthSquared : 0.0f;
            t = std::clamp(t, 0.0f, 1.0f);
            nearest = std::min(nearest, std::hypot(x - (xi + t * ex), y - (yi + t * ey)));
            // Each edge crossed by a ray to the right flips inside. The first test skips level
            // edges, so yj - yi is never zero in the division, and it counts a corner shared by
            // two edges correctly.
            if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) {
                inside = !inside;
            }
        }
        return inside ? -nearest : nearest;
    };
}

// The line straddles the shape's edge, so half width 1 draws it 2 pixels wide.
Distance outlineOf(Distance shape, float halfWidth) {
    return [shape = std::move(shape), halfWidth](float x, float y) { return std::fabs(shape(x, y)) - halfWidth; };
}

Distance unite(Distance a, Distance b) {
    return [a = std::move(a), b = std::move(b)](float x, float y) { return std::min(a(x, y), b(x, y)); };
}

// Negating cut swaps its inside and outside. A point 3 inside shape and 1 inside cut gives max(-3,
// 1) = 1, so it is left out.
Distance subtract(Distance shape, Distance cut) {
    return [shape = std::move(shape), cut = std::move(cut)](float x, float y) {
        return std::max(shape(x, y), -cut(x, y));
    };
}

bool writePng(const Canvas& canvas, const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        std::fprintf(stderr, "guiart: cannot write %s\n", path.c_str());
        return false;
    }
    // With no callbacks given, libpng prints its own messages and jumps to the setjmp below on an
    // error.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (png == nullptr || info == nullptr) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        std::fprintf(stderr, "guiart: libpng could not start for %s\n", path.c_str());
        return false;
    }
    // Built before setjmp, so a jump back does not skip their destructors and the row pointers
    // stay valid while libpng reads them.
    const std::vector<std::uint8_t> bytes = canvas.toBytes();
    std::vector<png_bytep> rows(static_cast<std::size_t>(canvas.height()));
    for (int y = 0; y < canvas.height(); ++y) {
        // libpng takes non-const rows but only reads them when writing.
        rows[static_cast<std::size_t>(y)] = const_cast<png_bytep>(
            bytes.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(canvas.width()) * 4);
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        std::fprintf(stderr, "guiart: libpng failed on %s\n", path.c_str());
        return false;
    }
    png_init_io(png, file);
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, static_cast<png_uint_32>(canvas.width()), static_cast<png_uint_32>(canvas.height()), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes the last buffered bytes, so a full disk may show up only here.
    return std::fclose(file) == 0;
}

}  // namespace guiart
