#pragma once
// An off-screen framebuffer with an RGBA texture for display tests that look
// at what was drawn (the hidden test window's own pixels are not reliable).
// bind() makes it the draw target with a matching viewport and clears it to
// transparent black; pixels() reads it back, bottom row first, pixel() one
// pixel (a coordinate outside the target fails the test). Made with
// Rows::WindowWay it is kept as a window's framebuffer is
// (engine/render/WindowWayStorage.h), where the driver can: what the game
// pays to copy into its window, copies into it pay too. Needs the GL test
// context.

#include <cstdint>
#include <vector>

namespace testing_support {

struct Rgba8 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba8&) const = default;
};

class OffscreenTarget {
public:
    enum class Rows { AsTargets, WindowWay };
    OffscreenTarget(int width, int height, Rows rows = Rows::AsTargets);
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    void bind();
    // Back to the window's framebuffer; the viewport is left as it is.
    void unbind();
    std::vector<Rgba8> pixels() const;
    Rgba8 pixel(int x, int y) const;
    // Pixels with any channel above zero.
    int countLit() const;

    int width() const { return width_; }
    int height() const { return height_; }

private:
    int width_;
    int height_;
    uint32_t framebuffer_ = 0;
    uint32_t texture_ = 0;
};

// Sets up the engine's matrix stacks for drawing at pixel coordinates of a
// width x height target (origin bottom left, model-view identity) and has
// the programs read their matrices from the stacks.
void usePixelProjection(int width, int height);
// Undoes usePixelProjection: identity matrices, default render hooks.
void resetProjection();

}  // namespace testing_support
