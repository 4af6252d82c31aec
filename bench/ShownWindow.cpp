/*
 * Looks up the window of the current GL context on each call instead of storing one, so without
 * such a window showing fails and presenting or hiding does nothing.
 */
#include "ShownWindow.h"

#include <SDL.h>

#include "engine/platform/PlatformWindow.h"

namespace bench_window {

void askGameFormat() {
    if (engine::initVideo()) {
        engine::askWindowFormat();
    }
}

bool show(int width, int height) {
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    if (window == nullptr) {
        return false;
    }
    SDL_SetWindowSize(window, width, height);
    SDL_ShowWindow(window);
    int drawnWidth = 0;
    int drawnHeight = 0;
    SDL_GL_GetDrawableSize(window, &drawnWidth, &drawnHeight);
    // Compared in pixels, so a display scale other than one also gives false.
    return drawnWidth == width && drawnHeight == height;
}

void present() {
    if (SDL_Window* window = SDL_GL_GetCurrentWindow()) {
        SDL_GL_SwapWindow(window);
    }
}

void hide() {
    if (SDL_Window* window = SDL_GL_GetCurrentWindow()) {
        SDL_HideWindow(window);
    }
}

}  // namespace bench_window
