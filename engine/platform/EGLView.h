#pragma once
// EGLView is the program's one window with its OpenGL context, over the
// platform window layer, and the procedure that turns window events into
// director calls: keys and mouse buttons reach the mouse layers, the left
// button also becomes touch 0 (only presses inside the viewport count, and
// only their releases), fingers on a touch screen become touches with their
// own ids, and a close request runs the close handler, which the
// game sets to save what is open before it ends the director. The window goes
// away one frame later, when the director's purge ends the view: end()
// destroys the window and the context, posts the quit message that ends the
// run loop and deletes the view.
//
// The view is a singleton made by instance(); the event procedure works on
// any view, so tests feed events to a view without a window.

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/platform/EGLViewProtocol.h"

namespace engine {

class PlatformWindow;
struct PlatformEvent;

class EGLView : public EGLViewProtocol {
public:
    // What the window takes from the game's settings.
    struct WindowSettings {
        bool verticalSync = false;
        // Full-screen mode: losing the focus minimises the window.
        bool fullScreen = false;
    };

    EGLView();
    ~EGLView() override;

    // The view, made with its window on first use; null (the new view
    // deleted) when the window or its context cannot be made.
    static EGLView* instance();
    // The view if one exists, without making one.
    static EGLView* current();
    // The view whose window delivers events (null before its window exists).
    static EGLView* mainView();
    // Forgets the singleton without ending it (the program entry after the loop).
    static void resetInstance();

    static void setWindowSettings(const WindowSettings& settings);
    static const WindowSettings& windowSettings();
    // Runs on a close request instead of ending the director.
    static void setCloseHandler(std::function<void()> handler);

    // Destroys the window and the context, posts the quit message and deletes
    // this view.
    void end() override;
    bool isOpenGLReady() override;
    void swapBuffers() override;
    void setKeyboardState(bool) override {}
    void setFrameSize(float width, float height) override;
    void setViewportInPoints(float x, float y, float w, float h) override;
    void setScissorInPoints(float x, float y, float w, float h) override;

    bool createWindow();
    void resizeClientArea(int width, int height);
    // Centres the window on the desktop's usable area.
    void centreWindow();
    void showWindow();
    // Covers the whole screen at the desktop's mode; false when refused.
    bool enterFullscreen();
    void destroyGLContext();

    // The event procedure; false for events it does not handle. A button
    // event comes with its own position: when the pointer was last reported
    // elsewhere, the layers first hear a move there, so the button acts on
    // what lies under it.
    bool windowProc(const PlatformEvent& event);
    // Handles one pending window event; false when none was waiting.
    bool pumpOneEvent();

    // Runs just before each buffer swap, with the finished frame still in the
    // back buffer (test probes read it there).
    void setBeforeSwapCallback(std::function<void()> callback) { beforeSwap_ = std::move(callback); }

    bool isMouseCaptured() const { return mouseCaptured_; }
    float getFrameZoomFactor() const { return frameZoomFactor_; }
    // Null until createWindow succeeded.
    PlatformWindow* platformWindow() const { return window_.get(); }

private:
    // A move to a button event's position when the pointer stands elsewhere.
    void movePointerToButtonEvent(const PlatformEvent& event);
    void handleLeftButtonDown(int x, int y);
    void handleLeftButtonUp(int x, int y);
    // A finger on a touch screen, with the system's touch id.
    void handleTouchInput(const PlatformEvent& event);
    void handleActivation(bool active);
    void handleSizeChange(bool minimized);

    bool mouseCaptured_ = false;
    std::unique_ptr<PlatformWindow> window_;
    float frameZoomFactor_ = 1.0f;
    std::function<void()> beforeSwap_;
};

}  // namespace engine
