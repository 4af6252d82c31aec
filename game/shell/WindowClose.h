#pragma once
// What closing the game window does. With no player loaded it only ends the
// director. With one, the game is saved first when that is safe: in conquest
// the player and the galaxy of the open galaxy map, in waves the player and
// the galaxy held by GameState, and in both only once the menu scene has run
// for more than 2 seconds (before that the screens are still being built).
// The window goes away at the next frame, when the director's purge ends it.
//
// The galaxy map, the galaxy model and the menu scene live above the shell;
// they register what the close path reads of them here. An entry left empty
// reads as "not there": no galaxy map, a menu clock of 0, and a galaxy that
// cannot be written (logged).

#include <functional>

namespace game {

class GalaxyData;
class PlayerProfile;

struct WindowCloseServices {
    // Seconds since the menu scene was built.
    std::function<float()> menuSceneClock;
    // The galaxy of the galaxy map window while it exists, else null.
    std::function<GalaxyData*()> galaxyViewGalaxy;
    // Writes every file of the player's galaxy before it returns.
    std::function<void(GalaxyData& galaxy, PlayerProfile& player)> saveGalaxy;
};

WindowCloseServices& windowCloseServices();

// The window's close handler.
void handleWindowCloseRequest();

}  // namespace game
