#pragma once
// Frames of an interface layer that keeps its picture while still
// (TexturedLayer::setKeptWhileStill), each ticked and drawn as the game draws
// it and drawn again at once with every layer drawing afresh: the largest
// channel difference between the two over the frames, how many frames were
// drawn and in how many the layer showed the picture it held, in all and over
// the frames marked as standing (nothing on the screen changing).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

#include "engine/scene/Director.h"
#include "game/gui/TexturedLayer.h"
#include "support/PixelDifference.h"

namespace testing_support {

struct KeptPictureCheck {
    // The screen's own frame: `tick` runs the game for a time step, `draw`
    // draws the frame and `read` reads it back.
    KeptPictureCheck(const game::TexturedLayer& layer, int fps, std::function<void(float)> tick,
                     std::function<void()> draw, std::function<std::vector<Rgba8>()> read)
        : layer_(layer), fps_(fps), tick_(std::move(tick)), draw_(std::move(draw)), read_(std::move(read)) {}

    // The frames of `seconds` of play (at least one), each one shown.
    void frames(float seconds) {
        const float dt = 1.0f / static_cast<float>(fps_);
        for (int i = 0; i < std::max(1, static_cast<int>(seconds * static_cast<float>(fps_))); ++i) {
            engine::Director::instance()->setFrameShown(true);
            tick_(dt);
            frame();
        }
    }

    // Every frame the same both ways; at 60 frames a second more than half
    // the standing frames kept (the blur's passes draw the picture again
    // every 0.1 s, a widget's own pulse or blink in between), at 5 none
    // (the passes run at every frame).
    void expectFaithful(const char* screen) const {
        EXPECT_EQ(largest, 0);
        if (fps_ >= 60) {
            EXPECT_GT(standingFrames, 0);
            EXPECT_GT(standingKept * 2, standingFrames);
        } else {
            EXPECT_EQ(keptFrames, 0);
        }
        std::printf("%s kept at %d frames a second: %d of %d frames (%d of %d standing)\n", screen, fps_, keptFrames,
                    frames_, standingKept, standingFrames);
    }

    bool standing = false;
    int largest = 0;
    int keptFrames = 0;
    int standingFrames = 0;
    int standingKept = 0;

private:
    void frame() {
        draw_();
        const std::vector<Rgba8> kept = read_();
        const bool keptThis = layer_.keptLastVisit();
        keptFrames += keptThis ? 1 : 0;
        game::layerTextureKeptWhileStill = false;
        draw_();
        game::layerTextureKeptWhileStill = true;
        largest = std::max(largest, largestChannelDifference(kept, read_()));
        ++frames_;
        if (standing) {
            ++standingFrames;
            standingKept += keptThis ? 1 : 0;
        }
    }

    const game::TexturedLayer& layer_;
    int fps_;
    std::function<void(float)> tick_;
    std::function<void()> draw_;
    std::function<std::vector<Rgba8>()> read_;
    int frames_ = 0;
};

}  // namespace testing_support
