/*
 * Ties the touch, accelerometer and keypad registrations to the node's enter and exit calls:
 * onEnter makes those whose flag is set and onExit undoes them by the same flags. The flags must
 * therefore match what is registered, which is why the setters change both together on a running
 * layer. Mouse input takes another path: its registration ends in the destructor, and
 * releaseHeldMouseButtons ends presses that are still held.
 */
#include "engine/scene/Layer.h"

#include "engine/scene/Accelerometer.h"
#include "engine/scene/Director.h"
#include "engine/scene/KeypadDispatcher.h"
#include "engine/scene/TouchDispatcher.h"

namespace engine {

namespace {
const Point initialMousePosition(700.0f, 400.0f);
}

Layer::Layer() {
    setIgnoreAnchorForPosition(true);
    setAnchorPoint(Point(0.5f, 0.5f));
}

Layer::~Layer() {
    // Asks for the current director and accepts null, so a layer can be destroyed when there is no
    // director left.
    if (Director* director = Director::current()) {
        director->removeMouseLayer(this);
    }
}

Layer* Layer::create() {
    auto* layer = new Layer();
    if (layer->init()) {
        return autoreleased(layer);
    }
    delete layer;
    return nullptr;
}

// Clears the touch and accelerometer flags without unregistering, so it belongs before the layer
// enters the stage. The keypad flag, touch mode and touch priority keep their values.
bool Layer::init() {
    leftButtonHeld = false;
    rightButtonHeld = false;
    inputDisabled = false;
    mousePosition = initialMousePosition;
    setContentSize(Director::instance()->getWinSize());
    touchEnabled_ = false;
    accelerometerEnabled_ = false;
    return true;
}

void Layer::registerMouseLayer() {
    Director::instance()->addMouseLayer(this);
}

void Layer::registerTouchHandling() {
    TouchDispatcher* dispatcher = Director::instance()->getTouchDispatcher();
    if (touchMode_ == TouchModeAllAtOnce) {
        dispatcher->addStandardDelegate(this, 0);
    } else {
        dispatcher->addTargetedDelegate(this, touchPriority_, true);
    }
}

void Layer::setTouchEnabled(bool enabled) {
    if (enabled == touchEnabled_) {
        return;
    }
    touchEnabled_ = enabled;
    if (!isRunning()) {
        return;
    }
    if (enabled) {
        registerTouchHandling();
    } else {
        Director::instance()->getTouchDispatcher()->removeDelegate(this);
    }
}

void Layer::setTouchMode(int mode) {
    if (mode == touchMode_) {
        return;
    }
    // Stored before the off-and-on toggle below, because registerTouchHandling reads it to choose
    // the kind of registration.
    touchMode_ = mode;
    if (touchEnabled_) {
        setTouchEnabled(false);
        setTouchEnabled(true);
    }
}

void Layer::setTouchPriority(int priority) {
    if (priority == touchPriority_) {
        return;
    }
    touchPriority_ = priority;
    if (touchEnabled_) {
        setTouchEnabled(false);
        setTouchEnabled(true);
    }
}

// The accelerometer is given a single callback that captures this layer, so it has to be taken
// back on exit. Passing false clears the callback whichever layer installed it.
void Layer::installAccelerometerDelegate(bool install) {
    Accelerometer* accelerometer = Director::instance()->getAccelerometer();
    if (accelerometer == nullptr) {
        return;
    }
    if (install) {
        accelerometer->setDelegate([this](const Acceleration& acceleration) { onAcceleration(acceleration); });
    } else {
        accelerometer->setDelegate(nullptr);
    }
}

void Layer::setAccelerometerEnabled(bool enabled) {
    if (enabled == accelerometerEnabled_) {
        return;
    }
    accelerometerEnabled_ = enabled;
    if (isRunning()) {
        installAccelerometerDelegate(enabled);
    }
}

void Layer::setKeypadEnabled(bool enabled) {
    if (enabled == keypadEnabled_) {
        return;
    }
    keypadEnabled_ = enabled;
    if (!isRunning()) {
        return;
    }
    KeypadDispatcher* dispatcher = Director::instance()->getKeypadDispatcher();
    if (enabled) {
        dispatcher->addDelegate(this);
    } else {
        dispatcher->removeDelegate(this);
    }
}

void Layer::onEnter() {
    // Touch is registered before Node::onEnter enters the children, so this layer registers ahead
    // of any child layer.
    if (touchEnabled_) {
        registerTouchHandling();
    }
    Node::onEnter();
    if (accelerometerEnabled_) {
        installAccelerometerDelegate(true);
    }
    if (keypadEnabled_) {
        Director::instance()->getKeypadDispatcher()->addDelegate(this);
    }
}

void Layer::onExit() {
    Director* director = Director::instance();
    if (touchEnabled_) {
        director->getTouchDispatcher()->removeDelegate(this);
    }
    if (accelerometerEnabled_) {
        installAccelerometerDelegate(false);
    }
    if (keypadEnabled_) {
        director->getKeypadDispatcher()->removeDelegate(this);
    }
    Node::onExit();
}

void Layer::onEnterFinished() {
    // Installs the callback a second time because another layer that exits after this one's
    // onEnter, as in a transition, sets it to null.
    if (accelerometerEnabled_) {
        installAccelerometerDelegate(true);
    }
    Node::onEnterFinished();
}

bool Layer::touchBegan(Touch*, Object*) {
    return true;
}

// Each flag is cleared after its handler has run, so the handler still sees the button as held.
// The left button is finished before the right one.
void Layer::releaseHeldMouseButtons() {
    if (leftButtonHeld) {
        if (getTag() != silentReleaseTag) {
            onLeftMouseUp();
        }
        leftButtonHeld = false;
    }
    if (rightButtonHeld) {
        if (getTag() != silentReleaseTag) {
            onRightMouseUp();
        }
        rightButtonHeld = false;
    }
}

}  // namespace engine
