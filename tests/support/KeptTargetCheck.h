#pragma once
// A scene's target kept between frames (the menu backdrop, the score
// screen's star field) against the same instant drawn afresh: after each
// frame the game drew, the frame is drawn again with the keeping switched
// off, and the kept target's pixels are put back after, so that the next
// frames go on from what the game kept. Holds the largest channel difference
// and how many pixels lay more than 8 levels apart, over the frames compared.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <set>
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

    // A second of the game's frames at `fps`, each compared: `advance` steps
    // the game by 1/fps, `draw` draws its frame, `targetDraws` counts the
    // kept target's draws so far, `clockStep` names the clock step the frame
    // stands in.
    struct Second {
        int draws = 0;
        std::set<int64_t> steps;
        // False when a frame could not be compared.
        bool compared = true;
    };
    Second runSecond(int fps, const std::function<void(float)>& advance, const std::function<void()>& draw,
                     const std::function<int()>& targetDraws, const std::function<int64_t()>& clockStep) {
        Second second;
        for (int i = 0; i < fps && second.compared; ++i) {
            advance(1.0f / static_cast<float>(fps));
            const int before = targetDraws();
            draw();
            second.draws += targetDraws() - before;
            second.steps.insert(clockStep());
            second.compared = compare(read_());
        }
        return second;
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
