#pragma once
// The frame for tests that draw nodes with GL: a fixture with a context, an
// autorelease pool, a temporary search folder (the build's assets folder
// searched after it) and every cache released again at tear-down, with the
// live-object count checked; and an offscreen target with an orthographic
// projection one point per pixel, origin at the bottom left, on which
// visit() draws.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace render_fixtures {

struct Pixel {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Pixel&) const = default;
};

// An RGBA8 framebuffer object, bound (with its viewport and projection) for
// the object's life.
class OffscreenTarget {
public:
    OffscreenTarget(int width, int height);
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    void clear(float r, float g, float b, float a);
    // Rows from the bottom up, as GL reads them.
    std::vector<Pixel> readPixels() const;
    Pixel pixel(int x, int y) const;
    // Writes what was drawn, top row first and shown over black, as a PNG (in
    // the build folder, for a look at the picture); false when it cannot.
    bool savePng(const std::string& path) const;
    int width() const { return width_; }
    int height() const { return height_; }

private:
    int width_;
    int height_;
    uint32_t framebuffer_ = 0;
    uint32_t renderbuffer_ = 0;
};

class SceneGlTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    testing_support::TempDir dir_;
    int64_t startObjects_ = 0;
};

}  // namespace render_fixtures
