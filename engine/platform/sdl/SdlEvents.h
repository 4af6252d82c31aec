#pragma once
// Translation of SDL events into PlatformEvents (shared by the window layer and
// its tests).

#include <SDL2/SDL_events.h>

#include "engine/platform/PlatformEvent.h"

namespace engine {

// The virtual-key code for an SDL key, 0 for keys the game has no code for.
int virtualKeyForSdlKey(SDL_Keycode key);
// The SDL key that gives the virtual-key code, SDLK_UNKNOWN when none does.
SDL_Keycode sdlKeyForVirtualKey(int virtualKey);
// False when the SDL event means nothing to the game. Finger positions, which
// SDL gives as fractions of the window, become pixels of a client area of the
// given size. Mouse events that SDL makes up from fingers are dropped (the
// fingers arrive as touches of their own), and so are fingers made up from
// the mouse (the left button is already touch 0).
bool translateSdlEvent(const SDL_Event& in, PlatformEvent& out, int clientWidth = 0, int clientHeight = 0);

}  // namespace engine
