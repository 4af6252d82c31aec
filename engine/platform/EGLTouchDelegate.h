#pragma once
// The receiver of the view's touch sets (the director's touch dispatcher).
// Each call gets the set of touches of one phase and an event, always null.

namespace engine {

class Object;
class Set;

class EGLTouchDelegate {
public:
    virtual ~EGLTouchDelegate() = default;

    virtual void touchesBegan(Set* touches, Object* event) = 0;
    virtual void touchesMoved(Set* touches, Object* event) = 0;
    virtual void touchesEnded(Set* touches, Object* event) = 0;
    virtual void touchesCancelled(Set* touches, Object* event) = 0;
};

}  // namespace engine
