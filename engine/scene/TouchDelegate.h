#pragma once
// The interface of anything that takes touches: one touch at a time (the
// targeted form; touchBegan claims the touch when it answers true) or whole
// sets of touches (the standard form). The event is always null.

namespace engine {

class Object;
class Set;
class Touch;

class TouchDelegate {
public:
    virtual ~TouchDelegate() = default;

    virtual bool touchBegan(Touch*, Object*) { return false; }
    virtual void touchMoved(Touch*, Object*) {}
    virtual void touchEnded(Touch*, Object*) {}
    virtual void touchCancelled(Touch*, Object*) {}
    virtual void touchesBegan(Set*, Object*) {}
    virtual void touchesMoved(Set*, Object*) {}
    virtual void touchesEnded(Set*, Object*) {}
    virtual void touchesCancelled(Set*, Object*) {}
};

}  // namespace engine
