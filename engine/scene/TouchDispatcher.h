#pragma once
// The director's touch dispatcher: the receiver of the view's touch sets and
// the registry of the delegates that take touches (layers with touch
// enabled). Each set goes first to the targeted handlers, one touch at a
// time, then to the standard handlers as a whole; both lists are kept in
// ascending priority, a new handler going before those of equal priority.
//
// While a dispatch runs the lists do not change: additions and removals asked
// for by the callbacks are queued and applied when the dispatch ends
// (removals first, then additions), so a handler removed during a dispatch
// is still called for the rest of it. The purge's removal of every handler
// waits the same way (setToQuit).

#include "engine/base/Object.h"
#include "engine/platform/EGLTouchDelegate.h"

namespace engine {

class Array;
class PointerArray;
class TouchDelegate;
class TouchHandler;

class TouchDispatcher : public Object, public EGLTouchDelegate {
public:
    enum Phase : int { PhaseBegan = 0, PhaseMoved = 1, PhaseEnded = 2, PhaseCancelled = 3 };

    TouchDispatcher();
    ~TouchDispatcher() override;

    bool init();

    bool isDispatchEvents() const { return dispatchEvents_; }
    void setDispatchEvents(bool dispatch) { dispatchEvents_ = dispatch; }
    // True while a dispatch runs.
    bool isLocked() const { return locked_; }

    // The priority of a standard handler is always 0.
    void addStandardDelegate(TouchDelegate* delegate, int priority);
    void addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches);
    // Removes every handler of the delegate; deferred while a dispatch runs.
    void removeDelegate(TouchDelegate* delegate);
    // Removes at once, dispatch or not.
    void forceRemoveDelegate(TouchDelegate* delegate);
    // Empties both lists at once (the standard handlers first).
    void removeAllDelegates();
    // Every handler goes once the running dispatch has finished.
    void setToQuit() { toQuit_ = true; }

    // The handler of the delegate in either list, null when none.
    TouchHandler* findHandler(TouchDelegate* delegate) const;
    unsigned targetedHandlerCount() const;
    unsigned standardHandlerCount() const;

    // Hands one phase's set of touches to the handlers.
    void touches(Set* touches, Object* event, int phase);
    // Inserts the handler before the first one of equal or higher priority;
    // nothing when the list already holds a handler of the same delegate.
    static void insertByPriority(TouchHandler* handler, Array* handlers);

    void touchesBegan(Set* touches, Object* event) override;
    void touchesMoved(Set* touches, Object* event) override;
    void touchesEnded(Set* touches, Object* event) override;
    void touchesCancelled(Set* touches, Object* event) override;

private:
    void addHandler(TouchHandler* handler);
    void dispatchTargeted(Set* touches, Set* working, Object* event, int phase);
    void dispatchStandard(Set* touches, Object* event, int phase);
    void applyDeferredChanges();

    Array* targetedHandlers_;
    Array* standardHandlers_;
    bool locked_ = false;
    bool toAdd_ = false;
    bool toRemove_ = false;
    Array* handlersToAdd_;
    PointerArray* delegatesToRemove_;
    bool toQuit_ = false;
    bool dispatchEvents_ = false;
};

}  // namespace engine
