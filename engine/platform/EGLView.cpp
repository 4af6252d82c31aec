/*
 * Owns the game's window and turns its events into director calls and touches. The run loop calls
 * pumpOneEvent, which passes a polled event to windowProc; from there mouse and touch input go to
 * the touch handlers in frame coordinates, that is, divided by the zoom factor, while the director
 * gets the mouse position undivided. Two static pointers track the view: one for instance() and
 * current(), one for the view whose window feeds the loop. A view must have its window created
 * before drawing, and end() deletes it.
 */
#include "engine/platform/EGLView.h"

#include <GL/glew.h>

#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Headless.h"
#include "engine/platform/KeyCodes.h"
#include "engine/platform/PlatformEvent.h"
#include "engine/platform/PlatformWindow.h"
#include "engine/platform/TouchSlots.h"
#include "engine/render/GLCheck.h"
#include "engine/render/ProgramCache.h"
#include "engine/scene/Director.h"

namespace engine {

namespace {
// The view handed out by instance() and current(). It is separate from mainViewPointer, so
// resetInstance can forget the one while the loop still pumps events from the other.
EGLView* viewInstance = nullptr;
EGLView* mainViewPointer = nullptr;
EGLView::WindowSettings currentSettings;

// A function-local static is built at first use, so the handler can be set at any point of
// start-up.
std::function<void()>& closeHandler() {
    static std::function<void()> handler;
    return handler;
}

// The window is made this size and resized when the frame size is set.
constexpr int initialWindowSide = 1000;
// The left button acts as a single touch with this fixed id, so its begin, move and end belong
// together.
constexpr intptr_t mouseTouchId = 0;
}  // namespace

EGLView::EGLView() {
    viewName_ = "EngineWin32";
}

EGLView::~EGLView() {
    // Each pointer is cleared only if it names this view; after resetInstance another view may
    // already hold them.
    if (mainViewPointer == this) {
        mainViewPointer = nullptr;
    }
    if (viewInstance == this) {
        viewInstance = nullptr;
    }
}

// Creates the view and its window on first use. A failed attempt is deleted and not remembered, so
// null is returned and the next call tries again.
EGLView* EGLView::instance() {
    if (viewInstance == nullptr) {
        auto* view = new EGLView();
        if (!view->createWindow()) {
            delete view;
            return nullptr;
        }
        viewInstance = view;
    }
    return viewInstance;
}

EGLView* EGLView::current() {
    return viewInstance;
}

EGLView* EGLView::mainView() {
    return mainViewPointer;
}

// Deletes nothing: the old view and its window live on, and mainView() still returns it until
// another view creates a window or it is destroyed. The next instance() call makes a new view.
void EGLView::resetInstance() {
    viewInstance = nullptr;
}

void EGLView::setWindowSettings(const WindowSettings& settings) {
    currentSettings = settings;
}

const EGLView::WindowSettings& EGLView::windowSettings() {
    return currentSettings;
}

// An empty handler brings back the default, in which a close event ends the director.
void EGLView::setCloseHandler(std::function<void()> handler) {
    closeHandler() = std::move(handler);
}

// Does nothing when the window already exists. The new window stays in a local until every check
// has passed, so a failure destroys it and leaves window_ and mainViewPointer as they were.
bool EGLView::createWindow() {
    if (window_ != nullptr && window_->exists()) {
        return true;
    }
    auto window = std::make_unique<PlatformWindow>();
    if (!window->create(viewName_, initialWindowSide, initialWindowSide, currentSettings.verticalSync)) {
        return false;
    }
    logMessage("TESTI");
    // GLEW's function pointers stay null until they are loaded for a context, and for functions
    // the driver lacks, so this test can only come after the window is created.
    if (glGenFramebuffers == nullptr) {
        logMessage("OpenGL: No framebuffers extension is supported");
        logMessage("OpenGL: Any call to Fbo will crash!");
        showMessageBox("No OpenGL framebuffer support. Please upgrade the driver of your video card.", "OpenGL error");
        return false;
    }
    programCache::newGLContext();
    window_ = std::move(window);
    mainViewPointer = this;
    return true;
}

// Touches are released first, while the view and window still exist. The quit message is posted
// only if there was a window to destroy. The view must have been made with new, and nothing may
// use it after this call.
void EGLView::end() {
    TouchSlots::instance().releaseAll();
    if (window_ != nullptr) {
        // Comes before the window is destroyed, because it asks the window whether it has a
        // context.
        destroyGLContext();
        window_->destroy();
        window_.reset();
        Application::postQuitMessage(0);
    }
    delete this;
}

bool EGLView::isOpenGLReady() {
    return window_ != nullptr && window_->hasGlContext();
}

void EGLView::swapBuffers() {
    if (window_ == nullptr) {
        return;
    }
    // The callback runs before the swap, while the finished frame is still in the back buffer.
    if (beforeSwap_) {
        beforeSwap_();
    }
    window_->swapBuffers();
}

// Centring comes last because it works from the window's new size.
void EGLView::setFrameSize(float width, float height) {
    logMessage("SET FRAME SIZE");
    EGLViewProtocol::setFrameSize(width, height);
    resizeClientArea(static_cast<int>(width), static_cast<int>(height));
    centreWindow();
}

void EGLView::setViewportInPoints(float x, float y, float w, float h) {
    const float f = frameZoomFactor_;
    GL_CHECK(glViewport(static_cast<GLint>(x * scaleX_ * f + viewport_.origin.x * f),
                        static_cast<GLint>(y * scaleY_ * f + viewport_.origin.y * f),
                        static_cast<GLsizei>(w * scaleX_ * f), static_cast<GLsizei>(h * scaleY_ * f)));
}

// Uses the same mapping as setViewportInPoints; the two must change together, or clipping would no
// longer line up with what is drawn.
void EGLView::setScissorInPoints(float x, float y, float w, float h) {
    const float f = frameZoomFactor_;
    GL_CHECK(glScissor(static_cast<GLint>(x * scaleX_ * f + viewport_.origin.x * f),
                       static_cast<GLint>(y * scaleY_ * f + viewport_.origin.y * f),
                       static_cast<GLsizei>(w * scaleX_ * f), static_cast<GLsizei>(h * scaleY_ * f)));
}

void EGLView::resizeClientArea(int width, int height) {
    if (window_ == nullptr) {
        return;
    }
    // The title is set only once a frame width is known.
    if (frameSize_.width > 0.0f) {
        window_->setTitle(viewName_);
    }
    window_->setClientSize(width, height);
}

// On a 1920 wide area starting at 0, a 1000 wide window goes to x = 460. A 2000 wide one would get
// -40 and is put at the left edge instead, so its top left corner stays in view.
void EGLView::centreWindow() {
    if (window_ == nullptr) {
        return;
    }
    const Rect area = usableDesktopBounds();
    int width = 0;
    int height = 0;
    window_->size(width, height);
    const int left = static_cast<int>(area.origin.x);
    const int top = static_cast<int>(area.origin.y);
    int x = left + (static_cast<int>(area.size.width) - width) / 2;
    int y = top + (static_cast<int>(area.size.height) - height) / 2;
    if (x <= 0) {
        x = left;
    }
    if (y <= 0) {
        y = top;
    }
    window_->setPosition(x, y);
}

void EGLView::showWindow() {
    if (window_ != nullptr) {
        window_->show();
    }
}

// The desktop mode is read before the window changes. The resize to it happens even when the
// switch fails; only the return value tells the caller.
bool EGLView::enterFullscreen() {
    logMessage("ENETR FULL SCREEN");
    const DisplayMode mode = desktopDisplayMode();
    logMessage("ENUM DISPLAY SETTINGS");
    logMessage("SET WINDOW LONG PTR");
    const bool changed = window_ != nullptr && window_->enterFullscreen();
    logMessage("RESIZE");
    resizeClientArea(mode.width, mode.height);
    logMessage("IS CHANGE SUCCESSFUL");
    return changed;
}

// Only resets the program cache and logs; the window itself is destroyed by end(). Without a
// context it does nothing.
void EGLView::destroyGLContext() {
    if (window_ != nullptr && window_->hasGlContext()) {
        programCache::newGLContext();  // the programs' names go with the context
        logMessage("GL CONTEXT DESTROYED");
    }
}

// True means that an event was taken from the queue, whether or not windowProc had a use for it,
// so the loop keeps draining events before it draws.
bool EGLView::pumpOneEvent() {
    PlatformEvent event;
    if (window_ == nullptr || !window_->pollEvent(event)) {
        return false;
    }
    windowProc(event);
    return true;
}

// Returns true for each event type it handles and false for None.
bool EGLView::windowProc(const PlatformEvent& event) {
    using Type = PlatformEvent::Type;
    Director* director = Director::instance();
    switch (event.type) {
        case Type::Close:
            // A set handler replaces the director's end altogether; it does not run in addition.
            if (closeHandler()) {
                closeHandler()();
            } else {
                director->end();
            }
            return true;
        case Type::ActivateApp:
            handleActivation(event.active);
            return true;
        case Type::Minimized:
        case Type::Restored:
            handleSizeChange(event.type == Type::Minimized);
            return true;
        case Type::KeyDown:
            director->dispatchKeyDown(gameKeyCodeForVirtualKey(event.key));
            return true;
        case Type::KeyUp:
            director->dispatchKeyUp(gameKeyCodeForVirtualKey(event.key));
            return true;
        case Type::SystemKeyDown:
        case Type::SystemKeyUp:
            // Only Alt itself reaches the layers; other system keys are
            // swallowed so that no window-manager shortcut acts on the game.
            if (event.key == vk::Alt) {
                if (event.type == Type::SystemKeyDown) {
                    director->dispatchKeyDown(KeyAlt);
                } else {
                    director->dispatchKeyUp(KeyAlt);
                }
            }
            return true;
        case Type::MouseMove:
            director->dispatchMouseMoved(event.x, event.y);
            // A move becomes a touch move only during a drag that began with an accepted press,
            // and only while the left button alone is held.
            if (event.leftButtonOnly && mouseCaptured_) {
                const float x = static_cast<float>(event.x) / frameZoomFactor_;
                const float y = static_cast<float>(event.y) / frameZoomFactor_;
                handleTouchesMove(1, &mouseTouchId, &x, &y);
            }
            return true;
        case Type::LeftDown:
            // The pointer is brought up to date first, so whatever reacts to the button sees the
            // position of the click.
            movePointerToButtonEvent(event);
            handleLeftButtonDown(event.x, event.y);
            return true;
        case Type::LeftUp:
            movePointerToButtonEvent(event);
            handleLeftButtonUp(event.x, event.y);
            return true;
        case Type::LeftDoubleClick:
            movePointerToButtonEvent(event);
            director->dispatchLeftDoubleClick();
            return true;
        case Type::RightDown:
            movePointerToButtonEvent(event);
            director->dispatchRightMouseDown();
            return true;
        case Type::RightUp:
            movePointerToButtonEvent(event);
            director->dispatchRightMouseUp();
            return true;
        case Type::Wheel:
            director->dispatchWheel(event.wheelDelta);
            return true;
        case Type::TouchDown:
        case Type::TouchMove:
        case Type::TouchUp:
            handleTouchInput(event);
            return true;
        case Type::None:
            break;
    }
    return false;
}

void EGLView::movePointerToButtonEvent(const PlatformEvent& event) {
    Director* director = Director::instance();
    // Skipped when the director already has this position, so a click without movement sends no
    // extra move.
    if (event.x != director->getMouseX() || event.y != director->getMouseY()) {
        director->dispatchMouseMoved(event.x, event.y);
    }
}

// A press outside the viewport is dropped before the capture is set, so the drag and release that
// follow it are ignored too. A viewport equal to an empty Rect counts as unset and lets every
// press through.
void EGLView::handleLeftButtonDown(int x, int y) {
    const float px = static_cast<float>(x) / frameZoomFactor_;
    const float py = static_cast<float>(y) / frameZoomFactor_;
    const bool viewportUnset = viewport_ == Rect();
    // Event y runs down while the viewport's runs up, so y is flipped: in a frame 768 high, 100
    // becomes 668.
    if (!viewportUnset && !viewport_.containsPointInclusive(Point(px, frameSize_.height - py))) {
        return;
    }
    mouseCaptured_ = true;
    if (window_ != nullptr) {
        window_->captureMouse(true);
    }
    handleTouchesBegin(1, &mouseTouchId, &px, &py);
    Director::instance()->dispatchLeftMouseDown();
}

void EGLView::handleLeftButtonUp(int x, int y) {
    // No capture means that the press was dropped, so there is no touch to end.
    if (!mouseCaptured_) {
        return;
    }
    const float px = static_cast<float>(x) / frameZoomFactor_;
    const float py = static_cast<float>(y) / frameZoomFactor_;
    // The touch ends before the capture is let go, and the director hears of the button last, in
    // the same touch-then-button order as for the press.
    handleTouchesEnd(1, &mouseTouchId, &px, &py);
    if (window_ != nullptr) {
        window_->captureMouse(false);
    }
    mouseCaptured_ = false;
    Director::instance()->dispatchLeftMouseUp();
}

void EGLView::handleTouchInput(const PlatformEvent& event) {
    using Type = PlatformEvent::Type;
    const auto cx = static_cast<float>(event.x);
    const auto cy = static_cast<float>(event.y);
    const bool viewportUnset = viewport_ == Rect();
    // Presses and moves outside the viewport are dropped. A release always
    // passes: a finger lifted outside would otherwise keep its slot for good.
    if (event.type != Type::TouchUp && !viewportUnset &&
        !viewport_.containsPointInclusive(Point(cx, frameSize_.height - cy))) {
        return;
    }
    // Each finger keeps its own id through down, move and up, so several can be followed at once.
    const auto id = static_cast<intptr_t>(event.touchId);
    const float px = cx / frameZoomFactor_;
    const float py = cy / frameZoomFactor_;
    if (event.type == Type::TouchDown) {
        handleTouchesBegin(1, &id, &px, &py);
    } else if (event.type == Type::TouchMove) {
        handleTouchesMove(1, &id, &px, &py);
    } else {
        handleTouchesEnd(1, &id, &px, &py);
    }
}

void EGLView::handleActivation(bool active) {
    // In full screen the window gives way when another application takes the
    // focus. Coming back must not minimise it again, or it could never return.
    if (currentSettings.fullScreen && !active) {
        if (window_ != nullptr) {
            window_->minimize();
        }
        logMessage("ALT+TAB fullscreen");
    }
}

// Matters only in full screen. A restore is just logged, with 0; a minimise is logged with 1 and
// passed on to the window.
void EGLView::handleSizeChange(bool minimized) {
    if (!currentSettings.fullScreen) {
        return;
    }
    logMessage("WM_SIZE - wParam: %d", minimized ? 1 : 0);
    if (minimized) {
        logMessage("WINDOW MINIMIZED!");
        if (window_ != nullptr) {
            window_->minimize();
        }
    }
}

}  // namespace engine
