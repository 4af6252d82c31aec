/*
 * Shows an SDL error box with no parent window; true when SDL reports success.
 */
#include "engine/platform/sdl/SdlMessageBox.h"

#include <SDL2/SDL.h>

namespace engine {

bool showModalMessageBox(const std::string& text, const std::string& title) {
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) == 0;
}

}  // namespace engine
