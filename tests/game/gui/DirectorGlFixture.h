#pragma once
// The frame for the interface tests that draw: the GL test context, an
// autorelease pool, a director whose window (and design size) is
// width x height, a temporary game folder with an empty conf.cfg for the
// settings, the build's assets folder on the search path, and at tear-down the
// director purged and every engine object gone again. draw() renders a node
// into an off-screen target of the window size and reads it back.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "support/OffscreenTarget.h"
#include "support/TempDir.h"

namespace engine {
class Director;
class Node;
class Sprite;
}  // namespace engine

namespace gui_test {

using testing_support::Rgba8;

class DirectorGlTest : public ::testing::Test {
protected:
    // The window size; a fixture may change it before SetUp (TearDown puts
    // the default back).
    static inline int width = 240;
    static inline int height = 160;

    void SetUp() override;
    void TearDown() override;

    // The node visited once into a cleared window-sized target; rows bottom up.
    std::vector<Rgba8> draw(engine::Node* node);
    static Rgba8 at(const std::vector<Rgba8>& pixels, int x, int y) {
        return pixels[static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)];
    }
    // A sprite of a w x h picture painted by `paint` (x, y from the bottom
    // left), nearest filtering, anchor (0, 0) at (0, 0); autoreleased.
    static engine::Sprite* pictureSprite(int w, int h, const std::function<Rgba8(int x, int y)>& paint);
    // An opaque picture whose every pixel differs from its neighbours.
    static engine::Sprite* patternSprite(int w, int h);
    static engine::Sprite* solidSprite(int w, int h, Rgba8 colour);
    // The mouse to design point (x, y), as the window reports it (y down).
    void moveMouse(float x, float y);
    // Writes the pixels as a PNG (for looking at a failure).
    static void savePng(const std::vector<Rgba8>& pixels, const std::string& path);

    engine::Director* director_ = nullptr;
    testing_support::TempDir folder_;

private:
    int64_t liveAtStart_ = 0;
};

}  // namespace gui_test
