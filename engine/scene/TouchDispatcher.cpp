/*
 * Keeps the dispatcher's flags, with empty bodies for registration and the touch phases. Dispatch
 * counts as off until init or setDispatchEvents turns it on.
 */
#include "engine/scene/TouchDispatcher.h"

namespace engine {

bool TouchDispatcher::init() {
    dispatchEvents_ = true;
    locked_ = false;
    toQuit_ = false;
    return true;
}

void TouchDispatcher::addStandardDelegate(TouchDelegate*, int) {}

void TouchDispatcher::addTargetedDelegate(TouchDelegate*, int, bool) {}

void TouchDispatcher::removeDelegate(TouchDelegate*) {}

void TouchDispatcher::removeAllDelegates() {
    // With no handlers stored, only the pending quit request is left to clear.
    toQuit_ = false;
}

void TouchDispatcher::touchesBegan(Set*, Object*) {}

void TouchDispatcher::touchesMoved(Set*, Object*) {}

void TouchDispatcher::touchesEnded(Set*, Object*) {}

void TouchDispatcher::touchesCancelled(Set*, Object*) {}

}  // namespace engine
