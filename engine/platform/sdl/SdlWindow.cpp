// The SDL2 implementation of the window layer.
#include <GL/glew.h>
#include <SDL2/SDL.h>

#include <algorithm>

#include "engine/base/EnvironmentSwitch.h"
#include "engine/base/Log.h"
#include "engine/platform/PlatformWindow.h"
#include "engine/platform/sdl/SdlEvents.h"

namespace engine {

// Set once while the program's statics are initialised; askWindowFormat reads it each time a
// window is made.
bool windowDepthStencil = environmentSwitchedOn("TESSARY_WINDOW_DEPTH_STENCIL");

// SDL applies these attributes when a window and its context are made, so create calls this before
// SDL_CreateWindow; set later, they would not change the existing window.
void askWindowFormat() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 4);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    // SDL treats buffer sizes as minimums, so a 0 here does not rule out a driver that gives depth
    // or stencil bits anyway.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, windowDepthStencil ? 24 : 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, windowDepthStencil ? 8 : 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

// Can be called repeatedly: once the video subsystem runs, the first test returns at once. The
// display queries and create therefore call it themselves and need no order between them.
bool initVideo() {
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        return true;
    }
    // Closing the window is reported once, as the window's close request; a
    // quit event then only means the process was asked to stop.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        logMessage("VIDEO INIT FAILED: %s", SDL_GetError());
        SDL_Quit();  // frees what the failed start left behind
        return false;
    }
    // The GL driver stays loaded for the whole process, so that a restart's
    // new window does not load it again (and nothing it allocated is orphaned
    // by unloading it).
    if (SDL_GL_LoadLibrary(nullptr) != 0) {
        // Only logged, because display modes and bounds can be read without OpenGL. Creating an
        // OpenGL window makes SDL try the load again, and create reports that failure.
        logMessage("OPENGL LIBRARY NOT LOADED: %s", SDL_GetError());
    }
    return true;
}

std::vector<DisplayMode> listDisplayModes() {
    std::vector<DisplayMode> modes;
    if (!initVideo()) {
        return modes;
    }
    // SDL answers a negative count on failure; the loop then does not run and the list comes back
    // empty.
    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(0, i, &mode) == 0) {
            // The bit depth comes from the pixel format's colour bits, not its storage size:
            // ARGB8888 gives 32, while RGB888 gives 24 although each pixel takes 4 bytes.
            modes.push_back({mode.w, mode.h, static_cast<int>(SDL_BITSPERPIXEL(mode.format)), mode.refresh_rate});
        }
    }
    return modes;
}

DisplayMode desktopDisplayMode() {
    SDL_DisplayMode mode;
    // The order matters: the mode can only be asked for once video is up, and mode is left unread
    // unless SDL filled it.
    if (!initVideo() || SDL_GetDesktopDisplayMode(0, &mode) != 0) {
        return {};
    }
    return {mode.w, mode.h, static_cast<int>(SDL_BITSPERPIXEL(mode.format)), mode.refresh_rate};
}

namespace {
Rect toRect(const SDL_Rect& r) {
    return {static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.w), static_cast<float>(r.h)};
}
}  // namespace

Rect desktopBounds() {
    SDL_Rect bounds;
    if (!initVideo() || SDL_GetDisplayBounds(0, &bounds) != 0) {
        return {};
    }
    return toRect(bounds);
}

// The first display without the parts the system reserves, such as a task bar. When SDL cannot
// tell, the full bounds stand in, and those are an empty Rect if they cannot be read either.
Rect usableDesktopBounds() {
    SDL_Rect bounds;
    if (!initVideo() || SDL_GetDisplayUsableBounds(0, &bounds) != 0) {
        return desktopBounds();
    }
    return toRect(bounds);
}

void setCursorVisible(bool visible) {
    if (initVideo()) {
        SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
    }
}

// The context belongs to the window, so it is made after it and deleted before it. Outside create
// the two are either both set or both null. scriptedInputOnly is not touched by destroy and so
// carries over to a window created later.
struct PlatformWindow::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool scriptedInputOnly = false;
};

namespace {
// The mouse instance of pushed pointer events (SDL's real mice count from 0,
// touch is SDL_TOUCH_MOUSEID).
constexpr Uint32 scriptedMouseId = 0x5C41F7u;

// What the display sends that a script cannot have: its real pointer, and the
// focus moving between its windows.
bool isDisplayInputEvent(const SDL_Event& event) {
    // Key, finger and other window events reach the default and pass even in scripted mode. Mouse
    // events SDL makes from touches carry SDL_TOUCH_MOUSEID, which differs from scriptedMouseId,
    // so they count as display input.
    switch (event.type) {
        case SDL_MOUSEMOTION: return event.motion.which != scriptedMouseId;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: return event.button.which != scriptedMouseId;
        case SDL_MOUSEWHEEL: return event.wheel.which != scriptedMouseId;
        case SDL_WINDOWEVENT:
            return event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                   event.window.event == SDL_WINDOWEVENT_FOCUS_LOST;
        default: return false;
    }
}
}  // namespace

PlatformWindow::PlatformWindow() : impl_(std::make_unique<Impl>()) {}

PlatformWindow::~PlatformWindow() { destroy(); }

// Builds the window, then the context, then loads the GL functions, and undoes what was made when
// a later step fails, so false leaves no window behind. If a window already exists the answer is
// true and the arguments are ignored.
bool PlatformWindow::create(const std::string& title, int width, int height, bool vsync) {
    if (impl_->window != nullptr) {
        return true;
    }
    if (!initVideo()) {
        return false;
    }
    askWindowFormat();

    // Hidden until show is called, so the caller can size and place the window before it appears.
    impl_->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                                     SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (impl_->window == nullptr) {
        logMessage("WINDOW CREATION FAILED: %s", SDL_GetError());
        return false;
    }
    impl_->context = SDL_GL_CreateContext(impl_->window);
    if (impl_->context == nullptr) {
        logMessage("OPENGL 4.1 COMPATIBILITY CONTEXT NOT AVAILABLE: %s", SDL_GetError());
        destroy();
        return false;
    }
    // glewInit looks up functions through the current context, so this must come first.
    SDL_GL_MakeCurrent(impl_->window, impl_->context);
    // Makes GLEW load entry points by asking the driver for each, even where the extension list
    // does not name them.
    glewExperimental = GL_TRUE;
    const GLenum glewStatus = glewInit();
    // GLEW reports the missing GLX display when the window does not run on X11, as under Wayland.
    // The core functions are loaded by then, so the start goes on and the version test below
    // decides.
    if (glewStatus != GLEW_OK && glewStatus != GLEW_ERROR_NO_GLX_DISPLAY) {
        logMessage("GLEW INIT FAILED: %s", reinterpret_cast<const char*>(glewGetErrorString(glewStatus)));
        destroy();
        return false;
    }
    if (!GLEW_VERSION_4_1) {
        // glVersion needs the context, so the message is written before destroy.
        logMessage("OPENGL 4.1 COMPATIBILITY PROFILE REQUIRED, GOT: %s", glVersion().c_str());
        destroy();
        return false;
    }
    setSwapInterval(vsync);
    // Lets vertex shaders set the point size through gl_PointSize; while this is off, the fixed
    // glPointSize value applies.
    glEnable(GL_VERTEX_PROGRAM_POINT_SIZE);
    return true;
}

// The context is released from the thread and deleted before its window goes. Both pointers are
// cleared, so a second call does nothing, and create can be called again.
void PlatformWindow::destroy() {
    if (impl_->context != nullptr) {
        SDL_GL_MakeCurrent(impl_->window, nullptr);
        SDL_GL_DeleteContext(impl_->context);
        impl_->context = nullptr;
    }
    if (impl_->window != nullptr) {
        SDL_DestroyWindow(impl_->window);
        impl_->window = nullptr;
    }
}

bool PlatformWindow::exists() const { return impl_->window != nullptr; }

bool PlatformWindow::hasGlContext() const { return impl_->context != nullptr; }

void PlatformWindow::setTitle(const std::string& title) {
    if (impl_->window) SDL_SetWindowTitle(impl_->window, title.c_str());
}

std::string PlatformWindow::title() const {
    return impl_->window ? std::string(SDL_GetWindowTitle(impl_->window)) : std::string();
}

void PlatformWindow::setClientSize(int width, int height) {
    if (impl_->window) SDL_SetWindowSize(impl_->window, width, height);
}

// The drawable size in pixels, which is what glReadPixels works in; size answers in window units
// instead. Both values are 0 without a window.
void PlatformWindow::clientSize(int& width, int& height) const {
    width = height = 0;
    if (impl_->window) SDL_GL_GetDrawableSize(impl_->window, &width, &height);
}

void PlatformWindow::size(int& width, int& height) const {
    width = height = 0;
    if (impl_->window) SDL_GetWindowSize(impl_->window, &width, &height);
}

void PlatformWindow::setPosition(int x, int y) {
    if (impl_->window) SDL_SetWindowPosition(impl_->window, x, y);
}

void PlatformWindow::show() {
    if (impl_->window) SDL_ShowWindow(impl_->window);
}

void PlatformWindow::minimize() {
    if (impl_->window) SDL_MinimizeWindow(impl_->window);
}

bool PlatformWindow::enterFullscreen() {
    if (impl_->window == nullptr) {
        return false;
    }
    // The desktop variant covers the screen at the current desktop resolution and does not switch
    // the display mode.
    if (SDL_SetWindowFullscreen(impl_->window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        logMessage("FULL SCREEN REFUSED: %s", SDL_GetError());
        return false;
    }
    return true;
}

// 1 waits for the vertical retrace, 0 swaps at once. The setting applies to the current context,
// so nothing happens before one exists, and a refusal by the driver is only logged.
void PlatformWindow::setSwapInterval(bool vsync) {
    if (impl_->context != nullptr && SDL_GL_SetSwapInterval(vsync ? 1 : 0) != 0) {
        logMessage("SWAP INTERVAL NOT SET: %s", SDL_GetError());
    }
}

void PlatformWindow::swapBuffers() {
    if (impl_->window != nullptr && impl_->context != nullptr) SDL_GL_SwapWindow(impl_->window);
}

void PlatformWindow::captureMouse(bool capture) { SDL_CaptureMouse(capture ? SDL_TRUE : SDL_FALSE); }

// Takes events off SDL's queue until one translates into a PlatformEvent. Those that are filtered
// out or mean nothing are dropped on the way, so false means the queue ran empty, and callers can
// loop until then.
bool PlatformWindow::pollEvent(PlatformEvent& event) {
    SDL_Event raw;
    while (SDL_PollEvent(&raw) != 0) {
        if (impl_->scriptedInputOnly && isDisplayInputEvent(raw)) {
            continue;
        }
        int width = 0;
        int height = 0;
        // SDL gives finger positions as fractions of the window: 0.5 across a window 800 wide
        // becomes 400. Other events are translated with a size of 0 by 0.
        if (raw.type == SDL_FINGERDOWN || raw.type == SDL_FINGERMOTION || raw.type == SDL_FINGERUP) {
            size(width, height);  // the window's own units, as mouse positions are
        }
        if (translateSdlEvent(raw, event, width, height)) {
            return true;
        }
    }
    return false;
}

// The filter works when events are taken out, so it also covers events that were queued before the
// switch.
void PlatformWindow::setScriptedInputOnly(bool only) { impl_->scriptedInputOnly = only; }

// The request goes through the same queue as input, so pollEvent meets it after the events queued
// earlier.
void PlatformWindow::pushCloseRequest() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    if (SDL_PushEvent(&event) < 0) {
        logMessage("CLOSE REQUEST NOT QUEUED: %s", SDL_GetError());
    }
}

namespace {
bool queue(SDL_Event& event, const char* what) {
    event.common.timestamp = SDL_GetTicks();
    // A negative answer is an error. SDL answers 0 when an event filter swallowed the event, and
    // that still counts as queued here.
    if (SDL_PushEvent(&event) < 0) {
        logMessage("%s NOT QUEUED: %s", what, SDL_GetError());
        return false;
    }
    return true;
}
}  // namespace

// Translates the code back to an SDL key, so that pollEvent can turn it into a virtual key again.
// Keys carry no script mark: isDisplayInputEvent does not test them, so they pass in scripted mode
// too.
bool PlatformWindow::pushKey(int virtualKey, bool down) {
    const SDL_Keycode key = sdlKeyForVirtualKey(virtualKey);
    if (key == SDLK_UNKNOWN) {
        logMessage("KEY %d NOT QUEUED: NO SUCH KEY", virtualKey);
        return false;
    }
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = impl_->window != nullptr ? SDL_GetWindowID(impl_->window) : 0;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    // The scancode follows from the current keyboard layout, as the caller gives only the key's
    // meaning.
    event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    return queue(event, "KEY");
}

bool PlatformWindow::pushMouseMove(int x, int y, bool leftHeld, bool rightHeld) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = impl_->window != nullptr ? SDL_GetWindowID(impl_->window) : 0;
    // Without this mark pollEvent would drop the event as real pointer input while
    // scriptedInputOnly is set.
    event.motion.which = scriptedMouseId;
    // One bit for each held button: left is 1 and right is 4, so both held gives 5.
    event.motion.state = (leftHeld ? SDL_BUTTON_LMASK : 0u) | (rightHeld ? SDL_BUTTON_RMASK : 0u);
    event.motion.x = x;
    event.motion.y = y;
    return queue(event, "MOUSE MOVE");
}

bool PlatformWindow::pushMouseButton(int x, int y, MouseButton button, bool down, int clicks) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = impl_->window != nullptr ? SDL_GetWindowID(impl_->window) : 0;
    event.button.which = scriptedMouseId;
    // A button other than Left is sent as the right one.
    event.button.button = button == MouseButton::Left ? SDL_BUTTON_LEFT : SDL_BUTTON_RIGHT;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    // SDL keeps the click count in one byte. 0 becomes 1 and 300 becomes 255; without the upper
    // limit 256 would wrap to 0.
    event.button.clicks = static_cast<Uint8>(clicks < 1 ? 1 : clicks > 255 ? 255 : clicks);
    event.button.x = x;
    event.button.y = y;
    return queue(event, "MOUSE BUTTON");
}

bool PlatformWindow::pushWheel(int notches) {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.windowID = impl_->window != nullptr ? SDL_GetWindowID(impl_->window) : 0;
    event.wheel.which = scriptedMouseId;
    event.wheel.y = notches;
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    return queue(event, "MOUSE WHEEL");
}

// Reads the finished frame, so call it after drawing and before swapBuffers, which leaves the back
// buffer's contents undefined. rgba is replaced only on success; after a failed read width and
// height still hold the client size.
bool PlatformWindow::readBackBuffer(std::vector<uint8_t>& rgba, int& width, int& height) const {
    width = height = 0;
    if (impl_->context == nullptr) {
        return false;
    }
    clientSize(width, height);
    if (width <= 0 || height <= 0) {
        return false;
    }
    const auto rowBytes = static_cast<std::size_t>(width) * 4;
    std::vector<uint8_t> bottomUp(rowBytes * static_cast<std::size_t>(height));
    glReadBuffer(GL_BACK);
    // Rows must lie without gaps for the copy below. With an alignment of 8, for example, a row 3
    // pixels wide would take 16 bytes instead of 12.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    // GL keeps an error until it is asked for, so one left by an earlier call also makes this read
    // fail.
    if (glGetError() != GL_NO_ERROR) {
        return false;
    }
    rgba.resize(bottomUp.size());
    for (int row = 0; row < height; ++row) {
        // GL delivers the bottom row first, the caller gets the top row first: with a height of 3,
        // row 0 is copied from row 2, row 1 from itself and row 2 from row 0.
        std::copy_n(bottomUp.data() + static_cast<std::size_t>(height - 1 - row) * rowBytes, rowBytes,
                    rgba.data() + static_cast<std::size_t>(row) * rowBytes);
    }
    return true;
}

// Here y counts from the bottom edge, as GL does, unlike the rows of readBackBuffer. The top row
// is the client height minus 1.
bool PlatformWindow::readBackBufferPixel(int x, int y, uint8_t rgba[4]) const {
    if (impl_->context == nullptr) {
        return false;
    }
    glReadBuffer(GL_BACK);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return glGetError() == GL_NO_ERROR;
}

std::string PlatformWindow::glVersion() const {
    if (impl_->context == nullptr) {
        return {};
    }
    auto text = [](GLenum name) {
        // glGetString answers null on an error, which a std::string cannot be built from.
        const GLubyte* value = glGetString(name);
        return value ? std::string(reinterpret_cast<const char*>(value)) : std::string("?");
    };
    return text(GL_VERSION) + " / " + text(GL_RENDERER);
}

}  // namespace engine
