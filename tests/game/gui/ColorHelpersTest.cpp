#include <gtest/gtest.h>

#include "engine/base/Types.h"
#include "game/gui/ColorHelpers.h"

using engine::RgbColor;
using namespace game;

namespace {

struct HslCase {
    RgbColor color;
    int hue, saturation, lightness;
};

struct RgbCase {
    int hue, saturation, lightness;
    RgbColor color;
};

}  // namespace

TEST(ColorHelpersTest, HslFromColorTruncatesEachComponent) {
    const HslCase cases[] = {
        {{255, 255, 255}, 0, 0, 100},
        {{0, 0, 0}, 0, 0, 0},
        {{255, 0, 255}, 300, 100, 50},
        {{0, 0, 255}, 240, 100, 50},
        {{19, 217, 246}, 187, 92, 51},   // the interface cyan
        {{255, 0, 0}, 0, 100, 50},
        {{255, 128, 0}, 30, 100, 50},
        {{255, 0, 128}, 329, 100, 50},   // negative sixths wrap to the top of the circle
        {{0, 255, 255}, 180, 100, 50},
        {{255, 255, 0}, 60, 100, 50},
        {{64, 128, 192}, 210, 50, 50},
    };
    for (const HslCase& c : cases) {
        int h = -1;
        int s = -1;
        int l = -1;
        hslFromColor(c.color, h, s, l);
        EXPECT_EQ(h, c.hue) << int(c.color.r) << "," << int(c.color.g) << "," << int(c.color.b);
        EXPECT_EQ(s, c.saturation) << int(c.color.r) << "," << int(c.color.g) << "," << int(c.color.b);
        EXPECT_EQ(l, c.lightness) << int(c.color.r) << "," << int(c.color.g) << "," << int(c.color.b);
    }
}

TEST(ColorHelpersTest, ColorFromHslKeepsTheGameConstants) {
    const RgbCase cases[] = {
        {200, 0, 40, {102, 102, 102}},
        {0, 100, 50, {255, 0, 0}},
        {0, 100, 25, {127, 0, 0}},
        {180, 100, 50, {0, 252, 255}},  // green truncates to 99 %
        {360, 100, 50, {255, 0, 0}},    // not reduced, still red
        {120, 100, 50, {0, 255, 0}},
        {60, 100, 50, {255, 255, 0}},   // the middle of the quality scale
        {240, 100, 50, {0, 0, 255}},
        {90, 100, 50, {124, 255, 0}},   // red on the falling edge: 0.66666 - 0.58333 gives 49 %
    };
    for (const RgbCase& c : cases) {
        EXPECT_EQ(colorFromHsl(c.hue, c.saturation, c.lightness), c.color)
            << c.hue << "," << c.saturation << "," << c.lightness;
    }
}

TEST(ColorHelpersTest, ChannelPercentFollowsTheFourRanges) {
    // temp1 1, temp2 0: the rising edge, the flat top, the falling edge with
    // its 0.66666 constant, and the floor.
    EXPECT_EQ(hueToChannelPercent(1.0f, 0.0f, 0.1f), 60);
    EXPECT_EQ(hueToChannelPercent(1.0f, 0.0f, 0.3f), 100);
    EXPECT_EQ(hueToChannelPercent(1.0f, 0.0f, 0.5f), 99);
    EXPECT_EQ(hueToChannelPercent(1.0f, 0.0f, 0.9f), 0);
    EXPECT_EQ(hueToChannelPercent(0.75f, 0.25f, 0.9f), 25);
}
