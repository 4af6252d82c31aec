/*
 * Balances one retain in create with one release in the destructor. Both test the delegate with
 * the same dynamic_cast, so one that is not an Object is held as a bare pointer.
 */
#include "engine/scene/KeypadHandler.h"

#include "engine/scene/KeypadDelegate.h"

namespace engine {

KeypadHandler* KeypadHandler::create(KeypadDelegate* delegate) {
    if (delegate == nullptr) {
        return nullptr;
    }
    auto* handler = new KeypadHandler();
    handler->delegate_ = delegate;
    if (auto* object = dynamic_cast<Object*>(delegate)) {
        object->retain();
    }
    return autoreleased(handler);
}

KeypadHandler::~KeypadHandler() {
    if (auto* object = dynamic_cast<Object*>(delegate_)) {
        object->release();
    }
}

}  // namespace engine
