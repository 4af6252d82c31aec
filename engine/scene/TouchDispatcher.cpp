#include "engine/scene/TouchDispatcher.h"

#include "engine/base/Array.h"
#include "engine/base/Log.h"
#include "engine/base/PointerArray.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Set.h"
#include "engine/scene/StandardTouchHandler.h"
#include "engine/scene/TargetedTouchHandler.h"
#include "engine/scene/Touch.h"
#include "engine/scene/TouchDelegate.h"

namespace engine {

namespace {

TouchHandler* findIn(const Array* handlers, TouchDelegate* delegate) {
    for (Object* object : *handlers) {
        auto* handler = static_cast<TouchHandler*>(object);
        if (handler->getDelegate() == delegate) {
            return handler;
        }
    }
    return nullptr;
}

void removeAllOf(Array* handlers, TouchDelegate* delegate) {
    for (uint32_t i = handlers->count(); i > 0; --i) {
        if (static_cast<TouchHandler*>(handlers->objectAt(i - 1))->getDelegate() == delegate) {
            handlers->removeAt(i - 1);
        }
    }
}

}  // namespace

TouchDispatcher::TouchDispatcher()
    : targetedHandlers_(new Array(8)),
      standardHandlers_(new Array(4)),
      handlersToAdd_(new Array(8)),
      delegatesToRemove_(new PointerArray(8)) {}

TouchDispatcher::~TouchDispatcher() {
    targetedHandlers_->release();
    standardHandlers_->release();
    handlersToAdd_->release();
    delete delegatesToRemove_;
}

bool TouchDispatcher::init() {
    dispatchEvents_ = true;
    locked_ = false;
    toAdd_ = false;
    toRemove_ = false;
    toQuit_ = false;
    return true;
}

void TouchDispatcher::addStandardDelegate(TouchDelegate* delegate, int) {
    addHandler(StandardTouchHandler::create(delegate, 0));
}

void TouchDispatcher::addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches) {
    logMessage("ADD TOUCH DELEGATE");
    addHandler(TargetedTouchHandler::create(delegate, priority, swallowsTouches));
}

void TouchDispatcher::addHandler(TouchHandler* handler) {
    if (handler == nullptr) {
        return;
    }
    if (!locked_) {
        Array* list = dynamic_cast<TargetedTouchHandler*>(handler) != nullptr ? targetedHandlers_ : standardHandlers_;
        insertByPriority(handler, list);
        return;
    }
    // Removed and added again within one dispatch: the removal is cancelled
    // (a handler still listed then stays as it is, the queued one is refused
    // as a duplicate).
    bool pendingRemoval = true;
    while (pendingRemoval) {
        pendingRemoval = false;
        for (uint32_t i = 0; i < delegatesToRemove_->count() && !pendingRemoval; ++i) {
            pendingRemoval = delegatesToRemove_->at(i) == handler->getDelegate();
        }
        if (pendingRemoval) {
            delegatesToRemove_->removeValue(handler->getDelegate());
        }
    }
    handlersToAdd_->addObject(handler);
    toAdd_ = true;
}

void TouchDispatcher::removeDelegate(TouchDelegate* delegate) {
    if (delegate == nullptr) {
        return;
    }
    if (!locked_) {
        forceRemoveDelegate(delegate);
        return;
    }
    // Added and removed again within one dispatch: the addition is dropped,
    // or the delegate would stay registered (and kept alive) after it left.
    while (TouchHandler* pending = findIn(handlersToAdd_, delegate)) {
        handlersToAdd_->removeObject(pending);
    }
    delegatesToRemove_->append(delegate);
    toRemove_ = true;
}

void TouchDispatcher::forceRemoveDelegate(TouchDelegate* delegate) {
    removeAllOf(targetedHandlers_, delegate);
    removeAllOf(standardHandlers_, delegate);
}

void TouchDispatcher::removeAllDelegates() {
    standardHandlers_->removeAllObjects();
    targetedHandlers_->removeAllObjects();
    toQuit_ = false;
}

TouchHandler* TouchDispatcher::findHandler(TouchDelegate* delegate) const {
    if (TouchHandler* handler = findIn(targetedHandlers_, delegate)) {
        return handler;
    }
    return findIn(standardHandlers_, delegate);
}

unsigned TouchDispatcher::targetedHandlerCount() const {
    return targetedHandlers_->count();
}

unsigned TouchDispatcher::standardHandlerCount() const {
    return standardHandlers_->count();
}

void TouchDispatcher::insertByPriority(TouchHandler* handler, Array* handlers) {
    uint32_t index = 0;
    for (Object* object : *handlers) {
        auto* listed = static_cast<TouchHandler*>(object);
        if (listed->getDelegate() == handler->getDelegate()) {
            return;
        }
        if (listed->getPriority() < handler->getPriority()) {
            ++index;
        }
    }
    handlers->insertAt(handler, index);
}

void TouchDispatcher::touches(Set* touches, Object* event, int phase) {
    if (touches == nullptr) {
        return;
    }
    // A callback may end the director; the dispatcher stays until this returns.
    RefPtr<TouchDispatcher> self(this);
    RefPtr<Set> keptTouches(touches);
    locked_ = true;
    const bool needsCopy = targetedHandlers_->count() > 0 && standardHandlers_->count() > 0;
    Set* working = needsCopy ? new Set(*touches) : touches;
    if (targetedHandlers_->count() > 0) {
        dispatchTargeted(touches, needsCopy ? working : nullptr, event, phase);
    }
    if (standardHandlers_->count() > 0 && working->count() > 0) {
        dispatchStandard(working, event, phase);
    }
    if (needsCopy) {
        working->release();
    }
    locked_ = false;
    applyDeferredChanges();
}

void TouchDispatcher::dispatchTargeted(Set* touches, Set* working, Object* event, int phase) {
    for (Object* object : *touches) {
        auto* touch = static_cast<Touch*>(object);
        // By index with a strong reference: the lists stay as they are while
        // locked, but a forced removal from a callback must not pull a
        // handler away under the walk.
        for (uint32_t i = 0; i < targetedHandlers_->count(); ++i) {
            RefPtr<TargetedTouchHandler> handler(static_cast<TargetedTouchHandler*>(targetedHandlers_->objectAt(i)));
            TouchDelegate* delegate = handler->getDelegate();
            Set* claimed = handler->getClaimedTouches();
            bool concerned = false;
            if (phase == PhaseBegan) {
                if (delegate->touchBegan(touch, event)) {
                    concerned = true;
                    if (!claimed->containsObject(touch)) {
                        claimed->addObject(touch);
                    }
                }
            } else if (claimed->containsObject(touch)) {
                concerned = true;
                if (phase == PhaseMoved) {
                    delegate->touchMoved(touch, event);
                } else if (phase == PhaseEnded) {
                    delegate->touchEnded(touch, event);
                    claimed->removeObject(touch);
                } else if (phase == PhaseCancelled) {
                    delegate->touchCancelled(touch, event);
                    claimed->removeObject(touch);
                }
            }
            if (concerned && handler->isSwallowsTouches()) {
                if (working != nullptr && working->containsObject(touch)) {
                    working->removeObject(touch);
                }
                break;
            }
        }
    }
}

void TouchDispatcher::dispatchStandard(Set* touches, Object* event, int phase) {
    for (uint32_t i = 0; i < standardHandlers_->count(); ++i) {
        RefPtr<TouchHandler> handler(static_cast<TouchHandler*>(standardHandlers_->objectAt(i)));
        TouchDelegate* delegate = handler->getDelegate();
        switch (phase) {
            case PhaseBegan: delegate->touchesBegan(touches, event); break;
            case PhaseMoved: delegate->touchesMoved(touches, event); break;
            case PhaseEnded: delegate->touchesEnded(touches, event); break;
            case PhaseCancelled: delegate->touchesCancelled(touches, event); break;
            default: break;
        }
    }
}

void TouchDispatcher::applyDeferredChanges() {
    if (toRemove_) {
        toRemove_ = false;
        for (uint32_t i = 0; i < delegatesToRemove_->count(); ++i) {
            forceRemoveDelegate(static_cast<TouchDelegate*>(delegatesToRemove_->at(i)));
        }
        delegatesToRemove_->removeAll();
    }
    if (toAdd_) {
        toAdd_ = false;
        for (Object* object : *handlersToAdd_) {
            auto* handler = static_cast<TouchHandler*>(object);
            Array* list =
                dynamic_cast<TargetedTouchHandler*>(handler) != nullptr ? targetedHandlers_ : standardHandlers_;
            insertByPriority(handler, list);
        }
        handlersToAdd_->removeAllObjects();
    }
    if (toQuit_) {
        removeAllDelegates();
    }
}

void TouchDispatcher::touchesBegan(Set* touches, Object* event) {
    if (dispatchEvents_) {
        this->touches(touches, event, PhaseBegan);
    }
}

void TouchDispatcher::touchesMoved(Set* touches, Object* event) {
    if (dispatchEvents_) {
        this->touches(touches, event, PhaseMoved);
    }
}

void TouchDispatcher::touchesEnded(Set* touches, Object* event) {
    if (dispatchEvents_) {
        this->touches(touches, event, PhaseEnded);
    }
}

void TouchDispatcher::touchesCancelled(Set* touches, Object* event) {
    if (dispatchEvents_) {
        this->touches(touches, event, PhaseCancelled);
    }
}

}  // namespace engine
