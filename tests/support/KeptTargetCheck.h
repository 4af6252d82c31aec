#pragma once
// A scene's target kept between frames (the menu backdrop, the score
// screen's star field) against the same instant drawn afresh: after each
// frame the game drew, the frame is drawn again with the keeping switched
// off, and the kept target's pixels are put back after, so that the next
// frames go on from what the game kept. Holds the largest channel difference
// and how many pixels lay more than 8 levels apart, over the frames compared.

#include <algorithm>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/platform/DesignSize.h"
#include "engine/render/RenderTexture.h"
#include "support/PixelDifference.h"

namespace testing_support {

class KeptTargetCheck {
public:
    // `keep` is the cut's switch; `drawFresh` draws the frame of this instant
    // (the switch off), `read` reads the frame back.
    KeptTargetCheck(engine::RenderTexture& target, bool& keep, std::function<void()> drawFresh,
                    std::function<std::vector<Rgba8>()> read)
        : target_(target),
          keep_(keep),
          drawFresh_(std::move(drawFresh)),
          read_(std::move(read)),
          saved_(engine::RenderTexture::createWithSize(engine::designWidth, engine::designHeight)) {}

    // The frame the game just drew (`kept`) against the fresh one; false
    // when the target could not be set aside or put back.
    bool compare(const std::vector<Rgba8>& kept) {
        if (saved_.get() == nullptr || !saved_->beginCaptureFromCopy(target_)) {
            return false;
        }
        saved_->endCapture();
        keep_ = false;
        drawFresh_();
        const std::vector<Rgba8> fresh = read_();
        keep_ = true;
        if (!target_.beginCaptureFromCopy(*saved_)) {
            return false;
        }
        target_.endCapture();
        largest = std::max(largest, largestChannelDifference(kept, fresh));
        apart += pixelsApartBy(kept, fresh, 8);
        return true;
    }

    int largest = 0;
    std::size_t apart = 0;

private:
    engine::RenderTexture& target_;
    bool& keep_;
    std::function<void()> drawFresh_;
    std::function<std::vector<Rgba8>()> read_;
    engine::RefPtr<engine::RenderTexture> saved_;
};

}  // namespace testing_support
