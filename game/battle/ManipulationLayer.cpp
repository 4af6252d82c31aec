/*
 * Turns keys, pointer and wheel into changes of the layer's position and scale. Most input
 * handlers only leave state behind, such as a zoom impulse or the start of a coast, and tick uses
 * it up step by step; a Space drag instead moves the layer directly on each mouse move. Pans,
 * coasts, drags and glides pass through moveLayerTo, which reports the displacement to
 * cameraMoved. Coasts, glides and drags are timed against elapsedTime, which this code reads but
 * does not advance.
 */
#include "game/battle/ManipulationLayer.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/platform/KeyCodes.h"
#include "engine/scene/Director.h"
#include "game/battle/BattleGlobals.h"
#include "game/gui/Easing.h"

namespace game {

using engine::logMessage;
using engine::Point;

// At a tick of 1/120 s this gives a step of about 8.33 units.
float panSpeed = 1000.0f;

namespace {

// These are the capital letters' codes, the form foldKeyCase produces.
constexpr int keyW = 87;
constexpr int keyS = 83;
constexpr int keyA = 65;
constexpr int keyD = 68;
// Seconds a coast lasts.
constexpr float coastDuration = 0.75f;
// Seconds of the slowest frame the zoom steps are measured against.
constexpr float zoomReferenceStep = 0.016666668f;

float length(const Point& p) {
    return std::sqrt(p.x * p.x + p.y * p.y);
}

// A zero vector yields a default Point instead of a division by zero. A NaN length also fails the
// test and ends the same way.
Point normalized(const Point& p) {
    const float l = length(p);
    return l > 0.0f ? Point(p.x / l, p.y / l) : Point();
}

bool hasNan(const Point& p) {
    return std::isnan(p.x) || std::isnan(p.y);
}

}  // namespace

// For example 'w' (119) becomes 87, which is keyW; codes outside a-z come back as they are.
int foldKeyCase(int key) {
    if (key >= 'a' && key <= 'z') {
        return key - ('a' - 'A');
    }
    return key;
}

ManipulationLayer::ManipulationLayer() = default;

ManipulationLayer::~ManipulationLayer() = default;

ManipulationLayer* ManipulationLayer::create() {
    auto* layer = new ManipulationLayer();
    if (layer->init()) {
        return engine::autoreleased(layer);
    }
    delete layer;
    return nullptr;
}

bool ManipulationLayer::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    logMessage("INIT MANIPULATION LAYER");
    flingVelocity = dragLast = dragStart = Point();
    dragFlick = PointerFlick(0.1f);
    hudLink = nullptr;
    locked = false;
    dragPressedAt = lastFlingAt = 0.0f;
    battleTime = elapsedTime = frozenTime = 0.0f;
    zoomOutLimit = 0.4f;
    zoomInLimit = 1.5f;
    edgeMargin = 10.0f;
    firstMouseMoveAt = -1.0f;
    edgeVelocity = coastDirection = Point();
    lastEdgeScrollAt = coastStartAt = coastSpeed = 0.0f;
    // -1 marks "no glide", so a glide may start at clock time 0. coastStartAt differs: there 0
    // means that no coast is running.
    glideStartAt = -1.0f;
    glideTarget = glideFrom = Point();
    zoomOutImpulse = zoomInImpulse = glideDuration = 0.0f;
    setTouchEnabled(true);
    scheduleRepeating(&ManipulationLayer::scheduledTick, tickInterval);
    registerMouseLayer();
    return true;
}

// Passes on to the virtual tick, so a subclass that overrides it is driven by this same schedule.
void ManipulationLayer::scheduledTick(float dt) {
    tick(dt);
}

// The hook runs first, so an override of cameraScaled can still read the old scale from
// getScale().
void ManipulationLayer::setScale(float scale) {
    cameraScaled(scale);
    engine::Layer::setScale(scale);
}

void ManipulationLayer::draw() {}

engine::Size ManipulationLayer::windowSize() const {
    return engine::Director::instance()->getWinSize();
}

Point ManipulationLayer::cameraMouse() const {
    if (hudLink != nullptr) {
        return hudLink->getMousePosition();
    }
    const engine::Size size = windowSize();
    // In a window larger than the edge margins the centre counts as inside, so a layer without a
    // HUD does not scroll at the edges.
    return {size.width / 2.0f, size.height / 2.0f};
}

bool ManipulationLayer::isKeyHeld(int key) const {
    auto found = keyPressTimes.find(key);
    if (found == keyPressTimes.end()) {
        return false;
    }
    // Letters count while their press time is above 0, the named keys while
    // it is not 0.
    return key >= engine::KeyEnter ? found->second != 0.0f : found->second > 0.0f;
}

void ManipulationLayer::clearPanKeys() {
    for (int key : {keyW, keyS, keyA, keyD, static_cast<int>(engine::KeyLeft), static_cast<int>(engine::KeyRight),
                    static_cast<int>(engine::KeyUp), static_cast<int>(engine::KeyDown)}) {
        // Zero reads as "not held" for letters and named keys alike in isKeyHeld. No coast starts
        // here, as it would through onKeyUp.
        keyPressTimes[key] = 0.0f;
    }
}

void ManipulationLayer::moveLayerTo(float x, float y) {
    const Point before = getPosition();
    setPosition(Point(x, y));
    // The position is read back after the move, so the hook hears the displacement that really
    // took place.
    cameraMoved(getPosition() - before);
}

void ManipulationLayer::moveLayerBy(const Point& offset) {
    const Point p = getPosition();
    moveLayerTo(p.x + offset.x, p.y + offset.y);
}

void ManipulationLayer::cameraMoved(const Point&) {}

void ManipulationLayer::cameraScaled(float) {}

void ManipulationLayer::startCameraGlide(const Point& target, float duration) {
    glideStartAt = elapsedTime;
    glideTarget = target;
    const float s = getScale();
    // Stored free of scale so that glide can multiply it by the scale of the moment: -300 at scale
    // 0.5 is kept as -600. A zero scale skips the division.
    glideFrom = s != 0.0f ? getPosition() * (1.0f / s) : getPosition();
    glideDuration = duration;
}

void ManipulationLayer::centerViewOn(const Point& point) {
    const engine::Size size = windowSize();
    const float s = getScale();
    // With the window 1280 wide, a point at x 1000 and scale 0.5, the layer goes to 640 - 500 =
    // 140, which puts the point at 140 + 500 = 640.
    moveLayerTo(size.width / 2.0f - point.x * s, size.height / 2.0f - point.y * s);
}

// The glide runs last because it sets an absolute position and so overrides the pans and coasts of
// the same tick. The drag's path hears of the frame even while the camera is locked.
void ManipulationLayer::tick(float dt) {
    dragFlick.frameEnded(dt);
    if (locked || battleTutorialActive) {
        return;
    }
    const float step = panSpeed * dt;
    panWithKeys(step);
    scrollAtEdges(step);
    coast(dt);
    if (zoomInImpulse > 0.0f) {
        zoomInStep(dt);
    }
    if (zoomOutImpulse > 0.0f) {
        zoomOutStep(dt);
    }
    glide();
}

// The layer moves against the view: W lowers it, so the view travels towards larger y. A letter
// and its arrow count once, opposite keys cancel out, and two axes add up, making a diagonal about
// 1.41 times as fast.
void ManipulationLayer::panWithKeys(float step) {
    if (isKeyHeld(keyW) || isKeyHeld(engine::KeyUp)) {
        moveLayerBy(Point(0.0f, -step));
    }
    if (isKeyHeld(keyS) || isKeyHeld(engine::KeyDown)) {
        moveLayerBy(Point(0.0f, step));
    }
    if (isKeyHeld(keyA) || isKeyHeld(engine::KeyLeft)) {
        moveLayerBy(Point(step, 0.0f));
    }
    if (isKeyHeld(keyD) || isKeyHeld(engine::KeyRight)) {
        moveLayerBy(Point(-step, 0.0f));
    }
}

void ManipulationLayer::scrollAtEdges(float step) {
    const Point mouse = cameraMouse();
    const engine::Size size = windowSize();
    const float w = size.width;
    const float h = size.height;
    const float e = edgeMargin;
    const bool inside = std::min(e, w - e) < mouse.x && mouse.x < std::max(e, w - e) && std::min(e, h - e) < mouse.y &&
                        mouse.y < std::max(e, h - e);
    if (inside || elapsedTime <= 1.0f || firstMouseMoveAt <= 0.0f) {
        // A non-zero edgeVelocity means an edge scroll was under way. Clearing it afterwards makes
        // the coast start once, and with the right button held it is cleared without a coast.
        if (length(edgeVelocity) > 0.0f) {
            if (!rightButtonHeld) {
                startCoast(edgeVelocity, panSpeed);
            }
            edgeVelocity = Point();
        }
        return;
    }
    Point d;
    if (mouse.y >= h - 10.0f) {
        d.y -= step;
    }
    if (mouse.y <= 10.0f) {
        d.y += step;
    }
    if (mouse.x >= w - 10.0f) {
        d.x -= step;
    }
    if (mouse.x <= 10.0f) {
        d.x += step;
    }
    moveLayerBy(d);
    // This is one tick's offset rather than a speed. That is enough, as coast uses only its
    // direction and takes the speed from panSpeed.
    edgeVelocity = d;
    lastEdgeScrollAt = elapsedTime;
}

void ManipulationLayer::startCoast(const Point& direction, float speed) {
    coastDirection = direction;
    coastStartAt = elapsedTime;
    coastSpeed = speed;
}

void ManipulationLayer::coast(float dt) {
    if (coastStartAt <= 0.0f) {
        return;
    }
    // Without the min, k would turn negative after 0.75 s and its square would speed the view up
    // again. Halfway, at 0.375 s, k is 0.5 and f 0.25, so a coast of 1000 moves at 250 units per
    // second.
    const float k = 1.0f - std::min(elapsedTime - coastStartAt, coastDuration) / coastDuration;
    const float f = k * k;
    moveLayerBy(normalized(coastDirection) * (f * coastSpeed * dt));
    if (f <= 0.0f) {
        coastStartAt = 0.0f;
    }
}

void ManipulationLayer::glide() {
    if (glideStartAt <= -1.0f) {
        return;
    }
    const float u = elapsedTime - glideStartAt;
    // Tested before the division below, so a duration of 0 ends the glide at once.
    if (glideDuration <= u) {
        glideStartAt = -1.0f;
        return;
    }
    const float g = smootherstep(u / glideDuration);
    const engine::Size size = windowSize();
    const float s = getScale();
    // Worked out afresh each tick from the current scale and window, so a zoom during the glide
    // still leads to the same world point.
    const Point target(size.width / 2.0f - glideTarget.x * s, size.height / 2.0f - glideTarget.y * s);
    const Point start = glideFrom * s;
    const Point at = start + (target - start) * g;
    moveLayerTo(at.x, at.y);
}

void ManipulationLayer::zoomInStep(float dt) {
    if (getScale() >= zoomInLimit) {
        return;
    }
    const Point mouse = cameraMouse();
    const Point before = toNodeSpace(mouse);
    // A fresh impulse of 0.5 at a tick of 1/120 s gives 1 + 1.25 * 0.05 * 0.5, about 1.031. The
    // impulse then shrinks by dt, so the zoom slows down as it runs out.
    const float factor = 1.0f + zoomInImpulse / 0.4f * 0.05f * (dt / zoomReferenceStep);
    zoomInImpulse -= dt;
    const float scale = std::min(zoomInLimit, getScale() * factor);
    setScale(scale);
    const Point after = toNodeSpace(mouse);
    // Keeps the world point under the mouse in place. From position 0 and scale 1, a mouse at 300
    // and a new scale of 1.5 give before 300 and after 200; the layer moves to -150, and -150 +
    // 300 * 1.5 is 300 again. cameraMoved is not told of this shift.
    engine::Layer::setPosition(getPosition() - (before - after) * scale);
}

void ManipulationLayer::zoomOutStep(float dt) {
    if (getScale() <= zoomOutLimit) {
        return;
    }
    const engine::Size size = windowSize();
    // Halved as whole numbers, so a width of 1365 gives 682.
    const Point centre(static_cast<float>(static_cast<int>(size.width) / 2),
                       static_cast<float>(static_cast<int>(size.height) / 2));
    const Point before = toNodeSpace(centre);
    const float factor = 1.0f - zoomOutImpulse / 0.4f * 0.05f * (dt / zoomReferenceStep);
    zoomOutImpulse -= dt;
    const float scale = getScale() * factor;
    setScale(scale);
    const Point after = toNodeSpace(centre);
    engine::Layer::setPosition(getPosition() - (before - after) * scale);
}

void ManipulationLayer::onWheelUp(int) {
    // Set rather than added: quick wheel turns restart the zoom instead of piling up, and the
    // opposite zoom is dropped.
    zoomInImpulse = 0.5f;
    zoomOutImpulse = 0.0f;
}

void ManipulationLayer::onWheelDown(int) {
    zoomOutImpulse = 0.5f;
    zoomInImpulse = 0.0f;
}

void ManipulationLayer::onKeyDown(int gameKeyCode) {
    if (gameKeyCode == engine::KeySpace) {
        startDrag();
    }
}

// Each direction matches the one panWithKeys uses for that key, so the view carries on the way it
// was going.
void ManipulationLayer::onKeyUp(int gameKeyCode) {
    const int key = foldKeyCase(gameKeyCode);
    if (key == keyW || key == engine::KeyUp) {
        startCoast(Point(0.0f, -1.0f), panSpeed);
    } else if (key == keyS || key == engine::KeyDown) {
        startCoast(Point(0.0f, 1.0f), panSpeed);
    } else if (key == keyA || key == engine::KeyLeft) {
        startCoast(Point(1.0f, 0.0f), panSpeed);
    } else if (key == keyD || key == engine::KeyRight) {
        startCoast(Point(-1.0f, 0.0f), panSpeed);
    } else if (key == engine::KeySpace) {
        endDrag();
    }
}

void ManipulationLayer::onMouseMoved() {
    if (firstMouseMoveAt < 0.0f) {
        // A move before the first tick still counts as the first one: it is
        // kept just above 0, which edge scrolling reads as "has moved".
        firstMouseMoveAt = std::max(elapsedTime, FLT_MIN);
        logMessage("MOUSE FIRST MOVE: %f", static_cast<double>(elapsedTime));
    }
    updateDrag();
}

// A running coast is stopped so that it does not add to the drag. Starting dragLast at the pointer
// makes the first delta cover only the movement since the press.
void ManipulationLayer::startDrag() {
    coastStartAt = 0.0f;
    const Point mouse = cameraMouse();
    dragLast = dragStart = mouse;
    dragFlick.begin(mouse, elapsedTime);
    dragPressedAt = elapsedTime;
}

void ManipulationLayer::updateDrag() {
    if (!isKeyHeld(engine::KeySpace)) {
        return;
    }
    const Point mouse = cameraMouse();
    const Point delta = mouse - dragLast;
    dragLast = mouse;
    lastDragAt = elapsedTime;
    // A NaN added to the position would stay there through every later move by an offset, so such
    // a delta is dropped.
    if (!hasNan(delta)) {
        moveLayerBy(delta);
    }
    dragFlick.moved(mouse, elapsedTime);
}

void ManipulationLayer::endDrag() {
    // A press shorter than 0.05 s counts as a tap and starts no coast.
    if (elapsedTime - dragPressedAt < 0.05f) {
        dragPressedAt = 0.0f;
        return;
    }
    flingVelocity = dragFlick.release(cameraMouse(), elapsedTime);
    const float speed = length(flingVelocity);
    // Slow releases, below 10, leave the view where it is. A release at 400 coasts about 100
    // units, since the squared falloff averages one third over 0.75 s.
    if (!hasNan(flingVelocity) && speed >= 10.0f) {
        startCoast(normalized(flingVelocity), speed);
        lastFlingAt = elapsedTime;
    }
    dragPressedAt = 0.0f;
}

}  // namespace game
