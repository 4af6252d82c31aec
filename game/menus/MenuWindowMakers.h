#pragma once
// The registry through which the menu scene gets its windows: one maker per
// MenuWindowId, registered by the subsystem that owns the window (the menus
// register the main menu, options and credits; the fleet creation, loading,
// end-of-game, galaxy, designer and waves windows register theirs), usually
// from game/app's service registration at start-up:
//
//     setMenuWindowMaker(MenuWindowGalaxyMap, [] { return GalaxyViewWindow::create(); });
//
// A maker returns a new, initialised, autoreleased window (null when it
// cannot be made). The scene sets the window's windowId and menuManager
// itself, parks it off screen, adds it and hides it. A missing maker, or one
// that returns null, leaves the scene's entry for that id null: showing it
// then logs and changes nothing. Main thread only.
//
// A window whose set-up draws from the game stream (gameRand) registers how
// many values it draws, always the same number: a loading screen that makes
// it later than its place in the stream takes those values in that place
// and hands them to the set-up (GalaxyLoadingWindow), so that a seed gives
// the same game either way.

#include <cstdint>
#include <functional>

namespace game {

class MainMenuWindow;

using MenuWindowMaker = std::function<MainMenuWindow*()>;

// Replaces the maker of the id; an empty function removes it.
// `setUpGameDraws`: the values the window's set-up draws from the game stream.
void setMenuWindowMaker(int32_t windowId, MenuWindowMaker maker, int setUpGameDraws = 0);
// The values the id's window draws from the game stream as it is made; 0
// without a maker.
int menuWindowSetUpGameDraws(int32_t windowId);
// Whether the id has a maker.
bool hasMenuWindowMaker(int32_t windowId);
// A new window from the id's maker, or null (no maker, or it failed).
MainMenuWindow* makeMenuWindow(int32_t windowId);
// Removes every maker (tests).
void clearMenuWindowMakers();

}  // namespace game
