#include "game/gui/PointerFlick.h"

#include <cmath>

namespace game {

using engine::Point;

void PointerFlick::begin(Point at, float clock) {
    path_.clear();
    path_.push_back({at, clock});
    framesSinceMove_ = 0;
}

void PointerFlick::moved(Point at, float clock) {
    if (path_.empty()) {
        begin(at, clock);
        return;
    }
    path_.push_back({at, clock});
    framesSinceMove_ = 0;
    // Older samples than the newest one at least a span old are never read.
    while (path_.size() > 1 && (path_[1].clock <= clock - span_ || path_.size() > mostSamples)) {
        path_.pop_front();
    }
}

void PointerFlick::frameEnded(float dt) {
    if (dt > 0.0f) {
        lastFrameSeconds_ = dt;
    }
    ++framesSinceMove_;
}

Point PointerFlick::release(Point at, float clock) const {
    if (path_.empty()) {
        return Point();
    }
    // The path ends at the release when the pointer went on to it, else at
    // its last move: a release a slow frame after the last move still has
    // the speed the pointer moved at (whether it rested is rested()'s call).
    const Sample end = at == path_.back().at ? path_.back() : Sample{at, clock};
    // The newest sample at least a span before the end, else the grab.
    const Sample* base = &path_.front();
    for (const Sample& sample : path_) {
        if (sample.clock <= end.clock - span_) {
            base = &sample;
        }
    }
    float interval = end.clock - base->clock;
    if (!(interval > 0.0f)) {
        interval = lastFrameSeconds_;
    }
    if (!(interval > 0.0f) || !std::isfinite(interval)) {
        return Point();
    }
    const Point velocity = (end.at - base->at) * (1.0f / interval);
    return std::isfinite(velocity.x) && std::isfinite(velocity.y) ? velocity : Point();
}

bool PointerFlick::rested(float clock, float seconds) const {
    if (path_.empty()) {
        return true;
    }
    return clock - path_.back().clock > seconds && framesSinceMove_ >= 2;
}

}  // namespace game
