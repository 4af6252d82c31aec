#pragma once
// The Director owns the frame. It holds the running scene (the scene stack
// always has exactly one), the scheduler and action manager every new node
// attaches to, the input dispatchers, the window view, the projection and the
// time step, and runs one frame each time the run loop finds one due: compute
// the time step, update the scheduler, switch to the next scene if one is
// waiting, draw the running scene, swap buffers and drain the autorelease
// pool. end() asks for a purge at the start of the next frame, which tears the
// scenes down, releases the engine caches, ends the window (which ends the
// run loop) and destroys the director; the next instance() makes a new one.
//
// The director also keeps the mouse layers: a flat list, in registration
// order, of the layers that get every key, button, move, wheel and double
// click, whatever their visibility or place on screen. The list does not
// retain its layers; a layer leaves it when destroyed. A handler may add or
// remove layers while a dispatch runs: the walk goes over a copy of the list,
// skips layers removed meanwhile and does not deliver the event to layers
// added meanwhile.
//
// Main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Object.h"
#include "engine/platform/Application.h"

namespace engine {

class Accelerometer;
class ActionManager;
class Array;
class EGLView;
class KeypadDispatcher;
class LabelAtlas;
class Layer;
class Node;
class Scene;
class Scheduler;
class TouchDispatcher;

enum DirectorProjection : int {
    Projection2D = 0,
    Projection3D = 1,
    ProjectionCustom = 2,
};

class Director : public Object {
public:
    // The director, made (a DisplayLinkDirector) and initialised on first use.
    static Director* instance();
    // The director if one exists, without making one.
    static Director* current();

    ~Director() override;

    virtual bool init();
    virtual void setAnimationInterval(double seconds) = 0;
    virtual void stopAnimation() = 0;
    // Refreshes the time of the last step (the first step after a start is
    // short) and hands the frame interval to the application.
    virtual void startAnimation() = 0;
    // One frame, or the purge when one was asked for.
    virtual void mainLoop() = 0;

    // The setters retain the new object and release the old one.
    Scheduler* getScheduler() const { return scheduler_; }
    void setScheduler(Scheduler* scheduler);
    ActionManager* getActionManager() const { return actionManager_; }
    void setActionManager(ActionManager* actionManager);
    TouchDispatcher* getTouchDispatcher() const { return touchDispatcher_; }
    void setTouchDispatcher(TouchDispatcher* dispatcher);
    KeypadDispatcher* getKeypadDispatcher() const { return keypadDispatcher_; }
    void setKeypadDispatcher(KeypadDispatcher* dispatcher);
    Accelerometer* getAccelerometer() const { return accelerometer_; }
    // Takes ownership; the previous accelerometer is destroyed.
    void setAccelerometer(Accelerometer* accelerometer);
    float getDeltaTime() const { return deltaTime_; }
    // With a positive step every frame advances the game by exactly that many
    // seconds, however long it took on the wall clock (scripted runs, so that
    // game clocks do not depend on the machine's speed); 0 reads the clock.
    void setFixedDeltaTime(float seconds) { fixedDeltaTime_ = seconds > 0.0f ? seconds : 0.0f; }
    float getFixedDeltaTime() const { return fixedDeltaTime_; }
    // Scripted runs may spare the rasteriser: with an interval n above 1 only
    // every n-th frame is drawn and shown, and a frame asked for with
    // drawNextFrame() always is; every frame still updates the scheduler and
    // switches scenes. 1 (the default) draws every frame.
    void setDrawInterval(uint32_t frames) { drawInterval_ = frames > 1 ? frames : 1; }
    uint32_t getDrawInterval() const { return drawInterval_; }
    void drawNextFrame() { drawRequested_ = true; }
    // Whether the last frame was drawn.
    bool wasLastFrameDrawn() const { return lastFrameDrawn_; }
    // During a frame's update: whether this frame will be drawn (always, at
    // the interval 1). Work that only feeds the picture, such as passes into
    // render targets, may be left out of frames nobody sees.
    bool isFrameShown() const { return lastFrameDrawn_; }
    // For code that runs the scheduler by hand instead of drawScene (the
    // display tests run many frames between two pictures): whether the
    // coming update belongs to a frame that will be drawn.
    void setFrameShown(bool shown) { lastFrameDrawn_ = shown; }
    // The hash of the run-time type name (see typeNameHash).
    uint32_t getTypeHash();

    // Attaches the window: reads the GPU's capabilities, takes the design
    // size, builds the statistics labels, sets the GL defaults and hands the
    // view the touch dispatcher. The previous view is deleted. Nothing happens
    // when the view is already attached.
    void setView(EGLView* view);
    EGLView* getView() const { return view_; }
    void setProjectionMode(int mode);
    int getProjectionMode() const { return projection_; }
    // Used by the custom projection.
    void setProjectionDelegate(std::function<void()> delegate) { projectionDelegate_ = std::move(delegate); }
    void setGLDefaults();
    void applyConfiguration();

    // Starts the first scene (shown from the next frame).
    void runWithScene(Scene* scene);
    // The scene replaces the running one at the next frame and the old one is
    // cleaned up (a transition passes the exits on itself).
    void replaceScene(Scene* scene);
    // Asks for the purge at the start of the next frame.
    void end() { purgeRequested_ = true; }
    bool isPurgeRequested() const { return purgeRequested_; }
    Scene* getRunningScene() const { return runningScene_; }
    Scene* getNextScene() const { return nextScene_; }
    // Whether the scene being replaced gets cleaned up.
    bool isSendCleanupToScene() const { return sendCleanupToScene_; }

    void drawScene();
    void calculateDeltaTime();
    void setNextScene();
    void purgeDirector();

    double getAnimationInterval() const { return animationInterval_; }
    bool isDisplayStats() const { return displayStats_; }
    void setDisplayStats(bool display) { displayStats_ = display; }
    // The three labels over the "fps_images" digit strip, rebuilt for the
    // current design size; absent when the strip could not be made.
    void createStatsLabels();
    // Counts the frame and, every half second, refreshes and draws the labels.
    void showStats();
    bool hasStatsLabels() const;
    LabelAtlas* getFpsLabel() const { return fpsLabel_; }
    LabelAtlas* getSecondsPerFrameLabel() const { return secondsPerFrameLabel_; }
    LabelAtlas* getDrawCountLabel() const { return drawCountLabel_; }
    float getSecondsPerFrame() const { return secondsPerFrame_; }

    bool isPaused() const { return paused_; }
    void setPaused(bool paused) { paused_ = paused; }
    // The next time step is 0.
    void setNextDeltaTimeZero(bool zero) { nextDeltaTimeZero_ = zero; }
    // Drawn after the running scene; retained.
    void setNotificationNode(Node* node);
    uint32_t getTotalFrames() const { return totalFrames_; }
    // Seconds since start as the shaders see it: total frames × frame interval.
    double getFrameTime() const { return totalFrames_ * animationInterval_; }

    // The design size in points.
    const Size& getWinSize() const { return winSize_; }
    void setWinSize(const Size& size) { winSize_ = size; }
    float getContentScaleFactor() const { return contentScaleFactor_; }
    // The view's scales and the design size it was given.
    void setDesignScale(float scaleX, float scaleY, float designWidth, float designHeight);
    float getDesignScaleX() const { return designScaleX_; }
    float getDesignScaleY() const { return designScaleY_; }
    float getDesignWidth() const { return designWidth_; }
    float getDesignHeight() const { return designHeight_; }

    // While set, every particle system stands still.
    bool particlesPaused = false;

    // Mouse layers and keys.
    void addMouseLayer(Layer* layer);
    void removeMouseLayer(Layer* layer);
    const std::vector<Layer*>& getMouseLayers() const { return mouseLayers_; }
    void dispatchKeyDown(int keyCode);
    void dispatchKeyUp(int keyCode);
    void dispatchLeftMouseDown();
    void dispatchRightMouseDown();
    void dispatchLeftMouseUp();
    void dispatchRightMouseUp();
    // Window client pixels, y down.
    void dispatchMouseMoved(int x, int y);
    void dispatchLeftDoubleClick();
    // A positive delta turns the wheel up (away from the user).
    void dispatchWheel(int delta);
    int getMouseX() const { return mouseX_; }
    int getMouseY() const { return mouseY_; }

protected:
    Director();

    bool stopped_ = false;
    double animationInterval_ = 1.0 / 60.0;
    double previousAnimationInterval_ = 1.0 / 60.0;
    TimeValue lastUpdate_;

private:
    template <class Event>
    void forEachMouseLayer(Event&& event);
    void releaseStatsLabels();

    int mouseX_ = 0;
    int mouseY_ = 0;
    float designScaleX_ = 1.0f;
    float designScaleY_ = 1.0f;
    float designHeight_ = 0.0f;
    float designWidth_ = 0.0f;
    std::vector<Layer*> mouseLayers_;
    Scheduler* scheduler_ = nullptr;
    ActionManager* actionManager_ = nullptr;
    TouchDispatcher* touchDispatcher_ = nullptr;
    KeypadDispatcher* keypadDispatcher_ = nullptr;
    Accelerometer* accelerometer_ = nullptr;
    float deltaTime_ = 0.0f;
    float fixedDeltaTime_ = 0.0f;
    uint32_t drawInterval_ = 1;
    bool drawRequested_ = false;
    bool lastFrameDrawn_ = true;
    bool purgeRequested_ = false;
    EGLView* view_ = nullptr;
    bool displayStats_ = false;
    float accumulatedDeltaTime_ = 0.0f;
    float frameRate_ = 0.0f;
    LabelAtlas* fpsLabel_ = nullptr;
    LabelAtlas* secondsPerFrameLabel_ = nullptr;
    LabelAtlas* drawCountLabel_ = nullptr;
    bool paused_ = false;
    uint32_t totalFrames_ = 0;
    uint32_t frames_ = 0;
    float secondsPerFrame_ = 0.0f;
    Scene* runningScene_ = nullptr;
    Scene* nextScene_ = nullptr;
    bool sendCleanupToScene_ = false;
    Array* sceneStack_ = nullptr;
    bool nextDeltaTimeZero_ = false;
    int projection_ = Projection3D;
    Size winSize_;
    float contentScaleFactor_ = 1.0f;
    Node* notificationNode_ = nullptr;
    std::function<void()> projectionDelegate_;
    uint32_t typeHash_ = 0;
};

// FNV-style hash of a type name: h = h × 16777619 (32-bit) XOR the upper-cased byte.
uint32_t typeNameHash(const char* name);

}  // namespace engine
