/*
 * Drives a real window through creation, input and pixel readback, and skips where video cannot be
 * started. Pushed input is compared, in order, with what pollEvent returns. Drawing goes straight
 * to the GL context that create leaves current, and readBackBuffer copies the result into memory
 * as four bytes per pixel. The last test changes the shared windowDepthStencil setting before each
 * window is made and puts the old value back afterwards.
 */
#include <GL/glew.h>
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <iterator>
#include <utility>
#include <vector>

#include "engine/platform/KeyCodes.h"
#include "engine/platform/PlatformWindow.h"

using namespace engine;

TEST(WindowTest, OpensACompatibilityContextAndListsDisplayModes) {
    if (!initVideo()) {
        GTEST_SKIP() << "no display";
    }
    PlatformWindow window;
    ASSERT_TRUE(window.create("Tessary", 640, 360, false));
    EXPECT_TRUE(window.hasGlContext());
    // Fixed-function calls such as glColor4f and glRectf, used further down, are gone from a core
    // context.
    EXPECT_NE(window.glVersion().find("Compatibility"), std::string::npos) << window.glVersion();
    int width = 0, height = 0;
    window.clientSize(width, height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 360);
    window.swapBuffers();

    EXPECT_FALSE(listDisplayModes().empty());
    Rect desktop = desktopBounds();
    EXPECT_GE(desktop.size.width, 640);
    window.destroy();
    EXPECT_FALSE(window.exists());
}

TEST(WindowTest, PushedInputComesBackThroughTheEventPumpAndTheFrameReadsBackTopRowFirst) {
    if (!initVideo()) {
        GTEST_SKIP() << "no display";
    }
    PlatformWindow window;
    ASSERT_TRUE(window.create("Tessary", 64, 32, false));
    PlatformEvent drained;
    // Opening a window brings events of its own. They are emptied out first so that the comparison
    // starts at the first pushed key.
    while (window.pollEvent(drained)) {
    }

    using Type = PlatformEvent::Type;
    using Button = PlatformWindow::MouseButton;
    // T is the 20th letter, so KeyA + 19 must come back as the 84 listed below, with KeyA at 65.
    ASSERT_TRUE(window.pushKey(vk::KeyA + 19, true));    // T
    ASSERT_TRUE(window.pushKey(vk::Enter, false));
    // Numpad0 is 96, so this key comes back as 99.
    ASSERT_TRUE(window.pushKey(vk::Numpad0 + 3, true));  // the keypad keeps its own code
    // These two codes are refused at the push and therefore have no row in the expected list.
    EXPECT_FALSE(window.pushKey(0, true));
    EXPECT_FALSE(window.pushKey(255, true));
    ASSERT_TRUE(window.pushMouseMove(10, 20, true, false));
    // With both flags set leftButtonOnly turns false, while the move above, with just the first
    // flag, gives true.
    ASSERT_TRUE(window.pushMouseMove(11, 21, true, true));
    ASSERT_TRUE(window.pushMouseButton(12, 22, Button::Left, true));
    // The closing 2 is the click count. It turns this press into a LeftDoubleClick instead of a
    // second LeftDown.
    ASSERT_TRUE(window.pushMouseButton(12, 22, Button::Left, true, 2));
    ASSERT_TRUE(window.pushMouseButton(13, 23, Button::Right, false));
    ASSERT_TRUE(window.pushWheel(-2));
    struct Expected {
        Type type;
        int key, x, y;
        bool leftButtonOnly;
    };
    // One row for each accepted push, in push order: three keys, two moves, three button events
    // and the wheel.
    const Expected expected[] = {
        {Type::KeyDown, 84, 0, 0, false},     {Type::KeyUp, vk::Enter, 0, 0, false},
        {Type::KeyDown, 99, 0, 0, false},     {Type::MouseMove, 0, 10, 20, true},
        {Type::MouseMove, 0, 11, 21, false},  {Type::LeftDown, 0, 12, 22, false},
        {Type::LeftDoubleClick, 0, 12, 22, false}, {Type::RightUp, 0, 13, 23, false},
        {Type::Wheel, 0, 0, 0, false},
    };
    std::size_t index = 0;
    PlatformEvent event;
    while (window.pollEvent(event)) {
        if (event.type == Type::ActivateApp || event.type == Type::Restored) {
            continue;  // the window manager's own news
        }
        // A surplus event ends the test here, before the array is read past its last row.
        ASSERT_LT(index, std::size(expected));
        // The index moves on before the checks, so the number in a failure message counts rows
        // from one.
        const Expected& e = expected[index++];
        EXPECT_EQ(event.type, e.type) << index;
        EXPECT_EQ(event.key, e.key) << index;
        if (e.type != Type::Wheel) {
            EXPECT_EQ(event.x, e.x) << index;
            EXPECT_EQ(event.y, e.y) << index;
        } else {
            // The pushed -2 is counted in steps of 120: -2 x 120 = -240.
            EXPECT_EQ(event.wheelDelta, -240);
        }
        EXPECT_EQ(event.leftButtonOnly, e.leftButtonOnly) << index;
    }
    // The loop catches surplus events; this catches missing ones.
    EXPECT_EQ(index, std::size(expected));

    // A scripted run hears only its own input: the display's real pointer
    // (pushed here as SDL delivers it, mouse 0) and the focus going to
    // another window are dropped, its keys are not.
    window.setScriptedInputOnly(true);
    SDL_Event real{};
    real.type = SDL_MOUSEMOTION;
    // The test's window owns the current context, so SDL can give its id without help from
    // PlatformWindow. The same id is used for the focus event.
    real.motion.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    real.motion.x = 40;
    real.motion.y = 5;
    ASSERT_EQ(SDL_PushEvent(&real), 1);
    SDL_Event focusLost{};
    focusLost.type = SDL_WINDOWEVENT;
    focusLost.window.windowID = real.motion.windowID;
    focusLost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    ASSERT_EQ(SDL_PushEvent(&focusLost), 1);
    ASSERT_TRUE(window.pushMouseMove(30, 15, false, false));
    ASSERT_TRUE(window.pushKey(vk::Enter, true));
    // Type and x together tell the two moves apart: the scripted one has x 30, the display's own
    // has x 40. A key event carries x 0.
    std::vector<std::pair<Type, int>> heard;
    while (window.pollEvent(event)) {
        if (event.type != Type::Restored) {
            heard.emplace_back(event.type, event.x);
        }
    }
    EXPECT_EQ(heard, (std::vector<std::pair<Type, int>>{{Type::MouseMove, 30}, {Type::KeyDown, 0}}));
    window.setScriptedInputOnly(false);

    // Top half red, bottom half blue: the first row read is red.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    // GL counts y from the bottom, so rows 16 to 31 are the upper half of the 32-pixel window. The
    // blue clear ran without the scissor and covered everything.
    glScissor(0, 16, 64, 16);
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    std::vector<uint8_t> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(window.readBackBuffer(pixels, width, height));
    ASSERT_EQ(width, 64);
    ASSERT_EQ(height, 32);
    ASSERT_EQ(pixels.size(), 64u * 32u * 4u);
    EXPECT_EQ(pixels[0], 255);
    EXPECT_EQ(pixels[2], 0);
    // The last of 32 rows starts at byte 31 x 64 x 4 = 7936. Red is at offset 0 of a pixel and
    // blue at offset 2.
    const std::size_t lastRow = 31u * 64u * 4u;
    EXPECT_EQ(pixels[lastRow], 0);
    EXPECT_EQ(pixels[lastRow + 2], 255);
}

// The window's format with and without its depth-stencil buffer: the same
// frame either way, and the alpha a frame is drawn under kept in both (the
// map draws its backdrop under the picture by the window's own alpha).
TEST(WindowTest, TheFrameIsTheSameWithOrWithoutTheDepthStencilBuffer) {
    if (!initVideo()) {
        GTEST_SKIP() << "no display";
    }
    const bool asked = windowDepthStencil;
    std::vector<uint8_t> frames[2];
    for (const bool depthStencil : {false, true}) {
        // Set ahead of create, because a window's pixel format is settled when the window is made.
        windowDepthStencil = depthStencil;
        PlatformWindow window;
        ASSERT_TRUE(window.create("Tessary", 64, 32, false));
        GLint alphaBits = 0, depthBits = 0, stencilBits = 0;
        glGetIntegerv(GL_ALPHA_BITS, &alphaBits);
        glGetIntegerv(GL_DEPTH_BITS, &depthBits);
        glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
        // Without alpha bits in the window the 0.5 of the clear below would be lost, and the blend
        // depends on it.
        EXPECT_EQ(alphaBits, 8) << depthStencil;
        EXPECT_EQ(depthBits > 0, depthStencil);
        EXPECT_EQ(stencilBits > 0, depthStencil);

        // The director's clear, then white drawn under a half-covering blue:
        // (1 - 0.5) x white over it.
        glClearColor(0.0f, 0.0f, 0.4f, 0.5f);
        // Clearing a depth buffer that the window does not have has no effect, so both rounds can
        // use the same call.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_BLEND);
        // White is weighted by one minus the alpha already there, and the old colour stays in
        // full. Blue becomes 0.5 + 0.4 = 0.9, red 0.5 + 0 = 0.5, and alpha 0.5 + 0.5 = 1.
        glBlendFuncSeparate(GL_ONE_MINUS_DST_ALPHA, GL_ONE, GL_ONE_MINUS_DST_ALPHA, GL_ONE);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        // Under GL's initial matrices, -1 to 1 spans the whole window.
        glRectf(-1.0f, -1.0f, 1.0f, 1.0f);
        glDisable(GL_BLEND);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        int width = 0, height = 0;
        ASSERT_TRUE(window.readBackBuffer(frames[depthStencil ? 1 : 0], width, height));
        window.destroy();
    }
    windowDepthStencil = asked;
    ASSERT_EQ(frames[0].size(), 64u * 32u * 4u);
    EXPECT_EQ(frames[0], frames[1]);
    const uint8_t* pixel = frames[0].data();
    // 0.5 x 255 is about 128 and 0.9 x 255 about 230; one step is allowed for rounding to eight
    // bits.
    EXPECT_NEAR(pixel[0], 128, 1);
    EXPECT_NEAR(pixel[2], 230, 1);
    EXPECT_EQ(pixel[3], 255);
}
