#pragma once
// Frames of an interface layer that keeps its picture while still
// (TexturedLayer::setKeptWhileStill), each drawn as the game draws it and
// again at once with every layer drawing afresh: the largest channel
// difference between the two over the frames, how many frames were drawn and
// in how many the layer showed the picture it held.

#include <algorithm>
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
        keptFrames += layer.keptLastVisit() ? 1 : 0;
        game::layerTextureKeptWhileStill = false;
        draw();
        game::layerTextureKeptWhileStill = true;
        largest = std::max(largest, largestChannelDifference(kept, read()));
        ++frames;
    }

    int largest = 0;
    int frames = 0;
    int keptFrames = 0;
};

}  // namespace testing_support
