#pragma once
// Turns a screen the game drew into a tutorial slide picture: a rectangle of
// the screen cut out, brought to the picture's size by averaging the screen
// pixels each picture pixel covers (so text and lines stay crisp when the cut
// is larger than the picture), and framed with the interface's cyan rim with
// cut corners. The result only depends on the screen's pixels.

#include <cstdint>
#include <string>
#include <vector>

#include "Canvas.h"

namespace tutorialshots {

// A screen read back from GL: RGBA, bottom row first.
struct Screen {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// A rectangle of the screen in pixels, from its top-left corner (y down).
struct Cut {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The picture sizes the slide panel draws: the galaxy, designer and waves
// pictures at scale 1, the battle pictures at scale 0.8 (so 640 x 336 on
// screen), both inside the panel's 700 x 600 slide above its text.
inline constexpr int plainWidth = 640;
inline constexpr int plainHeight = 400;
inline constexpr int battleWidth = 800;
inline constexpr int battleHeight = 420;

// The cut kept inside the screen (at least a pixel wide and high).
Cut clampedCut(const Screen& screen, const Cut& cut);
// The cut resampled to width x height (the cut clamped to the screen).
guiart::Canvas cutOut(const Screen& screen, const Cut& cut, int width, int height);
// How many rows of a width x height picture a cut fills: all of them, or
// fewer when the cut is wider than the picture's shape (the whole of a
// 16:9 screen in a 16:10 picture), which then keeps its shape and leaves a
// band at the bottom.
int rowsFilled(const Cut& cut, int width, int height);
// The cut in the top rowsFilled rows, the band below it in the panel's dark
// blue under a cyan line.
guiart::Canvas cutOutOverBand(const Screen& screen, const Cut& cut, int width, int height);
// The interface's frame over the picture's edge.
void frame(guiart::Canvas& picture);
// The folder the pictures go to (TESSARY_TUTORIAL_OUT), "." when unset.
std::string outputFolder();

}  // namespace tutorialshots
