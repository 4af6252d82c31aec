#include "engine/scene/KeypadDispatcher.h"

#include "engine/base/Array.h"
#include "engine/base/PointerArray.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/KeypadDelegate.h"
#include "engine/scene/KeypadHandler.h"

namespace engine {

namespace {

bool contains(const PointerArray* list, const void* value) {
    for (uint32_t i = 0; i < list->count(); ++i) {
        if (list->at(i) == value) {
            return true;
        }
    }
    return false;
}

void removeEvery(PointerArray* list, void* value) {
    while (contains(list, value)) {
        list->removeValue(value);
    }
}

}  // namespace

KeypadDispatcher::KeypadDispatcher()
    : handlers_(new Array()), delegatesToAdd_(new PointerArray(8)), delegatesToRemove_(new PointerArray(8)) {}

KeypadDispatcher::~KeypadDispatcher() {
    handlers_->release();
    delete delegatesToAdd_;
    delete delegatesToRemove_;
}

void KeypadDispatcher::addDelegate(KeypadDelegate* delegate) {
    if (delegate == nullptr) {
        return;
    }
    if (!locked_) {
        forceAddDelegate(delegate);
        return;
    }
    removeEvery(delegatesToRemove_, delegate);
    delegatesToAdd_->append(delegate);
    toAdd_ = true;
}

void KeypadDispatcher::removeDelegate(KeypadDelegate* delegate) {
    if (delegate == nullptr) {
        return;
    }
    if (!locked_) {
        forceRemoveDelegate(delegate);
        return;
    }
    removeEvery(delegatesToAdd_, delegate);
    delegatesToRemove_->append(delegate);
    toRemove_ = true;
}

void KeypadDispatcher::forceAddDelegate(KeypadDelegate* delegate) {
    if (delegate != nullptr && !isRegistered(delegate)) {
        handlers_->addObject(KeypadHandler::create(delegate));
    }
}

void KeypadDispatcher::forceRemoveDelegate(KeypadDelegate* delegate) {
    for (uint32_t i = handlers_->count(); i > 0; --i) {
        if (static_cast<KeypadHandler*>(handlers_->objectAt(i - 1))->getDelegate() == delegate) {
            handlers_->removeAt(i - 1);
        }
    }
}

bool KeypadDispatcher::isRegistered(KeypadDelegate* delegate) const {
    for (Object* object : *handlers_) {
        if (static_cast<KeypadHandler*>(object)->getDelegate() == delegate) {
            return true;
        }
    }
    return false;
}

unsigned KeypadDispatcher::handlerCount() const {
    return handlers_->count();
}

bool KeypadDispatcher::dispatchKeypadMessage(KeypadMessage message) {
    RefPtr<KeypadDispatcher> self(this);
    locked_ = true;
    const bool any = handlers_->count() > 0;
    for (uint32_t i = 0; i < handlers_->count(); ++i) {
        RefPtr<KeypadHandler> handler(static_cast<KeypadHandler*>(handlers_->objectAt(i)));
        if (message == MessageBackClicked) {
            handler->getDelegate()->backKeyPressed();
        } else if (message == MessageMenuClicked) {
            handler->getDelegate()->menuKeyPressed();
        }
    }
    locked_ = false;
    if (toRemove_) {
        toRemove_ = false;
        for (uint32_t i = 0; i < delegatesToRemove_->count(); ++i) {
            forceRemoveDelegate(static_cast<KeypadDelegate*>(delegatesToRemove_->at(i)));
        }
        delegatesToRemove_->removeAll();
    }
    if (toAdd_) {
        toAdd_ = false;
        for (uint32_t i = 0; i < delegatesToAdd_->count(); ++i) {
            forceAddDelegate(static_cast<KeypadDelegate*>(delegatesToAdd_->at(i)));
        }
        delegatesToAdd_->removeAll();
    }
    return any;
}

}  // namespace engine
