#pragma once
// A Layer is the node through which input reaches a screen. It fills the
// window, takes part in touch dispatch when enabled, and carries the mouse and
// key handlers that the director calls on every registered mouse layer
// (registerMouseLayer). The handlers are empty here; screens override the ones
// they need. The dispatch keeps the public input fields up to date: the mouse
// position in the layer's node space after every move, the held buttons, the
// press position of the last delivered left press and the press time of each
// held key. While inputDisabled is set, the button and move handlers are not
// called (the fields still change), keys, wheel and double clicks still are.
//
// A layer stays registered from registerMouseLayer until it is destroyed;
// leaving the scene does not unregister it.

#include <map>

#include "engine/base/Geometry.h"
#include "engine/scene/KeypadDelegate.h"
#include "engine/scene/Node.h"
#include "engine/scene/TouchDelegate.h"

namespace engine {

struct Acceleration;

class Layer : public Node, public TouchDelegate, public KeypadDelegate {
public:
    // Touch modes: all touches at once (standard registration) or one at a
    // time (targeted registration that swallows the touches it claims).
    enum TouchMode : int { TouchModeAllAtOnce = 0, TouchModeOneByOne = 1 };
    // A layer with this tag releases held buttons without calling its handlers.
    static constexpr int silentReleaseTag = -1000;

    Layer();
    ~Layer() override;

    static Layer* create();

    // Clears the input state, puts the mouse at (700, 400) and takes the
    // director's window size.
    bool init() override;
    void onEnter() override;
    void onEnterFinished() override;
    void onExit() override;

    virtual void onLeftMouseDown() {}
    virtual void onRightMouseDown() {}
    virtual void onLeftMouseUp() {}
    virtual void onRightMouseUp() {}
    // After mousePosition was updated.
    virtual void onMouseMoved() {}
    virtual void onLeftDoubleClick() {}
    virtual void onWheelUp([[maybe_unused]] int wheelDelta) {}
    virtual void onWheelDown([[maybe_unused]] int wheelDelta) {}
    virtual void onKeyDown([[maybe_unused]] int gameKeyCode) {}
    virtual void onKeyUp([[maybe_unused]] int gameKeyCode) {}
    // Adds this layer to the director's mouse layers (once).
    virtual void registerMouseLayer();
    virtual void onAcceleration([[maybe_unused]] const Acceleration& acceleration) {}
    virtual void registerTouchHandling();

    // The setters store the value and, while the layer is running, register
    // or unregister at once; otherwise entering the stage does it.
    virtual bool isTouchEnabled() const { return touchEnabled_; }
    virtual void setTouchEnabled(bool enabled);
    virtual void setTouchMode(int mode);
    virtual int getTouchMode() const { return touchMode_; }
    virtual void setTouchPriority(int priority);
    virtual int getTouchPriority() const { return touchPriority_; }
    virtual bool isAccelerometerEnabled() const { return accelerometerEnabled_; }
    virtual void setAccelerometerEnabled(bool enabled);
    // No effect on this platform.
    virtual void setAccelerometerInterval(double) {}
    virtual bool isKeypadEnabled() const { return keypadEnabled_; }
    virtual void setKeypadEnabled(bool enabled);

    // Claims every touch offered.
    bool touchBegan(Touch* touch, Object* event) override;

    Point getMousePosition() const { return mousePosition; }
    // Ends held presses as if released: the release handlers run unless the
    // tag is silentReleaseTag. Screens call it when they hide or block input.
    void releaseHeldMouseButtons();

    bool isMouseLayer = false;
    Point mousePosition;
    bool leftButtonHeld = false;
    bool rightButtonHeld = false;
    Point pressPosition;
    // Key code -> press time in seconds while held, 0 after the release.
    std::map<int, float> keyPressTimes;
    bool inputDisabled = false;

private:
    void installAccelerometerDelegate(bool install);

    bool touchEnabled_ = false;
    bool accelerometerEnabled_ = false;
    bool keypadEnabled_ = false;
    int touchPriority_ = 0;
    int touchMode_ = TouchModeAllAtOnce;
};

}  // namespace engine
