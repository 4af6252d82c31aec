/*
 * Ties a delegate's lifetime to its handler by retaining it in initWithDelegate and releasing it
 * in the destructor.
 */
#include "engine/scene/TouchHandler.h"

#include "engine/scene/TouchDelegate.h"

namespace engine {

namespace {
// TouchDelegate is not an Object itself, so this casts across to one. The result is null for other
// delegates and for a null delegate, as after a failed init.
Object* delegateObject(TouchDelegate* delegate) {
    return dynamic_cast<Object*>(delegate);
}
}  // namespace

TouchHandler::~TouchHandler() {
    if (Object* object = delegateObject(delegate_)) {
        object->release();
    }
}

bool TouchHandler::initWithDelegate(TouchDelegate* delegate, int priority) {
    if (delegate == nullptr) {
        return false;
    }
    if (Object* object = delegateObject(delegate)) {
        object->retain();
    }
    delegate_ = delegate;
    priority_ = priority;
    return true;
}

}  // namespace engine
