#pragma once
// The director's touch dispatcher: the receiver of the view's touch sets and
// the registry of the layers that take touches. On this platform touches only
// come from the left mouse button, and their dispatch to delegates is not
// wired yet: registrations are accepted and kept nowhere, and the sets the
// view hands over reach no delegate. What the director and the transitions
// rely on is here: switching dispatch off and on, and the purge's removal of
// every handler (deferred while a dispatch runs).

#include "engine/base/Object.h"
#include "engine/platform/EGLTouchDelegate.h"

namespace engine {

class TouchDelegate;

class TouchDispatcher : public Object, public EGLTouchDelegate {
public:
    TouchDispatcher() = default;

    bool init();

    bool isDispatchEvents() const { return dispatchEvents_; }
    void setDispatchEvents(bool dispatch) { dispatchEvents_ = dispatch; }
    // True while a dispatch runs.
    bool isLocked() const { return locked_; }

    void addStandardDelegate(TouchDelegate* delegate, int priority);
    void addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches);
    void removeDelegate(TouchDelegate* delegate);
    void removeAllDelegates();
    // Every handler goes once the running dispatch has finished.
    void setToQuit() { toQuit_ = true; }

    void touchesBegan(Set* touches, Object* event) override;
    void touchesMoved(Set* touches, Object* event) override;
    void touchesEnded(Set* touches, Object* event) override;
    void touchesCancelled(Set* touches, Object* event) override;

private:
    bool locked_ = false;
    bool toQuit_ = false;
    bool dispatchEvents_ = false;
};

}  // namespace engine
