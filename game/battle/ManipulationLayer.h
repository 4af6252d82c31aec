#pragma once
// ManipulationLayer is the battle's camera: a layer whose position and scale
// are the view onto the battle world. It pans with W, A, S, D and the arrows,
// by pushing the mouse against a window edge and by dragging with Space held;
// it zooms with the wheel about the mouse (in) or the window centre (out)
// between two limits; a released pan key, an edge scroll that ends and a fast
// drag let the view coast to a stop over 0.75 s; and it glides smoothly to a
// world point. It keeps the three clocks the battle turns into battleClock,
// gameTime and frozenClock (the battle tick advances them).
//
// The pointer is the mouse position stored by hudLink (a layer at the window
// origin, the HUD), in window coordinates; without one it is the window
// centre. Window sizes are the director's window size in points.
//
// The camera never bounds the view. Nothing moves while `locked` is set or
// while the first-battle tutorial shows. Subclasses follow moves and zooms
// through cameraMoved and cameraScaled (the battle moves its star field and
// shadows with them). Main thread only.

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"
#include "game/gui/PointerFlick.h"

namespace game {

// Layer position units per second of key and edge panning.
extern float panSpeed;

// A key code with its letter case folded (a-z as A-Z); codes from 1001 up
// (the named keys) pass unchanged and never reach the C library's tolower.
int foldKeyCase(int key);

class ManipulationLayer : public engine::Layer {
public:
    static constexpr float tickInterval = 0.008333334f;

    ManipulationLayer();
    ~ManipulationLayer() override;

    static ManipulationLayer* create();

    // Logs "INIT MANIPULATION LAYER", sets the fields, turns touch input on,
    // schedules tick every 1/120 s and registers as a mouse layer.
    bool init() override;
    void setScale(float scale) override;
    void draw() override;
    void onMouseMoved() override;
    void onWheelUp(int wheelDelta) override;
    void onWheelDown(int wheelDelta) override;
    void onKeyDown(int gameKeyCode) override;
    void onKeyUp(int gameKeyCode) override;

    virtual void startDrag();
    virtual void updateDrag();
    virtual void endDrag();
    // Moves the layer and tells cameraMoved the displacement.
    virtual void moveLayerTo(float x, float y);
    // The camera update of one tick; the battle layer overrides it with its
    // whole tick and calls this one from there.
    virtual void tick(float dt);
    virtual void zoomInStep(float dt);
    virtual void zoomOutStep(float dt);

    void startCameraGlide(const engine::Point& target, float duration);
    // Moves the layer so the world point sits at the window centre.
    void centerViewOn(const engine::Point& point);
    // The pointer in window coordinates (see the file comment).
    engine::Point cameraMouse() const;
    engine::Size windowSize() const;

    engine::Point flingVelocity;
    engine::Point dragLast;
    engine::Point dragStart;
    // The drag's path: a fling takes the pointer's speed over its last tenth
    // of a second (layer clock).
    PointerFlick dragFlick{0.1f};
    // Not retained: the HUD is the scene's child and outlives no tick of ours.
    engine::Layer* hudLink = nullptr;
    bool locked = false;
    float dragPressedAt = 0.0f;
    float lastFlingAt = 0.0f;
    float battleTime = 0.0f;
    float elapsedTime = 0.0f;
    float frozenTime = 0.0f;
    float lastDragAt = 0.0f;
    float zoomOutLimit = 0.4f;
    float zoomInLimit = 1.5f;
    float edgeMargin = 10.0f;
    float firstMouseMoveAt = -1.0f;
    engine::Point edgeVelocity;
    float lastEdgeScrollAt = 0.0f;
    engine::Point coastDirection;
    float coastStartAt = 0.0f;
    float coastSpeed = 0.0f;
    float glideStartAt = -1.0f;
    engine::Point glideTarget;
    engine::Point glideFrom;
    int32_t worldWidth = 768;
    int32_t worldHeight = 1024;
    float zoomOutImpulse = 0.0f;
    float zoomInImpulse = 0.0f;
    float glideDuration = 0.0f;

protected:
    // After every move of the layer, with the displacement.
    virtual void cameraMoved(const engine::Point& displacement);
    // Before a new scale is applied.
    virtual void cameraScaled(float scale);
    bool isKeyHeld(int key) const;
    // Drops the held state of W, S, A, D and the arrows.
    void clearPanKeys();

private:
    void scheduledTick(float dt);
    void panWithKeys(float step);
    void scrollAtEdges(float step);
    void coast(float dt);
    void glide();
    void startCoast(const engine::Point& direction, float speed);
    // Moves by the offset from the current position.
    void moveLayerBy(const engine::Point& offset);
};

}  // namespace game
