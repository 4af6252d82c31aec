#pragma once
// The program's window with its OpenGL context, over SDL2: a fixed-size window
// (no sizing border) with a 4.1 compatibility-profile context, 32-bit colour
// (askWindowFormat), and the event pump that turns SDL events into
// PlatformEvents. No SDL type appears outside this layer.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/platform/PlatformEvent.h"

namespace engine {

struct DisplayMode {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    int refreshRate = 0;
    bool operator==(const DisplayMode&) const = default;
};

// Starts SDL's video part once; false (logged) without a display.
bool initVideo();
// Every mode of the primary display, largest first, as SDL lists them.
std::vector<DisplayMode> listDisplayModes();
DisplayMode desktopDisplayMode();
// The primary display's whole area and the part not covered by panels/docks.
Rect desktopBounds();
Rect usableDesktopBounds();
void setCursorVisible(bool visible);

// The window's framebuffer: 8 bits of red, green, blue and alpha (frames are
// drawn under their own alpha in places), double-buffered, and a 24-bit depth
// and 8-bit stencil buffer only while windowDepthStencil is on. The game tests
// neither depth nor stencil in the window (its 2D frames are drawn with those
// tests off, render targets have buffers of their own), and on a software
// rasteriser every frame's clear of an unused depth-stencil buffer is one more
// pass over 8 MB at 1920 x 1080. Off by default; TESSARY_WINDOW_DEPTH_STENCIL=1
// turns it on for the process.
extern bool windowDepthStencil;
// Asks SDL for that format for the windows made after it (the game's, and a
// benchmark's that presents frames as the game does). Needs initVideo.
void askWindowFormat();

class PlatformWindow {
public:
    PlatformWindow();
    ~PlatformWindow();
    PlatformWindow(const PlatformWindow&) = delete;
    PlatformWindow& operator=(const PlatformWindow&) = delete;

    // Creates the hidden window and makes its context current. False, with the
    // reason logged, when the window or a 4.1 compatibility context cannot be had.
    bool create(const std::string& title, int width, int height, bool vsync);
    void destroy();
    bool exists() const;
    bool hasGlContext() const;

    void setTitle(const std::string& title);
    std::string title() const;
    // Resizes the client area (the window has no borders of its own to add).
    void setClientSize(int width, int height);
    void clientSize(int& width, int& height) const;
    void setPosition(int x, int y);
    void size(int& width, int& height) const;
    void show();
    void minimize();
    // Covers the whole screen at the desktop's mode; false when SDL refused.
    bool enterFullscreen();
    void setSwapInterval(bool vsync);
    void swapBuffers();
    void captureMouse(bool capture);

    // The next pending event; false when none is waiting.
    bool pollEvent(PlatformEvent& event);
    // Queues a request to close, as the window manager's close button does.
    void pushCloseRequest();
    // Scripted input: queued as the keyboard and mouse would deliver it, so it
    // takes the player's own path through pollEvent. Positions are client
    // pixels, y down. False (logged) when nothing could be queued, or for a
    // virtual key the window layer has no key for.
    enum class MouseButton { Left, Right };
    bool pushKey(int virtualKey, bool down);
    bool pushMouseMove(int x, int y, bool leftHeld, bool rightHeld);
    bool pushMouseButton(int x, int y, MouseButton button, bool down, int clicks = 1);
    bool pushWheel(int notches);
    // While on, pollEvent drops pointer events that were not pushed above and
    // the focus moving to or from another window: a scripted run hears only
    // its own input. On a display shared with other windows (the test
    // display), another window opening or closing moves the display's real
    // pointer across this one and takes or gives back the focus.
    void setScriptedInputOnly(bool only);
    // The colour of a pixel of the frame being drawn (x from the left, y from
    // the bottom), read back from the back buffer.
    bool readBackBufferPixel(int x, int y, uint8_t rgba[4]) const;
    // The whole frame being drawn as straight RGBA rows, top row first.
    bool readBackBuffer(std::vector<uint8_t>& rgba, int& width, int& height) const;
    // The renderer strings of the current context, for logs and crash data.
    std::string glVersion() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
