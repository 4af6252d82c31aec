/*
 * Builds a targeted handler and gives it a set of claimed touches of its own.
 */
#include "engine/scene/TargetedTouchHandler.h"

#include "engine/base/Set.h"

namespace engine {

TargetedTouchHandler* TargetedTouchHandler::create(TouchDelegate* delegate, int priority, bool swallowsTouches) {
    auto* handler = new TargetedTouchHandler();
    if (handler->initWithDelegate(delegate, priority)) {
        handler->swallowsTouches_ = swallowsTouches;
        // Created only once the delegate is accepted; the destructor gives the reference back.
        handler->claimedTouches_ = new Set();
        return autoreleased(handler);
    }
    delete handler;
    return nullptr;
}

TargetedTouchHandler::~TargetedTouchHandler() {
    releaseReference(claimedTouches_);
}

}  // namespace engine
