#pragma once
// The frame of the generated-graphics display tests (the GUI tests' director
// frame with a game folder of its own holding an empty conf.cfg, so the
// settings load), what a sprite shows read back as straight RGBA with y up,
// and a destroyer-like test hull.

#include <cstdint>
#include <string>
#include <vector>

#include "GuiGlFixture.h"
#include "engine/base/Geometry.h"
#include "support/TempDir.h"

namespace engine {
class Sprite;
}

namespace graphics_test {

class GraphicsGlTest : public gui_test::GuiGlTest {
protected:
    void SetUp() override;
    void TearDown() override;

    testing_support::TempDir folder_;
};

struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // bottom row first

    // Channel c (0 r, 1 g, 2 b, 3 a) at (x, y), y up; 0 outside.
    uint8_t at(int x, int y, int c) const;
    uint8_t alpha(int x, int y) const { return at(x, y, 3); }
    int litCount() const;
};

// Writes the pixels as "<name>.png" in the working directory (the test's
// build folder), upright, for a person to look at.
void savePixels(const Pixels& pixels, const std::string& name);

// The sprite drawn upright (as it shows on screen, anchor (0, 0)) on a canvas
// of its size and read back.
Pixels spritePixels(engine::Sprite* sprite);

// A hull outline about 300 x 160 with a pointed bow, y up, from (0, 0).
std::vector<engine::Point> destroyerOutline();

}  // namespace graphics_test
