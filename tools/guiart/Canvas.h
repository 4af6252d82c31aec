#pragma once
// A picture being painted: straight-colour RGBA floats, top row first, in
// pixel coordinates with y pointing down (as the PNG stores them). Shapes are
// given as signed distances in pixels (negative inside), so every edge gets
// one pixel of antialiasing without supersampling; paint composites a colour
// over what is there with the shape's coverage.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace guiart {

struct Color {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
};

inline constexpr Color white{1.0f, 1.0f, 1.0f, 1.0f};

// Signed distance in pixels from the pixel centre (x, y) to a shape's edge.
using Distance = std::function<float(float x, float y)>;

class Canvas {
public:
    Canvas(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }

    // Composites `color` over the picture where the shape covers it, the
    // colour's alpha scaled by `strength`.
    void paint(const Distance& shape, const Color& color, float strength = 1.0f);
    // Composites a colour given per pixel (alpha included) over the picture.
    void paintField(const std::function<Color(float x, float y)>& field);
    // Multiplies every alpha by the factor.
    void scaleAlpha(float factor);
    // Blurs all four channels (premultiplied while blurring) with a gaussian.
    void blur(float sigma);
    // Paints another picture over this one with its top-left corner at (x, y).
    void drawOver(const Canvas& other, int x, int y);
    // The picture upside down (sprite sheets keep their rows bottom-up).
    Canvas flippedVertically() const;

    Color at(int x, int y) const;
    // 8-bit straight RGBA, top row first.
    std::vector<std::uint8_t> toBytes() const;

private:
    void over(std::size_t index, const Color& color);

    int width_;
    int height_;
    std::vector<Color> pixels_;
};

// Shapes, in pixel coordinates.
Distance circle(float cx, float cy, float radius);
Distance ring(float cx, float cy, float radius, float halfWidth);
// A segment from (x0, y0) to (x1, y1) with round ends.
Distance capsule(float x0, float y0, float x1, float y1, float halfWidth);
Distance roundedBox(float cx, float cy, float halfWidth, float halfHeight, float cornerRadius);
// A closed polygon, any winding.
Distance polygon(std::vector<std::pair<float, float>> points);
// A band of the half-width along the shape's edge.
Distance outlineOf(Distance shape, float halfWidth);
Distance unite(Distance a, Distance b);
Distance subtract(Distance shape, Distance cut);

// Writes the picture as a PNG file; false (reported on stderr) on failure.
bool writePng(const Canvas& canvas, const std::string& path);

}  // namespace guiart
