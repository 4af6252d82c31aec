#pragma once
// The director that the run loop drives: one frame per mainLoop call while
// animating, nothing while stopped, and the purge instead of a frame once
// end() was called.

#include "engine/scene/Director.h"

namespace engine {

class DisplayLinkDirector : public Director {
public:
    DisplayLinkDirector() = default;

    // Stores the interval and, unless stopped, restarts the animation with it.
    void setAnimationInterval(double seconds) override;
    void stopAnimation() override;
    void startAnimation() override;
    void mainLoop() override;

    bool isStopped() const { return stopped_; }
};

}  // namespace engine
