/*
 * Builds a handler in two steps, deleting it and returning null when initWithDelegate refuses a
 * null delegate.
 */
#include "engine/scene/StandardTouchHandler.h"

namespace engine {

StandardTouchHandler* StandardTouchHandler::create(TouchDelegate* delegate, int priority) {
    auto* handler = new StandardTouchHandler();
    if (handler->initWithDelegate(delegate, priority)) {
        return autoreleased(handler);
    }
    delete handler;
    return nullptr;
}

}  // namespace engine
