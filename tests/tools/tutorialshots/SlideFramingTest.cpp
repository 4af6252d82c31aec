// Cutting a slide picture out of a drawn screen: rows come out top first, a
// larger cut is averaged down (not sampled), a cut reaching past the screen
// is kept inside it, and the frame only touches the picture's edge.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "SlideFraming.h"

namespace {

using tutorialshots::Cut;
using tutorialshots::Screen;

// A screen whose pixel (x, y from the top) has red x * 10, green y * 10.
Screen ramp(int width, int height) {
    Screen screen;
    screen.width = width;
    screen.height = height;
    for (int row = 0; row < height; ++row) {
        const int y = height - 1 - row;  // stored bottom up
        for (int x = 0; x < width; ++x) {
            screen.rgba.insert(screen.rgba.end(),
                               {static_cast<std::uint8_t>(x * 10), static_cast<std::uint8_t>(y * 10), 0, 255});
        }
    }
    return screen;
}

int red(const guiart::Canvas& picture, int x, int y) {
    return static_cast<int>(std::lround(picture.at(x, y).r * 255.0f));
}
int green(const guiart::Canvas& picture, int x, int y) {
    return static_cast<int>(std::lround(picture.at(x, y).g * 255.0f));
}

TEST(SlideFramingTest, CutsResampleTheScreenTopFirst) {
    const Screen screen = ramp(20, 12);
    struct Case {
        const char* what;
        Cut cut;
        int width, height;
        int x, y;  // a picture pixel
        int expectRed, expectGreen;
    };
    const Case cases[] = {
        {"one to one", Cut{3, 2, 8, 6}, 8, 6, 0, 0, 30, 20},
        {"one to one, far corner", Cut{3, 2, 8, 6}, 8, 6, 7, 5, 100, 70},
        {"halved: the mean of two by two", Cut{0, 0, 8, 8}, 4, 4, 1, 1, 25, 25},
        {"a cut past the right and bottom edges stays inside", Cut{16, 8, 10, 10}, 4, 4, 3, 3, 190, 110},
        {"a cut before the left edge starts at it", Cut{-5, 0, 4, 4}, 4, 4, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const guiart::Canvas picture = tutorialshots::cutOut(screen, c.cut, c.width, c.height);
        ASSERT_EQ(picture.width(), c.width) << c.what;
        EXPECT_EQ(red(picture, c.x, c.y), c.expectRed) << c.what;
        EXPECT_EQ(green(picture, c.x, c.y), c.expectGreen) << c.what;
        EXPECT_FLOAT_EQ(picture.at(c.x, c.y).a, 1.0f) << c.what;
    }
}

TEST(SlideFramingTest, TheFrameLeavesThePictureInsideAlone) {
    const Screen screen = ramp(25, 25);
    guiart::Canvas picture = tutorialshots::cutOut(screen, Cut{0, 0, 25, 25}, 100, 80);
    const guiart::Canvas plain = picture;
    tutorialshots::frame(picture);
    // The middle is the screen's; the rim and the cut corners are the frame's.
    for (const auto& [x, y] : {std::pair{50, 40}, std::pair{20, 20}, std::pair{70, 55}}) {
        EXPECT_EQ(red(picture, x, y), red(plain, x, y)) << x << "," << y;
        EXPECT_EQ(green(picture, x, y), green(plain, x, y)) << x << "," << y;
    }
    EXPECT_GT(picture.at(50, 2).b, 0.8f) << "the cyan rim along the top";
    EXPECT_GT(picture.at(0, 0).b, 0.4f) << "the panel's blue outside a cut corner";
    EXPECT_LT(picture.at(0, 0).r, 0.05f);
}

}  // namespace
