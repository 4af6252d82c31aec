#pragma once
// What closing the game window does: with a player loaded, the game is saved
// first (by the saver that the profile and galaxy code register, which knows
// what may be saved at that moment); then the director is asked to end, and
// the window goes away at the next frame.

#include <functional>

namespace game {

// The window's close handler.
void handleWindowCloseRequest();
// Saves the loaded game on close; runs only while a profile is loaded.
void setWindowCloseSaver(std::function<void()> saver);

}  // namespace game
