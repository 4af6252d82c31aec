/*
 * Runs a frame only after checking two flags: a requested purge comes first, even while stopped,
 * and a stopped director returns without drawing.
 */
#include "engine/scene/DisplayLinkDirector.h"

#include "engine/base/AutoreleasePool.h"

namespace engine {

void DisplayLinkDirector::setAnimationInterval(double seconds) {
    animationInterval_ = seconds;
    if (!stopped_) {
        stopAnimation();
        // Only startAnimation passes the interval on, so while stopped a new value waits in the
        // field.
        startAnimation();
    }
}

void DisplayLinkDirector::stopAnimation() {
    stopped_ = true;
}

void DisplayLinkDirector::startAnimation() {
    queryTimeOfDay(lastUpdate_);
    stopped_ = false;
    if (Application* application = Application::instance()) {
        application->setFrameInterval(animationInterval_);
    }
}

void DisplayLinkDirector::mainLoop() {
    if (isPurgeRequested()) {
        // The purge destroys this director: nothing may follow it here.
        purgeDirector();
        return;
    }
    if (stopped_) {
        return;
    }
    drawScene();
    // Cleared last, so that objects autoreleased during the frame outlive its drawing.
    if (AutoreleasePool* pool = AutoreleasePoolStack::instance()->currentPool()) {
        pool->clear();
    }
}

}  // namespace engine
