#pragma once
// Translation of SDL events into PlatformEvents (shared by the window layer and
// its tests).

#include <SDL2/SDL_events.h>

#include "engine/platform/PlatformEvent.h"

namespace engine {

// The virtual-key code for an SDL key, 0 for keys the game has no code for.
int virtualKeyForSdlKey(SDL_Keycode key);
// False when the SDL event means nothing to the game.
bool translateSdlEvent(const SDL_Event& in, PlatformEvent& out);

}  // namespace engine
