#pragma once
// Frames of an interface layer that keeps its picture while still
// (TexturedLayer::setKeptWhileStill), each drawn as the game draws it and
// again at once with every layer drawing afresh: the largest channel
// difference between the two over the frames, how many frames were drawn and
// in how many the layer showed the picture it held, in all and over the
// frames marked as standing (nothing on the screen changing).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "game/gui/TexturedLayer.h"
#include "support/PixelDifference.h"

namespace testing_support {

struct KeptPictureCheck {
    // `draw` draws the frame (its tick already run), `read` reads it back.
    template <typename Draw, typename Read>
    void frame(const game::TexturedLayer& layer, Draw&& draw, Read&& read) {
        draw();
        const std::vector<Rgba8> kept = read();
        const bool keptThis = layer.keptLastVisit();
        keptFrames += keptThis ? 1 : 0;
        game::layerTextureKeptWhileStill = false;
        draw();
        game::layerTextureKeptWhileStill = true;
        largest = std::max(largest, largestChannelDifference(kept, read()));
        ++frames;
        if (standing) {
            ++standingFrames;
            standingKept += keptThis ? 1 : 0;
        }
    }

    // Every frame the same both ways; at 60 frames a second more than half
    // the standing frames kept (the blur's passes draw the picture again
    // every 0.1 s, a widget's own pulse or blink in between), at 5 none
    // (the passes run at every frame).
    void expectFaithful(int fps, const char* screen) const {
        EXPECT_EQ(largest, 0);
        if (fps >= 60) {
            EXPECT_GT(standingFrames, 0);
            EXPECT_GT(standingKept * 2, standingFrames);
        } else {
            EXPECT_EQ(keptFrames, 0);
        }
        std::printf("%s kept at %d frames a second: %d of %d frames (%d of %d standing)\n", screen, fps, keptFrames,
                    frames, standingKept, standingFrames);
    }

    bool standing = false;
    int largest = 0;
    int frames = 0;
    int keptFrames = 0;
    int standingFrames = 0;
    int standingKept = 0;
};

}  // namespace testing_support
